// vantrel-cli stats: the statistics of a site as the window computes them.
#include "cli/Commande.h"

#include "app/C_Config_avance.h"
#include "programme/Dossier_Ouvert.h"
#include "stats/Grille.h"
#include "stats/Statistiques.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Horloge.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QCollator>
#include <QLocale>

namespace vantrel::cli {

// The date is parsed strictly as dd/MM/yyyy, so a one-digit day or an impossible day is invalid.
// The message names the option that failed.
bool Lit_Jour(Contexte& c, const QString& option, const QString& texte, QDate& jour) {
    jour = QDate::fromString(texte, QStringLiteral("dd/MM/yyyy"));
    if (!jour.isValid()) {
        c.err << option << " needs a date dd/mm/yyyy: " << texte << "\n";
        return false;
    }
    return true;
}

// The end defaults to today. --from sets the start directly. Without --from, the start is counted
// back from today by the period, even when --to moves the end.
bool Lit_Intervalle(Contexte& c, QDate& debut, QDate& fin) {
    const QString periode = c.args.Valeur("--period");
    const QString de = c.args.Valeur("--from");
    const QString a = c.args.Valeur("--to");
    const QDate aujourdhui = Horloge::Aujourdhui();
    fin = aujourdhui;
    if (!de.isEmpty() && !Lit_Jour(c, QStringLiteral("--from"), de, debut))
        return false;
    if (!a.isEmpty() && !Lit_Jour(c, QStringLiteral("--to"), a, fin))
        return false;
    if (de.isEmpty()) {
        int id = 2;
        if (!periode.isEmpty()) {
            bool nombre = false;
            id = periode.toInt(&nombre);
            // Only 0 to 5 are accepted; "7" or "x" fails.
            if (!nombre || id < 0 || id > 5) {
                c.err << "--period takes 0 to 5\n";
                return false;
            }
        } else {
            // As at start-up: the interval saved in the settings.
            id = c.Dossier().Config().Periode;
        }
        // The start is derived from today, not from fin.
        debut = Debut_Periode(id, aujourdhui);
    }
    return true;
}

// A number from 1 to Nb_Sites reads that slot, and *slot gets its 0-based index. Any other text,
// including "0" or "51", is taken as the site itself in ANSI bytes. slot may be null.
QByteArray Site_Demande(Contexte& c, const QString& site_arg, int* slot) {
    bool nombre = false;
    const int n = site_arg.toInt(&nombre);
    if (slot)
        *slot = -1;
    if (nombre && n >= 1 && n <= Nb_Sites) {
        const QByteArray site = c.Dossier().Sites().Lit(n - 1, 0);
        // An empty slot is reported here. The empty result still returns, so the caller only needs
        // to test for emptiness.
        if (site.isEmpty())
            c.err << "site slot " << n << " is empty (no site configured there)\n";
        if (slot)
            *slot = n - 1;
        return site;
    }
    return Vers_Ansi(site_arg);
}

// Tags are kept in the order given, so repeated --sort options replay clicks in sequence. The
// first bad tag stops parsing with false.
bool Lit_Tris(Contexte& c, std::vector<int>& tris) {
    for (const QString& t : c.args.Valeurs("--sort")) {
        bool nombre = false;
        const int tag = t.toInt(&nombre);
        if (!nombre ||
            !(tag == 0 || tag == 1 || tag == 2 || tag == 3 || tag == 4 || tag == 7 || tag == 9)) {
            c.err << "--sort takes a header tag: 0, 1, 2, 3, 4, 7 or 9\n";
            return false;
        }
        tris.push_back(tag);
    }
    return true;
}

namespace {

// The n cells are joined with tabs and converted from ANSI, with no trailing tab.
QString Ligne_Texte(const QByteArray* cellules, int n) {
    QString s;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            s += QLatin1Char('\t');
        s += Vers_Unicode(cellules[i]);
    }
    return s;
}

// Only the three small arrow images map to a sign. Any other image gives an empty prefix.
QString Fleche(Image_Cellule i) {
    switch (i) {
    case Image_Cellule::PetitUp:
        return QStringLiteral("^");
    case Image_Cellule::PetitDown:
        return QStringLiteral("v");
    case Image_Cellule::PetitEgal:
        return QStringLiteral("=");
    default:
        return {};
    }
}

// One grid row as a user sees it.
QString Ligne_Grille(const Ligne_Stat& l) {
    // A grid row has seven fields, in the order of Entete_Grille.
    QStringList cells;
    cells << Cellule_Grille(1, l).texte;
    const Contenu_Cellule url = Cellule_Grille(2, l);
    // The link marker is the image's offset from Link0, so Link0 gives "0" and Link0 plus 9 gives
    // "9". No image, or an offset outside 0 to 9, leaves the field empty.
    const int lien = static_cast<int>(url.image) - static_cast<int>(Image_Cellule::Link0);
    cells << (url.image != Image_Cellule::Aucune && lien >= 0 && lien <= 9 ? QString::number(lien)
                                                                           : QString());
    const Contenu_Cellule pos = Cellule_Grille(3, l);
    // A record is marked "*" and an equalled best "+", appended to the position text.
    cells << pos.texte + (pos.image == Image_Cellule::Star
                              ? QStringLiteral("*")
                              : (pos.image == Image_Cellule::Silver_Star ? QStringLiteral("+")
                                                                         : QString()));
    const Contenu_Cellule evo = Cellule_Grille(4, l);
    cells << Fleche(evo.image) + evo.texte;
    cells << Cellule_Grille(5, l).texte << Cellule_Grille(6, l).texte << Cellule_Grille(7, l).texte;
    return cells.join(QLatin1Char('\t'));
}

// Column names of --header, one per field of the lines that follow.
constexpr const char* Entete_Stats = "keyword\tposition\tevolution\tbest\tcard\trecord\t"
                                     "query\tresults\turl\turl_marker\tprevious_url\turl_parity";
constexpr const char* Entete_Agregats = "aggregate\tcurrent\tevolution\tbest\tcard";
constexpr const char* Entete_Grille =
    "keyword\turl_marker\tposition\tevolution\tbest\tresults\tcard";

// The exclusion pairs forbid --period with --from and --period with --to.
const Usage_Cli Usage{
    "the statistics of a site as the window computes them",
    "stats --site N|PATTERN [--period 0-5 | --from dd/mm/yyyy [--to dd/mm/yyyy]] "
    "[--today dd/mm/yyyy] [--store] [--grid [--sort TAG]...] [--header]",
    {
        {"--site", "N|PATTERN", "the site: a slot number 1 to 50 or an address pattern as typed"},
        {"--period", "0-5",
         "the interval: 0 one day, 1 seven days, 2 one month, 3 three months, 4 one year, 5 three "
         "years (default: the interval saved in the settings)"},
        {"--from", "dd/mm/yyyy", "first day of the interval"},
        {"--to", "dd/mm/yyyy", "last day of the interval (default: today)"},
        {"--today", "dd/mm/yyyy", "compute as on that day"},
        {"--store", nullptr, "write the day's five aggregates into the history"},
        {"--grid", nullptr,
         "print the grid as the window shows it (keyword, link marker, position with * for a "
         "record and + for an equalled best, evolution, best, results, card) instead of the "
         "statistics table"},
        {"--sort", "TAG",
         "with --grid: click the header of column TAG (0, 1, 2, 3, 4, 7 or 9); repeat for "
         "further clicks",
         true},
        {"--header", nullptr, "first print a line naming the columns"},
    },
    0,
    0,
    {{"--period", "--from"}, {"--period", "--to"}},
    "Without --grid: one line per keyword (12 tab-separated fields), a line \"--\", then the "
    "five aggregates (name, current, evolution, best, card).",
};

// Sort tags are checked before the site, so a bad tag fails first. Exit codes are: 2 for usage or
// interval errors; Code_Dossier_Occupe when the lock is held; 1 when nothing could be stored.
int Stats(Contexte& c) {
    if (!Applique_Today(c))
        return 2;
    const QString site_arg = c.args.Valeur("--site");
    const bool stocke = c.args.A("--store");
    const bool grille = c.args.A("--grid");
    const bool entete = c.args.A("--header");
    std::vector<int> tris;
    if (!Lit_Tris(c, tris))
        return 2;
    if (site_arg.isEmpty()) {
        c.err << "usage: " << Usage.forme << "\n";
        return 2;
    }
    if (!tris.empty() && !grille) {
        c.err << "--sort applies to --grid\n";
        return 2;
    }

    // Storing the day's aggregates writes the history: a writer for that call.
    if (!Dossier_Present(c))
        return 2;
    // The lock is taken only for --store, since plain reading writes nothing.
    if (stocke && !Prend_Verrou(c))
        return Code_Dossier_Occupe;
    QDate debut;
    QDate fin;
    if (!Lit_Intervalle(c, debut, fin))
        return 2;
    // An empty site, including an empty slot already reported by Site_Demande, ends with status 2.
    const QByteArray site = Site_Demande(c, site_arg);
    if (site.isEmpty())
        return 2;

    C_MotClef& mots = c.Dossier().Mots();
    Recherche& historique = c.Dossier().Historique();

    Resultat_Stats r = UrlBoxChange(historique, mots, site, debut, fin);
    // History rows with unreadable dates are dropped from the stats, which only produces a
    // warning.
    if (r.Dates_Illisibles > 0)
        c.err << "warning: " << r.Dates_Illisibles
              << " history rows with a date that is not a date were left out\n";

    if (grille) {
        Etat_Tri etat;
        // The collator uses the system locale without case. All clicks share one Etat_Tri, so each
        // click applies on top of the previous ones.
        QCollator collateur{QLocale()};
        collateur.setCaseSensitivity(Qt::CaseInsensitive);
        for (const int tag : tris)
            Clic_Entete(r.Tableau_Stats, etat, tag, 0, collateur);
        if (entete)
            c.out << Entete_Grille << "\n";
        for (const Ligne_Stat& l : r.Tableau_Stats)
            c.out << Ligne_Grille(l) << "\n";
    } else {
        if (entete)
            c.out << Entete_Stats << "\n";
        for (const Ligne_Stat& l : r.Tableau_Stats)
            c.out << Ligne_Texte(l.data(), Colonnes_Stats) << "\n";
        // "--" separates the keyword lines from the five aggregate lines.
        c.out << "--\n";
        if (entete)
            c.out << Entete_Agregats << "\n";
        for (const Ligne_Agregat& l : r.Tableau_Agregats)
            c.out << Ligne_Texte(l.data(), 5) << "\n";
    }
    c.out.flush();

    // Storing happens after everything is printed, so output appears even when nothing is stored.
    // Sauve runs only when Button2Click wrote something.
    if (stocke) {
        const Agregats_Jour j = Button2Click(r.Tableau_Stats, historique, site);
        if (!j.ecrit) {
            c.err << "no keyword row: no aggregate stored\n";
            return 1;
        }
        historique.Sauve();
    }
    return 0;
}

Enregistre r("stats", Usage, Stats);

} // namespace
} // namespace vantrel::cli
