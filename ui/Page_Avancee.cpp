/*
 * Builds the advanced-settings page from the Controles_Avancee table and ties its controls to the
 * live settings in ctx_.Config. Most boxes and fields write their value the moment they change;
 * the slider, the delay arrows and the results source also emit Reglage_Change. Charge_Reglages
 * fills the controls under the chargement_ guard, so those handlers do not write back what is
 * being loaded, and Sauve_Reglages saves. The commands confirm through Messages, act on the
 * keyword and history stores and report through signals. The start-up entry is written through
 * autostart_, and a failed write becomes a warning.
 */
#include "ui/Page_Avancee.h"

#include "app/C_Config_avance.h"
#include "i18n/Mois.h"
#include "platform/Lanceur.h"
#include "programme/Dossier_Ouvert.h"
#include "search/Fournisseur_Api.h"
#include "store/C_MotClef.h"
#include "store/Erreurs.h"
#include "store/Garde.h"
#include "store/Recherche.h"
#include "store/Texte.h"
#include "ui/Controles.h"
#include "ui/Messages.h"
#include "vues/Contexte.h"
#include "vues/Couleurs.h"
#include "vues/Libelles.h"
#include "vues/TPanneau.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {

using G = Genre_Controle;

// The page, two columns in a vertical scroll area; "Enregistrer la configuration" stays
// below it, always in view.
const Controle Controles_Avancee[] = {
    {"Colonne_Gauche", nullptr, "", "Panel23", G::Colonne, 0, 0},
    {"Colonne_Droite", nullptr, "", "Panel23", G::Colonne, 0, 1},

    {"Groupe_Langue", "Language", "Langue / Language", "Colonne_Gauche", G::Groupe},
    {"combo_langue", nullptr, "", "Groupe_Langue", G::Liste},

    {"Groupe_Historique", "History group", "Historique des positions", "Colonne_Gauche", G::Groupe},
    {"Panel_eff", "Erase all", "Effacer toutes les positions du jour", "Groupe_Historique",
     G::Commande},
    {"Label11", "other research today", "Permet d'effectuer d'autres recherches aujourd'hui.",
     "Groupe_Historique", G::Note},
    {"Panel_optimize", "Clean history", "Nettoyer et optimiser la base de données",
     "Groupe_Historique", G::Commande},
    {"Label12", "decrease the size",
     "Pour diminuer la taille des sauvegardes et accélérer le fonctionnement de Vantrel.",
     "Groupe_Historique", G::Note},
    {"Refus_Optimise", nullptr, "", "Groupe_Historique", G::Note},

    {"Groupe_Recherche", "Search group", "Recherche", "Colonne_Gauche", G::Groupe},
    {"Label15", "Delay beetween", "Délais d'attente de recherches entre 2 mots clés (en secondes)",
     "Groupe_Recherche", G::Libelle},
    {"Edit_tempo_google", nullptr, "", "Groupe_Recherche", G::Saisie, 0},
    {"UpDown2_haut", nullptr, "", "Groupe_Recherche", G::Fleche_Haut, 0},
    {"UpDown2_bas", nullptr, "", "Groupe_Recherche", G::Fleche_Bas, 0},
    {"delai_conseil", nullptr, "", "Groupe_Recherche", G::Libelle, 0},
    {"Modelent", "slow search",
     "Mode de recherche lente : vérifie 10 positions à la fois (utile en cas de discontuité "
     "d'utilisation de Vantrel ou pour avoir une précision maximale)",
     "Groupe_Recherche", G::Case},
    {"Label17", "Maximum number", "Nombre maximum de recherches (configuration globale)",
     "Groupe_Recherche", G::Libelle},
    {"Track_max_global", nullptr, "", "Groupe_Recherche", G::Curseur, 1},
    {"Label_max_global", nullptr, "500", "Groupe_Recherche", G::Libelle, 1},
    {"RechAuto", "Automatic mode",
     "Mode automatique : Étend et relance automatiquement les recherches jusqu'au nombre "
     "maximum configuré",
     "Groupe_Recherche", G::Case},
    {"UseIe", "use IE", "Utiliser Internet Explorer pour effectuer la recherche (plus lent)",
     "Groupe_Recherche", G::Case},
    {"pws", "disable psw", "Désactiver la personnalisation \"pws=0\"", "Groupe_Recherche", G::Case},

    {"Groupe_Mots", "Keywords", "Mots clés", "Colonne_Gauche", G::Groupe},
    {"Panel14", "Configure and save", "Configurer et sauver tous les intervalles de recherches",
     "Groupe_Mots", G::Commande},
    {"Label16", "decrease queries",
     "Permet de diminuer le nombre de recherches à effectuer  |  le mode automatique exécute "
     "cette action",
     "Groupe_Mots", G::Note},
    {"Panel15", "Erase doubloons", "Effacer les mots clés en double", "Groupe_Mots", G::Commande},
    {"Panel18", "Organise all keywords", "Trier les mots clés par ordre alphabétique",
     "Groupe_Mots", G::Commande},

    {"Groupe_Affichage", "Display group", "Affichage et démarrage", "Colonne_Droite", G::Groupe},
    {"AutoRun", "Windows start-up",
     "Au démmarage de Windows : lance Vantrel et met à jour les positions ", "Groupe_Affichage",
     G::Case},
    {"CheckBoxClose", "close", "Fermer Vantrel après la recherche", "Groupe_Affichage", G::Case},
    {"Label32", "shutdown launch", "Execute à la fermeture", "Groupe_Affichage", G::Libelle},
    {"Load_end", nullptr, "", "Groupe_Affichage", G::Saisie, 0},
    {"Explore", nullptr, "...", "Groupe_Affichage", G::Bouton, 0},
    {"CheckBoxNavig", "choix navig", "Utiliser le navigateur interne pour ouvrir les liens ",
     "Groupe_Affichage", G::Case},
    {"ColorB", "Color", "Coloriser les résultats", "Groupe_Affichage", G::Case},
    {"CheckBoxAutoReport", "auto report", "Créer automatiquement les rapports après les recherches",
     "Groupe_Affichage", G::Case},

    {"Panel12", "igoogle", "Compte iGoogle / Google  Analytics", "Colonne_Droite", G::Groupe},
    {"Label_Email", "E-mail", "E-mail", "Panel12", G::Libelle, 0},
    {"edit_email", nullptr, "", "Panel12", G::Saisie, 0},
    {"Label28", "password", "Mot de passe", "Panel12", G::Libelle, 1},
    {"MaskEdit1", nullptr, "", "Panel12", G::Mot_De_Passe, 1},
    {"Check_active_ana", "activate anal", "Activer Analytics ", "Panel12", G::Case},
    {"autoana", "auto anal", "Mise à jour automatique après les recherches", "Panel12", G::Case},
    {"testanalytics7", "MAJ7", "Mise à  jour des 7 derniers jours", "Panel12", G::Commande, 2},
    {"testanalytics31", "MAJ31", "Mise à  jour des 31 derniers jours", "Panel12", G::Commande, 2},
    {"ComboBoxMois", nullptr, "", "Panel12", G::Liste, 3},
    {"testanalyticsuser", "MAJ", "Mise à  jour", "Panel12", G::Commande, 3},
    {"PanelEffAna", "eraseanal", "Efface toutes les données", "Panel12", G::Commande},
    {"Memo6", "explain anal",
     "Fonctionnalitée supplémentaire : Google Analytics\nVantrel peut afficher le nombre de "
     "visiteurs issue de tous les moteurs de recherches\nIl récupere les informations envoyé "
     "par l' API de Google Analytics",
     "Panel12", G::Note},

    {"Panel1", "Proxy", "Proxy", "Colonne_Droite", G::Groupe},
    {"UseProxy", "use proxies", "Utiliser les proxys de la liste", "Panel1", G::Case},
    {"MProxy", "proxy format", "hote port [utilisateur [mot de passe]]", "Panel1", G::Memo},
    {"Memo10", "proxy example", "Exemple : 192.168.0.10 8080 utilisateur motdepasse", "Panel1",
     G::Note},
    {"Labeluncheckie", "uncheck IE", "Désactivez Internet Explorer : Proxy avec IE en test",
     "Panel1", G::Note},

    {"Groupe_Source", "Results source", "Source des résultats", "Colonne_Gauche", G::Groupe},
    {"Label_Source", "results from", "Résultats lus sur", "Groupe_Source", G::Libelle, 0},
    {"ComboSource", nullptr, "", "Groupe_Source", G::Liste, 0},
    {"Label_Fournisseur", "api provider", "Fournisseur", "Groupe_Source", G::Libelle, 1},
    {"ComboFournisseur", nullptr, "", "Groupe_Source", G::Liste, 1},
    {"Label_Cle_Api", "api key", "Clé d'API", "Groupe_Source", G::Libelle, 2},
    {"EditCleApi", nullptr, "", "Groupe_Source", G::Mot_De_Passe, 2},
    {"Label_En_Vol", "api in flight", "Mots clés cherchés à la fois", "Groupe_Source", G::Libelle,
     3},
    {"ComboEnVol", nullptr, "", "Groupe_Source", G::Liste, 3},
    {"Note_Source", "results source note", "", "Groupe_Source", G::Note},

    {"Panel26", "Save configuration", "Enregistrer la configuration", "TabSheet7", G::Commande, 0},
};

} // namespace

