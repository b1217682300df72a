/*
 * Tests of the advanced settings: loading a tab-separated, CRLF-terminated file whose rows are
 * applied by their position and not by their key, the defaults kept for missing or unreadable
 * values, the mapping between the stored search maximum and the slider, the bounds on the pace,
 * saving, and the advised pace. Saving writes the known rows back and keeps any extra row. The
 * password row is protected with a per-user key. Cle_Temporaire points that key's places at a
 * temporary folder, so each test starts with no key and leaves none behind.
 */
#include "Cle_Temporaire.h"
#include "app/C_Config_avance.h"
#include "platform/Protection.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// n rows with a key and no value.
QByteArray Rangs_Vides(int n) {
    // Rows that hold only a key. They push a later row to a known index, as the bevel row at index
    // 11 and the password row at index 10 need.
    QByteArray o;
    for (int i = 0; i < n; ++i)
        o += "key\r\n";
    return o;
}

// An unopenable file reads as empty, so comparing two reads of a missing file gives no error.
QByteArray Lit_Fichier(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Ecrit_Fichier(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    // ASSERT in a void helper returns only from the helper: the calling test goes on and reports
    // the failure afterwards.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// Members are built in declaration order, so the key is redirected before the folder and the path
// exist and is restored last. conf is never created here, and the missing-file case relies on
// that.
class Reglages : public ::testing::Test {
protected:
    Cle_Temporaire cle;
    QTemporaryDir dir;
    QString conf = dir.filePath("Conf3.csv");
};

void Attend_Defauts(const C_Config_avance& c) {
    // The default maximum of 500 sits at slider position 4 and gets colour 255.
    EXPECT_EQ(c.Max_Recherche, 500);
    EXPECT_EQ(c.Track_max_global, 4);
    EXPECT_EQ(C_Config_avance::Couleur_Max(c.Max_Recherche), 255) << "red";
    EXPECT_EQ(c.Tempo, 0);
    EXPECT_EQ(c.Periode, 2);
    EXPECT_TRUE(c.Mode_Auto);
    EXPECT_FALSE(c.Couleurs);
    EXPECT_TRUE(c.Modelent);
    EXPECT_TRUE(c.CheckBoxNavig);
    EXPECT_TRUE(c.SoundOn);
    EXPECT_FALSE(c.CheckBoxClose || c.CheckBoxAutoReport || c.autoana || c.Check_active_ana ||
                 c.UseIe || c.UseProxy || c.pws);
    EXPECT_TRUE(c.Load_end.isEmpty() && c.Langue.isEmpty() && c.edit_email.isEmpty() &&
                c.MaskEdit1.isEmpty());
    EXPECT_EQ(c.Panel_anal, Biseau::bvRaised);
}

} // namespace

TEST_F(Reglages, An_empty_or_missing_file_gives_the_defaults) {
    {
        SCOPED_TRACE("missing");
        C_Config_avance c;
        c.Charge_Reglages(conf);
        Attend_Defauts(c);
    }
    {
        SCOPED_TRACE("empty");
        Ecrit_Fichier(conf, "");
        C_Config_avance c;
        c.Charge_Reglages(conf);
        Attend_Defauts(c);
    }
    {
        // A key with no value or with a word, such as "non" for Color_result, leaves that setting
        // at its default, just as a missing or empty file does.
        SCOPED_TRACE("keys without values or with words");
        Ecrit_Fichier(conf, "Max_Recherche_Global\tabc\r\nTempo_Google\r\nId_Periode\tx\r\n"
                            "mode auto\t\r\nColor_result\tnon\r\n");
        C_Config_avance c;
        c.Charge_Reglages(conf);
        Attend_Defauts(c);
    }
}

TEST(Reglages_Curseur, A_stored_maximum_maps_to_a_slider_position_and_back) {
    struct Cas {
        int stocke, position, max, couleur;
    };
    // Stored values snap to the nearest lower slider step, with the ends clamped. For example, 400
    // reads as position 4 and maximum 500, 250 as position 2 and maximum 200, and 700 as position
    // 5 and maximum 1000. Anything below 100, negatives included, becomes position 1 and 100, and
    // anything above 1000 becomes position 5 and 1000. The maxima 100 and 200 share one colour.
    const std::vector<Cas> cas = {
        {100, 1, 100, 52224},    {200, 2, 200, 52224},     {300, 3, 300, 32767},
        {500, 4, 500, 255},      {1000, 5, 1000, 5177344}, {400, 4, 500, 255},
        {250, 2, 200, 52224},    {0, 1, 100, 52224},       {50, 1, 100, 52224},
        {700, 5, 1000, 5177344}, {5000, 5, 1000, 5177344}, {-300, 1, 100, 52224},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.stocke);
        C_Config_avance r;
        // The value goes to the slider position first and back through Curseur_Change, which sets
        // both fields, as a load would.
        r.Curseur_Change(C_Config_avance::Position_Pour_Max(c.stocke));
        EXPECT_EQ(r.Track_max_global, c.position);
        EXPECT_EQ(r.Max_Recherche, c.max);
        EXPECT_EQ(C_Config_avance::Couleur_Max(r.Max_Recherche), c.couleur);
    }
}

