/*
 * Builds and drives a Qt tab of ranking statistics for one site chosen in a site list. The tab has
 * three parts. A left column holds the date range, the interval toggle buttons and the average
 * toggles. A right area holds a keyword grid or a five-row averages table, a graph card for the
 * chosen keyword, and a competitor table that can be shown or hidden. A floating panel appears
 * while hovering a grid row. Onglet_Stats keeps its widgets and state in Interne; the statistics
 * themselves come from free functions in vantrel, and the tables draw through painter and text
 * callbacks that read the shared result res. Interne::UrlBoxChange is the central refresh: it
 * recomputes res, resets row counts, refills the competitors, reselects the current row, updates
 * the card and lays the tab out again.
 */
#include "Onglet_Stats.h"

#include "C_MotClef.h"
#include "C_URL.h"
#include "Carte_Graphe.h"
#include "Cartes.h"
#include "Contexte.h"
#include "Dessin_Stats.h"
#include "GridStat.h"
#include "Grille.h"
#include "Horloge.h"
#include "Images.h"
#include "Libelles.h"
#include "Recherche.h"
#include "Selecteur.h"
#include "Statistiques.h"
#include "TPanneau.h"
#include "Tables_Resume.h"
#include "Texte.h"
#include "UrlBox.h"
#include "c_Concurrence.h"

#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QDateEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <array>

namespace vantrel {

namespace {

// Left edge of the statistics area inside the tab; the left column's widgets all lie to the left
// of this x.
constexpr int Gauche_Stats = 357;
// Height of every header panel, also used to centre the sort arrows vertically inside them.
constexpr int Hauteur_Entetes = 19;
// Size of the box that hosts the graph card; the competitor table uses the same width and is 25
// pixels shorter.
constexpr int Largeur_Cartes = 597;
constexpr int Hauteur_Cartes = 330;

// Column widths of the grids, each with its one-pixel grid line.
constexpr std::array<int, 8> Colonnes_GridStat = {1, 233, 40, 68, 68, 68, 77, 30};

// One column header: its object name, default caption, x and width within the statistics area, and
// the tag that vantrel::Clic_Entete receives to choose the sort column.
struct Entete {
    const char* nom;
    const char* legende;
    int gauche;
    int largeur;
    int tag;
};
// Panel5, Panel32, Panel6, Panel7, Panel8, Panel31, Panel9.
constexpr std::array<Entete, 7> Entetes = {{{"Panel5", "Mot clef", 24, 215, 0},
                                            {"Panel32", "Url  ", 239, 40, 9},
                                            {"Panel6", "Position  ", 279, 68, 1},
                                            {"Panel7", "Evolution ", 347, 68, 2},
                                            {"Panel8", "Meilleur", 415, 68, 3},
                                            {"Panel31", "Resultats  ", 483, 77, 7},
                                            {"Panel9", "#  ", 560, 31, 4}}};
// Indices into Entetes, entetes and fleches, in the same order as the table above.
enum { E_Mot, E_Url, E_Position, E_Evolution, E_Meilleur, E_Resultats, E_Numero };

// Object names of the interval buttons, indexed by interval id, so pans[i] and id i always mean
// the same period.
constexpr std::array<const char*, 6> Noms_Intervalles = {"Pan_1j", "Pan_7j", "Pan_1m",
                                                         "Pan_3m", "Pan_1a", "Pan_3a"};

// Draws a 22 by 12 zigzag on a transparent background in the given colour; the floating URL panel
// uses it as a legend beside the text line of the same colour.
QPixmap Mini_Courbe(Couleur c) {
    QPixmap p(22, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Vers_QColor(c), 2));
    const QPointF pts[] = {{1, 9}, {6, 4}, {11, 7}, {16, 2}, {21, 5}};
    g.drawPolyline(pts, 5);
    return p;
}

// Returns a label in the statistics font at a fixed position; callers leave the text empty and let
// lib->Texte fill it, so it follows the language.
QLabel* Etiquette(QWidget* parent, const QString& texte, int x, int y) {
    auto* l = new QLabel(texte, parent);
    l->setFont(Police_Stats(8));
    l->move(x, y);
    return l;
}

// Sets both Window and Base, so plain widgets and item-view viewports take the same colour;
// autoFillBackground makes the Window colour actually painted.
void Fond(QWidget* w, Couleur c) {
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Vers_QColor(c));
    pal.setColor(QPalette::Base, Vers_QColor(c));
    w->setPalette(pal);
}

// Colour of the one-pixel grid lines: painters fill the whole cell with it, then fill the cell
// minus its right and bottom pixel with the row colour.
const QColor Ligne_Grille(214, 222, 232);

} // namespace

// Private state of the tab. Every widget pointer is a non-owning handle to a child whose Qt parent
// deletes it.
struct Onglet_Stats::Interne {
    Onglet_Stats* q;
    Contexte& ctx;
    // Fallback label store, used only when the context provides no Textes; lib points at one store
    // or the other for the life of the tab.
    Libelles propres;
    Libelles* lib;

    // Left column.
    UrlBox* urlbox = nullptr;
    QDateEdit* date_avant = nullptr;
    QDateEdit* date_apres = nullptr;
    TPanneau* panel_changedate = nullptr;
    // pans[i] is the toggle button for interval id i; exactly one is active after any
    // Clic_Intervalle.
    std::array<TPanneau*, Nb_Intervalles> pans{};
    TPanneau* panel_moy = nullptr;
    TPanneau* panel_moy7 = nullptr;
    TPanneau* panel_moy30 = nullptr;
    TPanneau* panel_anal = nullptr;
    QCheckBox* masquemclef = nullptr;

    // Statistics area.
    QWidget* panelallstats = nullptr;
    TPanneau* panel10 = nullptr;
    std::array<TPanneau*, 7> entetes{};
    std::array<QLabel*, 7> fleches{};
    GridStat* grille = nullptr;
    Table_Dessinee* tabmoyenne = nullptr;
    Table_Dessinee* tabconc = nullptr;
    QWidget* scrollbox2 = nullptr;
    Carte_Graphe* carte = nullptr;
    TPanneau* switch_graph = nullptr;
    TPanneau* multi_info = nullptr;
    TPanneau* aff_les_pr = nullptr;

    // Floating URL panel.
    QFrame* panellink = nullptr;
    QLabel* lablasturl = nullptr;
    QLabel* laprevurl = nullptr;
    QLabel* minicourbeV = nullptr;
    QLabel* minicourbeR = nullptr;
    QLabel* marqueur = nullptr;
    // Grid row whose texts the floating panel last loaded; -1 forces a reload on the next hover,
    // and UrlBoxChange resets it because the rows change.
    int ligne_panneau = -1;

