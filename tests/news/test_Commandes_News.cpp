// vantrel-cli news: a feed's items from a file or from the stand-in, and the configuration.
#include "Dossier_Cli.h"
#include "Standin_Flux.h"
#include "news/Adresses_News.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

class Commande_News : public ::testing::Test {
protected:
    void SetUp() override {
        // Ages are computed in the machine's time zone: Paris in March is GMT + 1.
        d.environnement().insert(QStringLiteral("TZ"), QStringLiteral("Europe/Paris"));
    }
    // Items published the given minutes before 2024-03-15 12:30 Paris time.
    static QByteArray feed(const std::vector<std::pair<QByteArray, int>>& items) {
        // With a fixed moment, the ages printed do not depend on when the test runs.
        const QDateTime maintenant(QDate(2024, 3, 15), QTime(11, 30), Qt::UTC);
        std::vector<Item_Flux> v;
        int k = 0;
        // Each item's link ends in its position in the list; a negative minute count leaves the
        // item without a date.
        for (const auto& [titre, minutes] : items)
            v.push_back(
                {titre, "http://n.test/" + QByteArray::number(k++),
                 minutes < 0 ? QByteArray() : Date_Rss(maintenant.addSecs(-60LL * minutes))});
        return Corps_Rss("Canal", v);
    }
    // Every call adds the same --now, so all ages are computed against one fixed moment.
    Resultat_Cli news(const QStringList& args) {
        return d.Lance(QStringList{"news"} + args + QStringList{"--now", "2024-03-15T12:30:00"});
    }
    Dossier_Cli d;
};

TEST_F(Commande_News, ItemsFromAFileInTheSavedOrChosenLanguage) {
    d.Ecrit("f.xml", feed({{"[Forum] News", 90},
                           {"Un <b>titre</b> &amp; plus", 5},
                           {"Sans date", -1},
                           {"Caf\xc3\xa9", 3}}));
    const Resultat_Cli fr = news({d.chemin("f.xml")});
    ASSERT_EQ(fr.code, 0) << fr.erreurs.toStdString();
    // Each line is title, link and age separated by tabs. The bracketed prefix loses its brackets,
    // and HTML in the title is printed as is. An item without a date gets an empty age. The items
    // that follow the older first item print 24 hours rather than their own age.
    EXPECT_EQ(fr.sortie, QString::fromUtf8("Forum News\thttp://n.test/0\til y a 1 heure\n"
                                           "Un <b>titre</b> &amp; plus\thttp://n.test/1\til y a 24 "
                                           "heures\n"
                                           "Sans date\thttp://n.test/2\t\n"
                                           "Café\thttp://n.test/3\til y a 24 heures\n"));
    const Resultat_Cli en = news({d.chemin("f.xml"), "--language", "english"});
    ASSERT_EQ(en.code, 0) << en.erreurs.toStdString();
    EXPECT_TRUE(en.sortie.startsWith("Forum News\thttp://n.test/0\t  1 hour\n"))
        << en.sortie.toStdString();

    d.Ecrit("g.xml", feed({{"Cinq", 5}}));
    // Alone in its feed, the same five-minute item prints its real age. In English, the age is led
    // by two spaces and uses the unit spelling shown.
    EXPECT_EQ(news({d.chemin("g.xml")}).sortie, "Cinq\thttp://n.test/0\til y a 5 minutes\n");
    EXPECT_EQ(news({d.chemin("g.xml"), "--language", "english"}).sortie,
              "Cinq\thttp://n.test/0\t  5 minuts\n");
    // A date after --now has no age, and the next item is not pushed by it.
    d.Ecrit("h.xml",
            Corps_Rss("Canal", {{"Demain", "http://n.test/0", "Sat, 16 Mar 2024 11:30:00 GMT"},
                                {"Cinq", "http://n.test/1", "Fri, 15 Mar 2024 11:25:00 GMT"}}));
    // The item dated after --now gets an empty age, and the item after it still prints five
    // minutes.
    EXPECT_EQ(news({d.chemin("h.xml")}).sortie,
              "Demain\thttp://n.test/0\t\nCinq\thttp://n.test/1\til y a 5 minutes\n");
    // The saved interface language wins over the news configuration's.
    d.Ecrit("Conf3.csv", "Max_Recherche_Global\t500\r\n" + QByteArray("x\r\n").repeated(7) +
                             "Langue interface\tenglish\r\n");
    // The interface language is the ninth line of Conf3.csv, after one settings line and seven
    // filler lines. Once it says english, English ages are printed with no --language given.
    EXPECT_EQ(news({d.chemin("g.xml")}).sortie, "Cinq\thttp://n.test/0\t  5 minuts\n");
}

