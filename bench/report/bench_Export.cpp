// Export of a 600,000-row history against a bare read of the same file.
#include "Export.h"
#include "TableauAnsiString.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

struct Historique_600k {
    QTemporaryDir dir;
    QString chemin = dir.path() + "/positions.csv";
    Historique_600k() {
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly))
            return;
        QByteArray o;
        const QDate d0(2023, 1, 1);
        int n = 0;
        // 20 sites of 30 keywords for 1,000 days: 600,000 rows.
        for (int jour = 0; jour < 1000; ++jour) {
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

Historique_600k& historique() {
    static Historique_600k h;
    return h;
}

void Lecture_Brute(benchmark::State& state) {
    for (auto _ : state) {
        QFile f(historique().chemin);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
}
BENCHMARK(Lecture_Brute)->Unit(benchmark::kMillisecond)->Iterations(5);

void Chargement_Table(benchmark::State& state) {
    for (auto _ : state) {
        TableauAnsiString t;
        t.Charge(historique().chemin);
        benchmark::DoNotOptimize(t.Nombre());
    }
}
BENCHMARK(Chargement_Table)->Unit(benchmark::kMillisecond)->Iterations(5);

void Export(benchmark::State& state) {
    const auto format = state.range(0) ? Format_Export::Json : Format_Export::Csv;
    qint64 octets = 0;
    for (auto _ : state) {
        TableauAnsiString t;
        t.Charge(historique().chemin);
        Filtre_Export f;
        f.tous = true;
        octets = 0;
        const Bilan_Export b = Exporte(t, f, format, [&octets](QByteArrayView o) {
            octets += o.size();
            benchmark::DoNotOptimize(o.data());
        });
        state.counters["rows"] = static_cast<double>(b.lignes);
    }
    state.counters["MB_out"] = static_cast<double>(octets) / 1e6;
}
BENCHMARK(Export)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
