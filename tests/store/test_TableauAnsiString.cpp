/*
 * Exercises TableauAnsiString, a table whose rows hold up to ten byte-string cells and which is
 * read from and written to tab-separated text. Rows come in through Charge (a path) or
 * Charge_Texte (bytes). They are read with Lit, Cellule and Rangee and changed with Ecrit, Ajoute,
 * Remplace, Efface_Ligne and Echange. They go out through Sauve to the file, or through Vers_Texte
 * and Vers_Liste as CR-separated text. Most checks compare the table with plain rows built beside
 * it, via Contenu. The Table fixture gives each test its own temporary directory, so files written
 * by one test never reach another.
 */
#include "Fichiers.h"
#include "Garde_Horloge.h"
#include "store/Erreurs.h"
#include "store/TableauAnsiString.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include <unistd.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

using Rangees = std::vector<std::vector<QByteArray>>;

// The table's rows, each cut after its last non-empty cell.
Rangees Contenu(const TableauAnsiString& t) {
    Rangees r;
    // Row order is kept, and every row is read across all Colonnes cells.
    for (int i = 0; i < t.Nombre(); ++i) {
        std::vector<QByteArray> l;
        for (int c = 0; c < t.Colonnes; ++c)
            l.push_back(t.Lit(i, c));
        // Trailing empty cells are dropped, so {"a","b"} matches a full ten-cell row and a fully
        // empty row becomes an empty vector.
        while (!l.empty() && l.back().isEmpty())
            l.pop_back();
        r.push_back(l);
    }
    return r;
}

// Writes each code unit as two bytes, low byte first when le is true; no byte order mark is added,
// so callers prepend one. For example, 'x' (0x0078) gives 78 00 with le and 00 78 without.
QByteArray Utf16(const QString& s, bool le) {
    QByteArray o;
    for (QChar c : s) {
        const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode());
        o.append(le ? lo : hi).append(le ? hi : lo);
    }
    return o;
}

// gtest builds a new fixture for each TEST_F, so each test gets a fresh directory, removed when
// the fixture is destroyed.
class Table : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString chemin(const char* nom) const { return dir.filePath(QLatin1String(nom)); }
};

} // namespace

TEST(Tableau_Format, Loading_cuts_lines_and_fields_as_the_file_format_says) {
    struct Cas {
        const char* nom;
        QByteArray octets;
        Rangees attendu;
    };
    // Text with a TAB and a CR LF, encoded below in both UTF-16 byte orders; each order must give
    // the same two rows.
    const QString texte16 = QString::fromUtf8("\xC3\xA9t\xC3\xA9\t\xE2\x82\xAC\r\nx");
    // Expectations go through Contenu, so "exactly 10 fields with an empty last" expects only
    // {"a"}. Fields from the eleventh on are dropped, and a line without bytes makes no row,
    // whatever mix of CR and LF surrounds it.
    const std::vector<Cas> cas = {
        {"empty file", "", {}},
        {"three fields", "a\tb\tc\r\n", {{"a", "b", "c"}}},
        {"empty middle field", "a\t\tc", {{"a", "", "c"}}},
        {"no final line break", "a\r\nb", {{"a"}, {"b"}}},
        {"blank lines skipped", "\r\n\r\na\r\n\n\n\rb\r\n\r\n\r\n", {{"a"}, {"b"}}},
        {"CR only", "a\rb\rc\r", {{"a"}, {"b"}, {"c"}}},
        {"LF only", "a\tx\nb\n", Rangees{{"a", "x"}, {"b"}}},
        {"more than 10 fields: the rest is dropped",
         "0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11",
         {{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}}},
        {"exactly 10 fields with an empty last", "a\t\t\t\t\t\t\t\t\t", {{"a"}}},
        {"NUL bytes are kept", QByteArray("a\0b\tc", 5), {{QByteArray("a\0b", 3), "c"}}},
        {"empty first cell loads", "\tb\r\n", {{"", "b"}}},
        {"UTF-8 BOM",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\t\xE2\x82\xAC\r\n",
         {{"caf\xE9", "\x80"}}},
        {"UTF-8 BOM, character outside Windows-1252", "\xEF\xBB\xBF\xD0\x96x", {{"?x"}}},
        {"UTF-16LE BOM", "\xFF\xFE" + Utf16(texte16, true), {{"\xE9t\xE9", "\x80"}, {"x"}}},
        {"UTF-16BE BOM", "\xFE\xFF" + Utf16(texte16, false), {{"\xE9t\xE9", "\x80"}, {"x"}}},
        {"BOM only", "\xEF\xBB\xBF", {}},
    };
    for (const auto& c : cas) {
        // Names the failing case in gtest's output.
        SCOPED_TRACE(c.nom);
        TableauAnsiString t;
        // Charge_Texte parses bytes directly, with no file and no path.
        t.Charge_Texte(c.octets);
        EXPECT_EQ(Contenu(t), c.attendu);
    }
}

