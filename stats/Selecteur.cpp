/*
 * Computes drawing data for the site selector items and the layout of the six interval buttons.
 * Colours and offsets depend on the item index. The button captions set their widths, which chain
 * the buttons left to right.
 */
#include "stats/Selecteur.h"

#include "store/Texte.h"

namespace vantrel {

Dessin_Element Dessin_UrlBox(int i, QByteArrayView texte) {
    Dessin_Element d;
    // Odd items are pale blue and even ones ivory. An empty text stops here with only the
    // background.
    d.fond = i % 2 != 0 ? Fond_Bleu_Pale : Fond_Ivoire;
    if (texte.isEmpty()) {
        d.vide = true;
        return d;
    }
    // Items from 50 on take the selection colour with no number, and the site uses the item's text
    // colour.
    if (i >= 50) {
        d.fond = Couleur_Selection;
        d.x_texte = 15;
        d.couleur_site = d.couleur_texte;
        return d;
    }
    d.numero = QString::number(i + 1);
    // One-digit numbers start further right: "9" at 5, "10" at 2.
    d.x_numero = i + 1 <= 9 ? 5 : 2;
    d.x_texte = 19;
    d.couleur_site = Texte_Noir;
    return d;
}

std::array<Bouton_Intervalle, Nb_Intervalles> Boutons_Intervalles(int eclaire, int gauche_1j,
                                                                  const Traduction& t) {
    static const char* const numeros[Nb_Intervalles] = {"  1 ", "  7 ", "  1 ",
                                                        "  3 ", "  1 ", "  3 "};
    static const char* const unites[Nb_Intervalles] = {"day",    "days", "month",
                                                       "months", "year", "year"};
    std::array<Bouton_Intervalle, Nb_Intervalles> b;
    int gauche = gauche_1j;
    for (int i = 0; i < Nb_Intervalles; ++i) {
        Bouton_Intervalle& x = b[static_cast<size_t>(i)];
        x.legende = QString::fromLatin1(numeros[i]);
        if (i == eclaire) {
            x.legende += Traduit(t, unites[i]);
            // After translation, the last unit gets a plural "s".
            if (i == 5)
                x.legende += QLatin1Char('s');
        }
        // Six pixels per character less 2: "  1 day" (7 characters) gives 40. Each button starts
        // where the previous one ends.
        x.largeur = 6 * static_cast<int>(x.legende.size()) - 2;
        x.gauche = gauche;
        gauche += x.largeur;
    }
    return b;
}

int Bouton_Presse(const std::array<bool, Nb_Intervalles>& presses) {
    // Scanning from the last button down makes the highest pressed index win.
    for (int i = Nb_Intervalles - 1; i >= 0; --i)
        if (presses[static_cast<size_t>(i)])
            return i;
    return -1;
}

} // namespace vantrel
