/*
 * Builds the statistics page and keeps its views in step. The private Interne owns the page state
 * (etat), which the grid and the card zone share. The left column's signals lead to UrlBoxChange,
 * the one recompute path: it reads the site and dates, computes etat.res, sizes and redraws the
 * grid, then re-clicks the current row and lays the page out. Clic_Ligne updates the selected
 * keyword and shows its card. Disposition sizes the grid and cards from the height in view and is
 * rerun when the page or its parent is resized. The public methods let the window and the report
 * drive these same paths as the user does.
 */
#include "vues/Onglet_Stats.h"

#include "search/c_Concurrence.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Horloge.h"
#include "store/Recherche.h"
#include "store/Texte.h"
#include "vues/Carte_Graphe.h"
#include "vues/Colonne_Gauche.h"
#include "vues/Contexte.h"
#include "vues/Dessin_Stats.h"
#include "vues/Etat_Page.h"
#include "vues/GridStat.h"
#include "vues/Grille_Entetes.h"
#include "vues/Images.h"
#include "vues/Libelles.h"
#include "vues/Panneau_Lien.h"
#include "vues/TPanneau.h"
#include "vues/Table_Dessinee.h"
#include "vues/UrlBox.h"
#include "vues/Zone_Cartes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>

namespace vantrel {

namespace {

// Left edge of the statistics area in the page, and its starting width. Disposition later widens
// the area to the page's right edge.
constexpr int Gauche_Stats = 357;
constexpr int Largeur_Stats = 649;
// What the statistics area needs: the grid with its scroll bar (603 from 6), and a margin.
constexpr int Largeur_Utile_Stats = 6 + 603 + 3;
// Height part of minimumSizeHint.
constexpr int Hauteur_Page = 672;
constexpr int Gauche_Lien_Aide = 425;
// The lowest height the statistics area is laid out for: five rows of the grid above a card.
constexpr int Hauteur_Stats_Minimum = 364 + 5 * 20;

// Lowest bottom of the grid the size rule allows for a page of height h.
int Bas_Grille_Maximum(int h) {
    // Disposition compares this with the card top to size the gap the help link sits in.
    return 23 + Taille_De_Grille(h, 1 << 20).hauteur;
}

// Texts the statistics views look up when they draw.
constexpr const char* Cles_Dessin[] = {"actual",
                                       "previous",
                                       "Best",
                                       "Average",
                                       "positions sum",
                                       "average positions",
                                       "evolution sum",
                                       "average evolution",
                                       "relative average",
                                       "day",
                                       "days",
                                       "month",
                                       "months",
                                       "year",
                                       "Keyword",
                                       "Statitic type",
                                       "See statistics"};

} // namespace

// lib points to the context's shared registry when there is one and to propres otherwise.
// etat.trad reads through lib, so that drawing uses the language last applied.
struct Onglet_Stats::Interne {
    Onglet_Stats* q;
    Contexte& ctx;
    Libelles propres;
    Libelles* lib;
    Etat_Page etat;

    Colonne_Gauche* gauche = nullptr;
    QWidget* panelallstats = nullptr;
    Grille_Entetes* grille = nullptr;
    Zone_Cartes* cartes = nullptr;
    Panneau_Lien* panellink = nullptr;
    QPointer<QWidget> lien_aide;
    // The site index of the last recompute. Starting at -1, the first recompute that has a
    // selected item emits Site_Change.
    int site_calcule = -1;

    Interne(Onglet_Stats* o, Contexte& c) : q(o), ctx(c), lib(c.Textes ? c.Textes : &propres) {
        etat.trad = [this](const char* cle) { return lib->Texte_De(QString::fromLatin1(cle)); };
    }

    bool Masque() const { return gauche->masquemclef->isChecked(); }
    bool Sans_Moyennes() const {
        // No averages table for an empty site text or for the items after the 50 sites.
        return gauche->urlbox->Texte_Courant().isEmpty() || gauche->urlbox->currentIndex() > 49;
    }

