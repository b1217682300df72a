#pragma once
// `GetPageRank`: the PageRank of a page from the toolbar query service, with the filters that
// keep ad links, secure pages and Google's own site out, and the run's request limit.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace vantrel {

// The limit every caller passes: lookups per run of the program.
constexpr int Limite_PageRank = 1000;
// Results other than a PageRank.
constexpr int PageRank_Refuse = -1; // refused address, failed request, answer without a number
constexpr int PageRank_Limite = -2; // the run's lookups are used up

// The PageRank 0 to 10 of an address (8-bit text), or one of the two codes above. One request
// through the pumping wait, on the toolbar host of the build (or its "hosts.csv" replacement).
int GetPageRank(QByteArrayView adresse, int limite = Limite_PageRank);

// Steps of GetPageRank, apart for the callers and tests.
// The address as looked up (cut before its first '#'), or nullopt when a filter refuses it.
std::optional<QByteArray> Adresse_A_Chercher(QByteArrayView adresse);
// True when the address contains the host name of the ad-click or the ad-serving service.
bool Adresse_Publicitaire(QByteArrayView adresse);
// The request address for an address that passed the filters (nothing percent-encoded).
QByteArray Requete_Toolbar(QByteArrayView adresse);
// The number in a toolbar answer's body; -1 when there is none.
int Lit_Reponse_Toolbar(QByteArrayView corps);

// The program-wide request counter (0 at start, never reset by the program).
int Compteur_PageRank();
// Sets it; for tests, which share one process.
void Fixe_Compteur_PageRank(int valeur);

// The hosts of the build.
QByteArray Hote_Toolbar();
QByteArray Hote_Pub_Clics();
QByteArray Hote_Pub_Pages();

// Pictures on the maker's web server: the overlay's arrow, and the picture of a result
// (-1 and -2 have pictures of their own).
QByteArray Serveur_Images_PageRank(); // scheme and host, no final '/'
QByteArray Adresse_Fleche_PageRank();
QByteArray Adresse_Image_PageRank(int pagerank);

// How `Label_PR` and `gauge_PR` show a result of the current page.
struct Affichage_PageRank {
    QString texte;          // "%i", "X" for -1
    int progression = 0;    // the gauge's position (maximum 10)
    bool fond_blanc = true; // false: the button-face colour
};
Affichage_PageRank Affiche_PageRank(int pagerank);

} // namespace vantrel
