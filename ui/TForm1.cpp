/*
 * Builds and runs the main window: the constructor opens the program folder's tables, then cree
 * walks the Creation table, each step building pages or loading data on top of what the earlier
 * ones made, while splash_ points at the start screen only during that walk. A shared context ctx
 * hands the folder's tables and callbacks (text lookup, status, link opening) to the pages and
 * helper windows. The statistics, configuration and site pages talk to each other through signals
 * handled here, and this window refreshes the statistics and keeps the flag of a running search,
 * which holds back clean-up, status clearing and closing until the run ends.
 */
#include "ui/TForm1.h"

#include "i18n/Exemple.h"
#include "i18n/Langues.h"
#include "pagerank/PageRank.h"
#include "platform/Hotes.h"
#include "platform/Pompe.h"
#include "store/Dossier.h"
#include "store/Horloge.h"
#include "store/Texte.h"
#include "ui/Commande_Apres.h"
#include "ui/Controles.h"
#include "ui/Demarrage_Auto.h"
#include "ui/Editeur_MotsClefs.h"
#include "ui/Fenetre_Analytics.h"
#include "ui/Fenetre_Recherche.h"
#include "ui/Langue_Fenetre.h"
#include "ui/Lien_Permis.h"
#include "ui/Messages.h"
#include "ui/Mise_A_Jour_Fenetre.h"
#include "ui/Page_Avancee.h"
#include "ui/Page_Sites.h"
#include "ui/Panneau_News.h"
#include "ui/Place_Fenetre.h"
#include "ui/Plateau.h"
#include "ui/Rapport_Fenetre.h"
#include "ui/TApplication.h"
#include "ui/TForm2.h"
#include "ui/TForm3.h"
#include "ui/Version.h"
#include "vues/Couleurs.h"
#include "vues/GridStat.h"
#include "vues/Images.h"
#include "vues/Onglet_Stats.h"
#include "vues/TPanneau.h"
#include "vues/TPie2.h"
#ifdef VANTREL_NAVIGATEUR
#include "ui/navigateur/Onglet_Site.h"
#endif

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// The pictures of the two big buttons of the statistics page.
QPixmap image_bouton(bool loupe) {
    // A 32 px square picture: without loupe the report button's page of bars, with it the search
    // button's magnifier lens and handle.
    return Dessine(32, 32, [loupe](QPainter& g) {
        if (!loupe) {
            Page_De_Barres(g, QRectF(6, 3, 20, 26), 9, 25, 6, 4);
            return;
        }
        g.setPen(QPen(Bleu_Nuit, 3.2));
        g.setBrush(Bleu_Verre);
        g.drawEllipse(QRectF(4, 4, 17, 17));
        g.setPen(QPen(Bleu_Nuit, 5, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(19.5, 19.5), QPointF(27, 27));
    });
}

using G = Genre_Controle;

// The window's own controls in the left column of the statistics page, at their design
// places; the resize rule moves the bottom ones.
const Controle Controles_Gauche[] = {
    {"PanelRaport", "Report", "Rapport", "PanelMain", G::Image, -1, 0, {3, 3, 54, 46}},
    {"Label21", "Report", "Rapport", "PanelMain", G::Libelle, -1, 0, {3, 49, 54, 14}},
    {"bt_Cherche", "Start search", "Recherche", "PanelMain", G::Image, -1, 0, {60, 3, 54, 46}},
    {"Label22", "Search", "Cherche", "PanelMain", G::Libelle, -1, 0, {60, 49, 54, 14}},
    {"MotEncours", nullptr, "", "PanelMain", G::Libelle, -1, 0, {4, 63, 345, 18}},
    {"BtAnnul", nullptr, "Stop", "PanelMain", G::Panneau, -1, 0, {2, 82, 75, 20}},
    {"CGauge", nullptr, "", "PanelMain", G::Jauge, -1, 0, {81, 84, 240, 16}},
    {"testanalytics", "MAJ", "Mise à  jour", "PanelMain", G::Panneau, -1, 0, {120, 190, 100, 22}},
    {"Paneldessous", nullptr, "", "PanelMain", G::Cadre, -1, 0, {0, 222, 354, 386}},
    {"MonSite",
     "Improvement suggestions",
     "Proposer vos améliorations",
     "PanelMain",
     G::Lien,
     -1,
     0,
     {4, 624, 200, 16}},
    {"Labelcopp", nullptr, "", "PanelMain", G::Libelle, -1, 0, {210, 624, 144, 16}},
    {"Labelgoogleconnect", nullptr, "", "PanelMain", G::Libelle, -1, 0, {4, 638, 300, 16}},
    {"StatusBar", nullptr, " StatusBar", "PanelMain", G::Libelle, -1, 0, {1, 654, 354, 18}},
};

} // namespace

