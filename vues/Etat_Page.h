#pragma once
// What the parts of the statistics page share: the results of the last computation, the
// selected keyword and aggregate, the colouring setting and the language lookup.
#include "stats/Statistiques.h"
#include "stats/Textes_Stats.h"

namespace vantrel {

struct Etat_Page {
    Resultat_Stats res;
    int mot_selectionne = 0;       // `Mot_Selectionne`
    int agregat_selectionne = 0;   // `Agregat_Selectionne`
    bool colorier = false;         // `ColorB`
    bool selection_montree = true; // the selected keyword's row colour (not on report pictures)
    QDate debut;                   // the interval computed
    QDate fin;
    Traduction trad;

    // Row r of `Tableau_Stats`, nullptr outside.
    const Ligne_Stat* Ligne(int r) const {
        if (r < 0 || r >= static_cast<int>(res.Tableau_Stats.size()))
            return nullptr;
        return &res.Tableau_Stats[static_cast<size_t>(r)];
    }
    QString Tr(const char* cle) const { return Traduit(trad, cle); }
};

} // namespace vantrel
