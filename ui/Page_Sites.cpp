/*
 * Edits up to Nb_Sites sites, one per tab, through a single shared panel (PanelFondUrl) that
 * Affiche_Site moves onto the current tab and refills from ctx_.Sites and the keyword editor.
 * Typing in the address, language or analytics id writes straight into ctx_.Sites and shows the
 * unsaved mark. Enregistre saves keywords and sites together, while Annuler reloads both from disk
 * and redraws. chargement_ is set through Garde around the page's own fills, so the language
 * combo's handler can tell those fills from a user's choice. The tabs must exist before the
 * control table is built, since the panel's parents are taken from them.
 */
#include "ui/Page_Sites.h"

#include "i18n/Exemple.h"
#include "platform/Hotes.h"
#include "programme/Dossier_Ouvert.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Ecriture_Groupee.h"
#include "store/Garde.h"
#include "store/Recherche.h"
#include "store/Texte.h"
#include "ui/Controles.h"
#include "ui/Editeur_MotsClefs.h"
#include "ui/Messages.h"
#include "vues/Contexte.h"
#include "vues/Couleurs.h"
#include "vues/Libelles.h"
#include "vues/TPanneau.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// i is zero-based: i = 8 gives " Url 9", while i = 9 gives "Url 10", whose second digit takes the
// room of the space.
QString nom_onglet(int i) {
    // " Url 1" .. " Url 9" keep a leading space so that the captions line up.
    return (i < 9 ? QStringLiteral(" Url ") : QStringLiteral("Url ")) + QString::number(i + 1);
}

using G = Genre_Controle;

// The site panel, moved onto the active site tab; "Recherche" stays on the first tab.
const Controle Controles_Sites[] = {
    {"Grille_Site", nullptr, "", "PanelFondUrl", G::Grille},
    {"Label_URL", nullptr, "URL", "Grille_Site", G::Libelle, 0, 0},
    {"URL_CONFIG", "example address", "www.exemple.fr", "Grille_Site", G::Saisie, 0, 1, {}, 2},
    {"Label20", "Example", "Exemple", "Grille_Site", G::Lien, 0, 3},
    {"Label5", "langue pay", "Territoire (+langue) de la recherche", "Grille_Site", G::Libelle, 1,
     0},
    {"ComboGoogleLangue", nullptr, "", "Grille_Site", G::Liste, 1, 1},
    {"Label_Id_Anal", "Id Analytics", "Id Analytics", "Grille_Site", G::Libelle, 2, 0},
    {"Id_Anal", nullptr, "", "Grille_Site", G::Saisie, 2, 1},
    {"Label27", "Example", "Exemple", "Grille_Site", G::Lien, 2, 2},

    // Column titles over the editor's columns (edit, slider, depth, position).
    {"Entete_Mots", nullptr, "", "PanelFondUrl", G::Zone},
    {"Label2", "Keywords", "Mots clés", "Entete_Mots", G::Libelle, -1, 0, {2, 0, 250, 18}},
    {"LabelChercheMax",
     "Search on",
     "Cherche dans les premiers",
     "Entete_Mots",
     G::Libelle,
     -1,
     0,
     {277, 0, 270, 18}},
    {"LabelDernierVal",
     "Last value",
     "Last value",
     "Entete_Mots",
     G::Libelle,
     -1,
     0,
     {551, 0, 80, 18}},

    {"ScrollBox1", nullptr, "", "PanelFondUrl", G::Defile},
    {"Panel2", "Save", "Sauver", "PanelFondUrl", G::Commande, 0},
    {"Annuler", "Cancel", "Annuler", "PanelFondUrl", G::Commande, 0},
    {"Panel4", "Auto adjust", "Auto adjust", "PanelFondUrl", G::Commande, 0},
    {"Panel_eff_url", "Panel_eff_url", "Effacer les positions du jour", "PanelFondUrl", G::Commande,
     0},
    {"Marque", nullptr, "", "PanelFondUrl", G::Note},

    {"Panel11", "Start search", "Recherche", "Site1", G::Commande},
};

} // namespace

