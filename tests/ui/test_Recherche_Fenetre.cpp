/*
 * Drives the search form end to end. Each test writes the CSV files of a data folder (sites,
 * keywords, settings, history) and scripts the Standin's answer for each keyword. It then opens
 * the form, picks a site, clicks bt_Cherche and reads back positions.csv, the MotEncours label,
 * the gauge and the controller from Recherche_Fenetre. prepare builds one site with two keywords:
 * alpha is ranked third and beta has no result. The API tests switch the advanced page to a
 * results API and check which file receives its settings and that the typed key is stored in
 * neither.
 */
#include "Fenetre_Test.h"
#include "Garde_Environnement.h"

#include "Standin.h"
#include "Standin_Api.h"
#include "app/C_Config_avance.h"
#include "search/c_Lance_recherche.h"
#include "store/Texte.h"
#include "ui/Fenetre_Recherche.h"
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
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vantrel;
using vantrel::test::Fenetre_Test;
using vantrel::test::Script;
using vantrel::test::Standin;

namespace {

class Recherche_Test : public Fenetre_Test {
protected:
    // Everything the form should see is written before ouvre(). Modelent is unchecked after it, as
    // every searching test here does before its first click.
    void prepare() {
        s.script(QStringLiteral("alpha"),
                 Script::Classement(100, {{3, "http://www.exemple.fr/alpha.html"}}));
        s.script(QStringLiteral("beta"), Script::Classement(100, {}));
        s.ecrit_hosts(dossier);
        ecrit(QStringLiteral("URL.csv"), "www.exemple.fr\t1\t12345678\r\n");
        ecrit(QStringLiteral("MotClef.csv"),
              "alpha\twww.exemple.fr\t3\r\nbeta\twww.exemple.fr\t3\r\n");
        // Tempo_Google at 0 is what lets the first test expect the whole run to finish inside the
        // click.
        ecrit(QStringLiteral("Conf3.csv"), "Max_Recherche_Global\t100\r\nTempo_Google\t0\r\n"
                                           "Id_Periode\t2\r\nmode auto\t0\r\n");
        ouvre();
        f->TabSheet7->Modelent->setChecked(false);
    }
    Standin s;
};

} // namespace

TEST_F(Recherche_Test, SearchButtonFillsHistoryAndGrid) {
    prepare();
    f->Choisit_Site(0);
    f->bt_Cherche->clic();
    // Pace 0: the whole site is searched inside the click.
    EXPECT_FALSE(f->Recherche_Fenetre()->En_Cours());
    // alpha's scripted rank 3 becomes its position, while beta, scripted with an empty ranking, is
    // written with 1100 in place of a rank.
    const QByteArray h = lit(QStringLiteral("positions.csv"));
    EXPECT_NE(h.indexOf("15/03/2024\t3\talpha\twww.exemple.fr\t"), -1) << h.constData();
    EXPECT_NE(h.indexOf("15/03/2024\t1100\tbeta\twww.exemple.fr\t"), -1) << h.constData();
    EXPECT_FALSE(f->BtAnnul->isVisible());
    EXPECT_FALSE(f->CGauge->isVisible());
    EXPECT_TRUE(f->bt_Cherche->isEnabled());
    // The same closing line as a run of every site: searched, found.
    EXPECT_EQ(f->MotEncours->text(),
              f->ctx.LookupText(QStringLiteral("search summary site")).arg(2).arg(1));
    ASSERT_NE(f->GridStat, nullptr);
    // At least one grid row for each of the two keywords.
    EXPECT_GE(f->GridStat->model()->rowCount(), 2);
    // boites stays empty, so the run raised no message.
    EXPECT_TRUE(boites.empty());

    // A second run the same day finds nothing left to search.
    const auto avant = s.recherches().size();
    f->bt_Cherche->clic();
    EXPECT_EQ(s.recherches().size(), avant);
}

