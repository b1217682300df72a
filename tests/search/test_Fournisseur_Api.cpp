// Provider rows, the requests they make and the reading of their answers, without a network.
#include "search/Fournisseur_Api.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Fetches a built-in provider by name. The throw turns a missing name into a test error instead of
// a null dereference.
const Fournisseur_Api& integre(const char* nom) {
    // Static, so the built-in list is parsed once from an empty user file and then shared by every
    // test here.
    static const Liste_Fournisseurs l = Lit_Fournisseurs({});
    const Fournisseur_Api* f = l.Trouve(nom);
    if (!f)
        throw std::runtime_error(nom);
    return *f;
}

TEST(Fournisseur_Api, SerpapiAsksOneGetWithTheGoogleHostLanguageCountryAndKey) {
    // "référence gratuite" in Windows-1252, for the French host.
    const Requete_Http r = Requete_Api(integre("serpapi"),
                                       "r\xE9"
                                       "f\xE9rence gratuite",
                                       1, 100, 200, "k3y/+=");
    EXPECT_EQ(r.methode, "GET");
    // The query is sent as UTF-8, percent-encoded, with + for spaces. Language 1 picks the French
    // host, hl and gl. The 100 and 200 become num and start. The key's /, + and = are
    // percent-encoded.
    EXPECT_EQ(r.url,
              "https://serpapi.com/search.json?engine=google&q=r%c3%a9f%c3%a9rence+gratuite"
              "&google_domain=www.google.fr&hl=fr&gl=fr&num=100&start=200&api_key=k3y%2F%2B%3D");
    EXPECT_TRUE(r.entetes.isEmpty());
    EXPECT_TRUE(r.corps.isEmpty());
}

TEST(Fournisseur_Api, SerperPostsJsonWithTheKeyInItsHeaderOnly) {
    // Language 0 gives gl us and hl en. Start 200 at 100 per page gives page 3, as 200 / 100 + 1.
    const Requete_Http r = Requete_Api(integre("serper"), "a \"b\"", 0, 100, 200, "k3y");
    EXPECT_EQ(r.methode, "POST");
    EXPECT_EQ(r.url, "https://google.serper.dev/search");
    EXPECT_EQ(r.entetes, QList<QByteArray>{"X-API-KEY: k3y"});
    EXPECT_EQ(r.type_corps, "application/json");
    // Quotes in the query are escaped inside the JSON body, and the key goes only in the X-API-KEY
    // header.
    EXPECT_EQ(r.corps,
              "{\"q\":\"a \\\"b\\\"\",\"gl\":\"us\",\"hl\":\"en\",\"num\":100,\"page\":3}");
    EXPECT_FALSE(r.corps.contains("k3y"));
    const QJsonObject o = QJsonDocument::fromJson(r.corps).object();
    EXPECT_EQ(o.value("q").toString(), "a \"b\"");
}

TEST(Fournisseur_Api, CountryIsTheHostsCountryDomainAndUsForTheInternationalHost) {
    // Pairs of language index and expected gl. The international entries 0, 10 and 16 give us, and
    // the out-of-range indexes 99 and -1 fall back to fr.
    const std::pair<int, const char*> cas[] = {{0, "us"},  {1, "fr"},  {5, "jp"},  {10, "us"},
                                               {13, "tr"}, {16, "us"}, {21, "ma"}, {22, "mx"},
                                               {99, "fr"}, {-1, "fr"}};
    for (const auto& [langue, gl] : cas)
        EXPECT_EQ(Pays_Google(langue), gl) << langue;
}

TEST(Fournisseur_Api, UserRowsFillEveryPlaceholder) {
    // One tab-separated user row, after a comment line and a blank line. The fields are name,
    // method, URL template, header, then the path of the entries array, the link field and further
    // field names.
    const Liste_Fournisseurs l = Lit_Fournisseurs(
        "# mine\r\n\r\nmaison\tget\thttps://api.maison.test/s?q={q}&d={host}&hl={hl}"
        "&gl={gl}&n={num}&s={start}&p={page}\tAuthorization: Bearer {key}\t"
        "data.items\turl\tname\ttext\trank\tmeta.total\r\n");
    ASSERT_TRUE(l.erreurs.isEmpty()) << l.erreurs.join('\n').toStdString();
    // Lookup ignores case: the row is named maison.
    const Fournisseur_Api* f = l.Trouve("MAISON");
    ASSERT_NE(f, nullptr);
    // Language 17 gives the Canadian host, with hl fr and gl ca. Start 20 at 10 per page makes
    // page 3.
    const Requete_Http r = Requete_Api(*f, "seo", 17, 10, 20, "k");
    EXPECT_EQ(r.methode, "GET");
    EXPECT_EQ(r.url, "https://api.maison.test/s?q=seo&d=www.google.ca&hl=fr&gl=ca&n=10&s=20&p=3");
    EXPECT_EQ(r.entetes, QList<QByteArray>{"Authorization: Bearer k"});
}

