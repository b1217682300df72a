/*
 * Tests for reading result pages with the direct route's markers. Analyse_Page returns the rank of
 * the first entry whose address contains the site pattern, plus the start offset, or 0 if none
 * matches. It fills the result count, the found URL and the per-entry addresses, titles and
 * extracts. When the site is found, it adds one competitor row per entry to the linked
 * c_Concurrence table. Other tests cover malformed, huge and truncated pages, the limits on how
 * much each entry keeps, and the helpers Nettoie_Nombre, Nettoie_URL, class_split and the fault
 * report.
 */
#include "Garde_Horloge.h"
#include "Pages.h"
#include "search/C_Charge_Valeurs_http.h"
#include "search/c_Concurrence.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

class AnalysePage : public ::testing::Test {
protected:
    void SetUp() override {
        // Analyse_Page needs the markers loaded and the competitor table linked before any call,
        // since it writes its rows through that pointer.
        page.Decoupe.Remplit(Route_Marqueurs::Direct);
        page.Concurrence = &conc;
    }
    // Pins the date, so each competitor row's day column reads "14/03".
    const Garde_Horloge horloge{QDate(2026, 3, 14)};
    C_Charge_Valeurs_http page;
    c_Concurrence conc;
};

} // namespace

TEST_F(AnalysePage, PageFrancaiseRangComptageEtEntrees) {
    const QByteArray p = Page_Sauvee("fr_10.html");
    ASSERT_FALSE(p.isEmpty());
    EXPECT_FALSE(page.Aucun_Resultat(p));
    // The keyword literal is split because "\xE9f" would be read as one hex escape, f being a hex
    // digit.
    EXPECT_EQ(page.Analyse_Page(p, "site.test",
                                "r\xE9"
                                "f\xE9rencement",
                                0),
              4);
    EXPECT_EQ(page.Nb_Resultats, "1230000");
    EXPECT_EQ(page.URL_Trouvee, "http://blog.site.test/news56.html");
    ASSERT_EQ(page.Nb_Entrees, 10); // the maps entry is not counted
    EXPECT_EQ(page.URLs[0], "http://www.alpha.test/");
    // Titles keep their markup up to and including "</a>". Extracts run up to and including
    // "<br><div>".
    EXPECT_EQ(page.Titres[0], "Alpha : <b>r\xE9"
                              "f\xE9rencement</b></a>");
    EXPECT_EQ(page.Extraits[0], "Le <b>r\xE9"
                                "f\xE9rencement</b> naturel expliqu\xE9<br><div>");
    EXPECT_EQ(page.URLs[2], "http://www.gamma.test/r\xE9"
                            "f\xE9rencement.htm");
    EXPECT_EQ(page.URLs[6], "http://www.epsilon.test/direct.htm");
    // A "+" in an address is kept as it is.
    EXPECT_EQ(page.URLs[7], "http://www.zeta.test/a+b");

    // Every entry of the page, the site's own included, became a competitor row.
    ASSERT_EQ(conc.Table_Conc.Nombre(), 10);
    const Ligne l = conc.Table_Conc.Rangee(3);
    EXPECT_EQ(l[Conc_Jour], "14/03");
    EXPECT_EQ(l[Conc_Rang], "4");
    EXPECT_EQ(l[Conc_Adresse], "http://blog.site.test/news56.html");
    EXPECT_EQ(l[Conc_MotClef], "r\xE9"
                               "f\xE9rencement");
    EXPECT_EQ(l[Conc_Titre], "News 56 - <b>Site</b></a>");
    EXPECT_EQ(l[Conc_Texte], "Les nouvelles du site<br><div>");
    // The rank column counts from 1, so the tenth row holds "10".
    EXPECT_EQ(conc.Table_Conc.Lit(9, Conc_Rang), "10");
}