TEST(Reglages_Tempo, Arrows_and_box_keep_the_pace_within_0_99) {
    C_Config_avance r;
    // Up from 99 wraps to 0, while down from 0 stays at 0.
    r.Tempo = 99;
    EXPECT_EQ(r.Tempo_Haut(), "0");
    EXPECT_EQ(r.Tempo, 0);
    EXPECT_EQ(r.Tempo_Bas(), "0") << "no change below 0";
    EXPECT_EQ(r.Tempo, 0);
    EXPECT_EQ(r.Tempo_Haut(), "1");
    r.Tempo = 42;
    EXPECT_EQ(r.Tempo_Bas(), "41");
    EXPECT_EQ(r.Tempo, 41);

    struct Cas {
        const char* texte;
        int tempo;
    };
    // The cases run in order on the same object. Each typed text sets the pace whatever came
    // before: "250" reads as 50, "100" as 0, and a negative number, a word or an empty text as 0.
    for (const Cas& c : std::vector<Cas>{
             {"7", 7}, {"100", 0}, {"250", 50}, {"-3", 0}, {"abc", 0}, {"", 0}, {"99", 99}}) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(r.Tempo_Edite(c.texte), QByteArray::number(c.tempo));
        EXPECT_EQ(r.Tempo, c.tempo);
    }
}

TEST_F(Reglages, Every_row_is_applied_by_its_number) {
    const QByteArray mdp = Protege("s3cret");
    // The keys a to v are ignored, since each row is applied by its index. For example, row a with
    // 1000 gives maximum 1000 and slider position 5, and row k holds the protected form of
    // "s3cret" and reads back in plain text. The extra row after the 22 known ones must not
    // disturb them.
    Ecrit_Fichier(conf, "a\t1000\r\nb\t37\r\nc\t4\r\nd\t0\r\ne\t1\r\n"
                        "f\tnotify-send fini\r\ng\t1\r\nh\t1\r\ni\tenglish\r\nj\tme@x.org\r\n"
                        "k\t" +
                            mdp +
                            "\r\nl\tbvLowered\r\nm\t0\r\nn\t1\r\no\t1\r\np\t0\r\n"
                            "q\t0\r\nr\t0\r\ns\t1\r\nt\t0\r\nu\t1\r\nv\t1\r\nextra\tkept\r\n");
    C_Config_avance c;
    c.Charge_Reglages(conf);
    EXPECT_EQ(c.Max_Recherche, 1000);
    EXPECT_EQ(c.Track_max_global, 5);
    EXPECT_EQ(c.Tempo, 37);
    EXPECT_EQ(c.Periode, 4);
    EXPECT_FALSE(c.Mode_Auto);
    EXPECT_TRUE(c.Couleurs);
    EXPECT_EQ(c.Load_end, "notify-send fini");
    EXPECT_TRUE(c.CheckBoxClose);
    EXPECT_TRUE(c.CheckBoxAutoReport);
    EXPECT_EQ(c.Langue, "english");
    EXPECT_EQ(c.edit_email, "me@x.org");
    EXPECT_EQ(c.MaskEdit1, "s3cret");
    EXPECT_EQ(c.Panel_anal, Biseau::bvLowered);
    EXPECT_TRUE(c.autoana);
    EXPECT_TRUE(c.Check_active_ana);
    EXPECT_FALSE(c.Modelent);
    EXPECT_FALSE(c.SoundOn);
    EXPECT_TRUE(c.UseIe);
    EXPECT_FALSE(c.CheckBoxNavig);
    EXPECT_TRUE(c.UseProxy);
    EXPECT_TRUE(c.pws);
}

