#include "Page_Avancee.h"

#include "C_Config_avance.h"
#include "C_MotClef.h"
#include "Contexte.h"
#include "Couleurs.h"
#include "Libelles.h"
#include "Messages.h"
#include "Protege.h"
#include "Recherche.h"
#include "TPanneau.h"
#include "Texte.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantrel {

struct Page_Avancee::Interne {};

namespace {

TPanneau* commande(QWidget* parent, int largeur = 300) {
    auto* p = new TPanneau(QString(), parent);
    p->setFixedSize(largeur, 26);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, QColor(230, 234, 242));
    p->setPalette(pal);
    return p;
}

QLabel* note(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: rgb(90,90,90)"));
    return l;
}

QGroupBox* groupe(const QString& titre, QWidget* parent) {
    auto* g = new QGroupBox(titre, parent);
    new QVBoxLayout(g);
    return g;
}

void ajoute(QGroupBox* g, QWidget* w) {
    static_cast<QVBoxLayout*>(g->layout())->addWidget(w);
}

void ajoute(QGroupBox* g, QLayout* l) {
    static_cast<QVBoxLayout*>(g->layout())->addLayout(l);
}

} // namespace

Page_Avancee::Page_Avancee(Contexte& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), d(new Interne) {
    setObjectName(QStringLiteral("TabSheet7"));
    construit();
    relie();
    relie_reglages();
}

Page_Avancee::~Page_Avancee() {
    delete d;
}

