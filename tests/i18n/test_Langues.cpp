/*
 * Tests the language-file layer. Rafraichit_Langues writes the built-in tables as .csv files into
 * a data folder's language folder and returns the listed languages. C_Langue and Charge_Langue
 * load one language for LookupText, and Choisit_Langue picks the start-up language from that
 * listing. The Dossier_Lang fixture gives each test an empty temporary folder, so most tests first
 * refresh and then edit, remove or add files before loading. Files are compared as raw
 * Windows-1252 bytes split into CR LF lines by the helpers, while lookups are compared as decoded
 * QString text.
 */
#include "Garde_Hotes.h"
#include "Impression.h"
#include "i18n/C_Langue.h"
#include "i18n/Langues.h"
#include "i18n/Liens.h"
#include "i18n/Tables_Integrees.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <set>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Windows-1252 bytes of a text written in UTF-8 (the expected texts stay within Latin-1).
QByteArray ansi(const char* utf8) {
    // toLatin1 maps each code point below 256 to one byte, which matches Windows-1252 for the
    // accented letters used here; a character beyond Latin-1 would become '?' and the comparison
    // would fail.
    return QString::fromUtf8(utf8).toLatin1();
}

// Returns a marker instead of an empty array when the file cannot be opened, so a missing file
// never matches an expected empty or short content.
QByteArray lit(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A failed open is a fatal gtest failure, which in a void helper only returns from the helper; the
// calling test then fails on the content it reads back.
void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// Splits a file into lines and checks that every line, the last included, ends with CR LF.
// Example: "a\r\nb\r\n" splits into "a\r", "b\r" and a trailing empty piece; the empty piece is
// dropped and one byte is chopped from each line, giving "a" and "b". An empty file yields an
// empty list.
QList<QByteArray> lignes(const QByteArray& fichier) {
    QList<QByteArray> l = fichier.split('\n');
    EXPECT_TRUE(l.last().isEmpty()) << "the file must end with a line end";
    l.removeLast();
    for (QByteArray& x : l) {
        EXPECT_TRUE(x.endsWith('\r')) << "line without CR LF: " << x.constData();
        // chop(1) removes the last byte whether or not it was CR; the EXPECT above reports the
        // line when it was not.
        x.chop(1);
    }
    return l;
}

// Expected first line of every built-in file, compared byte for byte.
const QByteArray Regle_Titre =
    "====================  traduction =========================================";
const QByteArray Regle =
    "===========================================================================";
// French header as Windows-1252 bytes; it holds no tab, so cles_de does not count it as a row.
const QByteArray Entete_Fr = ansi("ce fichier est au format tsv les textes sont séparés par le "
                                  "caractère de tabulation : touche |->");
// English header; its tab makes cles_de read it as a row whose key is the text before that tab.
const QByteArray Entete_En =
    "this file is in tsv Texts are separated by a tabulation caracter : \tkey |->";

// Every key of the key table, in the French table's order.
const std::vector<QByteArray> Cles = {"disable psw",
                                      "uncheck IE",
                                      "actual",
                                      "previous",
                                      "helplegend",
                                      "MAJ",
                                      "advice",
                                      "slow search",
                                      "second",
                                      "use IE",
                                      "igoogle",
                                      "activate anal",
                                      "password",
                                      "MAJ31",
                                      "MAJ7",
                                      "eraseanal",
                                      "explain anal",
                                      "hour",
                                      "it was",
                                      "minut",
                                      "Advanced configurations",
                                      "months",
                                      "days",
                                      "month",
                                      "day",
                                      "year",
                                      "daily",
                                      "Color",
                                      "close",
                                      "auto report",
                                      "Masque",
                                      "Erase all",
                                      "other research today",
                                      "Clean history",
                                      "decrease the size",
                                      "Keywords positions",
                                      "see PageRanks",
                                      "Delay beetween",
                                      "Maximum number",
                                      "Best",
                                      "load data",
                                      "show",
                                      "Average",
                                      "Results",
                                      "Copyrigth",
                                      "help",
                                      "FAQurl",
                                      "See statistics",
                                      "Adjust the maximal",
                                      "Datas processing",
                                      "positions found",
                                      "Keyword",
                                      "Statitic type",
                                      "Search",
                                      "Report",
                                      "Statistic",
                                      "Improvement suggestions",
                                      "Keywords",
                                      "Search on",
                                      "Last value",
                                      "Auto adjust",
                                      "Cancel",
                                      "Save",
                                      "Restore",
                                      "Open browser",
                                      "from",
                                      "to",
                                      "positions sum",
                                      "average positions",
                                      "evolution sum",
                                      "average evolution",
                                      "relative average",
                                      "try again",
                                      "search not completed",
                                      "Automatic mode",
                                      "Windows start-up",
                                      "Configure and save",
                                      "decrease queries",
                                      "Erase doubloons",
                                      "Organise all keywords",
                                      "Export images",
                                      "interval",
                                      "replacelast saved",
                                      "Data remain order",
                                      "Finish",
                                      "Searches terminated",
                                      "global terminated",
                                      "Search stopped",
                                      "Searches terminated error",
                                      "Creating graphics",
                                      "Data processing",
                                      "keyword found",
                                      "keyword found deleted",
                                      "keywords found deleted",
                                      "mise a jour 45",
                                      "langue pay",
                                      "this compressor",
                                      "download time",
                                      "compress",
                                      "load",
                                      "erase",
                                      "directory",
                                      "load img url",
                                      "drop images",
                                      "File",
                                      "Size",
                                      "Compress",
                                      "notconnected",
                                      "ready",
                                      "Saved",
                                      "Tool",
                                      "shutdown launch",
                                      "choix navig",
                                      "Panel_eff_url",
                                      "logout",
                                      "Login",
                                      "IE log Google",
                                      "update version"};

// Keys of the rows of a file, in order.
std::vector<QByteArray> cles_de(const QList<QByteArray>& l) {
    // A line counts as a row only if it holds a tab, and its key is the text before the first tab:
    // "Save\tGuardar" gives "Save", and a line without a tab is skipped.
    std::vector<QByteArray> k;
    for (const QByteArray& x : l)
        if (x.contains('\t'))
            k.push_back(x.left(x.indexOf('\t')));
    return k;
}

// Fixture giving each test a fresh temporary folder, which QTemporaryDir deletes when the test
// ends.
class Dossier_Lang : public ::testing::Test {
protected:
    // Declared before dossier so it is constructed first; dossier's initializer reads tmp.path().
    QTemporaryDir tmp;
    // Data folder path with a trailing '/', the form every call in these tests passes.
    QString dossier = tmp.path() + '/';
    // Path of a language's file as Fichier_Langue builds it; the file need not exist.
    QString fichier(const char* langue) { return Fichier_Langue(dossier, langue); }
};

} // namespace

