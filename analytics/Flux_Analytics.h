#pragma once
// Reading the analytics service's answers: the sign-in token, the day's total of visits and
// the keyword-and-page entries of a data feed page (its text as Texte_Flux decodes it), located
// by fixed markers.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel {

// One entry of a data feed page, as the result table stores it.
struct Entree_Flux {
    QString mot;     // keyword, normalised
    QString chemin;  // landing page path, less its last character
    QString visites; // as written in the feed
};

// The entries of a page, in order; parsing ends at the first incomplete entry.
std::vector<Entree_Flux> Lit_Entrees(QStringView texte);

// The total of the day: of the ten characters after the visits marker, the part before
// "'/"; 1 when that is not a number (or the marker or the "'/" is absent).
int Lit_Total(QStringView texte);

// Quotes and plus signs become spaces, then double spaces are halved twice.
QString Normalise_Mot(QString mot);

// The token of a sign-in answer: after the first "Auth=" up to the end of its line; nullopt
// when the answer holds no "Auth=" (a refused sign-in).
std::optional<QByteArray> Lit_Jeton(const QByteArray& corps);

// A multipart/form-data body with the fields in the given order.
QByteArray Corps_Multipart(const std::vector<std::pair<QByteArray, QByteArray>>& champs,
                           const QByteArray& frontiere);

} // namespace vantrel
