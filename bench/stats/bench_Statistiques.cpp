// The statistics of the largest site over a history of about 600,000 rows, and of 2,000,000
// rows, against a bare pass over the same rows that only compares each row's site cell.
#include "platform/Memoire.h"
#include "stats/Egal_Octets.h"
#include "stats/Statistiques.h"
#include "store/C_MotClef.h"
#include "store/Recherche.h"

#include <QRandomGenerator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <ctime>
#include <exception>

using namespace vantrel;

namespace {

const QByteArray Site_Principal = "www.site-principal.fr";
const QDate Aujourdhui(2026, 12, 14);

// Three years of daily runs: `mots` keywords of the site, 49 other sites, the aggregates.
struct Jeu {
    Recherche h;
    C_MotClef m;
    int debut_mois = 0; // first row of the window of the one-month interval
    QByteArray refus;   // why the history could not be built (a table smaller than the case)

    explicit Jeu(int mots) {
        try {
            remplit(mots);
        } catch (const std::exception& e) {
            refus = e.what();
            h.Vide();
        }
    }
    void remplit(int mots) {
        QRandomGenerator g(7);
        for (int k = 0; k < mots; ++k)
            m.Ajoute(Ligne{"mot clef " + QByteArray::number(k), Site_Principal, "3"});
        for (int s = 1; s < 50; ++s)
            m.Ajoute(Ligne{"autre mot", "www.site" + QByteArray::number(s) + ".com", "3"});
        const QDate premier = Aujourdhui.addDays(-1095);
        for (QDate j = premier; j <= Aujourdhui; j = j.addDays(1)) {
            const QByteArray date = j.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
            if (j == Aujourdhui.addMonths(-1))
                debut_mois = std::max(0, (h.Nombre() + 9) / 10 * 10 - 10);
            for (int k = 0; k < mots; ++k) {
                const QByteArray mot = "mot clef " + QByteArray::number(k);
                const int p = 1 + static_cast<int>(g.bounded(1100));
                h.Ajoute(Ligne{date, QByteArray::number(p), mot, Site_Principal,
                               "http://www.google.fr/search?q=" + mot + "&num=100&hl=fr",
                               QByteArray::number(g.bounded(90000000)),
                               p > 1000 ? QByteArray()
                                        : "http://www.site-principal.fr/page" +
                                              QByteArray::number(k % 40 + (g.bounded(30) == 0)) +
                                              ".html",
                               QByteArray::number(static_cast<int>(g.bounded(20)) - 1)});
            }
            for (int s = 1; s < 50; ++s)
                h.Ajoute(Ligne{date, QByteArray::number(1 + g.bounded(200)), "autre mot",
                               "www.site" + QByteArray::number(s) + ".com"});
            for (const char* r : Resumes)
                h.Ajoute(Ligne{date, QByteArray::number(g.bounded(5000)), r, Site_Principal});
        }
    }
};

// About 600,000 rows, and 2,000,000.
const Jeu& jeu(int taille) {
    // As the programs do: the statistics' memory reused from one computation to the next.
    static const bool memoire = (Garde_Memoire_Liberee(), true);
    (void)memoire;
    if (taille == 0) {
        static const Jeu j(500);
        return j;
    }
    static const Jeu j(1800);
    return j;
}

bool Pret(benchmark::State& st, const Jeu& j) {
    if (!j.refus.isEmpty())
        st.SkipWithError(j.refus.constData());
    return j.refus.isEmpty();
}

// The floor: one plain pass over the rows of the interval (every row from the window's first
// on) that compares each row's site cell, through the table's fastest access and an inline
// compare (a library call per row would slow the floor and flatter the ratio). The window's
// first row is known in advance: finding it is part of the work measured, not of the floor.
inline bool Meme_Site(QByteArrayView a) {
    return Egal_Octets(a, Site_Principal);
}

int Passe_Site(const Jeu& j, int debut) {
    int n = 0;
    const int fin = j.h.Nombre();
    for (int i = debut; i < fin; ++i)
        n += Meme_Site(j.h.Cellules(i)[H_Site]);
    return n;
}

// CPU time of this thread: a busy machine takes the processor away from a run now and then,
// which a wall clock would count.
double Secondes_Cpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// x_bare: the best computation over the best bare pass of the same interval, in CPU time,
// both timed in the same run.
void BM_Stats(benchmark::State& st, int periode) {
    const Jeu& j = jeu(static_cast<int>(st.range(0)));
    if (!Pret(st, j))
        return;
    double meilleur = 1e9;
    for (auto _ : st) {
        const double t0 = Secondes_Cpu();
        Resultat_Stats r =
            UrlBoxChange(j.h, j.m, Site_Principal, Debut_Periode(periode, Aujourdhui), Aujourdhui);
        benchmark::DoNotOptimize(r);
        meilleur = std::min(meilleur, Secondes_Cpu() - t0);
    }
    double passe = 1e9;
    for (int k = 0; k < 5; ++k) {
        const double t0 = Secondes_Cpu();
        benchmark::DoNotOptimize(Passe_Site(j, periode == 5 ? 0 : j.debut_mois));
        passe = std::min(passe, Secondes_Cpu() - t0);
    }
    st.counters["rows"] = j.h.Nombre();
    st.counters["x_bare"] = meilleur / passe;
}
void BM_Stats_Trois_Ans(benchmark::State& st) {
    BM_Stats(st, 5);
}
void BM_Stats_Un_Mois(benchmark::State& st) {
    BM_Stats(st, 2);
}

void BM_Passe_Site(benchmark::State& st, int debut) {
    const Jeu& j = jeu(static_cast<int>(st.range(0)));
    if (!Pret(st, j))
        return;
    for (auto _ : st)
        benchmark::DoNotOptimize(Passe_Site(j, debut < 0 ? j.debut_mois : debut));
}
void BM_Passe_Site_Trois_Ans(benchmark::State& st) {
    BM_Passe_Site(st, 0);
}
void BM_Passe_Site_Un_Mois(benchmark::State& st) {
    BM_Passe_Site(st, -1);
}

} // namespace

// Argument 0: about 600,000 rows; 1: 2,000,000 rows.
BENCHMARK(BM_Stats_Trois_Ans)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Passe_Site_Trois_Ans)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stats_Un_Mois)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Passe_Site_Un_Mois)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
