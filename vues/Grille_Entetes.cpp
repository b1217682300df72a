/*
 * Builds and drives the statistics page's header row, keyword grid and averages table, all reading
 * the shared `Etat_Page`. Both tables draw through painter and text callbacks that read `etat_`
 * when a cell is painted, so callers change the state and then call `Redessine`. `Clic_Panel10`
 * swaps the grid for the averages table, hides the grid-only headers and slides three headers left
 * over the URL column, with `tag_panel10_` recording which table shows. Header clicks sort through
 * the statistics layer and move the sort arrows, and the event filter keeps the hover bevels of
 * the headers.
 */
#include "vues/Grille_Entetes.h"

#include "stats/Tables_Resume.h"
#include "store/Texte.h"
#include "vues/Dessin_Stats.h"
#include "vues/Etat_Page.h"
#include "vues/GridStat.h"
#include "vues/Images.h"
#include "vues/Libelles.h"
#include "vues/TPanneau.h"

#include <QCollator>
#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace vantrel {

namespace {

constexpr int Hauteur_Entetes = 19;
// The grid starts one pixel below the headers: their top 3 plus their height 19 gives 22, then one
// more gives 23.
constexpr int Haut_Grille = 23;

// Column widths of the grid, each with its one-pixel grid line.
constexpr std::array<int, Colonnes_Grille> Colonnes_GridStat = {1, 233, 40, 68, 68, 68, 77, 30};

// The header panels: name, design caption, left, width, sort `Tag`.
struct Entete_Def {
    const char* nom;
    const char* legende;
    int gauche;
    int largeur;
    int tag;
};
// Each header starts where the previous one ends, e.g. 24 + 215 = 239 for Url and 239 + 40 = 279
// for Position; the order must match the enum below.
constexpr std::array<Entete_Def, 7> Entetes = {{{"Panel5", "Mot clef", 24, 215, 0},
                                                {"Panel32", "Url  ", 239, 40, 9},
                                                {"Panel6", "Position  ", 279, 68, 1},
                                                {"Panel7", "Evolution ", 347, 68, 2},
                                                {"Panel8", "Meilleur", 415, 68, 3},
                                                {"Panel31", "Resultats  ", 483, 77, 7},
                                                {"Panel9", "#  ", 560, 31, 4}}};
// These indexes serve `Entetes`, `entetes` and `fleches_` alike, so the three must keep the same
// order.
enum { E_Mot, E_Url, E_Position, E_Evolution, E_Meilleur, E_Resultats, E_Numero };
// Headers shown only with the keyword grid, and those that move left over them.
constexpr std::array<int, 3> Entetes_Grille_Seule = {E_Numero, E_Resultats, E_Url};
constexpr std::array<int, 3> Entetes_Decales = {E_Position, E_Evolution, E_Meilleur};

const QColor Ligne_Grille(214, 222, 232);

} // namespace

// The captions need the panels that `cree_entetes` fills in, so the calls keep this order.
Grille_Entetes::Grille_Entetes(QWidget* zone, Etat_Page& etat, Libelles& lib)
    : QObject(zone), etat_(etat) {
    cree_entetes(zone, lib);
    nomme_entetes(lib);
    cree_grille(zone);
    cree_moyennes(zone);
}

void Grille_Entetes::cree_entetes(QWidget* zone, Libelles& lib) {
    panel10 = new TPanneau(QStringLiteral("+"), zone, TPanneau::Genre::Commande);
    panel10->setObjectName(QStringLiteral("Panel10"));
    panel10->setGeometry(5, 3, 19, Hauteur_Entetes);
    panel10->setFont(Police_Stats(9, true));
    lib.Bulle(panel10, QStringLiteral("See statistics"), Texte_Francais("See statistics"));
    connect(panel10, &TPanneau::clique, this, &Grille_Entetes::Clic_Panel10);
    for (size_t e = 0; e < Entetes.size(); ++e) {
        const Entete_Def& d = Entetes[e];
        auto* p = new TPanneau(QString::fromLatin1(d.legende), zone, TPanneau::Genre::Commande);
        p->setObjectName(QString::fromLatin1(d.nom));
        p->setGeometry(d.gauche, 3, d.largeur, Hauteur_Entetes);
        p->setFont(Police_Stats(8));
        // The filter sees each header's Enter event, which `eventFilter` turns into the hover
        // bevels.
        p->installEventFilter(this);
        auto* f = new QLabel(p);
        f->setPixmap(Images::ClassUp());
        f->adjustSize();
        // The arrow sits 4 pixels from the header's right edge, centred vertically; at start only
        // the "#" header shows it.
        f->move(d.largeur - f->width() - 4, (Hauteur_Entetes - f->height()) / 2);
        f->setVisible(e == E_Numero);
        fleches_[e] = f;
        entetes[e] = p;
        // `e` is captured by value, so each header's lambda keeps its own index.
        connect(p, &TPanneau::clique, this, [this, e] { Clic_Entete(static_cast<int>(e)); });
    }
    for (TPanneau* p : entetes)
        Peint_Fond(p, Fond_Titres_Grille);
    Peint_Fond(panel10, Fond_Titres_Grille);
}

