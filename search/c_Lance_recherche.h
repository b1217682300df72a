#pragma once
// The search run: for one site or every site in turn, searches each keyword not found yet
// today, paced by the settings, and appends one history row per keyword searched.
#include "search/Affichage_Recherche.h"
#include "search/Cause_Echec.h"

#include <QByteArray>
#include <QStringList>
#include <QTimer>
#include <random>

namespace vantrel {

class C_Charge_Valeurs_http;
class C_Config_avance;
class C_MotClef;
class C_URL;
class Recherche;
class c_Concurrence;

// Position codes beyond ranks.
constexpr int Code_Mot_Vide = 2000;
constexpr int Code_Echec = 9000;

class c_Lance_recherche {
public:
    struct Liens {
        C_Charge_Valeurs_http& page;
        Recherche& historique;
        C_MotClef& mots;
        C_URL& sites;
        c_Concurrence& concurrence;
        const C_Config_avance& config;
        Affichage_Recherche& vue;
    };
    explicit c_Lance_recherche(Liens liens);

    QByteArray Site;
    int Resultat = 0;
    int Valeur_Du_Jour = 0;
    int Langue_Google = 0;
    // Number of keywords of the site when its run started (the size of Mots_Site).
    int Nb_Lignes = 0;
    // Index in Mots_Site of the keyword being examined.
    int Ligne = 0;
    int Profondeur = 0;
    bool Complet = false;
    int Nb_Cherches = 0;
    int Num_Site = 0;
    bool Tous_Sites = false;
    int Intervalle = 0;
    QTimer Cadence;
    // The Stop button's tag.
    bool Stop_Presse = false;
    // Milliseconds per second of the pace setting; tests shorten it.
    int Unite_Ms = 1000;

    // The site's keywords, taken when its run starts: edits of the keywords table during the
    // run can neither skip nor repeat one.
    QByteArrayList Mots_Site;

    // What the runs since the last user start recorded.
    struct Bilan {
        int cherches = 0;
        int trouves = 0;     // 1..1000
        int non_trouves = 0; // 1000 + N, and 2000 for an empty keyword
        int erreurs = 0;     // 9000
        int sites = 0;       // sites in which at least one keyword was searched
        int mots = 0;        // keywords of the sites the run covers
        int a_chercher = 0;  // of those, not found yet today when the run started
        // The first failed fetch of the run: why it failed.
        Cause_Echec cause = Cause_Echec::Aucune;
        int statut = 0;
        QString detail;
    };
    // Why the run's first fetch failed, in the interface language; empty when none failed.
    QString Texte_Cause();
    Bilan Bilan_Run;
    // The end status of the whole run: stopped, blocked, nothing to search, completed with
    // errors, "positions found" when every site of the run was searched to the end, else
    // "Adjust the maximal".
    QString Texte_Fin;
    // An all-sites run's closing line: sites, keywords searched, found, failed.
    QString Texte_Bilan;
    // The files the last save could not write ("file: reason" per line); empty after a
    // save that wrote everything. The rows stay in memory for the next save.
    QString Erreur_Sauvegarde;
    // Why a results API ended the run at once (key refused or missing, no such provider);
    // empty otherwise.
    QString Refus_Api;

    // The search button: item of the site list selected (the "Tous" item starts an
    // all-sites run at slot 0). False when a run is already going on.
    bool Clic_Recherche(int item);
    // Starts one site; an index of 100 or more is an all-sites run from index - 100.
    bool Demarre(const QByteArray& site, int index, int maximum);
    void Tic();
    bool Traite_MotClef();
    void Tout_Traiter();
    void Fin_Site();
    int Position_Google(const QByteArray& mot, const QByteArray& site, int d, int langue,
                        int maximum);
    void Attente(int secondes);
    // The Stop button.
    void Stop();

    // From the start of a run to the end of its last site: the one "run in progress" state.
    bool En_Marche() const { return en_marche_; }

    // Writes the history rows and competitor rows still in memory, each file tried twice.
    // False when one could not be written (Erreur_Sauvegarde says which; rows kept).
    bool Sauve();
    // The end of a session (window close, end of a command-line run): prunes the competitor
    // rows (Elague), then writes whatever is still in memory. False as Sauve.
    bool Cloture();
    // History rows appended since the last successful save.
    int Non_Enregistres() const { return enregistres_; }

    // Cadence interval for a random r in 0..32767 and a pace of t seconds (unit ms each).
    static int Calcule_Intervalle(int r, int t, int unite_ms = 1000);

private:
    // The site's keywords through the results API, several in flight.
    class Passe_Api;
    void Traite_Api();
    void debut_run(int index, const QByteArray& site);
    bool demarre(const QByteArray& site, int index, int maximum);
    int nouvel_intervalle();
    int tempo() const;
    int profondeur_d() const;
    int langue_defaut() const;
    void enregistre_bilan(int code);
    void marque(bool en_marche);
    void sauve_fin_site();
    // The ends of a site's run: blocked (a refused key, Google's block), a run of one site,
    // the last site of a run of every site.
    void fin_bloquee(const QString& statut, const QString& message);
    void fin_site_seul(const QByteArrayList& items);
    void fin_tous_sites(const QByteArrayList& items);
    QString texte(const char* cle, const char* defaut);
    // The run's closing line: keywords searched, found, failed (and sites for every site).
    QString texte_bilan();
    QString texte_fin_run();

    Liens l_;
    std::mt19937 alea_;
    bool en_marche_ = false;
    bool complet_run_ = true;
    bool dans_boucle_ = false;        // inside the keyword loop of Tic or Tout_Traiter
    int enregistres_ = 0;             // history rows appended since the last save
    bool historique_attente_ = false; // the history changed since it was last written
    bool concurrence_attente_ = false;
    bool modifie_site_ = false; // rows or aggregates added since the site's run started
    int cherches_site_ = 0;     // keywords searched in the current site
    bool erreur_montree_ = false;
    QString raison_api_; // why the last keyword failed through the API
};

} // namespace vantrel
