/*
 * Checks C_Langue, a table of tab-separated key and text rows, and also Nom_Mois. Charge_Texte
 * reads Windows-1252 bytes, and LookupText matches keys ignoring case, with the first equal row
 * winning; the second field is the text, and \n or \N in it becomes a line break. Charge fills the
 * table from a file read once, replacing every earlier row, and a missing or unreadable file
 * leaves the table empty. Nom_Mois names a month and year in the given interface language.
 */
#include "Impression.h"
#include "i18n/C_Langue.h"
#include "i18n/Mois.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Windows-1252 bytes of a text written in UTF-8 (the test texts stay within Latin-1).
QByteArray ansi(const char* utf8) {
    return QString::fromUtf8(utf8).toLatin1();
}

// An ASSERT failure here only returns from this helper; the calling test goes on.
void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

} // namespace

TEST(C_Langue, LookupRules) {
    C_Langue l;
    l.Charge_Texte(ansi("header line without tab\r\n"
                        "SAVE\tSauver\r\n"
                        "save\tsecond row never reached\r\n"
                        "explain\tone\\ntwo\\Nthree\r\n"
                        "slash\tkeeps \\t and a lone backslash \\\r\n"
                        "double\ta\\\\nb\r\n"
                        "decrease queries\tno trailing space\r\n"
                        "accent\tdéjà vu\r\n"
                        "three\tfields\tignored\r\n"
                        "empty\t\r\n"));
    struct Cas {
        const char* nom;
        QString cle;
        QString attendu;
    };
    // Worked case "double": the row holds a, two backslashes, n, b. The first backslash stays and
    // the pair after it becomes a line break, giving "a\" and then "b" on the next line, so
    // escapes are not consumed two at a time. Only \n and \N become line breaks.
    const std::vector<Cas> cas = {
        {"key case ignored", "Save", "Sauver"},
        {"first equal key wins", "save", "Sauver"},
        {"backslash-n in either case", "explain", "one\ntwo\nthree"},
        {"other escapes untouched", "slash", "keeps \\t and a lone backslash \\"},
        {"pair after a backslash", "double", "a\\\nb"},
        {"trailing space is part of the key", "decrease queries ", ""},
        {"exact key", "decrease queries", "no trailing space"},
        {"Windows-1252 decoded", "ACCENT", QString::fromUtf8("déjà vu")},
        {"further fields ignored", "three", "fields"},
        {"empty text", "empty", ""},
        {"missing key", "Cancel", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(l.LookupText(c.cle), c.attendu);
    }
    // Definit can tell a key with an empty text from a missing key, which LookupText cannot, and
    // it ignores case too.
    EXPECT_TRUE(l.Definit("EMPTY"));
    EXPECT_FALSE(l.Definit("Cancel"));
}

TEST(C_Langue, FileLineEndsAndEncodings) {
    QTemporaryDir d;
    struct Cas {
        const char* nom;
        QByteArray octets;
    };
    // The same two rows come in three forms: CRLF endings, lone LF endings with no final end, and
    // UTF-8 behind a BOM instead of Windows-1252. The double space after "à" must survive each
    // form.
    const std::vector<Cas> cas = {
        {"CR LF", ansi("x\r\nMAJ\tMise à  jour\r\nCancel\tAnnuler\r\n")},
        {"lone LF", ansi("x\nMAJ\tMise à  jour\nCancel\tAnnuler")},
        {"UTF-8 with BOM",
         QByteArray("\xEF\xBB\xBF") + "MAJ\tMise \xC3\xA0  jour\nCancel\tAnnuler\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = d.filePath("user.csv");
        ecrit(chemin, c.octets);
        C_Langue l;
        l.Charge(chemin);
        EXPECT_EQ(l.Fichier(), chemin);
        EXPECT_EQ(l.LookupText("maj"), QString::fromUtf8("Mise à  jour"));
        EXPECT_EQ(l.LookupText("cancel"), "Annuler");
    }
}

TEST(C_Langue, EachLoadReplacesTheTableAndLaterEditsAreNotSeen) {
    QTemporaryDir d;
    const QString a = d.filePath("a.csv");
    ecrit(a, "Save\tSauver\r\nCancel\tAnnuler\r\n");
    C_Langue l;
    l.Charge(a);
    // The file is read once, at load, so editing it afterwards changes nothing.
    ecrit(a, "Save\tchanged on disk\r\n");
    EXPECT_EQ(l.LookupText("Save"), "Sauver");

    const QString b = d.filePath("b.csv");
    ecrit(b, "Save\tSave\r\n");
    l.Charge(b);
    EXPECT_EQ(l.LookupText("Save"), "Save");
    EXPECT_EQ(l.LookupText("Cancel"), "") << "rows of the previous language must be gone";
}

TEST(C_Langue, MissingOrUnreadableFileGivesEmptyTexts) {
    QTemporaryDir d;
    C_Langue l;
    l.Charge_Texte("Save\tSauver\r\n");
    // An absent file leaves zero rows, yet a key such as Example still returns its own text.
    l.Charge(d.filePath("absent.csv"));
    EXPECT_EQ(l.Table.Nombre(), 0);
    EXPECT_EQ(l.LookupText("Save"), "");
    EXPECT_EQ(l.LookupText("Example"), "Example") << "an appended key still has its text";

    // A folder where the file should be cannot be read as one.
    ASSERT_TRUE(QDir(d.path()).mkdir("dossier.csv"));
    l.Charge_Texte("Save\tSauver\r\n");
    // A folder at the file's path must not throw, and it still empties the table.
    EXPECT_NO_THROW(l.Charge(d.filePath("dossier.csv")));
    EXPECT_EQ(l.LookupText("Save"), "");
}

TEST(Mois, MonthNamesFollowTheInterfaceLanguage) {
    struct Cas {
        const char* langue;
        QDate date;
        const char* attendu;
    };
    const std::vector<Cas> cas = {
        {"francais", {2026, 11, 14}, "novembre 2026"},
        {"english", {2026, 11, 1}, "November 2026"},
        {"espanol", {2026, 11, 30}, "noviembre 2026"},
        {"francais", {2027, 2, 1}, "février 2027"},
        {"espanol", {2027, 1, 1}, "enero 2027"},
        {"deutsch", {2026, 3, 1}, "März 2026"},
        {"italiano", {2026, 12, 1}, "dicembre 2026"},
        {"portugues", {2026, 11, 1}, "November 2026"},
        {"", {2026, 11, 1}, "November 2026"},
    };
    // Whatever the system's or the program's default locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Each name comes from the language argument: portugues and an empty name both give English
    // month names.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.langue);
        EXPECT_EQ(Nom_Mois(c.date, QString::fromLatin1(c.langue)), QString::fromUtf8(c.attendu));
    }
    // The C locale is restored so that later tests see it.
    QLocale::setDefault(QLocale::c());
}