// The creation order, by the numbers of the start-up's steps; each step needs the ones above
// it.
const TForm1::Pas_Creation TForm1::Creation[] = {
    {"1 the splash paints", &TForm1::laisse_peindre},
    {"2-4 context and links", &TForm1::cree_contexte},
    {"5-8 pages", &TForm1::cree_pages},
    {"9 update check", &TForm1::verifie_mise_a_jour},
    {"10 news configuration", &TForm1::cree_news},
    {"11 usage ping and update", &TForm1::etape_mise_a_jour},
    {"13 window place", &TForm1::place_fenetre},
    {"15-19 competitors, settings, language", &TForm1::charge_reglages},
    {"19 interface language", &TForm1::cree_langues},
    {"21 proxies and browsers", &TForm1::cree_recherche},
    {"22 auxiliary files", &TForm1::ecrit_exemples},
    {"23-26 position history", &TForm1::charge_historique},
    {"27 sites and keywords", &TForm1::charge_sites},
    {"28-32 news defaults and statistics", &TForm1::montre_donnees},
    {"34-36 ready, report, interval", &TForm1::marque_pret},
    {"37 visit counts", &TForm1::cree_analytics},
    {"38-40 first news load, session, layout", &TForm1::termine_creation},
    {"database clean-up timer", &TForm1::cree_nettoyage},
    {"tray, unattended start, after-search command", &TForm1::cree_cycle},
    {"help picture", &TForm1::cree_aide},
};

// The tables are each taken from Dossier, so Dossier must come before them in the class's
// declaration order for this initialiser list to read it already built.
TForm1::TForm1(const QString& dossier, const QStringList& args, TForm2* splash)
    : QWidget(nullptr), Dossier(Dossier_Programme(dossier)), Sites(Dossier.Sites_Seuls()),
      Mots(Dossier.Mots_Seuls()), Historique(Dossier.Historique_Seul()),
      Config(Dossier.Config_Seule()), Concurrence(Dossier.Concurrence_Seule()), args_(args) {
    ctx.Dossier_Programme = Dossier.Chemin();
    // The whole start-up runs inside the constructor; the update step may end the process before
    // it returns.
    cree(splash);
}

TForm1::~TForm1() {
    // The pump processed this window's events; nothing is left to pump for once it is gone.
    Pompe::Definit({});
}

// Runs each step on its own: a step that throws is shown with this window as parent and the
// following steps still run, so one failed load does not stop the start.
void TForm1::etapes(std::initializer_list<std::function<void()>> liste) {
    for (const auto& f : liste) {
        try {
            f();
        } catch (...) {
            TApplication::Montre_Exception(this);
        }
    }
}

void TForm1::Statut(const QString& t) {
    // StatusBar exists only once the pages step has run, so status messages need that step done.
    StatusBar->setText(t);
}

QSize TForm1::Taille_Pour(const QRect& d) {
    // Below 1015×725 the window takes the available area less 4 px each way, e.g. 1000×700 gives
    // 996×696; when both sides reach 1015×725 it takes 1015×731.
    if (d.width() < 1015 || d.height() < 725)
        return {d.width() - 4, d.height() - 4};
    return {1015, 731};
}

void TForm1::cree(TForm2* splash) {
    // splash_ points at the start screen only while the table is walked, and is null afterwards.
    splash_ = splash;
    for (const Pas_Creation& p : Creation)
        (this->*p.faire)();
    splash_ = nullptr;
}

void TForm1::laisse_peindre() {
    // The short sleeps and one pump turn let the start screen paint before the heavy steps.
    QThread::msleep(1);
    Pompe::Traite();
    QThread::msleep(1);
}

void TForm1::cree_contexte() {
    // The distribution language until charge_reglages reads the saved settings.
    Langue_Distribution = QStringLiteral("francais");
    ctx.Fermeture = false;
    ctx.Pret = false;
    ctx.Historique = &Historique;
    ctx.Mots = &Mots;
    ctx.Sites = &Sites;
    ctx.Textes = &Textes;
    ctx.Config = &Config;
    ctx.Concurrence = &Concurrence;
    ctx.Dossier = &Dossier;
    // Every wait of the program keeps the window alive.
    Pompe::Definit([] { QCoreApplication::processEvents(); });
    ctx.LookupText = [this](const QString& cle) {
        // Until cree_langues makes Langues, lookups go to the texts registered in Textes.
        return Langues ? Langues->LookupText(cle) : Textes.Texte_De(cle);
    };
    ctx.Statut = [this](const QString& t) { Statut(t); };
    // Ouvre_Url is a member so it can be replaced; the update window and reports read it when they
    // call, not when they are built.
    Ouvre_Url = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
    ctx.OpenLink = [this](const QString& a) {
        // A link Lien_Permis refuses for the program folder is only reported, never opened.
        if (!Lien_Permis(QUrl(a), ctx.Dossier_Programme)) {
            Messages::Montre(this,
                             ctx.LookupText(QStringLiteral("link refused")) + QLatin1Char(' ') + a,
                             QStringLiteral("Vantrel"), QMessageBox::Ok, QMessageBox::Warning);
            return;
        }
        if (!Ouvre_Url(QUrl(a))) {
            // A file by its path, which the user can open by hand.
            const QUrl u(a);
            // A local file is shown as a native path, other links as given.
            const QString montre = u.isLocalFile() ? QDir::toNativeSeparators(u.toLocalFile()) : a;
            Messages::Montre(this,
                             ctx.LookupText(QStringLiteral("cannot open link")) + QLatin1Char(' ') +
                                 montre,
                             QStringLiteral("Vantrel"), QMessageBox::Ok, QMessageBox::Warning);
        }
    };
}