TEST_F(Commande_News, NewsLanguageEnGivesEnglishWithoutASavedLanguage) {
    d.Ecrit("g.xml", feed({{"Cinq", 5}}));
    QByteArray conf;
    for (int i = 1; i <= 9; ++i)
        conf += (i % 2 ? QByteArray("\t\t\tdescription") : QByteArray("value")) + "\r\n";
    d.Ecrit("rss_conf.txt", conf + "EN\r\n");
    EXPECT_EQ(news({d.chemin("g.xml")}).sortie, "Cinq\thttp://n.test/0\t  5 minuts\n");
    const Resultat_Cli c = d.Lance({"news", "--conf"});
    ASSERT_EQ(c.code, 0);
    // --conf prints five key and value pairs, with the language code shown as its full name.
    EXPECT_EQ(c.sortie, "site\tvalue\ntitle\tvalue\npage\tvalue\nfeed\tvalue\nlanguage\tenglish\n");
}

TEST_F(Commande_News, FeedsWithoutItemsAndErrors) {
    d.Ecrit("vide.xml", "<html><body>no feed</body></html>");
    const Resultat_Cli vide = news({d.chemin("vide.xml")});
    // An HTML page with no items is not an error: exit code 0 and no output.
    EXPECT_EQ(vide.code, 0);
    EXPECT_EQ(vide.sortie, "");
    // A missing file gives 1. A --now not in ISO form, an unknown language, no argument and an
    // extra argument after --conf each give 2.
    EXPECT_EQ(news({d.chemin("absent.xml")}).code, 1);
    EXPECT_EQ(d.Lance({"news", d.chemin("vide.xml"), "--now", "15/03/2024"}).code, 2);
    EXPECT_EQ(news({d.chemin("vide.xml"), "--language", "klingon"}).code, 2);
    EXPECT_EQ(d.Lance({"news"}).code, 2);
    EXPECT_EQ(d.Lance({"news", "--conf", "x"}).code, 2);
}

TEST_F(Commande_News, DownloadsAsThePanelDoes) {
    Standin s;
    Reponse_Script r = Reponse_Rss(feed({{"[Forum] News", 90}, {"Deux", 100}}));
    r.gzip = true;
    Sert_Flux(s, Adresse_Flux_News(), r);
    Ecrit_Hosts_Flux(d.chemin() + '/', s);
    const Resultat_Cli ok = news({QString::fromUtf8(Adresse_Flux_News())});
    ASSERT_EQ(ok.code, 0) << ok.erreurs.toStdString();
    EXPECT_EQ(ok.sortie, "Forum News\thttp://n.test/0\til y a 1 heure\n"
                         "Deux\thttp://n.test/1\til y a 1 heure\n");
    const Resultat_Cli echec = news({QString::fromUtf8(Adresse_Flux_Blog())});
    EXPECT_EQ(echec.code, 1);
    EXPECT_EQ(echec.sortie, "");
}

TEST_F(Commande_News, ConfigurationValues) {
    // Without rss_conf.txt, site and language are empty, while title, page and feed come from the
    // defaults.
    const Resultat_Cli vide = d.Lance({"news", "--conf"});
    ASSERT_EQ(vide.code, 0);
    // Without a file, the maker's feed with the default file's title and page.
    EXPECT_EQ(vide.sortie, "site\t\ntitle\tForum Webmaster\npage\t" +
                               QString::fromUtf8(Adresse_Forum()) + "\nfeed\t" +
                               QString::fromUtf8(Adresse_Flux_News()) + "\nlanguage\t\n");
    // Values sit on the even lines whatever the description lines say, and they are trimmed. The
    // sample site address is shown as the forum address, and ES as espanol.
    d.Ecrit("rss_conf.txt",
            "\t\t\tsite\r\n  " + Adresse_Site_Exemple() +
                "  \r\n\t\t\ttitre\r\nMes nouvelles \xe9t\xe9\r\n\t\t\tpage\r\n"
                "http://p.test/\r\n\t\t\tflux\r\nhttp://f.test/rss\r\n\t\t\tl\r\nES\r\n");
    EXPECT_EQ(d.Lance({"news", "--conf"}).sortie,
              "site\t" + QString::fromUtf8(Adresse_Forum()) +
                  QString::fromUtf8("\ntitle\tMes nouvelles été\npage\thttp://p.test/\nfeed\t"
                                    "http://f.test/rss\nlanguage\tespanol\n"));
}

} // namespace
