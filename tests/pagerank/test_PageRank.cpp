#include "Garde_Hotes.h"
#include "Standin_PageRank.h"
#include "pagerank/PageRank.h"
#include "pagerank/ToolbarChecksum.h"
#include "platform/Http.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Values from a separate implementation written from the hash's description (signed bytes,
// the toolbar's seed); lengths around the 12-byte blocks.
TEST(ToolbarChecksum, KnownTexts) {
    const struct {
        QByteArray texte;
        const char* attendu;
    } cas[] = {
        {"", "3878732344"},
        {"a", "964926658"},
        {"abcdefghijk", "3496678793"},
        {"abcdefghijkl", "527580214"},
        {"abcdefghijklm", "3729292295"},
        {"info:http://www.example.com/", "540747202"},
        {"info:http://www.vantrel.example/page?a=b&c=d", "3392009591"},
        // Bytes from 128 enter as negative values.
        {"\xe9", "24939007"},
        {"caf\xe9 cr\xe8me", "2626769991"},
        {"\xe9\xe8\xe0\xe7\xff\x80\xe9\xe8\xe0\xe7\xff\x80", "2599131357"},
        {"h\xe9llo w\xf6rld!x", "3707807953"},
        {"info:http://www.caf\xe9.fr/", "4229890626"},
        {QByteArray(25, '\xff'), "795039417"},
        {"abcdefghij\x80", "3881747230"},
        {"abcdefgh\xc8ij", "18799244"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte.toHex().toStdString());
        EXPECT_EQ(ToolbarChecksum(c.texte), c.attendu);
        // No state between calls.
        EXPECT_EQ(ToolbarChecksum(c.texte), c.attendu);
    }
}

class PageRank : public ::testing::Test {
protected:
    Standin s;
    Standin_PageRank tb{s};
    Garde_Hotes hotes{tb.remplacements()};
    int compteur_ = Compteur_PageRank();

    void SetUp() override { Fixe_Compteur_PageRank(0); }
    void TearDown() override { Fixe_Compteur_PageRank(compteur_); }
};

// Each address through the filters: the result, and the query the service received (empty
// when nothing was sent).
TEST_F(PageRank, FiltersInOrder) {
    tb.regle([](const QByteArray&) { return 5; });
    const struct {
        const char* adresse;
        int attendu;
        const char* q;
    } cas[] = {
        {"http://www.exemple.test/page.htm", 5, "info:http://www.exemple.test/page.htm"},
        {"HTTP://WWW.EXEMPLE.TEST/", 5, "info:HTTP://WWW.EXEMPLE.TEST/"},
        {"Http://exemple.test", 5, "info:Http://exemple.test"},
        {"https://www.exemple.test/", -1, ""},
        {"HTTPS://www.exemple.test/", -1, ""},
        {"ftp://www.exemple.test/", -1, ""},
        {"www.exemple.test", -1, ""},
        {"http:/", -1, ""},
        {"", -1, ""},
        {"http:///", -1, ""},
        {"HTTP:///", -1, ""},
        // The fragment is dropped before the checksum.
        {"http://www.exemple.test/page.htm#haut", 5, "info:http://www.exemple.test/page.htm"},
        {"http://www.exemple.test/#a#b", 5, "info:http://www.exemple.test/"},
        // Google's own site, whatever the country ending.
        {"http://www.google.fr/search?q=x", -1, ""},
        {"HTTP://WWW.GOOGLE.COM/", -1, ""},
        {"http://www.google.co.jp/", -1, ""},
        {"http://www.googleplex.test/", 5, "info:http://www.googleplex.test/"},
        {"http://google.fr/", 5, "info:http://google.fr/"},
        // Ad links, wherever the host name appears.
        {"http://www.googleadservices.com/pagead/aclk?sa=L&ai=x", -1, ""},
        {"http://pagead2.googlesyndication.com/pagead/ads?client=x", -1, ""},
        {"http://www.exemple.test/?retour=http://www.googleadservices.com/", -1, ""},
        {"https://www.googleadservices.com/", -1, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.adresse);
        tb.vide_requetes();
        EXPECT_EQ(GetPageRank(c.adresse, Limite_PageRank), c.attendu);
        const auto r = tb.requetes();
        if (*c.q == '\0') {
            EXPECT_TRUE(r.empty());
        } else {
            ASSERT_EQ(r.size(), 1u);
            EXPECT_EQ(Standin_PageRank::Requete_Q(r[0]), c.q);
        }
    }
    // Only the lookups that were sent count.
    EXPECT_EQ(Compteur_PageRank(), 7);
}