// construit must run first: relie and relie_reglages connect to the widgets it creates, including
// the hidden buttons.
Page_Avancee::Page_Avancee(Contexte& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TabSheet7"));
    construit();
    relie();
    relie_reglages();
}

void Page_Avancee::construit() {
    auto* haut = new QVBoxLayout(this);
    haut->setContentsMargins(0, 0, 0, 4);
    // The scroll area holds both columns. Panel23 is its resizable content, so the columns follow
    // the page's width while the horizontal bar stays off.
    auto* defile = new QScrollArea(this);
    defile->setObjectName(QStringLiteral("Defile_Avancee"));
    defile->setWidgetResizable(true);
    defile->setFrameShape(QFrame::NoFrame);
    defile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    haut->addWidget(defile);
    auto* Panel23 = new QWidget;
    Panel23->setObjectName(QStringLiteral("Panel23"));
    defile->setWidget(Panel23);
    auto* grille = new QGridLayout(Panel23);
    grille->setContentsMargins(10, 10, 10, 10);
    grille->setHorizontalSpacing(16);
    grille->setColumnStretch(0, 1);
    grille->setColumnStretch(1, 1);

    // The rows name their parent: "Panel23" for the two columns, and "TabSheet7", this page's own
    // name, for the save command kept below the scroll area.
    const Controles c(Controles_Avancee, *ctx_.Textes, {this, Panel23});
    // prend_controles comes first, because cree_commandes_cachees places its buttons in
    // groupe_affichage_, which prend_controles sets.
    prend_controles(c);
    cree_commandes_cachees();
    habille(c);
    nomme_sources(c);
}

