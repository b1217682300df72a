// The close of the main window: its numbered sequence and the report of a failed step, a
// close during a search run that loses nothing, the after-search command's countdown and the
// tray menu. With VANTREL_CAPTURES set to a folder, screenshots go there.
#include "Fenetre_Test.h"

#include "Standin.h"
#include "platform/Lanceur.h"
#include "search/c_Lance_recherche.h"
#include "ui/Commande_Apres.h"
#include "ui/Fenetre_Recherche.h"
#include "ui/Page_Avancee.h"
#include "ui/Plateau.h"
#include "vues/TPanneau.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

using namespace vantrel;
using vantrel::test::Fenetre_Test;
using vantrel::test::Script;
using vantrel::test::Standin;

namespace {

void capture(QWidget* w, const QString& nom) {
    const QString d = qEnvironmentVariable("VANTREL_CAPTURES");
    if (d.isEmpty())
        return;
    QDir().mkpath(d);
    w->grab().save(d + QStringLiteral("/cycle_") + nom + QStringLiteral(".png"));
}

class Cycle_Vie : public Fenetre_Test {
protected:
    void SetUp() override {
        Fenetre_Test::SetUp();
        s.script(QStringLiteral("alpha"),
                 Script::Classement(100, {{3, "http://www.exemple.fr/alpha.html"}}));
        s.script(QStringLiteral("beta"), Script::Classement(100, {}));
        s.script(QStringLiteral("gamma"),
                 Script::Classement(100, {{5, "http://www.exemple.fr/gamma.html"}}));
        s.ecrit_hosts(dossier);
        ecrit(QStringLiteral("URL.csv"), "www.exemple.fr\t1\t12345678\r\n");
        ecrit(QStringLiteral("MotClef.csv"),
              "alpha\twww.exemple.fr\t3\r\nbeta\twww.exemple.fr\t3\r\n"
              "gamma\twww.exemple.fr\t3\r\n");
        ecrit(QStringLiteral("Conf3.csv"), "Max_Recherche_Global\t100\r\nTempo_Google\t0\r\n"
                                           "Id_Periode\t2\r\nmode auto\t0\r\n");
    }
    void ouvre_fenetre(int attente_ms = 0) {
        ouvre();
        f->TabSheet7->Modelent->setChecked(false);
        f->Attente_Fermeture_Ms = attente_ms;
        QObject::connect(f.get(), &TForm1::Fermeture_Finie, [this] { ++finies; });
    }
    // Pumps until the close sequence has ended, at most a few seconds.
    bool attend_fin(int max_ms = 20000) {
        return QTest::qWaitFor([&] { return finies > 0; }, max_ms);
    }
    // A script that writes its arguments, one per line, into "sortie.txt".
    QString script_commande() {
        const QString chemin = dossier + QStringLiteral("mon script.sh");
        ecrit(
            QStringLiteral("mon script.sh"),
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/"
            "sortie.tmp\"\nmv \"$(dirname \"$0\")/sortie.tmp\" \"$(dirname \"$0\")/sortie.txt\"\n");
        QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        return chemin;
    }
    QString memo() const { return f->Commande->messagecmdauto->toPlainText(); }

    Standin s;
    int finies = 0;
};

} // namespace

