#pragma once
// The position history "positions.csv": one record per search, in date order.
#include "store/Index_Historique.h"
#include "store/TableauAnsiString.h"

#include <QDate>
#include <QList>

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
    // The rows those two would empty, for a question asked first.
    int Nombre_Jour_Site(QByteArrayView site) const;
    int Nombre_Jour() const;

    // Why a clean-up did nothing.
    enum class Refus_Optimise {
        Aucun,             // it ran
        Fichier_Manquant,  // "URL.csv" or "MotClef.csv" is missing: all would look orphaned
        Fichier_Illisible, // that file cannot be read (or its table could not be loaded)
        Fichier_Vide,      // it holds no row (emptied, cut to nothing): as missing
        Copie_Impossible   // the backup copies could not be made
    };
    struct Bilan_Optimise {
        int orphelins = 0; // keyword rows of vanished sites
        int sans_mot = 0;  // records of removed keywords
        int vieux = 0;     // records older than three years
        int allege = 0;    // records that lost their addresses
        int echecs = 0;    // failed searches of past days
        Refus_Optimise refus = Refus_Optimise::Aucun;
        QString fichier; // the file at fault when refused (full path)
        QString cause;   // the system's message, when there is one
        bool Fait() const { return refus == Refus_Optimise::Aucun; }
        // One line in English naming the file and the cause; empty when it ran.
        QString Raison() const;
    };
    // The database clean-up. Refuses (nothing changed, nothing written) while the sites or
    // keywords file is missing or unreadable and records depend on it, or when the backup
    // copies fail; otherwise makes the backup copies, cleans, and writes the keywords table
    // and the history together. A failed write throws ErreurFichier with both files as they
    // were.
    Bilan_Optimise Optimise(C_MotClef& mots, const C_URL& sites);
    // What Optimise would remove now, counted without changing anything (the refusals and
    // the backup copies aside), for the question asked first.
    Bilan_Optimise Compte_Optimise(const C_MotClef& mots, const C_URL& sites) const;

    // Copies the data files of the program folder into its "save" folder, all replaced
    // together. Returns the files copied; throws ErreurFichier naming the file and the cause
    // (older copies are then left as they were).
    static int Sauvegarde(const QString& dossier_programme);

    // The rows by site with their days, current with every change of the table.
    const Index_Historique& Index() const;

protected:
    void Lignes_Ajoutees(int premiere) override;
    void Ligne_Changee(int ligne, int colonne) override;
    void Table_Changee() override;

private:
    // Built while the file loads and followed row by row; rebuilt at its next use after a
    // change of many rows at once (clean-up, rows swapped).
    mutable Index_Historique index_;
    mutable bool index_a_refaire_ = false;

    int efface_jour(const QByteArrayView* site);
    // Today's records of one site (every site when null), newest first.
    QList<int> lignes_jour(const QByteArrayView* site) const;
};

// "dd/mm/yyyy" to a date; invalid when the text is not such a date.
QDate Lit_Date(QByteArrayView texte);

} // namespace vantrel
