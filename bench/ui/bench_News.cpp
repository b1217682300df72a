// The news panel's layout of both feeds, as Timer_1_min_rss runs it every 15 s: ten items a
// feed, ages, read marks and the sound check, reusing the controls of the first layout.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/ui/bench_news
#include "app/C_Config_avance.h"
#include "i18n/C_Langue.h"
#include "i18n/Tables_Integrees.h"
#include "ui/Panneau_News.h"
#include "vues/Contexte.h"
#include "vues/Libelles.h"

#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vantrel;

namespace {

QByteArray flux(const QDateTime& maintenant, int ecart_minutes) {
    QByteArray b = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss><channel><title>c</title>";
    for (int k = 0; k < 10; ++k) {
        const QDateTime d = maintenant.toUTC().addSecs(-60LL * ecart_minutes * (k + 1));
        b +=
            "<item>\n<title>[Forum] Une nouvelle assez longue pour tenir sur deux lignes " +
            QByteArray::number(k) + "</title>\n<link>http://nouvelles.test/" +
            QByteArray::number(k) + "</link>\n<pubDate>" +
            QLocale::c().toString(d, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toLatin1() +
            "</pubDate>\n<description>Texte</description>\n</item>\n";
    }
    return b + "</channel></rss>";
}

void BM_Dispose_Deux_Flux(benchmark::State& state) {
    QTemporaryDir dir;
    C_Langue langue;
    langue.Charge_Texte(Contenu_Table(Table_Integree::Francais));
    C_Config_avance config;
    Libelles textes;
    Contexte ctx;
    ctx.Dossier_Programme = dir.path() + '/';
    ctx.Config = &config;
    ctx.Textes = &textes;
    ctx.LookupText = [&langue](const QString& k) { return langue.LookupText(k); };
    QWidget page;
    page.resize(1006, 700);
    auto* cadre = new QWidget(&page);
    cadre->setGeometry(0, 222, 354, 393);
    Panneau_News p(ctx, cadre, &page);
    QDateTime maintenant = QDateTime::currentDateTime();
    p.Maintenant = [&maintenant] { return maintenant; };
    p.Flux[0].Texte = flux(maintenant, 40);
    p.Flux[1].Texte = flux(maintenant, 90);
    p.Flux[0].Marque_Lu("Forum Une nouvelle assez longue pour tenir sur deux lignes 3",
                        "http://nouvelles.test/3");
    page.show();
    p.Dispose(0);
    p.Dispose(1);
    const int crees = p.Controles_Crees();
    for (auto _ : state) {
        // Each round is 15 s later: every age text is computed again.
        maintenant = maintenant.addSecs(15);
        p.Dispose(0);
        p.Dispose(1);
    }
    state.counters["controls_created_after_first"] = p.Controles_Crees() - crees;
    state.counters["items"] = p.Nombre_Items(0) + p.Nombre_Items(1);
}
BENCHMARK(BM_Dispose_Deux_Flux)->Unit(benchmark::kMillisecond);

} // namespace
