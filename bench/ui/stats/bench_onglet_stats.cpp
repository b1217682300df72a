// The statistics page on a large program folder: a 600,000-row history whose largest site
// has 1,000 keywords searched daily. Measures selecting that site (computation, grid,
// tables and card, painted) and selecting another keyword in the grid (its card, painted).
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Horloge.h"
#include "store/Recherche.h"
#include "vues/Contexte.h"
#include "vues/Onglet_Stats.h"

#include <QAbstractItemView>
#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vantrel;

namespace {

// Number of keywords of site0; also the modulus that keeps BM_Selection_Mot's row index inside the
// grid.
constexpr int Mots_Grand_Site = 1000;
// 550 days × (1,000 + 91) rows a day gives 600,050 history rows.
constexpr int Jours = 550;
constexpr int Autres_Par_Jour = 91; // rows of the 49 other sites each day

// Holds the stores and the page that reads them through ctx. The members are destroyed in reverse
// order, so page goes before the stores its context points at.
struct Dossier_Grand {
    Contexte ctx;
    C_URL sites;
    C_MotClef mots;
    Recherche historique;
    std::unique_ptr<Onglet_Stats> page;

    Dossier_Grand() {
        // Last day of the generated history (j = 0), also handed to Horloge::Fixe.
        const QDate fin(2024, 3, 15);
        Horloge::Fixe(fin);
        sites.Attache_Sites();
        for (int s = 0; s < 50; ++s)
            sites.Change_URL(s, "site" + QByteArray::number(s) + ".com");
        // site0 gets keywords "mot clef 0" to "mot clef 999"; each of sites 1 to 49 gets "autre 0"
        // to "autre 2".
        for (int k = 0; k < Mots_Grand_Site; ++k)
            mots.Ajoute({"mot clef " + QByteArray::number(k), "site0.com", "3"});
        for (int s = 1; s < 50; ++s)
            for (int k = 0; k < 3; ++k)
                mots.Ajoute({"autre " + QByteArray::number(k),
                             "site" + QByteArray::number(s) + ".com", "3"});
        // Fixed-seed linear congruential generator: the same data on every run. The state wraps
        // modulo 2^32, the low 8 bits are dropped, and hasard(n) returns 0 to n-1.
        unsigned graine = 12345;
        auto hasard = [&graine](int n) {
            graine = graine * 1103515245u + 12345u;
            return static_cast<int>((graine >> 8) % static_cast<unsigned>(n));
        };
        const QByteArray req = "http://www.google.fr/search?q=mot";
        // Counting j down appends the oldest day first, so the rows are in date order.
        for (int j = Jours - 1; j >= 0; --j) {
            const QByteArray date =
                fin.addDays(-j).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
            for (int k = 0; k < Mots_Grand_Site; ++k) {
                // One draw in ten gives 1100, above 1,000, which gets no URL; otherwise 1 + k % 90
                // + 0..7, so 1 to 97 (k = 95: 1 + 5 + 0..7 = 6..13).
                const int p = hasard(10) == 0 ? 1100 : 1 + (k % 90) + hasard(8);
                const QByteArray url =
                    p > 1000 ? QByteArray() : "http://site0.com/p" + QByteArray::number(k % 7);
                historique.Ajoute({date, QByteArray::number(p), "mot clef " + QByteArray::number(k),
                                   "site0.com", req, "123456", url, QByteArray::number(hasard(40)),
                                   "", ""});
            }
            // s = 1 + a % 49 over a = 0..90: sites 1 to 42 get two rows a day, sites 43 to 49 one.
            for (int a = 0; a < Autres_Par_Jour; ++a) {
                const int s = 1 + a % 49;
                historique.Ajoute(
                    {date, QByteArray::number(1 + hasard(50)), "autre " + QByteArray::number(a % 3),
                     "site" + QByteArray::number(s) + ".com", req, "999", "", "", "", ""});
            }
        }
        // The context is filled before the page is built from it; Pret is set only after the first
        // show and event pass.
        ctx.Historique = &historique;
        ctx.Mots = &mots;
        ctx.Sites = &sites;
        page = std::make_unique<Onglet_Stats>(ctx);
        page->resize(1006, 700);
        page->show();
        QApplication::processEvents();
        ctx.Pret = true;
    }
};

// At file scope so main can reset it while the QApplication still exists.
std::unique_ptr<Dossier_Grand> dossier;

// Built on first use; its widgets go before the application does (main).
Dossier_Grand& Dossier() {
    if (!dossier)
        dossier = std::make_unique<Dossier_Grand>();
    return *dossier;
}

// Selecting the large site (from another one) with interval id_periode, until painted.
void BM_Selection_Site(benchmark::State& state) {
    Dossier_Grand& d = Dossier();
    // range(0) is 2 or 5, passed as the period.
    d.page->Choisit_Periode(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Untimed switch to another site, so the timed Affiche(0) is always a real change of site.
        d.page->Affiche(1);
        QApplication::processEvents();
        state.ResumeTiming();
        d.page->Affiche(0);
        // grab() forces the page to paint, so painting is inside the measurement.
        benchmark::DoNotOptimize(d.page->grab());
    }
    state.counters["lignes_historique"] = d.historique.Nombre();
}
BENCHMARK(BM_Selection_Site)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

// Selecting another keyword in the grid: its card is filled and painted.
void BM_Selection_Mot(benchmark::State& state) {
    Dossier_Grand& d = Dossier();
    d.page->Choisit_Periode(static_cast<int>(state.range(0)));
    d.page->Affiche(0);
    auto* grille = d.page->findChild<QAbstractItemView*>(QStringLiteral("GridStat"));
    int r = 0;
    for (auto _ : state) {
        // 37 and 1,000 share no factor, so 1,000 iterations visit every row once and two
        // consecutive rows always differ.
        r = (r + 37) % Mots_Grand_Site;
        grille->setCurrentIndex(grille->model()->index(r, 1));
        benchmark::DoNotOptimize(d.page->grab());
    }
}
BENCHMARK(BM_Selection_Mot)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // An explicit platform in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Widgets destroyed before app is, at the return.
    dossier.reset();
    return 0;
}