void Page_Avancee::construit() {
    Libelles& tx = *ctx_.Textes;
    auto* haut = new QVBoxLayout(this);
    haut->setContentsMargins(0, 0, 0, 0);
    auto* defile = new QScrollArea(this);
    defile->setWidgetResizable(true);
    defile->setFrameShape(QFrame::NoFrame);
    haut->addWidget(defile);
    auto* Panel23 = new QWidget;
    Panel23->setObjectName(QStringLiteral("Panel23"));
    defile->setWidget(Panel23);
    auto* grille = new QGridLayout(Panel23);
    grille->setContentsMargins(10, 10, 10, 10);
    grille->setHorizontalSpacing(16);
    auto* gauche = new QVBoxLayout;
    auto* droite = new QVBoxLayout;
    grille->addLayout(gauche, 0, 0, Qt::AlignTop);
    grille->addLayout(droite, 0, 1, Qt::AlignTop);
    grille->setColumnStretch(0, 1);
    grille->setColumnStretch(1, 1);

    // Language.
    auto* g_langue = groupe(QStringLiteral("Langue / Language"), Panel23);
    combo_langue = new QComboBox(g_langue);
    combo_langue->setObjectName(QStringLiteral("combo_langue"));
    combo_langue->setMinimumWidth(200);
    ajoute(g_langue, combo_langue);
    gauche->addWidget(g_langue);

    // History maintenance.
    auto* g_hist = groupe(QStringLiteral("Historique des positions"), Panel23);
    Panel_eff = commande(g_hist);
    Panel_eff->setObjectName(QStringLiteral("Panel_eff"));
    tx.Enregistre(
        QStringLiteral("Erase all"), QStringLiteral("Effacer toutes les positions du jour"),
        [this](const QString& t) { Panel_eff->setTexte(t); }, Panel_eff);
    ajoute(g_hist, Panel_eff);
    auto* Label11 = note(g_hist);
    tx.Texte(Label11, QStringLiteral("other research today"),
             QStringLiteral("Permet d'effectuer d'autres recherches aujourd'hui."));
    ajoute(g_hist, Label11);
    Panel_optimize = commande(g_hist);
    Panel_optimize->setObjectName(QStringLiteral("Panel_optimize"));
    tx.Enregistre(
        QStringLiteral("Clean history"), QStringLiteral("Nettoyer et optimiser la base de données"),
        [this](const QString& t) { Panel_optimize->setTexte(t); }, Panel_optimize);
    ajoute(g_hist, Panel_optimize);
    auto* Label12 = note(g_hist);
    tx.Texte(Label12, QStringLiteral("decrease the size"),
             QStringLiteral("Pour diminuer la taille des sauvegardes et accélérer le "
                            "fonctionnement de Vantrel."));
    ajoute(g_hist, Label12);
    gauche->addWidget(g_hist);

    // Search settings.
    auto* g_rech = groupe(QStringLiteral("Recherche"), Panel23);
    auto* Label15 = new QLabel(g_rech);
    Label15->setWordWrap(true);
    tx.Texte(Label15, QStringLiteral("Delay beetween"),
             QStringLiteral("Délais d'attente de recherches entre 2 mots clés (en secondes)"));
    ajoute(g_rech, Label15);
    auto* l_tempo = new QHBoxLayout;
    Edit_tempo_google = new QLineEdit(g_rech);
    Edit_tempo_google->setObjectName(QStringLiteral("Edit_tempo_google"));
    Edit_tempo_google->setReadOnly(true);
    Edit_tempo_google->setFixedWidth(44);
    Edit_tempo_google->setAlignment(Qt::AlignRight);
    UpDown2_haut = new QToolButton(g_rech);
    UpDown2_haut->setArrowType(Qt::UpArrow);
    UpDown2_haut->setObjectName(QStringLiteral("UpDown2_haut"));
    UpDown2_haut->setAutoRepeat(true);
    UpDown2_bas = new QToolButton(g_rech);
    UpDown2_bas->setArrowType(Qt::DownArrow);
    UpDown2_bas->setObjectName(QStringLiteral("UpDown2_bas"));
    UpDown2_bas->setAutoRepeat(true);
    delai_conseil = new QLabel(g_rech);
    delai_conseil->setObjectName(QStringLiteral("delai_conseil"));
    delai_conseil->setStyleSheet(QStringLiteral("color: rgb(0,120,0)"));
    l_tempo->addWidget(Edit_tempo_google);
    l_tempo->addWidget(UpDown2_haut);
    l_tempo->addWidget(UpDown2_bas);
    l_tempo->addSpacing(12);
    l_tempo->addWidget(delai_conseil);
    l_tempo->addStretch();
    ajoute(g_rech, l_tempo);

    Modelent = new QCheckBox(g_rech);
    Modelent->setObjectName(QStringLiteral("Modelent"));
    tx.Texte(Modelent, QStringLiteral("slow search"),
             QStringLiteral("Mode de recherche lente : vérifie 10 positions à la fois"));
    ajoute(g_rech, Modelent);

    auto* Label17 = new QLabel(g_rech);
    tx.Texte(Label17, QStringLiteral("Maximum number"),
             QStringLiteral("Nombre maximum de recherches (configuration globale)"));
    ajoute(g_rech, Label17);
    auto* l_max = new QHBoxLayout;
    Track_max_global = new QSlider(Qt::Horizontal, g_rech);
    Track_max_global->setObjectName(QStringLiteral("Track_max_global"));
    Track_max_global->setRange(1, 5);
    Track_max_global->setPageStep(1);
    Track_max_global->setTickPosition(QSlider::TicksBelow);
    Track_max_global->setFixedWidth(200);
    Label_max_global = new QLabel(QStringLiteral("500"), g_rech);
    Label_max_global->setObjectName(QStringLiteral("Label_max_global"));
    QFont fm = Label_max_global->font();
    fm.setBold(true);
    fm.setPointSize(fm.pointSize() + 2);
    Label_max_global->setFont(fm);
    l_max->addWidget(Track_max_global);
    l_max->addSpacing(10);
    l_max->addWidget(Label_max_global);
    l_max->addStretch();
    ajoute(g_rech, l_max);

    RechAuto = new QCheckBox(g_rech);
    RechAuto->setObjectName(QStringLiteral("RechAuto"));
    tx.Texte(RechAuto, QStringLiteral("Automatic mode"),
             QStringLiteral("Mode automatique : Étend et relance automatiquement les "
                            "recherches au nombre maximum configuré"));
    ajoute(g_rech, RechAuto);
    UseIe = new QCheckBox(g_rech);
    UseIe->setObjectName(QStringLiteral("UseIe"));
    tx.Texte(UseIe, QStringLiteral("use IE"),
             QStringLiteral("Utiliser Internet Explorer pour effectuer la recherche (plus lent)"));
    ajoute(g_rech, UseIe);
    pws = new QCheckBox(g_rech);
    pws->setObjectName(QStringLiteral("pws"));
    tx.Texte(pws, QStringLiteral("disable psw"),
             QStringLiteral("Désactiver la personnalisation \"pws=0\""));
    ajoute(g_rech, pws);
    for (QCheckBox* c : {Modelent, RechAuto, UseIe, pws})
        c->setStyleSheet(QStringLiteral("QCheckBox { spacing: 6px }"));
    gauche->addWidget(g_rech);

    // Keyword maintenance.
    auto* g_mots = groupe(QStringLiteral("Mots clés"), Panel23);
    Panel14 = commande(g_mots, 380);
    Panel14->setObjectName(QStringLiteral("Panel14"));
    tx.Enregistre(
        QStringLiteral("Configure and save"),
        QStringLiteral("Configurer et sauver tout intervalles de recherches"),
        [this](const QString& t) { Panel14->setTexte(t); }, Panel14);
    ajoute(g_mots, Panel14);
    auto* Label16 = note(g_mots);
    tx.Texte(Label16, QStringLiteral("decrease queries"),
             QStringLiteral("Permet de diminuer le nombre de recherches à effectuer  |  le "
                            "mode automatique exécute cette action"));
    ajoute(g_mots, Label16);
    Panel15 = commande(g_mots, 380);
    Panel15->setObjectName(QStringLiteral("Panel15"));
    tx.Enregistre(
        QStringLiteral("Erase doubloons"), QStringLiteral("Effacer les mots clef en double"),
        [this](const QString& t) { Panel15->setTexte(t); }, Panel15);
    ajoute(g_mots, Panel15);
    Panel18 = commande(g_mots, 380);
    Panel18->setObjectName(QStringLiteral("Panel18"));
    tx.Enregistre(
        QStringLiteral("Organise all keywords"), QStringLiteral("Trier les "),
        [this](const QString& t) { Panel18->setTexte(t); }, Panel18);
    ajoute(g_mots, Panel18);
    gauche->addWidget(g_mots);
    gauche->addStretch();

    // Display and after-search behaviour.
    auto* g_aff = groupe(QStringLiteral("Affichage et démarrage"), Panel23);
    AutoRun = new QCheckBox(g_aff);
    AutoRun->setObjectName(QStringLiteral("AutoRun"));
    tx.Texte(AutoRun, QStringLiteral("Windows start-up"),
             QStringLiteral("Au démmarage de Windows : lancement de Vantrel et mise à jour "
                            "des positions "));
    ajoute(g_aff, AutoRun);
    CheckBoxClose = new QCheckBox(g_aff);
    CheckBoxClose->setObjectName(QStringLiteral("CheckBoxClose"));
    tx.Texte(CheckBoxClose, QStringLiteral("close"),
             QStringLiteral("Ferme Vantrel après la recherche"));
    ajoute(g_aff, CheckBoxClose);
    auto* Label32 = new QLabel(g_aff);
    tx.Texte(Label32, QStringLiteral("shutdown launch"), QStringLiteral("Execute à la fermeture"));
    ajoute(g_aff, Label32);
    auto* l_cmd = new QHBoxLayout;
    Load_end = new QLineEdit(g_aff);
    Load_end->setObjectName(QStringLiteral("Load_end"));
    Explore = new QToolButton(g_aff);
    Explore->setObjectName(QStringLiteral("Explore"));
    Explore->setText(QStringLiteral("..."));
    l_cmd->addWidget(Load_end);
    l_cmd->addWidget(Explore);
    ajoute(g_aff, l_cmd);
    CheckBoxNavig = new QCheckBox(g_aff);
    CheckBoxNavig->setObjectName(QStringLiteral("CheckBoxNavig"));
    tx.Texte(CheckBoxNavig, QStringLiteral("choix navig"),
             QStringLiteral("Utiliser le navigateur interne pour ouvrir les liens "));
    ajoute(g_aff, CheckBoxNavig);
    ColorB = new QCheckBox(g_aff);
    ColorB->setObjectName(QStringLiteral("ColorB"));
    tx.Texte(ColorB, QStringLiteral("Color"), QStringLiteral("Coloriser les resultats"));
    ajoute(g_aff, ColorB);
    CheckBoxAutoReport = new QCheckBox(g_aff);
    CheckBoxAutoReport->setObjectName(QStringLiteral("CheckBoxAutoReport"));
    tx.Texte(CheckBoxAutoReport, QStringLiteral("auto report"),
             QStringLiteral("Créer automatiquement les rapports après les recherches"));
    ajoute(g_aff, CheckBoxAutoReport);
    colonne_masque_ = g_aff;
    droite->addWidget(g_aff);

    // Analytics account.
    auto* Panel12 = groupe(QString(), Panel23);
    Panel12->setObjectName(QStringLiteral("Panel12"));
    tx.Enregistre(
        QStringLiteral("igoogle"), QStringLiteral("Compte iGoogle / Google  Analytics"),
        [Panel12](const QString& t) { Panel12->setTitle(t); }, Panel12);
    auto* f_ana = new QGridLayout;
    auto* l_mail = new QLabel(QStringLiteral("E-mail"), Panel12);
    edit_email = new QLineEdit(Panel12);
    edit_email->setObjectName(QStringLiteral("edit_email"));
    auto* Label28 = new QLabel(Panel12);
    tx.Texte(Label28, QStringLiteral("password"), QStringLiteral("Mot de passe"));
    MaskEdit1 = new QLineEdit(Panel12);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setEchoMode(QLineEdit::Password);
    f_ana->addWidget(l_mail, 0, 0);
    f_ana->addWidget(edit_email, 0, 1);
    f_ana->addWidget(Label28, 1, 0);
    f_ana->addWidget(MaskEdit1, 1, 1);
    ajoute(Panel12, f_ana);
    Check_active_ana = new QCheckBox(Panel12);
    Check_active_ana->setObjectName(QStringLiteral("Check_active_ana"));
    tx.Texte(Check_active_ana, QStringLiteral("activate anal"),
             QStringLiteral("Activer Analytics "));
    ajoute(Panel12, Check_active_ana);
    autoana =
        new QCheckBox(QStringLiteral("Mise à jour automatique après les recherches"), Panel12);
    autoana->setObjectName(QStringLiteral("autoana"));
    ajoute(Panel12, autoana);
    auto* l_maj = new QHBoxLayout;
    testanalytics7 = commande(Panel12, 200);
    testanalytics7->setObjectName(QStringLiteral("testanalytics7"));
    tx.Enregistre(
        QStringLiteral("MAJ7"), QStringLiteral("Mise à  jour des 7 derniers jours"),
        [this](const QString& t) { testanalytics7->setTexte(t); }, testanalytics7);
    testanalytics31 = commande(Panel12, 200);
    testanalytics31->setObjectName(QStringLiteral("testanalytics31"));
    tx.Enregistre(
        QStringLiteral("MAJ31"), QStringLiteral("Mise à  jour des 31 derniers jours"),
        [this](const QString& t) { testanalytics31->setTexte(t); }, testanalytics31);
    l_maj->addWidget(testanalytics7);
    l_maj->addWidget(testanalytics31);
    l_maj->addStretch();
    ajoute(Panel12, l_maj);
    auto* l_mois = new QHBoxLayout;
    ComboBoxMois = new QComboBox(Panel12);
    ComboBoxMois->setObjectName(QStringLiteral("ComboBoxMois"));
    testanalyticsuser = commande(Panel12, 120);
    testanalyticsuser->setObjectName(QStringLiteral("testanalyticsuser"));
    tx.Enregistre(
        QStringLiteral("MAJ"), QStringLiteral("Mise à  jour"),
        [this](const QString& t) { testanalyticsuser->setTexte(t); }, testanalyticsuser);
    l_mois->addWidget(ComboBoxMois);
    l_mois->addWidget(testanalyticsuser);
    l_mois->addStretch();
    ajoute(Panel12, l_mois);
    PanelEffAna = commande(Panel12, 200);
    PanelEffAna->setObjectName(QStringLiteral("PanelEffAna"));
    tx.Enregistre(
        QStringLiteral("eraseanal"), QStringLiteral("Efface toutes les données"),
        [this](const QString& t) { PanelEffAna->setTexte(t); }, PanelEffAna);
    ajoute(Panel12, PanelEffAna);
    auto* Memo6 = note(Panel12);
    tx.Texte(Memo6, QStringLiteral("explain anal"),
             QStringLiteral("Fonctionnalitée supplémentaire : Google Analytics\nVantrel peut "
                            "afficher le nombre de visiteurs issue de tous les moteurs de "
                            "recherches\nIl récupere les informations envoyé par l' API de "
                            "Google Analytics"));
    ajoute(Panel12, Memo6);
    // The analytics client comes with its own subsystem.
    for (TPanneau* p : {testanalytics7, testanalytics31, testanalyticsuser, PanelEffAna})
        p->setEnabled(false);
    droite->addWidget(Panel12);

    // Proxy list.
    auto* Panel1 = groupe(QStringLiteral("Proxy"), Panel23);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    UseProxy = new QCheckBox(QStringLiteral("Utiliser les proxys de la liste"), Panel1);
    UseProxy->setObjectName(QStringLiteral("UseProxy"));
    ajoute(Panel1, UseProxy);
    MProxy = new QPlainTextEdit(Panel1);
    MProxy->setObjectName(QStringLiteral("MProxy"));
    MProxy->setFixedHeight(90);
    MProxy->setPlaceholderText(QStringLiteral("hote port [utilisateur [mot de passe]]"));
    ajoute(Panel1, MProxy);
    auto* Memo10 = note(Panel1);
    Memo10->setText(QStringLiteral("Exemple : 192.168.0.10 8080 utilisateur motdepasse"));
    ajoute(Panel1, Memo10);
    auto* Labeluncheckie = note(Panel1);
    tx.Texte(Labeluncheckie, QStringLiteral("uncheck IE"),
             QStringLiteral("Désactivez Internet Explorer : Proxy avec IE en test"));
    ajoute(Panel1, Labeluncheckie);
    droite->addWidget(Panel1);

    Panel26 = commande(Panel23, 200);
    Panel26->setObjectName(QStringLiteral("Panel26"));
    Panel26->setTexte(QStringLiteral("Enregistrer la configuration"));
    droite->addWidget(Panel26);
    droite->addStretch();
}