    // State.
    Resultat_Stats res;
    // Sort state handed to vantrel::Clic_Entete on each header click, so a second click on the
    // same header can reverse the order.
    Etat_Tri tri;
    // Keyword number read from the Stat_Numero column, not a row index; it survives sorting and is
    // 0 until a numbered row is chosen.
    int mot_selectionne = 0;
    // Selected row of the averages table, passed to Couleur_Moyenne for highlighting.
    int agregat_selectionne = 0;
    // Selected competitor row, -1 for none; Remplit_TabConc clamps it whenever the list shrinks.
    int concurrent_selectionne = -1;
    // 1 while the keyword grid is shown, -1 while the averages table is shown; Clic_Panel10 flips
    // it and the keyword header's caption callbacks read it.
    int tag_panel10 = 1;
    bool colorier = false;
    // Site index last announced through Site_Change; starts at -1 so the first refresh always
    // emits.
    int site_calcule = -1;
    std::vector<Ligne_Concurrent> concurrents;
    // Optional PageRank lookup installed by Definit_PageRank; while empty, Remplit_TabConc never
    // asks for PageRanks.
    std::function<std::optional<int>(const QByteArray&)> pagerank;

    Interne(Onglet_Stats* o, Contexte& c) : q(o), ctx(c), lib(c.Textes ? c.Textes : &propres) {}

    QString Tr(const char* cle) const { return lib->Texte_De(QString::fromLatin1(cle)); }
    // The returned callable captures this, so it must not outlive Interne.
    Traduction Trad() const {
        return [this](const char* cle) { return Tr(cle); };
    }
    // Order is daily, 7 days, 30 days, Analytics; it reads the four toggles, so it may only run
    // after Construit_Gauche.
    Interrupteurs Inter() const {
        return {panel_moy->actif(), panel_moy7->actif(), panel_moy30->actif(), panel_anal->actif()};
    }
    int Hauteur() const { return q->height(); }
    // Bounds-checked row access returning null for -1 or any row past the data. The grid can show
    // more rows than res holds, after an interrupted run or when it is padded to one row.
    const Ligne_Stat* Ligne(int r) const {
        if (r < 0 || r >= static_cast<int>(res.Tableau_Stats.size()))
            return nullptr;
        return &res.Tableau_Stats[static_cast<size_t>(r)];
    }
    bool Masque() const { return masquemclef->isChecked(); }

    void Construit();
    void Construit_Gauche();
    void Construit_Entetes();
    void Construit_Tables();
    void Construit_Panneau_Url();
    void Libelle_Intervalles(int eclaire);
    int Intervalle_Presse() const;

    void UrlBoxChange();
    void Clic_Ligne(int r);
    void Montre_Carte(int k);
    void Clic_Entete(int e);
    void Clic_Panel10();
    void Clic_Switch_Graph();
    void Remplit_TabConc(bool pagerank_actif);
    void Clic_Intervalle(int id);
    void Survol_Grille(int x, int y);
    void Survol_Entete(TPanneau* p);
    void Disposition();
    void Ouvre_Resultats(int carte);
    void Peint_Grille(QPainter& p, const QRect& r, int ligne, int col) const;
    void Peint_Moyenne(QPainter& p, const QRect& r, int ligne, int col) const;
    void Peint_Conc(QPainter& p, const QRect& r, int ligne, int col) const;
};

// The order of steps matters. The French defaults are registered before any lookup, and the left
// column comes before the statistics area. The headers need panelallstats, and the event filter on
// panelallstats lets a mouse move there hide the floating panel.
void Onglet_Stats::Interne::Construit() {
    q->setMouseTracking(true);
    Fond(q, Fond_Stats);
    // Registers each key with its French text as the default, so Tr and Trad have a caption for
    // these keys whatever language is loaded.
    for (const char* cle :
         {"actual", "previous", "Best", "Average", "positions sum", "average positions",
          "evolution sum", "average evolution", "relative average", "day", "days", "month",
          "months", "year", "Keyword", "Statitic type", "See statistics"})
        lib->Defaut(QString::fromLatin1(cle), Texte_Francais(cle));
    Construit_Gauche();
    panelallstats = new QWidget(q);
    panelallstats->setObjectName(QStringLiteral("PanelAllStats"));
    panelallstats->setMouseTracking(true);
    panelallstats->installEventFilter(q);
    Fond(panelallstats, Fond_Stats);
    // Initial size only: Disposition later replaces the height from the tab's height.
    panelallstats->setGeometry(Gauche_Stats, 1, 649, 844);
    Construit_Entetes();
    Construit_Tables();
    Construit_Panneau_Url();
}

