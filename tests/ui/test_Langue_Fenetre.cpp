/*
 * Checks how Langue_Fenetre relabels a small set of controls whose captions are registered in a
 * Libelles under an English key with a French default. Demarre fills the combo box and applies a
 * saved, default or system language. Each later pick goes through the combo's activated signal,
 * which relabels every registered control and calls Apres_Changement. Language files are
 * tab-separated key/text rows written with Fichier_Langue, and one appears in the list only after
 * the next Demarre. Captions must be registered before Langue_Fenetre is built, since SetUp does
 * it in that order.
 */
#include "Impression.h"
#include "i18n/Langues.h"
#include "i18n/Mois.h"
#include "ui/Langue_Fenetre.h"
#include "vues/Libelles.h"
#include "vues/TPanneau.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

using namespace vantrel;

namespace {

// A few captions registered the way the window registers its own.
class Langue_Fenetre_Test : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // Ends with '/' so that the language and file paths can be built by appending names.
    QString dossier = tmp.path() + '/';
    // Parent of every control below: the raw pointers are owned by w and deleted with it.
    QWidget w;
    Libelles textes;
    QComboBox* combo = new QComboBox(&w);
    QPushButton* Panel2 = new QPushButton(&w);
    QLabel* panel_moy7 = new QLabel(&w);
    QLabel* Pan_3a = new QLabel(&w);
    QLabel* Panel10 = new QLabel(&w);
    QPlainTextEdit* Memo6 = new QPlainTextEdit(&w);
    // Declared after w and textes, so it is destroyed before the controls and captions it works
    // on.
    std::unique_ptr<Langue_Fenetre> langue;
    // Counts calls of Apres_Changement.
    int changements = 0;

    void SetUp() override {
        textes.Texte(Panel2, "Save", "Sauver");
        // The fourth argument goes before the text and the fifth after it, as "7 jours" and " 3
        // ans" below show.
        textes.Texte(panel_moy7, "days", "Jours", "7 ");
        textes.Texte(Pan_3a, "year", "an", " 3 ", "s");
        // Bulle sets the tooltip rather than the caption, as the toolTip() checks show.
        textes.Bulle(Panel10, "See statistics", "Voir les statistiques");
        // The text for this key reaches Memo6 only through the given setter.
        textes.Enregistre(
            "explain anal", "", [this](const QString& t) { Memo6->setPlainText(t); }, Memo6);
        // A text with no control, read back later with Texte_De.
        textes.Defaut("try again", QString::fromUtf8("Erreur! réessayer dans quelques heures"));
        langue = std::make_unique<Langue_Fenetre>(dossier, textes, combo);
        // Set after construction, so nothing done by the constructor can count as a change.
        langue->Apres_Changement = [this] { ++changements; };
    }

    // Acts like a user's pick: setCurrentIndex alone does not emit activated, so the signal is
    // emitted by hand. Item data holds the file name, and the item text holds the shown name.
    void choisit(const QString& nom) {
        const int i = combo->findData(nom);
        ASSERT_GE(i, 0) << nom.toStdString();
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }

    // Writes raw bytes, with no encoding applied; the file is closed when f goes out of scope.
    void ecrit(const QString& langue_, const QByteArray& octets) {
        QFile f(Fichier_Langue(dossier, langue_));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
};

} // namespace

TEST_F(Langue_Fenetre_Test, StartUpFillsTheListAndAppliesTheChosenLanguage) {
    langue->Demarre("francais", "english");
    // With no language file in the folder, the list holds only the 5 built-in languages.
    EXPECT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->currentData().toString(), "francais");
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("Français")) << "shown as written";
    EXPECT_EQ(langue->Langue(), "francais");
    EXPECT_EQ(Panel2->text(), "Sauver");
    EXPECT_EQ(panel_moy7->text(), "7 jours");
    EXPECT_EQ(Pan_3a->text(), " 3 ans");
    // The table's text for this key holds backslash-n pairs, giving three blocks.
    EXPECT_EQ(Memo6->blockCount(), 3) << "backslash-n pairs become separate lines";
    EXPECT_EQ(changements, 0) << "start-up does not rebuild the display";
    // A key no control shows is still asked of the table.
    EXPECT_EQ(langue->LookupText("HOUR"), "heure");
}

