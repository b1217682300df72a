#pragma once
// One news feed: its fetch object, the text of its last good download, its page and title,
// and the read list "clics<N>.csv" (title immediately followed by link, sorted, no duplicates).
#include "news/Flux.h"
#include "platform/C_http.h"

#include <QByteArray>
#include <QString>
#include <set>
#include <vector>

namespace vantrel {

class C_Charge_RSS {
public:
    // numero: 0 for the configured feed, 1 for the second; dossier ends with '/'.
    C_Charge_RSS(int numero, const QString& dossier);

    int Numero = 0;
    C_http Http;
    QByteArray Texte; // kept until a new download succeeds
    QByteArray Page;
    QByteArray Titre;
    std::set<QByteArray> Lus;

    QString Fichier_Clics() const;
    // Missing file: empty list. Throws ErreurFichier when it exists but cannot be read.
    void Charge_Clics();
    // One entry per line, CR LF; throws ErreurFichier, the file unchanged, on failure.
    void Sauve_Clics() const;

    bool Lu(const QByteArray& titre, const QByteArray& lien) const;
    // Adds title+link; false when it was there already.
    bool Marque_Lu(const QByteArray& titre, const QByteArray& lien);

    // Downloads the feed with the product's user agent, gzip and redirects. A failed or empty
    // answer returns false and keeps the text of the last good download.
    bool Telecharge(const QByteArray& adresse);
    std::vector<Item_Rss> Items() const { return Items_Rss(Texte); }

private:
    QString dossier_;
};

} // namespace vantrel