void Page_Avancee::prend_controles(const Controles& c) {
    combo_langue = c.a<QComboBox>("combo_langue");
    Panel_eff = c.a<TPanneau>("Panel_eff");
    Panel_optimize = c.a<TPanneau>("Panel_optimize");
    Refus_Optimise = c.a<QLabel>("Refus_Optimise");
    Edit_tempo_google = c.a<QLineEdit>("Edit_tempo_google");
    UpDown2_haut = c.a<QToolButton>("UpDown2_haut");
    UpDown2_bas = c.a<QToolButton>("UpDown2_bas");
    delai_conseil = c.a<QLabel>("delai_conseil");
    Modelent = c.a<QCheckBox>("Modelent");
    Track_max_global = c.a<QSlider>("Track_max_global");
    Label_max_global = c.a<QLabel>("Label_max_global");
    RechAuto = c.a<QCheckBox>("RechAuto");
    UseIe = c.a<QCheckBox>("UseIe");
    pws = c.a<QCheckBox>("pws");
    Panel14 = c.a<TPanneau>("Panel14");
    Panel15 = c.a<TPanneau>("Panel15");
    Panel18 = c.a<TPanneau>("Panel18");
    AutoRun = c.a<QCheckBox>("AutoRun");
    CheckBoxClose = c.a<QCheckBox>("CheckBoxClose");
    Load_end = c.a<QLineEdit>("Load_end");
    Explore = c.a<QToolButton>("Explore");
    CheckBoxNavig = c.a<QCheckBox>("CheckBoxNavig");
    ColorB = c.a<QCheckBox>("ColorB");
    CheckBoxAutoReport = c.a<QCheckBox>("CheckBoxAutoReport");
    edit_email = c.a<QLineEdit>("edit_email");
    MaskEdit1 = c.a<QLineEdit>("MaskEdit1");
    Check_active_ana = c.a<QCheckBox>("Check_active_ana");
    autoana = c.a<QCheckBox>("autoana");
    PanelEffAna = c.a<TPanneau>("PanelEffAna");
    testanalytics7 = c.a<TPanneau>("testanalytics7");
    testanalytics31 = c.a<TPanneau>("testanalytics31");
    testanalyticsuser = c.a<TPanneau>("testanalyticsuser");
    ComboBoxMois = c.a<QComboBox>("ComboBoxMois");
    UseProxy = c.a<QCheckBox>("UseProxy");
    MProxy = c.a<QPlainTextEdit>("MProxy");
    Panel26 = c.a<TPanneau>("Panel26");
    ComboSource = c.a<QComboBox>("ComboSource");
    ComboFournisseur = c.a<QComboBox>("ComboFournisseur");
    EditCleApi = c.a<QLineEdit>("EditCleApi");
    ComboEnVol = c.a<QComboBox>("ComboEnVol");
    groupe_affichage_ = c["Groupe_Affichage"];
}

