// The browser search route end to end: hidden engine pages against the stand-in, the run
// controller over them, the proxied variant through the stand-in's proxy.
#include "Garde_Horloge.h"
#include "Garde_Hotes.h"
#include "Standin.h"
#include "Standin_Navigateur.h"
#include "app/C_Config_avance.h"
#include "navigateur/Moteur.h"
#include "navigateur/Route_Navigateur.h"
#include "platform/Pompe.h"
#include "programme/Dossier_Ouvert.h"
#include "search/C_Charge_Valeurs_http.h"
#include "search/C_proxy.h"
#include "search/Montage_Recherche.h"
#include "search/c_Lance_recherche.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace vantrel;
using namespace vantrel::test;

namespace {

const QDate Jour1(2026, 3, 14);
const QDate Jour2(2026, 3, 15);

// One stand-in per process: the engine takes its host rules once, when it starts.
Standin& standin() {
    static Standin s;
    return s;
}

// Records each status, each end reason and each message joined as "title: text", so the tests can
// check how a run ended and what it reported.
struct Vue_Test : Affichage_Recherche {
    QStringList statuts, messages;
    std::vector<Fin> fins;
    void Statut(const QString& t) override { statuts << t; }
    void Fin_Recherche(Fin f) override { fins.push_back(f); }
    void Message(const QString& titre, const QString& texte) override {
        messages << titre + QStringLiteral(": ") + texte;
    }
};

// A history row as the two routes must agree on it: code, request, count, address found.
struct Rangee {
    QByteArray mot;
    int code;
    QByteArray requete, nombre, trouvee;
    bool operator==(const Rangee&) const = default;
};
// Lets gtest print two differing rows readably when a comparison of Rangee vectors fails.
std::ostream& operator<<(std::ostream& o, const Rangee& r) {
    return o << r.mot.toStdString() << " " << r.code << " " << r.requete.toStdString() << " "
             << r.nombre.toStdString() << " " << r.trouvee.toStdString();
}

class Route : public ::testing::Test {
protected:
    void SetUp() override {
        dossier = tmp.path() + QLatin1Char('/');
        standin().ecrit_hosts(dossier);
        Installe_Navigateur(standin());
        standin().vide_requetes();
        standin().proxy({});
        m = Montage_Seul(dossier);
        // Every test here runs under these three settings; the first test repeats them for its
        // second mounting.
        m->Config.Max_Recherche = 300;
        m->Config.Tempo = 0;
        m->Config.Modelent = false;
        route = std::make_unique<Route_Navigateur>(m->Page);
        run = std::make_unique<c_Lance_recherche>(m->Liens(vue));
    }
    // Drops the run controller before the route, the reverse of their creation, while the guards
    // and the folder are still held.
    void TearDown() override {
        run.reset();
        route.reset();
    }
    // A site slot holds the host pattern in column 0 and "1" in column 1.
    void site(int slot, const QByteArray& motif) {
        m->Sites.Ecrit(motif, slot, 0);
        m->Sites.Ecrit("1", slot, 1);
    }
    void mot(const QByteArray& mc, const QByteArray& s) { m->Mots.Ajoute(Ligne{mc, s, "3"}); }
    // Clears the view so fins and messages hold only this run. It then starts the run at the given
    // item and pumps in 1 ms pauses until the controller reports it stopped. A refused start fails
    // the test at once.
    void lance(int item) {
        vue = Vue_Test{};
        ASSERT_TRUE(run->Clic_Recherche(item));
        while (run->En_Marche())
            Pompe::Pause(1);
    }
    // Keeps the history rows whose date cell matches the day in dd/MM/yyyy form and whose keyword
    // does not start with "[". The position cell is turned into an int, and columns 4 to 6 are
    // read as stored.
    std::vector<Rangee> rangees(QDate jour) {
        std::vector<Rangee> r;
        const QByteArray d = jour.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        Recherche& h = m->Historique;
        for (int i = 0; i < h.Nombre(); ++i)
            if (h.Cellule(i, H_Date) == d && !h.Cellule(i, H_MotClef).startsWith("["))
                r.push_back({h.Lit(i, H_MotClef), Vers_Entier(h.Cellule(i, H_Position)),
                             h.Lit(i, 4), h.Lit(i, 5), h.Lit(i, 6)});
        return r;
    }
    std::vector<std::pair<QByteArray, int>> codes(QDate jour) {
        std::vector<std::pair<QByteArray, int>> r;
        for (const Rangee& x : rangees(jour))
            r.emplace_back(x.mot, x.code);
        return r;
    }
    // A proxy line is the address and the port separated by one space.
    QByteArray ligne_proxy(int port) { return "127.0.0.1 " + QByteArray::number(port); }