void Onglet_Stats::Interne::Construit_Gauche() {
    urlbox = new UrlBox(q);
    urlbox->setObjectName(QStringLiteral("UrlBox"));
    urlbox->setGeometry(120, 6, 225, 21);
    // After a selection, the grid or the averages table takes the keyboard focus. In averages mode
    // the table is shown again even if the refresh has just hidden it for an empty site or an
    // index past 49.
    QObject::connect(urlbox, &UrlBox::Choisi, q, [this](int) {
        UrlBoxChange();
        if (grille->isVisible()) {
            grille->setFocus();
        } else {
            tabmoyenne->show();
            tabmoyenne->setFocus();
        }
    });
    // Leaving the list runs the competitor table's PageRank command.
    QObject::connect(urlbox, &UrlBox::Quitte, q, [this] {
        // Row height 87 is the detailed layout; the PageRank request built in Remplit_TabConc
        // answers only while rows are this tall.
        tabconc->Hauteur_Lignes(87);
        Remplit_TabConc(true);
    });

    auto* du = Etiquette(q, {}, 4, 110);
    lib->Texte(du, QStringLiteral("from"), QStringLiteral("Du"));
    date_avant = new QDateEdit(q);
    date_avant->setObjectName(QStringLiteral("Date_avant"));
    auto* au = Etiquette(q, {}, 124, 110);
    lib->Texte(au, QStringLiteral("to"), QStringLiteral("au"));
    date_apres = new QDateEdit(q);
    date_apres->setObjectName(QStringLiteral("Date_apres"));
    // Both dates share format, popup, font and base colour, and both start on today, so the first
    // range covers a single day until an interval or date is chosen.
    for (QDateEdit* d : {date_avant, date_apres}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setFont(Police_Stats(8));
        QPalette pal = d->palette();
        pal.setColor(QPalette::Base, Vers_QColor(16710389));
        d->setPalette(pal);
        d->setDate(Horloge::Aujourdhui());
    }
    date_avant->setGeometry(24, 106, 94, 21);
    date_apres->setGeometry(142, 106, 94, 21);
    panel_changedate = new TPanneau(QStringLiteral("OK"), q, TPanneau::Genre::Survol);
    panel_changedate->setObjectName(QStringLiteral("Panel_changedate"));
    panel_changedate->setGeometry(240, 106, 30, 21);
    QObject::connect(panel_changedate, &TPanneau::clique, q, [this] {
        // Shows the OK button pressed; mouseMoveEvent on the tab resets it to flat when the mouse
        // moves elsewhere.
        panel_changedate->setBiseau(TPanneau::Biseau::Creux);
        UrlBoxChange();
    });

    auto* intervalle = Etiquette(q, {}, 4, 140);
    lib->Texte(intervalle, QStringLiteral("interval"), QStringLiteral("Intervalle"));
    // No geometry or caption is set here; Libelle_Intervalles places and names all buttons, first
    // from the constructor with -1.
    for (int i = 0; i < Nb_Intervalles; ++i) {
        auto* p = new TPanneau({}, q, TPanneau::Genre::Bascule);
        p->setObjectName(QString::fromLatin1(Noms_Intervalles[static_cast<size_t>(i)]));
        // Their widths allow 6 pixels a character: a small face keeps captions on one line.
        QFont f = Police_Stats(8);
        f.setPixelSize(10);
        f.setStretch(QFont::SemiCondensed);
        p->setFont(f);
        p->installEventFilter(q);
        // i is captured by value, so each button reports its own interval id.
        QObject::connect(p, &TPanneau::clique, q, [this, i] { Clic_Intervalle(i); });
        pans[static_cast<size_t>(i)] = p;
    }
    // Captions follow the language; "day" stands for the whole set of unit words.
    lib->Enregistre(
        QStringLiteral("day"), Texte_Francais("day"),
        [this](const QString&) { Libelle_Intervalles(Intervalle_Presse()); }, pans[0]);

    auto* moyenne = Etiquette(q, {}, 4, 165);
    lib->Texte(moyenne, QStringLiteral("Average"), Texte_Francais("Average"));
    // Each average toggle only reapplies all four switches to the card through Inter(); the
    // statistics are not recomputed.
    auto bascule = [this](const char* nom, int x, int y, int w) {
        auto* p = new TPanneau({}, q, TPanneau::Genre::Bascule);
        p->setObjectName(QString::fromLatin1(nom));
        p->setFont(Police_Stats(8));
        p->setGeometry(x, y, w, 20);
        QObject::connect(p, &TPanneau::clique, q, [this] { carte->Applique(Inter()); });
        return p;
    };
    panel_moy = bascule("panel_moy", 70, 162, 72);
    panel_moy7 = bascule("panel_moy7", 144, 162, 62);
    panel_moy30 = bascule("panel_moy30", 208, 162, 66);
    panel_anal = bascule("Panel_anal", 70, 190, 100);
    // The daily average is on at start, the other three off.
    panel_moy->setActif(true);
    // Builds a caption setter with a fixed prefix: with "days" translated as T, panel_moy7 reads
    // "7 T" and panel_moy30 "30 T".
    auto pose = [](TPanneau* p, const QString& avant) {
        return [p, avant](const QString& t) { p->setTexte(avant + t); };
    };
    lib->Enregistre(QStringLiteral("daily"), QStringLiteral("Quotidien"), pose(panel_moy, {}),
                    panel_moy);
    lib->Enregistre(QStringLiteral("days"), Texte_Francais("days"),
                    pose(panel_moy7, QStringLiteral("7 ")), panel_moy7);
    lib->Enregistre(QStringLiteral("days"), Texte_Francais("days"),
                    pose(panel_moy30, QStringLiteral("30 ")), panel_moy30);
    panel_anal->setTexte(QStringLiteral("     Analytics"));
    panel_anal->setToolTip(QStringLiteral("unique visitors"));

    masquemclef = new QCheckBox(q);
    masquemclef->setObjectName(QStringLiteral("masquemclef"));
    // Kept hidden; the owner drives it through masquemclef() and Masque_Mots, and a click on it
    // still re-runs the full refresh so the card redraws with or without keywords.
    masquemclef->hide();
    lib->Texte(masquemclef, QStringLiteral("Masque"),
               QStringLiteral("Masquer les mots clés sur les graphiques"));
    QObject::connect(masquemclef, &QCheckBox::clicked, q, [this] { UrlBoxChange(); });
}

void Onglet_Stats::Interne::Construit_Entetes() {
    // "+" switches to the averages table and "-" back to the grid; Clic_Panel10 swaps the sign.
    panel10 = new TPanneau(QStringLiteral("+"), panelallstats, TPanneau::Genre::Commande);
    panel10->setObjectName(QStringLiteral("Panel10"));
    panel10->setGeometry(5, 3, 19, Hauteur_Entetes);
    lib->Bulle(panel10, QStringLiteral("See statistics"), Texte_Francais("See statistics"));
    QObject::connect(panel10, &TPanneau::clique, q, [this] { Clic_Panel10(); });
    for (size_t e = 0; e < Entetes.size(); ++e) {
        const Entete& d = Entetes[e];
        auto* p =
            new TPanneau(QString::fromLatin1(d.legende), panelallstats, TPanneau::Genre::Commande);
        p->setObjectName(QString::fromLatin1(d.nom));
        p->setGeometry(d.gauche, 3, d.largeur, Hauteur_Entetes);
        p->installEventFilter(q);
        auto* f = new QLabel(p);
        f->setPixmap(Images::ClassUp());
        f->adjustSize();
        // The arrow sits 4 pixels from the header's right edge, centred vertically; only the "#"
        // header shows one at start.
        f->move(d.largeur - f->width() - 4, (Hauteur_Entetes - f->height()) / 2);
        f->setVisible(e == E_Numero);
        fleches[e] = f;
        entetes[e] = p;
        // e is captured by value so each header reports its own index, which Clic_Entete maps to
        // Entetes[e].tag.
        QObject::connect(p, &TPanneau::clique, q, [this, e] { Clic_Entete(static_cast<int>(e)); });
    }
    for (TPanneau* p : entetes)
        p->setFont(Police_Stats(8));
    panel10->setFont(Police_Stats(9, true));
    // Only the TPanneau children existing at this point get the header colour (panel10 and the
    // seven headers); the buttons made later in Construit_Tables keep their own background.
    for (TPanneau* p : panelallstats->findChildren<TPanneau*>()) {
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, Vers_QColor(Fond_Entetes));
        p->setPalette(pal);
    }
    TPanneau* mot = entetes[E_Mot];
    // Both keyword-header captions are registered on the same panel; tag_panel10 decides which one
    // may write, so a language change keeps the caption of the current mode.
    lib->Enregistre(
        QStringLiteral("Keyword"), Texte_Francais("Keyword"),
        [this, mot](const QString& t) {
            if (tag_panel10 == 1)
                mot->setTexte(t);
        },
        mot);
    lib->Enregistre(
        QStringLiteral("Statitic type"), Texte_Francais("Statitic type"),
        [this, mot](const QString& t) {
            if (tag_panel10 == -1)
                mot->setTexte(t);
        },
        mot);
    // Keeps the two trailing spaces the default captions carry.
    lib->Enregistre(
        QStringLiteral("Best"), Texte_Francais("Best"),
        [p = entetes[E_Meilleur]](const QString& t) { p->setTexte(t + QStringLiteral("  ")); },
        entetes[E_Meilleur]);
    lib->Enregistre(
        QStringLiteral("Results"), QStringLiteral("Résultats"),
        [p = entetes[E_Resultats]](const QString& t) { p->setTexte(t + QStringLiteral("  ")); },
        entetes[E_Resultats]);
}