// The three buttons are parented to the display group but hidden; their clicked connections in
// relie are what they are for.
void Page_Avancee::cree_commandes_cachees() {
    // The hidden commands of the start-up entry.
    for (auto [b, nom] :
         {std::pair{&Button8, "Button8"}, {&Button6, "Button6"}, {&Button20, "Button20"}}) {
        *b = new QPushButton(QString::fromLatin1(nom), groupe_affichage_);
        (*b)->setObjectName(QString::fromLatin1(nom));
        (*b)->hide();
    }
}

void Page_Avancee::habille(const Controles& c) {
    combo_langue->setMinimumWidth(200);
    Refus_Optimise->setStyleSheet(QStringLiteral("color: rgb(180,60,0)"));
    Refus_Optimise->hide();
    Edit_tempo_google->setReadOnly(true);
    Edit_tempo_google->setFixedWidth(44);
    Edit_tempo_google->setAlignment(Qt::AlignRight);
    delai_conseil->setWordWrap(false);
    delai_conseil->setStyleSheet(QStringLiteral("color: rgb(0,120,0)"));
    // The slider has five positions; affiche_max turns a position into the search maximum through
    // Curseur_Change.
    Track_max_global->setRange(1, 5);
    Track_max_global->setFixedWidth(200);
    QFont fm = Label_max_global->font();
    fm.setBold(true);
    fm.setPointSize(fm.pointSize() + 2);
    Label_max_global->setFont(fm);
    Label_max_global->setWordWrap(false);
    for (const char* nom : {"Label_Email", "Label28"})
        c.a<QLabel>(nom)->setFixedWidth(110);
    MProxy->setFixedHeight(90);
    ComboBoxMois->setMinimumWidth(150);
}

void Page_Avancee::nomme_sources(const Controles& c) {
    // The two sources, named in the interface language.
    ComboSource->addItems({QString(), QString()});
    int i = 0;
    for (const char* cle : {"google pages", "results api"}) {
        ctx_.Textes->Enregistre(
            QString::fromLatin1(cle), {},
            [b = ComboSource, i](const QString& t) { b->setItemText(i, t); }, ComboSource);
        ++i;
    }
    // One item per allowed count, so an item's index is the count minus En_Vol_Min; with a minimum
    // of 1, index 2 stands for 3.
    for (int n = Reglages_Source::En_Vol_Min; n <= Reglages_Source::En_Vol_Max; ++n)
        ComboEnVol->addItem(QString::number(n));
    for (const char* nom : {"Label_Source", "Label_Fournisseur", "Label_Cle_Api", "Label_En_Vol"})
        c.a<QLabel>(nom)->setFixedWidth(150);
    ComboSource->setMinimumWidth(150);
    ComboFournisseur->setMinimumWidth(150);
}

