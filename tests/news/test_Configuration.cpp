// The news configuration "rss_conf.txt": its default file, the reading rule, the second feed.
#include "i18n/Langues.h"
#include "news/Adresses_News.h"
#include "news/C_Charge_Config.h"
#include "programme/Dossier_Ouvert.h"
#include "store/Texte.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Each test writes into its own temporary folder, which is removed with the fixture.
class Configuration : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dossier = dir.path() + '/';
    }
    // Writes the bytes as given, replacing any earlier content, at the path Fichier_Rss_Conf
    // builds for the folder.
    void ecrit(const QByteArray& octets) {
        QFile f(Fichier_Rss_Conf(dossier));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    // Lines 1..9 described and valued as a distributor writes them, then line 10.
    static QByteArray fichier(const QByteArray& site, const QByteArray& titre,
                              const QByteArray& page, const QByteArray& flux,
                              const QByteArray& langue) {
        // Each description line starts with three tabs, and its value follows on the next line.
        return "\t\t\tsite\r\n" + site + "\r\n\t\t\ttitre\r\n" + titre + "\r\n\t\t\tpage\r\n" +
               page + "\r\n\t\t\tflux\r\n" + flux + "\r\n\t\t\tlangue\r\n" + langue +
               "\r\n\r\nfree text, never read\r\n";
    }
    QTemporaryDir dir;
    QString dossier;
};

TEST_F(Configuration, DefaultFileReadsBackAsTheDefaults) {
    // Writes the default file; its bytes must equal Contenu_Defaut exactly.
    ASSERT_TRUE(C_Charge_Config::Ecrit_Defaut(dossier));
    QFile f(Fichier_Rss_Conf(dossier));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    EXPECT_EQ(octets, C_Charge_Config::Contenu_Defaut());

    // Splitting on LF leaves each line's CR at its end, and the expected lines include it.
    const QList<QByteArray> lignes = octets.split('\n');
    // CR LF everywhere, Windows-1252 accents, values padded to 149 characters.
    EXPECT_EQ(octets.count("\r\n"), octets.count('\n'));
    EXPECT_EQ(lignes[0], "\t\t\tURL du site (affich\xe9 dans le navigateur interne de Vantrel) \r");
    // A value padded to 149 characters plus its CR gives 150 bytes.
    EXPECT_EQ(lignes[1].size(), 150);
    EXPECT_EQ(lignes[1].trimmed(), Adresse_Page_News());
    EXPECT_EQ(lignes[2], "\t\t\tTitre du flux rss (affich\xe9 dans le cadre RSS)  :\r");
    EXPECT_EQ(lignes[3], QByteArray("Forum Webmaster").leftJustified(149, ' ') + '\r');
    EXPECT_EQ(lignes[4], "\t\t\tAdresse de la page (blog ou forum)\r");
    EXPECT_EQ(lignes[6], "\t\t\tURL du flux RSS (affich\xe9 dans le cadre RSS)\r");
    EXPECT_EQ(lignes[8], "\t\t\tLangue du logiciel\r");
    EXPECT_EQ(lignes[9], "francais\r");
    // The line after the language is 141 spaces, followed by an empty line.
    EXPECT_EQ(lignes[10], QByteArray(141, ' ') + '\r');
    EXPECT_EQ(lignes[11], "\r");
    EXPECT_TRUE(
        octets.endsWith("sur les lignes 2, 4, 6, 8 et 10\r\n\r\nBon positionnements ;)\r\n"));

    C_Charge_Config c;
    // Reading the default file back gives the default values, the language included.
    c.Charge(dossier);
    EXPECT_EQ(c.Site, Adresse_Page_News());
    EXPECT_EQ(c.Titre, "Forum Webmaster");
    EXPECT_EQ(c.Page, Adresse_Forum());
    EXPECT_EQ(c.Flux, Adresse_Flux_News());
    EXPECT_EQ(c.Langue, "francais");
}

TEST_F(Configuration, AnExistingFileIsNeverReplaced) {
    ecrit("mine");
    // Ecrit_Defaut reports success without touching a file that already exists.
    EXPECT_TRUE(C_Charge_Config::Ecrit_Defaut(dossier));
    QFile f(Fichier_Rss_Conf(dossier));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "mine");
}

TEST_F(Configuration, ValuesAreTheTrimmedFirstFieldOfTheirLines) {
    // Values lose surrounding spaces and control bytes, and a language code in any case becomes
    // the full name.
    ecrit(fichier("  http://distrib.test/  ", " \x01Mes nouvelles\x1f ",
                  "http://distrib.test/blog\tx", "\x7f http://distrib.test/rss \x7f", "  Es \t"));
    C_Charge_Config c;
    c.Charge(dossier);
    EXPECT_EQ(c.Site, "http://distrib.test/");
    EXPECT_EQ(c.Titre, "Mes nouvelles");
    // A tab ends the first field.
    EXPECT_EQ(c.Page, "http://distrib.test/blog");
    EXPECT_EQ(c.Flux, "http://distrib.test/rss");
    EXPECT_EQ(c.Langue, "espanol");
}

