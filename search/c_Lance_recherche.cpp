#include "c_Lance_recherche.h"

#include "C_Charge_Valeurs_http.h"
#include "C_Config_avance.h"
#include "C_MotClef.h"
#include "C_URL.h"
#include "Erreurs.h"
#include "Pompe.h"
#include "Recherche.h"
#include "Texte.h"
#include "c_Concurrence.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace vantrel {

c_Lance_recherche::c_Lance_recherche(Liens liens)
    : l_(liens), alea_(static_cast<unsigned>(QDateTime::currentSecsSinceEpoch())) {
    Cadence.setInterval(5000);
    QObject::connect(&Cadence, &QTimer::timeout, [this] { Tic(); });
}

int c_Lance_recherche::Calcule_Intervalle(int r, int t, int unite_ms) {
    const qint64 u = unite_ms;
    return static_cast<int>(r % (3 * u / 2 * t + 1) + u / 2 * t);
}

int c_Lance_recherche::tempo() const {
    // The pace box holds 0 to 99; a settings file may say anything.
    return qBound(0, l_.config.Tempo, 99);
}

int c_Lance_recherche::nouvel_intervalle() {
    return Calcule_Intervalle(std::uniform_int_distribution<int>(0, 32767)(alea_), tempo(),
                              Unite_Ms);
}

int c_Lance_recherche::langue_defaut() const {
    if (Egal_Sans_Casse(l_.config.Langue, "espanol"))
        return 8;
    if (Egal_Sans_Casse(l_.config.Langue, "francais"))
        return 1;
    return 0;
}

bool c_Lance_recherche::Clic_Recherche(int item) {
    if (en_marche_)
        return false;
    Bilan_Run = {};
    Texte_Fin.clear();
    complet_run_ = true;
    const QByteArrayList items = l_.sites.Elements_UrlBox();
    if (item >= 0 && item < items.size() && items.at(item) == "Tous") {
        l_.vue.Selectionne(0);
        return demarre(items.value(0), 100, l_.config.Max_Recherche);
    }
    return demarre(items.value(item), item, l_.config.Max_Recherche);
}

bool c_Lance_recherche::Demarre(const QByteArray& site, int index, int maximum) {
    if (en_marche_)
        return false;
    Bilan_Run = {};
    Texte_Fin.clear();
    complet_run_ = true;
    return demarre(site, index, maximum);
}

bool c_Lance_recherche::demarre(const QByteArray& site, int index, int maximum) {
    en_marche_ = true;
    if (index >= 100) {
        Num_Site = index - 100;
        Tous_Sites = true;
    } else {
        Num_Site = index;
        Tous_Sites = false;
    }
    Profondeur = maximum;
    Site = site;
    Complet = true;
    Stop_Presse = false;
    l_.vue.Debut_Site(l_.mots.Nombre());
    Langue_Google = Vers_Entier(l_.sites.Cellule(Num_Site, 1), langue_defaut());
    Nb_Lignes = l_.mots.Nombre();
    l_.page.Bloque_Google = false;
    alea_.seed(static_cast<unsigned>(QDateTime::currentSecsSinceEpoch()));
    Intervalle = nouvel_intervalle();
    Cadence.setInterval(Intervalle);
    Ligne = 0;
    if (Intervalle != 0) {
        Tic();
    } else {
        Tout_Traiter();
        Fin_Site();
    }
    return true;
}

void c_Lance_recherche::Tic() {
    // A second delivery while the keyword loop runs (Stop, a late timer) changes nothing.
    if (dans_boucle_)
        return;
    Cadence.setInterval(nouvel_intervalle());
    Cadence.stop();
    if (!Stop_Presse) {
        dans_boucle_ = true;
        bool cherche = false;
        while (Ligne < Nb_Lignes && !cherche) {
            cherche = Traite_MotClef();
            ++Ligne;
        }
        if (Ligne < Nb_Lignes && !Stop_Presse)
            Attente(tempo());
        dans_boucle_ = false;
        // A Stop pressed during the search ends the site now, after the keyword's row.
        if (Ligne < Nb_Lignes && !Stop_Presse && !l_.page.Bloque_Google) {
            Cadence.start();
            return;
        }
    }
    Cadence.stop();
    Fin_Site();
}

