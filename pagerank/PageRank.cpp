#include "pagerank/PageRank.h"

#include "pagerank/ToolbarChecksum.h"
#include "platform/Http.h"
#include "store/Texte.h"

#include <algorithm>

namespace vantrel {
namespace {

int compteur = 0;

// "http://www.google." is 18 characters: Google's web site under any country ending.
constexpr QByteArrayView Site_Google = "http://www.google.";

constexpr int Delai_Connexion_ms = 30000;
constexpr int Delai_Lecture_ms = 60000;
// A real answer is a dozen bytes ("Rank_1:1:4\n"); anything near this is not one.
constexpr qsizetype Taille_Max_Reponse = 64 * 1024;

bool Commence_Par(QByteArrayView texte, QByteArrayView debut) {
    return texte.size() >= debut.size() && Egal_Sans_Casse(texte.first(debut.size()), debut);
}

} // namespace

QByteArray Hote_Toolbar() {
    return VANTREL_PAGERANK_HOTE;
}

QByteArray Hote_Pub_Clics() {
    return VANTREL_PAGERANK_PUB_CLICS;
}

QByteArray Hote_Pub_Pages() {
    return VANTREL_PAGERANK_PUB_PAGES;
}

QByteArray Serveur_Images_PageRank() {
    QByteArray s = VANTREL_PAGERANK_IMAGES;
    while (s.endsWith('/'))
        s.chop(1);
    return s;
}

QByteArray Adresse_Fleche_PageRank() {
    return Serveur_Images_PageRank() + "/stat/pr_droite.PNG";
}

QByteArray Adresse_Image_PageRank(int pagerank) {
    return Serveur_Images_PageRank() + "/stat/pr" + QByteArray::number(pagerank) + ".gif";
}

bool Adresse_Publicitaire(QByteArrayView adresse) {
    return adresse.contains(QByteArrayView(VANTREL_PAGERANK_PUB_CLICS)) ||
           adresse.contains(QByteArrayView(VANTREL_PAGERANK_PUB_PAGES));
}

std::optional<QByteArray> Adresse_A_Chercher(QByteArrayView adresse) {
    if (Adresse_Publicitaire(adresse))
        return std::nullopt;
    if (Egal_Sans_Casse(adresse, "http:///") || !Commence_Par(adresse, "http://"))
        return std::nullopt;
    const qsizetype diese = adresse.indexOf('#');
    if (diese >= 0)
        adresse = adresse.first(diese);
    if (Commence_Par(adresse, Site_Google))
        return std::nullopt;
    return adresse.toByteArray();
}

QByteArray Requete_Toolbar(QByteArrayView adresse) {
    const QByteArray q = "info:" + adresse.toByteArray();
    return "http://" + Hote_Toolbar() +
           "/tbr?features=Rank&sourceid=navclient-ff&client=navclient-auto&ch=6" +
           ToolbarChecksum(q) + "&features=Rank&q=" + q;
}

int Lit_Reponse_Toolbar(QByteArrayView corps) {
    const qsizetype deux_points = corps.lastIndexOf(':');
    QByteArrayView nombre = corps.sliced(deux_points + 1);
    if (nombre.isEmpty())
        return PageRank_Refuse;
    nombre.chop(1); // the line break that ends the answer
    return Vers_Entier(nombre, PageRank_Refuse);
}

int Compteur_PageRank() {
    return compteur;
}

void Fixe_Compteur_PageRank(int valeur) {
    compteur = valeur;
}

int GetPageRank(QByteArrayView adresse, int limite) {
    const std::optional<QByteArray> a = Adresse_A_Chercher(adresse);
    if (!a)
        return PageRank_Refuse;
    if (compteur >= limite)
        return PageRank_Limite;
    ++compteur;
    // Nothing is percent-encoded: a space or a control character cannot go into the request
    // line at all (a line break would end it and start a header of the page's choosing).
    for (const char o : *a)
        if (static_cast<unsigned char>(o) <= 0x20 || o == 0x7F)
            return PageRank_Refuse;

    // A client of its own with the layer's defaults: no proxy, no cookies, no user agent.
    Requete_Http q;
    q.url = Requete_Toolbar(*a);
    q.delai_connexion_ms = Delai_Connexion_ms;
    q.delai_lecture_ms = Delai_Lecture_ms;
    q.taille_max = Taille_Max_Reponse;
    const Reponse_Http r = Execute(q);
    if (!r.ok)
        return PageRank_Refuse;
    return Lit_Reponse_Toolbar(r.corps);
}

Affichage_PageRank Affiche_PageRank(int pagerank) {
    if (pagerank == PageRank_Refuse)
        return {QStringLiteral("X"), 0, false};
    return {QString::number(pagerank), std::clamp(pagerank, 0, 10), true};
}

} // namespace vantrel
