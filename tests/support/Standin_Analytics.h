#pragma once
// The analytics service on a stand-in: the account sign-in (a token, or 403 for a wrong
// account) and the data feed in its Atom form (the day's total first, then the keyword and
// page entries, 1000 a page). Reached through a "hosts.csv" row that sends the service's
// host to the stand-in over plain HTTP.
#include "Monde.h"
#include "Standin.h"
#include "platform/Hotes.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel::test {

struct Ligne_Analytics {
    QString mot;
    QString chemin; // as the feed writes it ("/" for the home page)
    int visites = 0;
};

class Standin_Analytics {
public:
    using Generateur = std::function<std::vector<Ligne_Analytics>(const QByteArray& profil, QDate)>;

    // Registers the two routes on s.
    explicit Standin_Analytics(Standin& s, QByteArray email = "moi@exemple.test",
                               QByteArray mot_de_passe = "secret",
                               QByteArray jeton = "DQAAAHoAAAB-jeton");

    // The account accepted; the token given for it.
    void compte(const QByteArray& email, const QByteArray& mot_de_passe);
    // The body of an accepted sign-in (default: SID, LSID and Auth lines).
    void corps_connexion(const QByteArray& corps);
    // Rows of a profile and day (total: the sum of the visits unless given).
    void jour(const QByteArray& profil, QDate jour, std::vector<Ligne_Analytics> lignes,
              std::optional<int> total = std::nullopt);
    // Rows of the days without their own.
    void generateur(Generateur g);
    // A status other than 200 for the total requests, or for the entry pages.
    void statut_total(int statut);
    void statut_pages(int statut);

    // The override that sends the service's host to this stand-in.
    Remplacement_Hote remplacement() const;
    // Appends that row to "<dossier>hosts.csv".
    void ecrit_hosts(const QString& dossier) const;

    // The requests of each kind so far.
    std::vector<Vue_Requete> connexions() const;
    std::vector<Vue_Requete> donnees() const;

    // The pages as served.
    static QByteArray Page_Total(const QByteArray& profil, QDate jour, int total);
    static QByteArray Page_Entrees(const QByteArray& profil, QDate jour,
                                   const std::vector<Ligne_Analytics>& lignes, int debut,
                                   int nombre, int total);

    // The demo: a profile per site of the world, the account and the automatic update in
    // "Conf3.csv", visits for every keyword on its ranked page and on the home page, and the
    // hosts row. The folder was written by Monde::Prepare_Dossier.
    void Prepare_Demo(const QString& dossier, const Monde& monde);

private:
    struct Etat;
    Standin& s_;
    std::shared_ptr<Etat> e_;
};

} // namespace vantrel::test