void Page_Avancee::Place_Masque(QCheckBox* c) {
    if (c)
        static_cast<QGroupBox*>(colonne_masque_)->layout()->addWidget(c);
}

void Page_Avancee::Affiche_Proxies(const QByteArrayList& lignes) {
    QStringList l;
    for (const QByteArray& b : lignes)
        l << Vers_Unicode(b);
    MProxy->setPlainText(l.join(QLatin1Char('\n')));
}

QByteArrayList Page_Avancee::Lignes_Proxies() const {
    QByteArrayList l;
    for (const QString& s : MProxy->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        l << Vers_Ansi(s.trimmed());
    return l;
}

void Page_Avancee::Remplit_Mois(QDate jour) {
    ComboBoxMois->clear();
    QDate m(jour.year(), jour.month(), 1);
    for (int i = 0; i < 18; ++i) {
        m = m.addMonths(-1);
        ComboBoxMois->addItem(QLocale().toString(m, QStringLiteral("MMMM yyyy")));
    }
    ComboBoxMois->setCurrentIndex(0);
}

int Page_Avancee::Max_Global() const {
    return Vers_Entier(Vers_Ansi(Label_max_global->text()), 500);
}

int Page_Avancee::Tempo() const {
    return Vers_Entier(Vers_Ansi(Edit_tempo_google->text()), 0);
}

QString Page_Avancee::Langue() const {
    return combo_langue->currentText();
}

bool Page_Avancee::Mode_Auto() const {
    return RechAuto->isChecked();
}

bool Page_Avancee::Auto_Report() const {
    return CheckBoxAutoReport->isChecked();
}

bool Page_Avancee::Auto_Close() const {
    return CheckBoxClose->isChecked();
}

void Page_Avancee::Position_Max(int position) {
    Track_max_global->setValue(position);
}

void Page_Avancee::efface_doublons() {
    const int k = ctx_.Mots->Efface_Doublons();
    if (ctx_.Mots->Sauve_Auto)
        ctx_.Mots->Sauve();
    emit Mots_Changes();
    const QString cle = k == 0   ? QStringLiteral("keyword found")
                        : k == 1 ? QStringLiteral("keyword found deleted")
                                 : QStringLiteral("keywords found deleted");
    Messages::Montre(this, QString::number(k) + QStringLiteral(" ") + ctx_.Textes->Texte_De(cle),
                     QStringLiteral("! Delete"));
}

void Page_Avancee::trie() {
    const QString q = ctx_.Textes->Texte_De(QStringLiteral("Data remain order"));
    if (Messages::Montre(this, q, QStringLiteral("! Attention"),
                         QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    QCollator c{QLocale()};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    ctx_.Mots->Trie(c);
    if (ctx_.Mots->Sauve_Auto)
        ctx_.Mots->Sauve();
    emit Mots_Changes();
}

} // namespace vantrel

namespace vantrel {

void Page_Avancee::relie() {
    connect(Panel_eff, &TPanneau::clique, this, [this] {
        Protege(this, [this] {
            Panel_eff->setEnabled(false);
            ctx_.Historique->Efface_Jour();
            Panel_eff->setEnabled(true);
            emit Historique_Change();
        });
        Panel_eff->setEnabled(true);
    });
    connect(Panel_optimize, &TPanneau::clique, this, &Page_Avancee::Optimise_Demande);
    // Per-keyword depths are switched off (every search goes to the global maximum), so
    // the "configure all intervals" command has nothing to do.
    connect(Panel14, &TPanneau::clique, this, [] {});
    connect(Panel15, &TPanneau::clique, this,
            [this] { Protege(this, [this] { efface_doublons(); }); });
    connect(Panel18, &TPanneau::clique, this, [this] { Protege(this, [this] { trie(); }); });
    connect(Explore, &QToolButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), ctx_.Dossier_Programme);
        if (!f.isEmpty())
            Load_end->setText(QDir::toNativeSeparators(f));
    });
    connect(ColorB, &QCheckBox::toggled, this, &Page_Avancee::Couleurs_Changees);
    connect(Panel26, &TPanneau::clique, this,
            [this] { Protege(this, [this] { Sauve_Reglages(); }); });
    connect(UpDown2_haut, &QToolButton::clicked, this, [this] { UpDown2_Haut(); });
    connect(UpDown2_bas, &QToolButton::clicked, this, [this] { UpDown2_Bas(); });
    connect(Track_max_global, &QSlider::valueChanged, this, [this] {
        if (chargement_)
            return;
        affiche_max();
        emit Reglage_Change();
    });
}

} // namespace vantrel

