// The report of a 200-keyword site, and optipng -o1 -q alone over the same BMP files one
// after another: the report's compressions overlap, so it should take well under the second.
// The longest time the window goes without processing its events is reported too.
#include "Donnees_Rapport.h"
#include "platform/Pompe.h"
#include "report/Compression.h"
#include "report/Modele_Rapport.h"
#include "stats/Statistiques.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Horloge.h"
#include "store/Recherche.h"
#include "ui/Rapport_Fenetre.h"
#include "vues/Contexte.h"
#include "vues/Onglet_Stats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

struct Site_200 {
    QTemporaryDir dir;
    QString dossier = dir.path() + QLatin1Char('/');
    C_URL sites;
    C_MotClef mots;
    Recherche historique;
    Contexte ctx;
    std::unique_ptr<Onglet_Stats> page;
    QStringList bmp;

    Site_200() {
        // The clock is fixed, so the data written and the report period are the same on every run.
        Horloge::Fixe(QDate(2026, 3, 9));
        test::Ecrit_Donnees_Rapport(dossier, 196);
        Ecrit_Modele_Manquant(dossier);
        sites.Charge(dossier + "URL.csv");
        sites.Attache_Sites();
        mots.Charge(dossier + "MotClef.csv");
        historique.Charge_Historique(dossier + "positions.csv");
        ctx.Dossier_Programme = dossier;
        ctx.Historique = &historique;
        ctx.Mots = &mots;
        ctx.Sites = &sites;
        ctx.Pret = true;
        page = std::make_unique<Onglet_Stats>(ctx);
        // A fixed window size keeps the drawn pictures the same size from run to run.
        page->resize(1011, 703);
        page->show();
        page->Remplit_Sites();
        page->Date_Fin_Aujourdhui();
        page->Choisit_Periode(2);
        page->Affiche(0);
        // The same pictures as the report's, kept as BMP files.
        QDir().mkpath(dossier + "bmp");
        Dessin_Onglet d(*page);
        for (const char* n : {"link0", "link1", "link2", "link3", "link4", "link5", "link6",
                              "link7", "link8", "link9", "silver_star", "star"}) {
            bmp << dossier + "bmp/" + n + ".bmp";
            d.Image_Fixe(n, bmp.last());
        }
        const int lignes = static_cast<int>(page->Resultats().Tableau_Stats.size());
        for (int j = 0; j < lignes; ++j) {
            bmp << dossier + "bmp/" + QString::number(j) + ".bmp";
            d.Carte(j, bmp.last());
        }
        bmp << dossier + "bmp/tableau.bmp";
        d.Tableau(bmp.last());
    }
};

// Built on first use and shared by every benchmark here, so the data and pictures are made only
// once.
Site_200& site() {
    static Site_200 s;
    return s;
}

void Rapport_200(benchmark::State& state) {
    Site_200& s = site();
    qint64 ecart_max = 0;
    int ecarts_50 = 0;
    int tours = 0;
    int tour_max = 0;
    QElapsedTimer horloge;
    qint64 dernier = 0;
    // The window's pump, timed: the gap between two turns is how long it did not answer.
    Pompe::Definit([&] {
        const qint64 t = horloge.nsecsElapsed();
        ecart_max = std::max(ecart_max, t - dernier);
        ecarts_50 += t - dernier > 50'000'000;
        ++tours;
        if (t - dernier >= ecart_max)
            tour_max = tours;
        QCoreApplication::processEvents();
        // Taken after processEvents, so the time spent handling events is not counted as a gap.
        dernier = horloge.nsecsElapsed();
    });
    for (auto _ : state) {
        horloge.start();
        // Only the turn count restarts each iteration; the largest gap and the count over 50 ms
        // add up across all iterations.
        dernier = 0;
        tours = 0;
        Rapport_Onglet(*s.page, s.dossier, s.sites, 0, QStringLiteral("francais"));
        // The stretch from the last pump turn to the end of the report counts as a gap too.
        ecart_max = std::max(ecart_max, horloge.nsecsElapsed() - dernier);
    }
    // Cleared because the callback refers to this function's locals, which are gone once it
    // returns.
    Pompe::Definit({});
    state.counters["keywords"] = static_cast<double>(s.page->Resultats().Tableau_Stats.size());
    state.counters["max_gap_ms"] = static_cast<double>(ecart_max) / 1e6;
    state.counters["gaps_over_50ms"] = ecarts_50;
    state.counters["pump_turns"] = tours;
    state.counters["turn_of_max"] = tour_max;
}
BENCHMARK(Rapport_200)->Unit(benchmark::kMillisecond)->Iterations(3);

void Optipng_Sequentiel(benchmark::State& state) {
    Site_200& s = site();
    const QString optipng = Compression::Programme_Defaut();
    if (optipng.isEmpty()) {
        state.SkipWithError("optipng is not on the PATH");
        return;
    }
    for (auto _ : state) {
        for (const QString& b : s.bmp) {
            // The PNG from the previous pass is removed, and each optipng process runs to its end
            // before the next starts.
            QFile::remove(Png_De(b));
            QProcess::execute(optipng, {QStringLiteral("-o1"), QStringLiteral("-q"), b});
        }
    }
    state.counters["files"] = static_cast<double>(s.bmp.size());
}
BENCHMARK(Optipng_Sequentiel)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

namespace {
// Where the time of the main thread goes: one card, the whole table.
void Dessins(benchmark::State& state) {
    Site_200& s = site();
    Dessin_Onglet d(*s.page);
    qint64 carte_max = 0;
    qint64 tableau = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        // The first 20 rows are used; carte_max keeps the slowest card over all iterations, while
        // tableau keeps only the last one.
        for (int j = 0; j < 20; ++j) {
            t.start();
            s.page->Clic_Ligne_Grille(j);
            benchmark::DoNotOptimize(d.Image_Carte());
            carte_max = std::max(carte_max, t.nsecsElapsed());
        }
        t.start();
        benchmark::DoNotOptimize(d.Image_Tableau());
        tableau = t.nsecsElapsed();
    }
    state.counters["card_max_ms"] = static_cast<double>(carte_max) / 1e6;
    state.counters["table_ms"] = static_cast<double>(tableau) / 1e6;
}
BENCHMARK(Dessins)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

namespace {
// The compressions alone, as the report runs them (arg: how many at once).
void Compression_Seule(benchmark::State& state) {
    Site_200& s = site();
    // Here the pump only processes events, with no timing.
    Pompe::Definit([] { QCoreApplication::processEvents(); });
    for (auto _ : state) {
        // The argument sets how many compressions run at once; 1 and 2 are measured.
        Compression c(static_cast<int>(state.range(0)));
        for (const QString& b : s.bmp)
            c.Ajoute(b, 100000);
        benchmark::DoNotOptimize(c.Attend());
    }
    Pompe::Definit({});
}
BENCHMARK(Compression_Seule)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace
