#pragma once
// News feeds on the stand-in: RSS bodies built from a few fields, routes at the paths of the
// maker's feed addresses, and the "hosts.csv" rows that send the feeds' hosts to it.
#include "Standin.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace vantrel::test {

struct Item_Flux {
    QByteArray titre; // written as is (already escaped when it must be)
    QByteArray lien;
    QByteArray date; // the pubDate text; empty: none
};

// "Tue, 10 Jun 2003 04:00:00 GMT".
QByteArray Date_Rss(const QDateTime& moment);
// An RSS 2.0 document in UTF-8 (titre_canal is written before the first item).
QByteArray Corps_Rss(const QByteArray& titre_canal, const std::vector<Item_Flux>& items);
// n items "Nouvelle k" linking to "http://nouvelles.test/k", item k published
// (k + 1) * ecart_minutes before maintenant.
std::vector<Item_Flux> Items_Numerotes(int n, const QDateTime& maintenant, int ecart_minutes = 30);
// An answer carrying a feed (application/rss+xml, no charset: the XML declaration says it).
Reponse_Script Reponse_Rss(QByteArray corps);

// The path of an address ("/actualites/rss.xml").
QByteArray Chemin_De(const QByteArray& adresse);

// Serves the feed at the address's path (any host reaches it).
void Sert_Flux(Standin& s, const QByteArray& adresse, Reponse_Script r);
void Sert_Flux(Standin& s, const QByteArray& adresse,
               std::function<Reponse_Script(const Vue_Requete&)> f);

// Adds to "<dossier>hosts.csv" (kept otherwise) the hosts of the maker's news addresses,
// sent to the stand-in with their scheme replaced ("http://127.0.0.1:<port>").
void Ecrit_Hosts_Flux(const QString& dossier, const Standin& s);

// The demo's feeds: the configured feed gzip-encoded, the French second feed behind a
// redirect, the English one slow, the Spanish one plain; dates follow the clock.
void Installe_Flux_Demo(Standin& s);

} // namespace vantrel::test
