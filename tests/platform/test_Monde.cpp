// The demo world: its file format, its pages and the program folder it prepares.
#include "Garde_Horloge.h"
#include "Monde.h"
#include "Standin.h"
#include "platform/Http.h"
#include "store/Recherche.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Writes the text to monde.txt in the folder, replacing it on each call, and returns its path.
QString Ecrit(const QTemporaryDir& d, const QByteArray& texte) {
    const QString chemin = d.path() + "/monde.txt";
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(texte);
    return chemin;
}

TEST(Monde, ReadsAWorldFileAndRejectsMalformedLines) {
    QTemporaryDir d;
    // Comment and blank lines are skipped; a kw line holds keyword, site, then a rank, or "absent"
    // with a total, or "nomatch".
    const Monde m = Monde::Lit(Ecrit(d, "# demo\nsite\tsite.test\t1\n\n"
                                        "kw\tcafé crème\tsite.test\t42\n"
                                        "kw\tabsent\tsite.test\tabsent\t300\n"
                                        "kw\trien\tsite.test\tnomatch\n"));
    ASSERT_EQ(m.sites.size(), 1u);
    ASSERT_EQ(m.mots.size(), 3u);
    EXPECT_EQ(m.mots[0].mot, QStringLiteral("café crème"));
    EXPECT_EQ(m.mots[0].rang, 42);
    // An absent keyword reads as rank 0 with its total of results kept.
    EXPECT_EQ(m.mots[1].rang, 0);
    EXPECT_EQ(m.mots[1].total, 300);
    EXPECT_TRUE(m.mots[2].aucun);

    // Each of these alone makes Lit throw: a rank of 0, a rank that is not a number, a site line
    // whose last field is not a number, and an unknown record name.
    for (const QByteArray mauvais : {"kw\tx\tsite.test\t0\n", "kw\tx\tsite.test\tdix\n",
                                     "site\tsite.test\tfr\n", "mot\tx\n"}) {
        SCOPED_TRACE(mauvais.toStdString());
        EXPECT_THROW(Monde::Lit(Ecrit(d, mauvais)), std::runtime_error);
    }
}

TEST(Monde, PagesPlaceTheSiteAtItsRankPageByPage) {
    Standin s;
    Monde m;
    m.sites = {{"blog.site.test/news", 1}};
    m.mots = {{QStringLiteral("vélo"), "blog.site.test/news", 137}};
    // Installe sets up the Standin so its result pages follow the world's rankings for each
    // keyword.
    m.Installe(s);
    const QByteArray adresse = Monde::Adresse_Site("blog.site.test/news", QStringLiteral("vélo"));
    // The page address is built from the site and the keyword with its accent dropped: "vélo"
    // gives velo.htm.
    EXPECT_EQ(adresse, "http://blog.site.test/news/velo.htm");
    // Only the page holding result 137 shows the site.
    for (const auto& [start, num, present] : std::vector<std::tuple<int, int, bool>>{
             {0, 10, false}, {100, 100, true}, {130, 10, true}, {200, 100, false}}) {
        SCOPED_TRACE(start);
        Requete_Http q;
        // The keyword goes in the query percent-encoded as UTF-8.
        q.url = s.base() + "/search?q=v%c3%a9lo&num=" + QByteArray::number(num) +
                "&start=" + QByteArray::number(start);
        const Reponse_Http r = Execute(q);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.corps.contains("/url?q=http://blog.site.test/news/velo.htm&amp;sa=U&amp;"),
                  present);
        // Every page, with or without the site, carries the result count in the "Environ" form.
        EXPECT_TRUE(r.corps.contains("<div>Environ "));
    }
}

TEST(Monde, PreparesAProgramFolderTheStoreReads) {
    QTemporaryDir d;
    Standin s;
    const Monde m = Monde::Demo();
    {
        // The guard fixes the current day only inside this block, so the dates written to the
        // history are known in advance.
        const Garde_Horloge jour(QDate(2026, 3, 15));
        // Thirty days are prepared, so the history holds 30 rows for each keyword, ending on the
        // day before the guarded one.
        m.Prepare_Dossier(d.path(), s, 30);
    }

    Recherche h;
    h.Charge_Historique(d.path() + "/positions.csv");
    EXPECT_EQ(h.Nombre(), static_cast<int>(30 * m.mots.size()));
    EXPECT_EQ(h.Lit(0, H_Date), "13/02/2026");
    EXPECT_EQ(h.Lit(h.Nombre() - 1, H_Date), "14/03/2026");
    EXPECT_EQ(h.Derniere_Position("tailler les rosiers", "blog.jardin-facile.test"), 3);

    TableauAnsiString conf;
    conf.Charge(d.path() + "/Conf3.csv");
    // Conf3.csv gets 22 rows, with Tempo_Google in row 1 and pws last, in row 21.
    ASSERT_EQ(conf.Nombre(), 22);
    EXPECT_EQ(conf.Lit(1, 0), "Tempo_Google");
    EXPECT_EQ(conf.Lit(21, 0), "pws");

    TableauAnsiString hotes;
    hotes.Charge(d.path() + "/hosts.csv");
    EXPECT_GE(hotes.Cherche(0, "www.google.fr"), 0);
    // Bing's row must point at the Standin's host and port so that its requests reach the test
    // server.
    EXPECT_GE(hotes.Cherche(0, "www.bing.com", 1, s.hote_port()), 0);
}

} // namespace