    void Construit();
    void UrlBoxChange();
    void Clic_Ligne(int r);
    void Montre_Carte(int k) { cartes->Montre_Carte(k, Masque(), gauche->Inter()); }
    void Clic_Intervalle(int id);
    void Survol_Grille(int x, int y);
    void Disposition();
    void Ouvre_Resultats(int carte);
};

void Onglet_Stats::Interne::Construit() {
    q->setMouseTracking(true);
    Peint_Fond(q, Fond_Ivoire);
    // Defaults for the drawing keys are registered first, so that Texte_De answers them before any
    // language is applied.
    for (const char* cle : Cles_Dessin)
        lib->Defaut(QString::fromLatin1(cle), Texte_Francais(cle));

    gauche = new Colonne_Gauche(q, *lib);
    // After a choice, focus goes to the grid if it is visible. Otherwise the averages table is
    // shown and takes the focus.
    QObject::connect(gauche->urlbox, &UrlBox::Choisi, q, [this](int) {
        UrlBoxChange();
        if (grille->grille->isVisible()) {
            grille->grille->setFocus();
        } else {
            grille->tabmoyenne->show();
            grille->tabmoyenne->setFocus();
        }
    });
    // Leaving the list runs the competitor table's PageRank command.
    QObject::connect(gauche->urlbox, &UrlBox::Quitte, q, [this] {
        cartes->tabconc->Hauteur_Lignes(87);
        cartes->Remplit_TabConc(true);
    });
    QObject::connect(gauche, &Colonne_Gauche::Dates_Choisies, q, [this] { UrlBoxChange(); });
    QObject::connect(gauche, &Colonne_Gauche::Intervalle_Choisi, q,
                     [this](int id) { Clic_Intervalle(id); });
    QObject::connect(gauche, &Colonne_Gauche::Courbes_Changees, q,
                     [this] { cartes->Applique(gauche->Inter()); });
    QObject::connect(gauche, &Colonne_Gauche::Masque_Change, q, [this] { UrlBoxChange(); });

    // Over everything else of the page when shown (it raises itself).
    panellink = new Panneau_Lien(q);

    panelallstats = new QWidget(q);
    panelallstats->setObjectName(QStringLiteral("PanelAllStats"));
    panelallstats->setMouseTracking(true);
    panelallstats->installEventFilter(q);
    Peint_Fond(panelallstats, Fond_Ivoire);
    // Starting geometry only: Disposition resizes the area to the page at each layout.
    panelallstats->setGeometry(Gauche_Stats, 1, Largeur_Stats, 844);

    grille = new Grille_Entetes(panelallstats, etat, *lib);
    grille->Sans_Moyennes = [this] { return Sans_Moyennes(); };
    QObject::connect(grille, &Grille_Entetes::Ligne_Choisie, q, [this](int r) { Clic_Ligne(r); });
    QObject::connect(grille, &Grille_Entetes::Agregat_Choisi, q,
                     [this](int k) { Montre_Carte(k); });
    QObject::connect(grille, &Grille_Entetes::Survol_Grille, q,
                     [this](int x, int y) { Survol_Grille(x, y); });
    QObject::connect(grille, &Grille_Entetes::Quitte_Url, panellink, &QWidget::hide);

    cartes = new Zone_Cartes(panelallstats, etat, *lib);
    cartes->concurrence = ctx.Concurrence;
    // The card zone reads the grid's current row through this callback instead of holding the
    // grid.
    cartes->Ligne_Courante = [this] { return grille->grille->Ligne_Courante(); };
    cartes->ouvre = [this](const QString& a) {
        if (ctx.OpenLink)
            ctx.OpenLink(a);
    };
    QObject::connect(cartes->carte, &Carte_Graphe::Nom_Clique, q,
                     [this](int k) { Ouvre_Resultats(k); });
}

void Onglet_Stats::Interne::Clic_Intervalle(int id) {
    gauche->Presse_Intervalle(id, Horloge::Aujourdhui());
    // Periode_Change is emitted before the recompute, with the id as pressed.
    emit q->Periode_Change(id);
    UrlBoxChange();
}

void Onglet_Stats::Interne::UrlBoxChange() {
    // Until the context is ready, nothing is touched, not even the cursor.
    if (!ctx.Pret)
        return;
    // The busy cursor stays until restoreOverrideCursor below, and nothing in between returns
    // early.
    QApplication::setOverrideCursor(Images::Curseur());
    panellink->hide();
    panellink->Oublie();
    const QByteArray site = gauche->urlbox->Texte_Courant();
    const int index = gauche->urlbox->currentIndex();
    const int lignes_avant = grille->grille->Lignes();
    etat.debut = gauche->date_avant->date();
    etat.fin = gauche->date_apres->date();
    // Without a history or keywords the result is empty. The grid then keeps at least one row,
    // since a count of 0 is raised to 1.
    if (ctx.Historique && ctx.Mots)
        etat.res = vantrel::UrlBoxChange(*ctx.Historique, *ctx.Mots, site, etat.debut, etat.fin);
    else
        etat.res = Resultat_Stats{};
    // A stopped computation leaves the grid with its row count, its rows empty.
    grille->Definit_Lignes(etat.res.Interrompu ? lignes_avant
                                               : std::max(1, etat.res.Nombre_Lignes));
    cartes->Oublie_Concurrents();
    cartes->Remplit_TabConc(false);
    grille->Redessine();
    // The current row is clicked again, so that the selected keyword and its card follow the new
    // results.
    Clic_Ligne(grille->grille->Ligne_Courante());
    cartes->Applique(gauche->Inter());
    QApplication::restoreOverrideCursor();
    if (Sans_Moyennes())
        grille->tabmoyenne->hide();
    Disposition();
    if (etat.res.Dates_Illisibles > 0 && ctx.Statut)
        ctx.Statut(
            lib->Texte_De(QStringLiteral("unreadable dates")).arg(etat.res.Dates_Illisibles));
    // Site_Change fires only when the item differs from the last recompute's. A date or mask
    // change on the same site emits nothing.
    if (index != site_calcule) {
        site_calcule = index;
        emit q->Site_Change(index);
    }
}

void Onglet_Stats::Interne::Clic_Ligne(int r) {
    // A missing row, or one with an empty Stat_Numero, leaves the selection as it was. The
    // previous keyword's card is still shown and the grid redrawn.
    if (const Ligne_Stat* l = etat.Ligne(r); l && !(*l)[Stat_Numero].isEmpty()) {
        const int avant = etat.mot_selectionne;
        // A Stat_Numero that does not parse selects keyword 0.
        etat.mot_selectionne = Vers_Entier((*l)[Stat_Numero], 0);
        if (avant != etat.mot_selectionne)
            emit q->Mot_Change(etat.mot_selectionne);
    }
    Montre_Carte(etat.mot_selectionne);
    grille->grille->Redessine();
    // The competitor table is refilled only while it is shown.
    if (cartes->tabconc->isVisible())
        cartes->Remplit_TabConc(false);
}

void Onglet_Stats::Interne::Survol_Grille(int x, int y) {
    // A negative row means the mouse is over no URL cell, so the panel is hidden.
    const int r = Ligne_Panneau_Url(etat.res.Tableau_Stats, x, y, grille->grille->Ligne_Haut());
    if (r < 0) {
        panellink->hide();
        return;
    }
    // Placed from the mouse in the grid and the statistics area's left, as the rule says.
    panellink->Montre(etat.res.Tableau_Stats[static_cast<size_t>(r)], r, x, y, panelallstats->x(),
                      etat.trad);
}

void Onglet_Stats::Interne::Disposition() {
    // Lower than the page, the screen scrolls it: the grid and the card are laid out for the
    // height in view, so that the card comes right under the grid and whatever room is left
    // lies below it, not between them.
    int h = q->height();
    // The height in view is used only when the parent's parent is a scroll area. It is clamped
    // between the layout minimum (or the page height, if smaller) and the page height. With a page
    // of 900, a view of 700 gives 700, and a view of 300 gives 464.
    if (QWidget* vue = q->parentWidget(); vue && qobject_cast<QScrollArea*>(vue->parentWidget()))
        h = std::clamp(vue->height(), std::min(Hauteur_Stats_Minimum, h), h);
    const Disposition_Stats d = vantrel::Disposition(h);
    // The area takes the page's width to its right edge, and its whole height.
    panelallstats->resize(std::max(0, q->width() - Gauche_Stats),
                          std::max(0, vantrel::Disposition(q->height()).hauteur_stats));
    // The help link stands between the grid and the cards, the grid stopping above it.
    constexpr int Hauteur_Lien_Aide = 16;
    // The second argument is the link's 16 px minus the gap between the lowest grid bottom and the
    // card top. A gap of 10 gives 6, and a gap of 20 gives -4.
    grille->Dimensionne(h, Hauteur_Lien_Aide - (d.haut_cartes - Bas_Grille_Maximum(h)));
    cartes->Place(d.haut_cartes, d.haut_concurrents, grille->grille->x());
    // lien_aide is a QPointer, so a link that was never given or has been destroyed is skipped.
    if (QWidget* aide = lien_aide) {
        aide->setGeometry(Gauche_Lien_Aide, d.haut_cartes - Hauteur_Lien_Aide,
                          std::max(aide->sizeHint().width(), 60), Hauteur_Lien_Aide);
        aide->raise();
    }
}

void Onglet_Stats::Interne::Ouvre_Resultats(int k) {
    const Ligne_Stat* trouvee = nullptr;
    // Takes the first row whose number parses to k. A number that does not parse reads as -1.
    for (const Ligne_Stat& l : etat.res.Tableau_Stats)
        if (!l[Stat_Numero].isEmpty() && Vers_Entier(l[Stat_Numero], -1) == k) {
            trouvee = &l;
            break;
        }
    if (!trouvee || (*trouvee)[Stat_Url_Google].isEmpty())
        return;
    // The address comes from the history file: only web addresses are handed on.
    const QUrl url(Vers_Unicode((*trouvee)[Stat_Url_Google]));
    // Nothing opens for an unparsable address or any scheme other than http and https.
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    if (ctx.OpenLink)
        ctx.OpenLink(url.toString());
}

Onglet_Stats::Onglet_Stats(Contexte& contexte, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Interne>(this, contexte)) {
    // The page is sized before it is built, so that the first Disposition has a size to lay out.
    // Construit must come first, since it creates the column and its site list.
    resize(1006, 700);
    d->Construit();
    Remplit_Sites();
    d->gauche->Libelle_Intervalles(-1);
    d->Disposition();
}

Onglet_Stats::~Onglet_Stats() = default;

void Onglet_Stats::Remplit_Sites() {
    if (d->ctx.Sites)
        d->gauche->urlbox->Remplit(d->ctx.Sites->Elements_UrlBox());
}

void Onglet_Stats::Affiche(int site_index) {
    UrlBox* box = d->gauche->urlbox;
    // An item outside the list is ignored, and nothing is recomputed.
    if (site_index < 0 || site_index >= box->count())
        return;
    {
        // The box's signals are blocked while the item is set, and the single recompute is run
        // explicitly afterwards.
        const QSignalBlocker b(box);
        box->setCurrentIndex(site_index);
    }
    d->UrlBoxChange();
}

void Onglet_Stats::Rafraichit() {
    d->UrlBoxChange();
}

void Onglet_Stats::Choisit_Periode(int id_periode) {
    // Out-of-range ids are clamped: any id at or above Nb_Intervalles presses the last button.
    d->Clic_Intervalle(std::clamp(id_periode, 0, Nb_Intervalles - 1));
}

int Onglet_Stats::Id_Periode() const {
    return d->gauche->Intervalle_Presse();
}

void Onglet_Stats::Date_Fin_Aujourdhui() {
    d->gauche->date_apres->setDate(Horloge::Aujourdhui());
}

void Onglet_Stats::Colorier(bool on) {
    d->etat.colorier = on;
    d->grille->grille->Redessine();
}

void Onglet_Stats::Masque_Mots(bool on) {
    // No recompute when the box already has that state.
    if (d->gauche->masquemclef->isChecked() == on)
        return;
    d->gauche->masquemclef->setChecked(on);
    d->UrlBoxChange();
}

QCheckBox* Onglet_Stats::masquemclef() const {
    return d->gauche->masquemclef;
}

TPanneau* Onglet_Stats::Panel_anal() const {
    return d->gauche->panel_anal;
}

void Onglet_Stats::Analytics(bool presse) {
    // No card update when the switch already has that state.
    if (d->gauche->panel_anal->actif() == presse)
        return;
    d->gauche->panel_anal->setActif(presse);
    d->cartes->Applique(d->gauche->Inter());
}

void Onglet_Stats::Definit_PageRank(std::function<std::optional<int>(const QByteArray&)> f) {
    d->cartes->pagerank = std::move(f);
}

bool Onglet_Stats::Button2Click() {
    if (!d->ctx.Historique)
        return false;
    const auto a =
        vantrel::Button2Click(d->etat.res.Tableau_Stats, *d->ctx.Historique, Texte_Site());
    // Only the store's write flag is reported. Saving the history is left to the caller.
    return a.ecrit;
}

void Onglet_Stats::Fin_Recherche() {
    d->grille->grille->Place_Courante(0);
    d->grille->grille->Place_Haut(0);
    if (d->grille->Moyennes_Affichees())
        d->grille->Clic_Panel10();
}

int Onglet_Stats::Site_Courant() const {
    return d->gauche->urlbox->currentIndex();
}

QByteArray Onglet_Stats::Texte_Site() const {
    return d->gauche->urlbox->Texte_Courant();
}

int Onglet_Stats::Mot_Selectionne() const {
    return d->etat.mot_selectionne;
}

const Resultat_Stats& Onglet_Stats::Resultats() const {
    return d->etat.res;
}

QDate Onglet_Stats::Date_Avant() const {
    return d->etat.debut;
}

QDate Onglet_Stats::Date_Apres() const {
    return d->etat.fin;
}

void Onglet_Stats::Clic_Ligne_Grille(int r) {
    d->grille->grille->Place_Courante(r);
    d->Clic_Ligne(r);
}

void Onglet_Stats::Montre_Selection(bool oui) {
    d->etat.selection_montree = oui;
}

void Onglet_Stats::Clic_Entete(int tag) {
    // Panel5, Panel32, Panel6, Panel7, Panel8, Panel31, Panel9.
    constexpr int Tags[] = {0, 9, 1, 2, 3, 7, 4};
    for (int e = 0; e < static_cast<int>(std::size(Tags)); ++e)
        if (Tags[e] == tag)
            d->grille->Clic_Entete(e);
}

void Onglet_Stats::Definit_Dates(QDate debut, QDate fin) {
    {
        // Both pickers are blocked while both dates are set, and one UrlBoxChange follows.
        const QSignalBlocker a(d->gauche->date_avant);
        const QSignalBlocker b(d->gauche->date_apres);
        d->gauche->date_avant->setDate(debut);
        d->gauche->date_apres->setDate(fin);
    }
    d->UrlBoxChange();
}

void Onglet_Stats::Lien_Aide(QWidget* aide) {
    d->lien_aide = aide;
}

GridStat* Onglet_Stats::Grille() const {
    return d->grille->grille;
}

QWidget* Onglet_Stats::Zone_Stats() const {
    return d->panelallstats;
}

QWidget* Onglet_Stats::Fenetre_Cartes() const {
    return d->cartes->scrollbox2;
}

QSize Onglet_Stats::minimumSizeHint() const {
    // 357 + 612 = 969 wide and 672 high.
    return {Gauche_Stats + Largeur_Utile_Stats, Hauteur_Page};
}

void Onglet_Stats::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    d->Disposition();
}

