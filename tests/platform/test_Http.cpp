// The HTTP client on the wire, against the local stand-in.
#include "Garde_Hotes.h"
#include "Standin.h"
#include "platform/Http.h"
#include "platform/Pompe.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace vantrel;
using namespace vantrel::test;

namespace {

class Http : public ::testing::Test {
protected:
    // Pump timestamps are measured from this start, so they are relative to each test's set-up.
    void SetUp() override { horloge.start(); }
    Reponse_Http Get(const QByteArray& chemin) {
        Requete_Http q;
        q.url = s.base() + chemin;
        return Execute(q);
    }

    Standin s;
    QElapsedTimer horloge;
    std::vector<qint64> appels;
    // Every test runs with an empty override list, so the host of each URL is contacted as
    // written.
    const Garde_Hotes hotes{std::vector<Remplacement_Hote>{}};
    // Each pump call records its time in nanoseconds; the pump and abandon tests read appels.
    const Garde_Pompe pompe{[this] { appels.push_back(horloge.nsecsElapsed()); }};
};

TEST_F(Http, DirectRouteSendsNoAgentAcceptOrEncodingHeader) {
    Requete_Http q;
    q.url = s.base() + "/search?hl=fr&as_qdr=all&q=seo&btnG=Rechercher&meta=&num=10";
    // sans_entetes_auto turns off the defaults; without it, later tests show that Accept is sent
    // unless removed.
    q.sans_entetes_auto = true;
    const Reponse_Http r = Execute(q);
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    const auto v = s.requetes().at(0);
    EXPECT_EQ(v.methode, "GET");
    EXPECT_EQ(v.cible, "/search?hl=fr&as_qdr=all&q=seo&btnG=Rechercher&meta=&num=10");
    EXPECT_FALSE(v.a_entete("User-Agent"));
    EXPECT_FALSE(v.a_entete("Accept"));
    EXPECT_FALSE(v.a_entete("Accept-Encoding"));
    EXPECT_EQ(v.hote, s.hote_port());
}

TEST_F(Http, AgentRefererGzipAndExtraHeadersAreSentWhenAsked) {
    Requete_Http q;
    q.url = s.base() + "/flux";
    q.user_agent = "Vantrel/3.1 (compatible; http://produit.test/)";
    q.referer = "http://produit.test/";
    q.gzip = true;
    // An extra header with an empty value, as "Accept:", removes that default instead of sending
    // it empty.
    q.entetes = {"X-Essai: oui", "Accept:"};
    ASSERT_EQ(Execute(q).statut, 404);
    const auto v = s.requetes().at(0);
    EXPECT_EQ(v.entete("User-Agent"), q.user_agent);
    EXPECT_EQ(v.entete("Referer"), "http://produit.test/");
    EXPECT_EQ(v.entete("Accept-Encoding"), "gzip");
    EXPECT_EQ(v.entete("X-Essai"), "oui");
    EXPECT_FALSE(v.a_entete("Accept")) << "\"Name:\" removes a default header";
}

TEST_F(Http, HeaderWithAControlCharacterIsRefusedBeforeSending) {
    struct Cas {
        const char* nom;
        Requete_Http q;
    };
    // Builds a default request and applies one change to it, so each case differs from the default
    // in one field only.
    auto avec = [](auto f) {
        Requete_Http q;
        f(q);
        return q;
    };
    const std::vector<Cas> cas = {
        {"CR in a header", avec([](Requete_Http& q) {
             q.entetes = {"Authorization: GoogleLogin auth=abc\rX-Injected: 1"};
         })},
        {"LF in a header", avec([](Requete_Http& q) { q.entetes = {"X-A: 1\nX-B: 2"}; })},
        {"NUL in a header",
         avec([](Requete_Http& q) { q.entetes = {QByteArray("X-A: a\0b", 9)}; })},
        {"TAB in a header", avec([](Requete_Http& q) { q.entetes = {"X-A: a\tb"}; })},
        {"DEL in a header", avec([](Requete_Http& q) { q.entetes = {"X-A: a\x7f"}; })},
        {"CR in the agent", avec([](Requete_Http& q) { q.user_agent = "V\r\nX-B: 1"; })},
        {"LF in the referer", avec([](Requete_Http& q) { q.referer = "http://a/\nX-B: 1"; })},
        {"LF in the body type", avec([](Requete_Http& q) {
             q.methode = "POST";
             q.corps = "x";
             q.type_corps = "text/plain\nX-B: 1";
         })},
    };
    // Taken by value, so the URL can be set on a copy of each const case.
    for (Cas c : cas) {
        SCOPED_TRACE(c.nom);
        c.q.url = s.base() + "/flux";
        const Reponse_Http r = Execute(c.q);
        // TAB and DEL are refused like CR, LF and NUL, as is a control in the agent, the referer
        // or the body type.
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.statut, 0);
        EXPECT_TRUE(r.erreur.contains("control character")) << r.erreur.toStdString();
    }
    // Every case fails before connecting, so the log stays empty across all eight.
    EXPECT_TRUE(s.requetes().empty()) << "nothing reached the server";

