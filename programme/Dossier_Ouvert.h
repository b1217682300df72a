#pragma once
// An opened program folder: its path, the paths of its data files, and the tables loaded from
// them. Each table is loaded once, on first need, so that a command reads only what it uses
// and in the order it asks; the window loads them in its start-up order the same way. A file
// that cannot be read throws ErreurFichier from the call that first needs it.
#include <QString>
#include <memory>

namespace vantrel {

class C_Charge_Config;
class C_Config_avance;
class C_MotClef;
class C_URL;
class Montage_Recherche;
class Recherche;
class c_Concurrence;

class Dossier_Ouvert {
public:
    // chemin ends with '/'. Loads nothing yet.
    explicit Dossier_Ouvert(QString chemin);
    ~Dossier_Ouvert();
    Dossier_Ouvert(const Dossier_Ouvert&) = delete;
    Dossier_Ouvert& operator=(const Dossier_Ouvert&) = delete;

    const QString& Chemin() const { return chemin_; }
    // The path of a data file (a name of Fichiers_Donnees).
    QString Fichier(const char* nom) const;

    C_Config_avance& Config(); // "Conf3.csv" and the results source beside it
    C_URL& Sites();            // "URL.csv", its rows attached to the site slots
    C_MotClef& Mots();         // "MotClef.csv"
    Recherche& Historique();   // "positions.csv"
    // "Concurrence.csv". Competitors are a by-product: an unreadable file leaves the table
    // empty and never written over, and Erreur_Concurrence says why.
    c_Concurrence& Concurrence();
    const QString& Erreur_Concurrence();
    // "hosts.csv" into the process's host table (a test or demo folder's overrides).
    void Charge_Hotes();
    // "rss_conf.txt"; a missing file or line gives empty values.
    C_Charge_Config& News();

    // The tables as they are, loaded or not: for the window, which fills them in its own
    // start-up steps with the loaders below.
    C_Config_avance& Config_Seule();
    C_URL& Sites_Seuls();
    C_MotClef& Mots_Seuls();
    Recherche& Historique_Seul();
    c_Concurrence& Concurrence_Seule();
    // Load (again) one file into its table; throw ErreurFichier when it cannot be read.
    void Charge_Config();
    void Charge_Sites(); // and attaches the rows to the site slots
    void Charge_Mots();
    void Charge_Historique();
    void Charge_Concurrence();

    // The news configuration's language named as a language file ("FR" is "francais");
    // empty when there is none. Read from the file at each call: a first start writes it.
    QString Langue_News() const;
    // The interface language the window opens in: the saved one when a language file has
    // that name, else the news configuration's, else the desktop's, else "francais".
    QString Langue_Interface();
    // Google language of a site whose own cell cannot be read: that of the interface language.
    int Langue_Google_Defaut();

    // The search set-up over these tables, loaded in the window's start-up order (settings,
    // proxies and hosts, history, competitors, sites and keywords).
    Montage_Recherche& Montage();

private:
    struct Tables;
    QString chemin_;
    std::unique_ptr<Tables> t_;
};

// The search set-up of a folder opened for it alone (a test, a benchmark): the folder lives as
// long as the set-up.
std::shared_ptr<Montage_Recherche> Montage_Seul(const QString& dossier);

} // namespace vantrel