void TForm1::cree_pages() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vantrel"));
    setCursor(Images::Curseur());

    // Tabs go in as 0 statistics, 1 configuration, 2 site; the setTabText setters below rely on
    // those indices.
    Statistiques = new QTabWidget(this);
    Statistiques->setObjectName(QStringLiteral("Statistiques"));
    cree_page_statistiques();
    Statistiques->addTab(TabSheet1, QString());
    // Registers the key with its French default and a setter that puts the given text on tab 0;
    // Statistiques is passed as the widget it belongs to.
    Textes.Enregistre(
        QStringLiteral("Statistic"), QStringLiteral("Statistiques des positionnements"),
        [this](const QString& t) { Statistiques->setTabText(0, t); }, Statistiques);
    cree_page_configuration();
    Statistiques->addTab(TabSheet2, QString());
    cree_page_site();
    Statistiques->addTab(TabSheet3, QString());
    // For these two tabs the key also serves as default text.
    for (auto [onglet, cle] : {std::pair{1, "Configuration"}, {2, "Site"}})
        Textes.Enregistre(
            QString::fromLatin1(cle), QString::fromLatin1(cle),
            [this, onglet](const QString& t) { Statistiques->setTabText(onglet, t); },
            Statistiques);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Statistiques);
    // "Cherche" searches the sites as they are in memory, saved or not: the statistics page
    // lists the same ones.
    connect(Statistiques, &QTabWidget::currentChanged, this, [this](int i) {
        // Coming back to the statistics page refreshes the site list and figures only when the
        // sites page reports changes.
        if (Statistiques->widget(i) == TabSheet1 && TabSheet6->Modifie()) {
            Remplit_UrlBox();
            Rafraichit_Statistiques();
        }
    });

    // 8.
    Statistiques->setCurrentWidget(TabSheet1);
    // Sub-tab 0 is the keyword sites page.
    Page_sous_config->setCurrentIndex(0);
    Textes.Enregistre(
        QStringLiteral("version"), QStringLiteral("version"),
        [this](const QString& t) {
            // The label reads "Vantrel - ", the translated word for version, then Version_Texte.
            Labelcopp->setText(QStringLiteral("Vantrel - ") + t + QLatin1Char(' ') + Version_Texte);
        },
        Labelcopp);
}

void TForm1::verifie_mise_a_jour() {
    // The update window writes to StatusBar, so it comes after the pages step.
    maj_ = new Mise_A_Jour_Fenetre(this, Dossier, *StatusBar);
    // Tests give the window another browser after its creation.
    maj_->Ouvre_Url = [this](const QUrl& u) { return Ouvre_Url && Ouvre_Url(u); };
    // Panel19 is made at the next step; until then the feed is empty.
    maj_->Flux_News = [this] { return Panel19 ? Panel19->Configuration.Flux : QByteArray(); };
    maj_->Verifie(splash_);
}

void TForm1::cree_news() {
    // The news panel sits in Paneldessous under PanelMain and stops when closing begins.
    Panel19 = new Panneau_News(ctx, Paneldessous, PanelMain);
    connect(this, &TForm1::Fermeture_Commence, Panel19, &Panneau_News::Arrete);
    // An unreadable news configuration is shown and the start goes on.
    etapes({[this] { Panel19->Lit_Configuration(); }});
}

void TForm1::etape_mise_a_jour() {
    // The update download may end the process here.
    maj_->Etape(splash_);
}

void TForm1::place_fenetre() {
    // The whole window, frame included, stays on the screen: the frame of the last run until
    // the window manager draws this one's (a usual title bar on a first start under X11).
    const Place_Fenetre p = Lit_Place(ctx.Dossier_Programme);
    derniere_place_ = p.client;
    cadre_ = p.cadre;
    // With no saved frame under X11, a 1 px border and a 24 px title bar are assumed.
    if (cadre_.isNull() && QGuiApplication::platformName() == QLatin1String("xcb"))
        cadre_ = QMargins(1, 24, 1, 1);
    const QScreen* ecran = QApplication::primaryScreen();
    // Without a primary screen, a 1280×1024 area is used.
    const QRect dispo = ecran ? ecran->availableGeometry() : QRect(0, 0, 1280, 1024);
    // Place_Pour fits the last client rectangle, with the frame around it, into the available
    // area.
    setGeometry(Place_Pour(dispo, cadre_, derniere_place_));
}

void TForm1::charge_reglages() {
    // A file that cannot be read is shown and the start goes on with an empty table that is
    // never written back.
    TabSheet7->Remplit_Mois(Horloge::Aujourdhui());
    etapes({[this] { Dossier.Charge_Concurrence(); },
            [this] { Panel19->Ecrit_Configuration(); }, // 17.
            [this] { TabSheet7->Charge_Reglages(); }});
    // Language choice: the news configuration's language first, then the folder's news language,
    // else the "francais" set in cree_contexte.
    if (!Panel19->Configuration.Langue.isEmpty())
        Langue_Distribution = Vers_Unicode(Panel19->Configuration.Langue);
    else if (const QString premiere = Dossier.Langue_News(); !premiere.isEmpty())
        Langue_Distribution = premiere; // the file a first start has just written
    // The analytics part is on when the saved panel bevel is lowered.
    Onglet->Analytics(Config.Panel_anal == Biseau::bvLowered);
    TabSheet7->Place_Masque(Onglet->masquemclef());
}

