#include "TForm1.h"

#include "Couleurs.h"
#include "Exemple.h"
#include "Fenetre_Recherche.h"
#include "Hotes.h"
#include "Images.h"
#include "Langue_Fenetre.h"
#include "Langues.h"
#include "Messages.h"
#include "Page_Avancee.h"
#include "Page_Sites.h"
#include "Pompe.h"
#include "Protege.h"
#include "TForm2.h"
#include "TForm3.h"
#include "TPanneau.h"
#include "Texte.h"
#include "Version.h"

#include "Dossier.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#if VANTREL_AVEC_ONGLET_STATS
#include "stats/Onglet_Stats.h"
#include "stats/TPie2.h"
#endif

namespace vantrel {

namespace {

// The pictures of the two big buttons of the statistics page.
QPixmap image_bouton(bool loupe) {
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (loupe) {
        g.setPen(QPen(QColor(0, 0, 79), 3.2));
        g.setBrush(QColor(220, 232, 255));
        g.drawEllipse(QRectF(4, 4, 17, 17));
        g.setPen(QPen(QColor(0, 0, 79), 5, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(19.5, 19.5), QPointF(27, 27));
    } else {
        g.setPen(QPen(QColor(0, 0, 79), 1.5));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(6, 3, 20, 26));
        g.setPen(Qt::NoPen);
        const QColor barres[] = {QColor(0, 150, 0), QColor(220, 140, 0), QColor(200, 0, 0)};
        for (int i = 0; i < 3; ++i) {
            g.setBrush(barres[i]);
            const double h = 6 + i * 4;
            g.drawRect(QRectF(9 + i * 6, 25 - h, 4, h));
        }
    }
    return p;
}

QLabel* etiquette(const QString& t, QWidget* parent, QRect r) {
    auto* l = new QLabel(t, parent);
    l->setGeometry(r);
    return l;
}

} // namespace

TForm1::TForm1(const QString& dossier, const QStringList& args, TForm2* splash)
    : QWidget(nullptr), args_(args) {
    ctx.Dossier_Programme = Dossier_Programme(dossier);
    cree(splash);
}

TForm1::~TForm1() = default;

void TForm1::protege(const std::function<void()>& f) {
    Protege(this, f);
}

void TForm1::Statut(const QString& t) {
    StatusBar->setText(t);
}

void TForm1::cree(TForm2* splash) {
    // 1. Let the splash paint.
    QThread::msleep(1);
    Pompe::Traite();
    QThread::msleep(1);
    // 2-4.
    Langue_Distribution = QStringLiteral("francais");
    ctx.Fermeture = false;
    ctx.Pret = false;
    ctx.Historique = &Historique;
    ctx.Mots = &Mots;
    ctx.Sites = &Sites;
    ctx.Textes = &Textes;
    ctx.Config = &Config;
    ctx.Concurrence = &Concurrence;
    // Every wait of the program keeps the window alive.
    Pompe::Definit([] { QCoreApplication::processEvents(); });
    ctx.LookupText = [this](const QString& cle) {
        return Langues ? Langues->LookupText(cle) : Textes.Texte_De(cle);
    };
    ctx.Statut = [this](const QString& t) { Statut(t); };
    ctx.OpenLink = [](const QString& a) { QDesktopServices::openUrl(QUrl(a)); };

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vantrel"));
    setToolTip(QString());
    setCursor(Images::Curseur());

    Statistiques = new QTabWidget(this);
    Statistiques->setObjectName(QStringLiteral("Statistiques"));
    TabSheet1 = cree_page_statistiques();
    Statistiques->addTab(TabSheet1, QString());
    Textes.Enregistre(
        QStringLiteral("Statistic"), QStringLiteral("Statistiques des positionements"),
        [this](const QString& t) { Statistiques->setTabText(0, t); }, Statistiques);
    cree_page_configuration();
    Statistiques->addTab(TabSheet2, QStringLiteral("Configuration"));
    cree_page_site();
    Statistiques->addTab(TabSheet3, QStringLiteral("Site"));
    // The pages fill the window; the resize rule then places the bottom controls.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Statistiques);
    for (auto [page, contenu] :
         {std::pair<QWidget*, QWidget*>{TabSheet1, PanelMain}, {TabSheet2, Page_sous_config}}) {
        auto* lp = new QVBoxLayout(page);
        lp->setContentsMargins(0, 0, 0, 0);
        lp->addWidget(contenu);
    }
    PanelMain->installEventFilter(this);

    // 7. An unattended start keeps the window hidden.
    // 8.
    Statistiques->setCurrentWidget(TabSheet1);
    Page_sous_config->setCurrentIndex(0);
    Labelcopp->setText(QStringLiteral("Vantrel - version ") + Version_Texte);

    // 9-12: update check, news settings, usage ping and the built-in browser come with
    // their subsystems.
    // 13. Window size.
    const QScreen* ecran = QApplication::primaryScreen();
    const QRect dispo = ecran ? ecran->availableGeometry() : QRect(0, 0, 1280, 1024);
    if (dispo.width() < 1015 || dispo.height() < 725)
        resize(dispo.width() - 4, dispo.height() - 4);
    else
        resize(1015, 731);
    move(dispo.center() - rect().center());

    // 15-16.
    TabSheet7->Remplit_Mois(QDate::currentDate());
    // 15. Competitors.
    protege([this] { Concurrence.Charge(ctx.Dossier_Programme); });
    // 18-19. Settings, then the interface language.
    protege([this] { TabSheet7->Charge_Reglages(); });
    Panel_anal->setActif(Config.Panel_anal == Biseau::bvLowered);
    Langues = new Langue_Fenetre(ctx.Dossier_Programme, Textes, TabSheet7->combo_langue, this);
    Langues->Apres_Changement = [this] { Rafraichit_Statistiques(); };
    Langues->Demarre(Vers_Unicode(Config.Langue), Langue_News(ctx.Dossier_Programme));
    Langues->Lie_Liens(PanelAllStats, MonSite, Labelcopp,
                       [this](const QString& a) { ctx.OpenLink(a); });
    // The advised pace keeps its digit when the language changes.
    Textes.Enregistre(
        QStringLiteral("advice"), QString::fromUtf8("conseillé"),
        [this](const QString&) { TabSheet7->Conseil_Delai(Mots.Nombre()); }, TabSheet7);
    // 21. Proxies, and the host overrides of a test or demo folder.
    Hotes::Charge(ctx.Dossier_Programme);
    recherche_ = std::make_unique<Fenetre_Recherche>(*this);
    protege([this] { recherche_->Proxies.Charge(ctx.Dossier_Programme); });
    TabSheet7->Affiche_Proxies(recherche_->Proxies.Lignes_Proxy);
    connect(TabSheet7->MProxy, &QPlainTextEdit::textChanged, this,
            [this] { recherche_->Proxies.Lignes_Proxy = TabSheet7->Lignes_Proxies(); });
#if VANTREL_AVEC_ONGLET_STATS
    TabSheet7->Place_Masque(Onglet->masquemclef());
#endif
    // 22. Auxiliary files, never overwritten.
    Ecrit_Exemples_Manquants(ctx.Dossier_Programme);

    // 23-26. Position history.
    if (splash) {
        splash->Progres_Min(80);
        splash->Texte(Textes.Texte_De(QStringLiteral("load data")));
        splash->Double_Intervalle();
    }
    protege([this] {
        Historique.Charge_Historique(ctx.Dossier_Programme + QStringLiteral("positions.csv"));
    });
    if (splash) {
        splash->Progres_Min(160);
        splash->Divise_Intervalle();
        splash->Texte(Textes.Texte_De(QStringLiteral("show")) + QStringLiteral("."));
    }
    // 27. Sites and keywords.
    protege([this] {
        Sites.Charge(ctx.Dossier_Programme + QStringLiteral("URL.csv"));
        Sites.Attache_Sites();
        Mots.Charge(ctx.Dossier_Programme + QStringLiteral("MotClef.csv"));
        Mots.Profondeur_Globale = true;
    });
    TabSheet6->Attache_Sites();
    Remplit_UrlBox();
#if VANTREL_AVEC_ONGLET_STATS
    Onglet->Date_Fin_Aujourdhui();
#endif
    if (splash)
        splash->Texte(Textes.Texte_De(QStringLiteral("show")) + QStringLiteral("..."));
    // 29.
    StatusBar->clear();
    if (splash) {
        splash->Progres(240);
        splash->Texte(Textes.Texte_De(QStringLiteral("show")) + QStringLiteral("......"));
    }
    // 30-31.
    Rafraichit_Statistiques();
    TabSheet6->Affiche_Site();
    // 32. Advised delay.
    TabSheet7->Conseil_Delai(Mots.Nombre());
    // 34.
    ctx.Pret = true;
    // 36. The stored interval (this computes the statistics of the selected site).
#if VANTREL_AVEC_ONGLET_STATS
    Onglet->Choisit_Periode(Config.Periode);
#endif
    // 37-39: visit counts, news load and the browser session come with their subsystems.
    // 40.
    redimensionne();

    optimize.setInterval(500000);
    connect(&optimize, &QTimer::timeout, this, [this] {
        if (recherche_ && recherche_->En_Cours())
            return;
        optimize.stop();
        Optimise();
    });
    optimize.start();
    // Intervals of the timers whose subsystems arm them.
    Timerloadrss.setInterval(50);
    Timeraccount.setInterval(1500);
    TimerRefreshRss.setInterval(1730);
    Timer_lance_browser.setInterval(15000);
    TimerRSS.setInterval(13000);
    Timer1.setInterval(500);
    timeAnnulecmd.setInterval(1000);
    Timer_maj.setInterval(1000);
    timerterminate.setInterval(1000);
    Timer_defer_anal.setInterval(1000);
    Timer_1_min_rss.setInterval(15000);

    Form3 = new TForm3(this);
    Form3->hide();
}

QWidget* TForm1::cree_page_statistiques() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
#if VANTREL_AVEC_ONGLET_STATS
    Onglet = new Onglet_Stats(ctx, page);
    PanelMain = Onglet;
#else
    PanelMain = new QWidget(page);
#endif
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    QWidget* m = PanelMain;

