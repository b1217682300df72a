/*
 * Checks the summary table cells: aggregate cells with their text, colour, arrow image and
 * offsets, and the row colours; then the competitors list for a keyword and day, with rank change
 * and page-rank lookups, followed by competitor colours, evolution cells and two-line text
 * wrapping.
 */
#include "stats/Tables_Resume.h"
#include "store/TableauAnsiString.h"

#include "Impression_Qt.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(TabMoyenne, CellulesDesAgregats) {
    struct Cas {
        const char* nom;
        int q;
        int colonne;
        Ligne_Agregat a;
        const char* texte;
        Couleur couleur;
        Image_Cellule image;
    };
    const Ligne_Agregat tp{"[Total_position]", "1075", "3333", "980", "3"};
    const Ligne_Agregat mp{"[Moyenne_position]", "268", "-5", "200", "4"};
    const Ligne_Agregat te{"[Total_evolution]", "-4", "-6", "-4", "5"};
    const Ligne_Agregat me{"[Moyenne_evolution]", "0", "0", "2", "6"};
    const Ligne_Agregat pe{"[Moyenne_pond_evolution]", "125", "-37", "-5", "7"};
    // Evolution shows its absolute value with an arrow. For [Moyenne_position], −5 reads 5 with
    // the down image, while for [Total_evolution] −6 reads 6 with the up image. Per mille cells
    // show value / 10 as a percentage.
    const std::vector<Cas> cas = {
        {"name", 0, 1, tp, "Somme des positions", 4456448, Image_Cellule::Aucune},
        {"current", 0, 2, tp, "1075", 4456448, Image_Cellule::Aucune},
        {"single point", 0, 3, tp, "?", 7864320, Image_Cellule::Aucune},
        {"position worse", 1, 3, mp, "5", 120, Image_Cellule::PetitDown},
        {"evolution sum rose", 2, 3, te, "6", 30720, Image_Cellule::PetitUp},
        {"unchanged", 3, 3, me, "0", 7864320, Image_Cellule::PetitEgal},
        {"per mille current", 4, 2, pe, "12.5 %", 4456448, Image_Cellule::Aucune},
        {"per mille evolution", 4, 3, pe, "3.7 %", 30720, Image_Cellule::PetitUp},
        {"per mille best", 4, 4, pe, "-0.5 %", 4456448, Image_Cellule::Aucune},
        {"best", 1, 4, mp, "200", 4456448, Image_Cellule::Aucune},
        {"empty row", 1, 2, Ligne_Agregat{}, "", 4456448, Image_Cellule::Aucune},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Contenu_Cellule r = Cellule_Moyenne(c.q, c.colonne, c.a);
        EXPECT_EQ(r.texte, QString::fromUtf8(c.texte));
        EXPECT_EQ(r.couleur_texte, c.couleur);
        EXPECT_EQ(r.image, c.image);
    }
    const Ligne_Agregat te_inconnu{"[Total_evolution]", "-4", "3333", "-4", "5"};
    // A 3333 evolution reads ? on an evolution aggregate as well as on a position one.
    EXPECT_EQ(Cellule_Moyenne(2, 3, te_inconnu).texte, "?");
    EXPECT_EQ(Cellule_Moyenne(2, 3, te).x_texte, 32);
    EXPECT_EQ(Cellule_Moyenne(2, 3, te).x_image, 12);
    // The optional translator receives the caption key, and returning the key shows it unchanged.
    EXPECT_EQ(Cellule_Moyenne(4, 1, pe, [](const char* k) { return QString::fromLatin1(k); }).texte,
              "relative average");

    EXPECT_EQ(Couleur_Moyenne(0, 2), 16577773u);
    EXPECT_EQ(Couleur_Moyenne(1, 2), 15792895u);
    EXPECT_EQ(Couleur_Moyenne(2, 2), 13558734u);
}

namespace {

// Appends competitor rows of day, rank, URL, keyword, a title built from the URL, fixed text and
// an optional page rank.
struct Conc {
    TableauAnsiString t;
    Conc& ligne(const char* jour, const char* rang, const char* url, const char* mot,
                const char* pr = "") {
        t.Ajoute(Ligne{jour, rang, url, mot, QByteArray("titre ") + url, "texte", pr});
        return *this;
    }
};

} // namespace