void TForm1::cree_langues() {
    // Langue_Fenetre needs the advanced page's language combo, so it comes after the pages; the
    // update window gets it too.
    Langues = new Langue_Fenetre(ctx.Dossier_Programme, Textes, TabSheet7->combo_langue, this);
    maj_->Langues = Langues;
    Langues->Apres_Changement = [this] {
        // The last run's word was in the language just left.
        efface_statut();
        Rafraichit_Statistiques();
    };
    // Starts from the configured language and the folder's news language.
    Langues->Demarre(Vers_Unicode(Config.Langue), Dossier.Langue_News());
    Langues->Lie_Liens(PanelAllStats, MonSite, Labelcopp,
                       [this](const QString& a) { ctx.OpenLink(a); });
    Onglet->Lien_Aide(Langues->helplegend);
    // The advised pace keeps its digit when the language changes.
    Textes.Enregistre(
        QStringLiteral("advice"), QString::fromUtf8("conseillé"),
        [this](const QString&) { TabSheet7->Conseil_Delai(Mots.Nombre()); }, TabSheet7);
}

void TForm1::cree_recherche() {
    // The host overrides of a test or demo folder, before anything is fetched.
    Dossier.Charge_Hotes();
    // The search window drives the left column's run controls and the statistics tab; its three
    // callbacks below report its state back here.
    recherche_ = std::make_unique<Fenetre_Recherche>(ctx, *this, controles_run(), *Onglet);
    recherche_->Quand_En_Cours = [this](bool en_cours) { Marque_Recherche_En_Cours(en_cours); };
    recherche_->Quand_Rapport = [this](int item) { Rapport_Site(item); };
    // Visites_A_Armer has a receiver only from cree_analytics on; an emit before that does
    // nothing.
    recherche_->Quand_Visites = [this] { emit Visites_A_Armer(); };
    // Proxy loading is isolated so an unreadable file is shown and the start goes on.
    etapes({[this] { recherche_->Proxies.Charge(ctx.Dossier_Programme); }});
    // 12, 20. The built-in browser and the hidden ones of the search route and the session,
    // made here; the engine starts when one of them is first used.
    cree_navigateurs();
    TabSheet7->Affiche_Proxies(recherche_->Proxies.Lignes_Proxy);
    // Each edit of the proxy box rewrites the search's proxy lines.
    connect(TabSheet7->MProxy, &QPlainTextEdit::textChanged, this,
            [this] { recherche_->Proxies.Lignes_Proxy = TabSheet7->Lignes_Proxies(); });
}

void TForm1::ecrit_exemples() {
    // Never overwritten.
    Ecrit_Exemples_Manquants(ctx.Dossier_Programme);
}

void TForm1::charge_historique() {
    if (splash_) {
        // The start screen's bar is pushed to at least 80 before the history load and 160 after;
        // montre_donnees takes it to 240.
        splash_->Progres_Min(80);
        splash_->Texte(Textes.Texte_De(QStringLiteral("load data")));
        splash_->Double_Intervalle();
    }
    // A history load that throws is shown and the start continues.
    etapes({[this] { Dossier.Charge_Historique(); }});
    if (splash_) {
        splash_->Progres_Min(160);
        splash_->Divise_Intervalle();
        splash_->Texte(Textes.Texte_De(QStringLiteral("show")) + QStringLiteral("."));
    }
}

void TForm1::charge_sites() {
    // Sites and keywords load as two separate steps, so one failing does not keep the other from
    // loading.
    etapes({[this] { Dossier.Charge_Sites(); }, [this] { Dossier.Charge_Mots(); }});
    Mots.Profondeur_Globale = true;
    TabSheet6->Attache_Sites();
    // Fills the site list and shows the no-site notice when every site cell is empty.
    Remplit_UrlBox();
    Onglet->Date_Fin_Aujourdhui();
    if (splash_)
        splash_->Texte(Textes.Texte_De(QStringLiteral("show")) + QStringLiteral("..."));
}

void TForm1::montre_donnees() {
    // 28. News defaults and the sound switch.
    Panel19->Defauts_News();
    // 29.
    StatusBar->clear();
    if (splash_) {
        splash_->Progres(240);
        splash_->Texte(Textes.Texte_De(QStringLiteral("show")) + QStringLiteral("......"));
    }
    // 30-32.
    Rafraichit_Statistiques();
    TabSheet6->Affiche_Site();
    TabSheet7->Conseil_Delai(Mots.Nombre());
}

// Code that reads ctx.Pret sees false through every earlier step; it becomes true only after the
// data are shown.
void TForm1::marque_pret() {
    // 34.
    ctx.Pret = true;
    // 35. The report's template when missing, and the report commands.
    Rapports().Lie(PanelMain, PanelRaport, Label21, Textes);
    // 36. The stored interval (this computes the statistics of the selected site).
    Onglet->Choisit_Periode(Config.Periode);
}

Rapport_Fenetre& TForm1::Rapports() {
    // Built on first use and kept: later calls return the same window, whichever of Rapport_Site
    // or marque_pret comes first.
    if (rapports_)
        return *rapports_;
    Liens_Rapport l;
    l.Site_Choisi = [this] { return Site_Choisi(); };
    l.Choisit_Site = [this](int i) { Choisit_Site(i); };
    l.Montre_Statistiques = [this] { Statistiques->setCurrentWidget(TabSheet1); };
    // Before Langues exists, reports use the distribution language.
    l.Langue = [this] { return Langues ? Langues->Langue() : Langue_Distribution; };
    l.Statut = [this](const QString& t) { Statut(t); };
    // False when no Ouvre_Url is set, otherwise its result, read at call time.
    l.Ouvre_Url = [this](const QUrl& u) { return Ouvre_Url && Ouvre_Url(u); };
    l.Ouvre_Dossier_Apres_Tous = [this] { return Config.CheckBoxNavig; };
#ifdef VANTREL_NAVIGATEUR
    l.Montre_Dans_Site = [this](const QString& lien) {
        // Site may be absent; the link is then dropped.
        if (Site)
            Site->Ouvre_Lien(lien);
    };
#endif
    rapports_ = new Rapport_Fenetre(ctx, *this, controles_run(), *Onglet, Sites, std::move(l));
    return *rapports_;
}