void Page_Avancee::affiche_source() {
    const Reglages_Source& r = ctx_.Config->Source;
    // Under the guard, the combo handlers in relie_reglages write nothing back, including the
    // empty text that clear emits.
    const Garde g(chargement_, true);
    ComboSource->setCurrentIndex(r.Api ? 1 : 0);
    // The built-in providers and the good rows of "api.csv"; the one chosen even when the
    // file has lost it, so that saving does not change it behind the user's back.
    ComboFournisseur->clear();
    QStringList noms;
    // When the providers file cannot be read, the built-in providers are listed instead.
    try {
        for (const Fournisseur_Api& f : Charge_Fournisseurs(ctx_.Dossier_Programme).fournisseurs)
            noms << QString::fromLatin1(f.nom);
    } catch (const ErreurFichier&) {
        for (const Fournisseur_Api& f : Fournisseurs_Integres())
            noms << QString::fromLatin1(f.nom);
    }
    const QString choisi = Vers_Unicode(r.Fournisseur);
    // A saved provider missing from the list is appended, so saving keeps it.
    if (!noms.contains(choisi, Qt::CaseInsensitive))
        noms << choisi;
    ComboFournisseur->addItems(noms);
    // The match is exact but case-insensitive on the escaped name, so "Abc" selects "abc"; max
    // keeps the index at 0 if nothing matches.
    ComboFournisseur->setCurrentIndex(std::max(
        0, static_cast<int>(noms.indexOf(QRegularExpression(
               QRegularExpression::escape(choisi), QRegularExpression::CaseInsensitiveOption)))));
    EditCleApi->setText(QString::fromLatin1(r.Cle));
    // The saved count becomes its row: an En_Vol equal to En_Vol_Min selects the first row.
    ComboEnVol->setCurrentIndex(r.En_Vol - Reglages_Source::En_Vol_Min);
}

// A null box only clears masquemclef_; otherwise the box joins the display group's layout and is
// shown.
void Page_Avancee::Place_Masque(QCheckBox* c) {
    masquemclef_ = c;
    if (!c)
        return;
    Q_ASSERT(c->objectName() == QLatin1String("masquemclef"));
    groupe_affichage_->layout()->addWidget(c);
    c->show();
}

void Page_Avancee::Affiche_Proxies(const QByteArrayList& lignes) {
    QStringList l;
    for (const QByteArray& b : lignes)
        l << Vers_Unicode(b);
    MProxy->setPlainText(l.join(QLatin1Char('\n')));
}

QByteArrayList Page_Avancee::Lignes_Proxies() const {
    QByteArrayList l;
    // Empty lines are skipped and each line is trimmed, so "  host 8080  " followed by blank lines
    // gives the single line "host 8080".
    for (const QString& s : MProxy->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        l << Vers_Ansi(s.trimmed());
    return l;
}

void Page_Avancee::Remplit_Mois(QDate jour) {
    // Named again in each interface language, keeping the chosen month.
    ctx_.Textes->Dates(ComboBoxMois, [this, jour](const QLocale& l) {
        // The chosen row is kept across the rebuild; with no row, the first is chosen.
        const int choisi = std::max(0, ComboBoxMois->currentIndex());
        ComboBoxMois->clear();
        QDate m(jour.year(), jour.month(), 1);
        // Eighteen months back from jour's month, newest first: the first item is the month before
        // jour's, the last the eighteenth before.
        for (int i = 0; i < 18; ++i) {
            m = m.addMonths(-1);
            ComboBoxMois->addItem(Nom_Mois(m, l));
        }
        ComboBoxMois->setCurrentIndex(choisi);
    });
}

int Page_Avancee::Max_Global() const {
    // Read back from the label that affiche_max writes; text that is not a number gives 500.
    return Vers_Entier(Vers_Ansi(Label_max_global->text()), 500);
}

int Page_Avancee::Tempo() const {
    // The delay shown in the read-only field; 0 when it is not a number.
    return Vers_Entier(Vers_Ansi(Edit_tempo_google->text()), 0);
}

QString Page_Avancee::Langue() const {
    // The item data, the language's file name, not the shown name.
    return combo_langue->currentData().toString();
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
    const int doublons = ctx_.Mots->Nombre_Doublons();
    // Only duplicates make it ask first; with none, the erase still runs and reports 0.
    if (doublons > 0 &&
        !Messages::Confirme_Effacement(
            this, ctx_.Textes->Texte_De(QStringLiteral("erase doubloons question")).arg(doublons),
            QStringLiteral("! Attention")))
        return;
    const int k = ctx_.Mots->Efface_Doublons();
    if (ctx_.Mots->Sauve_Auto)
        ctx_.Mots->Sauve();
    emit Mots_Changes();
    // The count picks the wording, shown after the number: 0 gives "keyword found", 1 "keyword
    // found deleted", 3 gives "3 " followed by the text of "keywords found deleted".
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
    // Sorted case-insensitively with the default locale's collation; the store is saved only when
    // it saves automatically.
    QCollator c{QLocale()};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    ctx_.Mots->Trie(c);
    if (ctx_.Mots->Sauve_Auto)
        ctx_.Mots->Sauve();
    emit Mots_Changes();
}

void Page_Avancee::relie() {
    connect(Panel_eff, &TPanneau::clique, this, [this] { Efface_Jour(); });
    connect(Panel_optimize, &TPanneau::clique, this, [this] {
        // The clean-up removes records for good (its copies in "save" aside): ask first,
        // with the rows it would erase counted.
        QString question = ctx_.Textes->Texte_De(QStringLiteral("clean question"));
        // The counts need all three stores; without them the plain question is asked. With counts
        // 2, 1, 0 and 3, the total given is 6.
        if (ctx_.Historique && ctx_.Mots && ctx_.Sites) {
            const Recherche::Bilan_Optimise c =
                ctx_.Historique->Compte_Optimise(*ctx_.Mots, *ctx_.Sites);
            question = ctx_.Textes->Texte_De(QStringLiteral("clean count"))
                           .arg(c.orphelins)
                           .arg(c.sans_mot)
                           .arg(c.vieux)
                           .arg(c.echecs)
                           .arg(c.orphelins + c.sans_mot + c.vieux + c.echecs) +
                       QStringLiteral("\n\n") + question;
        }
        // Only Yes emits the request; the page itself erases nothing here.
        if (Messages::Confirme_Effacement(this, question, QStringLiteral("! Attention")))
            emit Optimise_Demande();
    });
    connect(Panel14, &TPanneau::clique, this, &Page_Avancee::Configure_Demande);
    connect(Panel15, &TPanneau::clique, this, [this] { efface_doublons(); });
    connect(Panel18, &TPanneau::clique, this, [this] { trie(); });
    connect(Explore, &QToolButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), ctx_.Dossier_Programme);
        // One argument of the command line, whatever the name holds.
        if (!f.isEmpty())
            Load_end->setText(Cite_Argument(QDir::toNativeSeparators(f)));
    });
    connect(AutoRun, &QCheckBox::clicked, this, [this] { AutoRunClick(); });
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    // Button20 runs the same erase as Button6.
    connect(Button20, &QPushButton::clicked, this, [this] { Button6Click(); });
    // ColorB's state reaches Couleurs_Changees directly, without the chargement_ check.
    connect(ColorB, &QCheckBox::toggled, this, &Page_Avancee::Couleurs_Changees);
    connect(Panel26, &TPanneau::clique, this, [this] { Sauve_Reglages(); });
    connect(UpDown2_haut, &QToolButton::clicked, this, [this] { UpDown2_Haut(); });
    connect(UpDown2_bas, &QToolButton::clicked, this, [this] { UpDown2_Bas(); });
    connect(Track_max_global, &QSlider::valueChanged, this, [this] {
        // Only user moves update the maximum and notify; during loading, Charge_Reglages calls
        // affiche_max itself.
        if (chargement_)
            return;
        affiche_max();
        emit Reglage_Change();
    });
}