namespace vantrel {

void Page_Avancee::Charge_Reglages() {
    C_Config_avance& c = *ctx_.Config;
    c.Charge_Reglages(ctx_.Dossier_Programme + QStringLiteral("Conf3.csv"));
    chargement_ = true;
    Track_max_global->setValue(c.Track_max_global);
    chargement_ = false;
    affiche_max();
    chargement_ = true;
    affiche_tempo();
    RechAuto->setChecked(c.Mode_Auto);
    ColorB->setChecked(c.Couleurs);
    Load_end->setText(Vers_Unicode(c.Load_end));
    CheckBoxClose->setChecked(c.CheckBoxClose);
    CheckBoxAutoReport->setChecked(c.CheckBoxAutoReport);
    edit_email->setText(Vers_Unicode(c.edit_email));
    MaskEdit1->setText(c.MaskEdit1);
    autoana->setChecked(c.autoana);
    Check_active_ana->setChecked(c.Check_active_ana);
    Modelent->setChecked(c.Modelent);
    UseIe->setChecked(c.UseIe);
    CheckBoxNavig->setChecked(c.CheckBoxNavig);
    UseProxy->setChecked(c.UseProxy);
    pws->setChecked(c.pws);
    chargement_ = false;
    emit Couleurs_Changees(c.Couleurs);
}

void Page_Avancee::Sauve_Reglages() {
    C_Config_avance& c = *ctx_.Config;
    c.Langue = Vers_Ansi(Langue());
    c.Load_end = Vers_Ansi(Load_end->text());
    c.edit_email = Vers_Ansi(edit_email->text());
    c.MaskEdit1 = MaskEdit1->text();
    c.Sauve_Reglages();
}

void Page_Avancee::Conseil_Delai(int lignes) {
    delai_conseil->setText(
        Texte_Delai_Conseil(ctx_.Textes->Texte_De(QStringLiteral("advice")), lignes));
}

void Page_Avancee::affiche_max() {
    C_Config_avance& c = *ctx_.Config;
    c.Curseur_Change(Track_max_global->value());
    Label_max_global->setText(QString::number(c.Max_Recherche));
    QPalette p = Label_max_global->palette();
    p.setColor(QPalette::WindowText, Vers_QColor(C_Config_avance::Couleur_Max(c.Max_Recherche)));
    Label_max_global->setPalette(p);
}

void Page_Avancee::affiche_tempo() {
    Edit_tempo_google->setText(QString::number(ctx_.Config->Tempo));
}

void Page_Avancee::UpDown2_Haut() {
    Edit_tempo_google->setText(Vers_Unicode(ctx_.Config->Tempo_Haut()));
    emit Reglage_Change();
}

void Page_Avancee::UpDown2_Bas() {
    Edit_tempo_google->setText(Vers_Unicode(ctx_.Config->Tempo_Bas()));
    emit Reglage_Change();
}

void Page_Avancee::relie_reglages() {
    // Each box sets its field of the live settings at once: the search reads them.
    const auto lie = [this](QCheckBox* b, bool C_Config_avance::*champ) {
        connect(b, &QCheckBox::toggled, this, [this, champ](bool on) {
            if (chargement_)
                return;
            ctx_.Config->*champ = on;
            emit Reglage_Change();
        });
    };
    lie(RechAuto, &C_Config_avance::Mode_Auto);
    lie(ColorB, &C_Config_avance::Couleurs);
    lie(CheckBoxClose, &C_Config_avance::CheckBoxClose);
    lie(CheckBoxAutoReport, &C_Config_avance::CheckBoxAutoReport);
    lie(autoana, &C_Config_avance::autoana);
    lie(Check_active_ana, &C_Config_avance::Check_active_ana);
    lie(Modelent, &C_Config_avance::Modelent);
    lie(UseIe, &C_Config_avance::UseIe);
    lie(CheckBoxNavig, &C_Config_avance::CheckBoxNavig);
    lie(UseProxy, &C_Config_avance::UseProxy);
    lie(pws, &C_Config_avance::pws);
    connect(Load_end, &QLineEdit::textChanged, this,
            [this](const QString& t) { ctx_.Config->Load_end = Vers_Ansi(t); });
    connect(edit_email, &QLineEdit::textChanged, this,
            [this](const QString& t) { ctx_.Config->edit_email = Vers_Ansi(t); });
    connect(MaskEdit1, &QLineEdit::textChanged, this,
            [this](const QString& t) { ctx_.Config->MaskEdit1 = t; });
}

} // namespace vantrel
