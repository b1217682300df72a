/*
 * Tests that drive the main window on a temporary folder through the Fenetre_Test fixture. Each
 * test seeds CSV files with ecrit, builds the window with ouvre into f, and then works its pages
 * as a user would, either with QTest key and mouse events or by calling a button's clic. It then
 * checks the widgets, the in-memory tables (Mots, Sites, Historique) and the files read back with
 * lit. Message boxes are captured in boites and answered with reponse. That lets each test check a
 * question's text, buttons and default, and choose which branch runs.
 */
#include "Fenetre_Test.h"
#include "ui/Langue_Fenetre.h"

#include "app/C_Config_avance.h"
#include "platform/Pompe.h"
#include "ui/Editeur_MotsClefs.h"
#include "ui/Page_Avancee.h"
#include "ui/Page_Sites.h"
#include "vues/TPanneau.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <stdexcept>

using namespace vantrel;
using vantrel::test::Fenetre_Test;

namespace {

// Ends every string with CRLF, the last one included, so {"a", "b"} gives "a\r\nb\r\n" and an
// empty list gives an empty array.
QByteArray lignes(std::initializer_list<const char*> l) {
    QByteArray r;
    for (const char* x : l)
        r += QByteArray(x) + "\r\n";
    return r;
}

// Types text, accented letters included (keyClicks only knows ASCII).
void tape(QWidget* w, const QString& texte) {
    // One key click per character, carrying the character as event text with Key_unknown. The line
    // edit inserts that text, so "é" goes in as one character.
    for (QChar c : texte)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

// With no data files, opening writes the example and language files and still builds 50 site tabs.
TEST_F(Fenetre_Test, EmptyFolderStartsWithDefaultsAndAnEmptyGrid) {
    ouvre();
    for (const char* nom : {"exemple_fr.rtf", "exemple_en.rtf", "lang/francais.csv"}) {
        SCOPED_TRACE(nom);
        EXPECT_TRUE(QFile::exists(dossier + QString::fromLatin1(nom)));
    }
    ASSERT_NE(f->GridStat, nullptr);
    EXPECT_EQ(f->GridStat->model()->rowCount(), 0);
    EXPECT_TRUE(f->ctx.Pret);
    EXPECT_EQ(f->Sites.Nombre(), 50);
    // Tab labels pad the numbers 1 to 9 with a leading space, so " Url 1" is as wide as "Url 10".
    QTabWidget* config = f->TabSheet6->Config;
    ASSERT_EQ(config->count(), 50);
    EXPECT_EQ(config->tabText(0), QStringLiteral(" Url 1"));
    EXPECT_EQ(config->tabText(9), QStringLiteral("Url 10"));
    EXPECT_EQ(config->tabText(49), QStringLiteral("Url 50"));
    // Settings of an empty file: maximum 500 in red, pace 0.
    EXPECT_EQ(f->TabSheet7->Label_max_global->text(), QStringLiteral("500"));
    // Slider index 4 is the 500 shown above. Elsewhere, Position_Max maps 1, 2, 3 and 5 to 100,
    // 200, 300 and 1000.
    EXPECT_EQ(f->TabSheet7->Track_max_global->value(), 4);
    EXPECT_EQ(f->TabSheet7->Edit_tempo_google->text(), QStringLiteral("0"));
    EXPECT_TRUE(f->TabSheet7->Modelent->isChecked());
    // Only the trailing new-keyword line, no site pattern yet.
    EXPECT_EQ(f->TabSheet6->Panel_mot_clef->Nb_Lignes(), 1);
    // The cancel button and the progress gauge stay hidden while no search runs.
    EXPECT_FALSE(f->BtAnnul->isVisible());
    EXPECT_FALSE(f->CGauge->isVisible());
}

TEST_F(Fenetre_Test, TypedKeywordIsSavedByEnregistre) {
    ecrit(QStringLiteral("URL.csv"), lignes({"www.exemple.fr\t1\t12345678"}));
    ouvre();
    Page_Sites* p = f->TabSheet6;
    Editeur_MotsClefs* e = p->Panel_mot_clef;
    ASSERT_EQ(e->Nb_Lignes(), 1);
    // The accented keyword goes through tape because keyClicks cannot type it.
    tape(e->Ligne(0).edit, QStringLiteral("chaussures été"));
    // The typed line became a keyword line and a new trailing line follows.
    ASSERT_EQ(e->Nb_Lignes(), 2);
    // The new trailing line shows depth 50 and "-" for its position, since the history has no row
    // for it.
    EXPECT_EQ(e->Ligne(1).profondeur->text(), QStringLiteral("50"));
    EXPECT_EQ(e->Ligne(1).position->text(), QStringLiteral("-"));
    EXPECT_EQ(f->Mots.Nombre(), 1);
    EXPECT_TRUE(p->Modifie());
    // The keyword lives only in Mots until the page is saved.
    EXPECT_FALSE(QFile::exists(dossier + QStringLiteral("MotClef.csv")));

    p->Panel2->clic();
    // The file is written as Latin-1, so é is the single byte \xe9. The row has ten tab-separated
    // fields: keyword, site, the stored "3", then seven empty fields, ending in CRLF.
    EXPECT_EQ(lit(QStringLiteral("MotClef.csv")),
              QByteArray("chaussures \xe9t\xe9\twww.exemple.fr\t3\t\t\t\t\t\t\t\r\n"));
    EXPECT_FALSE(p->Modifie());
}

TEST_F(Fenetre_Test, EditorLinesFollowTheKeywordRules) {
    ecrit(QStringLiteral("URL.csv"), lignes({"a.fr\t1", "b.fr\t1"}));
    ecrit(QStringLiteral("MotClef.csv"),
          lignes({"un\ta.fr\t0", "deux\tb.fr\t5", "trois\ta.fr\t7"}));
    ecrit(QStringLiteral("positions.csv"),
          lignes({"14/03/2024\t7\tun\ta.fr", "14/03/2024\t1050\ttrois\ta.fr"}));
    ouvre();
    Editeur_MotsClefs* e = f->TabSheet6->Panel_mot_clef;
    ASSERT_EQ(e->Nb_Lignes(), 3);
    EXPECT_EQ(e->Ligne(0).edit->text(), QStringLiteral("un"));
    EXPECT_EQ(e->Ligne(0).position->text(), QStringLiteral("7"));
    EXPECT_EQ(e->Ligne(1).profondeur->text(), QStringLiteral("500"));
    EXPECT_EQ(e->Ligne(1).position->text(), QStringLiteral(">1000"));
    // The trailing line's mot is one past the last row, here 3, equal to Mots.Nombre().
    EXPECT_EQ(e->Ligne(2).mot, 3);

    // Emptying the site's last keyword: its line becomes the new-keyword line and the
    // focus goes to the keyword before it.
    f->Statistiques->setCurrentWidget(f->TabSheet2);
    // The window is activated and another page shown so that focus can move and focusWidget can be
    // checked.
    f->activateWindow();
    e->Ligne(1).edit->setFocus();
    e->Ligne(1).edit->selectAll();
    // Selecting all and pressing Delete empties "trois".
    QTest::keyClick(e->Ligne(1).edit, Qt::Key_Delete);
    // Lets queued events run, so the editor's line and focus changes land before the checks.
    QCoreApplication::processEvents();
    ASSERT_EQ(e->Nb_Lignes(), 2);
    // The emptied row stays in Mots with an empty keyword rather than being removed, so the count
    // stays 3.
    EXPECT_TRUE(f->Mots.Lit(2, 0).isEmpty());
    EXPECT_EQ(e->Ligne(1).mot, f->Mots.Nombre());
    EXPECT_EQ(e->Ligne(1).profondeur->text(), QStringLiteral("50"));
    EXPECT_EQ(f->focusWidget(), e->Ligne(0).edit);
    // The cursor ends at the end of "un", which has two characters.
    EXPECT_EQ(e->Ligne(0).edit->cursorPosition(), 2);

    // Typing again there appends one row and leaves the emptied one alone.
    QTest::keyClicks(e->Ligne(1).edit, QStringLiteral("quatre"));
    // The new keyword is appended as row 3 and takes the tab's site, a.fr. The empty row 2 is not
    // reused.
    EXPECT_EQ(f->Mots.Nombre(), 4);
    EXPECT_TRUE(f->Mots.Lit(2, 0).isEmpty());
    EXPECT_EQ(f->Mots.Lit(3, 0), QByteArray("quatre"));
    EXPECT_EQ(f->Mots.Lit(3, 1), QByteArray("a.fr"));
    EXPECT_EQ(e->Nb_Lignes(), 3);

    // The slider stores the depth index; the trailing line's slider stores nothing.
    e->Ligne(0).curseur->setValue(6);
    // The slider value is stored as is in column 2 of the keyword's row.
    EXPECT_EQ(f->Mots.Lit(0, 2), QByteArray("6"));
    EXPECT_EQ(e->Ligne(0).profondeur->text(), QStringLiteral("300"));
    // Moving the trailing line's slider creates no row: the count stays 4.
    e->Ligne(2).curseur->setValue(1);
    EXPECT_EQ(f->Mots.Nombre(), 4);

    // Automatic adjustment: 7 -> index 0 (10 results).
    f->TabSheet6->Panel4->clic();
    // The latest position of "un" is 7, and automatic adjustment gives it index 0.
    EXPECT_EQ(f->Mots.Lit(0, 2), QByteArray("0"));
    EXPECT_EQ(e->Ligne(0).curseur->value(), 0);

    // Annuler returns to the files.
    f->TabSheet6->Annuler_->clic();
    // Annuler reloads from MotClef.csv, dropping "quatre", the slider change and the emptied
    // keyword.
    EXPECT_EQ(f->Mots.Nombre(), 3);
    EXPECT_EQ(f->Mots.Lit(2, 0), QByteArray("trois"));
    EXPECT_EQ(e->Nb_Lignes(), 3);
    EXPECT_FALSE(f->TabSheet6->Modifie());
}

TEST_F(Fenetre_Test, SiteTabShowsItsRowAndRefusesKeywordsWithoutPattern) {
    ecrit(QStringLiteral("URL.csv"), lignes({"a.fr\t3\t87654321"}));
    ouvre();
    Page_Sites* p = f->TabSheet6;
    EXPECT_EQ(p->URL_CONFIG->text(), QStringLiteral("a.fr"));
    EXPECT_EQ(p->ComboGoogleLangue->currentIndex(), 3);
    EXPECT_EQ(p->Id_Anal->text(), QStringLiteral("87654321"));

    // The page has one PanelFondUrl, which is moved into whichever tab is current.
    p->Config->setCurrentIndex(1);
    EXPECT_EQ(p->PanelFondUrl->parentWidget(), p->Config->widget(1));
    EXPECT_TRUE(p->URL_CONFIG->text().isEmpty());
    // A site without a profile number shows 12345678 in grey (rgb 153,153,153).
    EXPECT_EQ(p->Id_Anal->text(), QStringLiteral("12345678"));
    // The grey colour is found by looking for "153,153,153" in the style sheet.
    EXPECT_NE(p->Id_Anal->styleSheet().indexOf(QStringLiteral("153,153,153")), -1);
    // Typing into the default profile number replaces it.
    QTest::keyClicks(p->Id_Anal, QStringLiteral("42"));
    // Typing over the grey default replaces it instead of appending to it, and the value goes to
    // column 2 of Sites row 1.
    EXPECT_EQ(p->Id_Anal->text(), QStringLiteral("42"));
    EXPECT_EQ(f->Sites.Lit(1, 2), QByteArray("42"));

    // No pattern: the keyword is refused, and the user is told why.
    QTest::keyClicks(p->Panel_mot_clef->Ligne(0).edit, QStringLiteral("x"));
    // Tab 1 has no site pattern, so the keyword is refused: the edit is cleared and no row is
    // added.
    EXPECT_TRUE(p->Panel_mot_clef->Ligne(0).edit->text().isEmpty());
    EXPECT_EQ(f->Mots.Nombre(), 0);
    // The refusal shows exactly one box, whose text is the translation of "address first".
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].texte, f->ctx.LookupText(QStringLiteral("address first")));
    EXPECT_FALSE(boites[0].texte.isEmpty());