TEST_F(Dossier_Lang, FreshFolderGetsTheFiveFilesWithExactHeaders) {
    // On an empty folder every built-in file is missing, so all five are written; the expected
    // names are in alphabetical order.
    const QStringList liste = Rafraichit_Langues(dossier);
    EXPECT_EQ(liste, QStringList({"deutsch", "english", "espanol", "francais", "italiano"}));

    // The French file opens with title rule, French header, empty line, rule and empty line before
    // its first row.
    const QList<QByteArray> fr = lignes(lit(fichier("francais")));
    ASSERT_GT(fr.size(), 5);
    EXPECT_EQ(fr.mid(0, 5), QList<QByteArray>({Regle_Titre, Entete_Fr, "", Regle, ""}));

    // Unlike the French file, the English file has no empty line between header and rule.
    const QList<QByteArray> en = lignes(lit(fichier("english")));
    ASSERT_GT(en.size(), 4);
    EXPECT_EQ(en.mid(0, 4), QList<QByteArray>({Regle_Titre, Entete_En, Regle, ""}));

    // The Spanish file opens with a translator line pair, a two-space line, then both headers,
    // English first.
    const QList<QByteArray> es = lignes(lit(fichier("espanol")));
    ASSERT_GT(es.size(), 9);
    EXPECT_EQ(es[0], "Traducteur :");
    // The translator's name is not compared, only required to be non-blank.
    EXPECT_FALSE(es[1].trimmed().isEmpty()) << "a line naming the translator";
    EXPECT_EQ(es.mid(2, 7),
              QList<QByteArray>({"  ", Regle_Titre, "", Entete_En, Entete_Fr, "", Regle}));

    // The Italian and German files are byte-identical copies of the English one.
    EXPECT_EQ(lit(fichier("italiano")), lit(fichier("english")));
    EXPECT_EQ(lit(fichier("deutsch")), lit(fichier("english")));

    // The header's tab makes a row of the English file; skip it when comparing keys.
    std::vector<QByteArray> cles_en = cles_de(en);
    cles_en.erase(cles_en.begin());
    std::vector<QByteArray> cles_es = cles_de(es);
    // The Spanish file also carries the English header, so its first key is dropped the same way.
    cles_es.erase(cles_es.begin());
    // The keys of the first rows, then the appended ones, in all three tables.
    std::vector<QByteArray> attendu = Cles;
    const std::vector<QByteArray> ajoutees = Cles_Ajoutees();
    // Appended keys follow the first rows, so the expected French and Spanish key lists are Cles
    // followed by Cles_Ajoutees.
    attendu.insert(attendu.end(), ajoutees.begin(), ajoutees.end());
    EXPECT_EQ(cles_de(fr), attendu);
    EXPECT_EQ(cles_es, attendu) << "the Spanish table holds the French table's keys";
    // English: the same keys, plus a second "day" row that the first one hides.
    std::vector<QByteArray> attendu_en = attendu;
    // Worked example: Cles holds "month", "day", "year"; inserting after "year" gives "month",
    // "day", "year", "day", the order the English file must have.
    attendu_en.insert(std::find(attendu_en.begin(), attendu_en.end(), "year") + 1, "day");
    EXPECT_EQ(cles_en, attendu_en);
}