void TForm1::Rapport_Site(int item) {
    Rapports().Rapport(item);
}

void TForm1::cree_analytics() {
    analytics_ = std::make_unique<Fenetre_Analytics>(ctx, *this, controles_run(), testanalytics,
                                                     *TabSheet7, *Onglet, Panel35);
    // Reads the search flag at each call.
    analytics_->Recherche_En_Cours = [this] { return recherche_en_cours_; };
    analytics_->Montre_Statistiques = [this] { Statistiques->setCurrentWidget(TabSheet1); };
    Fenetre_Analytics* a = analytics_.get();
    // The visit timer is armed by the search window's visits callback and stopped as soon as
    // closing begins.
    connect(this, &TForm1::Visites_A_Armer, a, [a] { a->Timer_defer_anal.start(); });
    connect(this, &TForm1::Fermeture_Commence, a, [a] { a->Timer_defer_anal.stop(); });
}

void TForm1::termine_creation() {
    // 38. News; 39. the browsers' Google session.
    Panel19->Premier_Chargement();
    Labelgoogleconnect->clear();
    demarre_session();
    // 40.
    redimensionne();
    // A newer build this copy does not download: said once everything is loaded.
    maj_->Annonce();
}

void TForm1::cree_nettoyage() {
    // 500000 ms, a little over eight minutes between tries.
    optimize.setInterval(500000);
    connect(&optimize, &QTimer::timeout, this, [this] {
        // During a search the tick is skipped and the timer keeps running, so the clean-up is
        // tried again later; otherwise it stops and cleans once.
        if (recherche_en_cours_)
            return;
        optimize.stop();
        Optimise();
    });
    optimize.start();
}

void TForm1::cree_aide() {
    // The help picture window stays hidden until the sites page asks for it through Montre_Aide.
    Form3 = new TForm3(this);
    Form3->hide();
    Textes.Enregistre(
        QStringLiteral("help picture"), QStringLiteral("Exemple : numéro de profil Analytics"),
        [this](const QString& t) { Form3->setWindowTitle(t); }, Form3);
    Textes.Enregistre(
        QStringLiteral("profile number"),
        QStringLiteral("Le numéro de profil est le nombre qui suit \"id=\" dans l'adresse des "
                       "rapports de votre compte Analytics."),
        [this](const QString& t) { Form3->Explication(t); }, Form3);
}

Controles_Run TForm1::controles_run() const {
    // The run controls shared by the search, report and analytics windows, all made by
    // cree_colonne_gauche and cree_pie.
    return {bt_Cherche, Label22, BtAnnul, CGauge, MotEncours, Pie, StatusBar};
}

void TForm1::cree_page_statistiques() {
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    Onglet = new Onglet_Stats(ctx);
    // PanelMain is the statistics tab itself, kept under a second name for the left column's
    // controls.
    PanelMain = Onglet;
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    // On a screen smaller than the page, the page scrolls instead of being cut.
    auto* defile = new QScrollArea(TabSheet1);
    defile->setObjectName(QStringLiteral("Defile_Stats"));
    // The panel follows the area's size down to its own minimum, below which the area scrolls.
    defile->setWidgetResizable(true);
    defile->setFrameShape(QFrame::NoFrame);
    defile->setWidget(PanelMain);
    auto* lp = new QVBoxLayout(TabSheet1);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(defile);
    // PanelMain's own resizes reach eventFilter, which moves the bottom controls.
    PanelMain->installEventFilter(this);

    cree_colonne_gauche();
    cree_aucun_site();
    cree_pie();

    GridStat = Onglet->Grille();
    PanelAllStats = Onglet->Zone_Stats();
    connect(Onglet, &Onglet_Stats::Periode_Change, this, [this](int p) { Config.Periode = p; });
    Onglet->Definit_PageRank([](const QByteArray& url) -> std::optional<int> {
        // Each page rank comes from GetPageRank with Limite_PageRank.
        return GetPageRank(url, Limite_PageRank);
    });
}

