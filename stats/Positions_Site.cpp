/*
 * Builds the latest position of each keyword of one site by walking the history from its last row
 * backward. Keywords are matched without regard to case, so a later lookup through Derniere costs
 * one hash search.
 */
#include "stats/Positions_Site.h"

#include "store/Recherche.h"
#include "store/Texte.h"

namespace vantrel {

std::size_t Positions_Site::Hache::operator()(const QByteArray& a) const {
    return Hache_Sans_Casse(a);
}

bool Positions_Site::Egal::operator()(const QByteArray& a, const QByteArray& b) const {
    return Egal_Sans_Casse(a, b);
}

Positions_Site::Positions_Site(const Recherche& h, QByteArrayView site) {
    // Going backward makes the first row met for a keyword its latest one. The find check then
    // skips that keyword's earlier rows.
    for (int i = h.Nombre() - 1; i >= 0; --i) {
        if (!Egal_Sans_Casse(h.Cellule(i, H_Site), site))
            continue;
        const QByteArray mot = h.Cellule(i, H_MotClef).toByteArray();
        if (dernieres_.find(mot) == dernieres_.end())
            dernieres_.emplace(mot, Vers_Entier(h.Cellule(i, H_Position), 0));
    }
}

int Positions_Site::Derniere(QByteArrayView mot) const {
    const auto it = dernieres_.find(mot.toByteArray());
    return it == dernieres_.end() ? 0 : it->second;
}

} // namespace vantrel