void c_Lance_recherche::Tout_Traiter() {
    dans_boucle_ = true;
    Ligne = 0;
    while (Ligne < l_.mots.Nombre()) {
        Traite_MotClef();
        ++Ligne;
    }
    dans_boucle_ = false;
}

bool c_Lance_recherche::Traite_MotClef() {
    if (Site.isEmpty())
        return false;
    if (Stop_Presse || l_.page.Bloque_Google)
        return false;
    if (Ligne < 0 || Ligne >= l_.mots.Nombre())
        return false;
    if (!Egal_Sans_Casse(l_.mots.Cellule(Ligne, 1), Site))
        return false;
    const QByteArray mot = l_.mots.Lit(Ligne, 0);
    Valeur_Du_Jour = l_.historique.Position_Du_Jour(mot, Site);
    if (Valeur_Du_Jour >= 1 && Valeur_Du_Jour <= 1000)
        return false;
    const int d = l_.config.Max_Recherche > 0 ? l_.config.Max_Recherche : 500;
    if (Valeur_Du_Jour >= d + 1000)
        return false;
    l_.vue.Progression(Ligne, mot);
    Resultat = Position_Google(mot, Site, d, Langue_Google, Profondeur);
    if (l_.page.Bloque_Google || l_.page.Chargement_Annule())
        return true;
    if (Resultat > 1000 && Resultat < d + 1000)
        Complet = false;
    else
        ++Nb_Cherches;
    // The pause before the row is written keeps serving the window.
    Pompe::Pause(100);
    l_.historique.Ajoute_Position(Resultat, mot, Site, l_.page.URL_Requete, l_.page.Nb_Resultats,
                                  l_.page.URL_Trouvee);
    ++enregistres_;
    enregistre_bilan(Resultat);
    return true;
}

void c_Lance_recherche::enregistre_bilan(int code) {
    ++Bilan_Run.cherches;
    if (code >= 1 && code <= 1000)
        ++Bilan_Run.trouves;
    else if (code == Code_Echec)
        ++Bilan_Run.erreurs;
    else
        ++Bilan_Run.non_trouves;
}

int c_Lance_recherche::Position_Google(const QByteArray& mot, const QByteArray& site, int d,
                                       int langue, int maximum) {
    C_Charge_Valeurs_http& p = l_.page;
    const int derniere = l_.historique.Derniere_Position(mot, site);
    int a = d;
    if (derniere < 20)
        a = 10;
    if (l_.config.Modelent)
        a = 10;
    // A row must not carry the request or the count of an earlier keyword.
    p.URL_Requete.clear();
    p.Nb_Resultats.clear();
    p.URL_Trouvee.clear();
    if (mot.isEmpty())
        return Code_Mot_Vide;
    p.Decoupe.Remplit(p.Route_Courante());
    const int t = tempo();

    if (a <= 100) {
        const QByteArray page = p.Requete_Google(mot, langue, 10, 0);
        if (p.Erreur_Chargement)
            return Code_Echec;
        if (p.Aucun_Resultat(page))
            return a + 1000;
        const int r = p.Analyse_Page(page, site, mot, 0);
        if (r > 0)
            return r;
    }
    if (l_.config.Modelent) {
        for (int i = 1; i <= 9; ++i) {
            Attente(t);
            const QByteArray page = p.Requete_Google(mot, langue, 10, 10 * i);
            if (p.Erreur_Chargement)
                return Code_Echec;
            if (p.Aucun_Resultat(page))
                return a + 1000;
            const int r = p.Analyse_Page(page, site, mot, 10 * i);
            if (r > 0)
                return r;
        }
    }
    const int pages = (maximum + 99) / 100;
    for (int i = 0; i < pages; ++i) {
        Attente(t);
        if (Stop_Presse)
            return a + 1000;
        const QByteArray page = p.Requete_Google(mot, langue, 100, 100 * i);
        if (p.Erreur_Chargement)
            return Code_Echec;
        const int r = p.Analyse_Page(page, site, mot, 100 * i);
        if (r > 0)
            return r;
    }
    return maximum + 1000;
}