    PanelRaport = new TPanneau(QString(), m, TPanneau::Genre::Survol);
    PanelRaport->setObjectName(QStringLiteral("PanelRaport"));
    PanelRaport->setGeometry(3, 3, 54, 46);
    PanelRaport->setImage(image_bouton(false));
    PanelRaport->setToolTip(QStringLiteral("Rapport"));
    Label21 = etiquette(QString(), m, {3, 49, 54, 14});
    Label21->setAlignment(Qt::AlignCenter);
    Textes.Texte(Label21, QStringLiteral("Report"), QStringLiteral("Rapport"));

    bt_Cherche = new TPanneau(QString(), m, TPanneau::Genre::Survol);
    bt_Cherche->setObjectName(QStringLiteral("bt_Cherche"));
    bt_Cherche->setGeometry(60, 3, 54, 46);
    bt_Cherche->setImage(image_bouton(true));
    bt_Cherche->setToolTip(QStringLiteral("Recherche"));
    Label22 = etiquette(QString(), m, {60, 49, 54, 14});
    Label22->setAlignment(Qt::AlignCenter);
    Textes.Texte(Label22, QStringLiteral("Search"), QStringLiteral("Cherche"));
    connect(bt_Cherche, &TPanneau::clique, this, [this] { bt_ChercheClick(); });