void Grille_Entetes::nomme_entetes(Libelles& lib) {
    TPanneau* mot = entetes[E_Mot];
    // Two captions share the Keyword panel: on a language change, "Keyword" is written only while
    // the grid shows and "Statitic type" only while the averages show. `Clic_Panel10` writes the
    // caption itself when switching.
    lib.Enregistre(
        QStringLiteral("Keyword"), Texte_Francais("Keyword"),
        [this, mot](const QString& t) {
            if (!Moyennes_Affichees())
                mot->setTexte(t);
        },
        mot);
    lib.Enregistre(
        QStringLiteral("Statitic type"), Texte_Francais("Statitic type"),
        [this, mot](const QString& t) {
            if (Moyennes_Affichees())
                mot->setTexte(t);
        },
        mot);
    lib.Texte(entetes[E_Position], QStringLiteral("Position"), {}, {}, QStringLiteral("  "));
    lib.Texte(entetes[E_Evolution], QStringLiteral("Evolution"), {}, {}, QStringLiteral(" "));
    lib.Enregistre(
        QStringLiteral("Best"), Texte_Francais("Best"),
        [p = entetes[E_Meilleur]](const QString& t) { p->setTexte(t + QStringLiteral("  ")); },
        entetes[E_Meilleur]);
    lib.Enregistre(
        QStringLiteral("Results"), QStringLiteral("Résultats"),
        [p = entetes[E_Resultats]](const QString& t) { p->setTexte(t + QStringLiteral("  ")); },
        entetes[E_Resultats]);
}

void Grille_Entetes::cree_grille(QWidget* zone) {
    grille = new GridStat(zone);
    grille->setObjectName(QStringLiteral("GridStat"));
    grille->setFrameShape(QFrame::NoFrame);
    grille->Hauteur_Lignes(20);
    for (size_t c = 0; c < Colonnes_GridStat.size(); ++c)
        grille->setColumnWidth(static_cast<int>(c), Colonnes_GridStat[c]);
    Peint_Fond(grille->viewport(), Fond_Ivoire);
    grille->move(6, Haut_Grille);
    // The callbacks read `etat_` at paint time, so a new computation needs only a redraw, not a
    // rebuild.
    grille->Definit_Peintre(
        [this](QPainter& p, const QRect& r, int l, int c) { Peint_Grille(p, r, l, c); });
    grille->Definit_Texte([this](int r, int c) {
        const Ligne_Stat* l = etat_.Ligne(r);
        // Rows past `Tableau_Stats` give an empty text.
        return l ? Cellule_Grille(c, *l).texte : QString();
    });
    connect(grille, &Table_Dessinee::Ligne_Choisie, this, &Grille_Entetes::Ligne_Choisie);
    connect(grille, &GridStat::Touche, this, [this](const QString& t) {
        // The first-letter search starts from the current row; its result is made current,
        // scrolled into view by its keyword column, redrawn and reported just like a click.
        const int cible =
            Recherche_Lettre(etat_.res.Tableau_Stats, grille->Ligne_Courante(), t, QLocale());
        grille->Place_Courante(cible);
        grille->scrollTo(grille->model()->index(cible, 1));
        grille->Redessine();
        emit Ligne_Choisie(cible);
    });
    connect(grille, &GridStat::Survol, this, &Grille_Entetes::Survol_Grille);
    connect(grille, &GridStat::Quitte, this, &Grille_Entetes::Quitte_Url);
}