TEST_F(Cycle_Vie, CloseRunsTheNumberedSequenceAndWritesSettingsAndBackups) {
    ouvre_fenetre(1000);
    f->TabSheet7->UpDown2_Haut();
    QElapsedTimer t;
    t.start();
    f->close();
    // The one-second wait of step 8.
    EXPECT_GE(t.elapsed(), 950);
    EXPECT_EQ(finies, 1);
    EXPECT_TRUE(f->ctx.Fermeture);
    EXPECT_FALSE(f->ctx.Pret);
    EXPECT_FALSE(f->Fermeture_Faite);
    EXPECT_EQ(f->Etape, 19);
    EXPECT_EQ(f->StatusBar->text(), QStringLiteral("close 19"));
    EXPECT_TRUE(boites.empty());
    EXPECT_NE(lit(QStringLiteral("Conf3.csv")).indexOf("Tempo_Google\t1\t"), -1);
    for (const char* nom : {"Conf3.csv", "URL.csv", "MotClef.csv"})
        EXPECT_TRUE(QFile::exists(dossier + QStringLiteral("save/") + QLatin1String(nom))) << nom;
    EXPECT_TRUE(QFile::exists(dossier + QStringLiteral("proxy.txt")));

    // A second close skips the saving steps.
    QFile::remove(dossier + QStringLiteral("Conf3.csv"));
    f->close();
    EXPECT_FALSE(QFile::exists(dossier + QStringLiteral("Conf3.csv")));
}