TEST_F(Table, Saving_writes_ten_fields_CRLF_and_drops_deleted_and_blank_rows) {
    Ecrit_Fichier(chemin("t.csv"), "a\tb\tc\r\n\r\n\tgone\r\nd\n");
    TableauAnsiString t;
    t.Charge(chemin("t.csv"));
    // Three rows: "a b c", "\tgone" and "d"; the blank line made none.
    ASSERT_EQ(t.Nombre(), 3);
    // Sauve pads each row to ten fields ending in CR LF and leaves out the row whose first cell is
    // empty.
    t.Sauve();
    EXPECT_EQ(Lit_Fichier(chemin("t.csv")), QByteArray("a\tb\tc\t\t\t\t\t\t\t\r\n"
                                                       "d\t\t\t\t\t\t\t\t\t\r\n"));
    // Vers_Texte gives the same rows as the file but ends each with a lone CR.
    EXPECT_EQ(t.Vers_Texte(), QByteArray("a\tb\tc\t\t\t\t\t\t\t\rd\t\t\t\t\t\t\t\t\t\r"));
}

TEST_F(Table, A_line_of_one_megabyte_survives_load_and_save) {
    // One field of 2^20 bytes sits between two short ones.
    const QByteArray grand(1 << 20, 'x');
    Ecrit_Fichier(chemin("t.csv"), "k\t" + grand + "\tz\r\n");
    TableauAnsiString t;
    t.Charge(chemin("t.csv"));
    ASSERT_EQ(t.Nombre(), 1);
    EXPECT_EQ(t.Lit(0, 1), grand);
    t.Sauve();
    TableauAnsiString u;
    u.Charge(chemin("t.csv"));
    // Reloading the saved file must give back exactly the table that wrote it.
    EXPECT_EQ(Contenu(u), Contenu(t));
}

