// One writer at a time per program folder: vantrel-cli's writers against a folder held by
// another program, a lock left by a killed process, and two searches started together.
#include "Attente.h"
#include "Dossier_Cli.h"
#include "Standin.h"
#include "platform/Verrou_Dossier.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Stderr is matched against this busy message to tell a refusal for a held lock from any other
// failure.
const QString Occupe = QString::fromLatin1(Verrou_Dossier::Message_Occupe);

class Verrou : public ::testing::Test {
protected:
    void SetUp() override {
        dossier.Ecrit(QStringLiteral("Conf3.csv"), "Max_Recherche_Global\t100\r\n");
        dossier.Ecrit(QStringLiteral("URL.csv"), "blog.site.test\t1\r\n");
        dossier.Ecrit(QStringLiteral("MotClef.csv"), "un\tblog.site.test\t3\r\n"
                                                     "deux\tblog.site.test\t3\r\n"
                                                     "un\tblog.site.test\t3\r\n");
        standin.ecrit_hosts(dossier.chemin() + QLatin1Char('/'));
        for (const char* m : {"un", "deux", "trois"})
            standin.script(QString::fromLatin1(m),
                           Script::Classement(10, {{2, "http://blog.site.test/"}}));
    }
    // This is the program folder path with its trailing slash, the form Verrou_Dossier and
    // ecrit_hosts are given here.
    QString dossier_programme() const { return dossier.chemin() + QLatin1Char('/'); }

    Dossier_Cli dossier;
    Standin standin;
};

TEST_F(Verrou, UnSecondEcrivainEstRefuseLesLecteursPassent) {
    // The lock is held by this test process. Every writer below must exit 4 with the busy message,
    // and every reader must exit 0.
    Verrou_Dossier autre(dossier_programme()); // a window open on the folder
    ASSERT_EQ(autre.Prend(), Verrou_Dossier::Etat::Pris);
    {
        // Held for hours by a live program: its age never makes it stale.
        QFile f(dossier.chemin(QString::fromLatin1(Verrou_Dossier::Nom_Fichier)));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-6 * 3600),
                                  QFileDevice::FileModificationTime));
    }
    const QByteArray mots = dossier.Lit(QStringLiteral("MotClef.csv"));

    struct Cas {
        QStringList args;
        bool ecrit;
    };
    // ecrit marks the commands that write into the folder; stats counts as a writer only with
    // --store.
    for (const Cas& c :
         std::vector<Cas>{{{"search", "--all"}, true},
                          {{"clean"}, true},
                          {{"erase-today"}, true},
                          {{"dedupe"}, true},
                          {{"sort-keywords"}, true},
                          {{"backup"}, true},
                          {{"stats", "--site", "1", "--store"}, true},
                          {{"stats", "--site", "1"}, false},
                          {{"settings"}, false},
                          {{"query", "un", "--lang", "1", "--num", "10", "--start", "0"}, false},
                          {{"serp", VANTREL_PAGES "/fr_10.html", "--pattern", "x"}, false}}) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        QElapsedTimer t;
        t.start();
        const Resultat_Cli r = dossier.Lance(c.args);
        if (c.ecrit) {
            EXPECT_EQ(r.code, 4) << r.erreurs.toStdString();
            EXPECT_TRUE(r.erreurs.contains(Occupe)) << r.erreurs.toStdString();
            EXPECT_LT(t.elapsed(), 5000); // refused at once, not after a wait
        } else {
            EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
            EXPECT_FALSE(r.erreurs.contains(Occupe));
        }
    }
    // Nothing was written by the refused writers.
    EXPECT_EQ(dossier.Lit(QStringLiteral("MotClef.csv")), mots);
    EXPECT_FALSE(dossier.Existe(QStringLiteral("positions.csv")));
    EXPECT_FALSE(dossier.Existe(QStringLiteral("save")));
    EXPECT_TRUE(standin.recherches().empty());
}

// The search is stuck on a 20-second answer when SIGKILL hits it, so it cannot release its lock.
// The lock file stays, and dedupe must take it over, do its work and remove it when done.
TEST_F(Verrou, LeVerrouDUnProcessusTueEstRepris) {
    Script lent = Script::Classement(10, {});
    lent.delai_ms = 20000;
    standin.script(QStringLiteral("un"), lent);
    QProcess p;
    p.setProcessEnvironment(dossier.environnement());
    p.start(QStringLiteral(VANTREL_CLI), {QStringLiteral("--dir"), dossier.chemin(),
                                          QStringLiteral("search"), QStringLiteral("--all")});
    ASSERT_TRUE(Attend_Que([&] { return !standin.recherches().empty(); }, 20000));
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    p.waitForFinished();
    ASSERT_TRUE(dossier.Existe(QString::fromLatin1(Verrou_Dossier::Nom_Fichier)));

    const Resultat_Cli r = dossier.Lance({QStringLiteral("dedupe")});
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    // The keyword list holds one repeated "un" row, and dedupe prints 1.
    EXPECT_EQ(r.sortie, QStringLiteral("1\n"));
    EXPECT_FALSE(dossier.Existe(QString::fromLatin1(Verrou_Dossier::Nom_Fichier)));
}

