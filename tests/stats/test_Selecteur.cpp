/*
 * Checks the drawing data of the URL box and the interval buttons: number text, offsets and
 * colours for each entry, the empty and Exemple entries, then button captions, widths and left
 * edges laid end to end.
 */
#include "stats/Selecteur.h"

#include "Impression_Qt.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(Dessin_UrlBox, Elements) {
    Dessin_Element d = Dessin_UrlBox(12, "s.com");
    EXPECT_EQ(d.numero, "13");
    EXPECT_EQ(d.x_numero, 2);
    EXPECT_EQ(d.x_texte, 19);
    EXPECT_EQ(d.fond, 15792895u);
    EXPECT_EQ(d.couleur_numero, 10053222u);
    EXPECT_EQ(d.couleur_site, 0u);
    d = Dessin_UrlBox(3, "a.org");
    EXPECT_EQ(d.numero, "4");
    EXPECT_EQ(d.x_numero, 5);
    EXPECT_EQ(d.fond, 16577773u);
    d = Dessin_UrlBox(8, "");
    EXPECT_TRUE(d.vide);
    EXPECT_EQ(d.fond, 15792895u);
    // The site name Exemple gets its own background and text offset, and shows no number.
    d = Dessin_UrlBox(50, "Exemple");
    EXPECT_EQ(d.fond, 13558734u);
    EXPECT_EQ(d.x_texte, 15);
    EXPECT_TRUE(d.numero.isEmpty());
    // Index 9 shows 10, a two-digit number, so it takes the same offset as 13.
    EXPECT_EQ(Dessin_UrlBox(9, "x").x_numero, 2) << "number 10";
}

TEST(Boutons_Intervalles, LegendesLargeursPlaces) {
    auto b = Boutons_Intervalles(1, 100);
    const char* legendes[] = {"  1 ", "  7 jours", "  1 ", "  3 ", "  1 ", "  3 "};
    int gauche = 100;
    for (int i = 0; i < Nb_Intervalles; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b[static_cast<size_t>(i)].legende, legendes[i]);
        // Width is 6 per caption character less 2; for example, nine characters give 52.
        EXPECT_EQ(b[static_cast<size_t>(i)].largeur, 6 * static_cast<int>(strlen(legendes[i])) - 2);
        EXPECT_EQ(b[static_cast<size_t>(i)].gauche, gauche);
        gauche += b[static_cast<size_t>(i)].largeur;
    }
    b = Boutons_Intervalles(5, 0, [](const char* k) { return QString::fromLatin1(k); });
    EXPECT_EQ(b[5].legende, "  3 years");
    EXPECT_EQ(b[5].largeur, 52);
    EXPECT_EQ(Boutons_Intervalles(5, 0)[5].legende, "  3 ans");
    EXPECT_EQ(Boutons_Intervalles(0, 0)[0].legende, "  1 jour");

    // The result is the last pressed index, or -1 when no button is pressed.
    EXPECT_EQ(Bouton_Presse({true, false, true, false, false, false}), 2);
    EXPECT_EQ(Bouton_Presse({false, false, false, false, false, false}), -1);
    EXPECT_EQ(Bouton_Presse({true, false, false, false, false, true}), 5);
}
