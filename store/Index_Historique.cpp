/*
 * Builds and keeps the per-site index of the history table. lit decodes one row into a day, ids
 * for its site, keyword and address, and its position and visits. Ajoute or Change then files that
 * into the site's list, which stays ordered by row. Texts become ids through open-addressed
 * Table_Ids tables. Small caches of the last date, the last site, the next keyword and each
 * keyword's address let runs of repeated cells skip the hash. Every tenth row also leaves a sample
 * day, and tries_ and illisibles_ track whether those samples stay in order.
 */
#include "store/Index_Historique.h"

#include "store/Recherche.h"
#include "store/TableauAnsiString.h"
#include "store/Texte.h"

#include <algorithm>
#include <cstring>

namespace vantrel {

namespace {

bool Memes_Octets(QByteArrayView a, QByteArrayView b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), static_cast<size_t>(a.size())) == 0;
}

// A position or visits cell: most are a few plain digits.
int Entier(QByteArrayView t, int defaut) {
    // Up to four plain digits are parsed here, and anything else, empty included, goes to
    // Vers_Entier with the default. For example, "123" gives 123, while "-5" or "12345" fall back.
    const qsizetype n = t.size();
    if (n == 0 || n > 4)
        return Vers_Entier(t, defaut);
    int v = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // The subtraction is unsigned, so any byte below '0' wraps to a large value and one
        // comparison rejects every non-digit.
        const unsigned c = static_cast<unsigned char>(t[i]) - '0';
        if (c > 9)
            return Vers_Entier(t, defaut);
        v = v * 10 + static_cast<int>(c);
    }
    return v;
}

int16_t Court(int v) {
    // INT16_MIN itself is excluded because it is the Hors_Borne marker: 40000 and -32768 both
    // become Hors_Borne.
    return v > INT16_MIN && v <= INT16_MAX ? static_cast<int16_t>(v) : Index_Historique::Hors_Borne;
}

// "dd/mm/yyyy" in digits: the only text of its day.
bool Date_Ecrite(QByteArrayView d) {
    if (d.size() != 10 || d[2] != '/' || d[5] != '/')
        return false;
    // Bytes 2 and 5 are the slashes, and every other byte must be a digit.
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (d[i] < '0' || d[i] > '9')
            return false;
    return true;
}

} // namespace

