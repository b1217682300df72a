// Result pages of any bytes: the first byte picks the markup and the start offset, the
// rest is the page; the cleaners get the same bytes.
#include "search/C_Charge_Valeurs_http.h"
#include "search/c_Concurrence.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static c_Concurrence conc;
    C_Charge_Valeurs_http p;
    p.Concurrence = &conc;
    const auto choix = data[0];
    p.Decoupe.Remplit(static_cast<Route_Marqueurs>(choix & 3));
    const QByteArrayView page(reinterpret_cast<const char*>(data + 1),
                              static_cast<qsizetype>(size - 1));
    const int debut = (choix >> 2) * 100;
    p.Aucun_Resultat(page);
    const int rang = p.Analyse_Page(page, ".test", "k", debut);
    if (rang < 0 || (rang > 0 && (rang <= debut || rang > debut + p.Nb_Entrees)) ||
        p.Nb_Entrees > C_Charge_Valeurs_http::Max_Entrees)
        std::abort();
    if (!p.Nb_Resultats.isEmpty()) {
        for (char c : p.Nb_Resultats)
            if (c < '0' || c > '9')
                std::abort();
    }
    p.Nettoie_URL(page);
    p.Nettoie_Nombre(page);
    conc.Table_Conc.Vide();
    return 0;
}
