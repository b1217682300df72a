// Search commands: a search run on a program folder, the parser on a saved page, the
// request address of a keyword.
#include "cli/Commande.h"

#include "app/C_Config_avance.h"
#include "cli/Interruption.h"
#include "i18n/C_Langue.h"
#include "i18n/Langues.h"
#include "i18n/Tables_Integrees.h"
#include "platform/Pompe.h"
#include "programme/Dossier_Ouvert.h"
#include "search/C_Charge_Valeurs_http.h"
#include "search/Montage_Recherche.h"
#include "search/Requete_Google.h"
#include "search/c_Lance_recherche.h"
#include "stats/Statistiques.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Horloge.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QCoreApplication>
#ifdef VANTREL_NAVIGATEUR
#include "navigateur/Moteur.h"
#include "navigateur/Route_Navigateur.h"

#include <QGuiApplication>
#endif
#include <QFile>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <unistd.h>

namespace vantrel::cli {
namespace {

// Exit 2 on bad arguments or an unknown route, 1 when the file cannot be read, else 0. Output goes
// to stdout in a fixed order: the no-match flag ("1" or "0"), the result count, the rank that
// Analyse_Page returns, then one line per entry.
int Serp(Contexte& c) {
    const QString motif = c.args.Valeur("--pattern");
    const QString debut_texte = c.args.Valeur("--start", QStringLiteral("0"));
    const QString route = c.args.Valeur("--route", QStringLiteral("direct"));
    int debut = 0;
    // Exactly one positional argument, the page file, is accepted. The pattern test is on null,
    // not empty, so it only checks that --pattern was given. The start text must parse with
    // Entier.
    if (c.args.autres.size() != 1 || motif.isNull() || !Entier(debut_texte, debut)) {
        c.err << "usage: serp FILE --pattern P [--start S] [--route direct|ie9|ie6|other]\n";
        return 2;
    }
    // Direct is the default. Every text other than the four listed route names is refused with
    // status 2.
    Route_Marqueurs r = Route_Marqueurs::Direct;
    if (route == QLatin1String("ie9"))
        r = Route_Marqueurs::IE9;
    else if (route == QLatin1String("ie6"))
        r = Route_Marqueurs::IE6;
    else if (route == QLatin1String("other"))
        r = Route_Marqueurs::Autre;
    else if (route != QLatin1String("direct")) {
        c.err << "unknown route: " << route << " (direct, ie9, ie6 or other)\n";
        return 2;
    }
    QFile f(c.args.autres.first());
    if (!f.open(QIODevice::ReadOnly)) {
        c.err << "error: " << f.fileName() << ": " << f.errorString() << "\n";
        return 1;
    }
    const QByteArray page_lue = f.readAll();

    C_Charge_Valeurs_http page;
    // The markers for the chosen route are filled before either parse below reads the page.
    page.Decoupe.Remplit(r);
    // The no-match flag is computed from the raw page before Analyse_Page runs, and it is printed
    // first.
    c.out << (page.Aucun_Resultat(page_lue) ? "1" : "0") << "\n";
    // The pattern goes in as ANSI bytes. debut is the rank of the first entry less one, so a
    // second page of ten results is read with --start 10.
    const int rang = page.Analyse_Page(page_lue, Vers_Ansi(motif), {}, debut);
    c.out << Vers_Unicode(page.Nb_Resultats) << "\n" << rang << "\n";
    // Each of the first Nb_Entrees entries prints as address, title and snippet, separated by
    // tabs, each passed through Champ.
    for (int i = 0; i < page.Nb_Entrees; ++i)
        c.out << Champ(page.URLs[i]) << "\t" << Champ(page.Titres[i]) << "\t"
              << Champ(page.Extraits[i]) << "\n";
    return 0;
}

// Defaults are language 1, 10 results and start 0. The keyword is turned into ANSI bytes for
// Adresse_Google, and the address it returns is printed as Latin-1 text.
int Query(Contexte& c) {
    const QString langue = c.args.Valeur("--lang", QStringLiteral("1"));
    const QString num = c.args.Valeur("--num", QStringLiteral("10"));
    const QString start = c.args.Valeur("--start", QStringLiteral("0"));
    const bool pws = c.args.A("--pws");
    int l = 0, n = 0, s = 0;
    // Any value that does not parse as an integer, or a keyword count other than one, gives the
    // usage line and status 2.
    if (c.args.autres.size() != 1 || !Entier(langue, l) || !Entier(num, n) || !Entier(start, s)) {
        c.err << "usage: query KEYWORD --lang N --num N --start S [--pws]\n";
        return 2;
    }
    c.out << QString::fromLatin1(Adresse_Google(Vers_Ansi(c.args.autres.first()), l, n, s, pws))
          << "\n";
    return 0;
}

// The terminal as the run's display: a progress line on stderr, messages on stderr.
class Vue_Terminal : public Affichage_Recherche {
public:
    // tty_ is fixed here from stderr. It chooses between one progress line rewritten in place and
    // one plain line per message.
    Vue_Terminal(Contexte& c, Montage_Recherche& m) : c_(c), m_(m), tty_(isatty(STDERR_FILENO)) {}