// Appended keys must differ from every first-row key and from each other after case folding, since
// a set insertion fails on any repeat: an appended "save" would fold to the same value as "Save"
// and fail.
TEST(Tables_Integrees, AppendedKeysAreNewAndNotHiddenByEarlierRows) {
    const std::vector<QByteArray> ajoutees = Cles_Ajoutees();
    ASSERT_FALSE(ajoutees.empty());
    std::set<QString> vues;
    for (const QByteArray& c : Cles)
        vues.insert(QString::fromLatin1(c).toCaseFolded());
    for (const QByteArray& c : ajoutees) {
        SCOPED_TRACE(c.constData());
        EXPECT_TRUE(vues.insert(QString::fromLatin1(c).toCaseFolded()).second)
            << "a key that compares equal to an earlier one would never be reached";
        // The key is passed upper-cased, so Cle_Ajoutee must match without regard to case.
        EXPECT_TRUE(Cle_Ajoutee(c.toUpper()));
        // Every appended key needs a non-empty text in each of the three built-in tables.
        for (Table_Integree t :
             {Table_Integree::Francais, Table_Integree::Anglais, Table_Integree::Espagnol}) {
            const std::optional<QByteArray> texte = Texte_Ajoute(t, c);
            ASSERT_TRUE(texte.has_value());
            EXPECT_FALSE(texte->isEmpty());
        }
    }
    // A first-row key is neither reported as appended nor given an appended text.
    EXPECT_FALSE(Cle_Ajoutee("Save")) << "a key of the first rows";
    EXPECT_FALSE(Texte_Ajoute(Table_Integree::Anglais, "Save").has_value());

    // Characters outside ASCII survive the Windows-1252 tables.
    struct Cas {
        Table_Integree table;
        const char* cle;
        const char* texte;
    };
    const std::vector<Cas> cas = {
        {Table_Integree::Francais, "History group", "Historique des positions"},
        {Table_Integree::Francais, "Display group", "Affichage et démarrage"},
        {Table_Integree::Espagnol, "Configuration", "Configuración"},
        {Table_Integree::Espagnol, "erase day all",
         "¿Borrar las %1 posiciones registradas hoy para todos los sitios?"},
        {Table_Integree::Anglais, "Example", "Example"},
    };
    // Texte_Ajoute returns raw bytes, so the expected text goes through ansi; an engaged optional
    // compares equal to a plain QByteArray holding the same bytes.
    for (const Cas& c : cas)
        EXPECT_EQ(Texte_Ajoute(c.table, c.cle), ansi(c.texte)) << c.cle;
}