TEST_F(Reglages, Check_boxes_need_exactly_1_and_flags_anything_but_0) {
    // Check boxes take only an exact "1": "2" on row g and "yes" on row h leave them off. Flags
    // take anything but "0": "2" on row d turns Mode_Auto on, and "-1" on row e turns Couleurs on.
    // "bvSpace" on row l is neither bevel state, so the panel keeps its default.
    Ecrit_Fichier(conf, "a\t500\r\nb\t0\r\nc\t2\r\nd\t2\r\ne\t-1\r\nf\t\r\ng\t2\r\nh\tyes\r\n"
                        "i\t\r\nj\t\r\nk\t\r\nl\tbvSpace\r\nm\t0\r\nn\t2\r\no\t01\r\np\t2\r\n"
                        "q\t2\r\nr\t0\r\ns\t2\r\nt\t2\r\nu\t1 \r\nv\t+1\r\n");
    C_Config_avance c;
    c.Charge_Reglages(conf);
    EXPECT_TRUE(c.Mode_Auto);
    EXPECT_TRUE(c.Couleurs);
    EXPECT_FALSE(c.CheckBoxClose);
    EXPECT_FALSE(c.CheckBoxAutoReport);
    EXPECT_EQ(c.Panel_anal, Biseau::bvRaised) << "neither state: unchanged";
    EXPECT_FALSE(c.autoana);
    EXPECT_TRUE(c.Check_active_ana);
    EXPECT_FALSE(c.Modelent);
    EXPECT_FALSE(c.SoundOn);
    EXPECT_FALSE(c.UseIe);
    EXPECT_FALSE(c.CheckBoxNavig);
    EXPECT_TRUE(c.UseProxy);
    EXPECT_TRUE(c.pws);
}

TEST_F(Reglages, Saving_writes_22_rows_keeps_the_rest_and_is_stable) {
    // Row 0 holds 400, followed by 21 rows with only a key and a row 22 with three cells.
    Ecrit_Fichier(conf,
                  "Max_Recherche_Global\t400\r\n" + Rangs_Vides(21) + "row 22\tkept\tthird\r\n");
    C_Config_avance c;
    c.Charge_Reglages(conf);
    c.Load_end = "run me";
    c.MaskEdit1 = "hunter2";
    // Saving twice must give identical bytes, and the password typed in clear must not appear in
    // the file.
    c.Sauve_Reglages();
    const QByteArray une = Lit_Fichier(conf);
    c.Sauve_Reglages();
    EXPECT_EQ(Lit_Fichier(conf), une) << "saving twice gives the same file";
    EXPECT_FALSE(une.contains("hunter2"));

    C_Config_avance relu;
    relu.Charge_Reglages(conf);
    // 22 known rows plus the kept row 22. Each known row is rewritten under its canonical key from
    // Cles_Reglages, whatever key the file had.
    ASSERT_EQ(relu.Nombre(), 23);
    for (int r = 0; r < Nb_Reglages; ++r)
        EXPECT_EQ(relu.Lit(r, 0), Cles_Reglages[static_cast<size_t>(r)]) << r;
    // 400 was snapped to 500 on load, so the snapped value is what gets saved.
    EXPECT_EQ(relu.Lit(0, 1), "500") << "400 is saved as 500";
    EXPECT_EQ(relu.Rangee(22), (Ligne{"row 22", "kept", "third"}));
    EXPECT_EQ(relu.MaskEdit1, "hunter2");
    EXPECT_EQ(relu.Lit(12, 1), "0");
    EXPECT_EQ(relu.Lit(17, 1), "0");

    // Each saved row is the key and value padded with empty cells and ends in CRLF.
    const QByteArray attendu_debut = "Max_Recherche_Global\t500\t\t\t\t\t\t\t\t\r\n"
                                     "Tempo_Google\t0\t\t\t\t\t\t\t\t\r\n"
                                     "Id_Periode\t2\t\t\t\t\t\t\t\t\r\n"
                                     "mode auto\t1\t\t\t\t\t\t\t\t\r\n"
                                     "Color_result\t0\t\t\t\t\t\t\t\t\r\n"
                                     "commande\trun me\t\t\t\t\t\t\t\t\r\n";
    EXPECT_TRUE(une.startsWith(attendu_debut));
    EXPECT_TRUE(une.contains("\r\nanaly\tbvRaised\t"));
    EXPECT_TRUE(une.contains("\r\nson RSS\t1\t"));
    EXPECT_TRUE(une.contains("\r\nCheckBoxNavig\t1\t"));

    // A new password is protected anew.
    relu.MaskEdit1 = "other";
    relu.Sauve_Reglages();
    C_Config_avance trois;
    trois.Charge_Reglages(conf);
    EXPECT_EQ(trois.MaskEdit1, "other");
}