void Onglet_Stats::Interne::Construit_Tables() {
    // Eight columns as in Colonnes_GridStat, 20-pixel rows, placed at y 23, just under the headers
    // (3 + 19 + 1).
    grille = new GridStat(panelallstats);
    grille->setObjectName(QStringLiteral("GridStat"));
    grille->setFrameShape(QFrame::NoFrame);
    grille->Hauteur_Lignes(20);
    for (size_t c = 0; c < Colonnes_GridStat.size(); ++c)
        grille->setColumnWidth(static_cast<int>(c), Colonnes_GridStat[c]);
    Fond(grille->viewport(), Fond_Stats);
    grille->move(6, 23);
    grille->Definit_Peintre(
        [this](QPainter& p, const QRect& r, int l, int c) { Peint_Grille(p, r, l, c); });
    // Text per cell for the grid's own use; rows past the data yield an empty string.
    grille->Definit_Texte([this](int r, int c) {
        const Ligne_Stat* l = Ligne(r);
        return l ? Cellule_Grille(c, *l).texte : QString();
    });
    QObject::connect(grille, &Table_Dessinee::Ligne_Choisie, q, [this](int r) { Clic_Ligne(r); });
    // A typed letter moves to the row Recherche_Lettre picks, starting from the current row. The
    // grid scrolls to it, and the move is then treated as a click so the card and selection
    // follow.
    QObject::connect(grille, &GridStat::Touche, q, [this](const QString& t) {
        const int cible =
            Recherche_Lettre(res.Tableau_Stats, grille->Ligne_Courante(), t, QLocale());
        grille->Place_Courante(cible);
        grille->scrollTo(grille->model()->index(cible, 1));
        grille->Redessine();
        Clic_Ligne(cible);
    });
    QObject::connect(grille, &GridStat::Survol, q, [this](int x, int y) { Survol_Grille(x, y); });
    QObject::connect(grille, &GridStat::Quitte, q, [this] { panellink->hide(); });

    // Five columns whose first two add up to the keyword header's width; five rows of 17 pixels
    // fill its height exactly, hence no vertical scroll bar.
    tabmoyenne = new Table_Dessinee(5, panelallstats);
    tabmoyenne->setObjectName(QStringLiteral("TabMoyenne"));
    tabmoyenne->setFrameShape(QFrame::NoFrame);
    tabmoyenne->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabmoyenne->Hauteur_Lignes(17);
    const int w5 = Entetes[E_Mot].largeur;
    tabmoyenne->Largeurs({1, w5 - 1, 68, 68, 68});
    tabmoyenne->setGeometry(6, 23, w5 + 358, 5 * 17);
    Fond(tabmoyenne->viewport(), Fond_Stats);
    tabmoyenne->Definit_Lignes(5);
    tabmoyenne->Definit_Peintre(
        [this](QPainter& p, const QRect& r, int l, int c) { Peint_Moyenne(p, r, l, c); });
    tabmoyenne->Definit_Texte([this](int r, int c) {
        if (r < 0 || r >= 5)
            return QString();
        return Cellule_Moyenne(r, c, res.Tableau_Agregats[static_cast<size_t>(r)], Trad()).texte;
    });
    tabmoyenne->viewport()->setMouseTracking(true);
    tabmoyenne->viewport()->installEventFilter(q);
    // Column 4 of an aggregate row holds the card key; Vers_Entier gets -1 as its fallback, and
    // Montre_Carte hides the card when res.Carte finds nothing.
    QObject::connect(tabmoyenne, &Table_Dessinee::Ligne_Choisie, q, [this](int r) {
        agregat_selectionne = r;
        Montre_Carte(Vers_Entier(res.Tableau_Agregats[static_cast<size_t>(r)][4], -1));
        tabmoyenne->Redessine();
    });
    tabmoyenne->hide();

    // Hosts the graph card; Disposition moves it under the grid.
    scrollbox2 = new QWidget(panelallstats);
    scrollbox2->setObjectName(QStringLiteral("ScrollBox2"));
    Fond(scrollbox2, Fond_Stats);
    scrollbox2->resize(Largeur_Cartes, Hauteur_Cartes);
    carte = new Carte_Graphe(scrollbox2);
    carte->setObjectName(QStringLiteral("PanelGraphs"));
    carte->move(4, 0);
    carte->hide();
    QObject::connect(carte, &Carte_Graphe::Nom_Clique, q, [this](int k) { Ouvre_Resultats(k); });

    // Three columns: 35 pixels for the rank, the middle one taking the remaining width less 16
    // pixels, and 57 pixels for the evolution.
    tabconc = new Table_Dessinee(3, panelallstats);
    tabconc->setObjectName(QStringLiteral("TabConc"));
    tabconc->setFrameShape(QFrame::NoFrame);
    tabconc->Hauteur_Lignes(19);
    tabconc->Largeurs({35, Largeur_Cartes - 35 - 57 - 16, 57});
    tabconc->resize(Largeur_Cartes, Hauteur_Cartes - 25);
    Fond(tabconc->viewport(), Fond_Stats);
    // At least one row is always kept, so the painter draws an empty band instead of nothing.
    tabconc->Definit_Lignes(1);
    tabconc->Definit_Peintre(
        [this](QPainter& p, const QRect& r, int l, int c) { Peint_Conc(p, r, l, c); });
    tabconc->Definit_Texte([this](int r, int c) {
        if (r < 0 || r >= static_cast<int>(concurrents.size()))
            return QString();
        const Ligne_Concurrent& l = concurrents[static_cast<size_t>(r)];
        return Vers_Unicode(c == 0 ? l[0] : c == 1 ? l[1] : l[2]);
    });
    QObject::connect(tabconc, &Table_Dessinee::Ligne_Choisie, q, [this](int r) {
        concurrent_selectionne = r;
        tabconc->Redessine();
    });
    // A double click hands the competitor's column 1 to the context's link opener, if one is set.
    QObject::connect(tabconc, &QTableView::doubleClicked, q, [this](const QModelIndex& i) {
        if (i.row() >= 0 && i.row() < static_cast<int>(concurrents.size()))
            if (ctx.OpenLink)
                ctx.OpenLink(Vers_Unicode(concurrents[static_cast<size_t>(i.row())][1]));
    });
    tabconc->hide();

    auto bouton = [this](const char* nom, const QString& bulle, int x) {
        auto* p = new TPanneau({}, panelallstats, TPanneau::Genre::Survol);
        p->setObjectName(QString::fromLatin1(nom));
        p->setToolTip(bulle);
        p->setGeometry(x, 0, 22, 22);
        return p;
    };
    // Three 22-pixel buttons side by side at x 6, 30 and 54; the last two are shown only together
    // with the competitor table.
    switch_graph = bouton("Switch_graph", QStringLiteral("Concurrents"), 6);
    switch_graph->setImage(Images::Expand());
    multi_info = bouton("Multi_info", QStringLiteral("Details"), 30);
    multi_info->setTexte(QStringLiteral("i"));
    multi_info->hide();
    aff_les_pr = bouton("aff_les_PR", QStringLiteral("PageRanks"), 54);
    aff_les_pr->setTexte(QStringLiteral("PR"));
    aff_les_pr->setFont(Police_Stats(7, true));
    aff_les_pr->hide();
    QObject::connect(switch_graph, &TPanneau::clique, q, [this] { Clic_Switch_Graph(); });
    // Toggles between compact 19-pixel rows and detailed 87-pixel rows without refilling the list.
    QObject::connect(multi_info, &TPanneau::clique, q,
                     [this] { tabconc->Hauteur_Lignes(tabconc->Hauteur_Ligne() == 19 ? 87 : 19); });
    // Switches to detailed rows first, because the PageRank request refuses to answer at any other
    // height, then refills with PageRanks allowed.
    QObject::connect(aff_les_pr, &TPanneau::clique, q, [this] {
        tabconc->Hauteur_Lignes(87);
        Remplit_TabConc(true);
    });
}

