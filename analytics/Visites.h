#pragma once
// Visit counts: the update run over the profiles of the sites, and the matching of a day's
// analytics rows with the position history (cell 7 of each record).
#include <QByteArray>
#include <QDate>
#include <QString>
#include <unordered_map>
#include <vector>

namespace vantrel {

class Affichage_Analytics;
class C_analytics;
class C_MotClef;
class C_URL;
class Recherche;

// The day offsets of each trigger, in the order fetched.
enum class Declencheur {
    Jour,         // testanalytics: the day before yesterday
    Differe,      // Timer_defer_anal after a search run: three days ago
    Sept,         // testanalytics7
    Trente_Et_Un, // testanalytics31
    Mois          // testanalyticsuser with item k of ComboBoxMois
};
std::vector<int> Decalages(Declencheur d, QDate aujourdhui, int mois = 0);

// The messages that end an update.
extern const char* const Texte_Sans_Id;
extern const char* const Titre_Sans_Id;
extern const char* const Texte_Sans_Position;
extern const char* const Titre_Sans_Position;

// Cell 7 of every record emptied and the history written; returns the records changed.
// Throws ErreurFichier when the history cannot be written.
int Efface_Visites(Recherche& historique);
// The cells that Efface_Visites would empty.
int Compte_Visites(const Recherche& historique);

struct Jour_Recupere {
    QByteArray profil;
    QDate jour;
    int lignes = 0;       // rows parsed
    int concordances = 0; // sites whose MatchVisits returned true
};

struct Bilan_Visites {
    int ids = 0;          // distinct profile ids
    int concordances = 0; // MatchVisits calls that returned true
    std::vector<Jour_Recupere> jours;
    bool refuse = false; // the sign-in was refused
    bool annule = false; // the update panel was raised during the run
    QString erreur;      // the last failed write of the history; empty when none
    int ecritures = 0;   // history writes made
};

class c_Visites {
public:
    c_Visites(C_analytics& client, const C_URL& sites, const C_MotClef& mots, Recherche& historique,
              Affichage_Analytics& vue);

    // When the history is written: once at the end of the run (however it ends), when a cell
    // changed; true writes it after each fetched day that changed it as well. A write of a
    // large history costs a tenth of a second or more, and a run fetches up to 31 days per
    // profile: the visits, which can be fetched again, are written once.
    bool Ecriture_Par_Jour = false;

    // Steps 3 to 7 of an update: every profile, every offset; the closing messages shown.
    Bilan_Visites Lance(const std::vector<int>& decalages, const QByteArray& email,
                        const QString& mot_de_passe);

    // Cell 7 of the site's records of day n from the client's rows; true when the history
    // holds at least one record of that site and day. Writes nothing itself.
    bool MatchVisits(QByteArrayView site, int n);
    // Writes the history when a cell changed since the last write; false (reported) when the
    // write failed, the visits staying in memory.
    bool Ecrit_Si_Change(Bilan_Visites& bilan);

private:
    struct Hache {
        std::size_t operator()(const QByteArray& s) const;
    };
    struct Egal {
        bool operator()(const QByteArray& a, const QByteArray& b) const;
    };
    using Par_Site = std::unordered_map<QByteArray, std::vector<int>, Hache, Egal>;
    // Records of the history by day, then by site (any case): built in one walk for the days
    // of a run, so that a day's matching only looks at that day's records.
    void indexe(const std::vector<QDate>& jours);

    C_analytics& client_;
    const C_URL& sites_;
    const C_MotClef& mots_;
    Recherche& historique_;
    Affichage_Analytics& vue_;
    std::unordered_map<qint64, Par_Site> index_;
    int lignes_indexees_ = -1;
    bool change_ = false;
};

} // namespace vantrel