Page_Sites::Page_Sites(Contexte& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TabSheet6"));
    cree_onglets();
    // The table names its parents "PanelFondUrl" and "Site1", the first tab's page; both are
    // passed here, so cree_onglets must run first.
    const Controles c(Controles_Sites, *ctx_.Textes, {PanelFondUrl, Config->widget(0)});
    // The pointers are taken before habille_grille, cree_editeur and cree_marque, which all use
    // them.
    prend_controles(c);
    habille_grille(c);
    cree_editeur();
    cree_marque();
    // The example text floats over the panel until it is clicked.
    pRich = new QTextBrowser(PanelFondUrl);
    pRich->setGeometry(70, 36, 560, 230);
    pRich->setObjectName(QStringLiteral("pRich"));
    // Filtering the viewport rather than the browser catches a click anywhere inside the text,
    // which eventFilter turns into hiding it.
    pRich->viewport()->installEventFilter(this);
    pRich->hide();
    habille_recherche();
    // Clicks on the two labels open the example or the help; key presses on Id_Anal clear its
    // default text.
    for (QWidget* w : {static_cast<QWidget*>(Label20), static_cast<QWidget*>(Label27),
                       static_cast<QWidget*>(Id_Anal)})
        w->installEventFilter(this);

    relie();
}

// Each tab page gets its own horizontal layout; only the first holds PanelFondUrl at creation,
// with stretch 1 so it takes the width left by the search button.
void Page_Sites::cree_onglets() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    Config = new QTabWidget(this);
    Config->setObjectName(QStringLiteral("Config"));
    Config->setUsesScrollButtons(true);
    for (int i = 0; i < Nb_Sites; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("Site%1").arg(i + 1));
        auto* l = new QHBoxLayout(page);
        l->setContentsMargins(6, 6, 6, 6);
        Config->addTab(page, nom_onglet(i));
    }
    lay->addWidget(Config);

    PanelFondUrl = new QWidget(Config->widget(0));
    PanelFondUrl->setObjectName(QStringLiteral("PanelFondUrl"));
    auto* fond = new QVBoxLayout(PanelFondUrl);
    fond->setContentsMargins(0, 0, 0, 0);
    static_cast<QBoxLayout*>(Config->widget(0)->layout())->addWidget(PanelFondUrl, 1);
}

void Page_Sites::prend_controles(const Controles& c) {
    URL_CONFIG = c.a<QLineEdit>("URL_CONFIG");
    ComboGoogleLangue = c.a<QComboBox>("ComboGoogleLangue");
    Id_Anal = c.a<QLineEdit>("Id_Anal");
    Label20 = c.a<QLabel>("Label20");
    Label27 = c.a<QLabel>("Label27");
    Panel2 = c.a<TPanneau>("Panel2");
    Annuler_ = c.a<TPanneau>("Annuler");
    Panel4 = c.a<TPanneau>("Panel4");
    Panel_eff_url = c.a<TPanneau>("Panel_eff_url");
    Marque = c.a<QLabel>("Marque");
    Panel11 = c.a<TPanneau>("Panel11");
    ScrollBox1 = c.a<QScrollArea>("ScrollBox1");
}

void Page_Sites::habille_grille(const Controles& c) {
    auto* grille = static_cast<QGridLayout*>(c["Grille_Site"]->layout());
    grille->setColumnMinimumWidth(0, 250);
    // Column 4 takes all spare width, so the controls in columns 0 to 3 keep their set widths.
    grille->setColumnStretch(4, 1);
    URL_CONFIG->setMinimumWidth(330);
    for (QWidget* w : {static_cast<QWidget*>(ComboGoogleLangue), static_cast<QWidget*>(Id_Anal)})
        w->setFixedWidth(130);
    grille->setAlignment(ComboGoogleLangue, Qt::AlignLeft);
    grille->setAlignment(Id_Anal, Qt::AlignLeft);
    // The combo's index is what Change_Langue stores, so the order of Langues_Google is the order
    // of the saved values.
    for (const char* n : Langues_Google)
        ComboGoogleLangue->addItem(QString::fromUtf8(n));
    c["Entete_Mots"]->setFixedHeight(20);
    c["Entete_Mots"]->setMinimumWidth(640);
    c.a<QLabel>("LabelDernierVal")->setAlignment(Qt::AlignRight);
}

