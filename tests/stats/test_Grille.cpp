/*
 * Checks the grid helpers of the statistics view through table-driven cases. They cover the colour
 * of a row from its position, each cell's text, offset, colour and picture, thousands grouping,
 * header-click sorting with its per-column direction and scroll target, and first-letter search.
 * They also cover the URL panel's texts and placement and the grid's size and map offsets. Rows
 * come from Rangee, which fills the main fields with defaults, so each case states only what it
 * varies. Mots reduces a sorted table to its keywords for order checks.
 */
#include "stats/Grille.h"

#include "Impression_Qt.h"
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <string>

using namespace vantrel;

namespace {

// Defaults are evolution "0", best "1001", number "0" and record "0"; the cases below show that a
// best of 1001 is displayed as "-".
Ligne_Stat Rangee(const char* mot, const char* pos, const char* evo = "0",
                  const char* best = "1001", const char* numero = "0", const char* record = "0") {
    Ligne_Stat l;
    l[Stat_Mot] = mot;
    l[Stat_Position] = pos;
    l[Stat_Evolution] = evo;
    l[Stat_Meilleur] = best;
    l[Stat_Numero] = numero;
    l[Stat_Record] = record;
    return l;
}

// Keeps each row's keyword in row order, so the result of a sort can be compared as a single
// vector.
std::vector<QByteArray> Mots(const std::vector<Ligne_Stat>& l) {
    std::vector<QByteArray> m;
    for (const auto& r : l)
        m.push_back(r[Stat_Mot]);
    return m;
}

} // namespace

// Positions fall into bands whose bounds are tested on both sides (3/4, 10/11, 20/21, 50/51,
// 100/101). The row index matters only in some bands: "51" differs between rows 0 and 1, while
// "10" on row 1 equals "4" on row 0. The text "abc" lands with the positions above 100.
TEST(Couleur_Ligne, CouleursDesPositions) {
    const struct {
        const char* pos;
        int r;
        Couleur attendue;
    } cas[] = {
        {"3", 0, 16579821},    {"-2", 0, 16579821},  {"4", 0, 16575996},   {"10", 1, 16575996},
        {"11", 0, 15596796},   {"20", 0, 15596796},  {"21", 0, 15592956},  {"50", 0, 15592956},
        {"51", 0, 15792895},   {"51", 1, 16577773},  {"100", 0, 15792895}, {"101", 0, 16575981},
        {"1100", 0, 16575981}, {"abc", 0, 16575981},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.pos) + " row " + std::to_string(c.r));
        // The row number 9 never equals the selected number 0, so only the position and the row
        // index decide the colour here.
        EXPECT_EQ(Couleur_Ligne(c.r, Rangee("k", c.pos, "0", "1", "9"), true, 0), c.attendue);
    }
    // With colouring off, position "3" on row 1 gets the same value that "51" gave on row 1 above.
    EXPECT_EQ(Couleur_Ligne(1, Rangee("k", "3"), false, 5), 16577773u) << "colouring off";
    // A row whose number equals the last argument takes the selection colour, with colouring on or
    // off and even for position 1100.
    EXPECT_EQ(Couleur_Ligne(2, Rangee("k", "3", "0", "1", "4"), true, 4), Couleur_Selection);
    EXPECT_EQ(Couleur_Ligne(3, Rangee("k", "1100", "0", "1", "4"), false, 4), Couleur_Selection);
}

