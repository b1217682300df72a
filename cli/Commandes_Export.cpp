// vantrel-cli export: the whole position history of chosen sites, for other programs.
#include "cli/Commande.h"

#include "programme/Dossier_Ouvert.h"
#include "report/Export.h"
#include "store/C_URL.h"
#include "store/Fichiers_Donnees.h"
#include "store/TableauAnsiString.h"
#include "store/Texte.h"

#include <cstdio>

namespace vantrel::cli {
namespace {

const Usage_Cli Usage{
    "the position history of chosen sites, every record, for other programs",
    "export --site N|PATTERN | --all [--from dd/mm/yyyy] [--to dd/mm/yyyy] [--format csv|json]\n"
    "       [--raw]",
    {
        {"--site", "N|PATTERN", "the site: a slot number 1 to 50 or an address pattern as typed"},
        {"--all", nullptr, "every site's records"},
        {"--from", "dd/mm/yyyy", "leave out the records before that day"},
        {"--to", "dd/mm/yyyy", "leave out the records after that day"},
        {"--format", "csv|json", "CSV (the default; lines end in CR LF) or JSON"},
        {"--raw", nullptr,
         "write CSV text cells as they are: without it, a cell that a spreadsheet would run as a "
         "formula (starting with =, +, -, @, a tab or a line break) gets a leading '"},
    },
    0,
    0,
    {{"--site", "--all"}},
};

// Whether a site pattern is one of the configured sites (exact text).
bool Site_Configure(Contexte& c, QByteArrayView site) {
    const C_URL& sites = c.Dossier().Sites();
    for (int i = 0; i < sites.Nombre(); ++i)
        if (sites.Cellule(i, 0) == site)
            return true;
    return false;
}

int Export(Contexte& c) {
    const QString site_arg = c.args.Valeur("--site");
    const bool tous = c.args.A("--all");
    const QString de = c.args.Valeur("--from");
    const QString a = c.args.Valeur("--to");
    const QString format = c.args.Valeur("--format", QStringLiteral("csv"));
    const bool brut = c.args.A("--raw");
    if (site_arg.isEmpty() == !tous) {
        c.err << "usage: " << Usage.forme << "\n";
        return 2;
    }
    if (format != QLatin1String("csv") && format != QLatin1String("json")) {
        c.err << "--format takes csv or json\n";
        return 2;
    }
    Filtre_Export f;
    f.tous = tous;
    if (!de.isEmpty() && !Lit_Jour(c, QStringLiteral("--from"), de, f.debut))
        return 2;
    if (!a.isEmpty() && !Lit_Jour(c, QStringLiteral("--to"), a, f.fin))
        return 2;
    if (!Dossier_Present(c))
        return 2;
    QByteArray site;
    if (!tous) {
        site = Site_Demande(c, site_arg);
        if (site.isEmpty())
            return 2;
        f.sites << site;
    }
    // A pattern that names no configured site must still be the site of some record;
    // until one is written, what would go out is held back.
    const bool a_verifier = !tous && !Site_Configure(c, site);
    QByteArray retenu;
    bool retient = a_verifier;
    const auto sort = [](QByteArrayView o) {
        std::fwrite(o.data(), 1, static_cast<size_t>(o.size()), stdout);
    };
    c.out.flush();
    // Records go from the file straight to the standard output: CSV lines end in CR LF,
    // and every control character of a cell is already escaped or replaced. Read as the
    // file is: a reader never writes the history's upgrade back.
    const Forme_Export forme(
        format == QLatin1String("json") ? Format_Export::Json : Format_Export::Csv, brut);
    // The exporter hands out a piece before the end only once a record is in it.
    const auto ecrit = [&](QByteArrayView o) {
        if (retient && !retenu.isNull()) {
            sort(retenu);
            retient = false;
        }
        if (retient)
            retenu = o.toByteArray();
        else
            sort(o);
    };
    const Bilan_Export b =
        Exporte_Fichier(c.Dossier().Fichier(Fichiers_Donnees::Historique), f, forme, ecrit);
    if (a_verifier && b.lignes_sites == 0) {
        c.err << "no site \"" << Affichable(site)
              << "\": it is not a configured site and no history record has it\n";
        return 2;
    }
    if (retient)
        sort(retenu);
    std::fflush(stdout);
    if (b.dates_illisibles > 0)
        c.err << "warning: " << b.dates_illisibles
              << " history rows with a date that is not a date were left out\n";
    if (std::ferror(stdout)) {
        c.err << "error: the records could not all be written\n";
        return 1;
    }
    return 0;
}

Enregistre e("export", Usage, Export);

} // namespace
} // namespace vantrel::cli