void Page_Sites::cree_editeur() {
    ScrollBox1->setMinimumSize(680, 110);
    static_cast<QBoxLayout*>(PanelFondUrl->layout())->setStretchFactor(ScrollBox1, 1);
    // The editor reads the keywords and the history from the context; it is rebuilt per address by
    // Construit_Editeur.
    Panel_mot_clef = new Editeur_MotsClefs(*ctx_.Mots, *ctx_.Historique);
    Panel_mot_clef->setBoite(ScrollBox1);
    ScrollBox1->setWidget(Panel_mot_clef);
}

void Page_Sites::cree_marque() {
    Marque->setStyleSheet(QStringLiteral("color: rgb(180,60,0)"));
    // The callback receives the text in the current language and prefixes a filled circle to it.
    ctx_.Textes->Enregistre(
        QStringLiteral("unsaved changes"),
        QStringLiteral("Modifications non enregistrées : elles seront perdues à la fermeture"),
        [this](const QString& t) { Marque->setText(QStringLiteral("\u25CF ") + t); }, Marque);
    // Its room is kept while hidden: the buttons beside it never move under the pointer.
    // Its text never widens the page: it takes the room left beside them.
    QSizePolicy garde(QSizePolicy::Ignored, Marque->sizePolicy().verticalPolicy());
    garde.setRetainSizeWhenHidden(true);
    Marque->setSizePolicy(garde);
    Marque->hide();
}

void Page_Sites::habille_recherche() {
    QFont f = Panel11->font();
    f.setBold(true);
    Panel11->setFont(f);
    Panel11->setFixedSize(120, 40);
    Panel11->setCouleurTexte(Bleu_Nuit);
    QPalette pal = Panel11->palette();
    pal.setColor(QPalette::Window, Fond_Bouton_Sites);
    Panel11->setPalette(pal);
    // Keeps the search button at the top of the first tab instead of centred beside the tall
    // panel.
    Config->widget(0)->layout()->setAlignment(Panel11, Qt::AlignTop);
}

void Page_Sites::relie() {
    connect(Config, &QTabWidget::currentChanged, this, [this] { Affiche_Site(); });
    // textEdited is not emitted by setText, so the page's own fills never reach this handler; the
    // combo below needs chargement_ because currentIndexChanged fires on setCurrentIndex too.
    connect(URL_CONFIG, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int i = Onglet();
        ctx_.Sites->Change_URL(i, Vers_Ansi(t));
        // A new site is searched in the language and country the page shows for it; left
        // empty, the run would take a default of its own.
        if (ctx_.Sites->Cellule(i, 1).isEmpty())
            ctx_.Sites->Change_Langue(i, ComboGoogleLangue->currentIndex());
        ctx_.Sites->Vers_Liste();
        // The keyword lines follow the address as it is typed.
        Panel_mot_clef->Construit_Editeur(Vers_Ansi(t));
        marque(true);
    });
    connect(ComboGoogleLangue, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 comes from an emptied combo and is not a language.
        if (chargement_ || i < 0)
            return;
        ctx_.Sites->Change_Langue(Onglet(), i);
        ctx_.Sites->Vers_Liste();
        marque(true);
    });
    connect(Id_Anal, &QLineEdit::textEdited, this, [this](const QString& t) {
        ctx_.Sites->Change_Id_Anal(Onglet(), Vers_Ansi(t));
        ctx_.Sites->Vers_Liste();
        couleur_id_anal();
        marque(true);
    });
    connect(Panel_mot_clef, &Editeur_MotsClefs::Modifie, this, [this] { marque(true); });
    connect(Panel_mot_clef, &Editeur_MotsClefs::Adresse_Manquante, this, [this] {
        Messages::Montre(this, ctx_.Textes->Texte_De(QStringLiteral("address first")),
                         QStringLiteral("Vantrel"), QMessageBox::Ok, QMessageBox::Information);
        URL_CONFIG->setFocus();
    });
    connect(Panel2, &TPanneau::clique, this, [this] { Enregistre(); });
    connect(Annuler_, &TPanneau::clique, this, [this] { Annuler(); });
    connect(Panel4, &TPanneau::clique, this, [this] { Ajustement_Auto(); });
    connect(Panel_eff_url, &TPanneau::clique, this, [this] { Efface_Positions_Jour(); });
    connect(Panel11, &TPanneau::clique, this, &Page_Sites::Recherche_Demandee);
}