TEST_F(AnalysePage, MotifDuSite) {
    const QByteArray p = Page_Sauvee("fr_10.html");
    struct Cas {
        const char* motif;
        int debut;
        int rang;
    };
    const std::vector<Cas> cas = {
        {"blog.site.test/news56.htm", 0, 4}, // a prefix of a longer address
        {"www.site.test", 0, 6},
        {"http://www.site.test/", 200, 206},
        {"Site.test", 0, 0},   // letter case is significant
        {"maps.google", 0, 0}, // the excluded entry is not there to match
        {"nowhere.test", 0, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.motif);
        conc.Table_Conc.Vide();
        page.URL_Trouvee.clear();
        EXPECT_EQ(page.Analyse_Page(p, c.motif, "k", c.debut), c.rang);
        // Competitor rows only for a page on which the site appears.
        EXPECT_EQ(conc.Table_Conc.Nombre(), c.rang ? 10 : 0);
        EXPECT_EQ(page.URL_Trouvee.isEmpty(), c.rang == 0);
    }
}

TEST_F(AnalysePage, PageAnglaiseCatalogueExclu) {
    const QByteArray p = Page_Sauvee("en_10.html");
    // The entry of rank 7 matches. Nine entries are counted, and the 11-digit result count is kept
    // whole.
    EXPECT_EQ(page.Analyse_Page(p, "www.one.test/7.htm", "seo tools", 0), 7);
    EXPECT_EQ(page.Nb_Resultats, "25270000000");
    EXPECT_EQ(page.Nb_Entrees, 9);
}

TEST_F(AnalysePage, EntreeMapsNonComptee) {
    QByteArray p = "<div id=\"ires\">" + Entree("http://www.a.test/", "A") +
                   Entree("http://maps.google.com/maps?q=x", "Maps") +
                   Entree("http://www.b.site.test/", "B") + "</div>";
    // The maps entry between the two is skipped, so b.site.test ranks 2. With no count element,
    // Nb_Resultats stays empty.
    EXPECT_EQ(page.Analyse_Page(p, "site.test", "k", 0), 2);
    EXPECT_TRUE(page.Nb_Resultats.isEmpty());
}

TEST_F(AnalysePage, CentEntreesEtAuDela) {
    // Site at place 37 with offset 200 gives rank 237, and the competitor ranks run from 201 to
    // 300.
    EXPECT_EQ(page.Analyse_Page(Page_Generee(100, 37), "site.test", "k", 200), 237);
    EXPECT_EQ(page.Nb_Entrees, 100);
    ASSERT_EQ(conc.Table_Conc.Nombre(), 100);
    EXPECT_EQ(conc.Table_Conc.Lit(0, Conc_Rang), "201");
    EXPECT_EQ(conc.Table_Conc.Lit(99, Conc_Rang), "300");

    // Only the first 100 entries of a page are read.
    conc.Table_Conc.Vide();
    // The site is at place 110, beyond the first 100, so it is not found and no competitor row is
    // added.
    EXPECT_EQ(page.Analyse_Page(Page_Generee(120, 110), "site.test", "k", 0), 0);
    EXPECT_EQ(page.Nb_Entrees, 100);
    EXPECT_EQ(conc.Table_Conc.Nombre(), 0);
}

TEST_F(AnalysePage, PagesSansResultat) {
    for (const char* nom : {"aucun_fr.html", "aucun_en.html"}) {
        SCOPED_TRACE(nom);
        const QByteArray p = Page_Sauvee(nom);
        ASSERT_FALSE(p.isEmpty());
        EXPECT_TRUE(page.Aucun_Resultat(p));
        EXPECT_EQ(page.Analyse_Page(p, "site.test", "k", 0), 0);
    }
    EXPECT_FALSE(page.Aucun_Resultat(Page_Sauvee("fr_10.html")));
    // The French text in UTF-8 is not the page's code page: no match.
    EXPECT_FALSE(page.Aucun_Resultat(
        QByteArray("Aucun document ne correspond aux termes de recherche sp\xC3\xA9"
                   "cifi\xC3\xA9s")));
}