    MotEncours = etiquette(QString(), m, {4, 63, 345, 18});
    MotEncours->setObjectName(QStringLiteral("MotEncours"));
    MotEncours->setTextFormat(Qt::PlainText);
    QFont f = MotEncours->font();
    f.setBold(true);
    MotEncours->setFont(f);
    MotEncours->setStyleSheet(QStringLiteral("color: rgb(0,0,79)"));

    BtAnnul = new TPanneau(QStringLiteral("Stop"), m);
    BtAnnul->setObjectName(QStringLiteral("BtAnnul"));
    BtAnnul->setGeometry(2, 82, 75, 20);
    BtAnnul->setCouleurTexte(QColor(170, 0, 0));
    BtAnnul->hide();
    connect(BtAnnul, &TPanneau::clique, this, [this] { BtAnnulClick(); });

    CGauge = new QProgressBar(m);
    CGauge->setObjectName(QStringLiteral("CGauge"));
    CGauge->setGeometry(81, 84, 240, 16);
    CGauge->setTextVisible(true);
    CGauge->hide();

#if VANTREL_AVEC_ONGLET_STATS
    auto* pie = new TPie2(m);
    pie->setBrush(QColor(0, 0, 79));
    pie->setPen(QPen(QColor(0, 0, 79)));
    pie->setAngles(-271, -269);
    Pie = pie;
#else
    Pie = new QWidget(m);
#endif
    Pie->setObjectName(QStringLiteral("Pie"));
    Pie->setGeometry(326, 80, 24, 24);
    Pie->hide();

    // The statistics controls of the left column (dates, intervals, averages) are part of
    // the statistics view.
    Panel_anal = new TPanneau(QStringLiteral("     Analytics"), m, TPanneau::Genre::Bascule);
    Panel_anal->setObjectName(QStringLiteral("Panel_anal"));
    Panel_anal->setGeometry(4, 190, 110, 22);
    Panel_anal->setToolTip(QStringLiteral("unique visitors"));
    Panel_anal->setAlignement(Qt::AlignLeft | Qt::AlignVCenter);
    testanalytics = new TPanneau(QStringLiteral("Mise à jour"), m, TPanneau::Genre::Survol);
    testanalytics->setObjectName(QStringLiteral("testanalytics"));
    testanalytics->setGeometry(120, 190, 100, 22);

