// Memory of a run of 1,000 keywords whose every page is filled to the fetch limit (16 MB)
// with 100 giant entries, the site first: each page's entries become competitor rows, which
// the run keeps until the end of the site and then saves. The peak must stay under 400 MB.
#include "search/C_Charge_Valeurs_http.h"
#include "search/c_Concurrence.h"
#include "store/Horloge.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

constexpr qsizetype Limite_Page = 16 * 1024 * 1024;
constexpr double Plafond_Mo = 400;

// The process's peak resident size, in MB.
double Pic_Mo() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

QByteArray page_pleine() {
    QByteArray p = "<html><body><div id=\"resultStats\">About 1,230,000 results</div><div "
                   "id=\"ires\"><ol>\n";
    const qsizetype part = (Limite_Page - 4096) / 100 / 3;
    for (int i = 1; i <= 100; ++i) {
        const QByteArray a = i == 1 ? QByteArray("http://blog.site.test/")
                                    : "http://www.r" + QByteArray::number(i) + ".test/";
        p += "<li class=\"g\"><h3 class=\"r\"><a href=\"/url?q=" + a + QByteArray(part, 'a') +
             "&amp;sa=U&amp;ei=abc\" class=l>" + QByteArray(part, 't') +
             "</a></h3><div class=\"s\">" + QByteArray(part, 's') + "<br><div><cite>" + a +
             "</cite></div></div></li>\n";
    }
    p += "</ol></div></body></html>\n";
    return p.left(Limite_Page);
}

void Run_1000_Pages_Pleines(benchmark::State& state) {
    Horloge::Fixe(QDate(2026, 3, 14));
    QTemporaryDir dir;
    const QByteArray modele = page_pleine();
    for (auto _ : state) {
        C_Charge_Valeurs_http p;
        c_Concurrence conc;
        conc.Charge(dir.path() + QLatin1Char('/'));
        p.Concurrence = &conc;
        p.Decoupe.Remplit(Route_Marqueurs::Direct);
        for (int k = 0; k < 1000; ++k) {
            // Each fetch brings its own body, as the run's requests do.
            QByteArray page(modele.constData(), modele.size());
            const int rang =
                p.Analyse_Page(page, "blog.site.test", "mot " + QByteArray::number(k), 0);
            if (rang != 1) {
                state.SkipWithError("the site was not found on the page");
                return;
            }
        }
        conc.Sauve();
        qsizetype octets = 0;
        for (int i = 0; i < conc.Table_Conc.Nombre(); ++i)
            for (int c : {Conc_Adresse, Conc_Titre, Conc_Texte})
                octets += conc.Table_Conc.Cellule(i, c).size();
        state.counters["competitor_rows"] = conc.Table_Conc.Nombre();
        state.counters["competitor_MB"] = static_cast<double>(octets) / (1024.0 * 1024.0);
    }
    const double pic = Pic_Mo();
    state.counters["page_MB"] = static_cast<double>(modele.size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = pic;
    if (pic > Plafond_Mo)
        state.SkipWithError("the run's peak memory went beyond 400 MB");
}
BENCHMARK(Run_1000_Pages_Pleines)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