    // Held before what uses them, given back after it is gone.
    Garde_Horloge horloge{Jour1};
    // Installs an empty list of host rows for the test's lifetime.
    Garde_Hotes hotes{std::vector<Remplacement_Hote>{}};
    Garde_Pompe pompe{[] { QCoreApplication::processEvents(); }};
    QTemporaryDir tmp;
    QString dossier;
    std::shared_ptr<Montage_Recherche> m;
    std::unique_ptr<Route_Navigateur> route;
    Vue_Test vue;
    std::unique_ptr<c_Lance_recherche> run;
};

using C = std::pair<QByteArray, int>;
const QByteArray Site = "blog.site.test";

QByteArray page_du_site(const char* chemin) {
    return "http://" + Site + chemin;
}

TEST_F(Route, MemesPositionsQueLaRouteDirecte) {
    // Each keyword gets its own scripted result page. These cover a rank and a total, the count
    // written in other forms for beta and café, and a non-UTF-8 charset for café. They also cover
    // a page with results but none for the site, and a page with no results.
    Script alpha = Script::Classement(30, {{3, page_du_site("/alpha.htm")}});
    Script beta = Script::Classement(200, {{57, page_du_site("/b%C3%A9ta?x=1&y=2")}});
    beta.forme = Forme_Nombre::Environ;
    Script cafe = Script::Classement(40, {{8, page_du_site("/caf\xC3\xA9.htm")}});
    cafe.forme = Forme_Nombre::Sur_Environ;
    cafe.charset = "windows-1252";
    Script absent = Script::Classement(300, {});
    Script aucun;
    aucun.aucun = Aucun::Francais;
    standin().script(QStringLiteral("alpha"), alpha);
    standin().script(QStringLiteral("beta"), beta);
    standin().script(QString::fromUtf8("café crème"), cafe);
    standin().script(QStringLiteral("absent"), absent);
    standin().script(QStringLiteral("aucun"), aucun);
    const auto prepare = [this] {
        site(0, Site);
        for (const QByteArray& k :
             {QByteArray("alpha"), QByteArray("beta"), QByteArray("caf\xE9 cr\xE8me"),
              QByteArray("absent"), QByteArray("aucun")})
            mot(k, Site);
    };
    prepare();
    // The engine's start is a cost of its own (measured apart): both runs find it started.
    Moteur::Profil();
    QElapsedTimer t;
    t.start();
    lance(0);
    const qint64 direct_ms = t.elapsed();
    // Snapshot of the pages the direct run asked for, to compare with the browser run below.
    const auto directes = standin().recherches();
    const std::vector<Rangee> par_direct = rangees(Jour1);

    // The same day in a second folder, with the browser route.
    QTemporaryDir tmp2;
    dossier = tmp2.path() + QLatin1Char('/');
    standin().ecrit_hosts(dossier);
    // Same order as TearDown: the controller goes before the route.
    run.reset();
    route.reset();
    m = Montage_Seul(dossier);
    m->Config.Max_Recherche = 300;
    m->Config.Tempo = 0;
    m->Config.Modelent = false;
    // UseIe is the one setting that differs from the first mounting; it sends the run through the
    // hidden-page route.
    m->Config.UseIe = true;
    route = std::make_unique<Route_Navigateur>(m->Page);
    run = std::make_unique<c_Lance_recherche>(m->Liens(vue));
    prepare();
    // Emptied so that the searches compared below come from the browser run alone.
    standin().vide_requetes();
    t.restart();
    lance(0);
    const qint64 navigateur_ms = t.elapsed();

    // A site found at rank 3, 57 or 8 gives that rank. The keyword whose page lists no entry for
    // the site gives 1300, and the one with no results gives 1010.
    const std::vector<C> attendu = {
        {"alpha", 3}, {"beta", 57}, {"caf\xE9 cr\xE8me", 8}, {"absent", 1300}, {"aucun", 1010}};
    EXPECT_EQ(codes(Jour1), attendu);
    EXPECT_EQ(rangees(Jour1), par_direct);
    // No blocking page was met, so the flag stays clear.
    EXPECT_FALSE(m->Page.Bloque_Google);
    // The same pages asked, under the default host, by the engine this time.
    const auto parnav = standin().recherches();
    ASSERT_EQ(parnav.size(), directes.size());
    for (size_t i = 0; i < parnav.size(); ++i) {
        // The engine writes percent-encodings in capitals; the parameters are the same.
        EXPECT_TRUE(Egal_Sans_Casse(parnav[i].requete, directes[i].requete))
            << parnav[i].requete.toStdString() << "\n"
            << directes[i].requete.toStdString();
        EXPECT_EQ(parnav[i].hote, "www.google.fr");
        EXPECT_FALSE(parnav[i].par_proxy);
    }
    // Only the engine sends a User-Agent header; the direct route sends none.
    EXPECT_FALSE(directes.front().a_entete("User-Agent"));
    EXPECT_TRUE(parnav.front().a_entete("User-Agent"));
    // Prints the timings for the reader; nothing is asserted on them.
    std::printf("[ figures ] %zu pages: direct %lld ms, browser %lld ms, engine start %lld ms\n",
                parnav.size(), static_cast<long long>(direct_ms),
                static_cast<long long>(navigateur_ms),
                static_cast<long long>(Moteur::Cout_Demarrage_Ms()));
}

TEST_F(Route, RedirectionVersLaPageDeBlocageArreteLeRunSansEnregistrer) {
    // k2 answers with the blocking page. k4 sits on a second site slot, so the test can see that
    // the run does not move on to it.
    standin().script(QStringLiteral("k1"), Script::Classement(10, {{1, page_du_site("/")}}));
    standin().script(QStringLiteral("k2"), Script_Blocage());
    standin().script(QStringLiteral("k3"), Script::Classement(10, {{2, page_du_site("/")}}));
    standin().script(QStringLiteral("k4"), Script::Classement(10, {{4, "http://www.autre.test/"}}));
    site(0, Site);
    site(1, "www.autre.test");
    for (const char* k : {"k1", "k2", "k3"})
        mot(k, Site);
    mot("k4", "www.autre.test");
    m->Config.UseIe = true;
    lance(51);
    EXPECT_TRUE(m->Page.Bloque_Google);
    // Only the keyword before the block is recorded; k2 leaves no row.
    EXPECT_EQ(codes(Jour1), (std::vector<C>{{"k1", 1}}));
    EXPECT_EQ(vue.fins.back(), Affichage_Recherche::Fin::Bloque);
    ASSERT_EQ(vue.messages.size(), 1);
    EXPECT_TRUE(vue.messages.front().startsWith(QStringLiteral("! Erreur: ")));
    bool bloc = false, k3 = false;
    for (const Vue_Requete& q : standin().requetes()) {
        bloc = bloc || q.chemin == "/sorry/index";
        k3 = k3 || q.mot_clef == QStringLiteral("k3");
    }
    EXPECT_TRUE(bloc);
    EXPECT_FALSE(k3); // the run ended: no next keyword, no next site

    // Google lets us through again: the next run clears the flag and searches the rest.
    standin().script(QStringLiteral("k2"), Script::Classement(10, {{5, page_du_site("/")}}));
    // With k2 scripted normally, the run clears the flag. The day then holds one row for each of
    // the four keywords in order, with k1 not doubled.
    lance(51);
    EXPECT_FALSE(m->Page.Bloque_Google);
    EXPECT_EQ(codes(Jour1), (std::vector<C>{{"k1", 1}, {"k2", 5}, {"k3", 2}, {"k4", 4}}));
}

TEST_F(Route, AvecLaListeDeProxiesParLeProxyAvecSonAgent) {
    standin().script(QStringLiteral("k1"), Script::Classement(10, {{6, page_du_site("/")}}));
    site(0, Site);
    mot("k1", Site);
    const QByteArray mort = ligne_proxy(Standin::Port_Ferme());
    // The first proxy used after start-up is the second line.
    m->Proxies.Lignes_Proxy = {ligne_proxy(standin().port()), mort};
    m->Config.UseIe = m->Config.UseProxy = true;
    lance(0);
    EXPECT_EQ(codes(Jour1), (std::vector<C>{{"k1", 6}}));
    // The failed proxy stays in the list but is prefixed with "bad ", and the working one is left
    // as it was.
    EXPECT_EQ(m->Proxies.Lignes_Proxy,
              (QByteArrayList{ligne_proxy(standin().port()), "bad " + mort}));
    const auto r = standin().recherches();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r.front().par_proxy);
    EXPECT_EQ(r.front().hote, "www.google.fr");
    // Through a proxy, the route sends UA_Proxy rather than the engine's agent, and the host asked
    // is still the search host.
    EXPECT_EQ(r.front().entete("User-Agent"), Route_Navigateur::UA_Proxy);
    // The proxy is taken off again: the next page goes straight to its host.
    m->Config.UseProxy = false;
    standin().vide_requetes();
    // The clock moves to the second day before the run without a proxy.
    horloge.Fixe(Jour2);
    lance(0);
    ASSERT_EQ(standin().recherches().size(), 1u);
    EXPECT_FALSE(standin().recherches().front().par_proxy);
}