void Onglet_Stats::Interne::Construit_Panneau_Url() {
    // Child of the tab rather than of the statistics area, so it can be placed anywhere over the
    // tab. Being transparent to the mouse, the widgets beneath keep receiving the hover moves that
    // position it.
    panellink = new QFrame(q);
    panellink->setObjectName(QStringLiteral("PanelLink"));
    panellink->setFrameShape(QFrame::Box);
    panellink->setStyleSheet(QStringLiteral(
        "QFrame#PanelLink { background-color: rgb(245, 250, 254); border: 1px solid #9aaabb; }"));
    Fond(panellink, 16710389);
    panellink->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto texte = [this](const char* nom, Couleur c, int y) {
        auto* l = new QLabel(panellink);
        l->setObjectName(QString::fromLatin1(nom));
        l->setFont(Police_Stats(8));
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Vers_QColor(c));
        l->setPalette(pal);
        l->move(24, y);
        return l;
    };
    // The current URL line and the previous URL line each get their own colour, and the two mini
    // curves repeat those colours as a legend.
    lablasturl = texte("Lablasturl", 6328352, 5);
    laprevurl = texte("Laprevurl", 9445440, 22);
    minicourbeV = new QLabel(panellink);
    minicourbeV->setObjectName(QStringLiteral("minicourbeV"));
    minicourbeV->setPixmap(Mini_Courbe(6328352));
    minicourbeV->adjustSize();
    minicourbeR = new QLabel(panellink);
    minicourbeR->setObjectName(QStringLiteral("minicourbeR"));
    minicourbeR->setPixmap(Mini_Courbe(9445440));
    minicourbeR->adjustSize();
    marqueur = new QLabel(panellink);
    marqueur->move(6, 6);
    panellink->hide();
}

// Collects the on/off state of every interval button and lets Bouton_Presse pick the pressed one;
// used on mouse leave and by Id_Periode.
int Onglet_Stats::Interne::Intervalle_Presse() const {
    std::array<bool, Nb_Intervalles> presses{};
    for (size_t i = 0; i < pans.size(); ++i)
        presses[i] = pans[i]->actif();
    return Bouton_Presse(presses);
}

// Boutons_Intervalles returns caption, left edge and width for every button given the highlighted
// one, so captions and widths change as the mouse passes over them; all sit at y 137 with height
// 20.
void Onglet_Stats::Interne::Libelle_Intervalles(int eclaire) {
    const auto b = Boutons_Intervalles(eclaire, 70, Trad());
    for (size_t i = 0; i < pans.size(); ++i) {
        pans[i]->setTexte(b[i].legende);
        pans[i]->setGeometry(b[i].gauche, 137, b[i].largeur, 20);
    }
}

// Only the start date moves, back from today by the chosen period; the end date keeps its value.
// Exactly one button ends active, and Periode_Change is emitted before the statistics are
// recomputed.
void Onglet_Stats::Interne::Clic_Intervalle(int id) {
    date_avant->setDate(Debut_Periode(id, Horloge::Aujourdhui()));
    for (int i = 0; i < Nb_Intervalles; ++i)
        pans[static_cast<size_t>(i)]->setActif(i == id);
    Libelle_Intervalles(id);
    emit q->Periode_Change(id);
    UrlBoxChange();
}

// Does nothing, not even a cursor change, until the context is ready; the override cursor set
// below is always restored before returning.
void Onglet_Stats::Interne::UrlBoxChange() {
    if (!ctx.Pret)
        return;
    QApplication::setOverrideCursor(Images::Curseur());
    panellink->hide();
    ligne_panneau = -1;
    const QByteArray site = urlbox->Texte_Courant();
    const int index = urlbox->currentIndex();
    const int lignes_avant = grille->Lignes();
    if (ctx.Historique && ctx.Mots)
        res = vantrel::UrlBoxChange(*ctx.Historique, *ctx.Mots, site, date_avant->date(),
                                    date_apres->date());
    else
        res = Resultat_Stats{};
    // A stopped computation leaves the grid with its row count, its rows empty.
    grille->Definit_Lignes(res.Interrompu ? lignes_avant : std::max(1, res.Nombre_Lignes));
    tabmoyenne->Definit_Lignes(5);
    // The competitor list is emptied; Remplit_TabConc then either just resets the row count, when
    // the table is hidden, or refills it for the current row without PageRanks.
    concurrents.clear();
    Remplit_TabConc(false);
    grille->Redessine();
    tabmoyenne->Redessine();
    // Re-runs the row click for the current row so the selected keyword and the card match the new
    // data; a row without a number keeps the previous keyword.
    Clic_Ligne(grille->Ligne_Courante());
    carte->Applique(Inter());
    QApplication::restoreOverrideCursor();
    // With no site text or a site index past 49, the averages table is hidden even in averages
    // mode.
    if (site.isEmpty() || index > 49)
        tabmoyenne->hide();
    Disposition();
    if (res.Dates_Illisibles > 0 && ctx.Statut)
        ctx.Statut(QStringLiteral("%1 ligne(s) de l'historique sans date lisible ignorée(s)")
                       .arg(res.Dates_Illisibles));
    // Site_Change fires only when the index differs from the last one announced, so date or
    // interval refreshes of the same site stay silent.
    if (index != site_calcule) {
        site_calcule = index;
        emit q->Site_Change(index);
    }
}

