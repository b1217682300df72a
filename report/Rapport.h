#pragma once
// The HTML position report of a site: its folder and name, the markers of the template and
// their replacement, the files written, and the order of the whole making. The pictures
// are drawn by whoever shows the statistics (the window, or the same widgets offscreen).
#include <QByteArray>
#include <QByteArrayList>
#include <QDate>
#include <QString>
#include <QStringList>

namespace vantrel {

class C_URL;

// The folder name of a site: \ / : * ? " < > | become "_"; a name that would leave the
// "report" folder (empty, ".", "..", dots only) is "_".
QByteArray Nom_Dossier_Rapport(QByteArrayView site);
// Program folder + "report/" + the folder name + "/".
QString Dossier_Rapport(const QString& dossier_programme, QByteArrayView site);
// User text as it enters the page: & < > " escaped.
QByteArray Echappe_Html(QByteArrayView texte);
// Every occurrence of marqueur (ASCII letters in any case) replaced by par, left to right,
// the replacement text itself not searched again.
QByteArray Remplace_Sans_Casse(const QByteArray& texte, QByteArrayView marqueur,
                               QByteArrayView par);

// The site's Google language index: cell 1 of its row, else the interface language's default
// ("english" 0, "francais" 1, "espanol" 8, else 0).
int Langue_Rapport(const C_URL& sites, int ligne, const QString& langue_interface);
// The label of a Google language in the site page's list (empty outside it).
QByteArray Libelle_Langue_Google(int langue);
// The host of a Google language followed by its path prefix.
QByteArray Google_Du_Rapport(int langue);

// The largest "report.htm" (and template) written. A report of 1,000 keywords with 1,000
// URLs found is about 0.3 MB: 64 MB is only reached by a template that repeats its markers.
constexpr qsizetype Taille_Max_Rapport = 64 * 1024 * 1024;

// The folder name of the site in slot `ligne`, unique among the sites: a site whose name an
// earlier slot already has ("a/b" and "a:b", ".." and "_") gets its slot number (1-based)
// after "_", again until no other site has it.
QByteArray Nom_Dossier_Site(const C_URL& sites, int ligne);

struct Parametres_Rapport {
    QString dossier_programme; // ends with '/'
    QByteArray site;           // the selected item's text
    // The folder's name under "report/" (Nom_Dossier_Site); empty: Nom_Dossier_Rapport(site).
    QByteArray nom_dossier;
    QDate aujourdhui;
    QDate debut; // `Date_avant`
    QDate fin;   // `Date_apres`
    int langue = 1;
    QByteArrayList urls;    // `Liste_Url`
    int largeur_grille = 0; // the keyword grid's width
    // The grid picture's width when it is drawn to the header's columns; 0: the grid's
    // width − 17.
    int largeur_tableau = 0;
    QByteArrayList mots; // the keyword of each grid row, in display order
};

// Steps 5 to 7: the template with the header markers and the URL list replaced. This and
// Ajoute_Graphique throw ErreurFichier when the text would pass Taille_Max_Rapport.
QByteArray Entete_Rapport(const QByteArray& modele, const Parametres_Rapport& p);
// Step 10.3 and 10.4 for grid row j.
QByteArray Ajoute_Graphique(const QByteArray& texte, int j, QByteArrayView mot);

// What the report asks of the drawing side. Each picture is written as a BMP file at the
// given path; the picture must not depend on anything on screen.
class Dessin_Rapport {
public:
    virtual ~Dessin_Rapport() = default;
    // `link0`..`link9`, `star`, `silver_star`.
    virtual void Image_Fixe(const QByteArray& nom, const QString& bmp) = 0;
    // Grid row j made current with the grid's click, then its card drawn at 610 x 325.
    virtual void Carte(int j, const QString& bmp) = 0;
    // The keyword grid at its full height.
    virtual void Tableau(const QString& bmp) = 0;
    // A PNG written without the optimiser (it is missing or failed); false when impossible.
    virtual bool Png_Direct(const QString& bmp, const QString& png) = 0;
    // The status line: the text of "report making" at the start, "report made" at the end.
    virtual void Statut(const char* cle) { (void)cle; }
};

struct Options_Rapport {
    int paralleles = 0; // compressions at once; one per core
    QString optimiseur; // empty: optipng on the PATH
    bool sans_optimiseur = false;
    int pause_finale_ms = 200;
    // An optimiser is stopped after delai_optimiseur_ms (its picture then written directly),
    // and all of them together get budget_optimiseurs_ms per report.
    int delai_optimiseur_ms = 20 * 1000;
    int budget_optimiseurs_ms = 60 * 1000;
};

// Makes the report: its folder, "report.htm", the pictures, the conversion notes, and the
// clean-up. Throws ErreurFichier, before anything is written or deleted, when the template
// cannot be read (or is no regular file, or is too large) or the folder cannot be created or
// written or is not a folder of "report/" itself (a link leading elsewhere). Returns the
// folder.
QString Ecrit_Rapport(const Parametres_Rapport& p, Dessin_Rapport& d,
                      const Options_Rapport& o = {});

} // namespace vantrel