// Rows are matched whole, so trailing spaces, runs of spaces and the two-character sequence
// backslash n (written "\\n" in the C++ literal) must appear in the file exactly, not as a real
// line break.
TEST_F(Dossier_Lang, RowsHoldTheQuotedTextsByteForByte) {
    Rafraichit_Langues(dossier);
    struct Cas {
        const char* langue;
        QByteArray ligne;
    };
    // Some English and Spanish rows hold a text of a single space or one that starts with a space,
    // as in "it was\t "; these must be kept as written.
    const std::vector<Cas> cas = {
        {"francais", ansi("MAJ\tMise à  jour")},
        {"francais", ansi("disable psw\tDésactiver la personnalisation \"pws=0\"")},
        {"francais",
         ansi("explain anal\tFonctionnalitée supplémentaire : Google Analytics\\nVantrel "
              "peut afficher le nombre de visiteurs issue de tous les moteurs de "
              "recherches\\nIl récupere les informations envoyé par l' API de Google "
              "Analytics")},
        {"francais", ansi("Automatic mode\tMode automatique : Étend et relance automatiquement les "
                          "recherches jusqu'au nombre maximum configuré")},
        {"francais",
         ansi("decrease queries\tPermet de diminuer le nombre de recherches à effectuer "
              " |  le mode automatique exécute cette action")},
        {"francais", ansi("Size\t      Tailles originales")},
        {"francais", ansi("Windows start-up\tAu démmarage de Windows : lance Vantrel et met à jour "
                          "les positions ")},
        {"francais", ansi("Data remain order\tLes données resteront classées dans cette "
                          "ordre\\n\\nConfirmer ?")},
        {"francais", ansi("compress\tCompresser la sélection d'images")},
        {"francais", ansi("Compress\t    Tailles compressées")},
        {"english", "it was\t "},
        {"english", "Size\t      Size"},
        {"english", "keyword found deleted\t keyword found and deleted"},
        {"english", "Searches terminated\tSearches terminated "},
        {"english", "decrease queries\tdecrease the number of search queries | The automatic "
                    "mode perform this action"},
        {"english", "explain anal\tGoogle Analytics : \\nVantrel could show the number of your "
                    "visitor from all search engine recherches\\ndatas comme from Google "
                    "Analytics API"},
        {"deutsch", "Save\tSave"},
        {"espanol", "explain anal\tGoogle Analytics : \\nVantrel could show the number of your "
                    "visitor from all search engine recherches\\ndatas comme from Google "
                    "Analytics API"},
        {"espanol", "mise a jour 45\t45"},
        {"espanol", "it was\t "},
        {"espanol", ansi("Save\tGuardar")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne.constData());
        // Each case rereads and re-splits the whole file; contains needs one line equal to the
        // expected row, key and tab included.
        EXPECT_TRUE(lignes(lit(fichier(c.langue))).contains(c.ligne)) << c.langue;
    }
}

