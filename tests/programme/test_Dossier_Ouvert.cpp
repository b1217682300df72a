#include "programme/Dossier_Ouvert.h"

#include "Garde_Hotes.h"
#include "app/C_Config_avance.h"
#include "i18n/Langues.h"
#include "platform/Hotes.h"
#include "search/Montage_Recherche.h"
#include "search/c_Concurrence.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Erreurs.h"
#include "store/Recherche.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
    f.write(octets);
}

// A news configuration whose tenth line is the language.
QByteArray rss_conf(const QByteArray& langue) {
    QByteArray f;
    for (int i = 1; i <= 9; ++i)
        f += (i % 2 ? "\t\t\tdescription " + QByteArray::number(i) : "value") + "\r\n";
    return f + langue + "\r\nfree text\r\n";
}

class Dossier_Test : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString d = tmp.path() + QLatin1Char('/');
};

} // namespace

TEST(Choix_Langue, NewsConfigurationLanguage) {
    struct Cas {
        const char* nom;
        QByteArray ligne10;
        QString attendu;
    };
    const std::vector<Cas> cas = {
        {"EN", "EN", "english"},
        {"fr in lower case", "fr", "francais"},
        {"Es padded", "  Es   \t\t", "espanol"},
        {"a language name", "francais", "francais"},
        {"another name kept as it is", "Deutsch", "Deutsch"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir d;
        const QString dossier = d.path() + '/';
        ecrit(dossier + "rss_conf.txt", rss_conf(c.ligne10));
        EXPECT_EQ(Dossier_Ouvert(dossier).Langue_News(), c.attendu);
    }
    QTemporaryDir vide;
    EXPECT_EQ(Dossier_Ouvert(vide.path() + '/').Langue_News(), "");
}

TEST_F(Dossier_Test, ReadsOnlyTheFilesAskedFor) {
    // A history that cannot be read does not stop what needs only the sites and keywords.
    ASSERT_TRUE(QDir(d).mkdir("positions.csv"));
    ecrit(d + "URL.csv", "abc.test\t1\r\n");
    ecrit(d + "MotClef.csv", "mot\tabc.test\t3\r\n");
    Dossier_Ouvert o(d);
    EXPECT_EQ(o.Fichier("URL.csv"), d + "URL.csv");
    EXPECT_EQ(o.Sites().Lit(0, 0), "abc.test");
    EXPECT_EQ(o.Sites().Nombre(), Nb_Sites); // attached to the slots, as at start-up
    EXPECT_EQ(o.Mots().Nombre(), 1);
    EXPECT_THROW(o.Historique(), ErreurFichier);
    // Loaded once: a change of the file afterwards is not seen until a loader is called.
    ecrit(d + "URL.csv", "autre.test\t1\r\n");
    EXPECT_EQ(o.Sites().Lit(0, 0), "abc.test");
    o.Charge_Sites();
    EXPECT_EQ(o.Sites().Lit(0, 0), "autre.test");
}

TEST_F(Dossier_Test, UnreadableCompetitorsAreNeverWrittenOver) {
    ASSERT_TRUE(QDir(d).mkdir("Concurrence.csv"));
    Dossier_Ouvert o(d);
    EXPECT_THROW(o.Charge_Concurrence(), ErreurFichier); // the window shows it
    Dossier_Ouvert p(d);
    EXPECT_NO_THROW(p.Concurrence()); // a search goes on without them
    EXPECT_FALSE(p.Erreur_Concurrence().isEmpty());
    EXPECT_FALSE(p.Concurrence().Table_Conc.Sauve_Auto);
    Dossier_Ouvert lisible(tmp.path() + "/absent/");
    EXPECT_TRUE(lisible.Erreur_Concurrence().isEmpty());
}

TEST_F(Dossier_Test, InterfaceLanguageAndDefaultGoogleLanguage) {
    // The saved language when a file has that name, else the news configuration's; the
    // default Google language follows it.
    Rafraichit_Langues(d);
    struct Cas {
        const char* nom;
        QByteArray sauvee; // row 8 of the settings
        QByteArray news;   // line 10 of the news configuration
        QString langue;
        int google;
    } cas[] = {
        {"saved", "espanol", "EN", "espanol", 8},
        {"saved wins over news", "english", "FR", "english", 0},
        {"no saved language", "", "ES", "espanol", 8},
        {"saved but no such file", "klingon", "FR", "francais", 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QByteArray conf;
        for (int r = 0; r < 8; ++r)
            conf += "k\t\r\n";
        conf += "Langue interface\t" + c.sauvee + "\r\n";
        ecrit(d + "Conf3.csv", conf);
        ecrit(d + "rss_conf.txt", rss_conf(c.news));
        Dossier_Ouvert o(d);
        EXPECT_EQ(o.Langue_Interface(), c.langue);
        EXPECT_EQ(o.Langue_Google_Defaut(), c.google);
    }
}

TEST_F(Dossier_Test, SearchSetUpOverTheFolderTables) {
    ecrit(d + "URL.csv", "abc.test\t1\r\n");
    ecrit(d + "MotClef.csv", "mot\tabc.test\t3\r\n");
    ecrit(d + "positions.csv", "");
    ecrit(d + "hosts.csv", "www.google.fr\t127.0.0.1:9\r\n");
    ASSERT_TRUE(QDir(d).mkdir("Concurrence.csv"));
    const Garde_Hotes hotes(std::vector<Remplacement_Hote>{});
    std::shared_ptr<Montage_Recherche> m = Montage_Seul(d);
    // The folder stays open as long as the set-up: its tables are the set-up's.
    EXPECT_EQ(m->Sites.Lit(0, 0), "abc.test");
    EXPECT_EQ(m->Mots.Nombre(), 1);
    EXPECT_FALSE(m->Erreur_Concurrence.isEmpty());
    EXPECT_FALSE(Hotes::Liste().empty());
    Dossier_Ouvert o(d);
    EXPECT_EQ(&o.Montage(), &o.Montage());
    EXPECT_EQ(&o.Montage().Sites, &o.Sites());
}
