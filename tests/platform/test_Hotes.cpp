// "hosts.csv" overrides: parsing, rewriting, and their effect on the wire.
#include "Garde_Hotes.h"
#include "Standin.h"
#include "platform/Hotes.h"
#include "platform/Http.h"
#include "platform/Pompe.h"
#include "store/TableauAnsiString.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

TEST(Hotes, ReadsBothReplacementForms) {
    struct Cas {
        const char* hote;
        const char* remplacement;
        bool lisible;
        const char* schema;
        const char* vers_hote;
        // Stays 0 when a replacement without a scheme gives no port; with a scheme it defaults to
        // 80 for http and 443 for https.
        int vers_port;
    };
    // The host and the replacement are trimmed, and the host and scheme are lower-cased. Refused:
    // an empty host or replacement, a non-numeric port, a port of 70000, a scheme other than http
    // or https, and anything after the port such as a path.
    const std::vector<Cas> cas = {
        {"www.google.fr", "127.0.0.1:8080", true, "", "127.0.0.1", 8080},
        {" WWW.Google.FR ", " 127.0.0.1:8080 ", true, "", "127.0.0.1", 8080},
        {"www.google.fr", "localhost", true, "", "localhost", 0},
        {"www.google.com", "http://127.0.0.1:8443", true, "http", "127.0.0.1", 8443},
        {"accounts.google.com", "HTTPS://127.0.0.1", true, "https", "127.0.0.1", 443},
        {"www.google.fr", "http://127.0.0.1", true, "http", "127.0.0.1", 80},
        {"www.google.fr", "", false, "", "", 0},
        {"", "127.0.0.1:80", false, "", "", 0},
        {"www.google.fr", "127.0.0.1:abc", false, "", "", 0},
        {"www.google.fr", "127.0.0.1:70000", false, "", "", 0},
        {"www.google.fr", "ftp://127.0.0.1:21", false, "", "", 0},
        {"www.google.fr", "127.0.0.1:80/chemin", false, "", "", 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.hote) + " -> " + c.remplacement);
        const auto r = Hotes::Lit(c.hote, c.remplacement);
        ASSERT_EQ(r.has_value(), c.lisible);
        if (!r)
            continue;
        // Lookups compare against this normalised form, so the host is trimmed and lower-cased
        // here.
        EXPECT_EQ(r->hote, QByteArray(c.hote).trimmed().toLower());
        EXPECT_EQ(r->schema, c.schema);
        EXPECT_EQ(r->vers_hote, c.vers_hote);
        EXPECT_EQ(r->vers_port, c.vers_port);
    }
}

TEST(Hotes, ResolvesOnlyTheMatchingHost) {
    const Garde_Hotes hotes({*Hotes::Lit("www.google.fr", "127.0.0.1:8080"),
                             *Hotes::Lit("www.google.com", "https://127.0.0.1:8443")});
    struct Cas {
        const char* url;
        const char* attendue;
        const char* connect_to;
    };
    // A host:port override keeps the URL and yields a connect_to of host::target:port, even when
    // the URL names its own port 81. A scheme override rewrites the URL's origin, keeps its path
    // and query, and needs no connect_to. Neighbouring hosts such as .com.mx or maps. are left
    // alone, and an unparsable URL passes through.
    const std::vector<Cas> cas = {
        {"http://www.google.fr/search?q=a", "http://www.google.fr/search?q=a",
         "www.google.fr::127.0.0.1:8080"},
        {"http://WWW.GOOGLE.FR:81/", "http://WWW.GOOGLE.FR:81/", "www.google.fr::127.0.0.1:8080"},
        {"http://www.google.com/intl/ca/search?hl=ca&q=a",
         "https://127.0.0.1:8443/intl/ca/search?hl=ca&q=a", ""},
        {"http://www.google.com", "https://127.0.0.1:8443", ""},
        {"http://www.google.com.mx/search", "http://www.google.com.mx/search", ""},
        {"http://maps.google.fr/", "http://maps.google.fr/", ""},
        {"pas une adresse", "pas une adresse", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.url);
        const Adresse_Resolue a = Hotes::Resout(c.url);
        EXPECT_EQ(a.url, c.attendue);
        EXPECT_EQ(a.connect_to, c.connect_to);
    }
    // Once Vide has run, no override applies any more.
    Hotes::Vide();
    EXPECT_EQ(Hotes::Resout("http://www.google.fr/").connect_to, "");
}

TEST(Hotes, ChargeReadsTheProgramFolderFileAndSkipsUnreadableRows) {
    // Starts from an empty override list, so only the file read below can fill it.
    const Garde_Hotes avant(std::vector<Remplacement_Hote>{});
    QTemporaryDir d;
    const QString dossier = d.path() + '/';
    QFile f(dossier + "hosts.csv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Tab-separated rows with CRLF endings; the bing row has an empty replacement and is dropped,
    // so two rows remain, in file order.
    f.write(
        "www.google.fr\t127.0.0.1:9\r\nwww.bing.com\t\r\nwww.google.com\thttp://127.0.0.1:10\r\n");
    f.close();
    Hotes::Charge(dossier);
    const auto l = Hotes::Liste();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].hote, "www.google.fr");
    EXPECT_EQ(l[1].schema, "http");

    QTemporaryDir vide;
    // A folder without hosts.csv leaves the list empty, replacing what the previous load set.
    Hotes::Charge(vide.path() + '/');
    EXPECT_TRUE(Hotes::Liste().empty());
}

