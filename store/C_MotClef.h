#pragma once
// The keywords table "MotClef.csv": keyword, site pattern, depth index per row.
#include "store/TableauAnsiString.h"

#include <QCollator>
#include <vector>

namespace vantrel {

class C_URL;
class Recherche;

// Rows the keyword editor can index (its trailing new-keyword line needs one more).
constexpr int Mots_Max = 9998;

// Depth index to number of results examined; 0 for an index outside 0..9.
int Profondeur(int index);

class C_MotClef : public TableauAnsiString {
public:
    // While set, every search examines the global maximum instead of the row's depth.
    bool Profondeur_Globale = false;

    enum class Effet_Texte {
        Refuse,         // no site pattern, or the table is full: the edit box is emptied
        Dernier_Efface, // the site's last keyword was emptied: its row is emptied
        Ajoute,         // a new row [s, pattern, "3"] was appended
        Remplace        // row t was overwritten with s, pattern, old depth
    };
    // The keyword text change of the editor's edit box with tag t.
    Effet_Texte Texte_Change(int t, QByteArrayView s, QByteArrayView motif);
    // The slider change; false when t is the trailing new-keyword line.
    bool Curseur_Change(int t, int index);
    // Index of the last row of the site, Aucune when none.
    int Dernier_Du_Site(QByteArrayView motif) const;
    std::vector<int> Lignes_Du_Site(QByteArrayView motif) const;

    struct Ajustement {
        int ligne;
        int index;
    };
    // Automatic depth adjustment: sets cell 2 of the site's rows and returns what moved.
    // max_global is the global maximum (500 when unreadable).
    std::vector<Ajustement> Ajustement_Auto(QByteArrayView motif, int max_global,
                                            const Recherche& historique);
    // Empties every later duplicate (keyword and site, case-insensitive); returns k.
    int Efface_Doublons();
    // The rows Efface_Doublons would empty, for the question asked first.
    int Nombre_Doublons() const;
    // The exchange sort by keyword text with the collator (case-insensitive).
    void Trie(const QCollator& collateur);
    // Empties the rows whose site is the pattern of no site row.
    int Supprime_Orphelins(const C_URL& sites);
    // For each row, whether Supprime_Orphelins would empty it.
    std::vector<bool> Orphelins(const C_URL& sites) const;

private:
    std::vector<int> doublons() const;
};

// Index chosen by the automatic adjustment for a latest position d (-1: no record).
int Index_Pour_Position(int d);

} // namespace vantrel