// "English" matches no entry exactly, so the language ends up as the second argument, "english".
TEST_F(Langue_Fenetre_Test, ChangingTheLanguageRelabelsEverythingAndRebuildsTheDisplay) {
    langue->Demarre("English", "english");
    EXPECT_EQ(langue->Langue(), "english") << "a saved name differing in case is no match";
    EXPECT_EQ(Panel2->text(), "Save");

    // One pick updates captions, prefixed and suffixed texts, tooltips and control-less defaults
    // alike.
    choisit("espanol");
    EXPECT_EQ(langue->Langue(), "espanol");
    EXPECT_EQ(Panel2->text(), "Guardar");
    EXPECT_EQ(panel_moy7->text(), QString::fromUtf8("7 días"));
    EXPECT_EQ(Pan_3a->text(), QString::fromUtf8(" 3 años"));
    EXPECT_EQ(Panel10->toolTip(),
              QString::fromUtf8("Ver las estadísticas: globales / por palabra clave"));
    EXPECT_EQ(textes.Texte_De("try again"),
              QString::fromUtf8("¡Error! Vuelva a intentarlo dentro de unas horas"));
    // Each pick calls Apres_Changement once, so two picks give 2.
    EXPECT_EQ(changements, 1);

    choisit("francais");
    EXPECT_EQ(Panel2->text(), "Sauver");
    EXPECT_EQ(changements, 2);
}

// Row "SAVE" still labels the control registered as "Save", and "\N" becomes a line break. "year"
// is absent, so Pan_3a keeps only its prefix and suffix: " 3 " + "" + "s" = " 3 s".
TEST_F(Langue_Fenetre_Test, UserLanguageDefinesItsKeysAndEmptiesTheRest) {
    langue->Demarre("francais", "");
    ecrit("portugues", "Tradutor: um utilizador\r\nSAVE\tGuardar\r\ndays\tdias\r\n"
                       "explain anal\tuma\\Nduas\r\n");
    // The list is filled at start-up: a file added later appears at the next start.
    EXPECT_EQ(combo->findData("portugues"), -1);
    // A second Demarre rescans the folder, so the new file is now in the list.
    langue->Demarre("francais", "");
    choisit("portugues");
    EXPECT_EQ(Panel2->text(), "Guardar");
    EXPECT_EQ(panel_moy7->text(), "7 dias");
    EXPECT_EQ(Pan_3a->text(), " 3 s");
    EXPECT_EQ(Panel10->toolTip(), "");
    EXPECT_EQ(Memo6->toPlainText(), "uma\nduas");
    EXPECT_EQ(textes.Texte_De("try again"), "");
    EXPECT_EQ(langue->LookupText("hour"), "");
}

// Only checks that French links are web addresses and that English ones differ.
TEST_F(Langue_Fenetre_Test, LinksFollowTheLanguage) {
    langue->Demarre("francais", "");
    const QString fr = langue->Adresse_Lien("FAQurl");
    choisit("english");
    const QString en = langue->Adresse_Lien("FAQurl");
    EXPECT_TRUE(fr.startsWith("http")) << fr.toStdString();
    EXPECT_NE(fr, en);
}

// Lie_Liens makes helplegend a child of the first widget, placed at (425, 301). Clicking any of
// the three widgets passes the current language's link to the opener. The links are looked up at
// click time, so the second pass gets English targets without linking again.
TEST_F(Langue_Fenetre_Test, HelpLinksOpenTheCurrentLanguagesPages) {
    QWidget PanelAllStats(&w);
    QLabel MonSite(&w);
    QLabel Labelcopp(&w);
    QStringList ouvertes;
    langue->Lie_Liens(&PanelAllStats, &MonSite, &Labelcopp,
                      [&](const QString& a) { ouvertes << a; });
    ASSERT_NE(langue->helplegend, nullptr);
    EXPECT_EQ(langue->helplegend->parentWidget(), &PanelAllStats);
    EXPECT_EQ(langue->helplegend->pos(), QPoint(425, 301));
    // Sends only a left-button release at (2, 2); no press precedes it.
    const auto clic = [](QWidget* cible) {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cible, &e);
    };
    for (const char* nom : {"francais", "english"}) {
        SCOPED_TRACE(nom);
        if (QString::fromLatin1(nom) == "francais")
            langue->Demarre("francais", "");
        else
            choisit("english");
        ouvertes.clear();
        for (QWidget* x : {static_cast<QWidget*>(langue->helplegend),
                           static_cast<QWidget*>(&MonSite), static_cast<QWidget*>(&Labelcopp)})
            clic(x);
        EXPECT_EQ(ouvertes, QStringList({langue->LookupText("FAQurl"), langue->LookupText("help"),
                                         langue->LookupText("Copyrigth")}));
    }
    // The loop ended on English, so the legend and the FAQ link are the English ones.
    EXPECT_EQ(langue->helplegend->text(), "legend / help");
    EXPECT_TRUE(ouvertes.first().contains("/en/"));
}