TEST_F(Cycle_Vie, AFailedStepIsReportedByNumberAndTheWindowStillCloses) {
    struct Cas {
        const char* nom;
        std::function<void(const QString& dossier)> prepare;
        int etape;
        bool copies; // the backup copies made
    };
    const Cas cas[] = {
        // Read-only: refused whoever runs the test (the mode is checked, not only the call).
        {"read-only Conf3.csv",
         [](const QString& d) {
             QFile::setPermissions(d + QStringLiteral("Conf3.csv"),
                                   QFileDevice::ReadOwner | QFileDevice::ReadGroup);
         },
         1, false},
        {"Conf3.csv is a folder",
         [](const QString& d) {
             QFile::remove(d + QStringLiteral("Conf3.csv"));
             QDir().mkpath(d + QStringLiteral("Conf3.csv"));
         },
         1, false},
        // The backup folder cannot be made.
        {"save is a file",
         [](const QString& d) {
             QFile f(d + QStringLiteral("save"));
             f.open(QIODevice::WriteOnly);
         },
         13, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QDir(dossier + QStringLiteral("Conf3.csv")).removeRecursively();
        QDir(dossier + QStringLiteral("save")).removeRecursively();
        QFile::remove(dossier + QStringLiteral("save"));
        QFile::remove(dossier + QStringLiteral("Conf3.csv"));
        ecrit(QStringLiteral("Conf3.csv"), "Max_Recherche_Global\t100\r\nTempo_Google\t0\r\n");
        // Rows a failed save left in memory are written whatever step fails.
        ecrit(QStringLiteral("positions.csv"), "");
        finies = 0;
        boites.clear();
        ouvre_fenetre();
        f->Choisit_Site(0);
        const QString h = dossier + QStringLiteral("positions.csv");
        QFile::setPermissions(h, QFileDevice::ReadOwner);
        f->bt_Cherche->clic();
        ASSERT_EQ(boites.size(), 1u); // the run's own "save failed"
        QFile::setPermissions(h, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        boites.clear();
        c.prepare(dossier);

        f->close();
        EXPECT_EQ(finies, 1);
        EXPECT_FALSE(f->Fermeture_Faite);
        ASSERT_EQ(boites.size(), 1u);
        const QString attendu = QStringLiteral("Erreur à l'étape %1\n").arg(c.etape);
        EXPECT_TRUE(boites[0].texte.startsWith(attendu)) << boites[0].texte.toStdString();
        EXPECT_GT(boites[0].texte.size(), attendu.size()); // the system's message
        EXPECT_EQ(boites[0].titre, boites[0].texte);
        EXPECT_EQ(f->Etape, c.etape);
        EXPECT_EQ(QFile::exists(dossier + QStringLiteral("save/URL.csv")), c.copies);
        EXPECT_NE(lit(QStringLiteral("positions.csv")).indexOf("\talpha\twww.exemple.fr\t"), -1);
        f.reset();
        QFile::setPermissions(dossier + QStringLiteral("Conf3.csv"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(Cycle_Vie, ClosingInsideAPacedRunWritesTheRowsAlreadySearched) {
    ecrit(QStringLiteral("Conf3.csv"), "Max_Recherche_Global\t100\r\nTempo_Google\t1\r\n"
                                       "Id_Periode\t2\r\nmode auto\t0\r\n");
    ouvre_fenetre(100);
    f->Recherche_Fenetre()->Controleur().Unite_Ms = 300;
    f->Choisit_Site(0);
    bool ferme = false;
    QTimer espion;
    espion.setInterval(5);
    QObject::connect(&espion, &QTimer::timeout, [&] {
        // The first keyword is recorded and the run waits before the next one.
        if (ferme || f->Recherche_Fenetre()->Controleur().Non_Enregistres() < 1)
            return;
        ferme = true;
        f->close();
        // The run ends its site first; the window closes after it.
        EXPECT_EQ(finies, 0);
    });
    espion.start();
    // The close comes from inside the click: the run's first tick searches alpha, then waits.
    f->bt_Cherche->clic();
    ASSERT_TRUE(ferme);
    ASSERT_TRUE(attend_fin());
    espion.stop();
    EXPECT_FALSE(f->Recherche_Fenetre()->En_Cours());
    EXPECT_TRUE(boites.empty());
    const QByteArray h = lit(QStringLiteral("positions.csv"));
    EXPECT_NE(h.indexOf("15/03/2024\t3\talpha\twww.exemple.fr\t"), -1) << h.constData();
    // Ended by the run itself: the day's aggregates and the competitors of alpha's page.
    EXPECT_NE(h.indexOf("\t[Total_position]\twww.exemple.fr\t"), -1) << h.constData();
    EXPECT_FALSE(lit(QStringLiteral("Concurrence.csv")).isEmpty());
    // Stopped: gamma was never asked for.
    for (const auto& r : s.recherches())
        EXPECT_NE(r.mot_clef, QStringLiteral("gamma"));
    EXPECT_EQ(f->StatusBar->text(), QStringLiteral("close 19"));
}

TEST_F(Cycle_Vie, CommandCountdownStartsTheCommandWithoutAShellThenCloses) {
    const QString programme = script_commande();
    const QString temoin = dossier + QStringLiteral("pwned");
    ouvre_fenetre();
    const QString ligne = Cite_Argument(programme) + QStringLiteral(" \"un deux\" a;b | $(touch ") +
                          temoin + QStringLiteral(") `id` \"\"\"cité\"\"\"");
    f->TabSheet7->Load_end->setText(ligne);
    f->Commande->timeAnnulecmd.setInterval(60);
    f->close();
    // Refused: the countdown runs, the window stays.
    EXPECT_EQ(finies, 0);
    EXPECT_TRUE(f->Commande->Fermeture_Refusee);
    EXPECT_FALSE(f->ctx.Pret);
    EXPECT_TRUE(f->Commande->timeAnnulecmd.isActive());
    EXPECT_FALSE(f->Commande->Panel34->isHidden());
    EXPECT_EQ(memo(), QStringLiteral("La commande :\n") + ligne +
                          QStringLiteral("\nva être executé dans 7 s"));
    capture(f.get(), QStringLiteral("panel34_fenetre"));
    capture(f->Commande->Panel34, QStringLiteral("panel34"));
    QCoreApplication::processEvents();
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].texte, QStringLiteral("interdit de fermer "));
    EXPECT_EQ(boites[0].titre, QStringLiteral("1"));

    ASSERT_TRUE(attend_fin());
    EXPECT_TRUE(memo().endsWith(QLatin1String("dans 0 s")));
    EXPECT_EQ(boites.size(), 1u);
    QByteArray sortie;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            sortie = lit(QStringLiteral("sortie.txt"));
            return !sortie.isEmpty();
        },
        20000));
    // Spaces part arguments, quotes group them; nothing else has a meaning.
    EXPECT_EQ(sortie, QString(QStringLiteral("un deux\na;b\n|\n$(touch\n") + temoin +
                              QStringLiteral(")\n`id`\n\"cité\"\n"))
                          .toUtf8());
    EXPECT_FALSE(QFile::exists(temoin));
    EXPECT_FALSE(f->Fermeture_Faite);
}

TEST_F(Cycle_Vie, CancellingTheCloseStartsAgainFromEightAndCancellingTheCommandCloses) {
    script_commande();
    ouvre_fenetre();
    f->TabSheet7->Load_end->setText(Cite_Argument(dossier + QStringLiteral("mon script.sh")));
    f->close();
    EXPECT_TRUE(memo().endsWith(QLatin1String("dans 7 s"))) << memo().toStdString();
    // One second of the countdown, ticked by hand rather than waited for.
    EXPECT_EQ(f->Commande->timeAnnulecmd.interval(), 1000);
    f->Commande->Tic();
    EXPECT_TRUE(memo().endsWith(QLatin1String("dans 6 s"))) << memo().toStdString();
    f->Commande->Button14->click();
    EXPECT_FALSE(f->Commande->timeAnnulecmd.isActive());
    EXPECT_TRUE(f->Commande->Panel34->isHidden());
    EXPECT_FALSE(f->Commande->Fermeture_Refusee);
    EXPECT_EQ(f->Commande->Compte, 8);
    // The program stays open and works.
    EXPECT_TRUE(f->ctx.Pret);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(finies, 0);

    boites.clear();
    f->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(finies, 0);
    EXPECT_TRUE(memo().endsWith(QLatin1String("dans 7 s"))) << memo().toStdString();
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].texte, QStringLiteral("interdit de fermer "));

    f->Commande->Annulecmd->click();
    EXPECT_EQ(finies, 1);
    EXPECT_TRUE(f->Commande->Annule);
    // The command would start on the countdown's tick: stopped, nothing is left to start it.
    EXPECT_FALSE(f->Commande->timeAnnulecmd.isActive());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(dossier + QStringLiteral("sortie.txt")));
}