TEST(Remplit_Concurrents, ListeDuJourEtEvolution) {
    Conc c;
    c.ligne("12/03", "5", "a.com", "k").ligne("12/03", "9", "z.com", "j");
    c.ligne("13/03", "1", "a.com", "k").ligne("13/03", "2", "b.com", "k");
    c.ligne("13/03", "1", "x.com", "autre");
    c.ligne("14/03", "1", "B.com", "K").ligne("14/03", "3", "a.com", "k");
    c.ligne("14/03", "2", "c.com", "k").ligne("14/03", "4", "z.com", "j");
    c.ligne("14/03", "1", "a.com", "autre");
    const QDate jour(2026, 3, 14);

    // Rows follow table order, and evolution is the previous day's rank minus today's: b.com going
    // 2 → 1 gives 1, a.com going 1 → 3 gives −2.
    auto l = Remplit_Concurrents(c.t, "k", jour);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], (Ligne_Concurrent{"1", "B.com", "1", "titre B.com", "texte", "", ""}))
        << "2 yesterday, 1 today; URL and keyword ignore case";
    EXPECT_EQ(l[1][2], "-2");
    EXPECT_EQ(l[2][2], "") << "not listed the day before";

    l = Remplit_Concurrents(c.t, "j", jour);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0][2], "5") << "reference: the latest earlier day with rows for the keyword";

    EXPECT_TRUE(Remplit_Concurrents(c.t, "k", QDate(2026, 3, 15)).empty()) << "no search today";
    EXPECT_TRUE(Remplit_Concurrents(c.t, "rien", jour).empty());
}

TEST(Remplit_Concurrents, PageRanksDemandes) {
    Conc c;
    c.ligne("14/03", "1", "a.com", "k").ligne("14/03", "2", "b.com", "k", "6");
    c.ligne("14/03", "3", "c.com", "k").ligne("14/03", "4", "d.com", "k");
    c.t.Ecrit("vieux", 0, 7);
    QByteArrayList demandes;
    // Only rows without a stored page rank are looked up. b.com keeps 6, and once c.com gets no
    // value, d.com is not asked.
    auto l = Remplit_Concurrents(c.t, "k", QDate(2026, 3, 14),
                                 [&](QByteArrayView url) -> std::optional<int> {
                                     demandes << url.toByteArray();
                                     if (demandes.size() == 2)
                                         return std::nullopt; // the user moved on
                                     return 3;
                                 });
    EXPECT_EQ(demandes, (QByteArrayList{"a.com", "c.com"}));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0][5], "3");
    EXPECT_EQ(l[0][6], "");
    EXPECT_EQ(c.t.Lit(0, 6), "3") << "kept in the competitors table";
    EXPECT_EQ(c.t.Lit(0, 7), "");
    EXPECT_EQ(l[1][5], "6");
    EXPECT_EQ(l[2][5], "");
    EXPECT_EQ(c.t.Lit(3, 6), "");
}

TEST(TabConc, CouleursEvolutionEtTexte) {
    const Ligne_Concurrent site{"7", "s.com/p"};
    // The row matching the site's rank gets its own background, and a last argument of 0 changes
    // it. Other rows alternate by index.
    EXPECT_EQ(Couleur_Concurrent(0, site, "7", -1), 13558734u) << "the site's own entry";
    EXPECT_EQ(Couleur_Concurrent(1, site, "8", -1), 15792895u);
    EXPECT_EQ(Couleur_Concurrent(2, site, "8", -1), 16577773u);
    EXPECT_EQ(Couleur_Concurrent(0, site, "7", 0), 12632284u);

    const struct {
        const char* e;
        const char* texte;
        Image_Cellule image;
        int x_image;
    } cas[] = {{"", "", Image_Cellule::PetitUp, 32},
               {"x", "", Image_Cellule::PetitUp, 32},
               {"3", "3", Image_Cellule::PetitUp, 12},
               {"-2", "2", Image_Cellule::PetitDown, 12},
               {"0", "0", Image_Cellule::PetitEgal, 12}};
    // Empty or unreadable evolution shows no text, with the image at 32. Otherwise it shows the
    // absolute value with an up, down or equal image at 12.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.e);
        Ligne_Concurrent l;
        l[2] = c.e;
        const Contenu_Cellule r = Evolution_Concurrent(l);
        EXPECT_EQ(r.texte, c.texte);
        EXPECT_EQ(r.image, c.image);
        EXPECT_EQ(r.x_image, c.x_image);
        EXPECT_EQ(r.couleur_texte, 30720u);
    }

    QString texte;
    for (int i = 0; i < 20; ++i)
        texte += QStringLiteral("mot%1 ").arg(i, 5, 10, QLatin1Char('0')); // 9 characters each
    // Words of nine characters put the last space within 100 characters at position 99. A text
    // with no spaces leaves the first line empty.
    texte = texte.left(150);
    const QStringList deux = Lignes_Texte_Concurrent(texte);
    ASSERT_EQ(deux.size(), 2);
    EXPECT_EQ(deux[0], texte.left(99)) << "cut after the last space within 100 characters";
    EXPECT_EQ(deux[0] + deux[1], texte);
    EXPECT_EQ(Lignes_Texte_Concurrent(QString(120, QLatin1Char('x'))),
              (QStringList{QString(), QString(120, QLatin1Char('x'))}));
    EXPECT_EQ(Lignes_Texte_Concurrent(QStringLiteral("court")), QStringList{"court"});
}