// For each listed language, the three link keys must lead to pages under the program's own site,
// starting with Site_Vantrel() plus '/', and no two may be the same page.
TEST_F(Dossier_Lang, HelpLinksPointAtTheOwnSite) {
    Rafraichit_Langues(dossier);
    for (const char* langue : {"francais", "english", "espanol", "italiano"}) {
        SCOPED_TRACE(langue);
        C_Langue l;
        // Charge reads the file just written by the refresh; LookupText returns decoded QString
        // text.
        l.Charge(fichier(langue));
        QStringList vus;
        for (const char* cle : {"Copyrigth", "help", "FAQurl"}) {
            const QString a = l.LookupText(cle);
            EXPECT_TRUE(a.startsWith(QString::fromLatin1(Site_Vantrel()) + '/')) << cle;
            vus.append(a);
        }
        // Three entries remain after removing duplicates only if all three addresses differ.
        vus.removeDuplicates();
        EXPECT_EQ(vus.size(), 3) << "three different pages";
    }
}

// Writes a hosts.csv in the data folder that maps the host of the English FAQ link to a local
// address, then opens the link while a Garde_Hotes on that folder exists.
TEST_F(Dossier_Lang, HostsFileRedirectsTheLinksWhenOpened) {
    const QByteArray page = Adresse_Lien(Table_Integree::Anglais, Lien::Faq);
    const QByteArray hote = QUrl(QString::fromLatin1(page)).host().toLatin1();
    // One row: host, tab, replacement origin, CR LF.
    ecrit(dossier + "hosts.csv", hote + "\thttp://127.0.0.1:8099\r\n");
    QString ouverte;
    {
        // The inner block bounds the guard's life, and the override applies only while it exists.
        const Garde_Hotes hotes(dossier);
        ouverte = Adresse_A_Ouvrir(QString::fromLatin1(page));
    }
    // Host and port come from the hosts row, while the path is kept from the original address.
    EXPECT_EQ(QUrl(ouverte).host(), "127.0.0.1");
    EXPECT_EQ(QUrl(ouverte).port(), 8099);
    EXPECT_EQ(QUrl(ouverte).path(), QUrl(QString::fromLatin1(page)).path());
    // After the guard is destroyed, the same address comes back unchanged.
    EXPECT_EQ(Adresse_A_Ouvrir(QString::fromLatin1(page)), QString::fromLatin1(page))
        << "without overrides the address is opened as written";
}

// Rafraichit_Langues writes only the files that are missing: a French file edited by the user is
// kept byte for byte, yet it is still counted among the five listed languages.
TEST_F(Dossier_Lang, ExistingFilesAreNeverOverwritten) {
    // The language folder is made first, otherwise ecrit could not create the file.
    ASSERT_TRUE(QDir().mkpath(Dossier_Langues(dossier)));
    ecrit(fichier("francais"), "Save\tEnregistrer\r\n");
    const QStringList liste = Rafraichit_Langues(dossier);
    EXPECT_EQ(lit(fichier("francais")), "Save\tEnregistrer\r\n");
    EXPECT_EQ(liste.size(), 5);
    // A second refresh writes nothing new.
    QFile::remove(fichier("espanol"));
    ecrit(fichier("english"), "edited");
    Rafraichit_Langues(dossier);
    EXPECT_EQ(lit(fichier("english")), "edited");
    EXPECT_TRUE(QFile::exists(fichier("espanol"))) << "a missing built-in file is written again";
}

// A user's file without a built-in table is listed beside the five, while a .txt file and a folder
// named sub.csv are left out of the listing.
TEST_F(Dossier_Lang, UserFileIsListedAndDefinesOnlyItsKeys) {
    Rafraichit_Langues(dossier);
    // The first line has no tab and the key is written SAVE, yet the lookup with "Save" finds it,
    // so keys compare without regard to case.
    ecrit(fichier("portugues"), ansi("Traduzido por um utilizador\r\nSAVE\tGuardar\r\n"
                                     "days\tdias\r\n"));
    ecrit(Dossier_Langues(dossier) + "notes.txt", "not a language");
    ASSERT_TRUE(QDir(Dossier_Langues(dossier)).mkdir("sub.csv"));
    const QStringList liste = Rafraichit_Langues(dossier);
    EXPECT_EQ(liste,
              QStringList({"deutsch", "english", "espanol", "francais", "italiano", "portugues"}));
    C_Langue l;
    l.Charge(fichier("portugues"));
    EXPECT_EQ(l.LookupText("Save"), "Guardar");
    EXPECT_EQ(l.LookupText("days"), "dias");
    // Cancel is missing from the file and no built-in table stands behind this language, so its
    // text is empty.
    EXPECT_EQ(l.LookupText("Cancel"), "");
}