    // A new pattern, saved: the site list gains it.
    QTest::keyClicks(p->URL_CONFIG, QStringLiteral("b.fr"));
    // Panel2 saves the site page, and the new pattern b.fr becomes the second line of URL.csv.
    p->Panel2->clic();
    // The first site's line is written back unchanged.
    EXPECT_EQ(lit(QStringLiteral("URL.csv")).count("\r\n"), 2);
    EXPECT_TRUE(lit(QStringLiteral("URL.csv")).startsWith("a.fr\t3\t87654321"));
}

TEST_F(Fenetre_Test, AdvancedPageDrivesTheSettings) {
    ouvre();
    Page_Avancee* a = f->TabSheet7;
    struct Cas {
        int position;
        const char* texte;
    };
    // The last case sets position 2, so the saved maximum below is 200.
    for (const Cas& c : std::vector<Cas>{{1, "100"}, {3, "300"}, {5, "1000"}, {2, "200"}}) {
        SCOPED_TRACE(c.texte);
        a->Position_Max(c.position);
        EXPECT_EQ(a->Label_max_global->text(), QLatin1String(c.texte));
        EXPECT_EQ(f->Config.Max_Recherche, a->Max_Global());
    }
    // The pace counts up to 99 and wraps to 0 on the next step. Stepping down from 0 stays at 0.
    for (int i = 0; i < 99; ++i)
        a->UpDown2_Haut();
    EXPECT_EQ(a->Edit_tempo_google->text(), QStringLiteral("99"));
    a->UpDown2_Haut();
    EXPECT_EQ(a->Edit_tempo_google->text(), QStringLiteral("0"));
    a->UpDown2_Bas();
    EXPECT_EQ(a->Edit_tempo_google->text(), QStringLiteral("0"));

    a->Modelent->setChecked(false);
    a->pws->setChecked(true);
    a->MaskEdit1->setText(QStringLiteral("secret"));
    // Panel26 saves the settings to Conf3.csv.
    a->Panel26->clic();
    const QByteArray conf = lit(QStringLiteral("Conf3.csv"));
    EXPECT_TRUE(conf.startsWith("Max_Recherche_Global\t200\t")) << conf.constData();
    EXPECT_NE(conf.indexOf("\nModelent\t0\t"), -1);
    EXPECT_NE(conf.indexOf("\npws\t1\t"), -1);
    // The password typed in MaskEdit1 never reaches the settings file.
    EXPECT_EQ(conf.indexOf("secret"), -1);
}

