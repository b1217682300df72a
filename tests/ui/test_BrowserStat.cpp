// The usage ping's hidden browser reaches the statistics page with the query as built, sent
// to the stand-in by the folder's host table. Starts the browser engine (about 600 MB).
#include "Garde_Hotes.h"
#include "Standin_Update.h"
#include "ui/BrowserStat.h"
#include "ui/TApplication.h"
#include "update/Adresses_Maj.h"
#include "update/Ping_Stat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

TEST(BrowserStat, PingReachesTheStatisticsPageAsABrowserNavigation) {
    if (Adresse_Stat().isEmpty())
        GTEST_SKIP() << "built without the usage ping";
    Standin s;
    Sert_Mise_A_Jour(s, Publication{});
    const QByteArray hote = QUrl(QString::fromLatin1(Adresse_Stat())).host().toLatin1();
    Garde_Hotes g(std::vector<Remplacement_Hote>{*Hotes::Lit(hote, s.hote_port())});
    EXPECT_EQ(BrowserStat::Regles_Hotes(), "MAP " + hote + " " + s.hote_port());

    BrowserStat b;
    // Ping_Usage builds the query from the feed address and hands the finished address to the
    // callback, which navigates the hidden browser; the call must report success before anything
    // is awaited.
    ASSERT_TRUE(Ping_Usage(QStringLiteral("http://flux.test/rss.xml"), {},
                           [&](const QString& a) { b.Navigue(a); }));
    std::optional<Vue_Requete> ping;
    QElapsedTimer t;
    t.start();
    // The event loop runs in 50 ms slices for up to a minute while each pass rescans every
    // recorded request for the "/stat/" path.
    while (!ping && t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        for (const auto& r : s.requetes())
            if (r.chemin == "/stat/")
                ping = r;
    }
    ASSERT_TRUE(ping) << "the engine never asked for the statistics page";
    EXPECT_EQ(ping->methode, "GET");
    EXPECT_EQ(ping->hote, hote);
    EXPECT_EQ(ping->requete,
              "http://flux.test/rss.xml___tavelo___tavelo___tavelo___tavelo___tavelo");
    // A non-empty user agent shows the request came from the engine itself.
    EXPECT_FALSE(ping->entete("User-Agent").isEmpty()) << "the browser's own user agent";
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen is used only when the caller has set no platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Shared OpenGL contexts must be requested before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    vantrel::TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
