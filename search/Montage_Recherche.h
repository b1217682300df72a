#pragma once
// Everything a search run needs, wired once: the tables it reads and writes, the search
// page object with its proxy list, HTTP client and request options, and the host overrides.
// It works over tables loaded elsewhere: the opened program folder (programme/) makes one
// over its tables; the window hands over the tables its start-up sequence has loaded.
#include "search/C_Charge_Valeurs_http.h"
#include "search/C_proxy.h"
#include "search/c_Lance_recherche.h"

#include <QString>

namespace vantrel {

class C_Config_avance;
class C_MotClef;
class C_URL;
class Recherche;
class c_Concurrence;

class Montage_Recherche {
public:
    struct Tables {
        C_Config_avance& config;
        C_URL& sites;
        C_MotClef& mots;
        Recherche& historique;
        c_Concurrence& concurrence;
    };

    // Loads nothing.
    explicit Montage_Recherche(Tables tables);
    ~Montage_Recherche();
    Montage_Recherche(const Montage_Recherche&) = delete;
    Montage_Recherche& operator=(const Montage_Recherche&) = delete;

    C_Config_avance& Config;
    C_URL& Sites;
    C_MotClef& Mots;
    Recherche& Historique;
    c_Concurrence& Concurrence;
    C_Charge_Valeurs_http Page;
    C_proxy Proxies;
    // Why "Concurrence.csv" could not be read (then it is never written); empty when it was.
    QString Erreur_Concurrence;

    // What a run controller over this set-up shows its progress to.
    c_Lance_recherche::Liens Liens(Affichage_Recherche& vue);

private:
    void relie();
};

} // namespace vantrel