TEST(Fournisseur_Api, BadUserRowsAreRefusedWithTheirLineAndWhy) {
    // A valid row body, appended to a name. Each bad case below differs from it in one field.
    const QByteArray bon = "\tGET\thttps://a.test/?q={q}&k={key}\t\tr\tl\t\t\t\t";
    const struct {
        QByteArray ligne;
        const char* pourquoi;
    } cas[] = {
        {"serper" + bon, "built-in provider"},
        {"SerpApi" + bon, "built-in provider"},
        {"a b" + bon, "the name must be"},
        {"x\tPUT\thttps://a.test/?q={q}\t\tr\tl", "GET or POST"},
        {"x\tGET\tftp://a.test/?q={q}\t\tr\tl", "https:// or http://"},
        {"x\tGET\thttps://a.test/\t\tr\tl", "no {q}"},
        {"x\tGET\thttps://a.test/?q={query}\t\tr\tl", "unknown placeholder {query}"},
        {"x\tGET\thttps://a.test/?q={q}\tnoheader\tr\tl", "Name: value"},
        {"x\tGET\thttp://a.test/?q={q}&k={key}\t\tr\tl", "in clear"},
        {"x\tGET\thttps://a.test/?q={q}\t\t\tl", "entries array is empty"},
        {"x\tGET\thttps://a.test/?q={q}\t\tr\t", "link is empty"},
        {"x\tGET\thttps://a.test/?q={q}\t\tr..s\tl", "empty part"},
    };
    // The good row comes first and again last. The errors are therefore the twelve cases plus one
    // for the repeated name.
    QByteArray fichier = "maison" + bon + "\n";
    for (const auto& c : cas)
        fichier += c.ligne + "\n";
    fichier += "maison" + bon + "\n";
    const Liste_Fournisseurs l = Lit_Fournisseurs(fichier);
    ASSERT_EQ(l.erreurs.size(), static_cast<qsizetype>(std::size(cas)) + 1);
    for (size_t i = 0; i < std::size(cas); ++i) {
        const QString e = l.erreurs.at(static_cast<qsizetype>(i));
        EXPECT_TRUE(e.startsWith(QStringLiteral("api.csv line %1: ").arg(i + 2)))
            << e.toStdString();
        EXPECT_TRUE(e.contains(QString::fromLatin1(cas[i].pourquoi))) << e.toStdString();
    }
    EXPECT_TRUE(l.erreurs.last().contains("earlier line"));
    // The built-in rows stay as they are; the good row is taken once.
    EXPECT_EQ(l.fournisseurs.size(), 3u);
    // A user row named like a built-in provider does not replace it, whatever the case of its
    // name.
    EXPECT_EQ(l.Trouve("serper")->adresse, "https://google.serper.dev/search");
    // A key to a loopback address may go over plain HTTP: nothing leaves the machine.
    EXPECT_TRUE(
        Lit_Fournisseurs("l\tGET\thttp://127.0.0.1:8080/?q={q}&k={key}\t\tr\tl").erreurs.isEmpty());
}