    // This is null until Search points it at run.Site after building the run. While it is null,
    // progress lines show an empty site.
    const QByteArray* site = nullptr; // the controller's site text

    // faits counts from zero, so faits 0 of 12 shows "[1/12]". Resetting seconde_ makes the first
    // countdown of the new keyword redraw.
    void Progression(int faits, int a_chercher, const QByteArray& mot) override {
        mot_ = QStringLiteral("[%1/%2] %3: %4")
                   .arg(faits + 1)
                   .arg(a_chercher)
                   .arg(Affichable(site ? *site : QByteArray()), Affichable(mot));
        seconde_ = -1;
        affiche(mot_);
    }
    // Remaining time rounds up to whole seconds: 1500 ms gives 2, 1000 gives 1, 1 gives 1. The
    // line is redrawn only when that second changes, and never off a tty or for a zero wait.
    void Compte_A_Rebours(int restant_ms, int total_ms) override {
        if (total_ms == 0 || !tty_)
            return;
        // Adding 999 before the integer division makes it round up.
        const int s = (restant_ms + 999) / 1000;
        if (s == seconde_)
            return;
        seconde_ = s;
        affiche(mot_ + QStringLiteral("  (wait %1 s)").arg(s));
    }
    // The stats of slot i are recomputed over the settings' period ending today. The table then
    // goes to Button2Click with the history, the same call stats --store uses to record the day's
    // aggregates.
    void Statistiques(int i) override {
        const QByteArray s = m_.Sites.Lit(i, 0);
        const QDate jour = Horloge::Aujourdhui();
        const Resultat_Stats r =
            UrlBoxChange(m_.Historique, m_.Mots, s, Debut_Periode(m_.Config.Periode, jour), jour);
        Button2Click(r.Tableau_Stats, m_.Historique, s);
    }
    // Any open progress line is closed first, so the title never lands after the counter. Each
    // line of the text is printed on its own line.
    void Message(const QString& titre, const QString& texte) override {
        fin_ligne();
        c_.err << titre << ": ";
        for (const QString& l : texte.split(QLatin1Char('\n')))
            c_.err << Affichable(l) << "\n";
        c_.err.flush();
    }
    // Texts come from langue, which Search loads with Charge_Langue before the run is built. Until
    // then lookups have no loaded table.
    QString Texte(const char* cle) override { return langue.LookupText(QString::fromLatin1(cle)); }
    // This does nothing unless a progress line is open on a tty. Closing it lets later stderr or
    // stdout output start on a fresh line.
    void fin_ligne() {
        if (tty_ && ligne_ouverte_) {
            c_.err << "\n";
            c_.err.flush(); // before the summary on stdout
            ligne_ouverte_ = false;
        }
    }