// With empty saved and default names, Demarre picks from the locale it is given. Spanish and
// English have their own tables. Dutch has none, so it falls back to francais, even though
// aragones comes first in the list.
TEST_F(Langue_Fenetre_Test, FirstStartSpeaksTheSystemLanguage) {
    // Created here because ecrit writes into the folder before any Demarre has run.
    QDir().mkpath(Dossier_Langues(dossier));
    ecrit("aragones", "Save\tAlzar\r\n"); // listed before the built-in names
    struct Cas {
        QLocale systeme;
        const char* langue;
        const char* Panel2;
    };
    const std::vector<Cas> cas = {
        {QLocale(QLocale::Spanish, QLocale::Spain), "espanol", "Guardar"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "english", "Save"},
        {QLocale(QLocale::Dutch, QLocale::Netherlands), "francais", "Sauver"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.langue);
        // The third argument stands in for the system locale.
        langue->Demarre("", "", c.systeme);
        EXPECT_EQ(langue->Langue(), c.langue);
        EXPECT_EQ(combo->currentData().toString(), c.langue);
        EXPECT_EQ(Panel2->text(), c.Panel2);
    }
}

// Controls registered without a French default take the French built-in table's text at once.
// Later, a file without a key takes that key from the built-in table of the same name: espanol has
// one. deutsch and portugues get the English text for these keys.
TEST_F(Langue_Fenetre_Test, TextsTheFileLacksComeFromTheTableOfTheSameName) {
    // Group titles, tabs, hints, window captions and panels registered without a default.
    QGroupBox groupe(&w);
    QTabWidget onglets(&w);
    onglets.addTab(new QWidget, QString());
    QWidget aide;
    QLineEdit adresse(&w);
    TPanneau Panel26(QString(), &w);
    textes.Titre(&groupe, "History group");
    textes.Onglet(&onglets, 0, "Configuration");
    textes.Fenetre(&aide, "help picture");
    textes.Indication(&adresse, "example address");
    // An empty default with a "> " prefix gives "> Enregistrer la configuration".
    textes.Texte(&Panel26, "Save configuration", QString(), "> ");
    EXPECT_EQ(groupe.title(), "Historique des positions") << "the French built-in default";
    EXPECT_EQ(Panel26.texte(), "> Enregistrer la configuration");
    EXPECT_EQ(textes.Texte_De("nothing to search"),
              QString::fromUtf8("Rien à rechercher : aucun site ou aucun mot clé"))
        << "a key nobody registered, before any language";

    // The files are written after this start and listed only by the following Demarre.
    langue->Demarre("francais", "");
    // Files as an earlier program wrote them: without the appended keys.
    ecrit("espanol", "Save\tGuardar\r\n");
    ecrit("deutsch", "Save\tSpeichern\r\n");
    ecrit("portugues", "Save\tGuardar\r\n");
    langue->Demarre("francais", "");
    struct Cas {
        const char* langue;
        const char* groupe;
        const char* onglet;
        const char* aide;
        const char* adresse;
    };
    const std::vector<Cas> cas = {
        {"espanol", "Historial de posiciones", "Configuración",
         "Ejemplo: número de perfil de Analytics", "www.ejemplo.es"},
        {"deutsch", "Position history", "Configuration", "Example: Analytics profile number",
         "www.example.com"},
        {"portugues", "Position history", "Configuration", "Example: Analytics profile number",
         "www.example.com"},
        {"francais", "Historique des positions", "Configuration",
         "Exemple : numéro de profil Analytics", "www.exemple.fr"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.langue);
        choisit(c.langue);
        EXPECT_EQ(groupe.title(), QString::fromUtf8(c.groupe));
        EXPECT_EQ(onglets.tabText(0), QString::fromUtf8(c.onglet));
        EXPECT_EQ(aide.windowTitle(), QString::fromUtf8(c.aide));
        EXPECT_EQ(adresse.placeholderText(), QString::fromUtf8(c.adresse));
    }
    // Save comes from the file, while the tooltip key is absent and so becomes empty.
    choisit("portugues");
    EXPECT_EQ(Panel2->text(), "Guardar");
    EXPECT_EQ(Panel10->toolTip(), "") << "keys of the first rows: absent means empty";

    // Puts the French defaults back on registered controls and on control-less keys alike.
    textes.Applique_Defauts();
    EXPECT_EQ(groupe.title(), "Historique des positions");
    EXPECT_EQ(textes.Texte_De("nothing to search"),
              QString::fromUtf8("Rien à rechercher : aucun site ou aucun mot clé"));
}

