/*
 * Runs the command-line program at the VANTREL_CLI path as "--dir <folder> lang" plus extra
 * arguments, checking its exit code, standard output and standard error. Covers listing, --write,
 * --text lookups, write failures on a blocked language folder, fallback texts for files without
 * appended rows, and refusal to write while a Verrou_Dossier holds the folder.
 */
#include "Impression.h"
#include "platform/Verrou_Dossier.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Sortie {
    int code;
    QString out;
    QString err;
};

Sortie lance(const QString& dossier, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VANTREL_CLI), QStringList{"--dir", dossier, "lang"} + args);
    // Waits up to 30 seconds for the process, and both output streams are decoded as UTF-8.
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(CliLang, WritesListsAndLooksUp) {
    QTemporaryDir d;
    const QString dossier = d.path() + '/';
    Sortie s = lance(dossier, {});
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.out, "") << "listing alone writes nothing";

    s = lance(dossier, {"--write"});
    EXPECT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, "deutsch\nenglish\nespanol\nfrancais\nitaliano\n");

    // Lower-case "maj" finds the MAJ row, printed in UTF-8 with its two spaces.
    s = lance(dossier, {"--text", "francais", "maj"});
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.out, QString::fromUtf8("Mise à  jour\n"));

    // An unknown language exits non-zero, and a missing key argument exits with 2.
    s = lance(dossier, {"--text", "klingon", "Save"});
    EXPECT_NE(s.code, 0);
    s = lance(dossier, {"--text", "francais"});
    EXPECT_EQ(s.code, 2);
}

TEST(CliLang, WriteFailsWhenAMissingFileCannotBeWritten) {
    QTemporaryDir d;
    const QString dossier = d.path() + '/';
    {
        QFile f(d.filePath("lang"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // a file where the folder should be
    }
    for (const QStringList& args :
         {QStringList{"--write"}, QStringList{"--write", "--text", "english", "Save"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // Both forms must fail and name english.csv in the error output.
        const Sortie s = lance(dossier, args);
        EXPECT_NE(s.code, 0);
        EXPECT_TRUE(s.err.contains("english.csv")) << s.err.toStdString();
    }
    EXPECT_EQ(lance(dossier, {}).code, 0) << "listing alone writes nothing, so cannot fail";
}

TEST(CliLang, OldFilesGetTheAppendedTextsFromTheirTable) {
    QTemporaryDir d;
    const QString dossier = d.path() + '/';
    QDir().mkpath(d.filePath("lang"));
    for (const char* f : {"francais.csv", "portugues.csv"}) {
        QFile x(d.filePath(QStringLiteral("lang/") + f));
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        x.write("Save\tX\r\n");
    }
    // Files lacking appended rows: francais takes Exemple from its table, portugues the English
    // text, and a missing first-row key prints an empty line.
    EXPECT_EQ(lance(dossier, {"--text", "francais", "Example"}).out, "Exemple\n");
    EXPECT_EQ(lance(dossier, {"--text", "portugues", "Example"}).out, "Example\n");
    EXPECT_EQ(lance(dossier, {"--text", "portugues", "Cancel"}).out, "\n");
}

TEST(CliLang, WritingAndBackupAreWritersRefusedWhileTheFolderIsHeld) {
    QTemporaryDir d;
    const QString dossier = d.path() + '/';
    // Held by this test process; every writing form must exit 4 with Message_Occupe and create no
    // lang folder.
    vantrel::Verrou_Dossier fenetre(dossier); // a window open on the folder
    ASSERT_EQ(fenetre.Prend(), vantrel::Verrou_Dossier::Etat::Pris);
    for (const QStringList& args :
         {QStringList{"--write"}, QStringList{"--backup"}, QStringList{"--backup", "--write"},
          QStringList{"--write", "--text", "english", "Save"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Sortie s = lance(dossier, args);
        EXPECT_EQ(s.code, 4);
        EXPECT_TRUE(s.err.contains(vantrel::Verrou_Dossier::Message_Occupe)) << s.err.toStdString();
        EXPECT_FALSE(QFile::exists(d.filePath("lang")));
    }
    // Reading needs no lock.
    EXPECT_EQ(lance(dossier, {}).code, 0);
}