    // Non-ASCII bytes are not controls.
    Requete_Http q;
    q.url = s.base() + "/flux";
    q.entetes = {"X-A: caf\xc3\xa9"};
    // A 404 shows that the header went out; it is logged as the single request.
    EXPECT_EQ(Execute(q).statut, 404);
    EXPECT_EQ(s.requetes().size(), 1u);
}

TEST_F(Http, ErrorStatusIsAFailureWithItsStatusAndBody) {
    s.route("/panne", Reponse_Script{503, "indisponible"});
    const Reponse_Http r = Get("/panne");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.statut, 503);
    // Any non-2xx status fails with the text "HTTP " plus the status, while the body is kept for
    // the caller.
    EXPECT_EQ(r.erreur, "HTTP 503");
    EXPECT_EQ(r.corps, "indisponible");
}

TEST_F(Http, HeadAndPostReachTheServerAsSent) {
    Requete_Http h;
    h.url = s.base() + "/";
    h.methode = "HEAD";
    const Reponse_Http rh = Execute(h);
    EXPECT_TRUE(rh.ok);
    // HEAD succeeds with an empty body.
    EXPECT_TRUE(rh.corps.isEmpty());

    Requete_Http p;
    p.url = s.base() + "/envoi";
    p.methode = "POST";
    p.type_corps = "multipart/form-data; boundary=XyZ";
    p.corps = "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--XyZ--\r\n";
    s.route("/envoi", Reponse_Script{200, "recu"});
    const Reponse_Http rp = Execute(p);
    EXPECT_TRUE(rp.ok);
    EXPECT_EQ(rp.corps, "recu");

    const auto v = s.requetes();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].methode, "HEAD");
    EXPECT_EQ(v[1].methode, "POST");
    EXPECT_EQ(v[1].entete("Content-Type"), p.type_corps);
    ASSERT_EQ(v[1].parties.size(), 1u);
    EXPECT_EQ(v[1].parties[0].nom, "a");
    EXPECT_EQ(v[1].parties[0].contenu, "1");
}

TEST_F(Http, RedirectIsAFailureUnlessFollowed) {
    Reponse_Script vers_b{302, "deplace"};
    vers_b.entetes = {{"Location", "/b"}};
    s.route("/a", vers_b);
    s.route("/b", Reponse_Script{200, "arrivee"});

    const Reponse_Http sans = Get("/a");
    EXPECT_FALSE(sans.ok);
    EXPECT_EQ(sans.statut, 302);
    EXPECT_EQ(sans.erreur, "HTTP 302");
    EXPECT_FALSE(sans.redirige);
    // Without suivre_redirections the 302 is returned as a failure and /b is never requested.
    EXPECT_EQ(s.requetes().size(), 1u);

    Requete_Http q;
    q.url = s.base() + "/a";
    q.suivre_redirections = true;
    const Reponse_Http avec = Execute(q);
    EXPECT_TRUE(avec.ok);
    EXPECT_TRUE(avec.redirige);
    EXPECT_EQ(avec.corps, "arrivee");
    // url_finale is the URL after the last hop.
    EXPECT_EQ(avec.url_finale, s.base() + "/b");
}