TEST_F(Reglages, The_analytics_bevel_row_stays_when_the_panel_is_in_neither_state) {
    // The bevel row is at index 11. When the panel is in neither state, saving leaves the row's
    // stored value as it was.
    Ecrit_Fichier(conf, Rangs_Vides(11) + "analy\tbvLowered\r\n");
    C_Config_avance c;
    c.Charge_Reglages(conf);
    c.Panel_anal = Biseau::bvSpace;
    c.Sauve_Reglages();
    C_Config_avance r;
    r.Charge_Reglages(conf);
    EXPECT_EQ(r.Lit(11, 1), "bvLowered");
}

TEST_F(Reglages, A_password_that_cannot_be_opened_reads_empty) {
    // A value the current key cannot open loads as an empty password and raises no error.
    Ecrit_Fichier(conf, Rangs_Vides(10) + "pwd\tDEADBEEF\r\n");
    C_Config_avance c;
    c.Charge_Reglages(conf);
    EXPECT_TRUE(c.MaskEdit1.isEmpty());

    c.MaskEdit1 = "typed again";
    c.Sauve_Reglages();
    {
        // A nested Cle_Temporaire swaps in an empty key folder, so another user's load cannot open
        // the password. When it goes out of scope the keys are forgotten again, and the outer key
        // is read back from its own folder.
        Cle_Temporaire autre_utilisateur;
        C_Config_avance r;
        r.Charge_Reglages(conf);
        EXPECT_TRUE(r.MaskEdit1.isEmpty());
    }
    C_Config_avance r;
    r.Charge_Reglages(conf);
    EXPECT_EQ(r.MaskEdit1, "typed again");
}

TEST(Reglages_Conseil, Advised_pace_by_number_of_keyword_rows) {
    struct Cas {
        int n;
        const char* texte;
    };
    // Under 50 rows the advice is "0", and exactly 50 gives "1" with no unit. From 51 to 200 rows
    // it is "1s", then one more second for each further 200 rows, up to a cap of "8s". For
    // example, 401 rows give "3s".
    const std::vector<Cas> cas = {
        {0, "0"},     {49, "0"},    {50, "1"},    {51, "1s"},   {99, "1s"},   {100, "1s"},
        {200, "1s"},  {201, "2s"},  {400, "2s"},  {401, "3s"},  {600, "3s"},  {601, "4s"},
        {800, "4s"},  {801, "5s"},  {1000, "5s"}, {1001, "6s"}, {1200, "6s"}, {1201, "7s"},
        {1400, "7s"}, {1401, "8s"}, {9998, "8s"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Delai_Conseil(c.n), QString::fromLatin1(c.texte));
    }
    // The prefix is joined to the advice with one space: 300 rows give "2s".
    EXPECT_EQ(Texte_Delai_Conseil("Conseil :", 300), "Conseil : 2s");
}