    Paneldessous = new QFrame(m);
    Paneldessous->setObjectName(QStringLiteral("Paneldessous"));
    Paneldessous->setGeometry(0, 222, 354, 386);
    static_cast<QFrame*>(Paneldessous)->setFrameShape(QFrame::StyledPanel);

    MonSite = etiquette(QString(), m, {4, 624, 200, 16});
    MonSite->setCursor(Qt::PointingHandCursor);
    MonSite->setStyleSheet(QStringLiteral("color: rgb(0,0,200); text-decoration: underline"));
    Textes.Texte(MonSite, QStringLiteral("Improvement suggestions"),
                 QStringLiteral("Improvement suggestions"));
    Labelcopp = etiquette(QString(), m, {210, 624, 144, 16});
    Labelcopp->setAlignment(Qt::AlignRight);
    Labelgoogleconnect = etiquette(QString(), m, {4, 638, 300, 16});
    StatusBar = etiquette(QStringLiteral(" StatusBar"), m, {1, 654, 354, 18});
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFrameShape(QFrame::StyledPanel);
    StatusBar->setTextFormat(Qt::PlainText);

#if VANTREL_AVEC_ONGLET_STATS
    GridStat = Onglet->findChild<QAbstractItemView*>(QStringLiteral("GridStat"));
    PanelAllStats = Onglet->findChild<QWidget*>(QStringLiteral("PanelAllStats"));
    connect(Onglet, &Onglet_Stats::Periode_Change, this, [this](int p) { Config.Periode = p; });
#else
    // Without the statistics view: a site list and an empty grid in their places.
    UrlBox = new QComboBox(m);
    UrlBox->setObjectName(QStringLiteral("UrlBox"));
    UrlBox->setGeometry(120, 6, 225, 26);
    PanelAllStats = new QWidget(m);
    PanelAllStats->setObjectName(QStringLiteral("PanelAllStats"));
    PanelAllStats->setGeometry(357, 1, 649, 844);
    auto* vue = new QTableView(PanelAllStats);
    vue->setObjectName(QStringLiteral("GridStat"));
    vue->setGeometry(6, 23, 604, 175);
    vue->setModel(new QStandardItemModel(0, 7, vue));
    vue->verticalHeader()->hide();
    GridStat = vue;
#endif
    return page;
}

void TForm1::cree_page_configuration() {
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    Page_sous_config = new QTabWidget(TabSheet2);
    Page_sous_config->setObjectName(QStringLiteral("Page_sous_config"));
    TabSheet6 = new Page_Sites(ctx);
    Page_sous_config->addTab(TabSheet6, QString());
    Textes.Enregistre(
        QStringLiteral("Keywords positions"), QStringLiteral("Positions de mots clefs"),
        [this](const QString& t) { Page_sous_config->setTabText(0, t); }, Page_sous_config);
    TabSheet7 = new Page_Avancee(ctx);
    Page_sous_config->addTab(TabSheet7, QString());
    Textes.Enregistre(
        QStringLiteral("Advanced configurations"), QStringLiteral("Configurations Avancées"),
        [this](const QString& t) { Page_sous_config->setTabText(1, t); }, Page_sous_config);

    TabSheet6->Max_Global = [this] { return TabSheet7->Max_Global(); };
    TabSheet6->Langue_Distribution = [this] { return Langue_Distribution; };
    TabSheet6->Langue = [this] { return TabSheet7->Langue(); };
    TabSheet6->Montre_Aide = [this] {
        Form3->show();
        Form3->raise();
    };
    connect(TabSheet6, &Page_Sites::Sites_Changes, this, [this] {
        Remplit_UrlBox();
        Rafraichit_Statistiques();
    });
    connect(TabSheet6, &Page_Sites::Historique_Change, this, [this] { Rafraichit_Statistiques(); });
    connect(TabSheet6, &Page_Sites::Recherche_Demandee, this, [this] { bt_ChercheClick(); });
    connect(TabSheet7, &Page_Avancee::Mots_Changes, this, [this] {
        TabSheet6->Affiche_Site();
        Rafraichit_Statistiques();
    });
    connect(TabSheet7, &Page_Avancee::Optimise_Demande, this, [this] { Optimise(); });
    connect(TabSheet7, &Page_Avancee::Historique_Change, this,
            [this] { Rafraichit_Statistiques(); });
#if VANTREL_AVEC_ONGLET_STATS
    connect(TabSheet7, &Page_Avancee::Couleurs_Changees, this, [this](bool on) {
        if (Onglet)
            Onglet->Colorier(on);
    });
#endif
}