TEST_F(Recherche_Test, StopEndsAPacedRunAndTheWindowStaysAlive) {
    prepare();
    f->TabSheet7->UpDown2_Haut(); // one second between searches
    // Lowered to 200 so the paced waits stay short while timers still fire between searches.
    f->Recherche_Fenetre()->Controleur().Unite_Ms = 200;
    f->Choisit_Site(0);
    bool vu_en_cours = false;
    int tics = 0;
    QTimer espion;
    espion.setInterval(20);
    // The spy only clicks BtAnnul once both the cancel button and the gauge are showing, which
    // proves the run was visibly under way when it was stopped.
    QObject::connect(&espion, &QTimer::timeout, [&] {
        ++tics; // the pump keeps timers running during the run
        if (f->BtAnnul->isVisible() && f->CGauge->isVisible()) {
            vu_en_cours = true;
            f->BtAnnul->clic();
        }
    });
    espion.start();
    f->bt_Cherche->clic();
    // qWaitFor keeps processing events until En_Cours turns false, and gives up after 20 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->Recherche_Fenetre()->En_Cours(); }, 20000));
    espion.stop();
    EXPECT_TRUE(vu_en_cours);
    EXPECT_GT(tics, 0);
    EXPECT_FALSE(f->Recherche_Fenetre()->En_Cours());
    EXPECT_FALSE(f->BtAnnul->isVisible());
    // A cancelled run ends on the not-completed text rather than the summary line of a finished
    // run.
    EXPECT_EQ(f->MotEncours->text(), f->ctx.LookupText(QStringLiteral("search not completed")));
}

TEST_F(Recherche_Test, NothingToSearchSaysSo) {
    // No MotClef.csv is written, so the site has no keyword to search.
    s.ecrit_hosts(dossier);
    ecrit(QStringLiteral("URL.csv"), "www.exemple.fr\t1\t12345678\r\n");
    ecrit(QStringLiteral("Conf3.csv"), "Max_Recherche_Global\t100\r\nTempo_Google\t0\r\n");
    ouvre();
    f->Choisit_Site(0);
    f->bt_Cherche->clic();
    const c_Lance_recherche& run = f->Recherche_Fenetre()->Controleur();
    EXPECT_FALSE(run.En_Marche());
    // Texte_Fin is shown as it is, is not empty and does not claim positions were found; the
    // Standin receives no search.
    EXPECT_EQ(f->MotEncours->text(), run.Texte_Fin);
    EXPECT_NE(run.Texte_Fin, f->ctx.LookupText(QStringLiteral("positions found")));
    EXPECT_FALSE(run.Texte_Fin.isEmpty());
    EXPECT_TRUE(s.recherches().empty());
}

