// The visit counts in the window, against the stand-in's analytics service: the update
// panels, the delayed update after a run, the visibility rules, and the visits on the cards.
// With VANTREL_CAPTURES set to a folder, a card with its visits is saved there.
#include "Fenetre_Test.h"
#include "Standin_Analytics.h"
#include "ui/Fenetre_Analytics.h"
#include "ui/Page_Avancee.h"
#include "vues/Carte_Graphe.h"
#include "vues/Onglet_Stats.h"
#include "vues/TPanneau.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QValueAxis>
#include <QtTest/QTest>

using namespace vantrel;
using namespace vantrel::test;

namespace {

class Analytics_Fenetre : public Fenetre_Test {
protected:
    Standin s;
    Standin_Analytics ga{s};

    // Two sites sharing a profile; a month of records for "chaton" on the first.
    void prepare() {
        ecrit("URL.csv", "www.a.fr\t1\t4242\t\t\t\t\t\t\t\r\nwww.b.fr\t1\t4242\t\t\t\t\t\t\t\r\n");
        ecrit("MotClef.csv",
              "chaton\twww.a.fr\t3\t\t\t\t\t\t\t\r\nchien\twww.b.fr\t3\t\t\t\t\t\t\t\r\n");
        QByteArray h;
        for (int k = 30; k >= 1; --k) {
            const QByteArray d =
                QDate(2024, 3, 15).addDays(-k).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
            h += d + "\t" + QByteArray::number(3 + k % 5) +
                 "\tchaton\twww.a.fr\tq\t10\thttp://www.a.fr/chat.html\t\t\t\r\n";
            h += d + "\t12\tchien\twww.b.fr\tq\t10\thttp://www.b.fr/chien.html\t\t\t\r\n";
        }
        ecrit("positions.csv", h);
        ga.ecrit_hosts(dossier);
        ga.generateur([](const QByteArray&, QDate j) {
            return std::vector<Ligne_Analytics>{
                {"chaton mignon", "/chat.html", 20 + j.day() % 7 * 6},
                {"chien", "/", 4 + j.day() % 3}};
        });
    }
    void compte(bool actif = true) {
        f->TabSheet7->edit_email->setText(QStringLiteral("moi@exemple.test"));
        f->TabSheet7->MaskEdit1->setText(QStringLiteral("secret"));
        f->TabSheet7->Check_active_ana->setChecked(actif);
    }
    Carte_Graphe* carte() {
        return f->Onglet->findChild<Carte_Graphe*>(QStringLiteral("PanelGraphs"));
    }
    int fetches() const {
        int n = 0;
        for (const auto& r : ga.donnees())
            n += r.parametre("dimensions") == QLatin1String("ga:date");
        return n;
    }
};

} // namespace

TEST_F(Analytics_Fenetre, SevenDaysFillTheHistoryAndTheCardShowsVisits) {
    prepare();
    ouvre();
    compte();
    EXPECT_TRUE(f->testanalytics->isVisible());
    EXPECT_TRUE(f->Onglet->Panel_anal()->isEnabled());
    EXPECT_FALSE(f->Onglet->Panel_anal()->actif());
    f->Statistiques->setCurrentWidget(f->TabSheet2);

    f->TabSheet7->testanalytics7->clic();
    EXPECT_EQ(f->Statistiques->currentWidget(), f->TabSheet1);
    EXPECT_TRUE(boites.empty()) << boites.front().texte.toStdString();
    EXPECT_EQ(ga.connexions().size(), 1u);
    EXPECT_EQ(fetches(), 7); // once per day for the two sites
    // 7 days x 2 sites of records written.
    int ecrits = 0;
    for (int i = 0; i < f->Historique.Nombre(); ++i)
        ecrits += !f->Historique.Cellule(i, H_Visites).isEmpty() &&
                  f->Historique.Cellule(i, H_MotClef) != "[Total_position]";
    EXPECT_GE(ecrits, 14);
    EXPECT_TRUE(f->Onglet->Panel_anal()->actif()); // the visits view switched on
    EXPECT_FALSE(f->CGauge->isVisible());
    EXPECT_FALSE(f->Analytics()->En_Cours());

    Carte_Graphe* c = carte();
    ASSERT_NE(c, nullptr);
    f->Choisit_Site(0);
    EXPECT_GT(c->Points_Traces(3), 0);
    EXPECT_TRUE(c->Paire_Visible(3));
    // The right axis shows the visits under its title; the grid stays the positions'.
    const auto droits = c->Vue()->chart()->axes(Qt::Vertical);
    auto* droit = qobject_cast<QValueAxis*>(droits.value(droits.size() - 1));
    ASSERT_NE(droit, nullptr);
    EXPECT_EQ(droit->alignment(), Qt::AlignRight);
    EXPECT_TRUE(droit->isVisible());
    EXPECT_FALSE(droit->isGridLineVisible());
    EXPECT_TRUE(droits.value(0)->isGridLineVisible());
    EXPECT_FALSE(droit->titleText().isEmpty());
    EXPECT_GT(droit->max(), 20);
    if (!qEnvironmentVariableIsEmpty("VANTREL_CAPTURES")) {
        // The chart lays its axes out on its next event.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        c->grab().save(qEnvironmentVariable("VANTREL_CAPTURES") +
                       QStringLiteral("/carte_visites.png"));
        f->grab().save(qEnvironmentVariable("VANTREL_CAPTURES") +
                       QStringLiteral("/fenetre_visites.png"));
    }

    // The erase panel asks, with the count, No by default; No keeps every visit.
    int visites = 0;
    for (int i = 0; i < f->Historique.Nombre(); ++i)
        visites += !f->Historique.Cellule(i, H_Visites).isEmpty();
    ASSERT_GT(visites, 0);
    boites.clear();
    reponse = QMessageBox::No;
    const QByteArray avant = lit("positions.csv");
    f->TabSheet7->PanelEffAna->clic();
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].texte, f->ctx.LookupText(QStringLiteral("erase visits")).arg(visites));
    EXPECT_EQ(boites[0].defaut, QMessageBox::No);
    EXPECT_EQ(lit("positions.csv"), avant);
    // Yes empties every visit.
    reponse = QMessageBox::Yes;
    f->TabSheet7->PanelEffAna->clic();
    for (int i = 0; i < f->Historique.Nombre(); ++i)
        EXPECT_TRUE(f->Historique.Cellule(i, H_Visites).isEmpty());
    EXPECT_FALSE(lit("positions.csv").contains("\t\t\t\r\n") &&
                 lit("positions.csv").contains("chat.html\t2"));
}

