// The stand-in's result pages carry the markup the result parser reads.
#include "Standin.h"
#include "platform/Http.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vantrel::test;

namespace {

// Counts result entries by their heading tag, the marker the result parser looks for.
int Entrees(const QByteArray& page) {
    return static_cast<int>(page.count("<h3 class=\"r\">"));
}

TEST(Standin, PagesSliceTheScriptedListByStartAndNum) {
    // A ranking of 250 generated results, numbered resultat-1 onwards, where result 37 is replaced
    // by the given address.
    Script s = Script::Classement(250, {{37, "http://blog.site.test/news56.html"}});
    struct Cas {
        int start, num, entrees;
        const char* premiere;
    };
    // Start 200 with num 100 gets only the 50 results left out of 250, and start 300 is past the
    // end, so the page holds no entry.
    const std::vector<Cas> cas = {
        {0, 10, 10, "resultat-1.test"},   {30, 10, 10, "resultat-31.test"},
        {0, 100, 100, "resultat-1.test"}, {200, 100, 50, "resultat-201.test"},
        {300, 100, 0, nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.start);
        const QByteArray p = Standin::Page(s, "seo", c.start, c.num);
        EXPECT_EQ(Entrees(p), c.entrees);
        if (c.premiere) {
            const qsizetype i = p.indexOf("<h3 class=\"r\">");
            // The first entry must be the expected generated name: where that name appears must be
            // where "resultat-" first appears after the first heading.
            EXPECT_EQ(p.indexOf(c.premiere, i), p.indexOf("resultat-", i) + 0);
        }
    }
    const QByteArray p = Standin::Page(s, "seo", 30, 10);
    EXPECT_TRUE(p.contains("/url?q=http://blog.site.test/news56.html&amp;sa=U&amp;"));
    // par_page overrides num: a request for 100 then gets 120 entries.
    s.par_page = 120;
    EXPECT_EQ(Entrees(Standin::Page(s, "seo", 0, 100)), 120);
}

TEST(Standin, EntryMarkupServesBothRoutesMarkers) {
    Script s;
    // The address holds a space, a query, an ampersand and an accented letter, to check
    // percent-encoding in the redirect link and HTML escaping in the direct one.
    s.adresses = {"http://www.site.test/a b?x=1&y=é"};
    const QByteArray p = Standin::Page(s, "a&b", 0, 10);
    // Direct route: entry start, then href=", then the link ends at the next '>'.
    const QRegularExpression entree(
        R"re(<h3 class="r"><a class="l" onmousedown="[^">]*" href="(/url\?q=[^">]*)">(.*?)</h3><div class="s">(.*?)<cite>)re");
    const auto m = entree.match(QString::fromUtf8(p));
    ASSERT_TRUE(m.hasMatch()) << p.toStdString();
    // In the redirect form the whole target is percent-encoded, and the parameters after it are
    // joined with &amp;.
    EXPECT_EQ(m.captured(1),
              "/url?q=http://www.site.test/a%20b%3Fx%3D1%26y%3D%C3%A9&amp;sa=U&amp;ei=Xq3vT0&amp;"
              "ved=0CBQQFjA0");
    // The keyword is shown in bold in the entry's title, HTML-escaped.
    EXPECT_TRUE(m.captured(2).contains("<b>a&amp;b</b>"));
    EXPECT_TRUE(p.contains("class=\"r\"><a class=\"l\" onmousedown="));

    // With Lien::Direct the href holds the address itself, with only its ampersand escaped.
    s.lien = Lien::Direct;
    EXPECT_TRUE(
        Standin::Page(s, "k", 0, 10).contains("href=\"http://www.site.test/a b?x=1&amp;y="));
}