TEST_F(Table, A_file_read_in_pieces_gives_the_rows_of_its_whole_text) {
    // Files are read two megabytes at a time: a line end, a CR LF pair, a TAB or a whole
    // line placed across that mark must give the same rows as the text cut at once.
    std::vector<QByteArray> textes;
    // The prefix is 12 bytes and the filler is (2<<20)+decalage-13 bytes, so the separator starts
    // at byte (2<<20)+decalage-1. Over decalage -3..3, that is from four bytes before the
    // two-megabyte mark to two bytes after it.
    for (const QByteArray& milieu : {QByteArray("\r\n"), QByteArray("\t"), QByteArray("\n\n"),
                                     QByteArray("\tlong field\r\nnext\tline\r")})
        for (int decalage = -3; decalage <= 3; ++decalage)
            textes.push_back("first\tline\r\n" + QByteArray((2 << 20) + decalage - 13, 'p') +
                             milieu + "after\tthe\tmark\r\nend");
    // And a mixed text of several megabytes with lines of every length.
    QRandomGenerator rng(7);
    // The fixed seed 7 gives the same mixed text on every run.
    const char* fins[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\n"};
    QByteArray melange;
    // At least five megabytes, so the text crosses the two-megabyte mark more than once.
    while (melange.size() < (5 << 20)) {
        // From 1 to 12 fields, so some lines are longer than the ten kept.
        const int champs = rng.bounded(1, 13);
        for (int c = 0; c < champs; ++c) {
            if (c)
                melange += '\t';
            // About one field in 200 is up to 300000 bytes long and the rest are under 40, so
            // lines end at many positions relative to the marks.
            melange += QByteArray(rng.bounded(rng.bounded(200) == 0 ? 300000 : 40),
                                  static_cast<char>('a' + rng.bounded(26)));
        }
        melange += fins[rng.bounded(5)];
    }
    textes.push_back(melange);
    for (size_t k = 0; k < textes.size(); ++k) {
        SCOPED_TRACE(k);
        Ecrit_Fichier(chemin("t.csv"), textes[k]);
        TableauAnsiString lu, reference;
        lu.Charge(chemin("t.csv"));
        // The reference parses the whole text at once, so any difference comes from reading the
        // file in pieces.
        reference.Charge_Texte(textes[k]);
        // This keeps two nearly empty loads from passing the comparisons by agreeing trivially.
        ASSERT_GT(lu.Nombre(), 2);
        EXPECT_EQ(lu.Nombre(), reference.Nombre());
        EXPECT_EQ(lu.Vers_Texte(), reference.Vers_Texte());
    }
}

TEST_F(Table, A_file_shortened_while_it_is_read_gives_a_short_read) {
    // A copy over the file truncates it first: a mapped file then killed the process.
    QByteArray texte;
    // The second cell of row i holds i, so any row read can be checked against its own index.
    for (int i = 0; i < 200000; ++i)
        texte += "01/01/2024\t" + QByteArray::number(i) + "\tkeyword\tsite.fr\t\t\t\t\t\t\r\n";
    const QString f = chemin("positions.csv");
    Ecrit_Fichier(f, texte);
    std::atomic<bool> fini{false};
    // The thread alternately truncates the file to zero or to a third of its size and writes it
    // back whole, until fini is set or truncate fails.
    std::thread autre([&] {
        const QByteArray nom = QFile::encodeName(f);
        for (int i = 0; !fini; ++i) {
            if (::truncate(nom.constData(), i % 2 ? 0 : texte.size() / 3) != 0)
                break;
            Ecrit_Fichier(f, texte);
        }
    });
    // Forty loads race with the rewrites; each must return without crashing and with no more rows
    // than were written.
    for (int essai = 0; essai < 40; ++essai) {
        TableauAnsiString t;
        t.Charge(f);
        ASSERT_LE(t.Nombre(), 200000);
        // Rows before the last are whole rows of the file.
        for (int i = 0; i + 1 < t.Nombre(); i += 997)
            ASSERT_EQ(t.Lit(i, 1), QByteArray::number(i));
    }
    // fini stops the loop, and join must come before the std::thread is destroyed, which would
    // otherwise terminate the process.
    fini = true;
    autre.join();
}

TEST_F(Table, Files_announcing_UTF8_are_converted_and_others_kept_byte_for_byte) {
    const QByteArray utf8 = "\xC5\x81 caf\xC3\xA9\t\xC4\xB0stanbul \xC3\xA7"
                            "ay\t\xD0\x9C\xD0\xB8\xD1\x80 "
                            "\xC3\xA9t\xC3\xA9\r\n";
    struct Cas {
        const char* nom;
        QByteArray octets;
        Ligne attendu;
    };
    // With a UTF-8 or UTF-16 mark, text is converted to Windows-1252 bytes and each character
    // outside it becomes one '?'. Without a mark, the bytes are kept as written.
    const std::vector<Cas> cas = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8,
         Ligne{"? caf\xE9",
               "?stanbul \xE7"
               "ay",
               "??? \xE9t\xE9"}},
        {"UTF-16 with its mark",
         "\xFF\xFE" +
             [&] {
                 QByteArray o;
                 // Builds UTF-16LE of the same text, low byte first.
                 for (QChar c : QString::fromUtf8(utf8))
                     o.append(static_cast<char>(c.unicode() & 0xFF))
                         .append(static_cast<char>(c.unicode() >> 8));
                 return o;
             }(),
         Ligne{"? caf\xE9",
               "?stanbul \xE7"
               "ay",
               "??? \xE9t\xE9"}},
        // Without a mark the file is read as the code page says: no byte is lost.
        {"UTF-8 without a mark", utf8,
         Ligne{"\xC5\x81 caf\xC3\xA9",
               "\xC4\xB0stanbul \xC3\xA7"
               "ay",
               "\xD0\x9C\xD0\xB8\xD1\x80 \xC3\xA9t\xC3\xA9"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrit_Fichier(chemin("mots.csv"), c.octets);
        TableauAnsiString t;
        t.Charge(chemin("mots.csv"));
        ASSERT_EQ(t.Nombre(), 1);
        // Rangee returns the whole row, compared cell by cell.
        EXPECT_EQ(t.Rangee(0), c.attendu);
    }
}

TEST_F(Table, Text_that_begins_like_a_byte_order_mark_reloads_unchanged) {
    // A keyword starting with "ÿþ" or "ï»¿" would otherwise make the file read as UTF-16/UTF-8.
    for (const QByteArray& debut :
         {QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF"), QByteArray("\xEF\xBB\xBF")}) {
        TableauAnsiString t;
        // With no file at the path, Charge leaves an empty table bound to it, so Sauve writes
        // there.
        QFile::remove(chemin("bom.csv"));
        t.Charge(chemin("bom.csv"));
        // This row's empty first cell keeps it out of the file, so the row beginning like a mark
        // becomes the file's first bytes.
        t.Ajoute(Ligne{"", "deleted first row"});
        t.Ajoute(Ligne{debut + "mot", "site\x81\x80", "3"});
        t.Ajoute(Ligne{"autre", "\xE9t\xE9"});
        t.Sauve();
        TableauAnsiString u;
        u.Charge(chemin("bom.csv"));
        // Empties cells 0 to 9 of row 0 in t, so Contenu gives an empty vector there, which is
        // erased before comparing with the reload.
        t.Efface_Ligne(0, 9);
        Rangees attendu = Contenu(t);
        attendu.erase(attendu.begin());
        EXPECT_EQ(Contenu(u), attendu);
    }
}

TEST(Tableau_Cellules, Lit_Ecrit_Ajoute_Remplace_follow_the_row_rules) {
    TableauAnsiString t;
    // A read out of range, including at Aucune, returns an empty array.
    EXPECT_EQ(t.Lit(3, 0), QByteArray());
    EXPECT_EQ(t.Lit(Aucune, 0), QByteArray());
    EXPECT_EQ(t.Nombre(), 0) << "reading past the end creates nothing";

    // Writing to row 5 of an empty table creates rows 0 to 5.
    t.Ecrit("v", 5, 2);
    EXPECT_EQ(t.Nombre(), 6) << "writing row Nombre+5 creates the rows before it";
    EXPECT_EQ(Contenu(t)[5], (std::vector<QByteArray>{"", "", "v"}));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Contenu(t)[i].empty());

    t.Ajoute(Ligne{"a", "b"});
    EXPECT_EQ(t.Nombre(), 7);
    EXPECT_EQ(t.Lit(6, 1), QByteArray("b"));

    // Nombre is 7 here, so replacing row 9 adds rows 7 to 9.
    t.Remplace(Ligne{"r"}, 9);
    EXPECT_EQ(t.Nombre(), 10);
    EXPECT_EQ(Contenu(t)[9], (std::vector<QByteArray>{"r"}));
    t.Remplace(Ligne{"x", "", "z"}, 6);
    EXPECT_EQ(Contenu(t)[6], (std::vector<QByteArray>{"x", "", "z"}));

    // A TAB or line break inside a value would split the row in the file.
    t.Ecrit("a\tb\r\nc", 0, 0);
    // Each TAB, CR or LF becomes one space, so "a\tb\r\nc" gives "a b  c".
    EXPECT_EQ(t.Lit(0, 0), QByteArray("a b  c"));
    t.Ajoute(Ligne{"p\tq"});
    EXPECT_EQ(t.Lit(10, 0), QByteArray("p q"));
}

TEST(Tableau_Cellules, Cherche_returns_the_latest_match_case_insensitively) {
    TableauAnsiString t;
    // An empty table gives Aucune, the value Cherche returns when nothing matches.
    EXPECT_EQ(t.Cherche(0, "a"), Aucune);
    t.Ajoute(Ligne{"01/01/2024", "5", "Mot", "site.fr"});
    EXPECT_EQ(t.Cherche(2, "mot"), 0);
    t.Ajoute(Ligne{"02/01/2024", "7", "MOT", "Site.FR"});
    t.Ajoute(Ligne{"02/01/2024", "9", "autre", "site.fr"});
    // Rows 0 and 1 both match "mot" regardless of case; the later one wins.
    EXPECT_EQ(t.Cherche(2, "mot"), 1);
    // Further column and value pairs must all match in the same row.
    EXPECT_EQ(t.Cherche(2, "mot", 3, "site.fr"), 1);
    EXPECT_EQ(t.Cherche(0, "01/01/2024", 2, "mot", 3, "SITE.fr"), 0);
    EXPECT_EQ(t.Cherche(2, "mot", 3, "other"), Aucune);
    // Lit accepts Aucune, so a failed lookup reads as an empty cell without any check.
    EXPECT_EQ(t.Lit(t.Cherche(2, "none"), 1), QByteArray());
    t.Ajoute(Ligne{"\xC9t\xE9"});
    // Case folding also covers letters of the code page beyond ASCII.
    EXPECT_EQ(t.Cherche(0, "\xE9T\xC9"), 3);
}

TEST_F(Table, Deleted_rows_stay_counted_until_the_next_load) {
    TableauAnsiString t;
    t.Charge(chemin("t.csv"));
    t.Ajoute(Ligne{"a", "1"});
    t.Ajoute(Ligne{"b", "2"});
    t.Ajoute(Ligne{"c", "3"});
    // With no column given, only the leading cells are emptied; the empty first cell is what makes
    // Vers_Texte and Sauve skip the row.
    t.Efface_Ligne(1);
    EXPECT_EQ(t.Nombre(), 3);
    EXPECT_EQ(t.Lit(1, 1), QByteArray("2")) << "only the leading cells are emptied";
    EXPECT_EQ(t.Vers_Texte(), QByteArray("a\t1\t\t\t\t\t\t\t\t\rc\t3\t\t\t\t\t\t\t\t\r"));
    t.Sauve();
    // Reloading drops the skipped row, so Nombre falls from 3 to 2.
    t.Charge(chemin("t.csv"));
    EXPECT_EQ(Contenu(t), (Rangees{{"a", "1"}, {"c", "3"}}));
}

TEST_F(Table, Missing_file_loads_empty_and_the_first_save_creates_it_at_that_path) {
    const QString p = chemin("nouveau.csv");
    TableauAnsiString t;
    t.Charge(p);
    EXPECT_EQ(t.Nombre(), 0);
    // Fichier keeps the path even though no file exists, and Sauve writes there.
    EXPECT_EQ(t.Fichier, p);
    EXPECT_FALSE(QFile::exists(p));
    t.Ajoute(Ligne{"x"});
    t.Sauve();
    EXPECT_EQ(Lit_Fichier(p), QByteArray("x\t\t\t\t\t\t\t\t\t\r\n"));
    // Only the saved file remains, so whatever Sauve writes along the way is gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"nouveau.csv"})
        << "no temporary file left behind";
}

TEST_F(Table, Sauve_Auto_off_writes_nothing_and_Vers_Liste_feeds_the_bound_list) {
    Ecrit_Fichier(chemin("t.csv"), "a\r\n");
    TableauAnsiString t;
    QByteArrayList recus;
    // Liste receives the Vers_Texte text, and Charge calls it once.
    t.Liste = [&](const QByteArray& texte) { recus << texte; };
    t.Charge(chemin("t.csv"));
    ASSERT_EQ(recus.size(), 1);
    EXPECT_EQ(recus.back(), QByteArray("a\t\t\t\t\t\t\t\t\t\r"));
    // With Sauve_Auto false, Sauve neither writes the file nor calls Liste, as the unchanged file
    // and count below show.
    t.Sauve_Auto = false;
    t.Ajoute(Ligne{"b"});
    t.Sauve();
    EXPECT_EQ(Lit_Fichier(chemin("t.csv")), QByteArray("a\r\n"));
    EXPECT_EQ(recus.size(), 1);
    // Vers_Liste sends the current rows, including "b", and leaves the file alone.
    t.Vers_Liste();
    EXPECT_EQ(recus.back(), QByteArray("a\t\t\t\t\t\t\t\t\t\rb\t\t\t\t\t\t\t\t\t\r"));
    EXPECT_EQ(Lit_Fichier(chemin("t.csv")), QByteArray("a\r\n"));
}

TEST_F(Table, A_failed_save_leaves_the_file_and_the_table_intact_and_names_both) {
    struct Cas {
        const char* nom;
        QString chemin;
        std::function<void()> prepare;
    };
    const QString lecture_seule = chemin("ro.csv");
    const QString dossier = chemin("dossier.csv");
    // Four ways for Sauve to fail: a read-only file, a missing parent folder, a path that is a
    // directory, and a path under /proc.
    const std::vector<Cas> cas = {
        {"read-only file", lecture_seule,
         [&] {
             Ecrit_Fichier(lecture_seule, "old\r\n");
             QFile::setPermissions(lecture_seule, QFile::ReadOwner | QFile::ReadGroup);
         }},
        {"missing folder", chemin("absent/t.csv"), [] {}},
        {"path is a folder", dossier, [&] { QDir().mkpath(dossier); }},
        {"folder of the system", QStringLiteral("/proc/vantrel.csv"), [] {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        c.prepare();
        const QByteArray avant = Lit_Fichier(c.chemin);
        TableauAnsiString t;
        // A directory cannot be loaded, so that case loads another path and then sets Fichier by
        // hand.
        t.Charge(c.chemin.endsWith("dossier.csv") ? chemin("none.csv") : c.chemin);
        t.Fichier = c.chemin;
        t.Ajoute(Ligne{"nouveau", "1"});
        try {
            t.Sauve();
            ADD_FAILURE() << "the save succeeded";
        } catch (const ErreurFichier& e) {
            // The error carries the path and a non-empty message, and its texte() contains both.
            EXPECT_EQ(e.Fichier, c.chemin);
            EXPECT_FALSE(e.Message.isEmpty());
            EXPECT_TRUE(e.texte().contains(c.chemin));
            EXPECT_TRUE(e.texte().contains(e.Message));
        }
        // The file's bytes, or its absence, are the same as before the attempt.
        EXPECT_EQ(Lit_Fichier(c.chemin), avant);
        // The row added before the failed save is still in the table.
        EXPECT_EQ(t.Lit(t.Nombre() - 1, 0), QByteArray("nouveau"));
    }
    // The failed save did not give the owner write permission.
    EXPECT_EQ(QFile::permissions(lecture_seule) & QFile::WriteOwner, 0);
    // Hidden is included so that a leftover dot-file would also show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"ro.csv"}))
        << "no temporary file left behind";
}

TEST_F(Table, A_failed_load_leaves_an_empty_table_that_cannot_overwrite_the_file) {
    QDir().mkpath(chemin("d.csv"));
    TableauAnsiString t;
    t.Ajoute(Ligne{"x"});
    // Loading a directory throws and clears the table, so the earlier "x" row is gone.
    EXPECT_THROW(t.Charge(chemin("d.csv")), ErreurFichier);
    EXPECT_EQ(t.Nombre(), 0);
    // With Fichier empty, a later Sauve throws instead of writing to the last path.
    EXPECT_TRUE(t.Fichier.isEmpty());
    EXPECT_THROW(t.Sauve(), ErreurFichier);
}

TEST_F(Table, Tables_grow_past_the_old_fixed_capacity_and_large_files_load_whole) {
    for (const int n : {655361, 750000}) {
        SCOPED_TRACE(n);
        QByteArray texte;
        // Each row "r<i>\tx\r\n" stays within 12 bytes for these sizes, so one allocation holds
        // the text.
        texte.reserve(n * 12);
        for (int i = 0; i < n; ++i)
            texte.append("r").append(QByteArray::number(i)).append("\tx\r\n");
        Ecrit_Fichier(chemin("grand.csv"), texte);
        TableauAnsiString t;
        t.Charge(chemin("grand.csv"));
        ASSERT_EQ(t.Nombre(), n);
        EXPECT_EQ(t.Lit(n - 1, 0), "r" + QByteArray::number(n - 1));
        // "R0" finds "r0" regardless of case, and only row 0 holds it.
        EXPECT_EQ(t.Cherche(0, "R0"), 0);
        t.Ajoute(Ligne{"plus"});
        // After Ajoute, Nombre is n+1, so writing row n+10 creates rows n+1 to n+10.
        t.Ecrit("loin", n + 10, 0);
        EXPECT_EQ(t.Nombre(), n + 11);
        t.Sauve();
        TableauAnsiString relu;
        relu.Charge(chemin("grand.csv"));
        // The reload has n+2 rows: the n loaded rows, "plus" and "loin". The nine rows between
        // them have an empty first cell and were not saved.
        EXPECT_EQ(relu.Nombre(), n + 2);
        EXPECT_EQ(relu.Lit(n + 1, 0), "loin");
    }
    // Only the row count's type bounds a table, and the refusal comes before any allocation.
    TableauAnsiString t;
    // Both Ecrit and Remplace refuse row Lignes_Limite with ErreurCapacite and leave the table
    // empty.
    EXPECT_THROW(t.Ecrit("r", Lignes_Limite, 0), ErreurCapacite);
    EXPECT_THROW(t.Remplace(Ligne{"r"}, Lignes_Limite), ErreurCapacite);
    EXPECT_EQ(t.Nombre(), 0);
}

TEST(Tableau_Date, Date_Jour_is_dd_mm_yyyy_of_the_clock) {
    {
        // The day is fixed only inside the braces; afterwards Date_Jour follows the system date
        // again.
        const Garde_Horloge jour(QDate(2024, 3, 5));
        EXPECT_EQ(TableauAnsiString::Date_Jour(), QByteArray("05/03/2024"));
    }
    EXPECT_EQ(TableauAnsiString::Date_Jour(),
              QDate::currentDate().toString("dd/MM/yyyy").toLatin1());
}

TEST(Tableau_Lecture, A_file_without_a_known_size_is_read_whole) {
    // Files of /proc announce a size of 0: they cannot be mapped and are read instead.
    TableauAnsiString t;
    // Each line of this file reads "Name:\t..." and the like, so its first cell is the key.
    t.Charge(QStringLiteral("/proc/self/status"));
    ASSERT_GT(t.Nombre(), 3);
    EXPECT_EQ(t.Lit(0, 0), "Name:");
}

TEST_F(Table, Rows_changed_after_a_load_keep_the_other_rows_views_and_save_as_written) {
    // Loaded rows keep the bytes read; a row that changes is rewritten in place or written
    // elsewhere. Random changes are played on the table and on plain rows side by side, with
    // the views of the rows never changed taken before and read after.
    QRandomGenerator rng(11);
    // Builds zero to three pieces, some holding a TAB or CR LF that the table must turn into
    // spaces.
    const auto valeur = [&rng] {
        const char* morceaux[] = {"", "a", "mot", "x\ty", "l\r\nm", "01/02/2024", "123456789"};
        QByteArray v;
        for (int k = rng.bounded(4); k > 0; --k)
            v += morceaux[rng.bounded(7)];
        return v;
    };
    // Applies the table's replacement of TAB, CR and LF by a space, so the model holds what reads
    // return.
    const auto propre = [](QByteArray v) {
        for (char& ch : v)
            if (ch == '\t' || ch == '\r' || ch == '\n')
                ch = ' ';
        return v;
    };
    // Lines of every width (fewer than ten fields, more, empty ones) over several pieces.
    QByteArray texte;
    std::vector<Ligne> modele;
    // About three megabytes, so the file is read in more than one piece.
    while (texte.size() < (3 << 20)) {
        Ligne l;
        // From 1 to 13 fields; only the first Colonnes_Table cells go into the model, since
        // loading drops the rest.
        const int champs = rng.bounded(1, 14);
        for (int c = 0; c < champs; ++c) {
            const QByteArray v = propre(valeur());
            texte += (c ? "\t" : "") + v;
            if (c < Colonnes_Table)
                l[c] = v;
        }
        texte += rng.bounded(2) ? "\r\n" : "\n";
        // A line holding one empty field is blank and loads as no row, so the model skips it too.
        if (champs == 1 && l[0].isEmpty())
            continue; // a blank line makes no row
        modele.push_back(l);
    }
    Ecrit_Fichier(chemin("t.csv"), texte);
    TableauAnsiString t;
    t.Charge(chemin("t.csv"));
    ASSERT_EQ(t.Nombre(), static_cast<int>(modele.size()));

    // Views of every cell are taken right after the load. For rows never changed, the views must
    // still show the same bytes after all the changes, so changes must not move or overwrite those
    // rows' bytes.
    std::vector<std::array<QByteArrayView, Colonnes_Table>> vues(modele.size());
    for (size_t i = 0; i < modele.size(); ++i)
        for (int c = 0; c < Colonnes_Table; ++c)
            vues[i][c] = t.Cellule(static_cast<int>(i), c);
    std::vector<bool> change(modele.size(), false);
    // Marks row i as changed; when i is past the end, the model grows and the rows created in
    // between are marked changed too.
    const auto touche = [&](int i) {
        if (i >= static_cast<int>(modele.size())) {
            modele.resize(static_cast<size_t>(i) + 1);
            change.resize(static_cast<size_t>(i) + 1, true);
        }
        change[static_cast<size_t>(i)] = true;
    };
    for (int k = 0; k < 20000; ++k) {
        const int n = static_cast<int>(modele.size());
        // Usually a row inside the table, but one time in 50 up to four rows past the end, so that
        // writes grow the table.
        const int i = rng.bounded(n + (rng.bounded(50) == 0 ? 5 : 0));
        const int c = rng.bounded(Colonnes_Table);
        switch (rng.bounded(6)) {
        case 0: {
            QByteArray v = valeur();
            t.Ecrit(v, i, c);
            touche(i);
            modele[static_cast<size_t>(i)][c] = propre(v);
            break;
        }
        case 1: { // a value read from the same row, shorter or longer than the cell
            if (i >= n)
                break;
            const int source = rng.bounded(Colonnes_Table);
            // The expected value is copied first, because the source view points into the row
            // being written.
            const QByteArray attendu = modele[static_cast<size_t>(i)][source];
            t.Ecrit(t.Cellule(i, source), i, c);
            touche(i);
            modele[static_cast<size_t>(i)][c] = attendu;
            break;
        }
        case 2: {
            Ligne l;
            // From zero to ten randomly chosen cells are set; the rest of the row is empty.
            for (int x = rng.bounded(Colonnes_Table + 1); x > 0; --x)
                l[rng.bounded(Colonnes_Table)] = valeur();
            t.Remplace(l, i);
            touche(i);
            for (auto& v : l)
                v = propre(v);
            modele[static_cast<size_t>(i)] = l;
            break;
        }
        case 3: {
            const Ligne l{valeur(), valeur(), valeur()};
            t.Ajoute(l);
            touche(n);
            // Ajoute puts the new row at index n, the old Nombre.
            modele[static_cast<size_t>(n)] = {propre(l[0]), propre(l[1]), propre(l[2])};
            break;
        }
        case 4:
            if (i < n) {
                // Empties cells 0 through c of row i.
                t.Efface_Ligne(i, c);
                touche(i);
                for (int x = 0; x <= c; ++x)
                    modele[static_cast<size_t>(i)][x].clear();
            }
            break;
        case 5: {
            // Swaps rows i and j.
            const int j = rng.bounded(n);
            if (i < n) {
                t.Echange(i, j);
                touche(i);
                touche(j);
                std::swap(modele[static_cast<size_t>(i)], modele[static_cast<size_t>(j)]);
            }
            break;
        }
        }
        // The row count must track the model after every single step.
        ASSERT_EQ(t.Nombre(), static_cast<int>(modele.size()));
    }
    int intactes = 0;
    for (size_t i = 0; i < vues.size(); ++i) {
        if (change[i])
            continue;
        ++intactes;
        for (int c = 0; c < Colonnes_Table; ++c)
            ASSERT_EQ(vues[i][c], modele[i][c]) << "row " << i << " cell " << c;
    }
    // More than 1000 untouched rows must remain, so the view check covers enough of them.
    EXPECT_GT(intactes, 1000);

    // The expected file has each row with a non-empty first cell, padded to ten fields and ending
    // in CR LF.
    QByteArray attendu;
    for (size_t i = 0; i < modele.size(); ++i) {
        // Rangee matches the model even for rows the save will skip.
        EXPECT_EQ(t.Rangee(static_cast<int>(i)), modele[i]) << "row " << i;
        if (modele[i][0].isEmpty())
            continue;
        for (int c = 0; c < Colonnes_Table; ++c)
            attendu += (c ? "\t" : "") + modele[i][c];
        attendu += "\r\n";
    }
    t.Sauve();
    EXPECT_EQ(Lit_Fichier(chemin("t.csv")), attendu);
}

TEST(Tableau_Cellules, A_table_moved_from_is_empty_and_writes_nothing_into_the_other) {
    TableauAnsiString t;
    t.Charge_Texte("a\tb\r\nc\r\n");
    t.Ajoute(Ligne{"d"});
    // The moved-from t is left empty and usable, and its new rows stay out of u.
    TableauAnsiString u(std::move(t));
    t.Ajoute(Ligne{"x"});
    t.Ajoute(Ligne{"y"});
    u.Ajoute(Ligne{"e"});
    EXPECT_EQ(t.Vers_Texte(), "x\t\t\t\t\t\t\t\t\t\ry\t\t\t\t\t\t\t\t\t\r");
    EXPECT_EQ(u.Vers_Texte(), "a\tb\t\t\t\t\t\t\t\t\rc\t\t\t\t\t\t\t\t\t\rd\t\t\t\t\t\t\t\t\t\r"
                              "e\t\t\t\t\t\t\t\t\t\r");
    // After move assignment, t holds u's four rows and u is empty again.
    t = std::move(u);
    EXPECT_EQ(t.Nombre(), 4);
    u.Ecrit("z", 1, 0);
    // Writing row 1 of the empty u also creates a blank row 0, which Vers_Texte skips.
    EXPECT_EQ(u.Vers_Texte(), "z\t\t\t\t\t\t\t\t\t\r");
    EXPECT_EQ(t.Lit(3, 0), "e");
}
