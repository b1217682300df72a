// Data store maintenance from the command line: clean-up, today's records, backup copies,
// keyword maintenance and the settings as applied.
#include "app/C_Config_avance.h"
#include "cli/Commande.h"
#include "programme/Dossier_Ouvert.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QCollator>
#include <QFileInfo>

namespace vantrel::cli {
namespace {

// Optimise does the clean-up against the current keywords and sites. On failure its reason is
// printed and the exit is 1. Otherwise each count prints as a tab-separated line.
int clean(Contexte& c) {
    if (!Applique_Today(c) || !Dossier_Present(c))
        return 2;
    Dossier_Ouvert& d = c.Dossier();
    const C_URL& sites = d.Sites();
    C_MotClef& mots = d.Mots();
    const auto b = d.Historique().Optimise(mots, sites);
    if (!b.Fait()) {
        c.err << "error: " << b.Raison() << "\n";
        return 1;
    }
    c.out << "keywords of vanished sites\t" << b.orphelins << "\n"
          << "records of removed keywords\t" << b.sans_mot << "\n"
          << "records older than three years\t" << b.vieux << "\n"
          << "records that lost their addresses\t" << b.allege << "\n"
          << "failed searches of past days\t" << b.echecs << "\n";
    return 0;
}

// --site selects the per-site erase even when given an empty value. The number of erased records
// is printed.
int erase_today(Contexte& c) {
    const bool un_site = c.args.A("--site");
    const QString site = c.args.Valeur("--site");
    if (!Applique_Today(c) || !Dossier_Present(c))
        return 2;
    Recherche& historique = c.Dossier().Historique();
    const int n = un_site ? historique.Efface_Jour_Site(Vers_Ansi(site)) : historique.Efface_Jour();
    c.out << n << "\n";
    return 0;
}

int backup(Contexte& c) {
    if (!Dossier_Present(c))
        return 2;
    // This prints what Sauvegarde returns for the folder.
    c.out << Recherche::Sauvegarde(c.dossier) << "\n";
    return 0;
}

// The keywords are saved even when no duplicate was removed, and the count is printed.
int dedupe(Contexte& c) {
    if (!Dossier_Present(c))
        return 2;
    C_MotClef& mots = c.Dossier().Mots();
    const int k = mots.Efface_Doublons();
    mots.Sauve();
    c.out << k << "\n";
    return 0;
}

int sort_keywords(Contexte& c) {
    if (!Dossier_Present(c))
        return 2;
    C_MotClef& mots = c.Dossier().Mots();
    // A default QCollator sorts in the system locale. The result is saved and nothing is printed.
    mots.Trie(QCollator());
    mots.Sauve();
    return 0;
}

} // namespace

// Rows written from the command line (Commandes_Analytics.cpp).
int Settings_Ecrit(Contexte& c);
// The results source, in its own file (Commandes_Api.cpp).
bool Est_Reglage_Source(const QString& cle);
int Settings_Source(Contexte& c);
void Affiche_Source(Contexte& c, const Reglages_Source& r);

namespace {

// Dispatch order matters. --api-key, or a --set key that belongs to the results source, goes to
// Settings_Source first. Any other --set, or --password, goes to Settings_Ecrit. Only a plain call
// lists the settings.
int settings(Contexte& c) {
    if (c.args.A("--api-key") || Est_Reglage_Source(c.args.Valeur("--set")))
        return Settings_Source(c);
    if (c.args.A("--set") || c.args.A("--password"))
        return Settings_Ecrit(c);
    if (!Dossier_Present(c))
        return 2;
    const C_Config_avance& conf = c.Dossier().Config();
    const auto valeurs = conf.Valeurs();
    // Row 10 never shows its value, only "empty" or "set" depending on MaskEdit1. Every other row
    // shows its applied value.
    for (int r = 0; r < Nb_Reglages; ++r) {
        const QByteArray cle = conf.Lit(r, 0);
        const QString valeur = r == 10
                                   ? QString::fromLatin1(conf.MaskEdit1.isEmpty() ? "empty" : "set")
                                   : Vers_Unicode(valeurs[static_cast<size_t>(r)]);
        // The key as the file has it; the standard key for a row the file lacks.
        const QByteArray affichee =
            cle.isEmpty() ? QByteArray(Cles_Reglages[static_cast<size_t>(r)]) : cle;
        c.out << Vers_Unicode(affichee) << "\t" << valeur << "\n";
    }
    // The portable secrets line appears only when the file names that key.
    if (conf.Rang_Nomme(C_Config_avance::Cle_Secrets_Portables) >= 0)
        c.out << C_Config_avance::Cle_Secrets_Portables << "\t"
              << (conf.Secrets_Portables ? "1" : "0") << "\n";
    Affiche_Source(c, conf.Source);
    return 0;
}

// The --today option is shared by clean and erase-today.
const Option_Cli Today{"--today", "dd/mm/yyyy", "work as on that day"};

Enregistre r1("clean",
              {"clean up the database: keywords of vanished sites, records of removed keywords, "
               "records older than three years, failed searches of past days",
               "clean [--today dd/mm/yyyy]",
               {Today}},
              clean, Acces::Ecriture);
Enregistre
    r2("erase-today",
       {"erase today's positions (of one site or of all) and print how many were erased",
        "erase-today [--site PATTERN] [--today dd/mm/yyyy]",
        {{"--site", "PATTERN", "erase only the records of the site with this pattern"}, Today}},
       erase_today, Acces::Ecriture);
Enregistre r3("backup", {"copy the data files into save/", "backup"}, backup, Acces::Ecriture);
Enregistre r4("dedupe", {"delete duplicate keywords, print how many", "dedupe"}, dedupe,
              Acces::Ecriture);
Enregistre r5("sort-keywords", {"sort the keywords by their text", "sort-keywords"}, sort_keywords,
              Acces::Ecriture);
// --set, --password and --api-key are exclusive, and no positional argument is taken.
Enregistre r6("settings",
              {"print the 22 settings and the results source as applied, or set one",
               "settings [--set KEY VALUE | --password | --api-key]",
               {{"--set", "KEY VALUE",
                 "write VALUE as the setting KEY (the key as printed; also results-source "
                 "api|pages, api-provider NAME, api-in-flight 1-16, \"portable secrets\" 1|0)"},
                {"--password", nullptr,
                 "read the analytics password from standard input and store it protected"},
                {"--api-key", nullptr,
                 "read the results API key from standard input and store it protected"}},
               0,
               0,
               {{"--set", "--password", "--api-key"}}},
              settings);

} // namespace
} // namespace vantrel::cli
