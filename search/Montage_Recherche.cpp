#include "Montage_Recherche.h"

#include "C_Config_avance.h"
#include "C_MotClef.h"
#include "C_URL.h"
#include "Erreurs.h"
#include "Hotes.h"
#include "Recherche.h"
#include "c_Concurrence.h"

namespace vantrel {

struct Montage_Recherche::Possedees {
    C_Config_avance config;
    C_URL sites;
    C_MotClef mots;
    Recherche historique;
    c_Concurrence concurrence;
};

Montage_Recherche::Montage_Recherche(const QString& dossier)
    : possedees_(std::make_unique<Possedees>()), Config(possedees_->config),
      Sites(possedees_->sites), Mots(possedees_->mots), Historique(possedees_->historique),
      Concurrence(possedees_->concurrence) {
    relie();
    // The window's start-up order: settings, proxies and hosts, history, competitors, sites
    // and keywords.
    Config.Charge_Reglages(dossier + QStringLiteral("Conf3.csv"));
    Proxies.Charge(dossier);
    Hotes::Charge(dossier);
    Historique.Charge_Historique(dossier + QStringLiteral("positions.csv"));
    try {
        Concurrence.Charge(dossier);
    } catch (const ErreurFichier& e) {
        // Competitors are a by-product: the positions are searched and written all the same,
        // and a file that could not be read is never written over.
        Concurrence.Table_Conc.Sauve_Auto = false;
        Erreur_Concurrence = e.texte();
    }
    Sites.Charge(dossier + QStringLiteral("URL.csv"));
    Sites.Attache_Sites();
    Mots.Charge(dossier + QStringLiteral("MotClef.csv"));
}

Montage_Recherche::Montage_Recherche(Tables t)
    : Config(t.config), Sites(t.sites), Mots(t.mots), Historique(t.historique),
      Concurrence(t.concurrence) {
    relie();
}

Montage_Recherche::~Montage_Recherche() = default;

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