// Column 2 shows only a marker picture chosen from the URL number. Column 3 shows a star when the
// position equals the best, a full star if the record flag is set. Column 4 shows the evolution
// without its sign, with an arrow, and 3333 displayed as "?".
TEST(Cellule_Grille, TextesEtImages) {
    struct Cas {
        const char* nom;
        int colonne;
        Ligne_Stat ligne;
        const char* texte;
        int x;
        Couleur couleur;
        Image_Cellule image;
    };
    // These rows start from a plain row and set only the field under test.
    Ligne_Stat resultats = Rangee("k", "5");
    resultats[Stat_Resultats] = "123456789";
    Ligne_Stat url = Rangee("k", "5");
    url[Stat_Num_Url] = "3";
    Ligne_Stat url12 = Rangee("k", "5");
    url12[Stat_Num_Url] = "12";
    // Expected x offsets depend on the column: 7, 10, 32 or 13 here. An empty keyword blanks the
    // cell: the last case has an evolution of -3 yet gets no text, offset 0 and no picture.
    const std::vector<Cas> cas = {
        {"keyword", 1, Rangee("été", "5"), "été", 7, 4456448, Image_Cellule::Aucune},
        {"marker", 2, url, "", 7, 4456448, Image_Cellule::Link3},
        {"marker 12 has no picture", 2, url12, "", 7, 4456448, Image_Cellule::Aucune},
        {"record star", 3, Rangee("k", "7", "0", "7", "0", "1"), "7", 10, 4456448,
         Image_Cellule::Star},
        {"silver star", 3, Rangee("k", "7", "0", "7", "0", "0"), "7", 10, 4456448,
         Image_Cellule::Silver_Star},
        {"not found", 3, Rangee("k", "1100", "0", "1001"), "-", 10, 4456448, Image_Cellule::Aucune},
        {"not better", 3, Rangee("k", "9", "0", "7"), "9", 10, 4456448, Image_Cellule::Aucune},
        {"down", 4, Rangee("k", "5", "-12"), "12", 32, 120, Image_Cellule::PetitDown},
        {"up", 4, Rangee("k", "5", "4"), "4", 32, 30720, Image_Cellule::PetitUp},
        {"unknown", 4, Rangee("k", "5", "3333"), "?", 32, 7864320, Image_Cellule::PetitUp},
        {"equal", 4, Rangee("k", "5", "0"), "0", 32, 7864320, Image_Cellule::PetitEgal},
        {"best", 5, Rangee("k", "5", "0", "3"), "3", 10, 4456448, Image_Cellule::Aucune},
        {"best never", 5, Rangee("k", "5", "0", "1001"), "-", 10, 4456448, Image_Cellule::Aucune},
        {"results right-aligned", 6, resultats, "123.456.789", 13, 4456448, Image_Cellule::Aucune},
        {"number", 7, Rangee("k", "5", "0", "1", "4"), "5", 7, 4456448, Image_Cellule::Aucune},
        {"empty row", 4, Rangee("", "5", "-3"), "", 0, 4456448, Image_Cellule::Aucune},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ligne_Stat l = c.ligne;
        l[Stat_Mot] = QString::fromUtf8(l[Stat_Mot]).toLatin1(); // files are Windows-1252
        const Contenu_Cellule r = Cellule_Grille(c.colonne, l);
        EXPECT_EQ(r.texte, QString::fromUtf8(c.texte));
        EXPECT_EQ(r.x_texte, c.x);
        EXPECT_EQ(r.couleur_texte, c.couleur);
        EXPECT_EQ(r.image, c.image);
    }
    // Only the results column is checked for the smaller font size 8. Only the star and arrow
    // cases are checked for the picture's x: 42 beside the star, 12 beside the arrow.
    EXPECT_EQ(Cellule_Grille(6, resultats).taille_police, 8);
    EXPECT_EQ(Cellule_Grille(3, Rangee("k", "7", "0", "7", "0", "1")).x_image, 42);
    EXPECT_EQ(Cellule_Grille(4, Rangee("k", "5", "-12")).x_image, 12);
}