TEST_F(Fenetre_Test, DuplicateKeywordsAreErasedAndCounted) {
    ecrit(QStringLiteral("URL.csv"), lignes({"a.fr\t1", "b.fr\t1"}));
    ecrit(QStringLiteral("MotClef.csv"),
          lignes({"Vélo\ta.fr\t3", "vélo\tA.FR\t3", "vélo\tb.fr\t3", "x\ta.fr\t3", "X\ta.fr\t1"}));
    ouvre();
    const QByteArray tous = lit(QStringLiteral("MotClef.csv"));
    // It asks first, with the count, No by default; No keeps the file as it is.
    for (const QMessageBox::StandardButton r : {QMessageBox::No, QMessageBox::Yes}) {
        // The No pass runs first and must leave the file untouched. The Yes pass then erases the
        // doubles.
        boites.clear();
        reponse = r;
        // Panel15 asks with the count of doubles, here 2.
        f->TabSheet7->Panel15->clic();
        ASSERT_GE(boites.size(), 1u);
        EXPECT_EQ(boites[0].texte,
                  f->ctx.LookupText(QStringLiteral("erase doubloons question")).arg(2));
        EXPECT_EQ(boites[0].boutons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(boites[0].defaut, QMessageBox::No);
        // With No, the question is the only box shown.
        if (r == QMessageBox::No) {
            EXPECT_EQ(boites.size(), 1u);
            EXPECT_EQ(lit(QStringLiteral("MotClef.csv")), tous);
        }
    }
    // With Yes, a second box titled "! Delete" reports the 2 erased rows.
    ASSERT_EQ(boites.size(), 2u);
    EXPECT_EQ(boites[1].titre, QStringLiteral("! Delete"));
    EXPECT_TRUE(boites[1].texte.startsWith(QStringLiteral("2 ")));
    // 5 rows minus 2 doubles leave 3. Two of them belong to a.fr, which with the trailing line
    // makes the editor's 3 lines.
    EXPECT_EQ(lit(QStringLiteral("MotClef.csv")).count("\r\n"), 3);
    EXPECT_EQ(f->TabSheet6->Panel_mot_clef->Nb_Lignes(), 3);

    // Sorting asks first; Cancel leaves the file alone.
    reponse = QMessageBox::Cancel;
    // Panel18 sorts the keyword file once the box is answered. Cancel leaves it unchanged, and Ok
    // rewrites it.
    const QByteArray avant = lit(QStringLiteral("MotClef.csv"));
    f->TabSheet7->Panel18->clic();
    EXPECT_EQ(lit(QStringLiteral("MotClef.csv")), avant);
    reponse = QMessageBox::Ok;
    f->TabSheet7->Panel18->clic();
    const QList<QByteArray> rangs = lit(QStringLiteral("MotClef.csv")).split('\n');
    ASSERT_GE(rangs.size(), 3);
    // After sorting, the "x" row of a.fr is the third record.
    EXPECT_TRUE(rangs[2].startsWith("x\ta.fr")) << rangs[2].constData();
    EXPECT_EQ(boites.back().titre, QStringLiteral("! Attention"));
}

TEST_F(Fenetre_Test, ErasingTodaysPositionsAsksFirstAndTheEditorFollows) {
    ecrit(QStringLiteral("URL.csv"), lignes({"a.fr\t1", "b.fr\t1"}));
    ecrit(QStringLiteral("MotClef.csv"), lignes({"un\ta.fr\t3", "deux\tb.fr\t3"}));
    // Two rows are dated 14/03/2024 and three 15/03/2024. One of the later rows belongs to a.fr,
    // so the site count is 1 and the count for every site is 3.
    const QByteArray historique =
        lignes({"14/03/2024\t4\tun\ta.fr", "15/03/2024\t5\tun\ta.fr", "15/03/2024\t6\tdeux\tb.fr",
                "15/03/2024\t9\ttrois\tb.fr"});
    // One case per button and answer. reste lists records that must still be present. With No,
    // nothing may go, so any subset passes.
    struct Cas {
        const char* nom;
        // Chooses which of the two erase buttons is clicked.
        bool tous; // Panel_eff (every site) rather than Panel_eff_url (the site of the tab)
        QMessageBox::StandardButton reponse;
        const char* question;           // the key of the question, asked with the count
        // The count the question's text is built with.
        int lignes;                     // today's rows it names
        std::vector<const char*> reste; // records left in the file
    };
    // With Yes on the site button, only the 15/03 row of a.fr goes. With Yes on the all-sites
    // button, only the 14/03 row stays.
    const std::vector<Cas> cas{
        {"site, No",
         false,
         QMessageBox::No,
         "erase day site",
         1,
         {"15/03/2024\t5\tun", "15/03/2024\t6\tdeux"}},
        {"site, Yes",
         false,
         QMessageBox::Yes,
         "erase day site",
         1,
         {"14/03/2024\t4\tun", "15/03/2024\t6\tdeux", "15/03/2024\t9\ttrois"}},
        {"all, No", true, QMessageBox::No, "erase day all", 3, {"15/03/2024\t9\ttrois"}},
        {"all, Yes", true, QMessageBox::Yes, "erase day all", 3, {"14/03/2024\t4\tun"}},
    };
    // Each case rewrites the history and opens a fresh window, so the cases do not affect each
    // other.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ecrit(QStringLiteral("positions.csv"), historique);
        ouvre();
        Editeur_MotsClefs* e = f->TabSheet6->Panel_mot_clef;
        // The latest position of "un" on a.fr is the 15/03 value, 5.
        ASSERT_EQ(e->Ligne(0).position->text(), QStringLiteral("5"));
        boites.clear();
        reponse = c.reponse;
        (c.tous ? f->TabSheet7->Panel_eff : f->TabSheet6->Panel_eff_url)->clic();
        // One question is asked, with Yes and No, and No is the default.
        ASSERT_EQ(boites.size(), 1u);
        EXPECT_EQ(boites[0].texte, f->ctx.LookupText(QLatin1String(c.question)).arg(c.lignes));
        EXPECT_EQ(boites[0].boutons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(boites[0].defaut, QMessageBox::No);
        const QByteArray h = lit(QStringLiteral("positions.csv"));
        // Each listed record must still be in the file.
        for (const char* r : c.reste)
            EXPECT_NE(h.indexOf(r), -1) << r;
        if (c.reponse == QMessageBox::Yes) {
            // After Yes, the 15/03 position of "un" is gone, and the editor falls back to the
            // 14/03 value, 4.
            EXPECT_EQ(h.indexOf("15/03/2024\t5"), -1);
            // Yesterday's value is the last one now, without leaving the tab.
            EXPECT_EQ(e->Ligne(0).position->text(), QStringLiteral("4"));
        } else {
            EXPECT_EQ(e->Ligne(0).position->text(), QStringLiteral("5"));
        }
        // Both erase buttons are enabled again once the command ends.
        EXPECT_TRUE(f->TabSheet6->Panel_eff_url->isEnabled());
        EXPECT_TRUE(f->TabSheet7->Panel_eff->isEnabled());
        // The window is closed and destroyed before the next case reopens it.
        f->close();
        f.reset();
    }
}

TEST_F(Fenetre_Test, HideKeywordsBoxIsOnTheAdvancedPageAndLeavesTheSettingsFileAsItIs) {
    ouvre();
    // The checkbox is found by its object name inside the advanced page.
    auto* c = f->TabSheet7->findChild<QCheckBox*>(QStringLiteral("masquemclef"));
    ASSERT_NE(c, nullptr);
    // The statistics tab and then the advanced sub-page are made current, so the checkbox can be
    // visible.
    f->Statistiques->setCurrentWidget(f->TabSheet2);
    f->Page_sous_config->setCurrentWidget(f->TabSheet7);
    QCoreApplication::processEvents();
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(c->isChecked());
    c->click();
    EXPECT_TRUE(c->isChecked());
    // Saving with the box checked adds no row for it: the settings file keeps its fixed rows,
    // which are read by position.
    f->TabSheet7->Panel26->clic();
    // The settings file keeps its own rows only: readers count them by position.
    const QByteArray conf = lit(QStringLiteral("Conf3.csv"));
    EXPECT_EQ(conf.indexOf("masquemclef"), -1) << conf.constData();
    EXPECT_NE(conf.indexOf("\r\npws\t0\t"), -1);
}

TEST_F(Fenetre_Test, LinkWithoutBrowserSaysSo) {
    ouvre();
    // The user's browser, not the built-in one.
    f->Config.CheckBoxNavig = false;
    // Every URL passed to Ouvre_Url is recorded, and navigateur decides whether the opening
    // reports success.
    QStringList ouvertes;
    bool navigateur = true;
    // The window's link opener is replaced with this lambda, so no browser is started.
    f->Ouvre_Url = [&](const QUrl& u) {
        ouvertes << u.toString();
        return navigateur;
    };
    QTest::mouseClick(f->MonSite, Qt::LeftButton);
    ASSERT_EQ(ouvertes.size(), 1);
    EXPECT_TRUE(boites.empty());
    // When the opener reports failure, the box names the link: its text ends with the recorded
    // URL.
    navigateur = false;
    QTest::mouseClick(f->MonSite, Qt::LeftButton);
    ASSERT_EQ(boites.size(), 1u);
    // The box text begins with the translation of "cannot open link".
    EXPECT_TRUE(boites[0].texte.startsWith(f->ctx.LookupText(QStringLiteral("cannot open link"))));
    EXPECT_TRUE(boites[0].texte.endsWith(ouvertes.last()));
}

TEST_F(Fenetre_Test, ThrowingHandlerLeavesTheWindowAliveWithTheMessageShown) {
    ouvre();
    // A settings file that cannot be written: the save command's handler throws.
    ASSERT_TRUE(QDir(dossier).mkdir(QStringLiteral("Conf3.csv")));
    f->Statistiques->setCurrentWidget(f->TabSheet2);
    f->Page_sous_config->setCurrentWidget(f->TabSheet7);
    QCoreApplication::processEvents();

    struct Cas {
        const char* nom;
        std::function<void()> declenche;
        const char* texte;
    };
    // Three ways an exception leaves a handler: a mouse click, a zero-delay timer, and a queued
    // call run while Pompe::Pause pumps events.
    const std::vector<Cas> cas{
        {"a click", [&] { QTest::mouseClick(f->TabSheet7->Panel26, Qt::LeftButton); }, "Conf3.csv"},
        {"a timer",
         [&] {
             // The timer throws a std::runtime_error, whose message "minuterie" must appear in the
             // box.
             QTimer::singleShot(0, f.get(), [] { throw std::runtime_error("minuterie"); });
             // qWait runs the event loop long enough for the zero-delay timer to fire.
             QTest::qWait(20);
         },
         "minuterie"},
        {"a call inside a pumping wait",
         [&] {
             // This throws an int, not a std::exception, so the box is expected to contain only
             // the generic "Exception".
             QMetaObject::invokeMethod(
                 f.get(), [] { throw 42; }, Qt::QueuedConnection);
             // The queued call runs inside Pompe::Pause, which pumps events while waiting.
             Pompe::Pause(20);
         },
         "Exception"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        boites.clear();
        c.declenche();
        // Each throw shows exactly one box, titled "Vantrel", and leaves the window visible.
        ASSERT_EQ(boites.size(), 1u);
        EXPECT_EQ(boites[0].titre, QStringLiteral("Vantrel"));
        EXPECT_TRUE(boites[0].texte.contains(QLatin1String(c.texte)))
            << boites[0].texte.toStdString();
        EXPECT_TRUE(f->isVisible());
    }
    // The window still answers: the next command runs.
    f->TabSheet7->Position_Max(1);
    // A command after the three throws still updates the label: 1 gives 100.
    EXPECT_EQ(f->TabSheet7->Label_max_global->text(), QStringLiteral("100"));
}

TEST_F(Fenetre_Test, NoObjectNameAppearsTwiceInTheWindow) {
    ouvre();
    QHash<QString, int> vus;
    // Counts every named descendant, leaving out Qt's own "qt_" parts and the children of tab
    // bars.
    for (const QObject* o : f->findChildren<QObject*>()) {
        const QString n = o->objectName();
        // Qt names the parts of its own composite widgets (tab bar arrows, viewports...).
        if (!n.isEmpty() && !n.startsWith(QLatin1String("qt_")) &&
            !qobject_cast<const QTabBar*>(o->parent()))
            ++vus[n];
    }
    // Every name that is counted must appear exactly once.
    for (auto it = vus.cbegin(); it != vus.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    // These names must be present, each once.
    for (const char* nom : {"Panel_anal", "masquemclef", "UrlBox", "GridStat", "Panel26"})
        EXPECT_EQ(vus.value(QString::fromLatin1(nom)), 1) << nom;
}

TEST_F(Fenetre_Test, ConfigureAllIntervalsOnlyActsWithPerKeywordDepths) {
    ecrit(QStringLiteral("URL.csv"), lignes({"a.fr\t1", "b.fr\t1"}));
    const QByteArray mots = lignes({"un\ta.fr\t5", "deux\tb.fr\t5"});
    ecrit(QStringLiteral("MotClef.csv"), mots);
    ecrit(QStringLiteral("positions.csv"),
          lignes({"14/03/2024\t7\tun\ta.fr", "14/03/2024\t1050\tdeux\tb.fr"}));
    ouvre();
    // Tab 4 is selected so the last check can show the command keeps the current tab.
    f->TabSheet6->Choisit_Onglet(4);
    // Every search goes to the global maximum: nothing to configure.
    f->TabSheet7->Panel14->clic();
    // With the global depth setting on, the command leaves the file byte for byte as it was.
    EXPECT_EQ(lit(QStringLiteral("MotClef.csv")), mots);
    // Switching to per-keyword depths makes the same command act.
    f->Mots.Profondeur_Globale = false;
    f->TabSheet7->Panel14->clic();
    // Latest positions 7 and 1050 give indexes 0 and 4. Each row is rewritten padded to ten
    // fields.
    EXPECT_EQ(lit(QStringLiteral("MotClef.csv")),
              lignes({"un\ta.fr\t0\t\t\t\t\t\t\t", "deux\tb.fr\t4\t\t\t\t\t\t\t"}));
    // The site page stays on tab 4 after the command.
    EXPECT_EQ(f->TabSheet6->Onglet(), 4);
}

TEST_F(Fenetre_Test, CancelWithAnUnreadableKeywordsFileShowsTheErrorAndAnEmptyEditor) {
    ecrit(QStringLiteral("URL.csv"), lignes({"a.fr\t1"}));
    ecrit(QStringLiteral("MotClef.csv"), lignes({"un\ta.fr\t3", "deux\ta.fr\t3"}));
    ouvre();
    Page_Sites* p = f->TabSheet6;
    ASSERT_EQ(p->Panel_mot_clef->Nb_Lignes(), 3);
    f->Statistiques->setCurrentWidget(f->TabSheet2);
    QCoreApplication::processEvents();
    // The keyword file is deleted and a directory takes its name, so reloading it fails.
    ASSERT_TRUE(QFile::remove(dossier + QStringLiteral("MotClef.csv")));
    // mkdir succeeds only because the file was removed first.
    ASSERT_TRUE(QDir(dossier).mkdir(QStringLiteral("MotClef.csv")));
    // The click on Annuler reloads from the files and shows the read error, naming MotClef.csv.
    QTest::mouseClick(p->Annuler_, Qt::LeftButton);
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_TRUE(boites[0].texte.contains(QStringLiteral("MotClef.csv")));
    // No line is left for the rows that are gone; typing appends a fresh row.
    EXPECT_EQ(f->Mots.Nombre(), 0);
    // Only the trailing new-keyword line is left. The "trois" typed into it becomes row 0.
    ASSERT_EQ(p->Panel_mot_clef->Nb_Lignes(), 1);
    QTest::keyClicks(p->Panel_mot_clef->Ligne(0).edit, QStringLiteral("trois"));
    EXPECT_EQ(f->Mots.Lit(0, 0), QByteArray("trois"));
}

TEST_F(Fenetre_Test, TheCleanUpQuestionCountsTheRowsItErases) {
    ecrit(QStringLiteral("URL.csv"), lignes({"a.fr\t1"}));
    // "perdu" belongs to parti.fr, which URL.csv does not list.
    ecrit(QStringLiteral("MotClef.csv"), lignes({"un\ta.fr\t3", "perdu\tparti.fr\t3"}));
    // Worked count for the question: 1 keyword of a removed site ("perdu"), 2 positions of removed
    // keywords ("enleve" and "perdu"), 1 row from 2020, and 1 failed search (1050). That makes 5
    // rows, which leaves only "14/03/2024 4 un".
    ecrit(QStringLiteral("positions.csv"),
          lignes({"14/03/2024\t4\tun\ta.fr", "14/03/2024\t1050\tun\ta.fr",
                  "14/03/2024\t7\tenleve\ta.fr", "14/03/2024\t8\tperdu\tparti.fr",
                  "01/01/2020\t9\tun\ta.fr"}));
    ouvre();
    f->Statistiques->setCurrentWidget(f->TabSheet2);
    f->Page_sous_config->setCurrentWidget(f->TabSheet7);
    // The expected start of the question in each language, with the same counts.
    const struct {
        const char* langue;
        const char* debut;
    } cas[] = {{"francais", "Lignes effacées : 1 mots clés de sites supprimés, 2 positions de "
                            "mots clés supprimés, 1 positions de plus de trois ans, 1 recherches "
                            "échouées (5 en tout)."},
               {"english", "Rows erased: 1 keywords of removed sites, 2 positions of removed "
                           "keywords, 1 positions older than three years, 1 failed searches (5 "
                           "in all)."}};
    // Answering No keeps the history intact for the second language.
    reponse = QMessageBox::No;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.langue);
        QComboBox* combo = f->TabSheet7->combo_langue;
        // The language is chosen by its item data, then applied with Langues->Change.
        combo->setCurrentIndex(combo->findData(QString::fromLatin1(c.langue)));
        // Langues->Change is called with the combo's index after the index is set.
        f->Langues->Change(combo->currentIndex());
        boites.clear();
        // Panel_optimize asks first, with No as the default.
        f->TabSheet7->Panel_optimize->clic();
        ASSERT_EQ(boites.size(), 1u);
        EXPECT_TRUE(boites[0].texte.startsWith(QString::fromUtf8(c.debut)))
            << boites[0].texte.toStdString();
        EXPECT_EQ(boites[0].defaut, QMessageBox::No);
    }
    // Then the clean-up erases just that.
    reponse = QMessageBox::Yes;
    // This time the answer is Yes, so the clean-up erases the five counted rows.
    f->TabSheet7->Panel_optimize->clic();
    int restent = 0;
    // Counts rows whose H_Date cell is not empty.
    for (int i = 0; i < f->Historique.Nombre(); ++i)
        restent += !f->Historique.Cellule(i, H_Date).isEmpty();
    // Only "14/03/2024 4 un a.fr" is left.
    EXPECT_EQ(restent, 1);
}

TEST_F(Fenetre_Test, RefusedCleanUpSaysWhy) {
    ecrit(QStringLiteral("URL.csv"), lignes({"a.fr\t1"}));
    ecrit(QStringLiteral("MotClef.csv"), lignes({"un\ta.fr\t3"}));
    const QByteArray historique = lignes({"14/03/2024\t4\tun\ta.fr"});
    ecrit(QStringLiteral("positions.csv"), historique);
    ouvre();
    QLabel* refus = f->TabSheet7->Refus_Optimise;
    f->Statistiques->setCurrentWidget(f->TabSheet2);
    f->Page_sous_config->setCurrentWidget(f->TabSheet7);
    // The clean-up asks first, No by default: No leaves everything as it was.
    reponse = QMessageBox::No;
    f->TabSheet7->Panel_optimize->clic();
    ASSERT_EQ(boites.size(), 1u);
    // The expected question: "clean count" with five zero counts, a blank line, then "clean
    // question".
    EXPECT_EQ(boites[0].texte,
              f->ctx.LookupText(QStringLiteral("clean count")).arg(0).arg(0).arg(0).arg(0).arg(0) +
                  QStringLiteral("\n\n") + f->ctx.LookupText(QStringLiteral("clean question")));
    EXPECT_EQ(boites[0].defaut, QMessageBox::No);
    EXPECT_FALSE(refus->isVisible());
    EXPECT_EQ(lit(QStringLiteral("positions.csv")), historique);
    // Answering No creates no "save" folder.
    EXPECT_FALSE(QFile::exists(dossier + QStringLiteral("save")));
    reponse = QMessageBox::Yes;
    // Without the sites file every record would look orphaned.
    ASSERT_TRUE(QFile::remove(dossier + QStringLiteral("URL.csv")));
    // Without URL.csv the clean-up is refused: no question is asked and the history is left as it
    // is.
    f->TabSheet7->Panel_optimize->clic();
    EXPECT_TRUE(refus->isVisible());
    EXPECT_EQ(refus->text(),
              f->ctx.LookupText(QStringLiteral("clean refused")).arg(QStringLiteral("URL.csv")));
    // The reason is shown both in the label and in the status bar.
    EXPECT_EQ(f->StatusBar->text(), refus->text());
    EXPECT_EQ(lit(QStringLiteral("positions.csv")), historique);
    // Once the file is back the clean-up runs and the reason goes.
    ecrit(QStringLiteral("URL.csv"), lignes({"a.fr\t1"}));
    // With URL.csv back, the clean-up runs and the refusal label is hidden again.
    f->TabSheet7->Panel_optimize->clic();
    EXPECT_FALSE(refus->isVisible());
}

TEST_F(Fenetre_Test, TheUnsavedChangesMarkMovesNoButton) {
    ecrit(QStringLiteral("URL.csv"), lignes({"a.fr\t1"}));
    ecrit(QStringLiteral("MotClef.csv"), lignes({"un\ta.fr\t3"}));
    ouvre();
    Page_Sites* p = f->TabSheet6;
    f->Statistiques->setCurrentWidget(f->TabSheet2);
    f->Page_sous_config->setCurrentWidget(p);
    QCoreApplication::processEvents();
    ASSERT_FALSE(p->Marque->isVisible());
    // The positions of the page's four buttons are recorded before any change.
    const QList<QWidget*> boutons{p->Panel2, p->Annuler_, p->Panel4, p->Panel_eff_url};
    QList<QRect> avant;
    for (QWidget* b : boutons)
        avant << b->geometry();
    // One typed character marks the page as modified and shows Marque.
    QTest::keyClicks(p->Panel_mot_clef->Ligne(0).edit, QStringLiteral("x"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(p->Marque->isVisible());
    // Showing the mark must leave each button's geometry as it was.
    for (qsizetype i = 0; i < boutons.size(); ++i)
        EXPECT_EQ(boutons[i]->geometry(), avant[i]) << boutons[i]->objectName().toStdString();
}
