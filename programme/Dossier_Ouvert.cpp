/*
 * Holds a program folder's tables in a private struct and loads each one on first access through
 * its getter, with one flag per table. The accessors ending in Seule or Seuls hand the tables out
 * without loading, and the Charge_ methods load again. Montage builds the search set-up once from
 * these tables in a fixed order, and Montage_Seul returns it with a pointer that also keeps the
 * folder alive.
 */
#include "programme/Dossier_Ouvert.h"

#include "app/C_Config_avance.h"
#include "i18n/Langues.h"
#include "news/C_Charge_Config.h"
#include "platform/Hotes.h"
#include "search/Montage_Recherche.h"
#include "search/c_Concurrence.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Erreurs.h"
#include "store/Fichiers_Donnees.h"
#include "store/Recherche.h"
#include "store/Texte.h"

namespace vantrel {

struct Dossier_Ouvert::Tables {
    C_Config_avance config;
    C_URL sites;
    C_MotClef mots;
    Recherche historique;
    c_Concurrence concurrence;
    C_Charge_Config news;
    // Flags are set only after a load returns, so a load that throws is tried again at the next
    // access.
    bool config_lue = false;
    bool sites_lus = false;
    bool mots_lus = false;
    bool historique_lu = false;
    bool concurrence_lue = false;
    bool news_lues = false;
    QString erreur_concurrence;
    std::unique_ptr<Montage_Recherche> montage;
};

Dossier_Ouvert::Dossier_Ouvert(QString chemin)
    : chemin_(std::move(chemin)), t_(std::make_unique<Tables>()) {}

Dossier_Ouvert::~Dossier_Ouvert() = default;

QString Dossier_Ouvert::Fichier(const char* nom) const {
    return Fichiers_Donnees::Chemin(chemin_, nom);
}

C_Config_avance& Dossier_Ouvert::Config() {
    if (!t_->config_lue)
        Charge_Config();
    return t_->config;
}

C_URL& Dossier_Ouvert::Sites() {
    if (!t_->sites_lus)
        Charge_Sites();
    return t_->sites;
}

C_MotClef& Dossier_Ouvert::Mots() {
    if (!t_->mots_lus)
        Charge_Mots();
    return t_->mots;
}

Recherche& Dossier_Ouvert::Historique() {
    if (!t_->historique_lu)
        Charge_Historique();
    return t_->historique;
}

c_Concurrence& Dossier_Ouvert::Concurrence() {
    if (!t_->concurrence_lue) {
        try {
            Charge_Concurrence();
        } catch (const ErreurFichier& e) {
            // A failed competitor load counts as done: no reload is tried and automatic saving is
            // switched off, so the unread file is not overwritten.
            t_->concurrence_lue = true;
            t_->concurrence.Table_Conc.Sauve_Auto = false;
            t_->erreur_concurrence = e.texte();
        }
    }
    return t_->concurrence;
}

const QString& Dossier_Ouvert::Erreur_Concurrence() {
    // Called first so that the error message exists once the competitor load has run.
    Concurrence();
    return t_->erreur_concurrence;
}

void Dossier_Ouvert::Charge_Hotes() {
    Hotes::Charge(chemin_);
}

C_Charge_Config& Dossier_Ouvert::News() {
    if (!t_->news_lues) {
        // As with the tables, the flag is set only when Charge returns.
        t_->news.Charge(chemin_);
        t_->news_lues = true;
    }
    return t_->news;
}

C_Config_avance& Dossier_Ouvert::Config_Seule() {
    return t_->config;
}
C_URL& Dossier_Ouvert::Sites_Seuls() {
    return t_->sites;
}
C_MotClef& Dossier_Ouvert::Mots_Seuls() {
    return t_->mots;
}
Recherche& Dossier_Ouvert::Historique_Seul() {
    return t_->historique;
}
c_Concurrence& Dossier_Ouvert::Concurrence_Seule() {
    return t_->concurrence;
}

void Dossier_Ouvert::Charge_Config() {
    t_->config.Charge_Reglages(Fichier(Fichiers_Donnees::Reglages));
    t_->config_lue = true;
}

void Dossier_Ouvert::Charge_Historique() {
    t_->historique.Charge_Historique(Fichier(Fichiers_Donnees::Historique));
    t_->historique_lu = true;
}

void Dossier_Ouvert::Charge_Concurrence() {
    t_->concurrence.Charge(chemin_);
    t_->concurrence_lue = true;
}

void Dossier_Ouvert::Charge_Sites() {
    t_->sites.Charge(Fichier(Fichiers_Donnees::Sites));
    t_->sites.Attache_Sites();
    t_->sites_lus = true;
}

void Dossier_Ouvert::Charge_Mots() {
    t_->mots.Charge(Fichier(Fichiers_Donnees::Mots));
    t_->mots_lus = true;
}

QString Dossier_Ouvert::Langue_News() const {
    // The news configuration's own reader: one rule for its lines.
    C_Charge_Config c;
    try {
        // Any error gives an empty language instead of propagating; nothing is cached, so the file
        // is read again at each call.
        c.Charge(chemin_);
    } catch (const std::exception&) {
        return {};
    }
    return Vers_Unicode(c.Langue);
}

QString Dossier_Ouvert::Langue_Interface() {
    // The saved language and the news file's language are both handed to Choisit_Langue; Config
    // may throw ErreurFichier on first load.
    return Choisit_Langue(Liste_Langues(chemin_), Vers_Unicode(Config().Langue), Langue_News())
        .langue;
}

int Dossier_Ouvert::Langue_Google_Defaut() {
    return Langue_Defaut(Langue_Interface());
}

Montage_Recherche& Dossier_Ouvert::Montage() {
    if (t_->montage)
        return *t_->montage;
    // Settings load before the set-up is built; the later steps follow the window's start-up
    // order.
    Config();
    auto m = std::make_unique<Montage_Recherche>(Montage_Recherche::Tables{
        t_->config, t_->sites, t_->mots, t_->historique, t_->concurrence});
    m->Proxies.Charge(chemin_);
    Charge_Hotes();
    Historique();
    // Loads the competitors, so their failure is recorded rather than thrown.
    m->Erreur_Concurrence = Erreur_Concurrence();
    Sites();
    Mots();
    // Stored only after every load succeeded, so a throw leaves no set-up and the next call starts
    // over, proxies included.
    t_->montage = std::move(m);
    return *t_->montage;
}

std::shared_ptr<Montage_Recherche> Montage_Seul(const QString& dossier) {
    auto d = std::make_shared<Dossier_Ouvert>(dossier);
    Montage_Recherche& m = d->Montage();
    // The aliasing constructor points at the set-up but owns the folder, which lives until the
    // last copy is gone.
    return std::shared_ptr<Montage_Recherche>(std::move(d), &m);
}

} // namespace vantrel