TEST_F(Dossier_Lang, UnwritableFolderFailsSilentlyAndBuiltInTablesStandIn) {
    // A file where the folder should be: nothing can be written, nothing is listed.
    ecrit(tmp.filePath("lang"), "x");
    // Rafraichit_Langues neither throws nor lists anything when the language folder cannot be
    // made.
    EXPECT_NO_THROW({ EXPECT_TRUE(Rafraichit_Langues(dossier).isEmpty()); });
    C_Langue l;
    // With no file, Charge_Langue loads a built-in table: the Spanish one for espanol, the English
    // one for italiano, and none for a name without a table.
    Charge_Langue(l, dossier, "espanol");
    EXPECT_EQ(l.LookupText("Save"), "Guardar");
    Charge_Langue(l, dossier, "italiano");
    EXPECT_EQ(l.LookupText("Save"), "Save");
    Charge_Langue(l, dossier, "portugues");
    EXPECT_EQ(l.LookupText("Save"), "") << "an unknown language without file has no texts";
}

// A file that exists is loaded as it stands, and the built-in table is not merged in for the
// first-row keys it lacks.
TEST_F(Dossier_Lang, AnExistingFileIsUsedEvenWhenItLacksKeys) {
    Rafraichit_Langues(dossier);
    ecrit(fichier("francais"), "Save\tEnregistrer\r\n");
    C_Langue l;
    Charge_Langue(l, dossier, "francais");
    EXPECT_EQ(l.LookupText("Save"), "Enregistrer");
    EXPECT_EQ(l.LookupText("Cancel"), "") << "the built-in table does not fill the gaps";
    // Fichier() reports the path the texts came from, here the edited file.
    EXPECT_EQ(l.Fichier(), fichier("francais"));
}