void Page_Avancee::Marque_Recherche_En_Cours(bool en_cours, const QString& raison) {
    recherche_en_cours_ = en_cours;
    // The five data commands are off during a search, with the reason as their tooltip, and come
    // back with an empty tooltip.
    for (TPanneau* p : {Panel_eff, Panel_optimize, Panel14, Panel15, Panel18}) {
        p->setEnabled(!en_cours);
        p->setToolTip(en_cours ? raison : QString());
    }
}

void Page_Avancee::Efface_Jour() {
    const int n = ctx_.Historique->Nombre_Jour();
    if (!Messages::Confirme_Effacement(
            this, ctx_.Textes->Texte_De(QStringLiteral("erase day all")).arg(n),
            QStringLiteral("! Attention")))
        return;
    // The button stays off during the erase. reactive's function sets it back to the opposite of
    // recherche_en_cours_, so a search under way keeps it off.
    Panel_eff->setEnabled(false);
    const A_La_Sortie reactive([this] { Panel_eff->setEnabled(!recherche_en_cours_); });
    ctx_.Historique->Efface_Jour();
    emit Historique_Change();
}

void Page_Avancee::Charge_Reglages() {
    C_Config_avance& c = *ctx_.Config;
    // Dossier->Charge_Config runs before the controls are filled from c.
    ctx_.Dossier->Charge_Config();
    {
        const Garde g(chargement_, true);
        // The slider is set under its own guard so its handler stays silent; affiche_max then runs
        // outside it to refresh the maximum and its label.
        Track_max_global->setValue(c.Track_max_global);
    }
    affiche_max();
    const Garde g(chargement_, true);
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
    affiche_source();
    // Emitted here as well, since setChecked emits nothing when the box already had that state.
    emit Couleurs_Changees(c.Couleurs);
}

