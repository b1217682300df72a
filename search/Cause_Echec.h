#pragma once
// Why a result page could not be fetched: what a run that read no page tells the user.

namespace vantrel {

enum class Cause_Echec {
    Aucune,
    Delai,
    Refus,
    Injoignable,
    Statut_Http,
    Pas_Resultats,
    Proxies,
    Autre
};

} // namespace vantrel