TEST_F(AnalysePage, MauvaisesEntrees) {
    struct Cas {
        const char* nom;
        QByteArray page;
        QByteArray nombre; // expected Nb_Resultats
        int rang = 0;
    };
    // A fixed, repeatable block of every byte value, NUL included.
    QByteArray binaire(4096, '\0');
    for (int i = 0; i < binaire.size(); ++i)
        binaire[i] = static_cast<char>((i * 131 + 7) % 256);
    // Building from the array with sizeof minus one keeps the inner NUL bytes, which a plain
    // C-string copy would stop at.
    static const char avec_nul[] = "<h3 class=\"r\">\0\0href=\"\0blog.site.test>\0</h3>";
    // An empty count means no count was read, while "0" means a count was read with no usable
    // digits. Every case must return without fault and keep Nb_Entrees within Max_Entrees.
    const std::vector<Cas> cas = {
        {"empty", "", ""},
        {"binary", binaire, ""},
        {"only an entry start", "<h3 class=\"r\">", ""},
        {"entry start at the very end", "xx<h3 class=\"r\"><a href=\"", ""},
        {"link never closed", "<h3 class=\"r\"><a href=\"http://blog.site.test/", ""},
        {"count opening marker without closing", "<div>Environ 12 345", ""},
        {"count marker at the end", "x >About ", ""},
        {"count without digits", ">About many results", "0"},
        {"count in French with spaces", "<div>Environ 1 230 000 r\xE9sultats<", "0"},
        {"entry markers in reverse order",
         "<cite></cite><div class=\"s\"></h3>\">href=\"<h3 class=\"r\">", ""},
        {"NUL bytes inside", QByteArray(avec_nul, sizeof avec_nul - 1), ""},
        {"entry without its displayed address",
         "<h3 class=\"r\"><a href=\"http://blog.site.test/\">t</h3><div class=\"s\">x", ""},
        {"truncated page", Page_Sauvee("tronquee.html"), "1230000", 4},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        conc.Table_Conc.Vide();
        EXPECT_EQ(page.Analyse_Page(c.page, "site.test", "k", 0), c.rang);
        EXPECT_EQ(page.Nb_Resultats, c.nombre);
        EXPECT_LE(page.Nb_Entrees, C_Charge_Valeurs_http::Max_Entrees);
    }
}

TEST_F(AnalysePage, PageDeDixMegaOctets) {
    QByteArray p = Page_Generee(5, 0);
    p += QByteArray(10 * 1024 * 1024, 'a');
    p += Entree("http://blog.site.test/", "late");
    // The entry after the filler is read like any other.
    EXPECT_EQ(page.Analyse_Page(p, "site.test", "k", 0), 6);
    EXPECT_EQ(page.Nb_Entrees, 6);
    EXPECT_EQ(page.Nb_Resultats, "1000");

    // The same size made of repeated markers only.
    QByteArray m;
    while (m.size() < 10 * 1024 * 1024)
        m += "<h3 class=\"r\">href=\"";
    // Only repeated entry openings, none complete: no rank, and the scan still ends.
    EXPECT_EQ(page.Analyse_Page(m, "site.test", "k", 0), 0);
}

TEST_F(AnalysePage, EntreesDemesureesRetenuesEnPartie) {
    // A server fills a page of the size limit with 100 entries of giant parts: a run of many
    // keywords would keep all of it as competitors and history rows.
    const QByteArray geant(50 * 1024, 'x');
    QByteArray p = "<div id=\"ires\"><ol>\n";
    p += Entree("http://blog.site.test/" + geant, "\xC3\xA9" + geant, "\xC3\xA9" + geant);
    for (int i = 2; i <= 100; ++i)
        p += Entree("http://www.r" + QByteArray::number(i) + ".test/" + geant,
                    "a" + QByteArray("\xC3\xA9").repeated(25 * 1024), geant);
    ASSERT_EQ(page.Analyse_Page(p, "site.test", "k", 0), 1);
    ASSERT_EQ(conc.Table_Conc.Nombre(), 100);
    EXPECT_TRUE(page.URL_Trouvee.startsWith("http://blog.site.test/"));
    qsizetype total = page.URL_Trouvee.size();
    for (int i = 0; i < conc.Table_Conc.Nombre(); ++i)
        for (int c : {Conc_Adresse, Conc_Titre, Conc_Texte})
            total += conc.Table_Conc.Cellule(i, c).size();
    // The competitor cells and the found URL together stay below 400 KiB, though the page holds
    // roughly 100 entries of 150 kB each.
    EXPECT_LT(total, 400 * 1024);
    // A cut never splits a UTF-8 character.
    for (int i = 0; i < conc.Table_Conc.Nombre(); ++i)
        EXPECT_FALSE(QString::fromUtf8(conc.Table_Conc.Cellule(i, Conc_Titre).toByteArray())
                         .contains(QChar::ReplacementCharacter));
}