TEST_F(Route, ProxyLentMarqueMaisPageRendueEtProxyMuetAbandonne) {
    standin().script(QStringLiteral("k1"), Script::Classement(10, {{2, page_du_site("/")}}));
    standin().script(QStringLiteral("k2"), Script::Classement(10, {{3, page_du_site("/")}}));
    site(0, Site);
    mot("k1", Site);
    m->Config.UseIe = m->Config.UseProxy = true;
    const QByteArray p = ligne_proxy(standin().port());
    m->Proxies.Lignes_Proxy = {p};

    // Slower than the slow limit, within the time-out: the page counts, the proxy is marked.
    route->Delai_Lent_Ms = 300;
    route->Minuterie_Ms = 8000;
    Reglage_Proxy lent;
    lent.delai_ms = 900;
    standin().proxy(lent);
    lance(0);
    EXPECT_EQ(codes(Jour1), (std::vector<C>{{"k1", 2}}));
    EXPECT_EQ(m->Proxies.Lignes_Proxy, (QByteArrayList{"bad " + p}));

    // Beyond the time-out: the navigation fails, the proxy is marked, none is left: 9000.
    mot("k2", Site);
    // The list is restored to the one proxy, so the second run has a proxy to try.
    m->Proxies.Lignes_Proxy = {p};
    route->Delai_Lent_Ms = 10000;
    // Now the 3000 ms delay exceeds the 300 ms timer. k2 gets 9000 and k1's row stays; the proxy
    // is marked again and Memo1 logs "TimeOut".
    route->Minuterie_Ms = 300;
    lent.delai_ms = 3000;
    standin().proxy(lent);
    lance(0);
    EXPECT_EQ(codes(Jour1), (std::vector<C>{{"k1", 2}, {"k2", 9000}}));
    EXPECT_EQ(m->Proxies.Lignes_Proxy, (QByteArrayList{"bad " + p}));
    EXPECT_TRUE(m->Page.Memo1.contains("TimeOut"));
}

TEST_F(Route, PageTropLenteLueCommeElleEstArrivee) {
    Script lent = Script::Classement(10, {{1, page_du_site("/")}});
    lent.pause_corps_ms = 4000;
    standin().script(QStringLiteral("lent"), lent);
    site(0, Site);
    mot("lent", Site);
    m->Config.UseIe = true;
    // The body is held back 4000 ms but the route waits only 800 ms. The run must therefore end
    // well before the body would be complete, and the check allows 3500 ms.
    route->Attente_Page_Ms = 800;
    QElapsedTimer t;
    t.start();
    lance(0);
    EXPECT_LT(t.elapsed(), 3500);
    // The first half of the page holds the count and the first entries.
    EXPECT_EQ(codes(Jour1), (std::vector<C>{{"lent", 1}}));
}

} // namespace
