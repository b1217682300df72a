/*
 * Binds a search set-up to tables loaded elsewhere and links its page object, proxy list and HTTP
 * client to one another, so the run controller built by Liens works over one shared set.
 */
#include "search/Montage_Recherche.h"

#include "app/C_Config_avance.h"
#include "search/c_Concurrence.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Recherche.h"

namespace vantrel {

Montage_Recherche::Montage_Recherche(Tables t)
    : Config(t.config), Sites(t.sites), Mots(t.mots), Historique(t.historique),
      Concurrence(t.concurrence) {
    relie();
}

Montage_Recherche::~Montage_Recherche() = default;

// Page and Proxies are given pointers into this object's own members, so a copy would point at the
// original; the copy operations are deleted.
void Montage_Recherche::relie() {
    Page.Concurrence = &Concurrence;
    Page.Proxies = &Proxies;
    Proxies.Client = &Page.Client;
    // Read at every request: the configuration tab may change them during a run.
    const C_Config_avance* config = &Config;
    Page.Options = [config] {
        return Options_Requete{config->UseIe, config->UseProxy, config->pws};
    };
}

c_Lance_recherche::Liens Montage_Recherche::Liens(Affichage_Recherche& vue) {
    return {Page, Historique, Mots, Sites, Concurrence, Config, vue};
}

} // namespace vantrel
