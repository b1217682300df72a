// The after-search command: started without a shell, file names quoted as one argument.
#include "Attente.h"
#include "platform/Lanceur.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Each name goes through Cite_Argument and must come back from QProcess::splitCommand as a single
// argument, whatever spaces, quotes, dollar signs or semicolons it holds; the trailing " x" checks
// that the quoting also ends where it should.
TEST(Lanceur, FileNamesStayOneArgument) {
    const QString noms[] = {QStringLiteral("/usr/bin/true"), QStringLiteral("/a b/c d.sh"),
                            QStringLiteral("/a\"b/c"), QStringLiteral("/x/$(id);|.sh")};
    for (const QString& n : noms)
        EXPECT_EQ(QProcess::splitCommand(Cite_Argument(n) + QStringLiteral(" x")),
                  (QStringList{n, QStringLiteral("x")}))
            << n.toStdString();
}

// An empty line, blanks only, an empty quoted name and a program that does not exist must each
// give a non-empty message; an empty result from Lance_Commande means the program started.
TEST(Lanceur, ALineWithoutAProgramThatStartsSaysWhy) {
    const QString lignes[] = {QString(), QStringLiteral("   "), QStringLiteral("\"\""),
                              QStringLiteral("/nulle/part/programme --option")};
    for (const QString& l : lignes)
        EXPECT_FALSE(Lance_Commande(l).isEmpty()) << l.toStdString();
}

TEST(Lanceur, ArgumentsReachTheProgramAsWrittenWithoutAShell) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dossier = tmp.path() + QLatin1Char('/');
    // The space in the script's own name makes the test depend on the program path being quoted as
    // well as its arguments.
    const QString script = dossier + QStringLiteral("mon script.sh");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes each argument on its own line into a temporary file and renames it
        // only when done, so sortie.txt appears whole and the wait below never reads half an
        // output.
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname "
                "\"$0\")/sortie.tmp\"\nmv \"$(dirname \"$0\")/sortie.tmp\" \"$(dirname "
                "\"$0\")/sortie.txt\"\n");
    }
    QFile::setPermissions(script,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString temoin = dossier + QStringLiteral("pwned");
    // The line mixes a quoted pair, a semicolon, a pipe, a command substitution that would create
    // temoin, backticks and tripled quotes, which splitCommand turns into one quoted word.
    const QString ligne = Cite_Argument(script) + QStringLiteral(" \"un deux\" a;b | $(touch ") +
                          temoin + QStringLiteral(") `id` \"\"\"cité\"\"\"");
    ASSERT_EQ(Lance_Commande(ligne), QString());
    // The program runs on its own: its output file appears when it is done.
    QFile sortie(dossier + QStringLiteral("sortie.txt"));
    ASSERT_TRUE(Attend_Que([&] { return sortie.exists(); }, 10000));
    ASSERT_TRUE(sortie.open(QIODevice::ReadOnly));
    EXPECT_EQ(sortie.readAll(), QString(QStringLiteral("un deux\na;b\n|\n$(touch\n") + temoin +
                                        QStringLiteral(")\n`id`\n\"cité\"\n"))
                                    .toUtf8());
    // No shell read the line, so $(touch ...) stayed plain text and the witness file was never
    // created.
    EXPECT_FALSE(QFile::exists(temoin));
}

} // namespace
