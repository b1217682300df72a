// PageRanks from the command line: the lookup of the built-in browser and the competitor
// table, and the checksum that goes with a toolbar query.
#include "cli/Commande.h"
#include "pagerank/PageRank.h"
#include "pagerank/ToolbarChecksum.h"
#include "platform/Pompe.h"
#include "programme/Dossier_Ouvert.h"
#include "store/Texte.h"

#include <QCoreApplication>

namespace vantrel::cli {
namespace {

int pagerank(Contexte& c) {
    if (c.args.autres.isEmpty()) {
        c.err << "usage: pagerank ADDRESS...\n";
        return 2;
    }
    // Through the folder's host overrides, as the window asks.
    c.Dossier().Charge_Hotes();
    const Garde_Pompe pompe([] { QCoreApplication::processEvents(); });
    for (const QString& a : std::as_const(c.args.autres)) {
        c.out << GetPageRank(Vers_Ansi(a), Limite_PageRank) << '\n';
        c.out.flush();
    }
    return 0;
}

int checksum(Contexte& c) {
    if (c.args.autres.size() != 1) {
        c.err << "usage: checksum TEXT\n";
        return 2;
    }
    c.out << ToolbarChecksum(Vers_Ansi(c.args.autres.first())) << '\n';
    return 0;
}

Enregistre r1("pagerank",
              {"the PageRank of each address, one a line (-1 refused or not found, -2 past the "
               "run's 1000 lookups)",
               "pagerank ADDRESS...",
               {},
               1,
               1000000},
              pagerank);
Enregistre r2("checksum",
              {"the toolbar checksum of TEXT's Windows-1252 bytes (unsigned decimal)",
               "checksum TEXT",
               {},
               1,
               1},
              checksum);

} // namespace
} // namespace vantrel::cli
