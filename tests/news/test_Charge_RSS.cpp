// A feed downloaded from the stand-in as the panel does, and the read lists.
#include "Garde_Hotes.h"
#include "Standin_Flux.h"
#include "news/Adresses_News.h"
#include "news/C_Charge_RSS.h"
#include "platform/C_http.h"
#include "platform/Pompe.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

class Charge_RSS : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dossier = dir.path() + '/';
        Ecrit_Hosts_Flux(dossier, s);
        hotes = std::make_unique<Garde_Hotes>(dossier);
    }
    // Returns an empty array when the file is missing or cannot be opened.
    QByteArray fichier(const QString& nom) {
        QFile f(dossier + nom);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    QString dossier;
    Standin s;
    std::unique_ptr<Garde_Hotes> hotes;
    const QDateTime maintenant = QDateTime::currentDateTimeUtc();
};

TEST_F(Charge_RSS, GzipFeedWithTheProductAgentThroughHostsCsv) {
    // The served feed is gzip-compressed and holds 25 items; the loader is expected to keep 10 of
    // them.
    Reponse_Script r = Reponse_Rss(Corps_Rss("c", Items_Numerotes(25, maintenant)));
    r.gzip = true;
    Sert_Flux(s, Adresse_Flux_News(), r);
    C_Charge_RSS flux(0, dossier);
    ASSERT_TRUE(flux.Telecharge(Adresse_Flux_News()));
    EXPECT_EQ(flux.Items().size(), 10u);

    const std::vector<Vue_Requete> v = s.requetes();
    ASSERT_EQ(v.size(), 1u);
    // The address keeps its own host; only the connection comes here.
    EXPECT_EQ(v[0].hote.split(':').first(), QByteArray("127.0.0.1"));
    EXPECT_EQ(v[0].entete("User-Agent"), User_Agent_Produit());
    EXPECT_EQ(v[0].entete("Referer"), Page_Produit());
    EXPECT_TRUE(v[0].entete("Accept-Encoding").contains("gzip"));
}

TEST_F(Charge_RSS, RedirectsAreFollowedAndSlowFeedsWaitedFor) {
    Reponse_Script deplace(302, "moved");
    deplace.entetes.emplace_back("Location", "/ailleurs.xml");
    Sert_Flux(s, Adresse_Flux_Blog(), deplace);
    s.route("/ailleurs.xml", Reponse_Rss(Corps_Rss("c", Items_Numerotes(3, maintenant))));
    Reponse_Script lent = Reponse_Rss(Corps_Rss("c", Items_Numerotes(2, maintenant)));
    // The answer is delayed 1500 ms, and the download must wait for it rather than fail.
    lent.delai_ms = 1500;
    Sert_Flux(s, Adresse_Flux_Anglais(), lent);

    C_Charge_RSS blog(1, dossier);
    ASSERT_TRUE(blog.Telecharge(Adresse_Flux_Blog()));
    EXPECT_EQ(blog.Items().size(), 3u);
    C_Charge_RSS anglais(1, dossier);
    ASSERT_TRUE(anglais.Telecharge(Adresse_Flux_Anglais()));
    EXPECT_EQ(anglais.Items().size(), 2u);
}

TEST_F(Charge_RSS, AFailedDownloadKeepsTheLastGoodItems) {
    int appels = 0;
    // The handler answers by call count: first a feed of 4 items, then a 500, then an empty 200,
    // then an HTML page. The first download below goes to an unreachable host and never reaches
    // this handler.
    Sert_Flux(s, Adresse_Flux_News(), [&appels, this](const Vue_Requete&) {
        ++appels;
        if (appels == 1)
            return Reponse_Rss(Corps_Rss("c", Items_Numerotes(4, maintenant)));
        if (appels == 2)
            return Reponse_Script(500, "<html>error</html>");
        if (appels == 3)
            return Reponse_Script(200, "");
        return Reponse_Script(200, "<html>no feed here</html>");
    });
    C_Charge_RSS flux(0, dossier);
    EXPECT_FALSE(flux.Telecharge("http://nowhere.invalid/rss.xml"));
    EXPECT_TRUE(flux.Items().empty());
    ASSERT_TRUE(flux.Telecharge(Adresse_Flux_News()));
    EXPECT_EQ(flux.Items().size(), 4u);
    // A 500 and an empty body both count as failures and leave the 4 earlier items in place.
    EXPECT_FALSE(flux.Telecharge(Adresse_Flux_News()));
    EXPECT_EQ(flux.Items().size(), 4u);
    EXPECT_FALSE(flux.Telecharge(Adresse_Flux_News()));
    EXPECT_EQ(flux.Items().size(), 4u);
    // A page that is no feed is a download that worked: it has no item.
    EXPECT_TRUE(flux.Telecharge(Adresse_Flux_News()));
    EXPECT_TRUE(flux.Items().empty());
}

TEST_F(Charge_RSS, ReadListSortedWithoutDuplicatesAcrossRestarts) {
    {
        C_Charge_RSS flux(1, dossier);
        flux.Charge_Clics();
        EXPECT_TRUE(flux.Lus.empty());
        // Marque_Lu is true when the pair is new and false on a repeat. Lu compares
        // case-sensitively, so "alpha" is not found.
        EXPECT_TRUE(flux.Marque_Lu("Zeta", "http://z.test/"));
        EXPECT_TRUE(flux.Marque_Lu("Alpha", "http://a.test/"));
        EXPECT_FALSE(flux.Marque_Lu("Alpha", "http://a.test/"));
        EXPECT_TRUE(flux.Lu("Alpha", "http://a.test/"));
        EXPECT_FALSE(flux.Lu("alpha", "http://a.test/"));
        // Title and link are joined without a separator.
        EXPECT_TRUE(flux.Lu("Alph", "ahttp://a.test/"));
        flux.Sauve_Clics();
    }
    // The saved list is sorted, one entry per line with CR LF, in the file numbered by the
    // loader's first argument; no file for index 0 is made.
    EXPECT_EQ(fichier("clics1.csv"), "Alphahttp://a.test/\r\nZetahttp://z.test/\r\n");
    EXPECT_FALSE(QFile::exists(dossier + "clics0.csv"));
    C_Charge_RSS apres(1, dossier);
    apres.Charge_Clics();
    EXPECT_TRUE(apres.Lu("Zeta", "http://z.test/"));
    // After reloading, an entry already saved is not added again, and saving again writes the same
    // bytes.
    EXPECT_FALSE(apres.Marque_Lu("Zeta", "http://z.test/"));
    apres.Sauve_Clics();
    EXPECT_EQ(fichier("clics1.csv"), "Alphahttp://a.test/\r\nZetahttp://z.test/\r\n");
}

} // namespace
