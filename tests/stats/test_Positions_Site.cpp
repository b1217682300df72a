// The latest position of each keyword of a site, from one backward pass over the history.
#include "Historique_Test.h"
#include "stats/Positions_Site.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

TEST(Positions_Site, LatestRecordOfTheSiteAsDernierePositionGivesIt) {
    Donnees d;
    d.pos(Jour(0), "12", "alpha", "blog.site.test")
        .pos(Jour(1), "7", "Alpha", "Blog.Site.test") // case does not part keywords nor sites
        .pos(Jour(2), "3", "alpha", "www.autre.test") // another site's later record
        .pos(Jour(0), "40", "beta", "blog.site.test")
        .pos(Jour(1), "n/a", "beta", "blog.site.test") // the latest is not a number
        .pos(Jour(0), "5", "\xc9t\xe9", "blog.site.test")
        .pos(Jour(1), "1009", "\xe9t\xe9", "blog.site.test") // Windows-1252 accents folded too
        .pos(Jour(1), "2", "gamma", "www.autre.test");
    const Positions_Site p(d.h, "BLOG.site.test");
    const struct {
        const char* mot;
        int attendu;
    } cas[] = {
        {"alpha", 7}, {"ALPHA", 7}, {"beta", 0}, {"\xe9t\xe9", 1009}, {"gamma", 0}, {"absent", 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.mot);
        EXPECT_EQ(p.Derniere(c.mot), c.attendu);
        EXPECT_EQ(p.Derniere(c.mot), d.h.Derniere_Position(c.mot, "BLOG.site.test"));
    }
    // An empty history: nothing for anyone.
    EXPECT_EQ(Positions_Site(Recherche(), "blog.site.test").Derniere("alpha"), 0);
}

} // namespace
