/*
 * Tests the competitor table of c_Concurrence. Charge starts it empty with a Vue of 1000 entries,
 * and Ajoute_Concurrent stamps each row with the day from Garde_Horloge. Elague then trims the
 * rows by age against the clock's current day and writes Concurrence.csv.
 */
#include "Garde_Horloge.h"
#include "search/c_Concurrence.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;

// Pruning on 14/03 drops the row of 12/03, keeps the row of 13/03 without its title and text, and
// keeps both identical rows of 14/03 whole.
TEST(c_Concurrence, ElagueGardeAujourdhuiAllegeHierEtOublieLeReste) {
    QTemporaryDir dossier;
    const QString d = dossier.path() + QLatin1Char('/');
    c_Concurrence c;
    c.Charge(d);
    EXPECT_EQ(c.Table_Conc.Nombre(), 0);
    EXPECT_EQ(c.Vue.size(), 1000u);

    Garde_Horloge horloge(QDate(2026, 3, 12));
    const auto ajoute_le = [&](QDate jour, int rang) {
        horloge.Fixe(jour);
        c.Ajoute_Concurrent(rang, "http://a.test/", "<b>titre</b>", "texte", "mot");
    };
    ajoute_le(QDate(2026, 3, 12), 1);
    ajoute_le(QDate(2026, 3, 13), 2);
    ajoute_le(QDate(2026, 3, 14), 3);
    ajoute_le(QDate(2026, 3, 14), 3); // the same entry twice: both stay
    EXPECT_EQ(c.Table_Conc.Rangee(3),
              (Ligne{"14/03", "3", "http://a.test/", "mot", "<b>titre</b>", "texte"}));

    // Elague takes "today" from the guarded clock, so the clock is moved back to 14/03 before
    // pruning.
    horloge.Fixe(QDate(2026, 3, 14));
    c.Elague();
    QFile f(d + QStringLiteral("Concurrence.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file has tab-separated rows of ten columns ending in CRLF, with the cleared title and
    // text left as empty cells.
    EXPECT_EQ(f.readAll(), "13/03\t2\thttp://a.test/\tmot\t\t\t\t\t\t\r\n"
                           "14/03\t3\thttp://a.test/\tmot\t<b>titre</b>\ttexte\t\t\t\t\r\n"
                           "14/03\t3\thttp://a.test/\tmot\t<b>titre</b>\ttexte\t\t\t\t\r\n");
}

// Across the year boundary, 31/12 still counts as the day before 01/01, so the row survives in its
// shortened four-field form.
TEST(c_Concurrence, ElagueAuPremierJanvier) {
    QTemporaryDir dossier;
    c_Concurrence c;
    c.Charge(dossier.path() + QLatin1Char('/'));
    Garde_Horloge horloge(QDate(2025, 12, 31));
    c.Ajoute_Concurrent(1, "a", "t", "x", "m");
    horloge.Fixe(QDate(2026, 1, 1));
    c.Elague();
    EXPECT_EQ(c.Table_Conc.Rangee(0), (Ligne{"31/12", "1", "a", "m"}));
}