// The request goes out as the service reads it: nothing percent-encoded, the checksum of the
// query, the toolbar host in the Host header, no user agent and no cookie.
TEST_F(PageRank, QueryForm) {
    // What cannot be sent without encoding fails as a request would, and sends nothing.
    for (const QByteArray& a :
         {QByteArray("http://www.exemple.test/a b"),
          QByteArray("http://www.exemple.test/\r\nX-Autre: 1"),
          QByteArray("http://www.exemple.test/\t"), QByteArray("http://www.exemple.test/\x7f")}) {
        SCOPED_TRACE(a.toStdString());
        tb.pagerank(a, 3);
        tb.vide_requetes();
        const int avant = Compteur_PageRank();
        EXPECT_EQ(GetPageRank(a, Limite_PageRank), -1);
        EXPECT_TRUE(tb.requetes().empty());
        EXPECT_EQ(Compteur_PageRank(), avant + 1);
    }

    // Addresses go out as they are, query, brackets, quotes, escapes and 8-bit bytes included.
    const QByteArray adresses[] = {
        "http://www.exemple.test/page.php?x=1&y=%20&z=[1]|'\"<>{}^`",
        "http://www.exemple.test/forum/?t=12&start=20",
        "http://www.caf\xe9.test/cr\xe8me.htm",
    };
    for (const QByteArray& adresse : adresses) {
        SCOPED_TRACE(adresse.toStdString());
        tb.pagerank(adresse, 3);
        tb.vide_requetes();
        EXPECT_EQ(GetPageRank(adresse, Limite_PageRank), 3);
        const auto r = tb.requetes();
        ASSERT_EQ(r.size(), 1u);
        const QByteArray q = "info:" + adresse;
        EXPECT_EQ(r[0].cible,
                  "/tbr?features=Rank&sourceid=navclient-ff&client=navclient-auto&ch=6" +
                      ToolbarChecksum(q) + "&features=Rank&q=" + q);
    }
    const auto r = tb.requetes();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].hote, Hote_Toolbar());
    EXPECT_FALSE(r[0].a_entete("User-Agent"));
    EXPECT_FALSE(r[0].a_entete("Cookie"));
}

// The number after the last colon, less the line break that ends the body.
TEST_F(PageRank, Answers) {
    const struct {
        Reponse_Script reponse;
        int attendu;
    } cas[] = {
        {{200, "Rank_1:1:4\n"}, 4},
        {{200, "Rank_1:1:0\n"}, 0},
        {{200, "Rank_1:2:10\n"}, 10},
        {{200, "7\n"}, 7},
        {{200, "Rank_1:1:4"}, -1}, // no line break: the digit is what is dropped
        {{200, "Rank_1:1:45"}, 4},
        {{200, ""}, -1},
        {{200, "\n"}, -1},
        {{200, "Rank_1:1:\n"}, -1},
        {{200, "Rank_1:1:quatre\n"}, -1},
        {{200, "<html>Sorry</html>\n"}, -1},
        {{200, "Rank_1:1:99999999999\n"}, -1},
        {{403, "Rank_1:1:4\n"}, -1},
        {{500, "Rank_1:1:4\n"}, -1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.reponse.corps.toStdString() + " " + std::to_string(c.reponse.statut));
        tb.reponse(c.reponse);
        EXPECT_EQ(GetPageRank("http://www.exemple.test/", Limite_PageRank), c.attendu);
        if (c.reponse.statut == 200) {
            EXPECT_EQ(Lit_Reponse_Toolbar(c.reponse.corps), c.attendu);
        }
    }
    tb.reponse(std::nullopt);

    // A page the service does not know: an empty answer.
    tb.pagerank("http://www.inconnu.test/", std::nullopt);
    EXPECT_EQ(GetPageRank("http://www.inconnu.test/", Limite_PageRank), -1);

    // No server at all.
    Garde_Hotes ailleurs{
        {*Hotes::Lit(Hote_Toolbar(), "127.0.0.1:" + QByteArray::number(Standin::Port_Ferme()))}};
    EXPECT_EQ(GetPageRank("http://www.exemple.test/", Limite_PageRank), -1);
}