TEST(Fournisseur_Api, AnswersAreOrderedByPositionWithoutLinklessOrGoogleEntries) {
    const QByteArray json = R"({"search_information":{"total_results":1230000},
        "organic_results":[
          {"position":3,"link":"http://c.test/","title":"C","snippet":"c"},
          {"position":1,"link":"http://a.test/","title":"A\tx","snippet":"a\nb"},
          {"position":2,"title":"no link"},
          {"position":4,"link":"http://maps.google.fr/maps?q=x","title":"M"},
          {"position":5,"link":"https://b.test/caf\u00e9?x=%20","title":"B \u4e2d"}]})";
    // Entries are sorted by position. The entry without a link and the Google maps address are
    // dropped, while taille still counts all five array members.
    const Reponse_Api r = Lit_Reponse_Api(integre("serpapi"), json);
    ASSERT_TRUE(r.lisible);
    EXPECT_EQ(r.taille, 5);
    EXPECT_EQ(r.nombre, "1230000");
    ASSERT_EQ(r.entrees.size(), 3u);
    EXPECT_EQ(r.entrees[0].url, "http://a.test/");
    // Tabs and line breaks inside cells become spaces.
    EXPECT_EQ(r.entrees[0].titre, "A x");
    EXPECT_EQ(r.entrees[0].extrait, "a b");
    EXPECT_EQ(r.entrees[1].url, "http://c.test/");
    // Windows-1252 cells, the address as given (no percent-decoding of its own).
    EXPECT_EQ(r.entrees[2].url, "https://b.test/caf\xE9?x=%20");
    // A character outside Windows-1252 becomes ?.
    EXPECT_EQ(r.entrees[2].titre, "B ?");
    // Rang_Api adds the offset to the 1-based index of the first entry with a matching host:
    // b.test at index 2 gives 100 + 3. B.test finds nothing, since a match would have given 3, and
    // no match returns 0.
    EXPECT_EQ(Rang_Api(r.entrees, "b.test", 100), 103);
    EXPECT_EQ(Rang_Api(r.entrees, "B.test", 0), 0);
}

TEST(Fournisseur_Api, CountsArrayStatesAndFailures) {
    const Fournisseur_Api& serper = integre("serper");
    // A count given as text loses its separators, and one without digits reads as empty. A count
    // past 32 bits is kept whole. Missing JSON, a missing array or an object in place of the array
    // makes the answer unreadable.
    const struct {
        const char* nom;
        QByteArray corps;
        bool lisible;
        int taille;
        QByteArray nombre;
    } cas[] = {
        {"count as text", R"({"searchInformation":{"totalResults":"1,230,000"},"organic":[]})",
         true, 0, "1230000"},
        {"no count", R"({"organic":[{"link":"http://a.test/"}]})", true, 1, ""},
        {"count without digits", R"({"searchInformation":{"totalResults":"n/a"},"organic":[]})",
         true, 0, ""},
        {"huge count", R"({"searchInformation":{"totalResults":25270000000},"organic":[]})", true,
         0, "25270000000"},
        {"not JSON", "<html>busy</html>", false, 0, ""},
        {"no array", R"({"searchParameters":{"q":"x"}})", false, 0, ""},
        {"array is an object", R"({"organic":{"link":"http://a.test/"}})", false, 0, ""},
        {"empty body", "", false, 0, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Reponse_Api r = Lit_Reponse_Api(serper, c.corps);
        EXPECT_EQ(r.lisible, c.lisible);
        EXPECT_EQ(r.taille, c.taille);
        EXPECT_EQ(r.nombre, c.nombre);
        // raison is empty exactly when the answer is readable.
        EXPECT_EQ(r.raison.isEmpty(), c.lisible);
    }
    // Positions missing on one entry: the array order stands.
    const Reponse_Api r = Lit_Reponse_Api(
        serper,
        R"({"organic":[{"link":"http://b.test/","position":2},{"link":"http://a.test/"}]})");
    ASSERT_EQ(r.entrees.size(), 2u);
    EXPECT_EQ(r.entrees[0].url, "http://b.test/");
}

TEST(Fournisseur_Api, KeyIsMaskedInEveryFormItTakes) {
    // The key is masked both as given and percent-encoded, where %2B stands for +.
    EXPECT_EQ(Masque_Cle("https://serpapi.com/search.json?q=x&api_key=a%2Bb c a+b", "a+b"),
              "https://serpapi.com/search.json?q=x&api_key=**** c ****");
    // An empty key masks nothing.
    EXPECT_EQ(Masque_Cle("nothing", ""), "nothing");
    EXPECT_TRUE(Cle_Valide("abc-123_XYZ"));
    // Keys with spaces, line breaks that could add a header, non-ASCII bytes, or no characters at
    // all are refused.
    EXPECT_FALSE(Cle_Valide("a b"));
    EXPECT_FALSE(Cle_Valide("a\r\nX-Other: 1"));
    EXPECT_FALSE(Cle_Valide("cl\xC3\xA9"));
    EXPECT_FALSE(Cle_Valide(""));
}

} // namespace
