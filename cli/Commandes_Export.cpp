// vantrel-cli export: the whole position history of chosen sites, for other programs.
#include "Commande.h"

#include "C_URL.h"
#include "Export.h"
#include "TableauAnsiString.h"
#include "Texte.h"

#include <cstdio>

namespace vantrel::cli {
namespace {

const Usage_Cli Usage{
    "the position history of chosen sites, every record, for other programs",
    "export --site N|PATTERN | --all [--from dd/mm/yyyy] [--to dd/mm/yyyy] [--format csv|json]",
    {
        {"--site", "N|PATTERN", "the site: a slot number 1 to 50 or an address pattern as typed"},
        {"--all", nullptr, "every site's records"},
        {"--from", "dd/mm/yyyy", "leave out the records before that day"},
        {"--to", "dd/mm/yyyy", "leave out the records after that day"},
        {"--format", "csv|json", "CSV (the default; lines end in CR LF) or JSON"},
    },
    0,
    0,
    {{"--site", "--all"}},
};

int Export(Contexte& c) {
    bool ok = true;
    const QString site_arg = Option(c.args, QStringLiteral("--site"), {}, ok);
    const bool tous = Drapeau(c.args, QStringLiteral("--all"));
    const QString de = Option(c.args, QStringLiteral("--from"), {}, ok);
    const QString a = Option(c.args, QStringLiteral("--to"), {}, ok);
    const QString format = Option(c.args, QStringLiteral("--format"), QStringLiteral("csv"), ok);
    if (!ok || site_arg.isEmpty() == !tous) {
        c.err << "usage: " << Usage.forme << "\n";
        return 2;
    }
    if (!c.args.isEmpty()) {
        c.err << "unknown argument: " << c.args.first() << "\n";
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
    return Protege(c, [&]() -> int {
        if (!tous) {
            const QByteArray site = Site_Demande(c, site_arg);
            if (site.isEmpty())
                return 2;
            f.sites << site;
        }
        // Read as the file is: a reader never writes the history's upgrade back.
        TableauAnsiString h;
        h.Charge(c.dossier + QStringLiteral("positions.csv"));
        c.out.flush();
        // Records go straight to the standard output: CSV lines end in CR LF, and every
        // control character of a cell is already escaped or replaced.
        const Bilan_Export b = Exporte(
            h, f, format == QLatin1String("json") ? Format_Export::Json : Format_Export::Csv,
            [](QByteArrayView o) {
                std::fwrite(o.data(), 1, static_cast<size_t>(o.size()), stdout);
            });
        std::fflush(stdout);
        if (b.dates_illisibles > 0)
            c.err << "warning: " << b.dates_illisibles
                  << " history rows with a date that is not a date were left out\n";
        if (std::ferror(stdout)) {
            c.err << "error: the records could not all be written\n";
            return 1;
        }
        return 0;
    });
}

Enregistre e("export", Usage, Export);

} // namespace
} // namespace vantrel::cli