void TForm1::cree_colonne_gauche() {
    // Controles makes one widget per row of Controles_Gauche inside PanelMain, with its text
    // registered in Textes; each is then fetched by its row's name.
    const Controles c(Controles_Gauche, Textes, {PanelMain});
    PanelRaport = c.a<TPanneau>("PanelRaport");
    bt_Cherche = c.a<TPanneau>("bt_Cherche");
    Label21 = c.a<QLabel>("Label21");
    Label22 = c.a<QLabel>("Label22");
    MotEncours = c.a<QLabel>("MotEncours");
    BtAnnul = c.a<TPanneau>("BtAnnul");
    CGauge = c.a<QProgressBar>("CGauge");
    testanalytics = c.a<TPanneau>("testanalytics");
    Paneldessous = c["Paneldessous"];
    MonSite = c.a<QLabel>("MonSite");
    Labelcopp = c.a<QLabel>("Labelcopp");
    Labelgoogleconnect = c.a<QLabel>("Labelgoogleconnect");
    StatusBar = c.a<QLabel>("StatusBar");

    PanelRaport->setImage(image_bouton(false));
    bt_Cherche->setImage(image_bouton(true));
    for (QLabel* e : {Label21, Label22})
        e->setAlignment(Qt::AlignCenter);
    connect(bt_Cherche, &TPanneau::clique, this, [this] { bt_ChercheClick(); });
    // Plain text, so a keyword or status with markup characters shows as typed.
    MotEncours->setTextFormat(Qt::PlainText);
    // A status longer than the line takes a second one, free between runs.
    MotEncours->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MotEncours->setWordWrap(true);
    // 36 px holds two 18 px lines; Marque_Recherche_En_Cours shrinks it to one during a run.
    MotEncours->resize(MotEncours->width(), 36);
    QFont f = MotEncours->font();
    f.setBold(true);
    MotEncours->setFont(f);
    MotEncours->setStyleSheet(QStringLiteral("color: rgb(0,0,79)"));
    BtAnnul->setCouleurTexte(Rouge_Annuler);
    BtAnnul->hide();
    connect(BtAnnul, &TPanneau::clique, this, [this] { BtAnnulClick(); });
    CGauge->setTextVisible(true);
    CGauge->hide();
    Labelcopp->setAlignment(Qt::AlignRight);
    StatusBar->setFrameShape(QFrame::StyledPanel);
    StatusBar->setTextFormat(Qt::PlainText);
}

void TForm1::cree_aucun_site() {
    Aucun_Site = new QLabel(PanelMain);
    Aucun_Site->setObjectName(QStringLiteral("Aucun_Site"));
    // Right of the 354 px left column, near the top of the page.
    Aucun_Site->setGeometry(372, 40, 600, 48);
    Aucun_Site->setWordWrap(true);
    Aucun_Site->setTextFormat(Qt::RichText);
    Aucun_Site->setTextInteractionFlags(Qt::TextBrowserInteraction);
    Aucun_Site->setStyleSheet(
        QStringLiteral("QLabel { background: rgb(255,255,225); border: 1px solid rgb(200,200,160);"
                       " padding: 6px; font-size: 10pt }"));
    Aucun_Site->hide();
    Textes.Enregistre(
        QStringLiteral("no site yet"), {},
        [this](const QString& t) {
            QString onglet = ctx.LookupText(QStringLiteral("Configuration"));
            if (onglet.isEmpty())
                onglet = QStringLiteral("Configuration");
            // The translation is escaped first, so the only markup is the anchor that replaces %1,
            // e.g. "Add a site in %1" gets a link named after the Configuration tab.
            QString texte = t.toHtmlEscaped();
            texte.replace(QLatin1String("%1"), QStringLiteral("<a href=\"configuration\">") +
                                                   onglet.toHtmlEscaped() + QStringLiteral("</a>"));
            Aucun_Site->setText(texte);
        },
        Aucun_Site);
    connect(Aucun_Site, &QLabel::linkActivated, this, [this] {
        // The link opens the configuration tab on its sites sub-page.
        Statistiques->setCurrentWidget(TabSheet2);
        Page_sous_config->setCurrentWidget(TabSheet6);
    });
}

void TForm1::cree_pie() {
    Pie = new TPie2(PanelMain);
    Pie->setObjectName(QStringLiteral("Pie"));
    Pie->setBrush(Bleu_Nuit);
    Pie->setPen(QPen(Bleu_Nuit));
    Pie->setAngles(-271, -269);
    // On the run row, just right of the gauge that ends at x 321.
    Pie->setGeometry(326, 80, 24, 24);
    Pie->hide();
}

void TForm1::cree_page_configuration() {
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    Page_sous_config = new QTabWidget(TabSheet2);
    Page_sous_config->setObjectName(QStringLiteral("Page_sous_config"));
    auto* lp = new QVBoxLayout(TabSheet2);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(Page_sous_config);
    TabSheet6 = new Page_Sites(ctx);
    Page_sous_config->addTab(TabSheet6, QString());
    Textes.Enregistre(
        QStringLiteral("Keywords positions"), QStringLiteral("Configuration des mots Clés"),
        [this](const QString& t) { Page_sous_config->setTabText(0, t); }, Page_sous_config);
    TabSheet7 = new Page_Avancee(ctx);
    Page_sous_config->addTab(TabSheet7, QString());
    Textes.Enregistre(
        QStringLiteral("Advanced configurations"), QStringLiteral("Configuration Avancée"),
        [this](const QString& t) { Page_sous_config->setTabText(1, t); }, Page_sous_config);

    // The sites page reaches the advanced page, the distribution language and the help window
    // through these callbacks; Form3 exists only from the last creation step.
    TabSheet6->Max_Global = [this] { return TabSheet7->Max_Global(); };
    TabSheet6->Langue_Distribution = [this] { return Langue_Distribution; };
    TabSheet6->Langue = [this] { return TabSheet7->Langue(); };
    TabSheet6->Montre_Aide = [this] {
        Form3->show();
        Form3->raise();
    };
    connect(TabSheet6, &Page_Sites::Sites_Changes, this, [this] {
        // The last run's word was about the sites as they were.
        efface_statut();
        Remplit_UrlBox();
        Rafraichit_Statistiques();
    });
    connect(TabSheet6, &Page_Sites::Historique_Change, this, [this] { Rafraichit_Statistiques(); });
    // The run shows its progress and its end on the statistics page.
    connect(TabSheet6, &Page_Sites::Recherche_Demandee, this, [this] {
        Statistiques->setCurrentWidget(TabSheet1);
        bt_ChercheClick();
    });
    connect(TabSheet7, &Page_Avancee::Mots_Changes, this, [this] {
        TabSheet6->Affiche_Site();
        Rafraichit_Statistiques();
    });
    connect(TabSheet7, &Page_Avancee::Optimise_Demande, this, [this] { Optimise(); });
    connect(TabSheet7, &Page_Avancee::Configure_Demande, this,
            [this] { TabSheet6->Configure_Tout(); });
    connect(TabSheet7, &Page_Avancee::Historique_Change, this, [this] {
        // The keyword editor's positions and the statistics follow a history change from the
        // advanced page.
        TabSheet6->Panel_mot_clef->Rafraichit_Positions();
        Rafraichit_Statistiques();
    });
    connect(TabSheet7, &Page_Avancee::Couleurs_Changees, this,
            [this](bool on) { Onglet->Colorier(on); });
}

