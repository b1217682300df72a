// What the browser route costs over the direct route: the same keywords, each found on its
// first result page, searched by one and the other against the stand-in, in one process. The
// engine is started before either is timed (its start is a cost of its own, printed apart).
#include "Standin.h"
#include "Standin_Navigateur.h"
#include "app/C_Config_avance.h"
#include "navigateur/Moteur.h"
#include "navigateur/Route_Navigateur.h"
#include "platform/Hotes.h"
#include "platform/Pompe.h"
#include "programme/Dossier_Ouvert.h"
#include "search/Montage_Recherche.h"
#include "search/c_Lance_recherche.h"
#include "store/Horloge.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace vantrel;
using namespace vantrel::test;

namespace {

constexpr int Nb_Mots = 20;
const QByteArray Site = "blog.site.test";

Standin& standin() {
    static Standin s;
    return s;
}

void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(octets);
}

// Argument 0: the direct route; 1: the browser route.
void Mot_Clef(benchmark::State& state) {
    const bool navigateur = state.range(0) == 1;
    qint64 total_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString d = dir.path() + QLatin1Char('/');
        ecrit(d + QStringLiteral("URL.csv"), Site + "\t1\r\n");
        QByteArray mots;
        for (int i = 0; i < Nb_Mots; ++i)
            mots += "mot clef " + QByteArray::number(i) + "\t" + Site + "\t3\r\n";
        ecrit(d + QStringLiteral("MotClef.csv"), mots);
        standin().ecrit_hosts(d);
        auto m = Montage_Seul(d);
        m->Config.Tempo = 0;
        m->Config.Modelent = false;
        m->Config.UseIe = navigateur;
        std::unique_ptr<Route_Navigateur> route;
        if (navigateur)
            route = std::make_unique<Route_Navigateur>(m->Page);
        Affichage_Recherche vue;
        c_Lance_recherche run(m->Liens(vue));
        state.ResumeTiming();

        QElapsedTimer t;
        t.start();
        run.Clic_Recherche(0);
        while (run.En_Marche())
            Pompe::Pause(1);
        total_ms += t.elapsed();

        state.PauseTiming();
        if (run.Bilan_Run.trouves != Nb_Mots)
            state.SkipWithError("not every keyword was found");
        state.ResumeTiming();
    }
    state.counters["ms_per_keyword"] =
        static_cast<double>(total_ms) / (Nb_Mots * static_cast<double>(state.iterations()));
    state.counters["engine_start_ms"] = static_cast<double>(Moteur::Cout_Demarrage_Ms());
}
BENCHMARK(Mot_Clef)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir donnees; // the protection key of the run, never the user's
    qputenv("XDG_DATA_HOME", donnees.path().toUtf8());
    Moteur::Prepare_Application();
    QGuiApplication app(argc, argv);
    Horloge::Fixe(QDate(2026, 3, 14));
    standin().script_par_defaut(Script::Classement(100, {{3, "http://blog.site.test/page.htm"}}));
    Installe_Navigateur(standin());
    Pompe::Definit([] { QCoreApplication::processEvents(); });
    {
        // The host table in place before the engine starts, as in the program.
        QTemporaryDir d;
        standin().ecrit_hosts(d.path() + QLatin1Char('/'));
        Hotes::Charge(d.path() + QLatin1Char('/'));
        Moteur::Profil();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Pompe::Definit({});
    Hotes::Vide();
    return 0;
}
