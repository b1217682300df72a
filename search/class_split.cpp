/*
 * Scans a byte copy of a result page for fixed markers kept in 40 numbered slots. Remplit loads
 * the slots for one markup route, Copie installs the page and clears the cursors, then each Trouve
 * searches one slot from an offset and records the text before the match and the offset just past
 * it, so the next search can start at Apres. A search that throws writes a report file, calls
 * Signale if it is set, and then counts as a miss.
 */
#include "search/class_split.h"

#include "store/Erreurs.h"
#include "store/Texte.h"

#include <QFile>

namespace vantrel {

void class_split::Copie(QByteArrayView texte) {
    Tampon = texte.toByteArray();
    Avant = Fin_Avant = Apres = Position = Depart = Absent;
    Succes = false;
}

// slot must lie in 0..39; the length is kept beside the marker so Trouve can compute Apres without
// measuring it again.
void class_split::Definit(int slot, QByteArrayView marqueur) {
    Marqueurs[slot] = marqueur.toByteArray();
    Longueurs[slot] = static_cast<int>(marqueur.size());
}

// Every slot is cleared first, so slots 7 to 9, 11 to 19 and 30 to 39 stay empty and Trouve fails
// on them; slots 0, 2, 3, 4 and 6 change with the route, and the others are the same for all
// routes.
void class_split::Remplit(Route_Marqueurs route) {
    for (auto& m : Marqueurs)
        m.reset();
    Longueurs.fill(0);
    struct Jeu {
        const char* entree;
        const char* fin_lien;
        const char* fin_titre;
        const char* bloc;
        const char* adresse;
    };
    Jeu j{};
    switch (route) {
    case Route_Marqueurs::Direct:
        j = {"<h3 class=\"r\">", ">", "</h3>", "<div class=", "<cite>"};
        break;
    case Route_Marqueurs::IE9:
        j = {"class=\"r\"><a class=\"l\" onmousedown=", "\">", "</h3>", "<div class=", "<cite>"};
        break;
    case Route_Marqueurs::IE6:
        j = {"class=r>", "\">", "</H3>", "<DIV class=", "<CITE>"};
        break;
    case Route_Marqueurs::Autre:
        j = {"class=r><A class=l onmousedown=", "\">", "</H3>", "<DIV class=", "<CITE>"};
        break;
    }
    Definit(0, j.entree);
    Definit(1, "href=\"");
    Definit(2, j.fin_lien);
    Definit(3, j.fin_titre);
    Definit(4, j.bloc);
    Definit(5, ">");
    Definit(6, j.adresse);
    Definit(10, "<div id=\"ires\">");
    Definit(20, "<div>Environ ");
    Definit(21, "<");
    Definit(22, " sur environ ");
    Definit(23, "&nbsp;r\xE9sult");
    Definit(24, " of about ");
    Definit(25, " results");
    Definit(26, ">About ");
    Definit(27, " results");
    Definit(28, "resultStats\">Environ");
    Definit(29, "r\xE9sultats");
}

qsizetype class_split::cherche(int k, qsizetype p) const {
    return QByteArrayView(Tampon).indexOf(QByteArrayView(*Marqueurs[k]), p);
}

bool class_split::Trouve(int k, qsizetype p) {
    // An unset or empty slot, or a start beyond the end, is a miss; p equal to the size is
    // accepted and simply finds nothing.
    if (k < 0 || k >= Nb_Marqueurs || p == Absent || p > Tampon.size() || !Marqueurs[k] ||
        Marqueurs[k]->isEmpty()) {
        Succes = false;
        Position = Absent;
        return false;
    }
    Depart = p;
    qsizetype q = Absent;
    try {
        q = cherche(k, p);
    } catch (const std::exception&) {
        // The report is the handler for any error of the search itself.
        Ecrit_Rapport_Bug(*Marqueurs[k], QByteArrayView(Tampon).sliced(p));
        if (Signale)
            Signale(QStringLiteral("Bug !!!"), Message_Bug(*Marqueurs[k]));
        q = Absent;
    }
    if (q < 0) {
        Succes = false;
        Position = Absent;
        return false;
    }
    Succes = true;
    Position = q;
    Avant = p;
    Fin_Avant = q;
    // e.g. Tampon "ab<cite>x", slot 6 holding "<cite>", p 0: q is 2, so Avant..Fin_Avant covers
    // "ab" and Apres is 2 + 6 = 8.
    Apres = q + Longueurs[k];
    return true;
}

QByteArrayView class_split::Texte_Avant() const {
    if (Avant == Absent || Fin_Avant < Avant)
        return {};
    return QByteArrayView(Tampon).sliced(Avant, Fin_Avant - Avant);
}

QString Message_Bug(QByteArrayView marqueur) {
    return QStringLiteral("bug de Vantrel\n Informations :\ntexte\n") + Vers_Unicode(marqueur);
}

void Ecrit_Rapport_Bug(QByteArrayView marqueur, QByteArrayView texte) {
    QFile f(QStringLiteral("vantrelbug.txt"));
    QByteArray contenu = "bug\r\n";
    contenu += marqueur;
    contenu += "\r\n";
    contenu += texte;
    contenu += "\r\n";
    // The file is truncated on each report, so it holds only the last one; a failed open or a
    // short write raises ErreurFichier, which also leaves Trouve when the report is written from
    // there.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenu) != contenu.size())
        throw ErreurFichier(f.fileName(), f.errorString());
}

} // namespace vantrel
