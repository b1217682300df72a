/*
 * Maps the English keys of the statistics views to their French texts through a fixed table
 * searched in order.
 */
#include "stats/Textes_Stats.h"

#include <cstring>

namespace vantrel {

QString Texte_Francais(const char* cle) {
    static const struct {
        const char* cle;
        const char* texte;
    } table[] = {
        {"positions sum", "Somme des positions"},
        {"average positions", "Moyenne des positions"},
        {"evolution sum", "Somme des évolutions"},
        {"average evolution", "Moyenne des évolutions"},
        {"relative average", "Moyenne relative des évolutions"},
        {"Best", "Meilleur"},
        {"Average", "Moyenne"},
        {"actual", "actuel"},
        {"previous", "précedant"},
        {"day", "jour"},
        {"days", "jours"},
        {"month", "mois"},
        {"months", "mois"},
        {"year", "an"},
        {"See statistics", "Voir les statistiques : globales / par mots clés"},
        {"Keyword", "Mots clés"},
        {"Statitic type", "Type de statitiques "},
        {"visits axis", "visites"},
    };
    // Linear scan with an exact, case-sensitive strcmp: "best" does not match "Best" and comes
    // back unchanged as its own text.
    for (const auto& e : table)
        if (std::strcmp(e.cle, cle) == 0)
            return QString::fromUtf8(e.texte);
    return QString::fromUtf8(cle);
}

} // namespace vantrel
