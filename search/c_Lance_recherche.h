#pragma once
// The search run: for one site or every site in turn, searches each keyword not found yet
// today, paced by the settings, and appends one history row per keyword searched.
#include "Affichage_Recherche.h"

#include <QByteArray>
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
    int Nb_Lignes = 0;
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

    // What the runs since the last user start recorded.
    struct Bilan {
        int cherches = 0;
        int trouves = 0;     // 1..1000
        int non_trouves = 0; // 1000 + N, and 2000 for an empty keyword
        int erreurs = 0;     // 9000
    };
    Bilan Bilan_Run;
    // The end status of the whole run: stopped, blocked, "positions found" when every site
    // of the run was searched to the end, else "Adjust the maximal".
    QString Texte_Fin;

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

    // From the start of a run to the end of its last site.
    bool En_Marche() const { return en_marche_; }

    // Cadence interval for a random r in 0..32767 and a pace of t seconds (unit ms each).
    static int Calcule_Intervalle(int r, int t, int unite_ms = 1000);

private:
    bool demarre(const QByteArray& site, int index, int maximum);
    int nouvel_intervalle();
    int tempo() const;
    int langue_defaut() const;
    void enregistre_bilan(int code);
    void sauve();

    Liens l_;
    std::mt19937 alea_;
    bool en_marche_ = false;
    bool complet_run_ = true;
    bool dans_boucle_ = false; // inside the keyword loop of Tic or Tout_Traiter
    int enregistres_ = 0;      // history rows appended since the last save
};

} // namespace vantrel
