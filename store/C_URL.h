#pragma once
// The sites table "URL.csv": row i is site slot i+1 (pattern, Google language index,
// analytics profile number).
#include "store/TableauAnsiString.h"

#include <QByteArrayList>

namespace vantrel {

constexpr int Nb_Sites = 50;
extern const char* const Id_Anal_Defaut; // "12345678"

class C_URL : public TableauAnsiString {
public:
    // Pads the table to 50 rows (empty rows added).
    void Attache_Sites();
    // The site list items: the 50 patterns (empty ones included), "Exemple", and "Tous"
    // when more than one pattern is set.
    QByteArrayList Elements_UrlBox() const;
    int Nb_Sites_Configures() const;
    // Language index of a slot; defaut when the cell is empty or not a number.
    int Langue(int ligne, int defaut = 1) const;
    QByteArray Id_Anal(int ligne) const;

    // Site-tab edits, applied to the row of the active tab.
    void Change_URL(int ligne, QByteArrayView texte);
    void Change_Langue(int ligne, int index);
    void Change_Id_Anal(int ligne, QByteArrayView texte);
};

// Default language index for a new row by distribution language.
int Langue_Defaut(const QString& langue_distribution);

} // namespace vantrel
