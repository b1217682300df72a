// The start-up entry as a desktop entry file: written on first start, switched by the box,
// its Exec line quoted as the desktop entry format says. Every case works in a temporary
// folder, never in the user's own.
#include "Garde_Environnement.h"
#include "platform/Autostart.h"
#include "store/Erreurs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

class Autostart_Test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString fichier() const { return dir.path() + QStringLiteral("/autostart/vantrel.desktop"); }
    QByteArray contenu() const {
        QFile f(fichier());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// The Exec line as a desktop launcher splits it: the value's escapes undone, then quoted
// arguments read with their backslash escapes.
QStringList arguments_exec(const QString& exec) {
    QStringList out;
    QString courant;
    bool dans = false, vu = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (dans) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size())
                courant += exec.at(++i);
            else if (c == QLatin1Char('"'))
                dans = false;
            else
                courant += c;
        } else if (c == QLatin1Char('"')) {
            dans = vu = true;
        } else if (c == QLatin1Char(' ')) {
            if (vu || !courant.isEmpty())
                out << courant;
            courant.clear();
            vu = false;
        } else {
            courant += c;
        }
    }
    if (vu || !courant.isEmpty())
        out << courant;
    for (QString& a : out)
        a.replace(QLatin1String("%%"), QLatin1String("%"));
    return out;
}

} // namespace

TEST_F(Autostart_Test, FirstStartWritesTheEnabledEntryAndUntickingSwitchesItToClose) {
    const Autostart a(QStringLiteral("/usr/bin/vantrel"), fichier());
    EXPECT_TRUE(a.Lit().isEmpty());
    EXPECT_TRUE(a.Verifie_Autorun());
    const QByteArray c = contenu();
    EXPECT_TRUE(c.startsWith("[Desktop Entry]\n")) << c.constData();
    for (const char* ligne :
         {"\nType=Application\n", "\nName=Vantrel\n", "\nTryExec=/usr/bin/vantrel\n",
          "\nExec=\"/usr/bin/vantrel\" 15 15\n"})
        EXPECT_NE(c.indexOf(ligne), -1) << ligne;
    EXPECT_EQ(a.Lit(), QStringLiteral("\"/usr/bin/vantrel\" 15 15"));

    // Unticking leaves the entry in place with " close 20": the next log-in exits at once.
    a.Coche(false);
    EXPECT_TRUE(contenu().contains("\nExec=\"/usr/bin/vantrel\" close 20\n"));
    EXPECT_FALSE(a.Verifie_Autorun());
    EXPECT_TRUE(a.Lit().endsWith(QLatin1String(" close 20")));
    a.Coche(true);
    EXPECT_TRUE(a.Verifie_Autorun());
}

TEST_F(Autostart_Test, TickedUnlessTheDataSaysCloseInLowerCase) {
    struct Cas {
        const char* exec;
        bool coche;
    };
    const Cas cas[] = {
        {"\"/opt/v/vantrel\" 15 15", true},       {"\"/opt/v/vantrel\" close 20", false},
        {"\"/opt/v/vantrel\" CLOSE 20", true}, // letter case significant
        {"\"/opt/closet/vantrel\" 15 15", false}, {"\"/opt/v/vantrel\" 15 15 ", true},
    };
    const Autostart a(QStringLiteral("/opt/v/vantrel"), fichier());
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.exec);
        a.Ecrit(QString::fromUtf8(c.exec));
        EXPECT_EQ(a.Lit(), QString::fromUtf8(c.exec));
        EXPECT_EQ(a.Verifie_Autorun(), c.coche);
        EXPECT_EQ(a.Lit(), QString::fromUtf8(c.exec)); // read, never rewritten
    }
}

TEST_F(Autostart_Test, EmptyOrMissingEntryIsWrittenEnabled) {
    const Autostart a(QStringLiteral("/usr/bin/vantrel"), fichier());
    const QByteArray fichiers[] = {
        "", "[Desktop Entry]\nType=Application\nExec=\n", "[Desktop Entry]\nName=Vantrel\n",
        // An Exec line of another group is not the entry's.
        "[Desktop Action x]\nExec=\"/usr/bin/vantrel\" close 20\n[Desktop Entry]\nName=x\n"};
    for (const QByteArray& f : fichiers) {
        SCOPED_TRACE(f.constData());
        ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/autostart")));
        QFile sortie(fichier());
        ASSERT_TRUE(sortie.open(QIODevice::WriteOnly));
        sortie.write(f);
        sortie.close();
        EXPECT_TRUE(a.Verifie_Autorun());
        EXPECT_EQ(a.Lit(), a.Forme_Active());
    }
}

