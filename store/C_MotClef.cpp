/*
 * Edits and maintains the keyword table, whose rows hold the keyword in cell 0, the site pattern
 * in cell 1 and a depth index in cell 2. Texte_Change and Curseur_Change apply the keyword
 * editor's edits, finding a site's rows through Dernier_Du_Site and Lignes_Du_Site with
 * case-insensitive pattern matching. Ajustement_Auto sets depth indexes from the latest positions
 * in the history table: Index_Pour_Position turns a position into an index, and Profondeur turns
 * an index into a number of results. The duplicate and orphan passes empty rows in place, keyed by
 * case-insensitive hashing of keyword and site.
 */
#include "store/C_MotClef.h"

#include "store/C_URL.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QCollatorSortKey>
#include <unordered_set>

namespace vantrel {

int Profondeur(int index) {
    // Indexes 8 and 9 both give 1000.
    static const int table[10] = {10, 20, 30, 50, 100, 200, 300, 500, 1000, 1000};
    return index >= 0 && index <= 9 ? table[index] : 0;
}

int Index_Pour_Position(int d) {
    if (d == -1)
        return 3;
    // Values above 1000 are counted from 1000. For example, d = 1005 gives n = 6 and index 0, and
    // d = 42 gives n = 43 and index 3 (depth 50).
    const int n = d <= 1000 ? d + 1 : d - 999;
    if (n <= 10)
        return 0;
    if (n <= 20)
        return 1;
    if (n <= 30)
        return 2;
    if (n <= 50)
        return 3;
    if (n <= 100)
        return 4;
    if (n <= 200)
        return 5;
    if (n <= 300)
        return 6;
    if (n <= 500)
        return 7;
    return 8;
}

int C_MotClef::Dernier_Du_Site(QByteArrayView motif) const {
    for (int i = Nombre() - 1; i >= 0; --i)
        if (Egal_Sans_Casse(Cellule(i, 1), motif))
            return i;
    return Aucune;
}

std::vector<int> C_MotClef::Lignes_Du_Site(QByteArrayView motif) const {
    std::vector<int> l;
    if (motif.isEmpty())
        return l;
    for (int i = 0; i < Nombre(); ++i)
        if (Egal_Sans_Casse(Cellule(i, 1), motif))
            l.push_back(i);
    return l;
}

C_MotClef::Effet_Texte C_MotClef::Texte_Change(int t, QByteArrayView s, QByteArrayView motif) {
    if (motif.isEmpty())
        return Effet_Texte::Refuse;
    const int dernier = Dernier_Du_Site(motif);
    // Emptying is special only for the site's last row; emptying an earlier row overwrites it
    // below with an empty keyword and its old depth.
    if (s.isEmpty() && t == dernier) {
        Remplace(Ligne{}, t);
        return Effet_Texte::Dernier_Efface;
    }
    // A tag past the site's last row appends a row rather than overwriting one, and the new row
    // starts at depth index 3.
    if (t > dernier || Nombre() == 0) {
        if (Nombre() >= Mots_Max)
            return Effet_Texte::Refuse;
        Ligne l;
        l[0] = s.toByteArray();
        l[1] = motif.toByteArray();
        l[2] = "3";
        Ajoute(l);
        return Effet_Texte::Ajoute;
    }
    Ligne l;
    l[0] = s.toByteArray();
    l[1] = motif.toByteArray();
    l[2] = Lit(t, 2);
    Remplace(l, t);
    return Effet_Texte::Remplace;
}

bool C_MotClef::Curseur_Change(int t, int index) {
    // The trailing new-keyword line has no row yet to hold a depth; index itself is written as
    // given, without a range check.
    if (t == Nombre() || t < 0 || t > Nombre())
        return false;
    Ecrit(Depuis_Entier(index), t, 2);
    return true;
}

std::vector<C_MotClef::Ajustement> C_MotClef::Ajustement_Auto(QByteArrayView motif, int max_global,
                                                              const Recherche& historique) {
    std::vector<Ajustement> faits;
    if (motif.isEmpty())
        return faits;
    for (int i : Lignes_Du_Site(motif)) {
        // The editor's latest-position lookup: absent or unreadable reads as 0.
        const int d = Vers_Entier(
            historique.Cellule(historique.Cherche(H_MotClef, Cellule(i, 0), H_Site, motif),
                               H_Position),
            0);
        // Example: a latest position of 42 gives index 3 and depth 50, so with max_global 30 the
        // row keeps its depth and is not reported. A missing record reads as 0, which gives index
        // 0.
        const int index = Index_Pour_Position(d);
        if (Profondeur(index) <= max_global) {
            Ecrit(Depuis_Entier(index), i, 2);
            // Reported even when cell 2 already held this index.
            faits.push_back({i, index});
        }
    }
    return faits;
}

namespace {
struct Cle {
    QByteArrayView mot, site;
};
struct Hache_Cle {
    std::size_t operator()(const Cle& c) const {
        // Must agree with Egal_Sans_Casse: keys that are equal without regard to case must hash
        // alike, or duplicates would be missed.
        return Hache_Sans_Casse(c.mot) * 31 + Hache_Sans_Casse(c.site);
    }
};
struct Egal_Cle {
    bool operator()(const Cle& a, const Cle& b) const {
        return Egal_Sans_Casse(a.mot, b.mot) && Egal_Sans_Casse(a.site, b.site);
    }
};
} // namespace

std::vector<int> C_MotClef::doublons() const {
    // Same outcome as comparing every pair: the earliest row of each group survives.
    std::unordered_set<Cle, Hache_Cle, Egal_Cle> vus;
    std::vector<int> a_vider;
    for (int i = 0; i < Nombre(); ++i) {
        // Rows with no keyword are neither keys nor duplicates, so any number of empty rows never
        // counts.
        if (Cellule(i, 0).isEmpty())
            continue;
        const Cle c{Cellule(i, 0), Cellule(i, 1)};
        // Example: "Velo"/"a.fr" followed by "velo"/"A.FR". The second insert fails, so that later
        // row is listed.
        if (!vus.insert(c).second)
            a_vider.push_back(i);
    }
    return a_vider;
}

int C_MotClef::Nombre_Doublons() const {
    return static_cast<int>(doublons().size());
}

int C_MotClef::Efface_Doublons() {
    const std::vector<int> a_vider = doublons();
    for (int i : a_vider)
        Remplace(Ligne{}, i);
    return static_cast<int>(a_vider.size());
}

void C_MotClef::Trie(const QCollator& collateur) {
    // A copy, so the caller's collator keeps its own case sensitivity.
    QCollator c = collateur;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> cles;
    cles.reserve(static_cast<size_t>(Nombre()));
    // Sort keys are computed once and then swapped along with their rows, so the n(n-1)/2
    // comparisons never re-collate text.
    for (int i = 0; i < Nombre(); ++i)
        cles.push_back(c.sortKey(Vers_Unicode(Cellule(i, 0))));
    std::vector<char> vide(static_cast<size_t>(Nombre()));
    for (int i = 0; i < Nombre(); ++i)
        vide[static_cast<size_t>(i)] = Cellule(i, 0).isEmpty();
    for (int i = 0; i + 1 < Nombre(); ++i) {
        for (int j = i + 1; j < Nombre(); ++j) {
            // Once slot i holds an empty keyword, nothing is swapped into it for the rest of its
            // pass. vide moves with its row, so this test always reads the row now in slot i.
            if (!vide[static_cast<size_t>(i)] &&
                cles[static_cast<size_t>(i)].compare(cles[static_cast<size_t>(j)]) > 0) {
                Echange(i, j);
                std::swap(cles[static_cast<size_t>(i)], cles[static_cast<size_t>(j)]);
                std::swap(vide[static_cast<size_t>(i)], vide[static_cast<size_t>(j)]);
            }
        }
    }
}

std::vector<bool> C_MotClef::Orphelins(const C_URL& sites) const {
    std::unordered_set<Cle, Hache_Cle, Egal_Cle> motifs;
    for (int s = 0; s < sites.Nombre(); ++s)
        motifs.insert(Cle{{}, sites.Cellule(s, 0)});
    std::vector<bool> o(static_cast<size_t>(Nombre()));
    for (int i = 0; i < Nombre(); ++i)
        o[static_cast<size_t>(i)] = !motifs.count(Cle{{}, Cellule(i, 1)});
    return o;
}

int C_MotClef::Supprime_Orphelins(const C_URL& sites) {
    const std::vector<bool> orphelins = Orphelins(sites);
    int n = 0;
    for (int i = 0; i < Nombre(); ++i) {
        if (!orphelins[static_cast<size_t>(i)])
            continue;
        // The count covers only rows that had a keyword; orphans that were already empty are
        // emptied without being counted.
        const bool avait = !Cellule(i, 0).isEmpty();
        Remplace(Ligne{}, i);
        n += avait;
    }
    Vers_Liste();
    return n;
}

} // namespace vantrel