// r is a grid row. Rows out of range or without a number keep the previous keyword, and Mot_Change
// fires only on a real change. The card is redrawn either way, and the competitor table is
// refilled only while visible.
void Onglet_Stats::Interne::Clic_Ligne(int r) {
    if (const Ligne_Stat* l = Ligne(r); l && !(*l)[Stat_Numero].isEmpty()) {
        const int avant = mot_selectionne;
        mot_selectionne = Vers_Entier((*l)[Stat_Numero], 0);
        if (avant != mot_selectionne)
            emit q->Mot_Change(mot_selectionne);
    }
    Montre_Carte(mot_selectionne);
    grille->Redessine();
    if (tabconc->isVisible())
        Remplit_TabConc(false);
}

// k is a keyword number or a card key, not a row; res.Carte returns null when no series exists,
// and the card is then hidden.
void Onglet_Stats::Interne::Montre_Carte(int k) {
    const Serie_Mot* s = res.Carte(k);
    if (!s) {
        carte->hide();
        return;
    }
    carte->Montre(*s, Trad(), Masque(), Inter());
    carte->show();
}

// Sorts res.Tableau_Stats through vantrel::Clic_Entete with the header's tag. A negative
// ligne_haut leaves the scroll position alone, and the current row moves to where the selected
// keyword now sits. Only the clicked header shows an arrow, up when sens is positive.
void Onglet_Stats::Interne::Clic_Entete(int e) {
    const auto r = vantrel::Clic_Entete(res.Tableau_Stats, tri, Entetes[static_cast<size_t>(e)].tag,
                                        mot_selectionne, QCollator(QLocale()));
    if (r.ligne_haut >= 0)
        grille->Place_Haut(r.ligne_haut);
    grille->Place_Courante(r.ligne_courante);
    for (size_t i = 0; i < fleches.size(); ++i)
        fleches[i]->setVisible(static_cast<int>(i) == e);
    fleches[static_cast<size_t>(e)]->setPixmap(r.sens > 0 ? Images::ClassUp()
                                                          : Images::ClassDown());
    grille->Redessine();
}

// Switching to averages hides the URL, results and "#" headers and shifts the three number headers
// left by the URL header's width; with 40 pixels, Position goes from 279 to 239. Switching back
// reverses both.
void Onglet_Stats::Interne::Clic_Panel10() {
    panellink->hide();
    const int d = entetes[E_Url]->width();
    if (tag_panel10 == 1) {
        grille->hide();
        tabmoyenne->show();
        panel10->setTexte(QStringLiteral("-"));
        for (int e : {E_Numero, E_Resultats, E_Url})
            entetes[static_cast<size_t>(e)]->hide();
        for (int e : {E_Position, E_Evolution, E_Meilleur})
            entetes[static_cast<size_t>(e)]->move(entetes[static_cast<size_t>(e)]->x() - d, 3);
        entetes[E_Mot]->setTexte(Tr("Statitic type"));
    } else {
        grille->show();
        tabmoyenne->hide();
        panel10->setTexte(QStringLiteral("+"));
        for (int e : {E_Numero, E_Resultats, E_Url})
            entetes[static_cast<size_t>(e)]->show();
        for (int e : {E_Position, E_Evolution, E_Meilleur})
            entetes[static_cast<size_t>(e)]->move(entetes[static_cast<size_t>(e)]->x() + d, 3);
        entetes[E_Mot]->setTexte(Tr("Keyword"));
    }
    // The averages table stays hidden for an empty site or an index past 49, even just after being
    // shown.
    if (urlbox->Texte_Courant().isEmpty() || urlbox->currentIndex() > 49)
        tabmoyenne->hide();
    // Flipped last, so the caption callbacks registered in Construit_Entetes see the new mode from
    // here on.
    tag_panel10 = -tag_panel10;
}

// Shows or hides the competitor table with its two buttons and swaps the icon; the list is filled
// only when the table appears.
void Onglet_Stats::Interne::Clic_Switch_Graph() {
    if (tabconc->isVisible()) {
        tabconc->hide();
        multi_info->hide();
        aff_les_pr->hide();
        switch_graph->setImage(Images::Expand());
    } else {
        switch_graph->setImage(Images::Minimize());
        tabconc->show();
        multi_info->show();
        aff_les_pr->show();
        Remplit_TabConc(false);
    }
}

// While hidden, only the row count is updated from the current list. While visible, the list is
// rebuilt for the keyword of the current grid row from the context's competition table.
void Onglet_Stats::Interne::Remplit_TabConc(bool pagerank_actif) {
    if (!tabconc->isVisible()) {
        tabconc->Definit_Lignes(std::max<int>(1, static_cast<int>(concurrents.size())));
        return;
    }
    concurrents.clear();
    const int courante = grille->Ligne_Courante();
    const Ligne_Stat* l = Ligne(courante);
    if (l && ctx.Concurrence) {
        Demande_PageRank demande;
        if (pagerank_actif && pagerank)
            demande = [this, courante](QByteArrayView url) -> std::optional<int> {
                if (!tabconc->isVisible() || tabconc->Hauteur_Ligne() != 87 ||
                    grille->Ligne_Courante() != courante)
                    return std::nullopt;
                return pagerank(url.toByteArray());
            };
        concurrents = Remplit_Concurrents(ctx.Concurrence->Table_Conc, (*l)[Stat_Mot],
                                          Horloge::Aujourdhui(), demande);
    }
    // For example, a selection of 7 in a list that now has 3 rows becomes 2; an empty list gives
    // -1.
    concurrent_selectionne =
        std::min(concurrent_selectionne, static_cast<int>(concurrents.size()) - 1);
    tabconc->Definit_Lignes(std::max<int>(1, static_cast<int>(concurrents.size())));
    tabconc->Redessine();
}

// Ligne_Panneau_Url decides from the pointer and the grid's top row whether a row's URL panel
// applies; a negative answer hides the panel. Texts are reloaded only when the row changes, while
// the position follows every move.
void Onglet_Stats::Interne::Survol_Grille(int x, int y) {
    const int r = Ligne_Panneau_Url(res.Tableau_Stats, x, y, grille->Ligne_Haut());
    if (r < 0) {
        panellink->hide();
        return;
    }
    const Ligne_Stat& l = res.Tableau_Stats[static_cast<size_t>(r)];
    const Textes_Panneau_Url t = Panneau_Url(l, Trad());
    if (r != ligne_panneau) {
        lablasturl->setText(t.actuel);
        laprevurl->setText(t.precedent);
        minicourbeR->setVisible(t.montre_courbe_r);
        if (const QPixmap* im = Image_De(t.marqueur))
            marqueur->setPixmap(*im);
        else
            marqueur->clear();
        marqueur->adjustSize();
        ligne_panneau = r;
    }
    // Placed from the mouse in the grid and the statistics area's left, as the rule says.
    const Place_Panneau_Url p = Place_Panneau(t, x, y, panelallstats->x(), minicourbeV->width());
    // 26 pixels fit one text line and 42 fit two, when a previous URL exists.
    const int hauteur = t.precedent.isEmpty() ? 26 : 42;
    panellink->setGeometry(p.gauche, p.haut, p.largeur, hauteur);
    for (QLabel* l2 : {lablasturl, laprevurl})
        l2->resize(p.largeur - 24 - minicourbeV->width() - 8, 16);
    minicourbeV->move(p.gauche_courbes, 7);
    minicourbeR->move(p.gauche_courbes, 24);
    panellink->show();
    panellink->raise();
}