TEST_F(Cycle_Vie, ACommandThatCannotStartSaysWhyAndTheCloseGoesOn) {
    const QString lignes[] = {QStringLiteral("/nulle/part/programme --option"),
                              QStringLiteral("\"\"")};
    for (const QString& ligne : lignes) {
        SCOPED_TRACE(ligne.toStdString());
        finies = 0;
        boites.clear();
        ouvre_fenetre();
        f->TabSheet7->Load_end->setText(ligne);
        f->Commande->timeAnnulecmd.setInterval(20);
        f->close();
        ASSERT_TRUE(attend_fin());
        ASSERT_EQ(boites.size(), 2u);
        EXPECT_EQ(boites[0].texte, QStringLiteral("interdit de fermer "));
        EXPECT_TRUE(boites[1].texte.contains(ligne)) << boites[1].texte.toStdString();
        EXPECT_GT(boites[1].texte.size(), ligne.size() + 30);
        f.reset();
    }
}

TEST_F(Cycle_Vie, TrayMenuShowsHidesAndClosesAndARunEndsWithItsPicture) {
    ouvre_fenetre();
    Plateau* p = f->Icone_Plateau;
    ASSERT_NE(p, nullptr);
    const QList<QAction*> items = p->PopupMenu1->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Affiche"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Masque"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("Ferme"));
    EXPECT_EQ(p->PopupMenu1->defaultAction(), items[0]);
    p->PopupMenu1->adjustSize();
    capture(p->PopupMenu1, QStringLiteral("menu"));
    if (!qEnvironmentVariableIsEmpty("VANTREL_CAPTURES"))
        for (int i : {0, 2, Plateau::Image_Fin}) {
            p->Image(i);
            p->CoolTrayIcon1->icon().pixmap(64).save(qEnvironmentVariable("VANTREL_CAPTURES") +
                                                     QStringLiteral("/cycle_icone_%1.png").arg(i));
        }

    // Without a tray (offscreen), "Masque" leaves the window on the taskbar, minimised.
    if (!Plateau::Disponible()) {
        p->Masque->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->isMinimized());
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(p->Fenetre_Cachee());
        p->Affiche->trigger();
        EXPECT_FALSE(f->isMinimized());
        p->Clic();
        EXPECT_TRUE(f->isMinimized());
        p->Clic();
        EXPECT_FALSE(f->isMinimized());
    }

    // A run while hidden: the picture turns, then the end picture, the balloon and hint.
    p->Masque->trigger();
    QCoreApplication::processEvents();
    bool anime = false;
    QTimer espion;
    espion.setInterval(1);
    QObject::connect(&espion, &QTimer::timeout, [&] { anime = anime || p->Animee(); });
    espion.start();
    f->Choisit_Site(0);
    f->bt_Cherche->clic();
    espion.stop();
    EXPECT_TRUE(anime);
    EXPECT_FALSE(p->Animee());
    EXPECT_EQ(p->Image_Courante(), Plateau::Image_Fin);
    // A one-site run ends on its closing line, as a run of every site.
    const QString fin = f->Recherche_Fenetre()->Controleur().Texte_Bilan;
    EXPECT_FALSE(fin.isEmpty());
    EXPECT_EQ(p->Derniere_Bulle(), fin);
    EXPECT_EQ(p->Indice_Courant(), fin);

    p->Ferme->trigger();
    EXPECT_EQ(finies, 1);
}

