// vantrel-cli report: the position reports the window writes, made without a window.
#include "cli/Commande.h"

#include "app/C_Config_avance.h"
#include "platform/Pompe.h"
#include "programme/Dossier_Ouvert.h"
#include "report/Modele_Rapport.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Erreurs.h"
#include "store/Recherche.h"
#include "store/Texte.h"
#include "vues/Contexte.h"
#include "vues/Onglet_Stats.h"
#include "vues/Rapport_Onglet.h"

#include <QApplication>
#include <QDir>

namespace vantrel::cli {
namespace {

const Usage_Cli Usage{
    "write the HTML position report of a site (or of every site) as the window does, and print "
    "the path of each report page",
    "report --site N|PATTERN | --all [--period 0-5 | --from dd/mm/yyyy [--to dd/mm/yyyy]] "
    "[--today dd/mm/yyyy] [--sort TAG]...",
    {
        {"--site", "N|PATTERN", "the site: a slot number 1 to 50 or the pattern of a site slot"},
        {"--all", nullptr, "a report for every configured site"},
        {"--period", "0-5",
         "the interval: 0 one day, 1 seven days, 2 one month, 3 three months, 4 one year, 5 three "
         "years (default: the interval saved in the settings)"},
        {"--from", "dd/mm/yyyy", "first day of the interval"},
        {"--to", "dd/mm/yyyy", "last day of the interval (default: today)"},
        {"--today", "dd/mm/yyyy", "make the report as on that day"},
        {"--sort", "TAG", "click the grid header of column TAG (0, 1, 2, 3, 4, 7 or 9) first",
         true},
    },
    0,
    0,
    {{"--site", "--all"}, {"--period", "--from"}, {"--period", "--to"}},
};

// The statistics page as the window has it at its design size: the grid's width, which the
// report names, follows the page's height.
constexpr int Largeur_Page = 1011;
constexpr int Hauteur_Page = 703;

std::unique_ptr<QCoreApplication> Application(int& argc, char** argv) {
    // The pictures are drawn offscreen: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

// The slots whose report is made: a site of the list, as in the window, or every configured
// one. -1 when there are some, else the exit status (message printed).
int Places(Contexte& c, const C_URL& sites, const QString& site_arg, bool tous,
           std::vector<int>& places) {
    if (tous) {
        for (int i = 0; i < Nb_Sites; ++i)
            if (!sites.Lit(i, 0).isEmpty())
                places.push_back(i);
    } else {
        int slot = -1;
        const QByteArray site = Site_Demande(c, site_arg, &slot);
        if (site.isEmpty())
            return 2;
        for (int i = 0; i < Nb_Sites && slot < 0; ++i)
            if (sites.Lit(i, 0) == site)
                slot = i;
        if (slot < 0) {
            c.err << "no site slot has the pattern " << Affichable(site) << "\n";
            return 2;
        }
        places.push_back(slot);
    }
    if (places.empty()) {
        c.err << "no site is configured\n";
        return 2;
    }
    return -1;
}

int Rapport(Contexte& c) {
    if (!Applique_Today(c))
        return 2;
    const QString site_arg = c.args.Valeur("--site");
    const bool tous = c.args.A("--all");
    std::vector<int> tris;
    if (!Lit_Tris(c, tris))
        return 2;
    if (site_arg.isEmpty() == !tous) {
        c.err << "usage: " << Usage.forme << "\n";
        return 2;
    }
    if (!Dossier_Present(c))
        return 2;
    QDate debut;
    QDate fin;
    if (!Lit_Intervalle(c, debut, fin))
        return 2;

    Dossier_Ouvert& d = c.Dossier();
    C_URL& sites = d.Sites();
    std::vector<int> places;
    if (const int refus = Places(c, sites, site_arg, tous, places); refus >= 0)
        return refus;

    C_MotClef& mots = d.Mots();
    Recherche& historique = d.Historique();
    C_Config_avance& config = d.Config();
    // As at the window's start-up.
    Ecrit_Modele_Manquant(c.dossier);
    const Garde_Pompe pompe([] { QCoreApplication::processEvents(); });
    // The interface language decides a site's Google language when its cell is unreadable:
    // the one the window would open in (the saved one, else the news configuration's, else
    // the desktop's).
    const QString langue = d.Langue_Interface();

    vantrel::Contexte ctx;
    ctx.Dossier_Programme = c.dossier;
    ctx.Dossier = &d;
    ctx.Historique = &historique;
    ctx.Mots = &mots;
    ctx.Sites = &sites;
    ctx.Config = &config;
    ctx.Pret = true;
    int code = 0;
    for (const int slot : places) {
        // A page of its own for each site, so that the header clicks sort each the same.
        Onglet_Stats page(ctx);
        page.resize(Largeur_Page, Hauteur_Page);
        page.Colorier(config.Couleurs);
        page.Analytics(config.Panel_anal == Biseau::bvLowered);
        page.Remplit_Sites();
        page.Affiche(slot);
        page.Definit_Dates(debut, fin);
        for (const int tag : tris)
            page.Clic_Entete(tag);
        const QByteArray nom = Nom_Dossier_Site(sites, slot);
        if (nom != Nom_Dossier_Rapport(sites.Lit(slot, 0)))
            c.err << "note: " << Affichable(sites.Lit(slot, 0)) << " (slot " << slot + 1
                  << ") shares the folder report/"
                  << Affichable(Nom_Dossier_Rapport(sites.Lit(slot, 0)))
                  << " with an earlier site: its report goes to report/" << Affichable(nom) << "\n";
        try {
            const QString dossier = Rapport_Onglet(page, c.dossier, sites, slot, langue);
            c.out << QDir::toNativeSeparators(dossier + QStringLiteral("report.htm")) << "\n";
            c.out.flush();
        } catch (const ErreurFichier& e) {
            c.err << "error: " << Affichable(Vers_Unicode(sites.Lit(slot, 0)))
                  << ": the report could not be written: " << e.texte() << "\n";
            code = 1;
        }
    }
    return code;
}

Enregistre r("report", Usage, Rapport, Acces::Ecriture, Application);

} // namespace
} // namespace vantrel::cli