std::size_t Index_Historique::Hache::operator()(QByteArrayView v) const {
    const char* p = v.data();
    qsizetype n = v.size();
    // The length is part of the seed because the last partial word is zero-padded, so "ab" and
    // "ab\0" would otherwise hash alike.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(n);
    const auto melange = [&h](uint64_t w) {
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    // Eight bytes are read at a time through memcpy, which allows unaligned input.
    for (; n >= 8; n -= 8, p += 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        melange(w);
    }
    if (n > 0) {
        uint64_t w = 0;
        std::memcpy(&w, p, static_cast<size_t>(n));
        melange(w);
    }
    // The final multiply and shift bring the high bits down into the low bits that the
    // power-of-two mask keeps.
    h *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

std::size_t Index_Historique::Hache_Casse::operator()(const QByteArray& v) const {
    return Hache_Sans_Casse(v);
}

bool Index_Historique::Egal_Casse::operator()(const QByteArray& a, const QByteArray& b) const {
    return Egal_Sans_Casse(a, b);
}

int32_t Index_Historique::Table_Ids::cherche(QByteArrayView v, QByteArrayView* cle) const {
    if (cases_.empty())
        return -1;
    // Only 32 bits of the hash are stored, so ajoute and cherche must truncate it the same way.
    const auto h = static_cast<uint32_t>(Hache()(v));
    const size_t masque = cases_.size() - 1;
    // Probing is linear and stops at a free case (id -1). Such a case exists once the array is
    // allocated, because ajoute keeps it at most half full.
    for (size_t i = h & masque;; i = (i + 1) & masque) {
        const Case& c = cases_[i];
        if (c.id < 0)
            return -1;
        // The stored hash is checked first, so key bytes are compared only on a likely match.
        if (c.hache == h && Memes_Octets(v, cles_[static_cast<size_t>(c.rang)])) {
            if (cle)
                *cle = cles_[static_cast<size_t>(c.rang)];
            return c.id;
        }
    }
}

void Index_Historique::Table_Ids::place(const Case& c) {
    const size_t masque = cases_.size() - 1;
    size_t i = c.hache & masque;
    // There is no duplicate check here, because ajoute requires v to be absent.
    while (cases_[i].id >= 0)
        i = (i + 1) & masque;
    cases_[i] = c;
}

void Index_Historique::Table_Ids::ajoute(const QByteArray& v, int32_t id) {
    // At most half full, so that a search ends soon on a free case.
    if ((cles_.size() + 1) * 2 > cases_.size()) {
        // The array doubles, starting at 64 cases, and old cases are re-placed by their stored
        // hash without rehashing any key. For example, with 32 keys in 64 cases, adding a 33rd
        // gives 66 > 64, so the array grows to 128.
        std::vector<Case> anciennes(std::max<size_t>(cases_.size() * 2, 64));
        anciennes.swap(cases_);
        for (const Case& c : anciennes)
            if (c.id >= 0)
                place(c);
    }
    cles_.push_back(v);
    place({static_cast<uint32_t>(Hache()(v)), id, static_cast<int32_t>(cles_.size() - 1)});
}

void Index_Historique::Table_Ids::clear() {
    // Swapping with empty vectors releases their capacity, which clear() would keep.
    std::vector<Case>().swap(cases_);
    std::vector<QByteArray>().swap(cles_);
}

void Index_Historique::Vide() {
    ids_.clear();
    par_site_.clear();
    site_de_.clear();
    echantillons_.clear();
    ids_mots_.clear();
    mots_.clear();
    ids_urls_.clear();
    // Address id 0 stays reserved for Sans_Url (empty text, class 0), so real addresses start at
    // id 1.
    urls_.assign(1, Url_{{}, 0});
    classes_.clear();
    mot_suivant_.clear();
    url_du_mot_.clear();
    dates_atypiques_ = false;
    tries_ = true;
    // INT32_MIN lets the first real day pass the order check.
    dernier_echantillon_ = INT32_MIN;
    illisibles_ = 0;
    date_connue_ = false;
    // The read caches are reset too, since they hold ids and views into tables just emptied.
    id_lu_ = -1;
    mot_lu_ = -1;
    site_lu_ = {};
}

void Index_Historique::Reconstruit(const TableauAnsiString& t) {
    Vide();
    site_de_.reserve(static_cast<size_t>(t.Nombre()));
    Ajoute(t, 0);
}

int32_t Index_Historique::jour(QByteArrayView date) {
    // Consecutive rows usually share a date, so parsing runs only when the date text changes.
    if (!date_connue_ || !Memes_Octets(date, date_lue_)) {
        const QDate d = Lit_Date(date);
        jour_lu_ = d.isValid() ? static_cast<int32_t>(d.toJulianDay()) : Illisible;
        if (d.isValid() && !Date_Ecrite(date))
            dates_atypiques_ = true;
        date_lue_ = date.toByteArray();
        date_connue_ = true;
    }
    return jour_lu_;
}

Index_Historique::Lecture Index_Historique::lit(const TableauAnsiString& t, int ligne) {
    const TableauAnsiString::Cellules_Rangee c = t.Cellules(ligne);
    const QByteArrayView date = c[H_Date];
    const QByteArrayView mot = c[H_MotClef];
    // A deleted row gets site -1, so Ajoute lists it nowhere, and no id is created for its cells.
    if (date.isEmpty() && mot.isEmpty())
        return {Effacee, true, -1, -1, Sans_Url, 0, 0};
    Lecture l;
    l.jour = jour(date);
    l.sans_mot = mot.isEmpty();
    l.site = id_site(c[H_Site]);
    l.mot = id_mot(mot);
    // This must follow id_mot, because the address cache is kept per keyword id and id_mot grows
    // it for a new keyword.
    l.url = id_url(c[H_Url_Trouvee], l.mot);
    l.position = Court(Entier(c[H_Position], 0));
    l.visites = Court(Entier(c[H_Visites], -1));
    return l;
}

int32_t Index_Historique::id_site(QByteArrayView site) {
    if (id_lu_ >= 0 && Memes_Octets(site, site_lu_))
        return id_lu_;
    int32_t id = ids_.cherche(site, &site_lu_);
    if (id < 0) {
        // The new id equals par_site_'s size, so par_site_ is indexed by site id.
        id = static_cast<int32_t>(par_site_.size());
        ids_.ajoute(site.toByteArray(), id);
        par_site_.emplace_back();
        // The lookup is repeated so that site_lu_ views the table's stored key, not the caller's
        // cell.
        ids_.cherche(site, &site_lu_);
    }
    // The key's own copy: remembering the run takes no allocation.
    id_lu_ = id;
    return id_lu_;
}

int32_t Index_Historique::id_mot(QByteArrayView mot) {
    // The keyword read after the previous one last time is tried first. If yesterday "b" followed
    // "a", then after "a" today "b" is checked with a byte compare and no hash.
    const int32_t prevu = mot_lu_ >= 0 ? mot_suivant_[static_cast<size_t>(mot_lu_)] : -1;
    int32_t id = prevu;
    if (prevu < 0 || !Memes_Octets(mot, mots_[static_cast<size_t>(prevu)])) {
        id = ids_mots_.cherche(mot);
        if (id < 0) {
            id = static_cast<int32_t>(mots_.size());
            mots_.push_back(mot.toByteArray());
            ids_mots_.ajoute(mots_.back(), id);
            mot_suivant_.push_back(-1);
            url_du_mot_.push_back(Sans_Url);
        }
        // The successor link is rewritten on every miss, so the prediction follows the latest
        // order.
        if (mot_lu_ >= 0)
            mot_suivant_[static_cast<size_t>(mot_lu_)] = id;
    }
    mot_lu_ = id;
    return id;
}

int32_t Index_Historique::id_url(QByteArrayView url, int32_t mot) {
    if (url.isEmpty())
        return Sans_Url;
    int32_t& derniere = url_du_mot_[static_cast<size_t>(mot)];
    if (derniere != Sans_Url && Memes_Octets(url, urls_[static_cast<size_t>(derniere)].texte))
        return derniere;
    if (const int32_t id = ids_urls_.cherche(url); id >= 0) {
        derniere = id;
        return derniere;
    }
    const int32_t id = static_cast<int32_t>(urls_.size());
    QByteArray texte = url.toByteArray();
    // Addresses equal without regard to case share a class. try_emplace keeps an existing class,
    // and a new class is numbered from 1. For example, "A.com" and then "a.com" get ids 1 and 2
    // but both get class 1.
    const auto classe =
        classes_.try_emplace(texte, static_cast<int32_t>(classes_.size()) + 1).first->second;
    ids_urls_.ajoute(texte, id);
    urls_.push_back({std::move(texte), classe});
    derniere = id;
    return id;
}

void Index_Historique::Ajoute(const TableauAnsiString& t, int premiere) {
    const int n = t.Nombre();
    for (int i = premiere; i < n; ++i) {
        const Lecture l = lit(t, i);
        // site_de_ gets an entry for every row, deleted rows included, so its size is the row
        // count and Change can index it by row.
        site_de_.push_back(l.site);
        if (l.site >= 0)
            par_site_[static_cast<size_t>(l.site)].push_back(
                {i, l.jour, l.mot, l.url, l.position, l.visites});
        // Sample k belongs to row 10k, and a row with no keyword samples Sans_Mot instead of its
        // day.
        if (i % 10 == 0)
            echantillon(l.sans_mot ? Sans_Mot : l.jour);
    }
}

void Index_Historique::echantillon(int32_t jour) {
    echantillons_.push_back(jour);
    if (jour == Illisible)
        ++illisibles_;
    // Negative samples never break the order, so only real days are compared. For example, the
    // days 100, Sans_Mot, 99 clear tries_.
    if (jour < 0)
        return;
    tries_ = tries_ && jour >= dernier_echantillon_;
    dernier_echantillon_ = jour;
}

Index_Historique::Entree* Index_Historique::trouve(int32_t site, int ligne) {
    auto& liste = par_site_[static_cast<size_t>(site)];
    // Lists stay sorted by row, because Ajoute appends in row order and Change inserts at the
    // lower bound.
    const auto it = std::lower_bound(liste.begin(), liste.end(), ligne,
                                     [](const Entree& e, int l) { return e.ligne < l; });
    return it != liste.end() && it->ligne == ligne ? &*it : nullptr;
}

void Index_Historique::Change(const TableauAnsiString& t, int ligne) {
    // Only rows already indexed are handled here, and appended rows go through Ajoute.
    if (ligne < 0 || ligne >= Nombre())
        return;
    const Lecture l = lit(t, ligne);
    const int32_t avant = site_de_[static_cast<size_t>(ligne)];
    if (ligne % 10 == 0) {
        int32_t& e = echantillons_[static_cast<size_t>(ligne / 10)];
        const int32_t neuf = l.sans_mot ? Sans_Mot : l.jour;
        // The count moves by the difference: an Illisible sample replaced by a day lowers it by
        // one.
        illisibles_ += (neuf == Illisible) - (e == Illisible);
        // A day taken out keeps the rest in order; a new one is not checked.
        if (neuf >= 0 && neuf != e)
            tries_ = false;
        e = neuf;
    }
    if (l.site < 0) {
        // Left in its list as deleted: removing it would move the rest of the list.
        if (avant >= 0)
            if (Entree* e = trouve(avant, ligne))
                e->jour = Effacee;
        // site_de_ keeps the old site, so a later write back to that site finds and reuses this
        // entry.
        return;
    }
    const Entree neuve{ligne, l.jour, l.mot, l.url, l.position, l.visites};
    if (avant == l.site) {
        if (Entree* e = trouve(avant, ligne)) {
            *e = neuve;
            return;
        }
    } else if (avant >= 0) {
        // On a change of site, the entry is erased from the old list before being inserted in
        // sorted place in the new one.
        auto& ancienne = par_site_[static_cast<size_t>(avant)];
        if (Entree* e = trouve(avant, ligne))
            ancienne.erase(ancienne.begin() + (e - ancienne.data()));
    }
    site_de_[static_cast<size_t>(ligne)] = l.site;
    auto& liste = par_site_[static_cast<size_t>(l.site)];
    const auto it = std::lower_bound(liste.begin(), liste.end(), ligne,
                                     [](const Entree& e, int x) { return e.ligne < x; });
    liste.insert(it, neuve);
}

std::span<const Index_Historique::Entree> Index_Historique::Lignes(QByteArrayView site) const {
    // Matching is on exact bytes, so site cells that differ only in case have separate lists.
    const int32_t id = ids_.cherche(site);
    if (id < 0)
        return {};
    const auto& liste = par_site_[static_cast<size_t>(id)];
    return {liste.data(), liste.size()};
}

int32_t Index_Historique::Id_Mot(QByteArrayView mot) const {
    return ids_mots_.cherche(mot);
}

} // namespace vantrel
