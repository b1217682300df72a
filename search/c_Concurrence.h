#pragma once
// The competitor store "Concurrence.csv": every entry of a result page that showed the
// site, stamped with the day ("dd/mm"); today's and yesterday's rows feed the competitor table.
#include "store/TableauAnsiString.h"

#include <vector>

namespace vantrel {

// Competitor cells.
enum Colonne_Concurrent {
    Conc_Jour = 0,
    Conc_Rang = 1,
    Conc_Adresse = 2,
    Conc_MotClef = 3,
    Conc_Titre = 4,
    Conc_Texte = 5,
    Conc_PageRank = 6
};

class c_Concurrence {
public:
    c_Concurrence();
    // Work rows of the competitor display; not touched here.
    std::vector<Ligne> Vue;
    TableauAnsiString Table_Conc;
    // Rows that could not be added since the start.
    int Refuses = 0;

    // Loads "<dossier>Concurrence.csv" (missing file: empty store).
    void Charge(const QString& dossier_programme);
    // Never throws: a refused row is counted in Refuses.
    void Ajoute_Concurrent(int rang, QByteArrayView adresse, QByteArrayView titre,
                           QByteArrayView texte, QByteArrayView mot);
    // Drops rows older than yesterday, strips yesterday's titles and texts, then saves.
    void Elague();
    void Sauve() const { Table_Conc.Sauve(); }
};

// Today "dd/mm" as the competitor rows stamp it.
QByteArray Jour_Concurrent(int decalage_jours = 0);

} // namespace vantrel