TEST_F(Http, RedirectLoopsAndForeignSchemesEndInFailure) {
    Reponse_Script boucle{302, ""};
    boucle.entetes = {{"Location", "/boucle"}};
    s.route("/boucle", boucle);
    Reponse_Script fichier{302, ""};
    fichier.entetes = {{"Location", "file:///etc/passwd"}};
    s.route("/fichier", fichier);
    // A redirect to itself and one to a file: URL both fail with an error message, not a body.
    for (const QByteArray chemin : {"/boucle", "/fichier"}) {
        SCOPED_TRACE(chemin.toStdString());
        Requete_Http q;
        q.url = s.base() + chemin;
        q.suivre_redirections = true;
        const Reponse_Http r = Execute(q);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.erreur.isEmpty());
    }
}

TEST_F(Http, PostRedirectedBy303BecomesGet) {
    Reponse_Script voir{303, ""};
    voir.entetes = {{"Location", "/resultat"}};
    s.route("/formulaire", voir);
    s.route("/resultat", Reponse_Script{200, "ok"});
    Requete_Http q;
    q.url = s.base() + "/formulaire";
    q.methode = "POST";
    q.corps = "a=1";
    q.suivre_redirections = true;
    EXPECT_TRUE(Execute(q).ok);
    const auto v = s.requetes();
    ASSERT_EQ(v.size(), 2u);
    // A 303 turns the POST into a GET and drops the body.
    EXPECT_EQ(v[1].methode, "GET");
    EXPECT_TRUE(v[1].corps.isEmpty());
}

TEST_F(Http, GzipBodyIsInflatedWhetherAskedOrNot) {
    const QByteArray texte = QByteArray("<html>") + QByteArray(5000, 'x') + "</html>";
    Reponse_Script z{200, texte};
    z.gzip = true;
    s.route("/z", z);
    for (const bool demande : {true, false}) {
        SCOPED_TRACE(demande);
        Requete_Http q;
        q.url = s.base() + "/z";
        // The body is inflated whenever the server marks it gzip, even if Accept-Encoding was not
        // sent.
        q.gzip = demande;
        const Reponse_Http r = Execute(q);
        ASSERT_TRUE(r.ok) << r.erreur.toStdString();
        EXPECT_EQ(r.corps, texte);
    }
}

TEST_F(Http, DamagedGzipBodyIsAFailure) {
    Reponse_Script faux{200, "pas du tout compresse"};
    // The header claims gzip but the body is plain text, so inflating fails.
    faux.entetes = {{"Content-Encoding", "gzip"}};
    s.route("/faux", faux);
    const Reponse_Http r = Get("/faux");
    EXPECT_FALSE(r.ok);
    // On that failure no raw body is handed back.
    EXPECT_TRUE(r.corps.isEmpty());
}

TEST_F(Http, CutOrUndecodableBodyIsAFailure) {
    const QByteArray page = QByteArray("<html>") + QByteArray(20000, 'x') + "</html>";
    struct Cas {
        const char* nom;
        Panne panne;
    };
    for (const Cas& c : {Cas{"truncated gzip", Panne::Gzip_Tronque},
                         Cas{"fewer bytes than announced", Panne::Corps_Court}}) {
        SCOPED_TRACE(c.nom);
        Reponse_Script r{200, page};
        r.panne = c.panne;
        s.route("/p", r);
        // Each fault is tried with and without asking for gzip; either way the result is a failure
        // with an error and no partial body.
        for (const bool gzip : {false, true}) {
            Requete_Http q;
            q.url = s.base() + "/p";
            q.gzip = gzip;
            const Reponse_Http rep = Execute(q);
            EXPECT_FALSE(rep.ok);
            EXPECT_FALSE(rep.erreur.isEmpty());
            EXPECT_TRUE(rep.corps.isEmpty());
        }
    }
}