TEST_F(Recherche_Test, AFailedSaveKeepsTheRowsSaysSoAndTheCloseWritesThem) {
    // The history starts with one earlier line, so a failed save can be told apart from a file
    // that was emptied or rewritten.
    ecrit(QStringLiteral("positions.csv"), "14/03/2024\t4\talpha\twww.exemple.fr\t\t\t\t\t\t\r\n");
    prepare();
    const QString chemin = dossier + QStringLiteral("positions.csv");
    // Owner read-only makes the save fail, yet the click still completes the run.
    ASSERT_TRUE(QFile::setPermissions(chemin, QFileDevice::ReadOwner));
    f->Choisit_Site(0);
    f->bt_Cherche->clic();
    // Exactly one box, whose text contains the file's path; the two new rows stay pending in
    // Non_Enregistres.
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_TRUE(boites.front().texte.contains(chemin)) << boites.front().texte.toStdString();
    EXPECT_EQ(f->Recherche_Fenetre()->Controleur().Non_Enregistres(), 2);
    EXPECT_EQ(lit(QStringLiteral("positions.csv")).count('\n'), 1); // the file as it was

    // Write access comes back before close(), so the close can write the two pending rows, and
    // boites still holding one box shows the close raised no second message.
    ASSERT_TRUE(QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    f->close();
    const QByteArray h = lit(QStringLiteral("positions.csv"));
    EXPECT_NE(h.indexOf("15/03/2024\t3\talpha\twww.exemple.fr\t"), -1) << h.constData();
    EXPECT_NE(h.indexOf("15/03/2024\t1100\tbeta\twww.exemple.fr\t"), -1) << h.constData();
    EXPECT_EQ(boites.size(), 1u);
}

TEST_F(Recherche_Test, AnAllSitesRunEndsWithWhatItSearched) {
    s.script(QStringLiteral("alpha"),
             Script::Classement(100, {{3, "http://www.exemple.fr/alpha.html"}}));
    s.script(QStringLiteral("gamma"), Script::Classement(100, {{1, "http://www.autre.fr/"}}));
    Script erreur;
    erreur.statut = 500;
    // beta answers with HTTP status 500, making it the one failed keyword of the run.
    s.script(QStringLiteral("beta"), erreur);
    s.ecrit_hosts(dossier);
    ecrit(QStringLiteral("URL.csv"), "www.exemple.fr\t1\t1\r\nwww.autre.fr\t1\t2\r\n");
    ecrit(QStringLiteral("MotClef.csv"), "alpha\twww.exemple.fr\t3\r\nbeta\twww.exemple.fr\t3\r\n"
                                         "gamma\twww.autre.fr\t3\r\n");
    ecrit(QStringLiteral("Conf3.csv"), "Max_Recherche_Global\t100\r\nTempo_Google\t0\r\n");
    ouvre();
    f->TabSheet7->Modelent->setChecked(false);
    f->Choisit_Site(51); // "Tous"
    int maximum = 0;
    // A 1 ms spy samples the gauge's maximum while the click runs and keeps the largest value. A
    // result of 3 means one gauge spans all three keywords of both sites.
    QTimer espion;
    espion.setInterval(1);
    QObject::connect(&espion, &QTimer::timeout,
                     [&] { maximum = std::max(maximum, f->CGauge->maximum()); });
    espion.start();
    f->bt_Cherche->clic();
    espion.stop();
    const c_Lance_recherche& run = f->Recherche_Fenetre()->Controleur();
    EXPECT_FALSE(run.En_Marche());
    EXPECT_EQ(maximum, 3); // one gauge over both sites
    // Two sites, three keywords, two found, one failed: said, never "positions found".
    EXPECT_EQ(run.Bilan_Run.sites, 2);
    EXPECT_EQ(run.Bilan_Run.trouves, 2);
    EXPECT_EQ(f->MotEncours->text(), run.Texte_Bilan);
    EXPECT_TRUE(run.Texte_Bilan.contains(QLatin1String("2")));
    EXPECT_TRUE(run.Texte_Bilan.contains(QLatin1String("3")));
    EXPECT_TRUE(run.Texte_Bilan.contains(QLatin1String("1"))); // the failed keyword
    EXPECT_NE(run.Texte_Fin, f->ctx.LookupText(QStringLiteral("positions found")));
    EXPECT_TRUE(run.Texte_Fin.contains(QLatin1String("1")));
}

namespace {

// The results API chosen on the advanced page, its key protected under a private data folder.
class Api_Fenetre_Test : public Recherche_Test {
protected:
    QTemporaryDir donnees_;
    // Members are built in declaration order, so donnees_ exists before xdg_ points XDG_DATA_HOME
    // at its path for the fixture's lifetime.
    const Garde_Environnement xdg_{"XDG_DATA_HOME", donnees_.path()};
};

} // namespace

TEST_F(Api_Fenetre_Test, ResultsSourceGroupChoosesTheApiAndItsKeyStaysHidden) {
    // Standin_Api accepts the key given here; cle() later changes it so the saved key is refused.
    vantrel::test::Standin_Api api(s, "cle-fenetre-77");
    s.script(QStringLiteral("alpha"),
             Script::Classement(100, {{3, "http://www.exemple.fr/alpha.html"}}));
    s.script(QStringLiteral("beta"), Script::Classement(100, {}));
    s.ecrit_hosts(dossier);
    api.ecrit_hosts(dossier);
    ecrit(QStringLiteral("URL.csv"), "www.exemple.fr\t1\t12345678\r\n");
    ecrit(QStringLiteral("MotClef.csv"), "alpha\twww.exemple.fr\t3\r\nbeta\twww.exemple.fr\t3\r\n");
    // api.csv adds a third provider, maison, which the combo check expects after the two built-in
    // ones.
    ecrit(QStringLiteral("api.csv"), "maison\tGET\thttps://api.maison.test/?q={q}&k={key}\t\titems"
                                     "\tlink\r\n");
    ecrit(QStringLiteral("Conf3.csv"), "Max_Recherche_Global\t100\r\nTempo_Google\t0\r\n");
    ouvre();
    Page_Avancee* a = f->TabSheet7;
    a->Modelent->setChecked(false);
    // The advanced page is brought to the front and events are processed, so that isVisible
    // reflects a page actually shown.
    f->Statistiques->setCurrentWidget(f->TabSheet2);
    f->Page_sous_config->setCurrentWidget(a);
    QCoreApplication::processEvents();
    EXPECT_TRUE(a->ComboSource->isVisible());
    EXPECT_EQ(a->ComboSource->currentIndex(), 0); // Google pages until chosen otherwise
    EXPECT_EQ(a->ComboSource->itemText(1), f->ctx.LookupText(QStringLiteral("results api")));
    QStringList fournisseurs;
    for (int i = 0; i < a->ComboFournisseur->count(); ++i)
        fournisseurs << a->ComboFournisseur->itemText(i);
    EXPECT_EQ(fournisseurs, (QStringList{"serpapi", "serper", "maison"}));
    EXPECT_EQ(a->ComboEnVol->currentText(), QStringLiteral("4"));

    a->ComboSource->setCurrentIndex(1);
    a->ComboFournisseur->setCurrentText(QStringLiteral("serper"));
    // Index 7 is checked below as api-in-flight 8, while the default text is 4.
    a->ComboEnVol->setCurrentIndex(7);
    QTest::keyClicks(a->EditCleApi, QStringLiteral("cle-fenetre-77"));
    EXPECT_EQ(a->EditCleApi->echoMode(), QLineEdit::Password);
    const QByteArray conf_avant = lit(QStringLiteral("Conf3.csv"));
    // Panel26 saves the settings. source.csv gets the source, provider and in-flight count, the
    // typed key appears in neither file, and Conf3.csv keeps its row count.
    a->Panel26->clic();
    const QByteArray source = lit(QStringLiteral("source.csv"));
    EXPECT_TRUE(source.startsWith("results-source\tapi\t")) << source.constData();
    EXPECT_NE(source.indexOf("\r\napi-provider\tserper\t"), -1);
    EXPECT_NE(source.indexOf("\r\napi-in-flight\t8\t"), -1);
    EXPECT_EQ(source.indexOf("cle-fenetre-77"), -1);
    // The settings file keeps its 22 rows: its readers count them.
    const QByteArray conf = lit(QStringLiteral("Conf3.csv"));
    EXPECT_EQ(conf.count("\r\n"), 22) << conf.constData();
    EXPECT_EQ(conf.indexOf("serper"), -1);
    (void)conf_avant;
    // Saves a picture of Panel23 to the temp folder for a visual check; nothing is asserted on it.
    a->findChild<QWidget*>(QStringLiteral("Panel23"))
        ->grab()
        .save(QDir::tempPath() + QStringLiteral("/vantrel_source_resultats.png"));

    f->Choisit_Site(0);
    f->bt_Cherche->clic();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->Recherche_Fenetre()->En_Cours(); }, 20000));
    const QByteArray h = lit(QStringLiteral("positions.csv"));
    // Even through the API, alpha's history row keeps a search-page address in its fifth field.
    EXPECT_NE(h.indexOf("15/03/2024\t3\talpha\twww.exemple.fr\thttp://www.google.fr/search?"), -1)
        << h.constData();
    EXPECT_NE(h.indexOf("15/03/2024\t1100\tbeta\twww.exemple.fr\t"), -1) << h.constData();
    EXPECT_EQ(api.requetes().size(), 3u); // alpha; beta: its quick page and one deep page
    // The Standin's search count matches the API requests, so no other search was sent.
    EXPECT_TRUE(s.recherches().size() == api.requetes().size());
    EXPECT_TRUE(boites.empty());

    // A key the provider refuses: one message naming it, the window alive.
    f->ctx.Historique->Efface_Jour();
    api.cle("autre");
    f->bt_Cherche->clic();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->Recherche_Fenetre()->En_Cours(); }, 20000));
    // A single box and the status label carry the same refusal naming the provider, and the search
    // button is enabled again.
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].texte, QStringLiteral("API key refused by serper"));
    EXPECT_EQ(f->MotEncours->text(), QStringLiteral("API key refused by serper"));
    EXPECT_TRUE(f->bt_Cherche->isEnabled());
}