int Page_Sites::Onglet() const {
    // currentIndex is -1 only when the widget has no tabs; clamping to 0 keeps the table lookups
    // in range.
    return std::max(0, Config->currentIndex());
}

void Page_Sites::Choisit_Onglet(int i) {
    Config->setCurrentIndex(i);
}

int Page_Sites::langue_defaut() const {
    // Without a Langue_Distribution callback the default language is taken for "francais".
    return Langue_Defaut(Langue_Distribution ? Langue_Distribution() : QStringLiteral("francais"));
}

void Page_Sites::Attache_Sites() {
    ctx_.Sites->Attache_Sites();
    const Garde g(chargement_, true);
    URL_CONFIG->setText(Vers_Unicode(ctx_.Sites->Cellule(Onglet(), 0)));
    // Unlike Affiche_Site, a site without a stored language falls back to index 1 here.
    ComboGoogleLangue->setCurrentIndex(ctx_.Sites->Langue(Onglet(), 1));
}

void Page_Sites::Affiche_Site() {
    const int i = Onglet();
    QWidget* page = Config->widget(i);
    // The panel moves only when the tab changed; it is inserted at position 0 so that on the first
    // tab it stays left of the search button.
    if (PanelFondUrl->parentWidget() != page) {
        PanelFondUrl->setParent(page);
        static_cast<QBoxLayout*>(page->layout())->insertWidget(0, PanelFondUrl, 1);
        // setParent hides a widget, so it must be shown again after each move.
        PanelFondUrl->show();
    }
    pRich->hide();
    // The fills below must not show the unsaved mark through the language handler.
    const Garde g(chargement_, true);
    const QByteArray motif = ctx_.Sites->Lit(i, 0);
    URL_CONFIG->setText(Vers_Unicode(motif));
    Panel_mot_clef->Construit_Editeur(motif);
    ComboGoogleLangue->setCurrentIndex(ctx_.Sites->Langue(i, langue_defaut()));
    Id_Anal->setText(Vers_Unicode(ctx_.Sites->Id_Anal(i)));
    couleur_id_anal();
}

void Page_Sites::couleur_id_anal() {
    // The default id is shown grey; eventFilter clears it on the first printable key.
    const bool defaut = Id_Anal->text() == QLatin1String(Id_Anal_Defaut);
    Id_Anal->setStyleSheet(defaut ? QStringLiteral("color: rgb(153,153,153)")
                                  : QStringLiteral("color: rgb(0,0,79)"));
}

void Page_Sites::marque(bool m) {
    modifie_ = m;
    Marque->setVisible(m);
}

void Page_Sites::Enregistre() {
    // Attache_Sites resets the combo from the table, so the user's choice is read first and put
    // back silently afterwards.
    const int langue = ComboGoogleLangue->currentIndex();
    sauve_tables();
    Attache_Sites();
    {
        const Garde g(chargement_, true);
        ComboGoogleLangue->setCurrentIndex(langue);
    }
    marque(false);
    emit Sites_Changes();
}

void Page_Sites::Annuler() {
    // A file that cannot be read leaves its table empty: the editor must not keep lines
    // for rows that are gone, so the page shows the tables as they are in every case.
    const A_La_Sortie affiche([this] {
        ctx_.Sites->Attache_Sites();
        Affiche_Site();
        marque(false);
        emit Sites_Changes();
    });
    // Sites are reloaded before keywords; the redraw above runs after both, also when a load
    // throws.
    ctx_.Dossier->Charge_Sites();
    ctx_.Dossier->Charge_Mots();
}