TEST_F(Dossier_Lang, FilesWrittenBeforeTheAppendedKeysTakeThemFromTheirOwnTable) {
    // Each file as an earlier program wrote it: its table without the appended rows.
    ASSERT_TRUE(QDir().mkpath(Dossier_Langues(dossier)));
    // Builds each built-in file as it was before the appended rows existed, by cutting its table's
    // content right before the first appended key's row.
    const auto ancien = [](Table_Integree t) {
        const QByteArray tout = Contenu_Table(t);
        // indexOf finds the CR LF that ends the last first-row row, and adding 2 keeps that CR LF.
        // For example, if it sits at offset 5000, left(5002) keeps bytes 0 to 5001, so the file
        // still ends with a line end and holds no appended row.
        return tout.left(tout.indexOf("\r\n" + Cles_Ajoutees().front() + '\t') + 2);
    };
    for (const Fichier_Integre& f : Fichiers_Integres())
        ecrit(fichier(f.langue.toLatin1().constData()), ancien(f.table));
    ecrit(fichier("portugues"), "Save\tGuardar\r\n");
    Rafraichit_Langues(dossier);
    // The refresh must leave these shorter files alone.
    EXPECT_EQ(lit(fichier("espanol")), ancien(Table_Integree::Espagnol)) << "never rewritten";

    struct Cas {
        const char* langue;
        const char* cle;
        const char* attendu;
    };
    // Appended keys come from the file's own built-in table for francais, english and espanol;
    // deutsch, italiano and the tableless portugues get the English text. "SITE" shows the key
    // match ignores case, and first-row keys absent from a file stay empty.
    const std::vector<Cas> cas = {
        {"francais", "History group", "Historique des positions"},
        {"english", "History group", "Position history"},
        {"espanol", "History group", "Historial de posiciones"},
        {"espanol", "SITE", "Sitio"},
        {"deutsch", "Example", "Example"},
        {"italiano", "Configuration", "Configuration"},
        {"portugues", "Example", "Example"},
        {"portugues", "Save", "Guardar"},
        {"portugues", "Cancel", ""},
        {"espanol", "Cancel", "Cancelar"},
        {"francais", "too many searches",
         "Vous avez effectué trop de recherches dans un temps trop court :\n - Réessayez dans "
         "quelques heures.\n - Augmentez le délais entre deux recherches (onglet configuration)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.langue) + " " + c.cle);
        C_Langue l;
        Charge_Langue(l, dossier, c.langue);
        // Expected texts are given in UTF-8 and compared as decoded QString, so this checks the
        // loaded text rather than the file bytes.
        EXPECT_EQ(l.LookupText(c.cle), QString::fromUtf8(c.attendu));
    }

    // A row of the file wins over the built-in text, even an empty one.
    ecrit(fichier("espanol"), ansi("Example\tMuestra\r\nSite\t\r\n"));
    C_Langue l;
    Charge_Langue(l, dossier, "espanol");
    // The file's row for an appended key beats the table, and the empty "Site" row gives an empty
    // text rather than the table's.
    EXPECT_EQ(l.LookupText("example"), "Muestra");
    EXPECT_EQ(l.LookupText("Site"), "");
    EXPECT_EQ(l.LookupText("Cancel"), "") << "the first rows' keys keep their rule";
}

// Sauvegarde_Langues renames each built-in language's .csv to .old, replacing an earlier .old.
// When the .csv is missing, the old backup stays, and a user language's file is not touched. The
// following refresh writes the French file back as the exact content of its table.
TEST_F(Dossier_Lang, BackupRenamesEachBuiltInFileToOld) {
    Rafraichit_Langues(dossier);
    const QString lang = Dossier_Langues(dossier);
    ecrit(fichier("francais"), "Save\tmine\r\n");
    ecrit(lang + "francais.old", "older backup");
    ecrit(fichier("portugues"), "Save\tGuardar\r\n");
    QFile::remove(fichier("deutsch"));
    ecrit(lang + "deutsch.old", "kept");

    Sauvegarde_Langues(dossier);
    EXPECT_EQ(lit(lang + "francais.old"), "Save\tmine\r\n");
    EXPECT_FALSE(QFile::exists(fichier("francais")));
    for (const char* l : {"english", "espanol", "italiano"})
        EXPECT_TRUE(QFile::exists(lang + l + ".old")) << l;
    EXPECT_EQ(lit(lang + "deutsch.old"), "kept") << "no .csv: the earlier backup stays";
    EXPECT_TRUE(QFile::exists(fichier("portugues"))) << "a user's language is not touched";

    Rafraichit_Langues(dossier);
    // After the rename no French .csv exists, so the refresh writes it again; Contenu_Table is the
    // whole file's bytes.
    EXPECT_EQ(lit(fichier("francais")), Contenu_Table(Table_Integree::Francais));
}

// Per these cases, Choisit_Langue first takes the saved name if listed with the same case, then
// the news language likewise. Next comes the system locale's language if it is French, English or
// Spanish and listed, then francais if listed, then the first entry. With an empty list the index
// is -1 and the name follows the same order unchecked, ending in French.
TEST(Choix_Langue, StartUpChoice) {
    const QStringList liste = {"deutsch", "english", "espanol", "francais", "italiano"};
    const QLocale es(QLocale::Spanish, QLocale::Mexico);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    struct Cas {
        const char* nom;
        QStringList liste;
        QString sauvee;
        QString news;
        QLocale systeme;
        // Position of the chosen name in liste, or -1 when the listing is empty.
        int index;
        QString langue;
    };
    const std::vector<Cas> cas = {
        {"saved language with its file wins", liste, "espanol", "english", de, 2, "espanol"},
        {"saved differs only in case: news language", liste, "English", "francais", es, 3,
         "francais"},
        {"no saved language: news language", liste, "", "english", es, 1, "english"},
        {"news language other than the three", liste, "", "italiano", es, 4, "italiano"},
        {"news language compared with case: system's", liste, "", "Italiano", en, 1, "english"},
        {"nothing saved, no news: system's language", liste, "", "", es, 2, "espanol"},
        {"saved without file, no news: system's language", liste, "klingon", "", en, 1, "english"},
        {"system language without a file of its own: French", liste, "", "", de, 3, "francais"},
        {"neither the system's nor French: first file",
         {"deutsch", "portugues"},
         "",
         "",
         es,
         0,
         "deutsch"},
        {"a file named .csv is never chosen by an empty name",
         {"", "espanol", "francais"},
         "",
         "",
         es,
         1,
         "espanol"},
        {"user language saved", liste + QStringList{"portugues"}, "portugues", "", es, 5,
         "portugues"},
        {"no file at all: the saved name", {}, "espanol", "english", de, -1, "espanol"},
        {"no file, nothing saved: news language", {}, "", "english", es, -1, "english"},
        {"no file, nothing known: system's language", {}, "", "", es, -1, "espanol"},
        {"no file, nothing known, other system: French", {}, "", "", de, -1, "francais"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Choix_Langue r = Choisit_Langue(c.liste, c.sauvee, c.news, c.systeme);
        EXPECT_EQ(r.index, c.index);
        EXPECT_EQ(r.langue, c.langue);
    }
}

// Names placed before the built-in ones in the listing must not be chosen for being first; the
// system locale decides, with French as fallback.
TEST_F(Dossier_Lang, FirstStartSpeaksTheSystemLanguageNotTheFirstFile) {
    // Names listed before the built-in ones must not win by their place in the listing.
    ASSERT_TRUE(QDir().mkpath(Dossier_Langues(dossier)));
    ecrit(fichier("catala"), "Save\tDesa\r\n");
    ecrit(fichier("Afrikaans"), "Save\tStoor\r\n");
    const QStringList liste = Rafraichit_Langues(dossier);
    // The ASSERT confirms that "Afrikaans" leads the listing before the cases rely on it.
    ASSERT_EQ(liste.first(), "Afrikaans");
    struct Cas {
        QLocale systeme;
        const char* attendu;
    };
    const std::vector<Cas> cas = {
        {QLocale(QLocale::French, QLocale::Canada), "francais"},
        {QLocale(QLocale::English, QLocale::Australia), "english"},
        {QLocale(QLocale::Spanish, QLocale::Argentina), "espanol"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "francais"},
        {QLocale::c(), "francais"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.systeme.name().toStdString());
        EXPECT_EQ(Choisit_Langue(liste, "", "", c.systeme).langue, c.attendu);
    }
    // Liste_Langues lists without writing, so the French file stays removed; a refresh here would
    // write it back.
    QFile::remove(fichier("francais"));
    // With a German system, no saved or news language and no francais entry, the first listed name
    // is chosen.
    EXPECT_EQ(Choisit_Langue(Liste_Langues(dossier), "", "", QLocale(QLocale::German)).langue,
              "Afrikaans")
        << "without a French file the first listed stays the last resort";
}

TEST_F(Dossier_Lang, RefreshReportsTheFilesItCouldNotWrite) {
    QStringList echecs;
    // The optional list collects the files a refresh could not write.
    Rafraichit_Langues(dossier, &echecs);
    EXPECT_TRUE(echecs.isEmpty());
    // The second refresh finds nothing missing, so the list stays empty.
    Rafraichit_Langues(dossier, &echecs);
    EXPECT_TRUE(echecs.isEmpty()) << "nothing left to write is no failure";

    QTemporaryDir autre;
    ecrit(autre.filePath("lang"), "a file where the folder should be");
    Rafraichit_Langues(autre.path() + '/', &echecs);
    // In a folder whose language folder is blocked by a file, each of the five built-in files
    // fails and is reported.
    EXPECT_EQ(echecs.size(), 5);
}