// The QDateEdit form of Dates makes the calendar name months in the interface language. The combo
// form calls its refill callback once at registration and again on each change.
TEST_F(Langue_Fenetre_Test, MonthsFollowTheInterfaceLanguage) {
    QDateEdit date(&w);
    date.setCalendarPopup(true);
    date.setDisplayFormat("dd/MM/yyyy");
    // The date's day and month here and the callback's first day of the month are what the checks
    // read back.
    date.setDate(QDate(2026, 11, 14));
    textes.Dates(&date);
    QComboBox ComboBoxMois(&w);
    int appels = 0;
    textes.Dates(&ComboBoxMois, [&](const QLocale& l) {
        ++appels;
        ComboBoxMois.clear();
        ComboBoxMois.addItem(Nom_Mois(QDate(2026, 11, 1), l));
    });
    EXPECT_EQ(appels, 1) << "filled at once";
    EXPECT_EQ(ComboBoxMois.itemText(0), "novembre 2026");
    // Refills too: 1 at registration + 1 here + 3 picks = 5 calls.
    langue->Demarre("francais", "");
    struct Cas {
        const char* langue;
        const char* mois;
        const char* calendrier;
    };
    const std::vector<Cas> cas = {
        {"english", "November 2026", "November"},
        {"espanol", "noviembre 2026", "noviembre"},
        {"francais", "novembre 2026", "novembre"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.langue);
        choisit(c.langue);
        EXPECT_EQ(ComboBoxMois.itemText(0), c.mois);
        EXPECT_EQ(ComboBoxMois.count(), 1);
        // "qt_calendar_monthbutton" is the object name Qt gives the month button inside
        // QCalendarWidget.
        auto* bouton = date.calendarWidget()->findChild<QToolButton*>("qt_calendar_monthbutton");
        ASSERT_NE(bouton, nullptr);
        EXPECT_EQ(bouton->text(), c.calendrier);
        // The explicit display format keeps the date digits the same in every language.
        EXPECT_EQ(date.text(), "14/11/2026") << "the format stays";
    }
    EXPECT_EQ(appels, 5);
}

// The list shows each language's name as written, and a user file such as deutsch shows its file
// name. Qt's own button texts follow the language, and languages without their own Qt texts show
// the English ones.
TEST_F(Langue_Fenetre_Test, TheListShowsNamesAsWrittenAndQtTextsFollowTheLanguage) {
    langue->Demarre("francais", "");
    struct Cas {
        const char* langue;
        const char* affiche;
        const char* oui; // Qt's own Yes button
        const char* non;
    };
    for (const Cas& c : std::vector<Cas>{{"espanol", "Español", "&Sí", "&No"},
                                         {"english", "English", "&Yes", "&No"},
                                         {"deutsch", "deutsch", "&Yes", "&No"},
                                         {"francais", "Français", "&Oui", "&Non"}}) {
        SCOPED_TRACE(c.langue);
        choisit(QString::fromLatin1(c.langue));
        EXPECT_EQ(langue->Langue(), QString::fromLatin1(c.langue)) << "the file keeps its name";
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.affiche));
        // Built anew for each case, so its buttons take the language in force at creation.
        QMessageBox b(QMessageBox::Question, {}, {}, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(b.button(QMessageBox::Yes)->text(), QString::fromUtf8(c.oui));
        EXPECT_EQ(b.button(QMessageBox::No)->text(), QString::fromUtf8(c.non));
    }
}