TEST_F(Http, BodyBeyondTheLimitEndsTheRequest) {
    // 4 MiB, 4194304 bytes.
    constexpr qsizetype limite = 4 * 1024 * 1024;
    Reponse_Script sans_fin{200, "<html><body>"};
    sans_fin.panne = Panne::Sans_Fin;
    s.route("/sans-fin", sans_fin);
    // A small compressed body that inflates far beyond the limit.
    Reponse_Script bombe{200, QByteArray(limite * 4, 'a')};
    bombe.gzip = true;
    s.route("/bombe", bombe);
    // Exactly the limit passes, so the limit allows a body of taille_max bytes.
    Reponse_Script juste{200, QByteArray(limite, 'b')};
    juste.gzip = true;
    s.route("/juste", juste);

    struct Cas {
        const char* chemin;
        bool ok;
    };
    for (const Cas& c : {Cas{"/sans-fin", false}, Cas{"/bombe", false}, Cas{"/juste", true}}) {
        SCOPED_TRACE(c.chemin);
        Requete_Http q;
        q.url = s.base() + c.chemin;
        q.taille_max = limite;
        const Reponse_Http r = Execute(q);
        EXPECT_EQ(r.ok, c.ok) << r.erreur.toStdString();
        // trop_grand is set exactly when the body went over the limit.
        EXPECT_EQ(r.trop_grand, !c.ok);
        // Even a failed request never holds more than the limit.
        EXPECT_LE(r.corps.size(), limite);
    }
}

TEST_F(Http, TotalLimitEndsABodyThatTricklesIn) {
    Reponse_Script goutte{200, QByteArray(1000, 'x')};
    goutte.panne = Panne::Octet_Par_Seconde;
    s.route("/goutte", goutte);
    Requete_Http q;
    q.url = s.base() + "/goutte";
    q.delai_lecture_ms = 5000; // bytes keep coming: silence never ends it
    // A 1000-byte body at one byte a second would need about 1000 s, so only the 1500 ms total
    // limit can end it, within 1400 to 4000 ms.
    q.delai_total_ms = 1500;
    QElapsedTimer t;
    t.start();
    const Reponse_Http r = Execute(q);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.expire);
    EXPECT_GE(t.elapsed(), 1400);
    EXPECT_LT(t.elapsed(), 4000);
}

TEST_F(Http, RefusedConnectionFails) {
    Requete_Http q;
    q.url = "http://127.0.0.1:" + QByteArray::number(Standin::Port_Ferme()) + "/";
    // A short connect time-out keeps the test fast should the refusal be slow to come.
    q.delai_connexion_ms = 100;
    const Reponse_Http r = Execute(q);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.statut, 0);
    EXPECT_FALSE(r.erreur.isEmpty());
}

TEST_F(Http, ConnectTimeoutEndsAnUnansweredConnection) {
    const Port_Sourd sourd;
    Requete_Http q;
    q.url = "http://127.0.0.1:" + QByteArray::number(sourd.port()) + "/";
    q.delai_connexion_ms = 100;
    const Reponse_Http r = Execute(q);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.statut, 0);
    // Unlike a refused connection, a connection left unanswered is reported as expired.
    EXPECT_TRUE(r.expire) << r.erreur.toStdString();
}

