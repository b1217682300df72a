#include "Hotes.h"
#include "Requete_Google.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(Requete_Google, EncodeLeMotClefEnUtf8) {
    struct Cas {
        const char* nom;
        QByteArray mot; // Windows-1252
        QByteArray attendu;
    };
    const std::vector<Cas> cas = {
        {"accents",
         "r\xE9"
         "f\xE9rencement gratuit",
         "r%c3%a9f%c3%a9rencement+gratuit"},
        {"esperluette", "a&b", "a%26b"},
        {"plus", "c++", "c%2b%2b"},
        {"tab", "a\tb", "a%09b"},
        {"two words", "mot1 mot2", "mot1+mot2"},
        {"unreserved", "AZaz09*@._-$!'()", "AZaz09*@._-$!'()"},
        {"others", "/?=#%~\"", "%2f%3f%3d%23%25%7e%22"},
        {"euro sign of 1252", "\x80", "%e2%82%ac"},
        {"empty", "", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Encode_MotClef(c.mot), c.attendu);
    }
}

TEST(Requete_Google, DeuxFormesDAdresse) {
    EXPECT_EQ(Adresse_Google("seo", 1, 10, 0, false),
              "http://www.google.fr/search?hl=fr&as_qdr=all&q=seo&btnG=Rechercher&meta=&num=10");
    EXPECT_EQ(Adresse_Google("seo", 1, 100, 200, true),
              "http://www.google.fr/search?q=seo&num=100&hl=fr&as_qdr=all&pwst=1&start=200&sa=N"
              "&pws=0");
    EXPECT_EQ(Adresse_Google("seo", 1, 10, 0, true),
              "http://www.google.fr/search?hl=fr&as_qdr=all&q=seo&btnG=Rechercher&meta=&num=10"
              "&pws=0");
}

TEST(Requete_Google, TableDesLangues) {
    struct Cas {
        int langue;
        const char* hl;
    };
    const std::vector<Cas> cas = {{0, "en"},  {1, "fr"},  {5, "jp"},  {9, "se"},
                                  {10, "ca"}, {15, "cn"}, {16, "eo"}, {17, "fr"},
                                  {22, "es"}, {23, "fr"}, {-1, "fr"}, {99, "fr"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.langue);
        // Host and path prefix come from the endpoint table ("/intl/ca" before "/search").
        EXPECT_EQ(Adresse_Google("x", c.langue, 10, 0, false),
                  "http://" + Hote_Google(c.langue) + Chemin_Google(c.langue) +
                      "/search?hl=" + c.hl + "&as_qdr=all&q=x&btnG=Rechercher&meta=&num=10");
    }
    // Unknown indexes behave exactly like French/France.
    for (int l : {23, -1, 99})
        EXPECT_EQ(Adresse_Google("x", l, 100, 100, true), Adresse_Google("x", 1, 100, 100, true));
}
