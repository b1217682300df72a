// Start-up and keyword editor timings on a large program folder: a 600,000-row history and
// a site of 1,000 keywords. Run by hand: QT_QPA_PLATFORM=offscreen build/bench/ui/bench_ui
#include "ui/Editeur_MotsClefs.h"
#include "ui/Page_Sites.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace vantrel;

namespace {

constexpr int Nb_Mots = 1000;
constexpr int Nb_Lignes_Historique = 600000;

// Two sites: 1,000 keywords on the first, 200 on the second; the history holds a daily
// record per keyword going back as far as 600,000 rows reach.
QString dossier() {
    static QTemporaryDir dir;
    static bool fait = false;
    if (!fait) {
        fait = true;
        const QString d = dir.path() + QStringLiteral("/");
        QFile u(d + QStringLiteral("URL.csv"));
        u.open(QIODevice::WriteOnly);
        u.write("www.grand-site.fr\t1\t12345678\r\nwww.petit-site.fr\t1\t12345678\r\n");
        QByteArray mots;
        for (int i = 0; i < Nb_Mots; ++i)
            mots += "mot clef numero " + QByteArray::number(i) + "\twww.grand-site.fr\t3\r\n";
        for (int i = 0; i < 200; ++i)
            mots += "autre mot " + QByteArray::number(i) + "\twww.petit-site.fr\t3\r\n";
        QFile m(d + QStringLiteral("MotClef.csv"));
        m.open(QIODevice::WriteOnly);
        m.write(mots);
        QFile h(d + QStringLiteral("positions.csv"));
        h.open(QIODevice::WriteOnly);
        const int par_jour = Nb_Mots + 200;
        const int jours = Nb_Lignes_Historique / par_jour + 1;
        const QDate fin = QDate::currentDate().addDays(-1);
        QByteArray bloc;
        int n = 0;
        for (int j = jours - 1; j >= 0 && n < Nb_Lignes_Historique; --j) {
            const QByteArray date =
                fin.addDays(-j).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
            for (int k = 0; k < par_jour && n < Nb_Lignes_Historique; ++k, ++n) {
                const bool grand = k < Nb_Mots;
                const int pos = 1 + (k * 7 + j * 3) % 1200;
                bloc += date + "\t" + QByteArray::number(pos > 1000 ? 1500 : pos) + "\t" +
                        (grand ? "mot clef numero " + QByteArray::number(k)
                               : "autre mot " + QByteArray::number(k - Nb_Mots)) +
                        (grand ? "\twww.grand-site.fr" : "\twww.petit-site.fr") +
                        "\thttp://www.google.fr/search?q=x\t1230000\t\t\t\t\r\n";
            }
            if (bloc.size() > (1 << 22)) {
                h.write(bloc);
                bloc.clear();
            }
        }
        h.write(bloc);
    }
    return dir.path();
}

// From the start of the creation to the window painted.
void Demarrage(benchmark::State& state) {
    const QString d = dossier();
    for (auto _ : state) {
        auto f = std::make_unique<TForm1>(d, QStringList());
        f->show();
        QApplication::processEvents();
        state.PauseTiming();
        f->close();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(Demarrage)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening the big site's tab: Affiche_Site builds its 1,000 editor lines.
void Editeur_1000_Mots(benchmark::State& state) {
    auto f = std::make_unique<TForm1>(dossier(), QStringList());
    f->show();
    QApplication::processEvents();
    for (auto _ : state) {
        f->TabSheet6->Choisit_Onglet(1);
        QApplication::processEvents();
        f->TabSheet6->Choisit_Onglet(0);
        QApplication::processEvents();
        benchmark::DoNotOptimize(f->TabSheet6->Panel_mot_clef->Nb_Lignes());
    }
    state.counters["lignes"] = f->TabSheet6->Panel_mot_clef->Nb_Lignes();
    f->close();
}
BENCHMARK(Editeur_1000_Mots)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