TEST_F(Configuration, LanguageNamesAndDefaults) {
    struct Cas {
        const char* nom;
        QByteArray langue, attendue;
    };
    // Two-letter codes in any case map to full names. A full name is kept as written, even one not
    // listed. A blank value gives an empty language.
    const std::vector<Cas> cas = {{"EN", "EN", "english"},        {"fr", "fr", "francais"},
                                  {"eS", "eS", "espanol"},        {"a name", "english", "english"},
                                  {"kept", "Deutsch", "Deutsch"}, {"blank", "  ", ""}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        // The file is rewritten for each case, so earlier cases do not carry into later ones.
        ecrit(fichier("s", "t", "p", "f", k.langue));
        C_Charge_Config c;
        c.Charge(dossier);
        EXPECT_EQ(c.Langue, k.attendue);
        // The languages code reads the same value through the same reader.
        EXPECT_EQ(Dossier_Ouvert(dossier).Langue_News(), Vers_Unicode(k.attendue));
    }
}

TEST_F(Configuration, MissingFileOrLinesGiveEmptyValuesThenTheNewsDefaults) {
    C_Charge_Config c;
    c.Charge(dossier);
    // Without a file, every value is empty; Applique_Defauts then fills feed, title and page but
    // leaves the site empty.
    EXPECT_TRUE(c.Site.isEmpty() && c.Titre.isEmpty() && c.Page.isEmpty() && c.Flux.isEmpty() &&
                c.Langue.isEmpty());
    c.Applique_Defauts();
    EXPECT_EQ(c.Flux, Adresse_Flux_News());
    EXPECT_EQ(c.Titre, "Forum Webmaster") << "the feed's column keeps a heading";
    EXPECT_EQ(c.Page, Adresse_Forum());
    EXPECT_TRUE(c.Site.isEmpty());

    // A file that ends after its fourth line gives the first two values and leaves the rest empty.
    ecrit("\t\t\tsite\r\nhttp://s.test/\r\n\t\t\ttitre\r\nT\r\n");
    c.Charge(dossier);
    EXPECT_EQ(c.Site, "http://s.test/");
    EXPECT_EQ(c.Titre, "T");
    EXPECT_TRUE(c.Page.isEmpty() && c.Flux.isEmpty() && c.Langue.isEmpty());
}

TEST_F(Configuration, EmptyLinesAreNoRows) {
    // As in every text table: the value lines are the table's rows 1, 3, 5, 7 and 9.
    ecrit("\t\t\tsite\r\n\r\nhttp://s.test/\r\n\t\t\ttitre\r\nT\r\n");
    C_Charge_Config c;
    c.Charge(dossier);
    // The blank line is skipped, so the site value is still read from the row after the first
    // description.
    EXPECT_EQ(c.Site, "http://s.test/");
    EXPECT_EQ(c.Titre, "T");
}

TEST_F(Configuration, TheEarlySampleSiteBecomesTheForum) {
    ecrit(fichier(Adresse_Site_Exemple(), "t", "p", "http://f.test/rss", "FR"));
    C_Charge_Config c;
    c.Charge(dossier);
    // Charge keeps the sample site as read; only Applique_Defauts replaces it with the forum
    // address, and it leaves a feed that is already set.
    EXPECT_EQ(c.Site, Adresse_Site_Exemple());
    c.Applique_Defauts();
    EXPECT_EQ(c.Site, Adresse_Forum());
    EXPECT_EQ(c.Flux, "http://f.test/rss");
}

TEST(Second_Flux, ChosenByTheNewsLanguage) {
    // Only "english" and "espanol" pick their own second feed. Every other name, including
    // "English" with a capital, falls back to the French blog feed, so the match is
    // case-sensitive.
    EXPECT_EQ(Second_Flux("english").Titre, "free directory");
    EXPECT_EQ(Second_Flux("english").Flux, Adresse_Flux_Anglais());
    EXPECT_EQ(Second_Flux("english").Page, Adresse_Accueil_Anglais());
    EXPECT_EQ(Second_Flux("espanol").Titre, "Foro SEO y Redes Sociales");
    EXPECT_EQ(Second_Flux("espanol").Flux, Adresse_Flux_Espagnol());
    for (const char* autre : {"francais", "", "Deutsch", "English"}) {
        SCOPED_TRACE(autre);
        const Source_Flux s = Second_Flux(autre);
        EXPECT_EQ(s.Titre, "Veille r\xe9"
                           "f\xe9rencement");
        EXPECT_EQ(s.Page, Adresse_Page_News());
        EXPECT_EQ(s.Flux, Adresse_Flux_Blog());
    }
}

} // namespace