TEST(Standin, CountFormsAndNoMatchPages) {
    struct Cas {
        Forme_Nombre forme;
        const char* ouvrant;
        const char* fermant;
        const char* texte;
    };
    // Each form puts the count 1230000 between its own opening and closing text; the French forms
    // group digits with &nbsp;, the English ones with commas.
    const std::vector<Cas> cas = {
        {Forme_Nombre::About, ">About ", " results", "1,230,000"},
        {Forme_Nombre::Environ, "<div>Environ ", "<", "1&nbsp;230&nbsp;000&nbsp;résultats"},
        {Forme_Nombre::Sur_Environ, " sur environ ", "&nbsp;résult", "1&nbsp;230&nbsp;000"},
        {Forme_Nombre::Of_About, " of about ", " results", "1,230,000"},
        {Forme_Nombre::ResultStats, "resultStats\">Environ", "résultats", " 1&nbsp;230&nbsp;000 "},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ouvrant);
        Script s = Script::Classement(10, {});
        s.forme = c.forme;
        s.nombre = 1230000;
        const QString p = QString::fromUtf8(Standin::Page(s, "seo", 0, 10));
        const QString ouvrant = QString::fromUtf8(c.ouvrant);
        const qsizetype i = p.indexOf(ouvrant);
        ASSERT_GE(i, 0);
        // The closing text is searched only after the opening one, so the text taken between them
        // is exactly the count as written.
        const qsizetype f = p.indexOf(QString::fromUtf8(c.fermant), i + ouvrant.size());
        EXPECT_EQ(p.mid(i + ouvrant.size(), f - i - ouvrant.size()), QString::fromUtf8(c.texte));
    }
    Script s;
    s.forme = Forme_Nombre::Aucune;
    // With no count form, neither "results" nor "résultats" appears anywhere in the page.
    EXPECT_FALSE(Standin::Page(s, "seo", 0, 10).contains("esult"));

    s.aucun = Aucun::Francais;
    // With this charset the French no-match sentence is written with its accented letters as
    // single bytes rather than UTF-8.
    s.charset = "windows-1252";
    const QByteArray fr = Standin::Page(s, "seo", 0, 10);
    EXPECT_TRUE(fr.contains("Aucun document ne correspond aux termes de recherche sp\xe9"
                            "cifi\xe9s"));
    EXPECT_EQ(Entrees(fr), 0);
    s.aucun = Aucun::Anglais;
    EXPECT_TRUE(Standin::Page(s, "seo", 0, 10).contains("- did not match any documents"));
}

TEST(Standin, ProxySettingsAndScriptsPerStartOffset) {
    Standin s;
    Script profond = Script::Classement(300, {{250, "http://www.site.test/"}});
    // The first script answers every start of "seo"; the second replaces it only for start 100.
    s.script(QStringLiteral("seo"), profond);
    Script panne;
    panne.statut = 500;
    s.script(QStringLiteral("seo"), 100, panne);
    auto demande = [&](const QByteArray& requete, bool par_proxy) {
        vantrel::Requete_Http q;
        q.url = "http://www.google.fr/search?" + requete;
        if (par_proxy) {
            q.proxy_hote = "127.0.0.1";
            q.proxy_port = s.port();
        } else {
            q.url = s.base() + "/search?" + requete;
        }
        return vantrel::Execute(q);
    };
    // Start 200 still uses the first script, whose result 250 falls on that page.
    EXPECT_TRUE(demande("q=seo&num=100&start=200", false).corps.contains("www.site.test"));
    EXPECT_EQ(demande("q=seo&num=100&start=100", false).statut, 500);
    // A keyword with no script still gets a 200 page.
    EXPECT_EQ(demande("q=inconnu&num=10", false).statut, 200);

    // With proxying turned off, requests sent through the Standin as a proxy get 502 while direct
    // ones still answer.
    s.proxy({false, {}, {}, 0});
    EXPECT_EQ(demande("q=seo&num=10", true).statut, 502);
    EXPECT_EQ(demande("q=seo&num=10", false).statut, 200) << "direct requests are unaffected";

    // Every request is logged in order whatever its status, five in all, the fourth being the
    // first sent through the proxy.
    const auto v = s.recherches();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].start, 200);
    EXPECT_EQ(v[0].num, 100);
    EXPECT_EQ(v[2].mot_clef, "inconnu");
    // A request without start is logged with start 0.
    EXPECT_EQ(v[2].start, 0);
    EXPECT_EQ(v[2].num, 10);
    EXPECT_TRUE(v[3].par_proxy);
    EXPECT_EQ(v[3].chemin, "/search");
}

} // namespace