void Page_Avancee::Sauve_Reglages() {
    C_Config_avance& c = *ctx_.Config;
    // Only the language and the text fields are copied here; the boxes and the source already
    // write into c as they change.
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
    // Curseur_Change sets Max_Recherche from the position. The label shows that maximum in the
    // colour Couleur_Max gives for it.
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
    // Tempo_Haut changes the live delay and returns its text; the arrows are how the read-only
    // field changes.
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
    // The three text fields write on every change, loading included, which stores the text just
    // loaded.
    connect(Load_end, &QLineEdit::textChanged, this,
            [this](const QString& t) { ctx_.Config->Load_end = Vers_Ansi(t); });
    connect(edit_email, &QLineEdit::textChanged, this,
            [this](const QString& t) { ctx_.Config->edit_email = Vers_Ansi(t); });
    connect(MaskEdit1, &QLineEdit::textChanged, this,
            [this](const QString& t) { ctx_.Config->MaskEdit1 = t; });
    connect(ComboSource, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (chargement_)
            return;
        // Row 1 is the API source, row 0 the results pages.
        ctx_.Config->Source.Api = i == 1;
        emit Reglage_Change();
    });
    connect(ComboFournisseur, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // An empty text, as when the list is cleared, is ignored.
        if (!chargement_ && !t.isEmpty())
            ctx_.Config->Source.Fournisseur = Vers_Ansi(t);
    });
    connect(ComboEnVol, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Row -1 (no selection) is ignored; row r stores r + En_Vol_Min.
        if (!chargement_ && i >= 0)
            ctx_.Config->Source.En_Vol = i + Reglages_Source::En_Vol_Min;
    });
    connect(EditCleApi, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (chargement_)
            return;
        // What a key cannot hold (spaces pasted around it, non-ASCII) is not taken.
        const QByteArray cle = t.trimmed().toUtf8();
        // A key that fails Cle_Valide is stored empty rather than kept.
        ctx_.Config->Source.Cle = Cle_Valide(cle) ? cle : QByteArray();
    });
}

bool Page_Avancee::ecrit_autostart(const std::function<void(const Autostart&)>& ecrit,
                                   bool differe) {
    // Without autostart_, nothing is written and false is returned.
    if (!autostart_)
        return false;
    try {
        ecrit(*autostart_);
        return true;
    } catch (const ErreurFichier& e) {
        QString t = ctx_.Textes->Texte_De(QStringLiteral("autostart failed"));
        // An empty translation falls back to the English text; %1 takes the error's text.
        if (t.isEmpty())
            t = QStringLiteral("The start-up entry could not be written: %1");
        const auto montre = [this, t = t.arg(e.texte())] {
            Messages::Montre(this, t, QStringLiteral("Vantrel"), QMessageBox::Ok,
                             QMessageBox::Warning);
        };
        // With differe, the warning is posted to the event loop, so it appears once the window
        // runs and the caller goes on.
        if (differe)
            QTimer::singleShot(0, this, montre);
        else
            montre();
        return false;
    }
}

void Page_Avancee::Verifie_Autorun() {
    // active stays false when the entry cannot be read, so the box shows unchecked.
    bool active = false;
    // Shown once the window runs: an unattended start goes on meanwhile.
    ecrit_autostart([&active](const Autostart& a) { active = a.Verifie_Autorun(); }, true);
    AutoRun->setChecked(active);
}

void Page_Avancee::AutoRunClick() {
    const bool voulu = AutoRun->isChecked();
    // On failure the box is set from the entry itself: checked only when the entry is non-empty
    // and holds no "close"; with no autostart_, unchecked.
    if (!ecrit_autostart([voulu](const Autostart& a) { a.Coche(voulu); }))
        // The box says what the entry says.
        AutoRun->setChecked(autostart_ && !autostart_->Lit().isEmpty() &&
                            !autostart_->Lit().contains(QLatin1String("close")));
}

void Page_Avancee::Button8Click() {
    // Writes the entry's active form with one trailing space.
    ecrit_autostart([](const Autostart& a) { a.Ecrit(a.Forme_Active() + QLatin1Char(' ')); });
}

void Page_Avancee::Button6Click() {
    ecrit_autostart([](const Autostart& a) { a.Efface(); });
}

} // namespace vantrel
