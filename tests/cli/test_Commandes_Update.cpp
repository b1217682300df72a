// "vantrel-cli update --check" against the stand-in's update server.
#include "Dossier_Cli.h"
#include "Standin.h"
#include "Standin_Update.h"

#include <gtest/gtest.h>

using namespace vantrel::test;

namespace {

TEST(Cli_Update, CheckPrintsTheLatestBuildAndNeverDownloads) {
    struct Cas {
        const char* nom;
        QByteArray version;
        bool joignable;
        QString sortie;
    } cas[] = {
        {"newer", "75", true, "this build\t74\nlatest build\t75\navailable\n"},
        {"same", "74\n", true, "this build\t74\nlatest build\t74\nup to date\n"},
        {"unreadable", "abc", true, "this build\t74\nlatest build\t62\nup to date\n"},
        {"unreachable", "75", false,
         "this build\t74\nlatest build\tunknown: the update server does not answer\n"
         "up to date\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Standin s;
        Publication p;
        p.version = c.version;
        Sert_Mise_A_Jour(s, p);
        Dossier_Cli d;
        if (c.joignable)
            Ecrit_Hosts_Maj(d.chemin() + "/", s);
        else
            d.Ecrit("hosts.csv", "www.vantrel.example\t127.0.0.1:" +
                                     QByteArray::number(Standin::Port_Ferme()) + "\r\n");
        const auto r = d.Lance({"update", "--check"});
        EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
        EXPECT_EQ(r.sortie, c.sortie);
        // Only the root and the version file may be requested, and no vantrel_update entry may
        // appear afterwards: --check never downloads.
        for (const auto& q : s.requetes())
            EXPECT_TRUE(q.chemin == "/" || q.chemin == "/stat/v3/version.txt")
                << q.chemin.constData();
        EXPECT_FALSE(d.Existe("vantrel_update"));
    }
}

TEST(Cli_Update, UsageErrors) {
    Dossier_Cli d;
    for (const QStringList& a : {QStringList{"update"}, QStringList{"update", "--check", "x"},
                                 QStringList{"update", "--download"}}) {
        const auto r = d.Lance(a);
        EXPECT_EQ(r.code, 2) << a.join(' ').toStdString();
        EXPECT_TRUE(r.erreurs.contains("update --check")) << r.erreurs.toStdString();
    }
}

} // namespace