TEST_F(Analytics_Fenetre, ControlsFollowTheSwitchAndTheEmail) {
    prepare();
    ouvre();
    compte(false);
    EXPECT_FALSE(f->testanalytics->isVisible());
    EXPECT_FALSE(f->Onglet->Panel_anal()->isEnabled());
    f->TabSheet7->Check_active_ana->click();
    EXPECT_TRUE(f->testanalytics->isVisible());
    EXPECT_TRUE(f->Onglet->Panel_anal()->isEnabled());
    f->TabSheet7->edit_email->clear();
    EXPECT_FALSE(f->testanalytics->isVisible());
    EXPECT_FALSE(f->Onglet->Panel_anal()->isEnabled());
}

TEST_F(Analytics_Fenetre, WrongPasswordShowsOneErrorAndTheClosingMessage) {
    prepare();
    ouvre();
    compte();
    f->TabSheet7->MaskEdit1->setText(QStringLiteral("faux"));
    f->testanalytics->clic();
    ASSERT_EQ(boites.size(), 2u);
    EXPECT_EQ(boites[0].texte, "password error");
    EXPECT_EQ(boites[0].titre, "Warning");
    EXPECT_EQ(boites[1].titre, "!");
    EXPECT_EQ(f->testanalytics->texte(), f->ctx.LookupText(QStringLiteral("MAJ")));
}

TEST_F(Analytics_Fenetre, SecondClickCancelsTheRun) {
    prepare();
    ouvre();
    compte();
    // Once the first day is fetched, the panel is clicked again.
    bool clique = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (!clique && fetches() >= 1) {
            clique = true;
            f->testanalytics->clic();
        }
    });
    t.start(1);
    f->TabSheet7->testanalytics31->clic();
    EXPECT_TRUE(clique);
    EXPECT_LT(fetches(), 31);
    EXPECT_FALSE(f->Analytics()->En_Cours());
    EXPECT_EQ(f->testanalytics->texte(), f->ctx.LookupText(QStringLiteral("MAJ")));
}

TEST_F(Analytics_Fenetre, DelayedUpdateAfterARunAndStoppedByTheClose) {
    prepare();
    ouvre();
    compte();
    f->TabSheet7->autoana->setChecked(true);
    // The window's one second, shortened: the test follows the timer's own ticks.
    QTimer& differe = f->Analytics()->Timer_defer_anal;
    EXPECT_EQ(differe.interval(), 1000);
    differe.setInterval(5);
    int tics = 0;
    QObject::connect(&differe, &QTimer::timeout, [&tics] { ++tics; });
    emit f->Visites_A_Armer();
    EXPECT_TRUE(differe.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetches() == 1 && !differe.isActive(); }, 20000));
    EXPECT_EQ(tics, 1);
    EXPECT_EQ(ga.donnees()[0].parametre("start-date"), "2024-03-12"); // three days ago

    // While a run goes on, the update waits for its end: each tick arms the timer again.
    f->Marque_Recherche_En_Cours(true);
    emit f->Visites_A_Armer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tics >= 4; }, 20000));
    EXPECT_EQ(fetches(), 1);
    EXPECT_TRUE(differe.isActive());
    f->Marque_Recherche_En_Cours(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetches() == 2; }, 20000));

    // Armed again, the close stops it: long enough that only the close can end it.
    differe.setInterval(3600 * 1000);
    emit f->Visites_A_Armer();
    const int avant = tics;
    f->close();
    EXPECT_FALSE(differe.isActive());
    QCoreApplication::processEvents();
    EXPECT_EQ(tics, avant);
    EXPECT_EQ(fetches(), 2);
}
