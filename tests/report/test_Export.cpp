/*
 * Tests for the export of a position history as CSV or JSON. Exporte reads a table through a
 * Filtre_Export, which picks the sites and the date bounds. It hands the output piece by piece to
 * a sink and returns a Bilan_Export with its counts. The tests cover quoting, the guard on
 * formula-like cells, number parsing, the aggregate flag and date filtering. They also check that
 * Exporte_Fichier, which streams the file in chunks of any size, writes the same bytes and counts
 * as exporting the loaded table.
 */
#include "report/Export.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Joins every piece the sink receives, in order, into one byte array so a test can compare the
// whole output. The summary is copied out only when a pointer is given.
QByteArray Exporte_Texte(const TableauAnsiString& h, const Filtre_Export& f, Forme_Export x,
                         Bilan_Export* b = nullptr) {
    QByteArray o;
    const Bilan_Export r = Exporte(h, f, x, [&o](QByteArrayView v) { o += v; });
    if (b)
        *b = r;
    return o;
}

// Six rows cover a keyword with a comma and quotes, empty optional cells, the [Total_position]
// aggregate row, a second site, an impossible date (31 February) and a lone embedded quote.
struct Historique_Export : Recherche {
    Historique_Export() {
        Ajoute({"01/03/2026", "3", "mot, \"cité\"", "site.fr", "http://g/q", "1200",
                "http://site.fr/a,b", "5"});
        Ajoute({"02/03/2026", "1100", "zèbre", "site.fr", "http://g/q2", "", "", ""});
        Ajoute({"02/03/2026", "14", "[Total_position]", "site.fr"});
        Ajoute({"02/03/2026", "7", "autre", "autre.fr", "", "0012", "http://autre.fr/", "-1"});
        Ajoute({"31/02/2026", "2", "mauvaise date", "site.fr"});
        Ajoute({"03/03/2026", "9", "a\"b", "site.fr"});
        // Passing every cell through Vers_Ansi gives the table the code-page bytes a loaded file
        // would hold. The CSV expectation below is UTF-8 again, so the export converts back.
        for (int i = 0; i < Nombre(); ++i)
            for (int c = 0; c < Colonnes; ++c)
                Ecrit(Vers_Ansi(QString::fromUtf8(Lit(i, c))), i, c); // written here in UTF-8
    }
};

// Only site.fr rows are kept, which leaves five. The 31/02 row has an unreadable date, so it is
// dropped and counted in dates_illisibles, which leaves lignes at 4.
TEST(Export, Csv) {
    Historique_Export h;
    Filtre_Export f;
    f.sites = {"site.fr"};
    Bilan_Export b;
    // Columns come out in a fixed order that differs from the table's. Dates become ISO form,
    // lines end with CRLF, and a field holding a comma or quote is quoted with its quotes doubled.
    const QByteArray o = Exporte_Texte(h, f, Format_Export::Csv, &b);
    EXPECT_EQ(o, QByteArray("date,site,keyword,position,url,results,visits,aggregate\r\n"
                            "2026-03-01,site.fr,\"mot, \"\"cité\"\"\",3,\"http://site.fr/a,b\","
                            "1200,5,false\r\n"
                            "2026-03-02,site.fr,zèbre,1100,,,,false\r\n"
                            "2026-03-02,site.fr,[Total_position],14,,,,true\r\n"
                            "2026-03-03,site.fr,\"a\"\"b\",9,,,,false\r\n"));
    EXPECT_EQ(b.lignes, 4);
    EXPECT_EQ(b.dates_illisibles, 1);
}

