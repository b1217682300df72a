// Reading the service's answers: entries, total, token, and the sign-in body.
#include "Standin_Analytics.h"
#include "analytics/Flux_Analytics.h"
#include "platform/Http.h"

#include <gtest/gtest.h>

using namespace vantrel;
using vantrel::test::Ligne_Analytics;
using vantrel::test::Standin_Analytics;

namespace {

QString Entree(const QString& mot, const QString& chemin, const QString& visites) {
    return "<entry><title type='text'>ga:keyword=" + mot + " | ga:pagePath=" + chemin +
           "</title><dxp:dimension name='ga:keyword' value='x'/>"
           "<dxp:dimension name='ga:pagePath' value='" +
           chemin +
           "'/><dxp:metric confidenceInterval='0.0' name='ga:visits' "
           "type='integer' value='" +
           visites + "'/></entry>";
}

} // namespace

TEST(Flux_Analytics, KeywordsAreNormalisedAsWritten) {
    struct Cas {
        const char* brut;
        const char* attendu;
    };
    const Cas cas[] = {
        // Two quoted words two spaces apart, a plus sign and a third word.
        {"\"hotel\"  \"paris\"+pas cher", " hotel paris pas cher"},
        {"a     b", "a  b"}, // five spaces: halved twice leaves two
        {"a    b", "a b"},
        {"  mot  ", " mot "}, // ends keep one space each
        {"c++", "c "},
        {"", ""},
        {"hotel%20paris", "hotel%20paris"}, // no decoding
        {"(not set)", "(not set)"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Normalise_Mot(QString::fromUtf8(c.brut)), QString::fromUtf8(c.attendu)) << c.brut;
}

TEST(Flux_Analytics, EntriesKeepTheirOrderAndPathsLoseTheirLastCharacter) {
    const QString page = "<feed><dxp:aggregates><dxp:metric name='ga:visits' type='integer' "
                         "value='17'/></dxp:aggregates>" +
                         Entree("hotel", "/", "5") + Entree("\"gite\"+rural", "/gites.html", "12") +
                         Entree(QString::fromUtf8("séjour"), QString::fromUtf8("/été"), "0") +
                         "</feed>";
    const auto e = Lit_Entrees(page);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].mot, "hotel");
    EXPECT_EQ(e[0].chemin, ""); // the home page matches every address
    EXPECT_EQ(e[0].visites, "5");
    EXPECT_EQ(e[1].mot, " gite rural");
    EXPECT_EQ(e[1].chemin, "/gites.htm");
    EXPECT_EQ(e[2].chemin, QString::fromUtf8("/ét"));
    EXPECT_EQ(Lit_Total(page), 17);
}

TEST(Flux_Analytics, AnIncompleteEntryEndsThePage) {
    QString coupee = Entree("b", "/b", "2");
    coupee.truncate(coupee.indexOf("name='ga:visits'"));
    const auto e = Lit_Entrees(Entree("a", "/a", "1") + coupee + "</feed>");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].mot, "a");
    // The markers are searched on from the cursor: a field missing inside an entry is taken
    // from the next one, as the scanner reads.
    const auto suite = Lit_Entrees(Entree("a", "/a", "1") + coupee + Entree("c", "/c", "3"));
    ASSERT_EQ(suite.size(), 2u);
    EXPECT_EQ(suite[1].mot, "b");
    EXPECT_EQ(suite[1].visites, "3");
    EXPECT_TRUE(Lit_Entrees(QStringLiteral("<feed>no entry</feed>")).empty());
}

TEST(Flux_Analytics, TotalReadsTenCharactersUpToTheQuote) {
    const QString m = QStringLiteral("name='ga:visits' type='integer' value='");
    struct Cas {
        QString texte;
        int total;
    };
    const Cas cas[] = {
        {m + "2500'/>", 2500},
        {m + "0'/>", 0},
        {m + "12345678'/>", 12345678},
        {m + "123456789'/>", 1}, // the quote is the tenth character, its slash beyond
        {m + "abc'/>", 1},
        {"<feed/>", 1},
        {"", 1},
        {m + "1,000'/>", 1},
        {m + " 12 '/>", 12},
        {m + "12' />", 1}, // no "'/" within the ten characters
        {m + "2147483648'/>", 1},
        {m + "12345678901'/>", 1}, // eleven digits: no "'/" among the ten characters
        {m + "1234567890'/>", 1},
        {m + "1234567890", 1}, // the body ends after the digits
        {m + "12345678", 1},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Lit_Total(c.texte), c.total) << c.texte.toStdString();
}

TEST(Flux_Analytics, TokenIsItsOwnLineOnly) {
    EXPECT_EQ(*Lit_Jeton("SID=s\nLSID=l\nAuth=DQAtoken\n"), "DQAtoken");
    EXPECT_EQ(*Lit_Jeton("Auth=abc\r\nX-Injected: 1\n"), "abc");
    EXPECT_EQ(*Lit_Jeton("Auth=sans-fin"), "sans-fin");
    // A lone CR ends it as well: what follows would otherwise become a header of its own.
    EXPECT_EQ(*Lit_Jeton("Auth=abc\rX-Injected: 1\n"), "abc");
    EXPECT_EQ(*Lit_Jeton("Auth=\r\n"), "");
    EXPECT_FALSE(Lit_Jeton("Error=BadAuthentication\n").has_value());
}

TEST(Flux_Analytics, MultipartFieldsInTheirOrder) {
    const QByteArray b = Corps_Multipart({{"accountType", "GOOGLE"}, {"Email", "a@b"}}, "XYZ");
    EXPECT_EQ(b, "--XYZ\r\nContent-Disposition: form-data; name=\"accountType\"\r\n\r\nGOOGLE\r\n"
                 "--XYZ\r\nContent-Disposition: form-data; name=\"Email\"\r\n\r\na@b\r\n"
                 "--XYZ--\r\n");
}

TEST(Flux_Analytics, StandinPagesReadBack) {
    const std::vector<Ligne_Analytics> l = {{"a", "/", 3}, {"b", "/x.htm", 4}, {"c", "/y", 5}};
    const QDate d(2024, 3, 1);
    EXPECT_EQ(Lit_Total(Texte_Flux(Standin_Analytics::Page_Total("1", d, 2500))), 2500);
    const auto e = Lit_Entrees(Texte_Flux(Standin_Analytics::Page_Entrees("1", d, l, 2, 1000, 12)));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].mot, "b");
    EXPECT_EQ(e[0].chemin, "/x.ht");
    EXPECT_EQ(Lit_Total(Texte_Flux(Standin_Analytics::Page_Entrees("1", d, l, 1, 1000, 12))), 12);
}
