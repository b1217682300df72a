#include "store/Index_Historique.h"

#include "store/Recherche.h"
#include "store/TableauAnsiString.h"

#include <algorithm>
#include <cstring>

namespace vantrel {

namespace {

bool Memes_Octets(QByteArrayView a, const QByteArray& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.constData(), a.size()) == 0;
}

} // namespace

void Index_Historique::Vide() {
    ids_.clear();
    par_site_.clear();
    site_de_.clear();
    echantillons_.clear();
    date_connue_ = false;
    id_lu_ = -1;
    site_lu_.clear();
}

void Index_Historique::Reconstruit(const TableauAnsiString& t) {
    Vide();
    site_de_.reserve(static_cast<size_t>(t.Nombre()));
    Ajoute(t, 0);
}

Index_Historique::Lecture Index_Historique::lit(const TableauAnsiString& t, int ligne) {
    const QByteArrayView date = t.Cellule(ligne, H_Date);
    const bool sans_mot = t.Cellule(ligne, H_MotClef).isEmpty();
    if (date.isEmpty() && sans_mot)
        return {Effacee, true, -1};
    if (!date_connue_ || !Memes_Octets(date, date_lue_)) {
        const QDate d = Lit_Date(date);
        jour_lu_ = d.isValid() ? static_cast<int32_t>(d.toJulianDay()) : Illisible;
        date_lue_ = date.toByteArray();
        date_connue_ = true;
    }
    return {jour_lu_, sans_mot, id_site(t.Cellule(ligne, H_Site))};
}

int32_t Index_Historique::id_site(QByteArrayView site) {
    if (id_lu_ >= 0 && Memes_Octets(site, site_lu_))
        return id_lu_;
    QByteArray cle = site.toByteArray();
    auto [it, nouveau] = ids_.try_emplace(cle, static_cast<int32_t>(par_site_.size()));
    if (nouveau)
        par_site_.emplace_back();
    site_lu_ = std::move(cle);
    id_lu_ = it->second;
    return id_lu_;
}

void Index_Historique::Ajoute(const TableauAnsiString& t, int premiere) {
    const int n = t.Nombre();
    for (int i = premiere; i < n; ++i) {
        const Lecture l = lit(t, i);
        site_de_.push_back(l.site);
        if (l.site >= 0)
            par_site_[static_cast<size_t>(l.site)].push_back({i, l.jour});
        if (i % 10 == 0)
            echantillons_.push_back(l.sans_mot ? Sans_Mot : l.jour);
    }
}

Index_Historique::Entree* Index_Historique::trouve(int32_t site, int ligne) {
    auto& liste = par_site_[static_cast<size_t>(site)];
    const auto it = std::lower_bound(liste.begin(), liste.end(), ligne,
                                     [](const Entree& e, int l) { return e.ligne < l; });
    return it != liste.end() && it->ligne == ligne ? &*it : nullptr;
}

void Index_Historique::Change(const TableauAnsiString& t, int ligne) {
    if (ligne < 0 || ligne >= Nombre())
        return;
    const Lecture l = lit(t, ligne);
    const int32_t avant = site_de_[static_cast<size_t>(ligne)];
    if (ligne % 10 == 0)
        echantillons_[static_cast<size_t>(ligne / 10)] = l.sans_mot ? Sans_Mot : l.jour;
    if (l.site < 0) {
        // Left in its list as deleted: removing it would move the rest of the list.
        if (avant >= 0)
            if (Entree* e = trouve(avant, ligne))
                e->jour = Effacee;
        return;
    }
    if (avant == l.site) {
        if (Entree* e = trouve(avant, ligne)) {
            e->jour = l.jour;
            return;
        }
    } else if (avant >= 0) {
        auto& ancienne = par_site_[static_cast<size_t>(avant)];
        if (Entree* e = trouve(avant, ligne))
            ancienne.erase(ancienne.begin() + (e - ancienne.data()));
    }
    site_de_[static_cast<size_t>(ligne)] = l.site;
    auto& liste = par_site_[static_cast<size_t>(l.site)];
    const auto it = std::lower_bound(liste.begin(), liste.end(), ligne,
                                     [](const Entree& e, int x) { return e.ligne < x; });
    liste.insert(it, Entree{ligne, l.jour});
}

std::span<const Index_Historique::Entree> Index_Historique::Lignes(QByteArrayView site) const {
    const auto it = ids_.find(site.toByteArray());
    if (it == ids_.end())
        return {};
    const auto& liste = par_site_[static_cast<size_t>(it->second)];
    return {liste.data(), liste.size()};
}

} // namespace vantrel