TEST_F(AnalysePage, EntreesDeTailleReelleGardeesEntieres) {
    // A French page of 2016: an extract of 583 bytes with its markup, a title of 138.
    const QByteArray p = Page_Sauvee("fr_2016_extrait.html");
    ASSERT_FALSE(p.isEmpty());
    ASSERT_EQ(page.Analyse_Page(p, "site.test",
                                "r\xE9"
                                "f\xE9rencement",
                                0),
              2);
    ASSERT_EQ(page.Nb_Entrees, 2);
    EXPECT_EQ(page.Extraits[0].size(), 583 + 5);
    EXPECT_TRUE(page.Extraits[0].startsWith("<span class=\"st\"><span class=\"f\">12 mars 2016"));
    EXPECT_TRUE(
        page.Extraits[0].endsWith("erreurs fr\xE9quentes \xE0 \xE9viter ...</span><br><div>"));
    EXPECT_EQ(page.Titres[0].size(), 138);
    EXPECT_TRUE(page.Titres[0].endsWith("ses positions - Blog</a>"));
    ASSERT_EQ(conc.Table_Conc.Nombre(), 2);
    EXPECT_EQ(conc.Table_Conc.Cellule(0, Conc_Texte), page.Extraits[0]);
    EXPECT_EQ(conc.Table_Conc.Cellule(0, Conc_Titre), page.Titres[0]);

    // A whole page of 100 such entries, longer addresses too: nothing is cut.
    const QByteArray extrait = page.Extraits[0].chopped(5);
    const QByteArray titre = page.Titres[0].chopped(4);
    QByteArray cent = "<div id=\"ires\"><ol>\n";
    for (int i = 1; i <= 100; ++i)
        cent += Entree("http://www.resultat-" + QByteArray::number(i) +
                           ".test/rubrique/sous-rubrique/un-article-au-titre-assez-long-" +
                           QByteArray(200, 'a') + ".html",
                       titre, extrait);
    conc.Table_Conc.Vide();
    EXPECT_EQ(page.Analyse_Page(cent, "resultat-100.test", "k", 0), 100);
    ASSERT_EQ(conc.Table_Conc.Nombre(), 100);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        // Each extract is kept whole and ends with the "<br><div>" that Entree put after it.
        EXPECT_EQ(page.Extraits[i], extrait + "<br><div>");
        EXPECT_EQ(page.Titres[i], titre + "</a>");
        EXPECT_TRUE(page.URLs[i].endsWith("aaa.html"));
        EXPECT_EQ(conc.Table_Conc.Cellule(i, Conc_Texte), extrait + "<br><div>");
    }
}

