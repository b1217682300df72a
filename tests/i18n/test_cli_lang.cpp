#include "Impression.h"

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

    s = lance(dossier, {"--text", "francais", "maj"});
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.out, QString::fromUtf8("Mise à  jour\n"));

    s = lance(dossier, {"--text", "klingon", "Save"});
    EXPECT_NE(s.code, 0);
    s = lance(dossier, {"--text", "francais"});
    EXPECT_EQ(s.code, 2);
}
