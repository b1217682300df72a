// Export of a history of 600,000 rows and of 2,000,000 rows from its file, against the
// floor: reading the same file in large pieces and counting its lines.
#include "report/Export.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

using namespace vantrel;

namespace {

struct Historique {
    QTemporaryDir dir;
    QString chemin = dir.path() + "/positions.csv";
    explicit Historique(int jours) {
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly))
            return;
        QByteArray o;
        const QDate d0(2023, 1, 1);
        int n = 0;
        // 20 sites of 30 keywords a day: 600 rows a day.
        for (int jour = 0; jour < jours; ++jour) {
            const QByteArray d = d0.addDays(jour).toString("dd/MM/yyyy").toLatin1();
            for (int s = 0; s < 20; ++s)
                for (int m = 0; m < 30; ++m, ++n) {
                    const QByteArray site = "www.site" + QByteArray::number(s) + ".fr";
                    const QByteArray mot = m < 25 ? "mot cl\xE9 num\xE9ro " + QByteArray::number(m)
                                                  : "[Total_position]";
                    o += d + '\t' + QByteArray::number(1 + (n * 7) % 120) + '\t' + mot + '\t' +
                         site + "\thttp://www.google.fr/search?q=mot+" + QByteArray::number(m) +
                         "&hl=fr&num=100\t" + QByteArray::number(100000 + n) + "\thttp://" + site +
                         "/page" + QByteArray::number(m) + ".html\t" + QByteArray::number(n % 40) +
                         "\t\t\r\n";
                }
            f.write(o);
            o.clear();
        }
    }
};

// Argument 0: 600,000 rows (1,000 days); 1: 2,000,000 rows (3,334 days). One file at a time.
const Historique& historique(int taille) {
    static std::unique_ptr<Historique> h;
    static int actuelle = -1;
    if (actuelle != taille) {
        h.reset();
        h = std::make_unique<Historique>(taille == 0 ? 1000 : 3334);
        actuelle = taille;
    }
    return *h;
}

// The floor: the file read in pieces of 1 MB, its lines counted.
qint64 Lecture(const QString& chemin) {
    QFile f(chemin);
    f.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QByteArray tampon(1 << 20, Qt::Uninitialized);
    qint64 lignes = 0;
    for (qint64 lu; (lu = f.read(tampon.data(), tampon.size())) > 0;)
        lignes += std::count(tampon.constData(), tampon.constData() + lu, '\n');
    return lignes;
}

double Secondes(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The best of a few reads, for the ratio of the export.
double Meilleure_Lecture(const QString& chemin) {
    double meilleure = 1e9;
    for (int k = 0; k < 5; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Lecture(chemin));
        meilleure = std::min(meilleure, Secondes(t0));
    }
    return meilleure;
}

void Baseline_Lecture(benchmark::State& state) {
    const Historique& h = historique(static_cast<int>(state.range(0)));
    qint64 lignes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(lignes = Lecture(h.chemin));
    state.counters["rows"] = static_cast<double>(lignes);
}

// Arguments: size, then 0 for CSV, 1 for JSON. x_read: the best export over the best read.
void Export(benchmark::State& state) {
    const Historique& h = historique(static_cast<int>(state.range(0)));
    const Forme_Export forme(state.range(1) ? Format_Export::Json : Format_Export::Csv);
    Filtre_Export f;
    f.tous = true;
    qint64 octets = 0;
    double meilleur = 1e9;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        octets = 0;
        const Bilan_Export b = Exporte_Fichier(h.chemin, f, forme, [&octets](QByteArrayView o) {
            octets += o.size();
            benchmark::DoNotOptimize(o.data());
        });
        meilleur = std::min(meilleur, Secondes(t0));
        state.counters["rows"] = static_cast<double>(b.lignes);
    }
    state.counters["MB_out"] = static_cast<double>(octets) / 1e6;
    state.counters["x_read"] = meilleur / Meilleure_Lecture(h.chemin);
}

} // namespace

// Grouped by size, so that each file is written once.
BENCHMARK(Baseline_Lecture)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(Export)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Baseline_Lecture)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Export)->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