// Digits are grouped with dots every three places from the right. Texts that are not a positive
// number, including "0" and "-5", give an empty string, and "1.5e3" reads as 1500. The 14-digit
// value gets only three dots, keeping its first five digits together.
TEST(Groupe_Milliers, Groupes) {
    const std::pair<const char*, const char*> cas[] = {
        {"123456789", "123.456.789"},
        {"1000", "1.000"},
        {"1000000", "1.000.000"},
        {"999", "999"},
        {"", ""},
        {"1005000", "1.005.000"},
        {"23400", "23.400"},
        {"1234567890", "1.234.567.890"},
        {"abc", ""},
        {"0", ""},
        {"1.5e3", "1.500"},
        {"12000000000000", "12000.000.000.000"},
        {"-5", ""},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(Groupe_Milliers(texte), QString::fromLatin1(attendu)) << texte;
}

TEST(Clic_Entete, SensParColonne) {
    QCollator col{QLocale(QLocale::French)};
    col.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<Ligne_Stat> l = {Rangee("a", "5", "2", "1", "0"),
                                 Rangee("b", "1100", "-3", "1", "1"),
                                 Rangee("c", "12", "3333", "1", "2")};
    Etat_Tri etat;
    // The first click sorts descending ("1100" first) and reports sens -1. Row 1 is current
    // because the selected number 2 belongs to "c", now second.
    Resultat_Clic_Entete r = Clic_Entete(l, etat, Stat_Position, 2, col);
    EXPECT_EQ(Mots(l), (std::vector<QByteArray>{"b", "c", "a"})) << "first click: worst first";
    EXPECT_EQ(r.sens, -1);
    EXPECT_EQ(r.ligne_courante, 1);
    EXPECT_EQ(r.ligne_haut, 0);
    // A second click on the same column reverses its order.
    Clic_Entete(l, etat, Stat_Position, 2, col);
    EXPECT_EQ(Mots(l), (std::vector<QByteArray>{"a", "c", "b"}));
    // Evolution values 3333, 2 and -3 sort numerically, descending on a first click. Only the
    // clicked column keeps a shown direction in affiche, while sens still remembers position's
    // last direction.
    r = Clic_Entete(l, etat, Stat_Evolution, 2, col);
    EXPECT_EQ(Mots(l), (std::vector<QByteArray>{"c", "a", "b"})) << "3333 sorts as a number";
    EXPECT_EQ(etat.affiche[Stat_Evolution], -1);
    EXPECT_EQ(etat.affiche[Stat_Position], 0);
    EXPECT_EQ(etat.sens[Stat_Position], 1) << "each header keeps its own direction";

    // Empty cells count -1.
    l[0][Stat_Num_Url] = "1";
    // The indices refer to the current order c, a, b: c gets 1, b gets 0 and a, left empty, counts
    // -1. The first click on this column therefore gives c, b, a.
    l[2][Stat_Num_Url] = "0";
    Clic_Entete(l, etat, Stat_Num_Url, 0, col);
    EXPECT_EQ(Mots(l), (std::vector<QByteArray>{"c", "b", "a"}));
}

TEST(Clic_Entete, MotsSansCasse) {
    // The default locale is process-wide, so the test restores it to C at its end.
    QLocale::setDefault(QLocale(QLocale::French));
    QCollator col{QLocale(QLocale::French)};
    col.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<Ligne_Stat> l = {
        Rangee("zèbre", "1", "0", "1", "0"), Rangee("Eau", "1", "0", "1", "1"),
        Rangee("eau", "1", "0", "1", "2"), Rangee("île", "1", "0", "1", "3")};
    for (auto& r : l)
        r[Stat_Mot] = QString::fromUtf8(r[Stat_Mot]).toLatin1();
    Etat_Tri etat;
    // Two clicks give ascending order. The collator ignores case and sorts "île" by its base
    // letter, between "eau" and "zèbre".
    Clic_Entete(l, etat, Stat_Mot, 0, col);
    Clic_Entete(l, etat, Stat_Mot, 0, col);
    std::vector<QByteArray> attendu = {"eau", "Eau", "île", "zèbre"};
    for (auto& m : attendu)
        m = QString::fromUtf8(m).toLatin1();
    EXPECT_EQ(Mots(l), attendu) << "ascending, letter case ignored";
    QLocale::setDefault(QLocale::c());
}

// The order of the exchange sort, ties included, against the procedure done row by row.
TEST(Clic_Entete, MemeOrdreQueLeTriParEchange) {
    // The fixed seed makes all 20 trials repeatable.
    QCollator col{QLocale::c()};
    QRandomGenerator g(42);
    for (int essai = 0; essai < 20; ++essai) {
        const int n = 1 + static_cast<int>(g.bounded(40));
        std::vector<Ligne_Stat> l;
        for (int i = 0; i < n; ++i) {
            const int v = static_cast<int>(g.bounded(6));
            // Values 0 to 4 create many ties, and v == 5 leaves the position empty, which counts
            // as -1. Stat_Numero records each row's original index so the two orders can be
            // compared exactly.
            Ligne_Stat r = Rangee("k", v == 5 ? "" : QByteArray::number(v).constData());
            r[Stat_Numero] = QByteArray::number(i);
            l.push_back(r);
        }
        for (const int sens : {-1, 1}) {
            std::vector<Ligne_Stat> ref = l;
            auto val = [](const Ligne_Stat& r) {
                return r[Stat_Position].isEmpty() ? -1.0 : r[Stat_Position].toDouble();
            };
            // The reference is a swap-based exchange sort, which is not stable, so matching it
            // checks the exact placement of tied rows.
            for (int i = 0; i + 1 < n; ++i)
                for (int j = i + 1; j < n; ++j)
                    if (sens < 0 ? val(ref[i]) < val(ref[j]) : val(ref[i]) > val(ref[j]))
                        std::swap(ref[i], ref[j]);
            std::vector<Ligne_Stat> t = l;
            Etat_Tri etat;
            // A click flips the stored direction, so storing -sens makes this one click sort in
            // direction sens.
            etat.sens[Stat_Position] = -sens;
            Clic_Entete(t, etat, Stat_Position, 0, col);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(t[i][Stat_Numero], ref[i][Stat_Numero])
                    << "trial " << essai << " row " << i;
        }
    }
}

TEST(Clic_Entete, DefilementVersLeMotSelectionne) {
    QCollator col{QLocale::c()};
    const struct {
        int n;
        int selectionne; // Stat_Numero, sorted ascending by number
        int courante;
        int haut;
    } cas[] = {{8, 6, 6, 1}, {8, 2, 2, 2}, {3, 2, 2, 0}, {5, 4, 4, -1}, {8, 99, 0, 0}};
    for (const auto& c : cas) {
        // The trace key is n * 100 + selected, for example 806 for the first case.
        SCOPED_TRACE(c.n * 100 + c.selectionne);
        std::vector<Ligne_Stat> l;
        for (int i = 0; i < c.n; ++i)
            l.push_back(Rangee("k", "1", "0", "1", QByteArray::number(i).constData()));
        Etat_Tri etat;
        // Storing -1 makes the click sort ascending by number.
        etat.sens[Stat_Numero] = -1;
        const Resultat_Clic_Entete r = Clic_Entete(l, etat, Stat_Numero, c.selectionne, col);
        EXPECT_EQ(r.ligne_courante, c.courante);
        EXPECT_EQ(r.ligne_haut, c.haut);
    }
}

TEST(Recherche_Lettre, PremiereLettre) {
    std::vector<Ligne_Stat> l = {Rangee("Zèbre", "1"), Rangee("été", "1"), Rangee("Eau", "1"),
                                 Rangee("", "1")};
    for (auto& r : l)
        r[Stat_Mot] = QString::fromUtf8(r[Stat_Mot]).toLatin1();
    const QLocale fr(QLocale::French);
    // The search starts at the row after the current one and wraps around. It compares the typed
    // letter, ignoring case, with each keyword's first letter with its accent folded; the empty
    // keyword of row 3 never matches.
    EXPECT_EQ(Recherche_Lettre(l, 0, "e", fr), 1) << "É folds to E";
    EXPECT_EQ(Recherche_Lettre(l, 1, "e", fr), 2);
    EXPECT_EQ(Recherche_Lettre(l, 2, "E", fr), 1) << "wraps to the top";
    EXPECT_EQ(Recherche_Lettre(l, 2, "z", fr), 0);
    EXPECT_EQ(Recherche_Lettre(l, 2, "q", fr), 2) << "no match keeps the row";
    // An accented typed letter cannot equal any folded first letter, so the row stays at 0.
    EXPECT_EQ(Recherche_Lettre(l, 0, QString::fromUtf8("é"), fr), 0)
        << "the typed character itself is not folded";
}

TEST(Panneau_Url, TextesEtPlace) {
    Ligne_Stat l = Rangee("k", "5");
    l[Stat_Url] = "http://s.com/a";
    l[Stat_Num_Url] = "2";
    // With only a current URL, the previous text is empty, the curve is hidden and the marker
    // comes from the URL number 2.
    Textes_Panneau_Url t = Panneau_Url(l);
    EXPECT_EQ(t.actuel, "Actuel : http://s.com/a");
    EXPECT_TRUE(t.precedent.isEmpty());
    EXPECT_FALSE(t.montre_courbe_r);
    EXPECT_EQ(t.marqueur, Image_Cellule::Link2);
    l[Stat_Url_Precedente] = "http://s.com/long-previous";
    // The callback returns its key unchanged, so the labels appear exactly as the keys "Actual"
    // and "Previous".
    t = Panneau_Url(l, [](const char* k) { return QString::fromLatin1(k); });
    EXPECT_EQ(t.actuel, "Actual : http://s.com/a");
    EXPECT_EQ(t.precedent, "Previous : http://s.com/long-previous");
    EXPECT_TRUE(t.montre_courbe_r);
    const Place_Panneau_Url p = Place_Panneau(t, 250, 45, 10, 30);
    // 302 is 6 per character of the 37-character previous line, plus 80. The left edge is 250 + 10
    // - 100 * 2 + 32 = 92, using integer division of 302 by 3.
    EXPECT_EQ(p.largeur, 6 * 37 + 80);
    EXPECT_EQ(p.gauche, 250 + 10 - (302 / 3) * 2 + 32);
    EXPECT_EQ(p.haut, 103);
    EXPECT_EQ(p.gauche_courbes, 302 - 30 - 5);

    std::vector<Ligne_Stat> lignes(6, Rangee("k", "5"));
    lignes[4] = l;
    // With y 45 and last argument 2, the point falls on row 4, the only row with a URL. x 233 and
    // 274 fall outside the column, y 25 reaches a row without a URL and y 200 passes the sixth
    // row; each gives -1.
    EXPECT_EQ(Ligne_Panneau_Url(lignes, 250, 45, 2), 4);
    EXPECT_EQ(Ligne_Panneau_Url(lignes, 233, 45, 2), -1) << "left of the URL column";
    EXPECT_EQ(Ligne_Panneau_Url(lignes, 274, 45, 2), -1);
    EXPECT_EQ(Ligne_Panneau_Url(lignes, 250, 25, 2), -1) << "row without URL";
    EXPECT_EQ(Ligne_Panneau_Url(lignes, 250, 200, 2), -1) << "below the last row";
}

TEST(Grille, TailleEtCartes) {
    // At a fixed 800, 10 gives a 585 by 200 grid and 30 gives 603 by 436. Map 0 sits at (4, 0) and
    // map 51 at negative offsets.
    EXPECT_EQ(Taille_De_Grille(800, 10).hauteur, 200);
    EXPECT_EQ(Taille_De_Grille(800, 10).largeur, 585);
    EXPECT_EQ(Taille_De_Grille(800, 30).hauteur, 436);
    EXPECT_EQ(Taille_De_Grille(800, 30).largeur, 603);
    EXPECT_EQ(Montre_Carte(0).gauche, 4);
    EXPECT_EQ(Montre_Carte(0).haut, 0);
    EXPECT_EQ(Montre_Carte(51).gauche, -696);
    EXPECT_EQ(Montre_Carte(51).haut, -350);
}
