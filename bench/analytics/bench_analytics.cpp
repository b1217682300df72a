// A 31-day visit count update for 10 sites sharing 5 analytics profiles, 1,000 rows a day
// from the stand-in, over a history of 600,000 records (about 1,100 days of 10 sites), the
// history written after each fetched day or once at the end of the run.
#include "Garde_Horloge.h"
#include "Garde_Hotes.h"
#include "Standin_Analytics.h"
#include "analytics/Affichage_Analytics.h"
#include "analytics/C_analytics.h"
#include "analytics/Visites.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Recherche.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

constexpr int Lignes_Historique = 600000;
constexpr int Nb_Sites_Bench = 10;
constexpr int Mots_Par_Site = 55;
// The fixed date is also the date Garde_Horloge gives, so the history's dates and the 31-day
// window are the same on every run.
const QDate Aujourdhui(2024, 6, 15);

QByteArray Site(int s) {
    return "www.site-" + QByteArray::number(s) + ".fr";
}
QByteArray Mot(int k) {
    static const char* mots[] = {"hotel",    "gite",    "location", "vacances", "plage",
                                 "montagne", "camping", "avis",     "prix",     "chambre"};
    return QByteArray(mots[k % 10]) + ' ' + mots[(k / 10) % 10] + ' ' + QByteArray::number(k);
}
QByteArray Page(int k) {
    return "/rubrique/page-" + QByteArray::number(k) + ".html";
}

struct Donnees {
    QTemporaryDir dir;
    QString positions;
    Donnees() {
        positions = dir.filePath("positions.csv");
        QByteArray t;
        t.reserve(static_cast<qsizetype>(Lignes_Historique) * 110);
        const int par_jour = Nb_Sites_Bench * Mots_Par_Site;
        // 10 sites by 55 keywords make 550 rows a day, so 600,000 rows need 1,091 days (rounded
        // up).
        const int jours = (Lignes_Historique + par_jour - 1) / par_jour;
        int n = 0;
        // Goes from the oldest day to yesterday; the row cap leaves yesterday with only 500 of its
        // 550 rows.
        for (int j = jours; j >= 1 && n < Lignes_Historique; --j) {
            const QByteArray date =
                Aujourdhui.addDays(-j).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
            for (int s = 0; s < Nb_Sites_Bench; ++s)
                for (int k = 0; k < Mots_Par_Site && n < Lignes_Historique; ++k, ++n)
                    t += date + '\t' + QByteArray::number(1 + (k * 7 + j) % 90) + '\t' + Mot(k) +
                         '\t' + Site(s) + "\t\t123000\thttp://" + Site(s) + Page(k) + "\t\t\t\r\n";
        }
        QFile f(positions);
        f.open(QIODevice::WriteOnly);
        f.write(t);
    }
};

// 1,000 rows for a profile and day: the tracked keywords with more words, on their pages and
// on the home page, and keywords that match nothing.
std::vector<Ligne_Analytics> Lignes(const QByteArray&, QDate jour) {
    std::vector<Ligne_Analytics> l;
    l.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        // k runs over 0..164, so about a third of the rows name a tracked keyword; on day 15, i =
        // 0 gives k = 15, and the row becomes Mot(15) followed by " pas cher".
        const int k = (i * 3 + jour.day()) % (Mots_Par_Site * 3);
        if (k < Mots_Par_Site)
            l.push_back({QString::fromLatin1(Mot(k)) + " pas cher",
                         QString::fromLatin1(i % 4 ? Page(k) : QByteArray("/")), 1});
        else
            l.push_back({QStringLiteral("autre recherche %1").arg(i), QStringLiteral("/autre"), 1});
    }
    return l;
}

void Mise_A_Jour_31_Jours(benchmark::State& state) {
    // Static, so the 600,000-row file is written once and shared by both arguments.
    static Donnees d;
    Standin s;
    Standin_Analytics ga(s);
    ga.generateur(Lignes);
    Garde_Hotes hotes({ga.remplacement()});
    Garde_Horloge horloge(Aujourdhui);
    C_URL sites;
    sites.Attache_Sites();
    C_MotClef mots;
    for (int i = 0; i < Nb_Sites_Bench; ++i) {
        // The third cell 1000 + i/2 gives the pairs of sites 0–1 through 8–9 the values 1000
        // through 1004, which makes five values for ten sites.
        sites.Remplace(Ligne{Site(i), "1", QByteArray::number(1000 + i / 2)}, i);
        mots.Ajoute(Ligne{Mot(0), Site(i), "3"});
    }
    Recherche h;
    QElapsedTimer chrono;
    chrono.start();
    h.Charge_Historique(d.positions);
    // Loading the history is timed once, outside the measured loop.
    state.counters["load_ms"] = static_cast<double>(chrono.elapsed());
    Affichage_Analytics vue;
    for (auto _ : state) {
        // Outside the timing, visit cells filled by the previous iteration are cleared, so each
        // timed run starts from the same history.
        state.PauseTiming();
        for (int i = 0; i < h.Nombre(); ++i)
            if (!h.Cellule(i, H_Visites).isEmpty())
                h.Ecrit({}, i, H_Visites);
        // A new client each iteration, so Requetes counts only this run's requests.
        C_analytics client(vue);
        c_Visites v(client, sites, mots, h, vue);
        // A non-zero argument writes the history after each fetched day; zero writes it once at
        // the end.
        v.Ecriture_Par_Jour = state.range(0) != 0;
        state.ResumeTiming();
        const Bilan_Visites b = v.Lance(Decalages(Declencheur::Trente_Et_Un, Aujourdhui),
                                        "moi@exemple.test", QStringLiteral("secret"));
        state.counters["fetched_days"] = static_cast<double>(b.jours.size());
        state.counters["matched"] = b.concordances;
        state.counters["writes"] = b.ecritures;
        state.counters["requests"] = client.Requetes;
    }
}

} // namespace

// Argument: 1 writes after each fetched day, 0 once at the end of the run.
BENCHMARK(Mise_A_Jour_31_Jours)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // The application object exists before any benchmark runs, for the Qt classes they use.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