TEST_F(Cycle_Vie, AutoRunBoxFollowsTheStartupEntry) {
    QTemporaryDir config;
    const QString entree = config.path() + QStringLiteral("/autostart/vantrel.desktop");
    ouvre_fenetre();
    Page_Avancee* a = f->TabSheet7;
    // No entry handed to the window (as in every other test): nothing is written.
    a->Verifie_Autorun();
    EXPECT_FALSE(a->AutoRun->isChecked());

    a->Entree_Demarrage(Autostart(QStringLiteral("/usr/bin/vantrel"), entree));
    a->Verifie_Autorun();
    EXPECT_TRUE(a->AutoRun->isChecked());
    const Autostart lu(QStringLiteral("/usr/bin/vantrel"), entree);
    EXPECT_EQ(lu.Lit(), QStringLiteral("\"/usr/bin/vantrel\" 15 15"));
    a->AutoRun->click();
    EXPECT_FALSE(a->AutoRun->isChecked());
    EXPECT_EQ(lu.Lit(), QStringLiteral("\"/usr/bin/vantrel\" close 20"));
    a->Verifie_Autorun();
    EXPECT_FALSE(a->AutoRun->isChecked());
    a->Button8->click();
    EXPECT_EQ(lu.Lit(), QStringLiteral("\"/usr/bin/vantrel\" 15 15 "));
    a->Button20->click();
    EXPECT_FALSE(QFile::exists(entree));
    a->AutoRun->click();
    EXPECT_TRUE(a->AutoRun->isChecked());
    a->Button6->click();
    EXPECT_FALSE(QFile::exists(entree));
    EXPECT_TRUE(boites.empty());

    // A folder that cannot be written: a message, and the box says what the entry says.
    QFile bouchon(config.path() + QStringLiteral("/bloque"));
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    a->Entree_Demarrage(Autostart(QStringLiteral("/usr/bin/vantrel"),
                                  bouchon.fileName() + QStringLiteral("/v.desktop")));
    a->Verifie_Autorun();
    EXPECT_TRUE(boites.empty()); // the start goes on first
    QCoreApplication::processEvents();
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].texte.left(20),
              f->ctx.LookupText(QStringLiteral("autostart failed")).left(20));
    EXPECT_FALSE(a->AutoRun->isChecked());
    a->AutoRun->click();
    EXPECT_EQ(boites.size(), 2u);
    EXPECT_FALSE(a->AutoRun->isChecked());
}
