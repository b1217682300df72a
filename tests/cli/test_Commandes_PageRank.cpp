/*
 * Runs vantrel-cli's pagerank and checksum commands as subprocesses on a temporary folder. In the
 * PageRank test, lookups go to Standin_PageRank, whose rule answers each request. That test checks
 * the order of printed values, which URLs print without a lookup, and the cap on lookups within
 * one run. The checksum test compares the printed decimal value for fixed texts. Both tests check
 * that a wrong argument count exits 2.
 */
#include "Dossier_Cli.h"
#include "Standin_PageRank.h"
#include "pagerank/PageRank.h"
#include "pagerank/ToolbarChecksum.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// A run of the program is one process: its 1001st lookup answers -2 and sends nothing.
TEST(Cli_PageRank, OneResultPerLineAndTheLimitOfTheRun) {
    Standin s;
    Standin_PageRank tb{s};
    // Requests ending in "/7" are answered 7, all others 2.
    tb.regle([](const QByteArray& a) { return a.endsWith("/7") ? 7 : 2; });
    tb.pagerank("http://www.exemple.test/vide", std::nullopt);
    Dossier_Cli d;
    tb.ecrit_hosts(d.chemin() + '/');

    // Of the first five URLs, three are sent: the "/7" page, the upper-case one with a fragment
    // (which prints 2), and "vide" (which prints -1). The https URL and the last one print -1
    // without a lookup.
    QStringList args{"pagerank",
                     "http://www.exemple.test/7",
                     "https://www.exemple.test/",
                     "HTTP://WWW.EXEMPLE.TEST/#fragment",
                     "http://www.exemple.test/vide",
                     "http://www.google.fr/"};
    for (int i = 0; i < 1001; ++i)
        args << QStringLiteral("http://www.exemple.test/page-%1").arg(i);
    const Resultat_Cli r = d.Lance(args);
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    const QStringList lignes = r.sortie.split('\n');
    ASSERT_EQ(lignes.size(), 5 + 1001 + 1);
    EXPECT_EQ(lignes.mid(0, 5), (QStringList{"7", "-1", "2", "-1", "-1"}));
    // 3 lookups were sent above: 997 more get an answer, then the limit.
    EXPECT_EQ(lignes.mid(5, 997), QStringList(997, "2"));
    // Worked: 3 + 997 = 1000 lookups, which tb.requetes() counts, and the remaining 1001 − 997 = 4
    // URLs print -2.
    EXPECT_EQ(lignes.mid(5 + 997, 4), QStringList(4, "-2"));
    EXPECT_EQ(lignes.last(), "");
    EXPECT_EQ(tb.requetes().size(), 1000u);
    EXPECT_EQ(d.Lance({"pagerank"}).code, 2);
}

// The accented cases depend on how é and è become bytes before the checksum is taken; the empty
// text still prints a value.
TEST(Cli_PageRank, ChecksumOfTheWindows1252Bytes) {
    Dossier_Cli d;
    const struct {
        QString texte;
        const char* attendu;
    } cas[] = {
        {"info:http://www.example.com/", "540747202"},
        {QString::fromUtf8("caf\xc3\xa9 cr\xc3\xa8me"), "2626769991"},
        {QString::fromUtf8("info:http://www.caf\xc3\xa9.fr/"), "4229890626"},
        {"", "3878732344"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        const Resultat_Cli r = d.Lance({"checksum", c.texte});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.sortie, QString::fromLatin1(c.attendu) + '\n');
    }
    EXPECT_EQ(d.Lance({"checksum"}).code, 2);
    EXPECT_EQ(d.Lance({"checksum", "a", "b"}).code, 2);
}

} // namespace