// Old lock files, empty or garbled, are taken over: the command exits 0 and the file is gone at
// the end. A fresh empty file is treated as held: the command exits 4 and the file is left in
// place.
TEST_F(Verrou, UnFichierDeVerrouQuiNeNommePersonneEstRepris) {
    // A crash as the lock was written leaves it empty or garbled: no holder to wait for.
    // Only a fresh one may be a holder still writing its name.
    struct Cas {
        const char* nom;
        QByteArray contenu;
        int age_s;
        int code;
    };
    const QString nom = QString::fromLatin1(Verrou_Dossier::Nom_Fichier);
    for (const Cas& c : std::vector<Cas>{{"empty, an hour old", "", 3600, 0},
                                         {"garbled, an hour old", "\x01\x02 x\n", 3600, 0},
                                         {"empty, just created", "", 0, 4}}) {
        SCOPED_TRACE(c.nom);
        dossier.Ecrit(nom, c.contenu);
        {
            QFile f(dossier.chemin(nom));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-c.age_s),
                                      QFileDevice::FileModificationTime));
        }
        const Resultat_Cli r = dossier.Lance({QStringLiteral("dedupe")});
        EXPECT_EQ(r.code, c.code) << r.erreurs.toStdString();
        EXPECT_EQ(dossier.Existe(nom), c.code != 0);
        // The file is removed after each case so that the next case starts with only its own lock
        // file.
        QFile::remove(dossier.chemin(nom));
    }
}

// A folder, or a link to a folder, at the lock's path is refused with exit 4 and a message naming
// the path and a removal command, not the busy message. A link leading nowhere is replaced and is
// gone at the end.
TEST_F(Verrou, CeQuiNEstPasUnVerrouEstDitOuRepris) {
    const QString nom = dossier.chemin(QString::fromLatin1(Verrou_Dossier::Nom_Fichier));
    QTemporaryDir ailleurs;
    struct Cas {
        const char* nom;
        std::function<bool()> pose;
        int code;
        const char* message; // nullptr: taken over
    };
    const std::vector<Cas> cas = {
        {"a folder", [&] { return QDir().mkdir(nom); }, 4, "rmdir"},
        {"a link leading nowhere", [&] { return QFile::link(ailleurs.filePath("parti"), nom); }, 0,
         nullptr},
        {"a link to a folder", [&] { return QFile::link(ailleurs.path(), nom); }, 4, "rm \""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(c.pose());
        const Resultat_Cli r = dossier.Lance({QStringLiteral("dedupe")});
        EXPECT_EQ(r.code, c.code) << r.erreurs.toStdString();
        if (c.message) {
            EXPECT_FALSE(r.erreurs.contains(Occupe)) << r.erreurs.toStdString();
            EXPECT_TRUE(r.erreurs.contains(c.message)) << r.erreurs.toStdString();
            EXPECT_TRUE(r.erreurs.contains(nom)) << r.erreurs.toStdString();
        } else {
            EXPECT_FALSE(QFileInfo(nom).isSymLink()) << "the link went";
            EXPECT_FALSE(QFileInfo::exists(nom)) << "and so did the lock, at the end";
        }
        // A link's target must survive whatever happens to the link.
        EXPECT_TRUE(QFileInfo::exists(ailleurs.path())) << "nothing deleted through a link";
        // Both removals run because a case leaves either a folder or a file or link at the path.
        QDir().rmdir(nom);
        QFile::remove(nom);
    }
}

TEST_F(Verrou, DeuxRecherchesEnMemeTempsLaSecondeRefuseeLaPremiereComplete) {
    Script lent = Script::Classement(10, {{2, "http://blog.site.test/"}});
    // The 1.5-second answer keeps the first search holding the lock while the second one starts.
    lent.delai_ms = 1500;
    standin.script(QStringLiteral("un"), lent);
    QProcess premiere;
    premiere.setProcessEnvironment(dossier.environnement());
    premiere.start(QStringLiteral(VANTREL_CLI),
                   {QStringLiteral("--dir"), dossier.chemin(), QStringLiteral("search"),
                    QStringLiteral("--all")});
    ASSERT_TRUE(premiere.waitForStarted());
    ASSERT_TRUE(Attend_Que([&] { return !standin.recherches().empty(); }, 20000));

    const Resultat_Cli seconde = dossier.Lance({QStringLiteral("search"), QStringLiteral("--all")});
    EXPECT_EQ(seconde.code, 4);
    EXPECT_TRUE(seconde.erreurs.contains(Occupe)) << seconde.erreurs.toStdString();
    EXPECT_EQ(premiere.state(), QProcess::Running); // refused while the first still ran

    ASSERT_TRUE(premiere.waitForFinished(60000));
    EXPECT_EQ(premiere.exitCode(), 0) << premiere.readAllStandardError().constData();
    const QByteArray h = dossier.Lit(QStringLiteral("positions.csv"));
    // "un" is listed twice in the keywords: searched once, found, the copy skipped.
    EXPECT_EQ(h.count("\t2\tun\tblog.site.test\t"), 1) << h.constData();
    EXPECT_EQ(h.count("\t2\tdeux\tblog.site.test\t"), 1) << h.constData();
    EXPECT_EQ(standin.recherches().size(), 2u);
}

} // namespace