// The hovered header turns flat and every other header, panel10 included, is raised again; a null
// argument raises them all. The bevel is set only when it differs.
void Onglet_Stats::Interne::Survol_Entete(TPanneau* sous) {
    panellink->hide();
    for (TPanneau* p : entetes)
        if (p != sous && p->biseau() != TPanneau::Biseau::Releve)
            p->setBiseau(TPanneau::Biseau::Releve);
    if (panel10 != sous && panel10->biseau() != TPanneau::Biseau::Releve)
        panel10->setBiseau(TPanneau::Biseau::Releve);
    if (sous)
        sous->setBiseau(TPanneau::Biseau::Aucun);
}

// Heights come from the tab height. Negative results are clamped to 0, and a grid width of exactly
// 603 is what turns the vertical scroll bar on.
void Onglet_Stats::Interne::Disposition() {
    const int h = Hauteur();
    const Disposition_Stats d = vantrel::Disposition(h);
    panelallstats->resize(panelallstats->width(), std::max(0, d.hauteur_stats));
    const Taille_Grille t = Taille_De_Grille(h, grille->Lignes());
    grille->resize(t.largeur, std::max(0, t.hauteur));
    grille->setVerticalScrollBarPolicy(t.largeur == 603 ? Qt::ScrollBarAlwaysOn
                                                        : Qt::ScrollBarAlwaysOff);
    scrollbox2->move(grille->x(), d.haut_cartes);
    tabconc->move(grille->x(), d.haut_concurrents);
    for (TPanneau* b : {switch_graph, multi_info, aff_les_pr}) {
        b->move(b->x(), d.haut_cartes);
        b->raise();
    }
    // Stacking order: the competitor table covers the card box, and the three buttons, raised
    // again, stay above the table so they remain clickable.
    tabconc->raise();
    for (TPanneau* b : {switch_graph, multi_info, aff_les_pr})
        b->raise();
}

// k is the keyword number reported by a card click; the first row carrying that number supplies
// the address, and nothing happens without a match or an address.
void Onglet_Stats::Interne::Ouvre_Resultats(int k) {
    const Ligne_Stat* trouvee = nullptr;
    for (const Ligne_Stat& l : res.Tableau_Stats)
        if (!l[Stat_Numero].isEmpty() && Vers_Entier(l[Stat_Numero], -1) == k) {
            trouvee = &l;
            break;
        }
    if (!trouvee || (*trouvee)[Stat_Url_Google].isEmpty())
        return;
    // The address comes from the history file: only web addresses are handed on.
    const QUrl url(Vers_Unicode((*trouvee)[Stat_Url_Google]));
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    if (ctx.OpenLink)
        ctx.OpenLink(url.toString());
}

// Every visible row gets its background, even rows past the data, which use an empty line for the
// colour choice; only rows with data get text.
void Onglet_Stats::Interne::Peint_Grille(QPainter& p, const QRect& r, int ligne, int col) const {
    const Ligne_Stat* l = Ligne(ligne);
    static const Ligne_Stat vide{};
    const Couleur fond = Couleur_Ligne(ligne, l ? *l : vide, colorier, mot_selectionne);
    p.fillRect(r, Ligne_Grille);
    const QRect cellule = r.adjusted(0, 0, -1, -1);
    p.fillRect(cellule, Vers_QColor(fond));
    if (!l)
        return;
    const Contenu_Cellule c = Cellule_Grille(col, *l);
    if (col == 6 && !c.texte.isEmpty()) {
        // The number of results ends where 6 pixels per digit and 3 per separator end.
        const int points = static_cast<int>(c.texte.count(QLatin1Char('.')));
        // For "1.234.567", 9 characters with 2 separators give 7 × 6 + 2 × 3 = 48, so the text
        // ends 48 pixels past x_texte.
        const int fin = c.x_texte + 6 * (static_cast<int>(c.texte.size()) - points) + 3 * points;
        Dessine_Contenu(p, cellule, c, fin);
    } else {
        Dessine_Contenu(p, cellule, c);
    }
}

// Rows whose first field is empty are left entirely unpainted, background included.
void Onglet_Stats::Interne::Peint_Moyenne(QPainter& p, const QRect& r, int ligne, int col) const {
    if (ligne < 0 || ligne >= 5)
        return;
    const Ligne_Agregat& a = res.Tableau_Agregats[static_cast<size_t>(ligne)];
    if (a[0].isEmpty())
        return;
    p.fillRect(r, Ligne_Grille);
    const QRect cellule = r.adjusted(0, 0, -1, -1);
    p.fillRect(cellule, Vers_QColor(Couleur_Moyenne(ligne, agregat_selectionne)));
    Dessine_Contenu(p, cellule, Cellule_Moyenne(ligne, col, a, Trad()));
}