void Grille_Entetes::cree_moyennes(QWidget* zone) {
    // Five columns and five rows of 17 pixels: the 85-pixel height shows every row, so the
    // vertical scroll bar stays off.
    tabmoyenne = new Table_Dessinee(5, zone);
    tabmoyenne->setObjectName(QStringLiteral("TabMoyenne"));
    tabmoyenne->setFrameShape(QFrame::NoFrame);
    tabmoyenne->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabmoyenne->Hauteur_Lignes(17);
    // Its value columns sit under the headers that move over the grid's URL column, as the
    // grid's own columns sit under theirs: the title column is as wide as the grid's.
    tabmoyenne->Largeurs({Colonnes_GridStat[0], Colonnes_GridStat[1], 68, 68, 68});
    // Width 1 + 233 + 3 × 68 = 438 pixels, the five columns set just above.
    tabmoyenne->setGeometry(6, Haut_Grille, Colonnes_GridStat[0] + Colonnes_GridStat[1] + 3 * 68,
                            5 * 17);
    Peint_Fond(tabmoyenne->viewport(), Fond_Ivoire);
    tabmoyenne->Definit_Lignes(5);
    tabmoyenne->Definit_Peintre(
        [this](QPainter& p, const QRect& r, int l, int c) { Peint_Moyenne(p, r, l, c); });
    tabmoyenne->Definit_Texte([this](int r, int c) {
        // Only the five aggregate rows have text.
        if (r < 0 || r >= 5)
            return QString();
        return Cellule_Moyenne(r, c, etat_.res.Tableau_Agregats[static_cast<size_t>(r)], etat_.trad)
            .texte;
    });
    tabmoyenne->viewport()->setMouseTracking(true);
    // Mouse moves over the averages table reach `eventFilter`, which raises the headers again.
    tabmoyenne->viewport()->installEventFilter(this);
    connect(tabmoyenne, &Table_Dessinee::Ligne_Choisie, this, [this](int r) {
        etat_.agregat_selectionne = r;
        tabmoyenne->Redessine();
        // The row's fifth field, made an integer by `Vers_Entier` with -1 as its second argument,
        // names the card to show.
        emit Agregat_Choisi(Vers_Entier(etat_.res.Tableau_Agregats[static_cast<size_t>(r)][4], -1));
    });
    // Hidden at start, matching `tag_panel10_` = 1, the grid mode.
    tabmoyenne->hide();
}

void Grille_Entetes::Clic_Panel10() {
    emit Quitte_Url();
    // The Url header's width (40) is read before anything moves. Showing the averages moves
    // Position, Evolution and Meilleur from 279, 347 and 415 to 239, 307 and 375, and switching
    // back moves them back.
    const int d = entetes[E_Url]->width();
    const bool montre = !Moyennes_Affichees();
    grille->setVisible(!montre);
    tabmoyenne->setVisible(montre);
    panel10->setTexte(montre ? QStringLiteral("-") : QStringLiteral("+"));
    for (int e : Entetes_Grille_Seule)
        entetes[static_cast<size_t>(e)]->setVisible(!montre);
    for (int e : Entetes_Decales) {
        TPanneau* p = entetes[static_cast<size_t>(e)];
        p->move(p->x() + (montre ? -d : d), p->y());
    }
    entetes[E_Mot]->setTexte(etat_.Tr(montre ? "Statitic type" : "Keyword"));
    // When `Sans_Moyennes` says the averages cannot be shown, the table is hidden again, while the
    // headers, caption and tag still switch.
    if (Sans_Moyennes && Sans_Moyennes())
        tabmoyenne->hide();
    // Flips between 1 and -1 last; `Moyennes_Affichees` and the caption callbacks read it.
    tag_panel10_ = -tag_panel10_;
}

void Grille_Entetes::Clic_Entete(int e) {
    // Passed `tri_` and the selected keyword, the statistics layer returns the new top row
    // (negative to leave the scroll as it is), the current row and the sort direction.
    const auto r =
        vantrel::Clic_Entete(etat_.res.Tableau_Stats, tri_, Entetes[static_cast<size_t>(e)].tag,
                             etat_.mot_selectionne, QCollator(QLocale()));
    if (r.ligne_haut >= 0)
        grille->Place_Haut(r.ligne_haut);
    grille->Place_Courante(r.ligne_courante);
    // Only the clicked header's arrow stays visible, pointing up for a positive direction.
    for (size_t i = 0; i < fleches_.size(); ++i)
        fleches_[i]->setVisible(static_cast<int>(i) == e);
    fleches_[static_cast<size_t>(e)]->setPixmap(r.sens > 0 ? Images::ClassUp()
                                                           : Images::ClassDown());
    grille->Redessine();
}