    C_Langue langue;

private:
    // On a tty, buffered text is flushed before the raw write to stderr so the two stay in order.
    // The text is left without a newline, so the next call overwrites it.
    void affiche(const QString& texte) {
        if (tty_) {
            // The one escape sequence of the program goes round the filter of c_.err.
            c_.err.flush();
            std::fputs("\r\033[K", stderr);
            c_.err << texte;
            ligne_ouverte_ = true;
        } else {
            c_.err << texte << "\n";
        }
        c_.err.flush();
    }

    Contexte& c_;
    Montage_Recherche& m_;
    const bool tty_;
    bool ligne_ouverte_ = false;
    QString mot_;
    // -1 never equals a computed second, so the next countdown after a reset always draws.
    int seconde_ = -1;
};

// The site item a search runs (a slot 0..49, or 100 for every site from slot 1) from what
// --site or the argument names: -1 when it is good, else the exit status (message printed).
int Choix_Site(Contexte& c, const C_URL& sites, const QString& choix, int& index) {
    // A number picks a slot directly: "3" gives index 2, and 0 or 51 gives status 2. Any
    // non-number text is matched as a pattern instead.
    int n = 0;
    if (Entier(choix, n)) {
        if (n < 1 || n > Nb_Sites) {
            c.err << "site slot " << n << " is not 1 to " << Nb_Sites << "\n";
            return 2;
        }
        index = n - 1;
    } else {
        const QByteArray motif = Vers_Ansi(choix);
        index = -1;
        // The loop stops at the first match, because the condition checks index < 0. Empty slots
        // are skipped, so a pattern never selects one.
        for (int i = 0; i < Nb_Sites && index < 0; ++i)
            if (!sites.Cellule(i, 0).isEmpty() && Egal_Sans_Casse(sites.Cellule(i, 0), motif))
                index = i;
        if (index < 0) {
            c.err << "no site slot has the pattern " << Affichable(choix) << "\n";
            return 1;
        }
    }
    // Only the numeric path can reach an empty slot, and it is refused with status 1.
    if (sites.Cellule(index, 0).isEmpty()) {
        c.err << "site slot " << index + 1 << " is empty\n";
        return 1;
    }
    // -1 means the choice is valid. The caller treats any value of 0 or more as the exit status.
    return -1;
}

// Runs the search of site item `index` to its end; Ctrl-C presses Stop. True when every row
// was saved; `arrete` tells whether the run was stopped.
bool Lance_Run(Montage_Recherche& m, c_Lance_recherche& run, int index, bool& arrete) {
    // The callback processes Qt events and watches for an interrupt. arrete makes Stop run only
    // once, even though later passes still see the signal set. A second Ctrl-C gets the default
    // action, since the handler is installed with SA_RESETHAND.
    const Garde_Pompe pompe([&] {
        QCoreApplication::processEvents();
        if (Interruption::Demandee() && !arrete) {
            arrete = true;
            run.Stop();
        }
    });
    const QByteArrayList items = m.Sites.Elements_UrlBox();
    // Index 100, meaning all sites, starts from item 0. Otherwise the slot's own item is used.
    // QList::value yields an empty array for an index out of range.
    run.Demarre(items.value(index >= 100 ? 0 : index), index, m.Config.Max_Recherche);
    // The loop polls with one-unit pauses until the run reports it has ended.
    while (run.En_Marche())
        Pompe::Pause(1);
    // As the window does at close: competitors pruned, what is left written.
    return run.Cloture();
}

// What the run leaves on the terminal: what could not be saved, then its figures. False when
// the rows or the competitors were not saved.
bool Rapporte_Run(Contexte& c, Montage_Recherche& m, c_Lance_recherche& run, Vue_Terminal& vue,
                  bool sauve) {
    // The progress line is closed before any error line or the figures.
    vue.fin_ligne();
    if (!sauve) {
        // Each line of the save error gets its own prefixed line. The count of positions left
        // unsaved follows only when it is positive.
        for (const QString& l : run.Erreur_Sauvegarde.split(QLatin1Char('\n')))
            c.err << "error: could not save (tried twice): " << Affichable(l) << "\n";
        if (run.Non_Enregistres() > 0)
            c.err << run.Non_Enregistres() << " positions of this run are not saved\n";
    }
    // A competitor save error is reported whether or not the rows were saved.
    if (!m.Erreur_Concurrence.isEmpty())
        c.err << "error: competitors of this run not saved: " << Affichable(m.Erreur_Concurrence)
              << "\n";
    // The proxy list is saved only when it has lines or its file already exists, so a run without
    // proxies creates no file. A throw here only warns and does not change the result.
    try {
        // As the window does at shutdown; the "bad " marks of this run persist.
        if (!m.Proxies.Lignes_Proxy.isEmpty() || QFile::exists(m.Proxies.Fichier_Proxy))
            m.Proxies.Sauve();
    } catch (const std::exception& e) {
        c.err << "warning: proxy list not saved: " << Affichable(QString::fromUtf8(e.what()))
              << "\n";
    }
    // A run whose rows could not be written does not end on "all positions found".
    QString statut = run.Texte_Fin;
    // On a failed save, the status becomes the translated "save failed" text, with an English
    // fallback. Only the text before a literal backslash-n is kept, and %1 is replaced by the
    // first error line. For example, "Could not save: %1\nRetry" with the error "disk full" gives
    // "Could not save: disk full".
    if (!sauve) {
        statut = vue.Texte("save failed");
        if (statut.isEmpty())
            statut = QStringLiteral("Could not save: %1");
        statut = statut.section(QLatin1String("\\n"), 0, 0)
                     .replace(QLatin1String("%1"),
                              run.Erreur_Sauvegarde.section(QLatin1Char('\n'), 0, 0));
    }
    // The five figures print as tab-separated name and value lines, with the status last.
    const auto& b = run.Bilan_Run;
    c.out << "searched\t" << b.cherches << "\n"
          << "found\t" << b.trouves << "\n"
          << "not found\t" << b.non_trouves << "\n"
          << "errors\t" << b.erreurs << "\n"
          << "status\t" << Affichable(statut) << "\n";
    c.out.flush();
    // False when the rows or the competitors were not saved. Search then exits 1 before looking at
    // any other outcome.
    return sauve && m.Erreur_Concurrence.isEmpty();
}

// Exit codes are: 2 for usage or a missing folder; 1 for a bad site or a failed save; 5 when the
// API refused the key; 128 plus the signal when interrupted; 3 when blocked or with errors; 0
// otherwise. The checks after the run follow that order of precedence.
int Search(Contexte& c) {
    if (!Applique_Today(c))
        return 2;
    // The site: --site, or the one argument.
    QString choix = c.args.Valeur("--site");
    // A single positional argument stands in for --site when --site is absent.
    if (choix.isNull() && c.args.autres.size() == 1)
        choix = c.args.autres.first();
    // --all with a site, or --site together with a positional argument, is refused. --all alone
    // leaves choix null, so every site is searched.
    if ((c.args.A("--all") && !choix.isNull()) ||
        (c.args.A("--site") && !c.args.autres.isEmpty())) {
        c.err << "usage: search [--site N|PATTERN | --all] [--today dd/mm/yyyy]\n";
        return 2;
    }
    if (!Dossier_Present(c))
        return 2;
    Dossier_Ouvert& d = c.Dossier();
    Montage_Recherche& m = d.Montage();
    int index = 100; // all sites from slot 1
    // Choix_Site writes the index only on success. Any refusal of 0 or more is returned as the
    // exit status.
    if (!choix.isNull())
        if (const int refus = Choix_Site(c, m.Sites, choix, index); refus >= 0)
            return refus;

#ifdef VANTREL_NAVIGATEUR
    // "UseIe": the browser route, on the engine without a display.
    std::unique_ptr<Route_Navigateur> route;
    // The route object is built on m.Page and lives until Search returns, so it spans the whole
    // run.
    if (m.Config.UseIe)
        route = std::make_unique<Route_Navigateur>(m.Page);
#else
    if (m.Config.UseIe)
        c.err << "note: this build has no browser engine: UseIe searches by the direct "
                 "route\n";
#endif
    // The view exists and has its language loaded before the run is built from m.Liens(vue). Its
    // site pointer is set before Lance_Run so that progress lines name the site.
    Vue_Terminal vue(c, m);
    Charge_Langue(vue.langue, d.Chemin(), d.Langue_Interface());
    c_Lance_recherche run(m.Liens(vue));
    vue.site = &run.Site;

    // Lance_Run's event callback sets this on the first interrupt.
    bool arrete = false;
    const bool sauve = Lance_Run(m, run, index, arrete);
    // A save failure outranks every outcome checked below.
    if (!Rapporte_Run(c, m, run, vue, sauve))
        return 1;
    // The results API refused the key: no keyword is searched until it is set right.
    if (!run.Refus_Api.isEmpty())
        return 5;
    // Ctrl-C gives 130 and SIGTERM gives 143, matching what the shell reports for a program killed
    // by that signal.
    if (arrete)
        return Interruption::Code();
    // Google's block page ended the run: not a completed search.
    if (m.Page.Bloque_Google) {
        c.err << "search blocked by Google: the keywords left are not searched\n";
        return 3;
    }
    // Keywords that could not be searched make the run exit 3, and the first cause is printed.
    if (run.Bilan_Run.erreurs > 0) {
        c.err << "completed with errors: " << run.Bilan_Run.erreurs
              << " keywords could not be searched (9000); the first: "
              << Affichable(run.Texte_Cause()) << "\n";
        return 3;
    }
    return 0;
}

#ifdef VANTREL_NAVIGATEUR
// The browser route needs a graphical application object: offscreen, as nothing is shown.
std::unique_ptr<QCoreApplication> application_navigateur(int& argc, char** argv) {
    // A QT_QPA_PLATFORM the user already set is kept. Offscreen is only filled in when the
    // variable is unset or empty.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine's preparation runs before the QGuiApplication is constructed.
    Moteur::Prepare_Application();
    return std::make_unique<QGuiApplication>(argc, argv);
}
#else
// Builds without a browser engine register no application factory.
constexpr Fabrique_Application application_navigateur = nullptr;
#endif

// The command writes to the folder. The pairing lists --site with --all, which Search also checks
// itself.
Enregistre r_search("search",
                    {"search the due keywords of a site (or of every site) and record their "
                     "positions",
                     "search [--site N|PATTERN | N|PATTERN | --all] [--today dd/mm/yyyy]",
                     {{"--site", "N|PATTERN",
                       "the site: a slot number 1 to 50 or the pattern of a site slot"},
                      {"--all", nullptr, "every site (the default)"},
                      {"--today", "dd/mm/yyyy", "search as on that day"}},
                     0,
                     1,
                     {{"--site", "--all"}}},
                    Search, Acces::Ecriture, application_navigateur, Arret::Stop);
Enregistre r_serp("serp",
                  {"read a saved result page as a search would: no-match flag, result count, "
                   "rank of the pattern, then each entry (address, title, snippet)",
                   "serp FILE --pattern P [--start S] [--route direct|ie9|ie6|other]",
                   {{"--pattern", "P", "the site pattern to find among the entries"},
                    {"--start", "S", "rank of the page's first entry less one (default 0)"},
                    {"--route", "direct|ie9|ie6|other",
                     "the route the page came by (its markers; default direct)"}},
                   1,
                   1},
                  Serp);
Enregistre r_query("query",
                   {"print the address of a Google request",
                    "query KEYWORD --lang N --num N --start S [--pws]",
                    {{"--lang", "N", "Google language index (default 1)"},
                     {"--num", "N", "results per page (default 10)"},
                     {"--start", "S", "first result less one (default 0)"},
                     {"--pws", nullptr, "add the personalisation switch pws=0"}},
                    1,
                    1},
                   Query);

} // namespace
} // namespace vantrel::cli