TEST_F(Http, ReadTimeoutCountsSilenceNotTotalTime) {
    struct Cas {
        const char* nom;
        int delai_ms;
        int pause_corps_ms;
        bool ok;
    };
    // The read time-out is 600 ms. An answer delayed 1500 ms fails, and so does a body that pauses
    // 1500 ms midway. An answer after 100 ms succeeds, so the time-out counts silence, not the
    // time since sending.
    const std::vector<Cas> cas = {
        {"answer later than the read time-out", 1500, 0, false},
        {"body stalls longer than the read time-out", 0, 1500, false},
        {"answer within the read time-out", 100, 0, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Reponse_Script lent{200, QByteArray(2000, 'a')};
        lent.delai_ms = c.delai_ms;
        lent.pause_corps_ms = c.pause_corps_ms;
        s.route("/lent", lent);
        Requete_Http q;
        q.url = s.base() + "/lent";
        q.delai_connexion_ms = 100;
        q.delai_lecture_ms = 600;
        const Reponse_Http r = Execute(q);
        EXPECT_EQ(r.ok, c.ok) << r.erreur.toStdString();
        if (c.ok)
            EXPECT_EQ(r.corps.size(), 2000);
        else
            EXPECT_TRUE(r.expire);
    }
}

TEST_F(Http, PumpRunsAtLeastEvery10msDuringASlowRequest) {
    Reponse_Script lent{200, "fin"};
    lent.delai_ms = 300;
    s.route("/lent", lent);
    // Its 200 also shows that an unrouted "/" succeeds.
    ASSERT_EQ(Get("/").statut, 200); // process-wide set-up happens once, before measuring
    appels.clear();
    const qint64 debut = horloge.nsecsElapsed();
    ASSERT_TRUE(Get("/lent").ok);
    const qint64 fin = horloge.nsecsElapsed();
    // A 300 ms answer with a pump call at least every 10 ms gives at least 30 calls.
    ASSERT_GE(appels.size(), 30u);
    std::vector<qint64> ecarts;
    qint64 avant = debut;
    // The gaps run from the start to the first call, between calls, and from the last call to the
    // end.
    for (const qint64 t : appels) {
        ecarts.push_back(t - avant);
        avant = t;
    }
    ecarts.push_back(fin - avant);
    std::sort(ecarts.begin(), ecarts.end());
    // The slices are 2 ms; a loaded machine may deschedule the thread now and then, so the
    // bound holds for nine stretches in ten, and no stretch may look like a blocking wait.
    EXPECT_LE(ecarts[ecarts.size() * 9 / 10], 10'000'000) << "ns";
    EXPECT_LE(ecarts.back(), 100'000'000) << "longest stretch without pumping, ns";
}

TEST_F(Http, AbandonStopsTheRequest) {
    Reponse_Script lent{200, "fin"};
    lent.delai_ms = 5000;
    s.route("/lent", lent);
    Requete_Http q;
    q.url = s.base() + "/lent";
    // The fixture's pump records a call each time it runs, so the request is abandoned after six
    // pump calls, long before the 5000 ms answer.
    q.abandon = [this] { return appels.size() > 5; };
    const Reponse_Http r = Execute(q);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.abandonne);
}

TEST_F(Http, RequestMadeFromInsideThePumpCompletes) {
    // A timer of the window may fetch something while a search request is under way.
    Reponse_Script lent{200, "externe"};
    lent.delai_ms = 200;
    s.route("/lent", lent);
    s.route("/interne", Reponse_Script{200, "interne"});
    Reponse_Http interne;
    bool fait = false;
    const Garde_Pompe pompe_interne([&] {
        // The nested Get pumps too and so re-enters this callback; fait keeps it to one inner
        // request instead of recursing.
        if (fait)
            return;
        fait = true;
        interne = Get("/interne");
    });
    const Reponse_Http externe = Get("/lent");
    EXPECT_TRUE(externe.ok);
    EXPECT_EQ(externe.corps, "externe");
    EXPECT_TRUE(interne.ok);
    EXPECT_EQ(interne.corps, "interne");
}

// Several requests at once, driven by the caller: the search-results API keeps keywords in
// flight this way.
std::vector<std::pair<int, Reponse_Http>> attend_tout(Lot_Http& lot, size_t n, int max_ms = 10000) {
    // Pairs of request id and response, in the order they finished.
    std::vector<std::pair<int, Reponse_Http>> finis;
    QElapsedTimer t;
    t.start();
    // Avance(2) is called until n requests have finished or max_ms has passed, so fewer than n
    // come back on a timeout.
    while (finis.size() < n && t.elapsed() < max_ms)
        for (auto& f : lot.Avance(2))
            finis.push_back(std::move(f));
    return finis;
}