void Grille_Entetes::Definit_Lignes(int lignes) {
    grille->Definit_Lignes(lignes);
    // The averages table always keeps its five rows.
    tabmoyenne->Definit_Lignes(5);
}

void Grille_Entetes::Dimensionne(int hauteur_page, int reserve_bas) {
    // A negative height left after the reserve is clamped to 0. The scroll bar is forced on
    // exactly when `Taille_De_Grille` returns the 603-pixel width.
    const Taille_Grille t = Taille_De_Grille(hauteur_page - reserve_bas, grille->Lignes());
    grille->resize(t.largeur, std::max(0, t.hauteur));
    grille->setVerticalScrollBarPolicy(t.largeur == 603 ? Qt::ScrollBarAlwaysOn
                                                        : Qt::ScrollBarAlwaysOff);
}

void Grille_Entetes::Redessine() {
    grille->Redessine();
    tabmoyenne->Redessine();
}

// The header under the pointer goes flat and all the others are raised; a null `sous` raises them
// all. Bevels that are already raised are not set again.
void Grille_Entetes::Survol_Entete(TPanneau* sous) {
    emit Quitte_Url();
    for (TPanneau* p : entetes)
        if (p != sous && p->biseau() != TPanneau::Biseau::Releve)
            p->setBiseau(TPanneau::Biseau::Releve);
    if (panel10 != sous && panel10->biseau() != TPanneau::Biseau::Releve)
        panel10->setBiseau(TPanneau::Biseau::Releve);
    if (sous)
        sous->setBiseau(TPanneau::Biseau::Aucun);
}

bool Grille_Entetes::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Enter)
        for (TPanneau* p : entetes)
            if (o == p)
                Survol_Entete(p);
    // Moves over the averages table raise every header that can show there, plus "#".
    if (e->type() == QEvent::MouseMove && o == tabmoyenne->viewport())
        for (TPanneau* p : {panel10, entetes[E_Mot], entetes[E_Position], entetes[E_Evolution],
                            entetes[E_Meilleur], entetes[E_Numero]})
            if (p->biseau() != TPanneau::Biseau::Releve)
                p->setBiseau(TPanneau::Biseau::Releve);
    // Events are only watched, never consumed.
    return QObject::eventFilter(o, e);
}

void Grille_Entetes::Peint_Grille(QPainter& p, const QRect& r, int ligne, int col) const {
    const Ligne_Stat* l = etat_.Ligne(ligne);
    // Rows past the data are still painted, with an empty row's background.
    static const Ligne_Stat vide{};
    const Couleur fond = Couleur_Ligne(ligne, l ? *l : vide, etat_.colorier,
                                       etat_.selection_montree ? etat_.mot_selectionne : -1);
    p.fillRect(r, Ligne_Grille);
    // Shrinking by one pixel on the right and bottom leaves the line colour filled above as the
    // cell's grid line.
    const QRect cellule = r.adjusted(0, 0, -1, -1);
    p.fillRect(cellule, Vers_QColor(fond));
    if (!l)
        return;
    const Contenu_Cellule c = Cellule_Grille(col, *l);
    if (col == 6 && !c.texte.isEmpty()) {
        // The number of results ends where 6 pixels per digit and 3 per separator end.
        const int points = static_cast<int>(c.texte.count(QLatin1Char('.')));
        // Example: "1.234.567" has 9 characters and 2 dots, so fin = x_texte + 6 × 7 + 3 × 2 =
        // x_texte + 48.
        const int fin = c.x_texte + 6 * (static_cast<int>(c.texte.size()) - points) + 3 * points;
        Dessine_Contenu(p, cellule, c, fin);
    } else {
        Dessine_Contenu(p, cellule, c);
    }
}

void Grille_Entetes::Peint_Moyenne(QPainter& p, const QRect& r, int ligne, int col) const {
    if (ligne < 0 || ligne >= 5)
        return;
    const Ligne_Agregat& a = etat_.res.Tableau_Agregats[static_cast<size_t>(ligne)];
    // An aggregate row with an empty first field is left unpainted, and the viewport's ivory shows
    // through.
    if (a[0].isEmpty())
        return;
    p.fillRect(r, Ligne_Grille);
    const QRect cellule = r.adjusted(0, 0, -1, -1);
    p.fillRect(cellule, Vers_QColor(Couleur_Moyenne(ligne, etat_.agregat_selectionne)));
    Dessine_Contenu(p, cellule, Cellule_Moyenne(ligne, col, a, etat_.trad));
}

} // namespace vantrel
