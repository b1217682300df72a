// Loading, saving and cleaning a position history of 655,360 records (about 60 MB) and of
// 2,000,000 records (about 190 MB), beside a baseline that only reads the file in pieces and
// counts its lines.
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Horloge.h"
#include "store/Recherche.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <limits>
#include <malloc.h>
#include <memory>

using namespace vantrel;

namespace {

constexpr int Nb_Sites_Bench = 20;
constexpr int Nb_Mots = 5000;
const QDate Dernier_Jour(2024, 6, 15);

QByteArray Mot(int k) {
    static const char* mots[] = {"hotel",    "pas cher",       "location", "vacances", "plage",
                                 "montagne", "r\xE9servation", "avis",     "prix",     "meilleur"};
    return QByteArray(mots[k % 10]) + ' ' + mots[(k / 10) % 10] + ' ' + mots[(k / 100) % 10] + ' ' +
           QByteArray::number(k / 1000);
}
QByteArray Site(int s) {
    return "www.mon-site-exemple-" + QByteArray::number(s) + ".fr";
}

// The benchmark data, made once: a program folder with the history, keywords and sites.
struct Donnees {
    QTemporaryDir dir;
    QString positions, mots, sites;
    qint64 taille = 0;
    QByteArray original; // Optimise rewrites the file: each run starts again from this
    explicit Donnees(int lignes) {
        positions = dir.filePath("positions.csv");
        mots = dir.filePath("MotClef.csv");
        sites = dir.filePath("URL.csv");
        QRandomGenerator rng(42);
        QByteArray t;
        t.reserve(static_cast<qsizetype>(lignes) * 100);
        // About 600 records a day over three years, newest at the end; details for the last
        // 93 days, a few failed searches and the daily summaries.
        const int jours = 1092;
        const int par_jour = (lignes + jours - 1) / jours;
        int ecrits = 0;
        for (int j = 0; ecrits < lignes; ++j) {
            const QDate d = Dernier_Jour.addDays(-(jours - 1) + j);
            const QByteArray date = d.toString("dd/MM/yyyy").toLatin1();
            const bool details = d.daysTo(Dernier_Jour) <= 93;
            for (int i = 0; i < par_jour && ecrits < lignes; ++i, ++ecrits) {
                const int k = rng.bounded(Nb_Mots + 200); // some keywords no longer exist
                const QByteArray site = Site(k % Nb_Sites_Bench);
                if (i < 5) {
                    t += date + '\t' + QByteArray::number(rng.bounded(5000)) + '\t' + Resumes[i] +
                         '\t' + site + "\t\t\t\t\t\t\r\n";
                    continue;
                }
                const int pos = rng.bounded(10) == 0 ? 1100 : rng.bounded(1, 300);
                const QByteArray mot = Mot(k);
                t += date + '\t' + QByteArray::number(pos) + '\t' + mot + '\t' + site + '\t';
                if (details)
                    t += "http://www.google.fr/search?q=" + QByteArray(mot).replace(' ', '+') +
                         "&hl=fr&lr=lang_fr&num=100&start=0&pws=0";
                t += '\t' + QByteArray::number(rng.bounded(100000, 90000000)) + '\t';
                if (details)
                    t += "http://" + site + "/rubrique/page-" + QByteArray::number(k) + ".html";
                t += '\t' + QByteArray::number(rng.bounded(50)) + "\t\t\r\n";
            }
        }
        QFile f(positions);
        f.open(QIODevice::WriteOnly);
        f.write(t);
        taille = t.size();
        original = t;
        f.close();

        C_MotClef m;
        m.Charge(mots);
        for (int k = 0; k < Nb_Mots; ++k)
            m.Ajoute(Ligne{Mot(k), Site(k % Nb_Sites_Bench), "3"});
        m.Sauve();
        C_URL u;
        u.Charge(sites);
        for (int s = 0; s < Nb_Sites_Bench; ++s)
            u.Ajoute(Ligne{Site(s), "1"});
        u.Sauve();
        Horloge::Fixe(Dernier_Jour);
    }
};

// One data set at a time: the large one alone holds a few hundred megabytes.
Donnees& donnees(int lignes) {
    static std::unique_ptr<Donnees> d;
    static int actuelles = 0;
    if (actuelles != lignes) {
        d.reset();
        d = std::make_unique<Donnees>(lignes);
        actuelles = lignes;
    }
    return *d;
}

// The memory a load releases stays with the process for the next one, large blocks too (by
// default malloc gives them back at once): Charge then times the load's own work, as a
// program that reloads its history would see it. A first touch of fresh pages costs here
// about 20 us a page, more than the work itself: Charge_Premiere times that case apart.
const bool Memoire_Gardee = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    return true;
}();

