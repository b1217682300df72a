// The close sequence on a large program folder (600,000-row history, 1,000 competitor rows),
// its own one-second waits set to 0; and the unattended countdown's tick spacing while each
// tick's network test waits for a slow answer.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/ui/bench_ui_fermeture
#include "Standin.h"
#include "platform/Hotes.h"
#include "platform/Pompe.h"
#include "ui/Demarrage_Auto.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace vantrel;

namespace {

constexpr int Nb_Lignes_Historique = 600000;
constexpr int Nb_Concurrents = 1000;
constexpr int Nb_Mots = 1000;

void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size())
        qFatal("cannot write %s", qPrintable(chemin));
}

// Two sites, 1,200 keywords, a daily record per keyword back as far as 600,000 rows reach;
// competitors of today, yesterday and older days (the clean-up drops and strips some).
QString dossier() {
    static QTemporaryDir dir;
    static bool fait = false;
    const QString d = dir.path() + QStringLiteral("/");
    if (fait)
        return d;
    fait = true;
    ecrit(d + QStringLiteral("URL.csv"),
          "www.grand-site.fr\t1\t12345678\r\nwww.petit-site.fr\t1\t12345678\r\n");
    QByteArray mots;
    for (int i = 0; i < Nb_Mots; ++i)
        mots += "mot clef numero " + QByteArray::number(i) + "\twww.grand-site.fr\t3\r\n";
    for (int i = 0; i < 200; ++i)
        mots += "autre mot " + QByteArray::number(i) + "\twww.petit-site.fr\t3\r\n";
    ecrit(d + QStringLiteral("MotClef.csv"), mots);
    QByteArray h;
    h.reserve(Nb_Lignes_Historique * 110);
    const int par_jour = Nb_Mots + 200;
    const QDate fin = QDate::currentDate().addDays(-1);
    for (int n = 0; n < Nb_Lignes_Historique; ++n) {
        const int j = (Nb_Lignes_Historique - 1 - n) / par_jour;
        const int k = n % par_jour;
        const bool grand = k < Nb_Mots;
        const int pos = 1 + (k * 7 + j * 3) % 1200;
        h += fin.addDays(-j).toString(QStringLiteral("dd/MM/yyyy")).toLatin1() + "\t" +
             QByteArray::number(pos > 1000 ? 1500 : pos) + "\t" +
             (grand ? "mot clef numero " + QByteArray::number(k)
                    : "autre mot " + QByteArray::number(k - Nb_Mots)) +
             (grand ? "\twww.grand-site.fr" : "\twww.petit-site.fr") +
             "\thttp://www.google.fr/search?q=x\t1230000\t\t\t\t\r\n";
    }
    ecrit(d + QStringLiteral("positions.csv"), h);
    QByteArray c;
    for (int i = 0; i < Nb_Concurrents; ++i) {
        const QDate jour = QDate::currentDate().addDays(-(i % 3));
        c += jour.toString(QStringLiteral("dd/MM")).toLatin1() + "\t" +
             QByteArray::number(i % 100 + 1) + "\thttp://www.concurrent-" + QByteArray::number(i) +
             ".test/page.htm\tmot clef numero " + QByteArray::number(i % Nb_Mots) +
             "\tTitre de la page " + QByteArray::number(i) +
             "\tLe texte de la page, une phrase ou deux\t\t\t\t\r\n";
    }
    ecrit(d + QStringLiteral("Concurrence.csv"), c);
    return d;
}

// The whole close sequence, less the one-second waits: settings, proxies, competitor
// clean-up, backup copies of every data file.
void Fermeture(benchmark::State& state) {
    const QString d = dossier();
    for (auto _ : state) {
        state.PauseTiming();
        QDir(d + QStringLiteral("save")).removeRecursively();
        auto f = std::make_unique<TForm1>(d, QStringList());
        f->Attente_Fermeture_Ms = 0;
        f->show();
        QApplication::processEvents();
        state.ResumeTiming();
        f->close();
        state.PauseTiming();
        if (f->Etape != 19)
            state.SkipWithError("the close sequence stopped early");
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(Fermeture)->Unit(benchmark::kMillisecond)->Iterations(5);

// Countdown of 6 ticks of 1 s; the stand-in answers Bing after delai ms. Reports the largest
// gap between two ticks' texts away from 1,000 ms.
void Tics_Compte_A_Rebours(benchmark::State& state) {
    const int delai = static_cast<int>(state.range(0));
    test::Standin s;
    test::Reponse_Script r(200, QByteArray(60000, 'x'));
    r.delai_ms = delai;
    s.route("/", r);
    Hotes::Definit({*Hotes::Lit("www.bing.com", s.hote_port())});
    Pompe::Definit([] { QCoreApplication::processEvents(); });
    double pire = 0, somme = 0;
    int ecarts = 0;
    for (auto _ : state) {
        Demarrage_Auto d;
        QElapsedTimer t;
        std::vector<qint64> moments;
        d.Statut = [&](const QString&) { moments.push_back(t.elapsed()); };
        d.Recherche_Libre = [] { return true; };
        bool fini = false;
        d.Lance = [&] { fini = true; };
        t.start();
        d.Demarre(6);
        while (!fini && t.elapsed() < 30000)
            Pompe::Pause(5);
        for (size_t i = 1; i < moments.size(); ++i) {
            const double e = std::abs(static_cast<double>(moments[i] - moments[i - 1]) - 1000);
            pire = std::max(pire, e);
            somme += e;
            ++ecarts;
        }
        if (moments.size() != 6)
            state.SkipWithError("the countdown did not reach 0");
    }
    Hotes::Vide();
    state.counters["worst_gap_off_1s_ms"] = pire;
    state.counters["mean_gap_off_1s_ms"] = ecarts ? somme / ecarts : 0;
}
BENCHMARK(Tics_Compte_A_Rebours)
    ->Arg(0)
    ->Arg(300)
    ->Arg(800)
    // Longer than a tick: that tick waits for its answer.
    ->Arg(1500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