void Onglet_Stats::mouseMoveEvent(QMouseEvent* e) {
    // Moving over the page outside its children hides the URL panel and clears the bevel of the
    // date OK panel.
    d->panellink->hide();
    TPanneau* ok = d->gauche->panel_changedate;
    if (ok->biseau() != TPanneau::Biseau::Aucun)
        ok->setBiseau(TPanneau::Biseau::Aucun);
    QWidget::mouseMoveEvent(e);
}

bool Onglet_Stats::eventFilter(QObject* o, QEvent* e) {
    // The statistics area reports its mouse moves through the filter installed in Construit.
    if (e->type() == QEvent::MouseMove && o == d->panelallstats)
        d->panellink->hide();
    // The height in view changes without the page's own height changing.
    if (e->type() == QEvent::Resize && o == parentWidget())
        d->Disposition();
    return QWidget::eventFilter(o, e);
}

bool Onglet_Stats::event(QEvent* e) {
    // The filter follows the parent: it is removed from the old parent before the change and
    // installed on the new one after, and the page is laid out for the new height in view.
    if (e->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (e->type() == QEvent::ParentChange && parentWidget()) {
        parentWidget()->installEventFilter(this);
        d->Disposition();
    }
    return QWidget::event(e);
}

} // namespace vantrel