void TForm1::cree_page_site() {
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
#ifdef VANTREL_NAVIGATEUR
    return; // the browser comes at step 12
#endif
    // Without the built-in browser, the site page holds only a note that links open outside.
    auto* l = new QLabel(TabSheet3);
    l->setObjectName(QStringLiteral("Navigateur_Absent"));
    l->setGeometry(20, 20, 600, 40);
    l->setWordWrap(true);
    Textes.Texte(l, QStringLiteral("no browser"),
                 QStringLiteral("Le navigateur intégré n'est pas encore disponible : les liens "
                                "s'ouvrent dans votre navigateur."));
}

void TForm1::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The window's own resize and PanelMain's both land in redimensionne.
    redimensionne();
}

bool TForm1::eventFilter(QObject* o, QEvent* e) {
    // PanelMain can change size without the window doing so, inside the scroll area.
    if (o == PanelMain && e->type() == QEvent::Resize)
        redimensionne();
    return QWidget::eventFilter(o, e);
}

void TForm1::redimensionne() {
    // Returns until the statistics page and its status line have been built.
    if (!Statistiques || !StatusBar)
        return;
    // Bottom rows hang from PanelMain's height: for H = 672, the links go to y 619, the session
    // line to 638, the status line to 654, and Paneldessous from 222 grows to 393 tall, never
    // under 40.
    const int H = PanelMain->height();
    MonSite->move(MonSite->x(), H - 53);
    Labelcopp->move(Labelcopp->x(), H - 53);
    Labelgoogleconnect->move(Labelgoogleconnect->x(), H - 34);
    StatusBar->move(StatusBar->x(), H - 18);
    Paneldessous->resize(Paneldessous->width(), std::max(40, H - 53 - 4 - Paneldessous->y()));
}

int TForm1::Site_Choisi() const {
    return Onglet->Site_Courant();
}

void TForm1::Choisit_Site(int i) {
    Onglet->Affiche(i);
}

void TForm1::Remplit_UrlBox() {
    Onglet->Remplit_Sites();
    montre_aucun_site();
}

void TForm1::montre_aucun_site() {
    bool aucun = true;
    // Stops at the first site row whose first cell is not empty; the notice shows only when all
    // Nb_Sites rows are empty.
    for (int i = 0; i < Nb_Sites && aucun; ++i)
        aucun = Sites.Cellule(i, 0).isEmpty();
    Aucun_Site->setVisible(aucun);
    // Raised above the page's other children so it is not hidden behind them.
    if (aucun)
        Aucun_Site->raise();
}

void TForm1::Rafraichit_Statistiques() {
    Onglet->Rafraichit();
}

void TForm1::bt_ChercheClick() {
    if (recherche_)
        recherche_->bt_ChercheClick();
}

void TForm1::BtAnnulClick() {
    if (recherche_)
        recherche_->BtAnnulClick();
}

void TForm1::efface_statut() {
    // During a run the status label belongs to the search.
    if (recherche_en_cours_)
        return;
    MotEncours->clear();
    MotEncours->setToolTip({});
}

void TForm1::Marque_Recherche_En_Cours(bool en_cours) {
    recherche_en_cours_ = en_cours;
    // During a run the Stop button and the gauge take the status label's second line.
    MotEncours->setWordWrap(!en_cours);
    // 18 px is one line during a run, 36 px two between runs.
    MotEncours->resize(MotEncours->width(), en_cours ? 18 : 36);
    // Both configuration pages get the translated reason along with the flag.
    const QString raison = ctx.LookupText(QStringLiteral("search in progress"));
    TabSheet6->Marque_Recherche_En_Cours(en_cours, raison);
    TabSheet7->Marque_Recherche_En_Cours(en_cours, raison);
    // The run's records are in the history: the editor's last values follow.
    if (!en_cours)
        TabSheet6->Panel_mot_clef->Rafraichit_Positions();
    // Closing is queued to the next event-loop turn, after the search's end callback returns.
    if (!en_cours && fermer_apres_recherche_)
        QTimer::singleShot(0, this, [this] { close(); });
}

