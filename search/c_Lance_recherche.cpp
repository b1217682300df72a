#include "search/c_Lance_recherche.h"

#include "app/C_Config_avance.h"
#include "platform/Pompe.h"
#include "search/C_Charge_Valeurs_http.h"
#include "search/c_Concurrence.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Erreurs.h"
#include "store/Garde.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <functional>
#include <unordered_map>

namespace vantrel {

namespace {

// (keyword, site) compared without regard to case, as the history lookups compare them.
struct Cle_Mot {
    QByteArrayView mot, site;
};
struct Hache_Cle {
    std::size_t operator()(const Cle_Mot& c) const {
        return Hache_Sans_Casse(c.mot) * 31 + Hache_Sans_Casse(c.site);
    }
};
struct Egal_Cle {
    bool operator()(const Cle_Mot& a, const Cle_Mot& b) const {
        return Egal_Sans_Casse(a.mot, b.mot) && Egal_Sans_Casse(a.site, b.site);
    }
};

// Fills %1, %2... only where the text has them (a missing key reads as the key itself).
QString remplit(QString t, std::initializer_list<int> valeurs) {
    int n = 1;
    for (int v : valeurs) {
        const QString marque = QLatin1Char('%') + QString::number(n++);
        t.replace(marque, QString::number(v));
    }
    return t;
}

} // namespace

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

QString c_Lance_recherche::texte(const char* cle, const char* defaut) {
    QString t = l_.vue.Texte(cle);
    if (t.isEmpty())
        return QString::fromUtf8(defaut);
    // Language files hold line breaks as "\n".
    return t.replace(QLatin1String("\\n"), QLatin1String("\n"));
}

int c_Lance_recherche::profondeur_d() const {
    return l_.config.Max_Recherche > 0 ? l_.config.Max_Recherche : 500;
}

bool c_Lance_recherche::Clic_Recherche(int item) {
    if (en_marche_)
        return false;
    const QByteArrayList items = l_.sites.Elements_UrlBox();
    if (item >= 0 && item < items.size() && items.at(item) == "Tous") {
        l_.vue.Selectionne(0);
        debut_run(100, items.value(0));
        return demarre(items.value(0), 100, l_.config.Max_Recherche);
    }
    debut_run(item, items.value(item));
    return demarre(items.value(item), item, l_.config.Max_Recherche);
}

bool c_Lance_recherche::Demarre(const QByteArray& site, int index, int maximum) {
    if (en_marche_)
        return false;
    debut_run(index, site);
    return demarre(site, index, maximum);
}

void c_Lance_recherche::debut_run(int index, const QByteArray& site) {
    Bilan_Run = {};
    Texte_Fin.clear();
    Texte_Bilan.clear();
    Refus_Api.clear();
    raison_api_.clear();
    complet_run_ = true;
    erreur_montree_ = false;

    // What the run covers, for the gauge: the keywords of its sites, and those of them not
    // yet found today (one pass over the history, not one per keyword).
    std::vector<QByteArray> sites;
    if (index >= 100) {
        const QByteArrayList items = l_.sites.Elements_UrlBox();
        for (int i = index - 100; i <= Nb_Sites && i < items.size(); ++i)
            sites.push_back(items.at(i));
    } else {
        sites.push_back(site);
    }
    const QByteArray jour = TableauAnsiString::Date_Jour();
    std::unordered_map<Cle_Mot, int, Hache_Cle, Egal_Cle> du_jour;
    for (int i = 0; i < l_.historique.Nombre(); ++i)
        if (Egal_Sans_Casse(l_.historique.Cellule(i, H_Date), jour))
            du_jour[{l_.historique.Cellule(i, H_MotClef), l_.historique.Cellule(i, H_Site)}] =
                Vers_Entier(l_.historique.Cellule(i, H_Position), 0);
    const int d = profondeur_d();
    for (const QByteArray& s : sites) {
        if (s.isEmpty())
            continue;
        for (int i = 0; i < l_.mots.Nombre(); ++i) {
            if (!Egal_Sans_Casse(l_.mots.Cellule(i, 1), s))
                continue;
            ++Bilan_Run.mots;
            const Cle_Mot cle{l_.mots.Cellule(i, 0), s};
            const auto it = du_jour.find(cle);
            const int v = it == du_jour.end() ? 0 : it->second;
            if (!(v >= 1 && v <= 1000) && v < d + 1000) {
                ++Bilan_Run.a_chercher;
                du_jour[cle] = 1; // a second copy of the keyword will find it done
            }
        }
    }
    marque(true);
}

void c_Lance_recherche::marque(bool en_marche) {
    if (en_marche_ == en_marche)
        return;
    en_marche_ = en_marche;
    l_.vue.En_Cours(en_marche);
}

bool c_Lance_recherche::demarre(const QByteArray& site, int index, int maximum) {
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
    cherches_site_ = 0;
    modifie_site_ = false;
    l_.vue.Debut_Site(Bilan_Run.a_chercher);
    Langue_Google = Vers_Entier(l_.sites.Cellule(Num_Site, 1), langue_defaut());
    Mots_Site.clear();
    if (!Site.isEmpty())
        for (int i : l_.mots.Lignes_Du_Site(Site))
            Mots_Site.push_back(l_.mots.Lit(i, 0));
    Nb_Lignes = static_cast<int>(Mots_Site.size());
    l_.page.Bloque_Google = false;
    alea_.seed(static_cast<unsigned>(QDateTime::currentSecsSinceEpoch()));
    Intervalle = nouvel_intervalle();
    Cadence.setInterval(Intervalle);
    Ligne = 0;
    if (l_.config.Source.Api) {
        {
            const Garde boucle(dans_boucle_, true);
            Traite_Api();
        }
        Fin_Site();
    } else if (Intervalle != 0) {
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
        {
            const Garde boucle(dans_boucle_, true);
            bool cherche = false;
            while (Ligne < Nb_Lignes && !cherche) {
                cherche = Traite_MotClef();
                ++Ligne;
            }
            if (Ligne < Nb_Lignes && !Stop_Presse)
                Attente(tempo());
        }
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
    const Garde boucle(dans_boucle_, true);
    Ligne = 0;
    while (Ligne < Nb_Lignes) {
        Traite_MotClef();
        ++Ligne;
    }
}

bool c_Lance_recherche::Traite_MotClef() {
    if (Site.isEmpty())
        return false;
    if (Stop_Presse || l_.page.Bloque_Google)
        return false;
    // The site's keywords as they were when its run started.
    if (Ligne < 0 || Ligne >= Nb_Lignes)
        return false;
    const QByteArray mot = Mots_Site.at(Ligne);
    Valeur_Du_Jour = l_.historique.Position_Du_Jour(mot, Site);
    if (Valeur_Du_Jour >= 1 && Valeur_Du_Jour <= 1000)
        return false;
    const int d = profondeur_d();
    if (Valeur_Du_Jour >= d + 1000)
        return false;
    l_.vue.Progression(Bilan_Run.cherches, std::max(Bilan_Run.a_chercher, Bilan_Run.cherches + 1),
                       mot);
    Resultat = Position_Google(mot, Site, d, Langue_Google, Profondeur);
    // A transfer cut by Stop says nothing of the keyword: it is searched again next time.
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
    historique_attente_ = concurrence_attente_ = modifie_site_ = true;
    enregistre_bilan(Resultat);
    return true;
}

void c_Lance_recherche::enregistre_bilan(int code) {
    if (cherches_site_++ == 0)
        ++Bilan_Run.sites;
    ++Bilan_Run.cherches;
    if (code >= 1 && code <= 1000)
        ++Bilan_Run.trouves;
    else if (code == Code_Echec) {
        if (Bilan_Run.erreurs++ == 0) {
            Bilan_Run.cause = l_.page.Cause;
            Bilan_Run.statut = l_.page.Statut_Echec;
            Bilan_Run.detail = l_.page.Detail_Echec;
        }
    } else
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

namespace {
// One write, tried again once after a short pause (a file briefly held, a disk freed).
bool essaie_deux_fois(const std::function<void()>& ecrit, QStringList& erreurs) {
    for (int essai = 0;; ++essai) {
        try {
            ecrit();
            return true;
        } catch (const ErreurFichier& e) {
            if (essai == 1) {
                erreurs << e.texte();
                return false;
            }
        }
        Pompe::Pause(200);
    }
}
} // namespace

bool c_Lance_recherche::Sauve() {
    QStringList erreurs;
    // Each file on its own: a competitor file that cannot be written never keeps the
    // positions from being written, nor the other way round.
    if (historique_attente_ && essaie_deux_fois([this] { l_.historique.Sauve(); }, erreurs)) {
        enregistres_ = 0;
        historique_attente_ = false;
    }
    if (concurrence_attente_ && essaie_deux_fois([this] { l_.concurrence.Sauve(); }, erreurs))
        concurrence_attente_ = false;
    Erreur_Sauvegarde = erreurs.join(QLatin1Char('\n'));
    return erreurs.isEmpty();
}

bool c_Lance_recherche::Cloture() {
    QStringList erreurs;
    if (historique_attente_ && essaie_deux_fois([this] { l_.historique.Sauve(); }, erreurs)) {
        enregistres_ = 0;
        historique_attente_ = false;
    }
    if (essaie_deux_fois([this] { l_.concurrence.Elague(); }, erreurs))
        concurrence_attente_ = false;
    Erreur_Sauvegarde = erreurs.join(QLatin1Char('\n'));
    return erreurs.isEmpty();
}

void c_Lance_recherche::sauve_fin_site() {
    if (Sauve() || erreur_montree_)
        return;
    // Shown once per run; later sites keep trying and the close writes what is left.
    erreur_montree_ = true;
    QString t = texte("save failed", "Could not save: %1\nThe positions stay in memory and will "
                                     "be written at the next save.");
    if (t.contains(QLatin1String("%1")))
        t.replace(QLatin1String("%1"), Erreur_Sauvegarde);
    else
        t += QLatin1Char('\n') + Erreur_Sauvegarde;
    l_.vue.Message(QStringLiteral("! Erreur"), t);
}

QString c_Lance_recherche::Texte_Cause() {
    using C = Cause_Echec;
    const Bilan& b = Bilan_Run;
    switch (b.cause) {
    case C::Aucune:
        return {};
    case C::Delai:
        return texte("fetch timeout", "the server did not answer in time");
    case C::Refus:
        return texte("fetch refused", "the server refused the connection");
    case C::Injoignable:
        return texte("fetch unreachable", "the server cannot be reached");
    case C::Statut_Http:
        // Google answers 403, 429 or 503 to a client it blocks.
        return remplit(b.statut == 403 || b.statut == 429 || b.statut == 503
                           ? texte("fetch blocked", "blocked by the server (HTTP %1)")
                           : texte("fetch http", "the server answered HTTP %1"),
                       {b.statut});
    case C::Pas_Resultats:
        return texte("fetch not results", "the answer was not a result page");
    case C::Proxies:
        return texte("fetch proxies", "no proxy of the list answered");
    case C::Autre:
        break;
    }
    QString t = texte("fetch failed", "the page could not be fetched: %1");
    return t.contains(QLatin1String("%1")) ? t.replace(QLatin1String("%1"), b.detail) : t;
}

QString c_Lance_recherche::texte_bilan() {
    const Bilan& b = Bilan_Run;
    // Nothing searched, or nothing read: the end status says more than the counts.
    if (b.mots == 0 || b.cherches == 0 || b.erreurs == b.cherches)
        return Texte_Fin;
    if (!Tous_Sites)
        return b.erreurs == 0
                   ? remplit(texte("search summary site", "%1 keywords searched, %2 found"),
                             {b.cherches, b.trouves})
                   : remplit(texte("search summary site errors",
                                   "%1 keywords searched, %2 found, %3 failed"),
                             {b.cherches, b.trouves, b.erreurs});
    if (b.erreurs == 0)
        return remplit(texte("search summary", "%1 sites, %2 keywords searched, %3 found"),
                       {b.sites, b.cherches, b.trouves});
    return remplit(texte("search summary errors", "%1 sites, %2 searched, %3 found, %4 failed"),
                   {b.sites, b.cherches, b.trouves, b.erreurs});
}

QString c_Lance_recherche::texte_fin_run() {
    if (Stop_Presse)
        return texte("search not completed", "search not completed");
    if (Bilan_Run.mots == 0)
        return texte("nothing to search", "Nothing to search: no site or no keyword");
    if (Bilan_Run.erreurs > 0 && Bilan_Run.erreurs == Bilan_Run.cherches) {
        // Not one page came: the count alone would not tell what to fix.
        QString t = remplit(texte("search all failed", "No result page could be read (%1 "
                                                       "failures): %2"),
                            {Bilan_Run.erreurs});
        t.replace(QLatin1String("%2"), Texte_Cause());
        if (!raison_api_.isEmpty())
            t += QStringLiteral(" (") + raison_api_ + QLatin1Char(')');
        return t;
    }
    if (Bilan_Run.erreurs > 0) {
        QString t = remplit(texte("search errors", "Completed with errors: %1 keywords failed"),
                            {Bilan_Run.erreurs});
        if (!raison_api_.isEmpty())
            t += QStringLiteral(" (") + raison_api_ + QLatin1Char(')');
        return t;
    }
    return texte(complet_run_ ? "positions found" : "Adjust the maximal", "");
}

void c_Lance_recherche::fin_bloquee(const QString& statut, const QString& message) {
    Texte_Fin = statut;
    l_.vue.Statut(Texte_Fin);
    l_.vue.Fin_Recherche(Affichage_Recherche::Fin::Bloque);
    l_.vue.Message(QStringLiteral("! Erreur"), message);
    marque(false);
    l_.vue.Arme_Visites();
}

void c_Lance_recherche::fin_site_seul(const QByteArrayList& items) {
    // The same closing line as a run of every site.
    if (!Stop_Presse) {
        Texte_Bilan = texte_bilan();
        l_.vue.Statut(Texte_Bilan);
    }
    marque(false);
    l_.vue.Fin_Recherche(Affichage_Recherche::Fin::Site_Fini);
    if (l_.config.CheckBoxAutoReport && !items.value(Num_Site).isEmpty())
        l_.vue.Rapport(Num_Site);
}

void c_Lance_recherche::fin_tous_sites(const QByteArrayList& items) {
    marque(false);
    l_.vue.Selectionne(0);
    // Instead of an empty line: what the whole run did.
    Texte_Bilan = texte_bilan();
    l_.vue.Statut(Texte_Bilan);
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
}

void c_Lance_recherche::Fin_Site() {
    if (l_.vue.Fermeture()) {
        // The close sequence writes what the run leaves in memory.
        marque(false);
        return;
    }
    l_.vue.Fin_Site_Affichage();
    // Aggregates only for a configured site, never for an empty slot or the example.
    if (Nb_Cherches > 0 && Num_Site >= 0 && Num_Site < Nb_Sites &&
        !l_.sites.Cellule(Num_Site, 0).isEmpty()) {
        l_.vue.Statistiques(Num_Site);
        historique_attente_ = modifie_site_ = true;
    }
    // Written when this site changed something, with whatever an earlier failed save left;
    // an empty slot of an all-sites run writes (and retries) nothing.
    if (modifie_site_)
        sauve_fin_site();

    if (!Refus_Api.isEmpty()) {
        // Every other keyword would be refused too: the run ends here, as on a block.
        fin_bloquee(Refus_Api, Refus_Api);
        return;
    }
    if (l_.page.Bloque_Google) {
        fin_bloquee(l_.vue.Texte("try again"),
                    texte("too many searches",
                          "Vous avez effectué trop de recherches dans un temps trop court :\n - "
                          "Réessayez dans quelques heures.\n - Augmentez le délais entre deux "
                          "recherches (onglet configuration)"));
        return;
    }

    complet_run_ = complet_run_ && Complet;
    Texte_Fin = texte_fin_run();
    // The site's own status; a run that found errors or nothing to search says so instead of
    // "positions found".
    const bool fin_du_run = !Tous_Sites || Stop_Presse || Num_Site > Nb_Sites - 1;
    if (fin_du_run || Stop_Presse || Bilan_Run.erreurs > 0)
        l_.vue.Statut(Texte_Fin);
    else
        l_.vue.Statut(texte(Complet ? "positions found" : "Adjust the maximal", ""));
    if (Stop_Presse)
        l_.vue.Fin_Recherche(Affichage_Recherche::Fin::Arrete);

    const QByteArrayList items = l_.sites.Elements_UrlBox();
    if (!Tous_Sites) {
        fin_site_seul(items);
    } else if (!Stop_Presse && Num_Site > Nb_Sites - 1) {
        fin_tous_sites(items);
    } else if (!Stop_Presse) {
        l_.vue.Selectionne(Num_Site);
        ++Num_Site;
        l_.vue.Selectionne(Num_Site);
        l_.vue.Arme_Visites();
        demarre(items.value(Num_Site), Num_Site + 100, Profondeur);
        return;
    } else {
        marque(false);
    }
    l_.vue.Arme_Visites();
}

} // namespace vantrel