TEST(Hotes, LoopbackAddressesOnly) {
    const struct {
        const char* hote;
        bool bouclage;
    } cas[] = {{"127.0.0.1", true},
               {"127.255.0.9", true},
               {"::1", true},
               {"[::1]", true},
               {"0:0:0:0:0:0:0:1", true},
               {"localhost", false},
               {"0.0.0.0", false},
               {"128.0.0.1", false},
               {"126.0.0.1", false},
               {"127.1", false},
               {"::", false},
               {"::ffff:127.0.0.1", false},
               {"127.0.0.1.test", false},
               {"", false}};
    // Only literal loopback addresses qualify: any dotted four-part 127.x.x.x, and ::1 bare, in
    // brackets or written in full. Names, the short form 127.1, unspecified addresses, IPv4-mapped
    // ones and trailing labels do not.
    for (const auto& c : cas)
        EXPECT_EQ(Est_Bouclage(c.hote), c.bouclage) << c.hote;

    const Garde_Hotes hotes({*Hotes::Lit("www.google.com", "http://127.0.0.1:8080"),
                             *Hotes::Lit("www.bing.com", "autre.test:81")});
    // Destination gives the host an override sends the URL to. It ignores the URL's scheme, so an
    // https URL matches the http override, and it compares hosts without regard to case. It is
    // empty when no override matches.
    EXPECT_EQ(Hotes::Destination("https://www.google.com/accounts/ClientLogin"), "127.0.0.1");
    EXPECT_EQ(Hotes::Destination("http://WWW.BING.COM/"), "autre.test");
    EXPECT_EQ(Hotes::Destination("https://www.google.fr/"), "");
}

TEST(Hotes, GoogleHostsByLanguageIndex) {
    const std::vector<std::pair<int, const char*>> hotes = {
        {0, "www.google.com"},    {1, "www.google.fr"},      {5, "www.google.co.jp"},
        {10, "www.google.com"},   {13, "www.google.com.tr"}, {16, "www.google.com"},
        {21, "www.google.co.ma"}, {22, "www.google.com.mx"}, {23, "www.google.fr"},
        {-1, "www.google.fr"},    {99, "www.google.fr"}};
    for (const auto& [i, h] : hotes) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Hote_Google(i), h);
        EXPECT_EQ(Chemin_Google(i), i == 10 ? "/intl/ca" : i == 16 ? "/intl/eo" : "");
    }
    EXPECT_EQ(Adresse_Bing(), "http://www.bing.com/");
}

class Hotes_Sur_Le_Fil : public ::testing::Test {
protected:
    Standin s;
};

TEST_F(Hotes_Sur_Le_Fil, ConnectionOnlyOverrideKeepsTheDefaultHostEverywhere) {
    QTemporaryDir d;
    s.ecrit_hosts(d.path() + '/');
    const Garde_Hotes hotes(d.path() + '/');
    Requete_Http q;
    q.url = "http://www.google.fr/search?hl=fr&as_qdr=all&q=seo&btnG=Rechercher&meta=&num=10";
    const Reponse_Http r = Execute(q);
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    EXPECT_EQ(r.url_finale, q.url);
    const auto v = s.requetes().at(0);
    EXPECT_EQ(v.hote, "www.google.fr");
    EXPECT_FALSE(v.par_proxy);
    EXPECT_EQ(v.cible, "/search?hl=fr&as_qdr=all&q=seo&btnG=Rechercher&meta=&num=10");

    // The same file also diverts Bing, which arrives with its own host name.
    q.url = Adresse_Bing();
    EXPECT_TRUE(Execute(q).ok);
    EXPECT_EQ(s.requetes().at(1).hote, "www.bing.com");
}

TEST_F(Hotes_Sur_Le_Fil, SchemeOverrideReplacesTheAddressOrigin) {
    // s.base() carries a scheme, so this is the origin-replacing form.
    const Garde_Hotes hotes({*Hotes::Lit("www.google.com", s.base())});
    Requete_Http q;
    q.url = "http://www.google.com/intl/eo/search?hl=eo&q=a";
    ASSERT_TRUE(Execute(q).ok);
    const auto v = s.requetes().at(0);
    EXPECT_EQ(v.hote, s.hote_port());
    EXPECT_EQ(v.cible, "/intl/eo/search?hl=eo&q=a");
    EXPECT_TRUE(v.est_recherche());
}

TEST_F(Hotes_Sur_Le_Fil, RedirectsBetweenOverriddenHostsStayOnTheStandin) {
    const Garde_Hotes hotes(
        {*Hotes::Lit("www.google.com", s.base()), *Hotes::Lit("www.google.fr", s.hote_port())});
    Reponse_Script vers_fr{302, ""};
    vers_fr.entetes = {{"Location", "http://www.google.fr/fin"}};
    s.route("/debut", vers_fr);
    Reponse_Script relatif{301, ""};
    relatif.entetes = {{"Location", "/debut"}};
    s.route("/relatif", relatif);
    s.route("/fin", Reponse_Script{200, "fin"});
    Requete_Http q;
    q.url = "http://www.google.com/relatif";
    q.suivre_redirections = true;
    const Reponse_Http r = Execute(q);
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    EXPECT_EQ(r.url_finale, "http://www.google.fr/fin");
    const auto v = s.requetes();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].cible, "/debut");
    EXPECT_EQ(v[2].hote, "www.google.fr");
}

} // namespace