// Bytes in use on the heap, large blocks (mapped apart by malloc) included.
size_t occupe() {
    const auto m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The least a load does: the file read in 1 MB pieces, as the table reads it, and its lines
// counted (one readAll would first fault in a buffer the size of the file, slower than the
// load itself).
qsizetype Lecture_Brute(const Donnees& d) {
    QFile f(d.positions);
    f.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QByteArray tampon(1 << 20, Qt::Uninitialized);
    qsizetype lignes = 0;
    for (qint64 lu; (lu = f.read(tampon.data(), tampon.size())) > 0;)
        lignes += std::count(tampon.constData(), tampon.constData() + lu, '\n');
    return lignes;
}

void Baseline_Lecture(benchmark::State& state) {
    const auto& d = donnees(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Lecture_Brute(d));
    state.counters["file_MB"] = static_cast<double>(d.taille) / 1e6;
}

// CPU time of this thread (page faults included): a busy machine takes the processor away
// from a run now and then, which a wall clock would count.
double Secondes_Cpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// x_read: the best load over the best bare read of the same file, timed in the same run.
void Rapport_Lecture(benchmark::State& state, const Donnees& d, double meilleur) {
    double lecture = 1e9;
    for (int k = 0; k < 3; ++k) {
        const double t0 = Secondes_Cpu();
        benchmark::DoNotOptimize(Lecture_Brute(d));
        lecture = std::min(lecture, Secondes_Cpu() - t0);
    }
    state.counters["x_read"] = meilleur / lecture;
}

// Each load in memory the process already holds, or (premiere) in pages it has not touched
// yet, as at the program's start: the memory released is then given back to the system.
void Mesure_Charge(benchmark::State& state, bool premiere) {
    const auto& d = donnees(static_cast<int>(state.range(0)));
    size_t memoire = 0;
    double meilleur = 1e9;
    for (auto _ : state) {
        const size_t avant = occupe();
        const double t0 = Secondes_Cpu();
        TableauAnsiString t;
        t.Charge(d.positions);
        meilleur = std::min(meilleur, Secondes_Cpu() - t0);
        memoire = occupe() - avant;
        benchmark::DoNotOptimize(t.Nombre());
        state.PauseTiming(); // the release of the table is not part of loading
        t.Vide();
        if (premiere)
            malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["table_MB"] = static_cast<double>(memoire) / 1e6;
    state.counters["x_file"] = static_cast<double>(memoire) / static_cast<double>(d.taille);
    Rapport_Lecture(state, d, meilleur);
}

void Charge(benchmark::State& state) {
    Mesure_Charge(state, false);
}

void Charge_Premiere(benchmark::State& state) {
    Mesure_Charge(state, true);
}

// The history as the program loads it: the table, its load-time repairs and the index of
// its rows by site that the statistics read.
void Charge_Historique(benchmark::State& state) {
    const auto& d = donnees(static_cast<int>(state.range(0)));
    double meilleur = 1e9;
    for (auto _ : state) {
        const double t0 = Secondes_Cpu();
        Recherche h;
        h.Charge_Historique(d.positions);
        benchmark::DoNotOptimize(h.Index().Nombre());
        meilleur = std::min(meilleur, Secondes_Cpu() - t0);
        state.PauseTiming();
        h.Vide();
        state.ResumeTiming();
    }
    Rapport_Lecture(state, d, meilleur);
}

void Sauve(benchmark::State& state) {
    const auto& d = donnees(static_cast<int>(state.range(0)));
    TableauAnsiString t;
    t.Charge(d.positions);
    const QString cible = d.dir.filePath("copie.csv");
    for (auto _ : state)
        t.Sauve_Vers(cible);
}

void Optimise(benchmark::State& state) {
    auto& d = donnees(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QFile f(d.positions);
        f.open(QIODevice::WriteOnly);
        f.write(d.original);
        f.close();
        C_URL u;
        u.Charge(d.sites);
        u.Attache_Sites();
        C_MotClef m;
        m.Charge(d.mots);
        Recherche h;
        h.Charge(d.positions);
        state.ResumeTiming();
        const auto b = h.Optimise(m, u);
        benchmark::DoNotOptimize(b.sans_mot);
        state.counters["removed"] = b.sans_mot + b.vieux + b.echecs;
    }
}

} // namespace

// Grouped by size, so that each data set is built once.
#define PAR_TAILLE(n)                                                                              \
    BENCHMARK(Baseline_Lecture)->Arg(n)->Unit(benchmark::kMillisecond);                            \
    BENCHMARK(Charge)->Arg(n)->Unit(benchmark::kMillisecond);                                      \
    BENCHMARK(Charge_Premiere)->Arg(n)->Unit(benchmark::kMillisecond);                             \
    BENCHMARK(Charge_Historique)->Arg(n)->Unit(benchmark::kMillisecond);                           \
    BENCHMARK(Sauve)->Arg(n)->Unit(benchmark::kMillisecond);                                       \
    BENCHMARK(Optimise)->Arg(n)->Unit(benchmark::kMillisecond)
PAR_TAILLE(655360);
PAR_TAILLE(2000000);
BENCHMARK_MAIN();