TEST_F(Http, BatchRunsItsRequestsAtOnceAndAnswersEach) {
    Reponse_Script lent{200, "fin"};
    lent.delai_ms = 400;
    s.route("/lent", lent);
    // The handler echoes the body it received, proving which bytes went out.
    s.route("/poste", [](const Vue_Requete& v) { return Reponse_Script{201, "vu:" + v.corps}; });
    s.route("/refus", Reponse_Script{429, "trop"});
    Lot_Http lot;
    std::map<int, QByteArray> noms;
    for (int i = 0; i < 4; ++i) {
        Requete_Http q;
        q.url = s.base() + "/lent";
        // Lance returns the id that Avance reports later; the map tells each finished request's
        // kind.
        noms[lot.Lance(q)] = "lent";
    }
    Requete_Http p;
    p.url = s.base() + "/poste";
    p.methode = "POST";
    // The body is the batch's own copy: the caller's may go at once.
    {
        QByteArray corps = "{\"q\":1}";
        p.corps = corps;
        p.type_corps = "application/json";
        p.entetes = {"X-API-KEY: k"};
        noms[lot.Lance(p)] = "poste";
        // Overwriting the caller's body after Lance must not change what is sent, as the echo
        // below shows.
        p.corps.fill('x');
    }
    Requete_Http r;
    r.url = s.base() + "/refus";
    noms[lot.Lance(r)] = "refus";
    // All six are in flight at once before anything is driven.
    EXPECT_EQ(lot.En_Cours(), 6);
    const auto finis = attend_tout(lot, 6);
    ASSERT_EQ(finis.size(), 6u);
    EXPECT_EQ(lot.En_Cours(), 0);
    for (const auto& [id, rep] : finis) {
        const QByteArray& n = noms.at(id);
        if (n == "lent") {
            EXPECT_TRUE(rep.ok);
            EXPECT_EQ(rep.corps, "fin");
        } else if (n == "poste") {
            EXPECT_EQ(rep.statut, 201);
            EXPECT_EQ(rep.corps, "vu:{\"q\":1}");
        } else {
            EXPECT_FALSE(rep.ok);
            EXPECT_EQ(rep.statut, 429);
            EXPECT_EQ(rep.erreur, "HTTP 429");
        }
    }
    // The four slow ones were all under way together: each arrived before any was answered.
    std::vector<qint64> arrivees;
    for (const Vue_Requete& v : s.requetes())
        if (v.chemin == "/lent")
            arrivees.push_back(v.recu_ms);
    ASSERT_EQ(arrivees.size(), 4u);
    // The four arrivals are spread over less than 400 ms, the answer delay, so none waited for
    // another's answer.
    EXPECT_LT(*std::max_element(arrivees.begin(), arrivees.end()) -
                  *std::min_element(arrivees.begin(), arrivees.end()),
              400);
}

TEST_F(Http, BatchObeysOverridesLimitsAndCancels) {
    const Garde_Hotes api({*Hotes::Lit("api.exemple.test", s.base())});
    Reponse_Script lent{200, "fin"};
    lent.delai_ms = 3000;
    s.route("/lent", lent);
    s.route("/vite", Reponse_Script{200, "vite"});
    Lot_Http lot;
    Requete_Http q;
    q.url = "https://api.exemple.test/vite?k=1";
    const int vite = lot.Lance(q);
    q.url = s.base() + "/lent";
    // A 200 ms total limit against a 3000 ms answer makes this one expire.
    q.delai_total_ms = 200;
    const int limite = lot.Lance(q);
    q.delai_total_ms = 0;
    // A cancelled request never shows up among the finished ones; that is why only three are
    // awaited.
    const int annule = lot.Lance(q);
    bool arrete = false;
    // The flag is raised after launch, so this request is abandoned on a later Avance.
    q.abandon = [&arrete] { return arrete; };
    const int abandonne = lot.Lance(q);
    arrete = true;
    lot.Annule(annule);
    auto finis = attend_tout(lot, 3, 5000);
    ASSERT_EQ(finis.size(), 3u);
    std::map<int, Reponse_Http> par_id(finis.begin(), finis.end());
    EXPECT_EQ(par_id.count(annule), 0u);
    EXPECT_TRUE(par_id.at(vite).ok);
    EXPECT_EQ(par_id.at(vite).corps, "vite");
    EXPECT_TRUE(par_id.at(limite).expire);
    EXPECT_TRUE(par_id.at(abandonne).abandonne);
    EXPECT_EQ(lot.En_Cours(), 0);
    // A request left under way ends with the batch.
    lot.Lance(q);
}

