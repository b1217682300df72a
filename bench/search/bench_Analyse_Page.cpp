// Reading a result page of 100 entries, with and without the site on it.
#include "search/C_Charge_Valeurs_http.h"
#include "search/c_Concurrence.h"
#include "store/Horloge.h"

#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

// A page of the size of a real 100-result page: a heavy head, then entries with their
// snippets and the links around them.
QByteArray page_de_cent(int site) {
    QByteArray p = "<html><head><script>" + QByteArray(60000, 'j') +
                   "</script></head><body><div id=\"resultStats\">About 1,230,000 "
                   "results<nobr> (0.21 seconds)</nobr></div><div id=\"ires\"><ol>\n";
    for (int i = 1; i <= 100; ++i) {
        const QByteArray a = i == site ? QByteArray("http://blog.site.test/page.htm")
                                       : "http://www.resultat-" + QByteArray::number(i) +
                                             ".test/page-" + QByteArray::number(i) + ".htm";
        p += "<li class=\"g\"><h3 class=\"r\"><a href=\"/url?q=" + a +
             "&amp;sa=U&amp;ei=Xy12AbCd&amp;ved=0CBQQFjAA&amp;usg=AFQjCNHx\" class=l>Result <b>" +
             QByteArray::number(i) + "</b> title of the page</a></h3><div class=\"s\">" +
             QByteArray(240, 's') + "<br><div><cite>" + a +
             "</cite><span class=\"flc\"> - <a href=\"http://webcache.test/search?q=cache\">"
             "En cache</a></span></div></div></li>\n";
    }
    return p + "</ol></div><div id=\"foot\">" + QByteArray(20000, 'f') + "</div></body></html>";
}

void Analyse_Page_100(benchmark::State& state) {
    Horloge::Fixe(QDate(2026, 3, 14));
    const QByteArray page = page_de_cent(static_cast<int>(state.range(0)));
    C_Charge_Valeurs_http p;
    c_Concurrence conc;
    p.Concurrence = &conc;
    p.Decoupe.Remplit(Route_Marqueurs::Direct);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.Analyse_Page(page, "site.test", "mot", 0));
        conc.Table_Conc.Vide();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page.size());
    state.counters["page_bytes"] = static_cast<double>(page.size());
}
// 0: the site is absent; 37: found, 100 competitor rows added.
BENCHMARK(Analyse_Page_100)->Arg(0)->Arg(37)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