void c_Lance_recherche::Attente(int secondes) {
    const qint64 total = static_cast<qint64>(secondes) * Unite_Ms;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < total && !Stop_Presse) {
        Pompe::Pause(1);
        l_.vue.Compte_A_Rebours(static_cast<int>(qMax<qint64>(0, total - t.elapsed())),
                                static_cast<int>(total));
    }
    l_.vue.Compte_A_Rebours(0, 0);
}

void c_Lance_recherche::Stop() {
    l_.page.Bloque_Google = false;
    Stop_Presse = true;
    l_.page.Annule_Chargement();
    // A keyword loop under way notices the tag itself and ends the site once its
    // keyword is recorded; only a run waiting for its next tick is ended from here.
    if (dans_boucle_ || !Cadence.isActive())
        return;
    Cadence.stop();
    Tic();
    Cadence.stop();
}

void c_Lance_recherche::sauve() {
    try {
        l_.historique.Sauve();
        l_.concurrence.Sauve();
        enregistres_ = 0;
    } catch (const ErreurFichier& e) {
        // The rows stay in memory: the next site end or run writes them.
        l_.vue.Message(QStringLiteral("! Erreur"), e.texte());
    }
}

void c_Lance_recherche::Fin_Site() {
    if (l_.vue.Fermeture()) {
        en_marche_ = false;
        return;
    }
    l_.vue.Fin_Site_Affichage();
    if (Nb_Cherches > 0 || enregistres_ > 0) {
        // Aggregates only for a configured site, never for an empty slot or the example.
        if (Nb_Cherches > 0 && Num_Site >= 0 && Num_Site < Nb_Sites &&
            !l_.sites.Cellule(Num_Site, 0).isEmpty())
            l_.vue.Statistiques(Num_Site);
        sauve();
    }

    if (l_.page.Bloque_Google) {
        Texte_Fin = l_.vue.Texte("try again");
        l_.vue.Statut(Texte_Fin);
        l_.vue.Fin_Recherche(Affichage_Recherche::Fin::Bloque);
        l_.vue.Message(QStringLiteral("! Erreur"),
                       QStringLiteral("Vous avez effectué trop de recherches dans un temps trop "
                                      "court :\n - Réessayez dans quelques heures.\n - Augmentez "
                                      "le délais entre deux recherches (onglet configuration)"));
        en_marche_ = false;
        l_.vue.Arme_Visites();
        return;
    }

    complet_run_ = complet_run_ && Complet;
    const char* cle = Stop_Presse ? "search not completed"
                      : Complet   ? "positions found"
                                  : "Adjust the maximal";
    l_.vue.Statut(l_.vue.Texte(cle));
    if (!Stop_Presse && !complet_run_)
        cle = "Adjust the maximal";
    Texte_Fin = l_.vue.Texte(cle);
    if (Stop_Presse)
        l_.vue.Fin_Recherche(Affichage_Recherche::Fin::Arrete);

    const QByteArrayList items = l_.sites.Elements_UrlBox();
    if (!Tous_Sites) {
        en_marche_ = false;
        l_.vue.Fin_Recherche(Affichage_Recherche::Fin::Site_Fini);
        if (l_.config.CheckBoxAutoReport && !items.value(Num_Site).isEmpty())
            l_.vue.Rapport(Num_Site);
    } else if (!Stop_Presse && Num_Site > Nb_Sites - 1) {
        en_marche_ = false;
        l_.vue.Selectionne(0);
        l_.vue.Statut({});
        l_.vue.Fin_Recherche(Affichage_Recherche::Fin::Tous_Finis);
        if (l_.config.CheckBoxAutoReport) {
            for (int i = 0; i < Nb_Sites; ++i) {
                if (items.value(i).isEmpty())
                    continue;
                l_.vue.Selectionne(i);
                l_.vue.Rapport(i);
            }
            l_.vue.Selectionne(0);
        }
        if (l_.config.CheckBoxClose)
            l_.vue.Ferme();
    } else if (!Stop_Presse) {
        l_.vue.Selectionne(Num_Site);
        ++Num_Site;
        l_.vue.Selectionne(Num_Site);
        l_.vue.Arme_Visites();
        demarre(items.value(Num_Site), Num_Site + 100, Profondeur);
        return;
    } else {
        en_marche_ = false;
    }
    l_.vue.Arme_Visites();
}

} // namespace vantrel