// Reuses the HTTP fixture, including its pump counter and empty override list.
class Proxy : public Http {};

TEST_F(Proxy, BasicAuthenticationReachesTheStandinProxy) {
    s.proxy({true, "jean", "s3cret", 0});
    s.script(QStringLiteral("référencement"), Script::Classement(10, {}));
    Requete_Http q;
    q.url = "http://www.google.fr/search?hl=fr&as_qdr=all&q=r%c3%a9f%c3%a9rencement&num=10";
    q.sans_entetes_auto = true;
    q.proxy_hote = "127.0.0.1";
    q.proxy_port = s.port();
    q.proxy_utilisateur = "jean";
    q.proxy_mot_de_passe = "s3cret";
    const Reponse_Http r = Execute(q);
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    EXPECT_TRUE(r.corps.contains("resultat-10.test"));

    const auto v = s.requetes().at(0);
    EXPECT_TRUE(v.par_proxy);
    // Through a proxy the target is the absolute URL, and the Host header is the real host.
    EXPECT_EQ(v.cible, q.url);
    EXPECT_EQ(v.hote, "www.google.fr");
    EXPECT_EQ(v.mot_clef, QStringLiteral("référencement"));
    // Basic authentication: base64 of user:password.
    EXPECT_EQ(v.entete("Proxy-Authorization"), "Basic " + QByteArray("jean:s3cret").toBase64());
    // sans_entetes_auto holds through a proxy as well.
    EXPECT_FALSE(v.a_entete("User-Agent"));
}

TEST_F(Proxy, WrongOrMissingCredentialsGet407) {
    s.proxy({true, "jean", "s3cret", 0});
    // Both a missing user and a wrong password get 407, returned as a failure with its status.
    for (const QByteArray utilisateur : {"", "jean"}) {
        SCOPED_TRACE(utilisateur.toStdString());
        Requete_Http q;
        q.url = "http://www.google.fr/";
        q.proxy_hote = "127.0.0.1";
        q.proxy_port = s.port();
        q.proxy_utilisateur = utilisateur;
        q.proxy_mot_de_passe = "faux";
        const Reponse_Http r = Execute(q);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.statut, 407);
    }
}

TEST_F(Proxy, DeadProxyFailsAndOverridesDoNotApplyThroughAProxy) {
    Requete_Http q;
    q.url = "http://www.google.fr/";
    q.proxy_hote = "127.0.0.1";
    q.proxy_port = Standin::Port_Ferme();
    q.delai_connexion_ms = 100;
    // A closed proxy port fails at connect; the read time-out bounds the wait should it not.
    q.delai_lecture_ms = 2000;
    EXPECT_FALSE(Execute(q).ok);

    // The proxy reaches the host itself: an override of the host must not divert the request.
    const Garde_Hotes detour(
        {*Hotes::Lit("www.google.fr", "127.0.0.1:" + QByteArray::number(Standin::Port_Ferme()))});
    // The override points at a closed port while the proxy is live; success shows the override was
    // not used.
    q.proxy_port = s.port();
    const Reponse_Http r = Execute(q);
    EXPECT_TRUE(r.ok) << r.erreur.toStdString();
    EXPECT_EQ(s.requetes().at(0).cible, "http://www.google.fr/");
}

} // namespace
