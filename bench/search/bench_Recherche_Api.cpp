// A run of 1,000 keywords of one site through a search-results API, against the stand-in
// answering every request after 200 ms: the wall time with several keywords in flight, and
// the process's peak memory (the stand-in's threads included).
#include "Standin.h"
#include "Standin_Api.h"
#include "app/C_Config_avance.h"
#include "platform/Hotes.h"
#include "platform/Pompe.h"
#include "programme/Dossier_Ouvert.h"
#include "search/Montage_Recherche.h"
#include "search/c_Lance_recherche.h"
#include "store/Horloge.h"
#include "store/Recherche.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

constexpr int Nb_Mots = 1000;
constexpr int Delai_Ms = 200;
const QByteArray Site = "blog.site.test";

void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(octets);
}

void Recherche_Api_1000(benchmark::State& state) {
    Horloge::Fixe(QDate(2026, 3, 14));
    Standin standin;
    Standin_Api api(standin, "cle-bench");
    Script s = Script::Classement(100, {{3, "http://blog.site.test/page.htm"}});
    s.delai_ms = Delai_Ms;
    standin.script_par_defaut(s);
    Pompe::Definit([] { QCoreApplication::processEvents(); });

    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString d = dir.path() + QLatin1Char('/');
        ecrit(d + QStringLiteral("URL.csv"), Site + "\t1\r\n");
        QByteArray mots, hier;
        for (int i = 0; i < Nb_Mots; ++i) {
            const QByteArray m = "mot clef " + QByteArray::number(i);
            mots += m + "\t" + Site + "\t3\r\n";
            // Found at 7 yesterday: one quick page each, as most keywords of a daily run.
            hier += "13/03/2026\t7\t" + m + "\t" + Site + "\t\t\t\t\t\t\r\n";
        }
        ecrit(d + QStringLiteral("MotClef.csv"), mots);
        ecrit(d + QStringLiteral("positions.csv"), hier);
        standin.ecrit_hosts(d);
        api.ecrit_hosts(d);
        Reglages_Source r;
        r.Charge(d);
        r.Api = true;
        r.Fournisseur = "serpapi";
        r.En_Vol = static_cast<int>(state.range(0));
        r.Cle = "cle-bench";
        r.Sauve();
        const auto m = Montage_Seul(d);
        m->Config.Tempo = 0;
        m->Config.Modelent = false;
        Affichage_Recherche vue;
        c_Lance_recherche run(m->Liens(vue));
        state.ResumeTiming();

        run.Clic_Recherche(0);
        while (run.En_Marche())
            Pompe::Pause(1);

        state.PauseTiming();
        if (run.Bilan_Run.trouves != Nb_Mots)
            state.SkipWithError("not every keyword was found");
        state.counters["keywords"] = run.Bilan_Run.cherches;
        state.ResumeTiming();
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["max_rss_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
    Pompe::Definit({});
    Hotes::Vide();
}
// One in flight would need 1,000 x 200 ms; 8 is the target, 16 the most allowed.
BENCHMARK(Recherche_Api_1000)
    ->Arg(8)
    ->Arg(16)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir donnees; // the protection key of the run, never the user's
    qputenv("XDG_DATA_HOME", donnees.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