TEST(Nettoie_Nombre, Table) {
    struct Cas {
        QByteArray texte;
        QByteArray attendu;
    };
    // For text with several groups the last number is kept, leading zeros dropped. "12.5" gives
    // "5", and "1 230 000" gives its last group "000", that is "0". Commas and non-breaking
    // spaces, written either way, join groups.
    const std::vector<Cas> cas = {
        {"1,230,000", "1230000"},
        {"1&nbsp;230&nbsp;000 r\xE9sultats", "1230000"},
        {"1&#160;230&#160;000", "1230000"},
        {"1 230 000 r\xE9sultats", "0"}, // a space starts a new number
        {"12.5", "5"},
        {"", "0"},
        {"none", "0"},
        {"007", "7"},
        {"about 25,270,000,000", "25270000000"},
        {"99999999999999999999999", "0"}, // beyond any count: not a number
    };
    C_Charge_Valeurs_http p;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte.constData());
        EXPECT_EQ(p.Nettoie_Nombre(c.texte), c.attendu);
        // Nettoie_Nombre also stores its result in Nb_Resultats.
        EXPECT_EQ(p.Nb_Resultats, c.attendu);
    }
}

TEST(Nettoie_URL, Table) {
    struct Cas {
        QByteArray adresse;
        QByteArray attendu;
    };
    const std::vector<Cas> cas = {
        {"/url?q=http://blog.site.test/page.htm&amp;sa=U&amp;ei=abc\"",
         "http://blog.site.test/page.htm"},
        {"/url?q=http://x.test/&amp;ei=abc", "/url?q=http://x.test/&amp;ei=abc"},
        {"http://x.test/a.htm\"", "http://x.test/a.htm\""},
        {"http://x.test/caf%C3%A9", "http://x.test/caf\xE9"},
        {"http://x.test/caf\xE9", "http://x.test/caf\xE9"}, // already in the code page
        {"http://x.test/%E2%82%AC", "http://x.test/\x80"},
        {"http://x.test/%E4%B8%AD", "http://x.test/?"}, // no Windows-1252 form
        {"http://x.test/a+b%2Bc", "http://x.test/a+b+c"},
        {"http://x.test/%zz%4", "http://x.test/%zz%4"},
        {"/url?q=%2Furl%3Fq%3D&amp;sa=U&", "/url?q="},
        {"", ""},
    };
    C_Charge_Valeurs_http p;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.adresse.constData());
        EXPECT_EQ(p.Nettoie_URL(c.adresse), c.attendu);
    }
}

TEST(class_split, TrouveCoupeEtGardeLaPositionEnCasDEchec) {
    class_split d;
    // Markers are stored in numbered slots and searched by slot from a given position.
    d.Definit(1, "<b>");
    d.Definit(2, "</b>");
    d.Copie("x<b>gras</b>y");
    EXPECT_FALSE(d.Trouve(3, 0)); // empty slot
    ASSERT_TRUE(d.Trouve(1, 0));
    EXPECT_EQ(d.Texte_Avant(), "x");
    // Texte_Avant is the text between the previous match's end (Apres) and the new marker.
    ASSERT_TRUE(d.Trouve(2, d.Apres));
    EXPECT_EQ(d.Texte_Avant(), "gras");
    const auto apres = d.Apres;
    // A failed search clears Succes but keeps Apres and Texte_Avant from the last success, so the
    // caller can carry on from there.
    EXPECT_FALSE(d.Trouve(1, d.Apres));
    EXPECT_FALSE(d.Succes);
    EXPECT_EQ(d.Apres, apres);
    EXPECT_EQ(d.Texte_Avant(), "gras");
    // Absent as a start position always fails.
    EXPECT_FALSE(d.Trouve(1, class_split::Absent));
}

TEST(class_split, RapportDeFaute) {
    QTemporaryDir dossier;
    const QString ici = QDir::currentPath();
    // The fault report is written in the current folder, so the test moves into a temporary one
    // and back.
    QDir::setCurrent(dossier.path());
    Ecrit_Rapport_Bug("<cite>", "texte \xE9tudi\xE9");
    QDir::setCurrent(ici);
    QFile f(dossier.filePath(QStringLiteral("vantrelbug.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Three CRLF lines: "bug", the marker that was missing, then the text searched.
    EXPECT_EQ(f.readAll(), "bug\r\n<cite>\r\ntexte \xE9tudi\xE9\r\n");
    EXPECT_EQ(Message_Bug("<cite>"),
              QStringLiteral("bug de Vantrel\n Informations :\ntexte\n<cite>"));
}
