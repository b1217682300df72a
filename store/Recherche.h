#pragma once
// The position history "positions.csv": one record per search, in date order.
#include "TableauAnsiString.h"

#include <QDate>

namespace vantrel {

class C_MotClef;
class C_URL;

// History cells.
enum Colonne_Historique {
    H_Date = 0,
    H_Position = 1,
    H_MotClef = 2,
    H_Site = 3,
    H_Requete = 4,
    H_Nb_Resultats = 5,
    H_Url_Trouvee = 6,
    H_Visites = 7
};

// The five pseudo keywords holding a site's aggregates of the day.
extern const char* const Resumes[5];

class Recherche : public TableauAnsiString {
public:
    // Loads the file, then the load-time repair and the old-history upgrade.
    void Charge_Historique(const QString& chemin);

    void Ajoute_Position(int position, QByteArrayView mot, QByteArrayView site,
                         QByteArrayView requete, QByteArrayView nb_resultats,
                         QByteArrayView url_trouvee);
    void Ecrit_Resume(int valeur, QByteArrayView nom, QByteArrayView site);
    int Derniere_Position(QByteArrayView mot, QByteArrayView site) const;
    int Position_Du_Jour(QByteArrayView mot, QByteArrayView site) const;
    QByteArray Premiere_Date() const;
    // Year of the oldest record, 2009 when unreadable.
    int Premiere_Annee() const;

    // Today's records of a site (exact case) emptied, then saved. Returns rows emptied.
    int Efface_Jour_Site(QByteArrayView site);
    int Efface_Jour();

    struct Bilan_Optimise {
        int orphelins = 0; // keyword rows of vanished sites
        int sans_mot = 0;  // records of removed keywords
        int vieux = 0;     // records older than three years
        int allege = 0;    // records that lost their addresses
        int echecs = 0;    // failed searches of past days
    };
    // The database clean-up; writes the keywords table and the history.
    Bilan_Optimise Optimise(C_MotClef& mots, const C_URL& sites);

    // Copies the data files of the program folder into its "save" folder.
    // Returns the files copied.
    static int Sauvegarde(const QString& dossier_programme);

private:
    int efface_jour(const QByteArrayView* site);
};

// "dd/mm/yyyy" to a date; invalid when the text is not such a date.
QDate Lit_Date(QByteArrayView texte);

} // namespace vantrel