// tous ignores the site list. Both bounds are 2 March and count inclusively, so the three rows of
// that day remain, and they stay in table order.
TEST(Export, JsonEtBornes) {
    Historique_Export h;
    Filtre_Export f;
    f.tous = true;
    f.debut = QDate(2026, 3, 2);
    f.fin = QDate(2026, 3, 2);
    const QByteArray o = Exporte_Texte(h, f, Format_Export::Json);
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(o, &e);
    ASSERT_EQ(e.error, QJsonParseError::NoError) << o.toStdString();
    const QJsonArray a = d.array();
    ASSERT_EQ(a.size(), 3);
    // An empty results or visits cell becomes null, while an empty url stays an empty string.
    EXPECT_EQ(a[0].toObject(), QJsonObject({{"date", "2026-03-02"},
                                            {"site", "site.fr"},
                                            {"keyword", QString::fromUtf8("zèbre")},
                                            {"position", 1100},
                                            {"url", ""},
                                            {"results", QJsonValue::Null},
                                            {"visits", QJsonValue::Null},
                                            {"aggregate", false}}));
    EXPECT_TRUE(a[1].toObject()["aggregate"].toBool());
    EXPECT_EQ(a[2].toObject()["site"].toString(), "autre.fr");
    // "0012" is read as the number 12.
    EXPECT_EQ(a[2].toObject()["results"].toInt(), 12);
    EXPECT_EQ(a[2].toObject()["visits"].toInt(), -1);

    // A start after every date leaves no record: the output is an empty array and a newline.
    f.debut = QDate(2027, 1, 1);
    f.fin = QDate();
    EXPECT_EQ(Exporte_Texte(h, f, Format_Export::Json), QByteArray("[]\n"));
    f.debut = QDate();
    f.fin = QDate();
    f.tous = false;
    f.sites = {"autre.fr"};
    // With no bounds and only autre.fr selected, the header plus one row give two newlines.
    EXPECT_EQ(Exporte_Texte(h, f, Format_Export::Csv).count('\n'), 2);
}

TEST(Export, ChaineJson) {
    QByteArray o;
    Chaine_Json(o, "a\"b\\c\x01\t");
    EXPECT_EQ(o, QByteArray("\"a\\\"b\\\\c\\u0001\\u0009\""));
}

} // namespace

// Cells a spreadsheet would run as formulas get a leading "'" in CSV unless the export is
// raw; numeric cells are numbers, the same in CSV and JSON.
TEST(Export, FormulesEtNombres) {
    // No site filter is set here, so the three rows test only how cells are written.
    Recherche h;
    // "+3" is read as position 3 and " 0012 " as results 12 with its spaces dropped. The keyword
    // "=1+1" and the url "@x" are text cells that start like formulas, so the CSV prefixes them
    // with "'".
    h.Ajoute({"01/03/2026", "+3", "=1+1", "s", "", " 0012 ", "@x", "-1"});
    // "abc" is no number, so position is empty in CSV and null in JSON. "-2" is a text cell and
    // gets the guard, and a 20-digit count gives an empty field. "+cmd,x" is guarded and then
    // quoted for its comma, and "+0" as visits is the number 0.
    h.Ajoute({"01/03/2026", "abc", "-2", "s", "", "12345678901234567890", "+cmd,x", "+0"});
    // An "=" that is not the first character does not trigger the guard.
    h.Ajoute({"01/03/2026", "7", "mot", "s", "", "", "http://s/=", "4"});
    // The site cell is overwritten, so the guard also applies to the site column; its quotes force
    // CSV quoting.
    h.Ecrit("=HYPERLINK(\"x\")", 2, H_Site);
    Filtre_Export f;
    f.tous = true;
    const QByteArray tete = "date,site,keyword,position,url,results,visits,aggregate\r\n";
    EXPECT_EQ(Exporte_Texte(h, f, Format_Export::Csv),
              tete + "2026-03-01,s,'=1+1,3,'@x,12,-1,false\r\n"
                     "2026-03-01,s,'-2,,\"'+cmd,x\",,0,false\r\n"
                     "2026-03-01,\"'=HYPERLINK(\"\"x\"\")\",mot,7,http://s/=,,4,false\r\n");
    // The second constructor argument asks for raw output: no "'" prefix, but quoting still
    // applies.
    EXPECT_EQ(Exporte_Texte(h, f, Forme_Export(Format_Export::Csv, true)),
              tete + "2026-03-01,s,=1+1,3,@x,12,-1,false\r\n"
                     "2026-03-01,s,-2,,\"+cmd,x\",,0,false\r\n"
                     "2026-03-01,\"=HYPERLINK(\"\"x\"\")\",mot,7,http://s/=,,4,false\r\n");
    const QJsonArray a = QJsonDocument::fromJson(Exporte_Texte(h, f, Format_Export::Json)).array();
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].toObject()["position"].toInt(), 3);
    EXPECT_EQ(a[0].toObject()["keyword"].toString(), "=1+1") << "JSON strings are never guarded";
    EXPECT_EQ(a[0].toObject()["results"].toInt(), 12);
    EXPECT_TRUE(a[1].toObject()["position"].isNull());
    EXPECT_TRUE(a[1].toObject()["results"].isNull()) << "beyond 18 digits";
    EXPECT_EQ(a[1].toObject()["visits"].toInt(), 0);
}