TEST_F(Autostart_Test, HiddenCommandsWriteOneSpaceMoreAndDelete) {
    const Autostart a(QStringLiteral("/usr/bin/vantrel"), fichier());
    a.Ecrit(a.Forme_Active() + QLatin1Char(' '));
    // The trailing space survives a reader that trims values.
    EXPECT_TRUE(contenu().contains("\nExec=\"/usr/bin/vantrel\" 15 15\\s\n"));
    EXPECT_EQ(a.Lit(), QStringLiteral("\"/usr/bin/vantrel\" 15 15 "));
    EXPECT_TRUE(a.Verifie_Autorun());
    a.Efface();
    EXPECT_FALSE(QFile::exists(fichier()));
    a.Efface(); // no entry is not an error
    EXPECT_TRUE(a.Verifie_Autorun());
    EXPECT_TRUE(QFile::exists(fichier()));
}

TEST_F(Autostart_Test, ProgramPathsWithSpecialCharactersStayOneArgument) {
    const QString chemins[] = {
        QStringLiteral("/home/jo/Mes programmes/vantrel"),
        QStringLiteral("/home/jo/a\"b/vantrel"),
        QStringLiteral("/home/jo/$HOME `id`/vantrel"),
        QStringLiteral("/home/jo/back\\slash/100%/vantrel"),
        QStringLiteral("/home/jo/été/vantrel"),
    };
    for (const QString& chemin : chemins) {
        SCOPED_TRACE(chemin.toStdString());
        const Autostart a(chemin, fichier());
        a.Coche(true);
        EXPECT_EQ(a.Lit(), a.Forme_Active());
        EXPECT_EQ(arguments_exec(a.Lit()),
                  (QStringList{chemin, QStringLiteral("15"), QStringLiteral("15")}));
        a.Coche(false);
        EXPECT_EQ(arguments_exec(a.Lit()),
                  (QStringList{chemin, QStringLiteral("close"), QStringLiteral("20")}));
        // The desktop's own checker, where it is installed.
        const QString verif =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (!verif.isEmpty()) {
            QProcess p;
            p.start(verif, {fichier()});
            ASSERT_TRUE(p.waitForFinished());
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().constData();
        }
    }
    // A backslash takes four in the file: one for the quoting, doubled by the value escape.
    const Autostart b(QStringLiteral("/a\\b"), fichier());
    b.Coche(true);
    EXPECT_TRUE(contenu().contains("\nExec=\"/a\\\\\\\\b\" 15 15\n")) << contenu().constData();
    // TryExec names the program itself: a string value, one escape.
    EXPECT_TRUE(contenu().contains("\nTryExec=/a\\\\b\n")) << contenu().constData();
}

TEST_F(Autostart_Test, UnwritableFolderThrowsAndLeavesNoEntry) {
    // "autostart" is a file: the folder cannot be made, whoever runs the test.
    QFile f(dir.path() + QStringLiteral("/autostart"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const Autostart a(QStringLiteral("/usr/bin/vantrel"), fichier());
    EXPECT_THROW(a.Verifie_Autorun(), ErreurFichier);
    EXPECT_THROW(a.Coche(false), ErreurFichier);
    EXPECT_TRUE(a.Lit().isEmpty());
}

TEST(Autostart_Fichier, FollowsXdgConfigHome) {
    {
        const Garde_Environnement xdg("XDG_CONFIG_HOME", QStringLiteral("/tmp/cfg-test"));
        EXPECT_EQ(Autostart::Fichier_Defaut(),
                  QStringLiteral("/tmp/cfg-test/autostart/vantrel.desktop"));
    }
    for (const char* invalide : {"", "relatif/cfg"}) {
        const Garde_Environnement xdg("XDG_CONFIG_HOME", QString::fromLatin1(invalide));
        EXPECT_EQ(Autostart::Fichier_Defaut(),
                  QDir::homePath() + QStringLiteral("/.config/autostart/vantrel.desktop"));
    }
    // The constructor without a file takes it; nothing is written by constructing.
    EXPECT_EQ(Autostart(QStringLiteral("/x")).Fichier(), Autostart::Fichier_Defaut());
}