void TForm1::cree_page_site() {
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto* l = new QLabel(TabSheet3);
    l->setObjectName(QStringLiteral("Navigateur_Absent"));
    l->setGeometry(20, 20, 600, 40);
    l->setText(QStringLiteral("Le navigateur intégré n'est pas encore disponible : les liens "
                              "s'ouvrent dans votre navigateur."));
    l->setWordWrap(true);
}

void TForm1::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    redimensionne();
}

bool TForm1::eventFilter(QObject* o, QEvent* e) {
    if (o == PanelMain && e->type() == QEvent::Resize)
        redimensionne();
    return QWidget::eventFilter(o, e);
}

void TForm1::redimensionne() {
    if (!Statistiques || !StatusBar)
        return;
    const int H = PanelMain->height();
    MonSite->move(MonSite->x(), H - 53);
    Labelcopp->move(Labelcopp->x(), H - 53);
    Labelgoogleconnect->move(Labelgoogleconnect->x(), H - 34);
    StatusBar->move(StatusBar->x(), H - 18);
    Paneldessous->resize(Paneldessous->width(), std::max(40, H - 53 - 4 - Paneldessous->y()));
#if !VANTREL_AVEC_ONGLET_STATS
    PanelAllStats->resize(std::max(100, PanelMain->width() - PanelAllStats->x() - 2),
                          std::max(100, H - 2));
    GridStat->resize(PanelAllStats->width() - 12, GridStat->height());
#endif
}

int TForm1::Site_Choisi() const {
#if VANTREL_AVEC_ONGLET_STATS
    return Onglet->Site_Courant();
#else
    return UrlBox->currentIndex();
#endif
}

void TForm1::Choisit_Site(int i) {
#if VANTREL_AVEC_ONGLET_STATS
    Onglet->Affiche(i);
#else
    UrlBox->setCurrentIndex(i);
#endif
}

void TForm1::Remplit_UrlBox() {
#if VANTREL_AVEC_ONGLET_STATS
    Onglet->Remplit_Sites();
#else
    const int choisi = std::max(0, UrlBox->currentIndex());
    const QSignalBlocker b(UrlBox);
    UrlBox->clear();
    for (const QByteArray& e : Sites.Elements_UrlBox())
        UrlBox->addItem(Vers_Unicode(e));
    UrlBox->setCurrentIndex(std::min(choisi, UrlBox->count() - 1));
#endif
}

void TForm1::Rafraichit_Statistiques() {
#if VANTREL_AVEC_ONGLET_STATS
    Onglet->Rafraichit();
#endif
}

void TForm1::bt_ChercheClick() {
    if (recherche_)
        protege([this] { recherche_->bt_ChercheClick(); });
}

void TForm1::BtAnnulClick() {
    if (recherche_)
        recherche_->BtAnnulClick();
}

void TForm1::Optimise() {
    // A running search refuses the clean-up.
    if (CGauge->isVisible() || (recherche_ && recherche_->En_Cours()))
        return;
    protege([this] {
        Historique.Optimise(Mots, Sites);
        TabSheet6->Affiche_Site();
        Rafraichit_Statistiques();
    });
}

void TForm1::closeEvent(QCloseEvent* e) {
    if (recherche_ && recherche_->En_Cours()) {
        recherche_->BtAnnulClick();
        Pompe::Pause(1000);
    }
    ctx.Pret = false;
    ctx.Fermeture = true;
    for (QTimer* t : {&Timerloadrss, &Timeraccount, &TimerRefreshRss, &Timer_lance_browser,
                      &TimerRSS, &Timer1, &timeAnnulecmd, &Timer_maj, &timerterminate, &optimize,
                      &Timer_defer_anal, &Timer_1_min_rss})
        t->stop();
    if (!ferme_) {
        ferme_ = true;
        // The proxy list is saved first; a failure there is not reported.
        try {
            if (recherche_)
                recherche_->Proxies.Sauve();
        } catch (const std::exception&) {
        }
        protege([this] {
            Config.Panel_anal = Panel_anal->actif() ? Biseau::bvLowered : Biseau::bvRaised;
            TabSheet7->Sauve_Reglages();
        });
        protege([this] { recherche_->Sauve_A_La_Fermeture(); });
        protege([this] { Recherche::Sauvegarde(ctx.Dossier_Programme); });
    }
    e->accept();
}

} // namespace vantrel