void Page_Sites::Ajustement_Auto() {
    const QByteArray motif = Vers_Ansi(URL_CONFIG->text());
    // Without a Max_Global callback the depth limit is 500. Each returned adjustment moves one
    // editor line's slider; nothing is saved here.
    const int max = Max_Global ? Max_Global() : 500;
    for (const C_MotClef::Ajustement& a : ctx_.Mots->Ajustement_Auto(motif, max, *ctx_.Historique))
        Panel_mot_clef->Place_Curseur(a.ligne, a.index);
}

void Page_Sites::Efface_Positions_Jour() {
    const QByteArray site = Vers_Ansi(URL_CONFIG->text());
    // The count of today's positions for this site goes into the confirmation text.
    const int n = ctx_.Historique->Nombre_Jour_Site(site);
    if (!Messages::Confirme_Effacement(
            this, ctx_.Textes->Texte_De(QStringLiteral("erase day site")).arg(n),
            QStringLiteral("! Attention")))
        return;
    Panel_eff_url->setEnabled(false);
    // On leaving, even by an exception, the button comes back raised, but stays grey if a search
    // started meanwhile.
    const A_La_Sortie reactive([this] {
        Panel_eff_url->setEnabled(!recherche_en_cours_);
        Panel_eff_url->setBiseau(TPanneau::Biseau::Releve);
    });
    ctx_.Historique->Efface_Jour_Site(site);
    Panel_mot_clef->Rafraichit_Positions();
    emit Historique_Change();
}

void Page_Sites::Configure_Tout() {
    // Per-keyword depths are switched off while Profondeur_Globale is set, which it always
    // is once the keywords are attached: then there is nothing to configure.
    if (ctx_.Mots->Profondeur_Globale)
        return;
    const int onglet = Onglet();
    // Tabs 0 to 9 are shown and adjusted one after another, then written in a single save, and the
    // user's tab is selected again.
    for (int i = 0; i < 10; ++i) {
        Choisit_Onglet(i);
        Affiche_Site();
        Ajustement_Auto();
    }
    sauve_tables();
    Choisit_Onglet(onglet);
}

void Page_Sites::sauve_tables() {
    // Both files or neither: a full disk must not leave keywords without their sites.
    Ecriture_Groupee groupe;
    ctx_.Mots->Sauve(groupe);
    ctx_.Sites->Sauve(groupe);
    groupe.Valide();
}

void Page_Sites::Marque_Recherche_En_Cours(bool en_cours, const QString& raison) {
    // Kept so that Efface_Positions_Jour does not re-enable its button during a search.
    recherche_en_cours_ = en_cours;
    for (QWidget* w :
         {static_cast<QWidget*>(Panel2), static_cast<QWidget*>(Annuler_),
          static_cast<QWidget*>(Panel_eff_url), static_cast<QWidget*>(Panel_mot_clef)}) {
        w->setEnabled(!en_cours);
        // The hint is cleared when the search ends, so no stale reason stays on the controls.
        w->setToolTip(en_cours ? raison : QString());
    }
}

void Page_Sites::Exemple() {
    const QString langue = Langue ? Langue() : QStringLiteral("francais");
    // The example files for the language are written to the program folder before the HTML is
    // built and shown over the panel.
    Ecrit_Exemples_Lang(ctx_.Dossier_Programme, langue);
    pRich->clear();
    pRich->setHtml(Html_Exemple(Exemple_Francais(langue)));
    pRich->show();
    pRich->raise();
}

bool Page_Sites::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        if (o == Label20)
            Exemple();
        else if (o == Label27 && Montre_Aide)
            Montre_Aide();
        else if (o == pRich->viewport())
            pRich->hide();
    } else if (e->type() == QEvent::KeyPress && o == Id_Anal) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Keys with no text, such as arrows or Shift, leave the default in place; only a printable
        // key clears it.
        if (!k->text().isEmpty() && Id_Anal->text() == QLatin1String(Id_Anal_Defaut))
            Id_Anal->clear();
    }
    // The base result is returned, so every filtered event still reaches its widget.
    return QWidget::eventFilter(o, e);
}

} // namespace vantrel
