#pragma once
// The rules of the site selector: how `UrlBox` draws its items and how the six interval
// buttons label and place themselves.
#include "stats/Grille.h"
#include "stats/Textes_Stats.h"

#include <QByteArrayView>
#include <QString>
#include <array>

namespace vantrel {

// One `UrlBox` item i (offsets from the item's left, top).
struct Dessin_Element {
    Couleur fond = 0;
    Couleur couleur_texte = Texte_Selecteur;
    bool vide = false; // an empty rectangle
    QString numero;    // "1".."50", empty for "Exemple", "Tous" and empty slots
    int x_numero = 0;
    Couleur couleur_numero = Numero_Selecteur;
    int x_texte = 0;
    Couleur couleur_site = 0; // black for a site, the font colour otherwise
};
Dessin_Element Dessin_UrlBox(int i, QByteArrayView texte);

// The interval buttons, in order Pan_1j, Pan_7j, Pan_1m, Pan_3m, Pan_1a, Pan_3a.
constexpr int Nb_Intervalles = 6;
struct Bouton_Intervalle {
    QString legende;
    int gauche = 0;
    int largeur = 0;
};
// Captions, widths and places with button `eclaire` (0..5) highlighted, starting at the
// left of `Pan_1j`.
std::array<Bouton_Intervalle, Nb_Intervalles> Boutons_Intervalles(int eclaire, int gauche_1j,
                                                                  const Traduction& t = {});
// The button highlighted when the mouse leaves: the first pressed one from `Pan_3a` down to
// `Pan_1j`; -1 when none is pressed (captions unchanged).
int Bouton_Presse(const std::array<bool, Nb_Intervalles>& presses);

} // namespace vantrel