void TForm1::Optimise() {
    // The run walks the keywords and the history by row number.
    if (recherche_en_cours_ || (recherche_ && recherche_->En_Cours()))
        return;
    TabSheet7->Refus_Optimise->hide();
    // The clean-up works on the history against the keywords and sites and reports its outcome in
    // the summary.
    const Recherche::Bilan_Optimise bilan = Historique.Optimise(Mots, Sites);
    // A failed copy shows bilan.fichier as the message; any other refusal fills the translated
    // "clean refused" text with the file's bare name.
    if (!bilan.Fait()) {
        // Nothing was removed: say why beside the command and on the status line.
        QString t = bilan.refus == Recherche::Refus_Optimise::Copie_Impossible
                        ? bilan.fichier
                        : ctx.LookupText(QStringLiteral("clean refused"))
                              .arg(QFileInfo(bilan.fichier).fileName());
        if (!bilan.cause.isEmpty())
            t += QStringLiteral(" (") + bilan.cause + QLatin1Char(')');
        TabSheet7->Refus_Optimise->setText(t);
        TabSheet7->Refus_Optimise->show();
        Statut(t);
        return;
    }
    // After a clean-up, the current site and the statistics are redrawn from the pruned history.
    TabSheet6->Affiche_Site();
    Rafraichit_Statistiques();
}

void TForm1::cree_cycle() {
    Icone_Plateau = new Plateau(*this);
    Demarrage = new Demarrage_Auto(this);
    Demarrage->Statut = [this](const QString& t) { Statut(t); };
    Demarrage->Indice = [this](const QString& t) { Icone_Plateau->Indice(t); };
    // An unattended run may start only while the search button is enabled.
    Demarrage->Recherche_Libre = [this] { return bt_Cherche->isEnabled(); };
    Demarrage->Lance = [this] { Recherche_Tous_Sites(); };
    Demarrage->Texte = [this](const QString& cle) { return ctx.LookupText(cle); };
    Icone_Plateau->Texte = [this](const QString& cle) { return ctx.LookupText(cle); };
    // Each tray action gets its key and French default; the setter writes the text onto that
    // action.
    for (const auto& [action, cle, francais] :
         {std::tuple{Icone_Plateau->Affiche, "tray show", "Affiche"},
          std::tuple{Icone_Plateau->Masque, "tray hide", "Masque"},
          std::tuple{Icone_Plateau->Ferme, "tray close", "Ferme"}})
        Textes.Enregistre(
            QLatin1String(cle), QLatin1String(francais),
            [a = action](const QString& t) { a->setText(t); }, action);
    Commande = new Commande_Apres(ctx, *PanelMain, *this);
    // The after-search command is read from Config at each call, converted by Vers_Unicode.
    Commande->Commande = [this] { return Vers_Unicode(Config.Load_end); };
    Commande->Montre_Statistiques = [this] { Statistiques->setCurrentWidget(TabSheet1); };
    // The tray icon is handed to the search window made at the proxies step.
    if (recherche_)
        recherche_->Icone_Plateau = Icone_Plateau;
}

void TForm1::verifie_cadre() {
    // Measures the frame once, and only on a shown, normal-state window.
    if (cadre_mesure_ || !isVisible() || isMinimized() || isMaximized() || isFullScreen())
        return;
    const QRect g = geometry();
    const QRect f = frameGeometry();
    if (f == g)
        return; // not framed yet, or no window manager
    cadre_mesure_ = true;
    // Frame margins are the differences between the outer and inner rectangles, e.g. inner left
    // 101 against outer left 100 gives a 1 px left margin.
    cadre_ = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                      f.bottom() - g.bottom());
    const QScreen* ecran = screen();
    if (!ecran)
        return;
    const QRect dispo = ecran->availableGeometry();
    // A frame that reaches off the screen moves the window back in, from the last saved place or
    // else the current one.
    if (!dispo.contains(f))
        setGeometry(Place_Pour(dispo, cadre_, derniere_place_.isValid() ? derniere_place_ : g));
}

void TForm1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only an X11 window manager frames the window from outside, a little after it is mapped:
    // look a few times (without one, the frame is the platform's and placing is done).
    if (!cadre_mesure_ && QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Up to 30 checks, 100 ms apart, for about three seconds; the timer deletes itself once
        // the frame is measured or the checks run out.
        auto* t = new QTimer(this);
        t->setInterval(100);
        connect(t, &QTimer::timeout, this, [this, t, n = 0]() mutable {
            verifie_cadre();
            if (cadre_mesure_ || ++n >= 30)
                t->deleteLater();
        });
        t->start();
    }
    if (peinte_)
        return;
    peinte_ = true;
    // First show only: premiere_peinture is queued so the window gets painted before it runs.
    QTimer::singleShot(0, this, [this] { premiere_peinture(); });
}

void TForm1::premiere_peinture() {
    Icone_Plateau->Montre();
    // Only an unattended start goes further: the window hides to the tray and the timed start
    // begins.
    if (!Sans_Surveillance())
        return;
    Icone_Plateau->Cache_Fenetre();
    // The second argument when present, through Vers_Entier; otherwise 0.
    Demarrage->Demarre(args_.size() > 1 ? Vers_Entier(args_.at(1).toLatin1(), 0) : 0);
}

void TForm1::Recherche_Tous_Sites() {
    if (!recherche_)
        return;
    // A "Tous" entry in the site list is selected and searched like any pick; without one, the
    // first site is selected and Recherche_Tous searches every site.
    const int tous = Sites.Elements_UrlBox().indexOf(QByteArray("Tous"));
    if (tous >= 0) {
        Choisit_Site(tous);
        bt_ChercheClick();
        return;
    }
    Choisit_Site(0);
    recherche_->Recherche_Tous();
}

#ifndef VANTREL_NAVIGATEUR
// Without the built-in browser these steps do nothing.
void TForm1::cree_navigateurs() {}
void TForm1::demarre_session() {}
void TForm1::ferme_navigateurs() {}
#endif

} // namespace vantrel