// The run's limit: lookups past it answer -2 and send nothing; refused addresses stay -1.
TEST_F(PageRank, LimitOfTheRun) {
    Fixe_Compteur_PageRank(998);
    tb.regle([](const QByteArray&) { return 6; });
    tb.vide_requetes();
    EXPECT_EQ(GetPageRank("http://www.exemple.test/999", Limite_PageRank), 6);
    EXPECT_EQ(GetPageRank("http://www.exemple.test/1000", Limite_PageRank), 6);
    EXPECT_EQ(GetPageRank("http://www.exemple.test/1001", Limite_PageRank), -2);
    EXPECT_EQ(GetPageRank("http://www.exemple.test/1002", Limite_PageRank), -2);
    EXPECT_EQ(GetPageRank("https://www.exemple.test/", Limite_PageRank), -1);
    EXPECT_EQ(tb.requetes().size(), 2u);
    EXPECT_EQ(Compteur_PageRank(), 1000);
    // A larger limit lets the same run go on.
    EXPECT_EQ(GetPageRank("http://www.exemple.test/1003", 1001), 6);
    EXPECT_EQ(tb.requetes().size(), 3u);
}

TEST(PageRank_Affichage, LabelAndGauge) {
    const struct {
        int pr;
        const char* texte;
        int progression;
        bool blanc;
    } cas[] = {{0, "0", 0, true},   {4, "4", 4, true},   {10, "10", 10, true},
               {-1, "X", 0, false}, {-2, "-2", 0, true}, {57, "57", 10, true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.pr);
        const Affichage_PageRank a = Affiche_PageRank(c.pr);
        EXPECT_EQ(a.texte, QString::fromLatin1(c.texte));
        EXPECT_EQ(a.progression, c.progression);
        EXPECT_EQ(a.fond_blanc, c.blanc);
    }
}

TEST(PageRank_Images, AddressesOnTheMakersServer) {
    EXPECT_TRUE(Adresse_Fleche_PageRank().endsWith("/stat/pr_droite.PNG"));
    EXPECT_TRUE(Adresse_Image_PageRank(4).endsWith("/stat/pr4.gif"));
    EXPECT_TRUE(Adresse_Image_PageRank(-1).endsWith("/stat/pr-1.gif"));
    EXPECT_TRUE(Adresse_Fleche_PageRank().startsWith(Serveur_Images_PageRank() + "/"));
    EXPECT_FALSE(Serveur_Images_PageRank().endsWith('/'));
}

} // namespace

// The stand-in serves the arrow and a picture for every result, -1 and -2 included, at the
// addresses the overlay writes.
TEST_F(PageRank, PicturesOnTheStandin) {
    std::vector<QByteArray> adresses{Adresse_Fleche_PageRank()};
    for (int pr = -2; pr <= 10; ++pr)
        adresses.push_back(Adresse_Image_PageRank(pr));
    for (const QByteArray& a : adresses) {
        SCOPED_TRACE(a.toStdString());
        Requete_Http q;
        q.url = a;
        const Reponse_Http r = Execute(q);
        EXPECT_TRUE(r.ok) << r.erreur.toStdString();
        EXPECT_TRUE(r.corps.startsWith("\x89PNG\r\n\x1a\n"));
        EXPECT_EQ(r.type_contenu, "image/png");
    }
    EXPECT_NE(Standin_PageRank::Image_PageRank(3), Standin_PageRank::Image_PageRank(4));
}
