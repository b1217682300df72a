// The program itself on an empty folder: the language of a first start, and the end of the
// session (SIGTERM, SIGHUP) running the close sequence's saves.
#include "Attente.h"
#include "Standin.h"
#include "store/TableauAnsiString.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::Standin;

namespace {

class Programme_Fin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dossier = dir.path() + QStringLiteral("/");
        s.ecrit_hosts(dossier);
    }
    void ecrit(const QString& nom, const QByteArray& contenu) {
        QFile f(dossier + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    QByteArray lit(const QString& nom) const {
        QFile f(dossier + nom);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray cellule(const QString& nom, int ligne) const {
        TableauAnsiString t;
        t.Charge(dossier + nom);
        return t.Lit(ligne, 0).trimmed();
    }
    // Starts the window on the folder under the given LANG, waits until its start-up is over
    // (the language files are written), sends the signal and waits for the end.
    void lance_et_arrete(const QString& lang, int signal) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            e.remove(QString::fromLatin1(v));
        e.insert(QStringLiteral("LANG"), lang);
        e.insert(QStringLiteral("VANTREL_HOME"), dir.path());
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        e.insert(QStringLiteral("HOME"), config.path());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess p;
        p.setProcessEnvironment(e);
        p.start(QStringLiteral(VANTREL_PROGRAMME), QStringList());
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(Attend_Que(
            [&] { return QFile::exists(dossier + QStringLiteral("lang/english.csv")); }, 30000));
        ::kill(static_cast<pid_t>(p.processId()), signal);
        const bool fini = p.waitForFinished(30000);
        if (!fini)
            p.kill();
        ASSERT_TRUE(fini);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().constData();
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(dossier + QStringLiteral("vantrel.lock")));
    }
    QTemporaryDir dir;
    QTemporaryDir config;
    QString dossier;
    Standin s;
};

} // namespace

TEST_F(Programme_Fin, FirstStartOpensInTheDesktopLanguage) {
    struct Cas {
        const char* lang;
        const char* distributeur; // line 10 of an "rss_conf.txt" there before; nullptr: none
        const char* langue;       // the interface language saved at the close
    };
    const Cas cas[] = {
        {"en_US.UTF-8", nullptr, "english"},     {"es_ES.UTF-8", nullptr, "espanol"},
        {"de_DE.UTF-8", nullptr, "francais"},    {"C", nullptr, "francais"},
        {"fr_FR.UTF-8", nullptr, "francais"},    {"en_US.UTF-8", "ES", "espanol"},
        {"es_ES.UTF-8", "francais", "francais"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.lang) + " / " + (c.distributeur ? c.distributeur : "none"));
        for (const QString& nom :
             QDir(dossier).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            if (nom != QLatin1String("hosts.csv"))
                QFileInfo(dossier + nom).isDir() ? (void)QDir(dossier + nom).removeRecursively()
                                                 : (void)QFile::remove(dossier + nom);
        QByteArray distribue;
        if (c.distributeur) {
            distribue = QByteArray("-\r\n").repeated(9) + c.distributeur + "\r\n";
            ecrit(QStringLiteral("rss_conf.txt"), distribue);
        }
        lance_et_arrete(QString::fromLatin1(c.lang), SIGTERM);
        TableauAnsiString conf;
        conf.Charge(dossier + QStringLiteral("Conf3.csv"));
        EXPECT_EQ(conf.Lit(8, 1), c.langue);
        if (c.distributeur)
            EXPECT_EQ(lit(QStringLiteral("rss_conf.txt")), distribue); // never replaced
        else
            EXPECT_EQ(cellule(QStringLiteral("rss_conf.txt"), 9), c.langue);
    }
}

TEST_F(Programme_Fin, SessionEndRunsTheCloseSequence) {
    // Even with an after-search command, whose countdown nobody would be there to cancel.
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        QDir(dossier + QStringLiteral("save")).removeRecursively();
        QDir(dossier + QStringLiteral("lang")).removeRecursively(); // the sign of a started window
        ecrit(QStringLiteral("Conf3.csv"), "Max_Recherche_Global\t300\r\nTempo_Google\t7\r\n"
                                           "Id_Periode\t1\r\nmode auto\t0\r\nColor_result\t0\r\n"
                                           "commande\ttrue\r\n");
        lance_et_arrete(QStringLiteral("C"), signal);
        TableauAnsiString conf;
        conf.Charge(dossier + QStringLiteral("Conf3.csv"));
        // The 22 rows of the settings written back, the values kept.
        EXPECT_EQ(conf.Nombre(), 22);
        EXPECT_EQ(conf.Lit(0, 1), "300");
        EXPECT_EQ(conf.Lit(1, 1), "7");
        EXPECT_EQ(conf.Lit(5, 1), "true");
        // The backup copies of the close.
        EXPECT_TRUE(QFile::exists(dossier + QStringLiteral("save/Conf3.csv")));
    }
}