// Rows past the list get alternating fill colours; real rows take their colour from
// Couleur_Concurrent, which also receives the position of the current grid row's keyword.
void Onglet_Stats::Interne::Peint_Conc(QPainter& p, const QRect& r, int ligne, int col) const {
    const bool existe = ligne >= 0 && ligne < static_cast<int>(concurrents.size());
    static const Ligne_Concurrent vide{};
    const Ligne_Concurrent& c = existe ? concurrents[static_cast<size_t>(ligne)] : vide;
    const Ligne_Stat* courante = Ligne(grille->Ligne_Courante());
    const QByteArray position = courante ? (*courante)[Stat_Position] : QByteArray();
    p.fillRect(r,
               Vers_QColor(existe ? Couleur_Concurrent(ligne, c, position, concurrent_selectionne)
                                  : (ligne % 2 ? 15792895 : 16577773)));
    if (!existe)
        return;
    p.save();
    p.setClipRect(r);
    const int x = r.left();
    const int T = r.top();
    // Text boxes are deliberately oversized; the clip rectangle set above cuts them to the cell.
    auto texte = [&p](int px, int py, const QString& s) {
        p.drawText(QRect(px, py, 4000, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
    };
    if (col == 0) {
        p.setFont(Police_Stats(9));
        p.setPen(Vers_QColor(4456448));
        texte(x + 7, T + 2, Vers_Unicode(c[0]));
    } else if (col == 1) {
        QFont f = Police_Stats(10);
        f.setUnderline(true);
        p.setFont(f);
        p.setPen(Vers_QColor(9116245));
        texte(x + 7, T + 1, Vers_Unicode(c[1]));
        p.setFont(Police_Stats(9));
        p.setPen(Qt::black);
        texte(x + 7, T + 21, Vers_Unicode(c[3]));
        p.setFont(Police_Stats(8));
        const QStringList lignes = Lignes_Texte_Concurrent(Vers_Unicode(c[4]));
        // The PageRank line goes below the text: at T+39 with no description lines, T+59 after one
        // and T+72 after two.
        int base = T + 39;
        if (lignes.size() == 1) {
            texte(x + 7, T + 39, lignes[0]);
            base = T + 59;
        } else if (lignes.size() >= 2) {
            texte(x + 7, T + 38, lignes[0]);
            texte(x + 7, T + 52, lignes[1]);
            base = T + 72;
        }
        bool ok = false;
        // The PageRank box appears only when field 5 parses as an integer after trimming.
        const int pr = c[5].trimmed().toInt(&ok);
        if (ok) {
            p.setFont(Police_Stats(8));
            const QString etiquette = QStringLiteral("PageRank : ");
            p.fillRect(QRect(x + 9, base, 80, 14), Vers_QColor(Couleur_Selection));
            texte(x + 9, base, etiquette);
            p.setFont(Police_Stats(8, true));
            texte(x + 66, base, QString::number(pr));
        }
    } else {
        // The painter state is restored before drawing the evolution column, so Dessine_Contenu
        // starts without this cell's clip and font.
        p.restore();
        Dessine_Contenu(p, r, Evolution_Concurrent(c));
        return;
    }
    p.restore();
}

// The tab is sized before Construit, so Hauteur() is 700 when Disposition first runs. The site
// list is filled after the widgets exist, and the interval buttons get their first captions and
// positions from Libelle_Intervalles(-1).
Onglet_Stats::Onglet_Stats(Contexte& contexte, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Interne>(this, contexte)) {
    resize(1006, 700);
    d->Construit();
    Remplit_Sites();
    d->Libelle_Intervalles(-1);
    d->Disposition();
}

// Defined here, where Interne is a complete type, as std::unique_ptr requires for its deletion.
Onglet_Stats::~Onglet_Stats() = default;

// Does nothing when the context has no site source.
void Onglet_Stats::Remplit_Sites() {
    if (d->ctx.Sites)
        d->urlbox->Remplit(d->ctx.Sites->Elements_UrlBox());
}

// Indices outside the list are ignored. The signal blocker keeps the Choisi handler, with its
// focus change, from running, so exactly one refresh follows.
void Onglet_Stats::Affiche(int site_index) {
    if (site_index < 0 || site_index >= d->urlbox->count())
        return;
    {
        const QSignalBlocker b(d->urlbox);
        d->urlbox->setCurrentIndex(site_index);
    }
    d->UrlBoxChange();
}

void Onglet_Stats::Rafraichit() {
    d->UrlBoxChange();
}

// Out-of-range ids are clamped to the nearest interval, so -3 selects interval 0.
void Onglet_Stats::Choisit_Periode(int id_periode) {
    d->Clic_Intervalle(std::clamp(id_periode, 0, Nb_Intervalles - 1));
}

int Onglet_Stats::Id_Periode() const {
    return d->Intervalle_Presse();
}

// Moves only the end date; the statistics change on the next refresh.
void Onglet_Stats::Date_Fin_Aujourdhui() {
    d->date_apres->setDate(Horloge::Aujourdhui());
}

// Only repaints: colorier is read by Couleur_Ligne inside Peint_Grille.
void Onglet_Stats::Colorier(bool on) {
    d->colorier = on;
    d->grille->Redessine();
}

// Returns early when the box already has that state, so no needless recomputation runs.
void Onglet_Stats::Masque_Mots(bool on) {
    if (d->masquemclef->isChecked() == on)
        return;
    d->masquemclef->setChecked(on);
    d->UrlBoxChange();
}

QCheckBox* Onglet_Stats::masquemclef() const {
    return d->masquemclef;
}

// Used by the next Remplit_TabConc call made with PageRanks allowed.
void Onglet_Stats::Definit_PageRank(std::function<std::optional<int>(const QByteArray&)> f) {
    d->pagerank = std::move(f);
}

// Returns false without a history; otherwise reports whether vantrel::Button2Click wrote anything
// for the current table and site text.
bool Onglet_Stats::Button2Click() {
    if (!d->ctx.Historique)
        return false;
    const auto a = vantrel::Button2Click(d->res.Tableau_Stats, *d->ctx.Historique, Texte_Site());
    return a.ecrit;
}

// Returns to the first row, scrolled to the top, and switches back to the keyword grid if the
// averages table was showing.
void Onglet_Stats::Fin_Recherche() {
    d->grille->Place_Courante(0);
    d->grille->Place_Haut(0);
    if (d->tag_panel10 == -1)
        d->Clic_Panel10();
}

int Onglet_Stats::Site_Courant() const {
    return d->urlbox->currentIndex();
}

QByteArray Onglet_Stats::Texte_Site() const {
    return d->urlbox->Texte_Courant();
}

int Onglet_Stats::Mot_Selectionne() const {
    return d->mot_selectionne;
}

void Onglet_Stats::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    d->Disposition();
}

// Any move over the tab's own background hides the floating panel and lets the OK button lose its
// pressed look.
void Onglet_Stats::mouseMoveEvent(QMouseEvent* e) {
    d->panellink->hide();
    if (d->panel_changedate->biseau() != TPanneau::Biseau::Aucun)
        d->panel_changedate->setBiseau(TPanneau::Biseau::Aucun);
    QWidget::mouseMoveEvent(e);
}

// Hovering an interval button highlights its captions, and leaving restores the pressed button's
// captions. Entering a header flattens it. Moving over the statistics area hides the floating
// panel, and moving over the averages table raises the headers. Every event is then passed on to
// the base filter.
bool Onglet_Stats::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
        for (int i = 0; i < Nb_Intervalles; ++i)
            if (o == d->pans[static_cast<size_t>(i)]) {
                const int eclaire = e->type() == QEvent::Enter ? i : d->Intervalle_Presse();
                // Leaving with no button pressed keeps the captions.
                if (eclaire >= 0)
                    d->Libelle_Intervalles(eclaire);
            }
    }
    if (e->type() == QEvent::Enter) {
        for (TPanneau* p : d->entetes)
            if (o == p)
                d->Survol_Entete(p);
    }
    if (e->type() == QEvent::MouseMove) {
        if (o == d->panelallstats)
            d->panellink->hide();
        if (o == d->tabmoyenne->viewport())
            for (TPanneau* p :
                 {d->panel10, d->entetes[E_Mot], d->entetes[E_Position], d->entetes[E_Evolution],
                  d->entetes[E_Meilleur], d->entetes[E_Numero]})
                if (p->biseau() != TPanneau::Biseau::Releve)
                    p->setBiseau(TPanneau::Biseau::Releve);
    }
    return QWidget::eventFilter(o, e);
}

} // namespace vantrel