namespace {

// A history file as people and other programs leave them: mixed line ends, blank lines,
// extra fields, accents, control characters, quotes, long cells, deleted rows, bad dates.
QByteArray Fichier_Hasard(QRandomGenerator& g) {
    // Cell pool: valid and impossible dates, two sites, signed and padded numbers, raw high and
    // control bytes, a comma, a quote, the aggregate keyword and a backslash sequence.
    static const char* const cellules[] = {"",
                                           "01/03/2026",
                                           "02/03/2026",
                                           "31/02/2026",
                                           "x",
                                           "s.com",
                                           "autre.fr",
                                           "=1",
                                           "-3",
                                           "+3",
                                           " 12 ",
                                           "0012",
                                           "abc",
                                           "mot \xE9t\xE9",
                                           "a,b",
                                           "q\"q",
                                           "\x01\x81\x9D\x7F",
                                           "[Total_position]",
                                           "\\u",
                                           "http://s.com/a?b=c&d",
                                           "\x80\x85\xFF"};
    QByteArray o;
    // Up to 59 lines, each with 0 to 12 tab-separated fields, so short rows and rows with extra
    // fields both occur.
    const int lignes = static_cast<int>(g.bounded(60));
    for (int i = 0; i < lignes; ++i) {
        const int champs = static_cast<int>(g.bounded(13));
        for (int c = 0; c < champs; ++c) {
            if (c)
                o += '\t';
            // One field in 40 on average is a run of up to 299 'L' bytes, to exercise long cells.
            if (g.bounded(40) == 0)
                o += QByteArray(static_cast<int>(g.bounded(300)), 'L');
            else
                o += cellules[g.bounded(static_cast<int>(std::size(cellules)))];
        }
        // Picks one of four line ends; the doubled CRLF leaves a blank line.
        o += *(std::initializer_list<const char*>{"\r\n", "\n", "\r", "\r\n\r\n"}.begin() +
               g.bounded(4));
    }
    // When the last end is "\r\n", dropping one byte leaves a lone "\r".
    if (g.bounded(3) == 0)
        o.chop(1); // the last line without its end, or half of it
    return o;
}

} // namespace

// Read from the file piece by piece, the export writes what it writes from the loaded table,
// whatever the pieces' size.
TEST(Export, FichierCommeTable) {
    QTemporaryDir dir;
    const QString chemin = dir.filePath("positions.csv");
    // A fixed seed makes the 200 files the same on every run, so a failing essai can be replayed.
    QRandomGenerator g(19);
    for (int essai = 0; essai < 200; ++essai) {
        SCOPED_TRACE(essai);
        QByteArray octets = Fichier_Hasard(g);
        // Every 50th file starts with a UTF-8 byte order mark.
        if (essai % 50 == 0)
            octets.prepend("\xEF\xBB\xBF"); // an encoding announced: converted as a load does
        {
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(octets);
        }
        TableauAnsiString t;
        t.Charge(chemin);
        Filtre_Export f;
        // Each essai varies the options. tous is set on two essais in three, a start bound on
        // every fourth, JSON on odd essais and raw output on every fifth.
        f.tous = essai % 3 != 0;
        f.sites = {"s.com"};
        if (essai % 4 == 0)
            f.debut = QDate(2026, 3, 2);
        const Forme_Export forme(essai % 2 ? Format_Export::Json : Format_Export::Csv,
                                 essai % 5 == 0);
        Bilan_Export attendu;
        // The expected bytes and counts come from the table that Charge loaded from the same file.
        const QByteArray table = Exporte_Texte(t, f, forme, &attendu);
        // Chunks of 16 and 37 bytes split lines, quoted cells and multi-byte sequences; 1 << 20
        // reads each file in one piece.
        for (const qint64 morceau : {16, 37, 1 << 20}) {
            SCOPED_TRACE(morceau);
            QByteArray lu;
            const Bilan_Export b = Exporte_Fichier(
                chemin, f, forme, [&lu](QByteArrayView o) { lu += o; }, morceau);
            ASSERT_EQ(lu, table);
            EXPECT_EQ(b.lignes, attendu.lignes);
            EXPECT_EQ(b.dates_illisibles, attendu.dates_illisibles);
            EXPECT_EQ(b.lignes_sites, attendu.lignes_sites);
        }
    }
    QByteArray rien;
    // A path that does not exist exports as an empty history.
    Exporte_Fichier(dir.filePath("absent.csv"), {}, Format_Export::Json,
                    [&rien](QByteArrayView o) { rien += o; });
    EXPECT_EQ(rien, QByteArray("[]\n")) << "a missing history has no record";
}
