// Visit counts against the stand-in: sign-in, requests, paging, matching into the history.
#include "Garde_Horloge.h"
#include "Garde_Hotes.h"
#include "Standin_Analytics.h"
#include "analytics/Affichage_Analytics.h"
#include "analytics/C_analytics.h"
#include "analytics/Visites.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Recherche.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Records every warning, message and save error a run reports so that tests can count them. Each
// pair is stored as (title, text), the reverse of the overrides' argument order. Annule consults
// the optional callback and is false when none is set, which lets a test cancel once a condition
// on the recorded requests holds.
struct Vue_Test : Affichage_Analytics {
    std::vector<std::pair<QString, QString>> avertissements; // title, text
    std::vector<std::pair<QString, QString>> messages;
    QStringList erreurs;
    std::function<bool()> annule;
    void Avertissement(const QString& t, const QString& titre) override {
        avertissements.emplace_back(titre, t);
    }
    void Message(const QString& t, const QString& titre) override {
        messages.emplace_back(titre, t);
    }
    void Erreur_Sauvegarde(const QString& r) override { erreurs << r; }
    bool Annule() override { return annule && annule(); }
};

// A fixed today for Garde_Horloge. Offset 0 then falls on 13 June 2024, two days earlier, as the
// request dates checked below show.
const QDate Aujourdhui(2024, 6, 15);
QByteArray Date(QDate d) {
    // History rows carry their date as dd/MM/yyyy, and only digits and slashes are written, so
    // Latin-1 is enough.
    return d.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
}

// Members are built in declaration order, and later members hold references to earlier ones (the
// client to vue, the visits to client, sites, mots, h and vue). Reordering them would bind
// references to objects not yet built.
class Visites : public ::testing::Test {
protected:
    Standin s;
    Standin_Analytics ga{s};
    // Host lookups are redirected to the local server that ga answers on, for the whole test.
    Garde_Hotes hotes{{ga.remplacement()}};
    Garde_Horloge horloge{Aujourdhui};
    QTemporaryDir dir;
    C_URL sites;
    C_MotClef mots;
    Recherche h;
    Vue_Test vue;
    C_analytics client{vue};
    c_Visites visites{client, sites, mots, h, vue};

    void SetUp() override {
        sites.Attache_Sites();
        // The history is written in the temporary folder, so tests can reload the file and check
        // what reached the disk.
        h.Fichier = dir.filePath(QStringLiteral("positions.csv"));
    }
    // Puts a site pattern and its profile id at row i of the sites, and adds a keyword row that
    // names that pattern.
    void site(int i, const QByteArray& motif, const QByteArray& id) {
        sites.Remplace(Ligne{motif, "1", id}, i);
        mots.Ajoute(Ligne{"mot", motif, "3"});
    }
    int record(QDate d, const QByteArray& mot, const QByteArray& site, const QByteArray& url) {
        // Appends one history row for a day, keyword, site and found address, with the other cells
        // fixed, and returns the new row's index.
        h.Ajoute(Ligne{Date(d), "5", mot, site, "http://www.google.fr/search?q=x", "100", url});
        return h.Nombre() - 1;
    }
    Bilan_Visites lance(const std::vector<int>& decalages) {
        // The account the test server accepts unless a test changes it with ga.compte.
        return visites.Lance(decalages, "moi@exemple.test", QStringLiteral("secret"));
    }
    // An empty cell means the run never wrote visits for that row.
    QByteArray cellule(int j) const { return h.Lit(j, H_Visites); }
};

} // namespace

TEST_F(Visites, TwoSitesSharingAProfileSignInOnceAndFetchOnce) {
    site(0, "www.a.fr", "4242");
    site(3, "www.b.fr", "4242");
    const QDate j = Jour_Analytics(0, Aujourdhui);
    ga.jour("4242", j,
            {{"hotel paris", "/hotel.html", 10}, {"hotel", "/", 3}, {"gite", "/b/gite.htm", 7}});
    const int a = record(j, "hotel", "www.a.fr", "http://www.a.fr/hotel.html");
    const int b1 = record(j, "gite", "WWW.B.FR", "http://www.b.fr/b/gite.htm");
    const int b2 = record(j, "hotel", "www.b.fr", "http://www.b.fr/x.htm");
    // A row of another day stays empty: only rows of a fetched day are written.
    const int autre_jour = record(j.addDays(-1), "hotel", "www.a.fr", "http://www.a.fr/hotel.html");

    const Bilan_Visites bilan = lance(Decalages(Declencheur::Jour, Aujourdhui));
    EXPECT_EQ(cellule(a), "13"); // its page and the home page
    EXPECT_EQ(cellule(b1), "7");
    EXPECT_EQ(cellule(b2), "3"); // only the home page's visits
    EXPECT_EQ(cellule(autre_jour), "");
    ASSERT_EQ(bilan.jours.size(), 1u);
    EXPECT_EQ(bilan.jours[0].profil, "4242");
    EXPECT_EQ(bilan.jours[0].jour, j);
    EXPECT_EQ(bilan.jours[0].lignes, 3);
    EXPECT_EQ(bilan.jours[0].concordances, 2);
    EXPECT_TRUE(vue.messages.empty());
    EXPECT_TRUE(vue.avertissements.empty());

    // The sign-in: multipart fields, over the service's host.
    const auto c = ga.connexions();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].methode, "POST");
    EXPECT_EQ(c[0].hote, s.hote_port());
    std::map<QByteArray, QByteArray> champs;
    for (const auto& p : c[0].parties)
        champs[p.nom] = p.contenu;
    // The boundary follows the media type, and no Authorization header is sent before a token
    // exists.
    EXPECT_TRUE(c[0].entete("Content-Type").startsWith("multipart/form-data; boundary="));
    EXPECT_FALSE(c[0].a_entete("Authorization"));
    EXPECT_EQ(champs["accountType"], "GOOGLE");
    EXPECT_EQ(champs["Email"], "moi@exemple.test");
    EXPECT_EQ(champs["Passwd"], "secret");
    EXPECT_EQ(champs["service"], "analytics");
    EXPECT_FALSE(champs["source"].isEmpty());
    // Exactly these five fields and no others.
    EXPECT_EQ(champs.size(), 5u);

    // One total and one page for the day, with the token.
    const auto d = ga.donnees();
    ASSERT_EQ(d.size(), 2u);
    // Offset 0 from 15 June gives 13 June as both start and end. The total asks for at most 100
    // rows, and the page starts at index 1 and asks for at most 1000.
    EXPECT_EQ(d[0].requete, "ids=ga:4242&dimensions=ga:date&metrics=ga:visits"
                            "&start-date=2024-06-13&end-date=2024-06-13&max-results=100");
    EXPECT_EQ(d[1].requete, "ids=ga:4242&dimensions=ga:keyword,ga:pagePath&metrics=ga:visits"
                            "&start-date=2024-06-13&end-date=2024-06-13&start-index=1"
                            "&max-results=1000");
    for (const auto& r : d) {
        EXPECT_EQ(r.methode, "GET");
        EXPECT_EQ(r.entete("Authorization"), "GoogleLogin auth=DQAAAHoAAAB-jeton");
    }

    // The same account again: no new sign-in, and nothing changed means nothing written.
    EXPECT_EQ(bilan.ecritures, 1);
    // The token and the written values are kept between runs, so a second run signs in no more and
    // writes nothing.
    const Bilan_Visites encore = lance(Decalages(Declencheur::Jour, Aujourdhui));
    EXPECT_EQ(ga.connexions().size(), 1u);
    EXPECT_EQ(encore.ecritures, 0);
    EXPECT_EQ(cellule(a), "13");
}

// 1500 rows are available in pages of 1000, and the declared total decides how many pages are
// asked. The cases show that the total divided by 1000, rounded down, gives the page count, with
// at least one page: 1999 gives one page and 2000 gives two. Asking stops at a short page, so 5000
// still ends after the second.
TEST_F(Visites, TotalsGiveThePagesAsked) {
    site(0, "www.a.fr", "77");
    const QDate j = Jour_Analytics(0, Aujourdhui);
    std::vector<Ligne_Analytics> l;
    for (int i = 0; i < 1500; ++i)
        l.push_back({"mot " + QString::number(i), "/p" + QString::number(i), 1});
    struct Cas {
        int total;
        std::vector<QByteArray> debuts;
        int lignes;
    };
    for (const Cas& c :
         {Cas{999, {"1"}, 1000}, Cas{2500, {"1", "1001"}, 1500}, Cas{1000, {"1"}, 1000},
          Cas{0, {"1"}, 1000}, Cas{1999, {"1"}, 1000}, Cas{2000, {"1", "1001"}, 1500},
          // A declared total beyond the rows: the short second page is the last asked.
          Cas{5000, {"1", "1001"}, 1500}, Cas{99999999, {"1", "1001"}, 1500}}) {
        // Recorded requests are cleared so each case counts only its own.
        s.vide_requetes();
        ga.jour("77", j, l, c.total);
        const Bilan_Visites b = lance({0});
        std::vector<QByteArray> debuts;
        for (const auto& r : ga.donnees())
            if (r.parametre("dimensions") != QLatin1String("ga:date"))
                debuts.push_back(r.parametre("start-index").toUtf8());
        EXPECT_EQ(debuts, c.debuts) << c.total;
        ASSERT_EQ(b.jours.size(), 1u);
        EXPECT_EQ(b.jours[0].lignes, c.lignes) << c.total;
    }
}

TEST_F(Visites, DeclaredTotalAsksAtMostAHundredPages) {
    site(0, "www.a.fr", "77");
    const QDate j = Jour_Analytics(0, Aujourdhui);
    std::vector<Ligne_Analytics> mille;
    for (int i = 0; i < 1000; ++i)
        mille.push_back({"mot " + QString::number(i), "/p" + QString::number(i), 1});
    // Every page comes full, whatever its start.
    s.route("/analytics/feeds/data", [&](const Vue_Requete& v) {
        if (v.parametre("dimensions") == QLatin1String("ga:date"))
            return Reponse_Script(200, Standin_Analytics::Page_Total("77", j, 99999999));
        return Reponse_Script(200, Standin_Analytics::Page_Entrees("77", j, mille, 1, 1000, 1));
    });
    // A safety net so that an unbounded loop ends the test instead of running for hours.
    vue.annule = [this] { return ga.donnees().size() > 150; };
    const Bilan_Visites b = lance({0});
    // Not cancelled: the cap, not the safety net, ended the run.
    EXPECT_FALSE(b.annule);
    EXPECT_EQ(ga.donnees().size(), 101u); // the total, then 100 pages
    ASSERT_EQ(b.jours.size(), 1u);
    EXPECT_EQ(b.jours[0].lignes, 100000);
}

TEST_F(Visites, StallingServerIsCutByTimeAndStop) {
    site(0, "www.a.fr", "9");
    // One byte a second: 40 s a request without a limit of the whole request.
    Reponse_Script lent(200, QByteArray(40, 'x'), "application/atom+xml");
    lent.panne = Panne::Octet_Par_Seconde;
    s.route("/analytics/feeds/data", lent);
    struct Cas {
        const char* nom;
        int delai_total_ms;
        bool stop;
        size_t requetes;
        size_t avertissements;
    };
    // The first case cuts each request at 1.5 s. The total is cut, then one page is cut and ends
    // the day, giving two requests and two warnings. The second case cancels as soon as one
    // request is recorded, with no warning. The stop case must stay last, because the callback it
    // sets is never cleared.
    for (const Cas& c : {Cas{"total time", 1500, false, 2, 2}, Cas{"stop", 60000, true, 1, 0}}) {
        SCOPED_TRACE(c.nom);
        s.vide_requetes();
        vue.avertissements.clear();
        client.Delai_Total_ms = c.delai_total_ms;
        if (c.stop)
            vue.annule = [this] { return !ga.donnees().empty(); };
        QElapsedTimer t;
        t.start();
        const Bilan_Visites b = lance({0});
        // Neither case may wait out the 40 s a stalled response takes.
        EXPECT_LT(t.elapsed(), 15000);
        EXPECT_EQ(b.annule, c.stop);
        // A page cut by time ends the day: the next would stall as long.
        EXPECT_EQ(ga.donnees().size(), c.requetes);
        EXPECT_EQ(vue.avertissements.size(), c.avertissements);
    }
}

TEST_F(Visites, RootPathMatchesEveryFoundAddressOfTheSite) {
    site(0, "www.a.fr", "5");
    const QDate j = Jour_Analytics(0, Aujourdhui);
    // Every entry is on the home page, whose empty path matches any address of the site, even an
    // empty one. "velo" is found in 4 plus 2 visits, giving 6, while "auto" does not contain it.
    ga.jour("5", j, {{"location velo", "/", 4}, {"velo electrique", "/", 2}, {"auto", "/", 9}});
    const int r1 = record(j, "velo", "www.a.fr", "http://www.a.fr/velos/route.htm");
    const int r2 = record(j, "velo", "www.a.fr", "http://www.a.fr/");
    const int r3 = record(j, "velo", "www.a.fr", "");
    const int r4 = record(j, "moto", "www.a.fr", "http://www.a.fr/motos.htm");
    lance({0});
    EXPECT_EQ(cellule(r1), "6");
    EXPECT_EQ(cellule(r2), "6");
    EXPECT_EQ(cellule(r3), "6");
    EXPECT_EQ(cellule(r4), "0"); // written also when nothing matched
}

TEST_F(Visites, WrongPasswordShowsOneErrorAndEndsTheRun) {
    site(0, "www.a.fr", "11");
    site(1, "www.b.fr", "22");
    // The server now expects another password, so the sign-in is refused.
    ga.compte("moi@exemple.test", "autre");
    const int r = record(Jour_Analytics(7, Aujourdhui), "mot", "www.a.fr", "http://www.a.fr/");
    // Two profiles, yet only one sign-in is tried and no data is asked, and the run ends with the
    // no-position message.
    const Bilan_Visites b = lance(Decalages(Declencheur::Sept, Aujourdhui));
    ASSERT_EQ(vue.avertissements.size(), 1u);
    EXPECT_EQ(vue.avertissements[0],
              std::make_pair(QStringLiteral("Warning"), QStringLiteral("password error")));
    EXPECT_EQ(ga.connexions().size(), 1u);
    EXPECT_TRUE(ga.donnees().empty());
    EXPECT_TRUE(b.refuse);
    EXPECT_TRUE(b.jours.empty());
    ASSERT_EQ(vue.messages.size(), 1u);
    EXPECT_EQ(vue.messages[0].first, QString::fromUtf8(Titre_Sans_Position));
    EXPECT_EQ(vue.messages[0].second, QString::fromUtf8(Texte_Sans_Position));
    EXPECT_EQ(cellule(r), "");

    // A refused sign-in is not tried again until the account changes.
    lance({0});
    EXPECT_EQ(ga.connexions().size(), 1u);
    EXPECT_EQ(vue.avertissements.size(), 2u);
    ga.compte("moi@exemple.test", "secret");
    // Called directly to pass a password other than the fixture's. Changed credentials allow a new
    // sign-in even though this password is wrong too.
    visites.Lance({0}, "moi@exemple.test", QStringLiteral("secret2"));
    EXPECT_EQ(ga.connexions().size(), 2u);
}

TEST_F(Visites, AnswerWithoutTokenIsARefusal) {
    site(0, "www.a.fr", "11");
    // An answer with no Auth= line is handled like a wrong password.
    ga.corps_connexion("SID=x\nLSID=y\n");
    const Bilan_Visites b = lance({0});
    EXPECT_TRUE(b.refuse);
    ASSERT_EQ(vue.avertissements.size(), 1u);
    EXPECT_EQ(vue.avertissements[0].second, "password error");
    EXPECT_TRUE(ga.donnees().empty());
}

TEST_F(Visites, TokenIsReadToTheEndOfItsLine) {
    site(0, "www.a.fr", "11");
    // The token stops at CR LF, so the following line never reaches a request as a header.
    ga.corps_connexion("SID=x\nAuth=DQAAAHoAAAB-jeton\r\nX-Injecte: 1\n");
    lance({0});
    const auto d = ga.donnees();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].entete("Authorization"), "GoogleLogin auth=DQAAAHoAAAB-jeton");
    EXPECT_FALSE(d[0].a_entete("X-Injecte"));
    EXPECT_TRUE(vue.avertissements.empty());
}

TEST_F(Visites, PasswordGoesOnlyToATlsSignInAddress) {
    site(0, "www.a.fr", "11");
    // A sign-in address without TLS sends nothing at all, not even the sign-in, and counts as a
    // refusal.
    client.Adresse_Connexion = "http://www.google.com/accounts/ClientLogin";
    const Bilan_Visites b = lance({0});
    EXPECT_TRUE(s.requetes().empty());
    EXPECT_TRUE(b.refuse);
}

TEST_F(Visites, TokenWithACarriageReturnSendsNoForgedHeader) {
    site(0, "www.a.fr", "11");
    ga.corps_connexion("SID=x\nAuth=DQAAAHoAAAB-jeton\rX-Injecte: 1\n");
    lance({0});
    const auto d = ga.donnees();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].entete("Authorization"), "GoogleLogin auth=DQAAAHoAAAB-jeton");
    EXPECT_FALSE(d[0].a_entete("X-Injecte"));
}

TEST_F(Visites, HostsFileSendsThePasswordOnlyToThisMachine) {
    site(0, "www.a.fr", "11");
    const QByteArray port = QByteArray::number(s.port());
    struct Cas {
        QByteArray remplacement;
        bool envoye;
    };
    // The loopback case comes first, so the one sign-in it makes is the only one the later cases
    // can leave recorded.
    const Cas cas[] = {
        {"http://127.0.0.1:" + port, true},
        // 0.0.0.0 and "localhost" reach this very server, yet are no loopback address: a
        // name can be made to resolve anywhere.
        {"http://0.0.0.0:" + port, false},
        {"http://localhost:" + port, false},
        {"http://192.0.2.7:" + port, false},
        {"www.autre.test:" + port, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.remplacement.constData());
        // Each case redirects the service host and uses a new client and runner, so no token from
        // an earlier case is reused.
        Garde_Hotes g({*Hotes::Lit("www.google.com", c.remplacement)});
        vue.avertissements.clear();
        C_analytics neuf(vue);
        c_Visites v(neuf, sites, mots, h, vue);
        // Requests are never cleared here, so each case compares against the count taken before
        // it.
        const size_t avant = s.requetes().size();
        const Bilan_Visites b = v.Lance({0}, "moi@exemple.test", QStringLiteral("secret"));
        EXPECT_EQ(b.refuse, !c.envoye);
        if (c.envoye) {
            EXPECT_EQ(ga.connexions().size(), 1u);
            continue;
        }
        EXPECT_EQ(s.requetes().size(), avant) << "nothing sent";
        ASSERT_FALSE(vue.avertissements.empty());
        EXPECT_TRUE(vue.avertissements[0].second.contains("not sent"))
            << vue.avertissements[0].second.toStdString();
    }
}

TEST_F(Visites, SevenDaysWriteOnlyTheDaysWithRecords) {
    site(0, "www.a.fr", "9");
    // Day n has n visits, so the value written tells which day a row was matched against.
    for (int n = 1; n <= 7; ++n)
        ga.jour("9", Jour_Analytics(n, Aujourdhui), {{"chaton", "/chat.html", n}});
    const int avec =
        record(Jour_Analytics(2, Aujourdhui), "chaton", "www.a.fr", "http://www.a.fr/chat.html");
    const int sans_visite =
        record(Jour_Analytics(5, Aujourdhui), "chien", "www.a.fr", "http://www.a.fr/chien.html");
    const int hors_periode =
        record(Jour_Analytics(0, Aujourdhui), "chaton", "www.a.fr", "http://www.a.fr/chat.html");
    const int autre_site =
        record(Jour_Analytics(2, Aujourdhui), "chaton", "www.c.fr", "http://www.a.fr/chat.html");
    const Bilan_Visites b = lance(Decalages(Declencheur::Sept, Aujourdhui));
    EXPECT_EQ(cellule(avec), "2");
    EXPECT_EQ(cellule(sans_visite), "0");
    EXPECT_EQ(cellule(hors_periode), "");
    EXPECT_EQ(cellule(autre_site), "");
    ASSERT_EQ(b.jours.size(), 7u);
    int jours_trouves = 0;
    for (const auto& j : b.jours)
        jours_trouves += j.concordances;
    EXPECT_EQ(jours_trouves, 2);
    // Oldest first, the 7 days ending three days ago; the history written once.
    EXPECT_EQ(b.jours.front().jour, QDate(2024, 6, 6));
    EXPECT_EQ(b.jours.back().jour, QDate(2024, 6, 12));
    EXPECT_EQ(b.ecritures, 1);
    // Reloaded from disk to prove the single write carried both values.
    Recherche relu;
    relu.Charge(h.Fichier);
    EXPECT_EQ(relu.Lit(avec, H_Visites), "2");
    EXPECT_EQ(relu.Lit(sans_visite, H_Visites), "0");
    EXPECT_TRUE(vue.messages.empty());
}

TEST_F(Visites, NoRecordOfTheDaysEndsWithItsMessage) {
    site(0, "www.a.fr", "9");
    // With no history row in the period, all seven days are still fetched, nothing is written, and
    // the run ends with the no-position message.
    const Bilan_Visites b = lance(Decalages(Declencheur::Sept, Aujourdhui));
    EXPECT_EQ(b.jours.size(), 7u);
    EXPECT_EQ(b.ecritures, 0);
    ASSERT_EQ(vue.messages.size(), 1u);
    EXPECT_EQ(vue.messages[0].second, QString::fromUtf8(Texte_Sans_Position));
}

TEST_F(Visites, NoProfileEndsWithTheMissingConfigurationMessage) {
    // Neither profile is used, so no profile is counted, no request is sent, and the
    // missing-configuration message is shown.
    site(0, "www.a.fr", "12345678");
    site(1, "www.b.fr", "");
    const Bilan_Visites b = lance({0});
    EXPECT_EQ(b.ids, 0);
    EXPECT_TRUE(s.requetes().empty());
    ASSERT_EQ(vue.messages.size(), 1u);
    EXPECT_EQ(vue.messages[0].first, QString::fromUtf8(Titre_Sans_Id));
}

TEST_F(Visites, MonthThreeMonthsBackFetchesItsDaysOldestFirst) {
    site(0, "www.a.fr", "31");
    // From 15 June with argument 2 this gives March: 31 offsets running from 1 March to 31 March.
    const std::vector<int> d = Decalages(Declencheur::Mois, Aujourdhui, 2);
    ASSERT_EQ(d.size(), 31u);
    EXPECT_EQ(Jour_Analytics(d.front(), Aujourdhui), QDate(2024, 3, 1));
    EXPECT_EQ(Jour_Analytics(d.back(), Aujourdhui), QDate(2024, 3, 31));
    lance(d);
    QStringList dates;
    // One total per day, so the ga:date requests give the days in the order they were fetched.
    for (const auto& r : ga.donnees())
        if (r.parametre("dimensions") == QLatin1String("ga:date"))
            dates << r.parametre("start-date");
    ASSERT_EQ(dates.size(), 31);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(dates[i], QDate(2024, 3, i + 1).toString(QStringLiteral("yyyy-MM-dd")));
}

TEST_F(Visites, OffsetsOfEachTrigger) {
    EXPECT_EQ(Decalages(Declencheur::Jour, Aujourdhui), std::vector<int>{0});
    EXPECT_EQ(Decalages(Declencheur::Differe, Aujourdhui), std::vector<int>{1});
    EXPECT_EQ(Decalages(Declencheur::Sept, Aujourdhui), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(Decalages(Declencheur::Trente_Et_Un, Aujourdhui).size(), 31u);
    // Last month on the 1st: its last day is yesterday, beyond offset 0.
    const std::vector<int> m = Decalages(Declencheur::Mois, QDate(2024, 7, 1), 0);
    EXPECT_EQ(m.front(), 28);
    EXPECT_EQ(m.back(), 0);
    EXPECT_EQ(m.size(), 29u);
}

TEST_F(Visites, FailedRequestsWarnAndTheDayStillCounts) {
    site(0, "www.a.fr", "9");
    const QDate j = Jour_Analytics(0, Aujourdhui);
    ga.jour("9", j, {{"chaton", "/chat.html", 4}});
    const int r = record(j, "chaton", "www.a.fr", "http://www.a.fr/chat.html");
    // With the total failing, one page is still asked and its visits are written.
    ga.statut_total(500);
    Bilan_Visites b = lance({0});
    ASSERT_EQ(vue.avertissements.size(), 1u);
    EXPECT_EQ(vue.avertissements[0].second, "recuperation analytics impossible 1");
    EXPECT_EQ(ga.donnees().size(), 2u); // one page still asked
    EXPECT_EQ(cellule(r), "4");

    ga.statut_total(200);
    // With the pages failing, the day still counts with no rows, and the row is rewritten from 4
    // to 0. Warnings accumulate across runs, hence index 1.
    ga.statut_pages(503);
    b = lance({0});
    ASSERT_EQ(vue.avertissements.size(), 2u);
    EXPECT_EQ(vue.avertissements[1].second, "recuperation analytics impossible 2");
    ASSERT_EQ(b.jours.size(), 1u);
    EXPECT_EQ(b.jours[0].lignes, 0);
    EXPECT_EQ(cellule(r), "0");
}

TEST_F(Visites, CancelStopsBetweenRequests) {
    site(0, "www.a.fr", "9");
    for (int n = 1; n <= 7; ++n)
        ga.jour("9", Jour_Analytics(n, Aujourdhui), {{"chaton", "/chat.html", 4}});
    const int r =
        record(Jour_Analytics(7, Aujourdhui), "chaton", "www.a.fr", "http://www.a.fr/chat.html");
    // Cancels as soon as the first request, the day's total, is recorded.
    vue.annule = [this] { return !ga.donnees().empty(); };
    const Bilan_Visites b = lance(Decalages(Declencheur::Sept, Aujourdhui));
    EXPECT_EQ(ga.donnees().size(), 1u); // the total, cut by the cancel; nothing more asked
    EXPECT_TRUE(b.jours.empty());
    EXPECT_TRUE(b.annule);
    EXPECT_EQ(cellule(r), "");
}

TEST_F(Visites, FailedWriteIsReportedAndVisitsStayInMemory) {
    site(0, "www.a.fr", "9");
    for (int n = 1; n <= 2; ++n)
        ga.jour("9", Jour_Analytics(n, Aujourdhui), {{"chaton", "/chat.html", 4}});
    const int r1 =
        record(Jour_Analytics(1, Aujourdhui), "chaton", "www.a.fr", "http://www.a.fr/chat.html");
    const int r2 =
        record(Jour_Analytics(2, Aujourdhui), "chaton", "www.a.fr", "http://www.a.fr/chat.html");
    // The folder "absent" does not exist, so every write fails.
    h.Fichier = dir.filePath(QStringLiteral("absent/positions.csv"));
    visites.Ecriture_Par_Jour = true; // a write tried after each day, and at the end
    // Two days with a write after each and one at the end make three failed tries. The values
    // still stay in memory.
    const Bilan_Visites b = lance({2, 1});
    EXPECT_EQ(cellule(r1), "4");
    EXPECT_EQ(cellule(r2), "4");
    EXPECT_FALSE(b.erreur.isEmpty());
    EXPECT_EQ(vue.erreurs.size(), 1); // said once for the run, tried three times
    EXPECT_EQ(b.ecritures, 0);
    // Written with everything as soon as the file can be.
    h.Fichier = dir.filePath(QStringLiteral("positions.csv"));
    Bilan_Visites apres;
    // A new report is passed, and the write now succeeds with every value kept from the failed
    // run.
    EXPECT_TRUE(visites.Ecrit_Si_Change(apres));
    Recherche relu;
    relu.Charge(h.Fichier);
    EXPECT_EQ(relu.Lit(r1, H_Visites), "4");
    EXPECT_EQ(relu.Lit(r2, H_Visites), "4");
}

TEST_F(Visites, EraseEmptiesEveryVisitCell) {
    // Only row a holds a value, so the count is 1. Reloading the file shows the emptied cell was
    // written to disk.
    const int a = record(Aujourdhui, "a", "s", "u");
    h.Ecrit("12", a, H_Visites);
    record(Aujourdhui, "b", "s", "u");
    EXPECT_EQ(Efface_Visites(h), 1);
    Recherche relu;
    relu.Charge(h.Fichier);
    EXPECT_EQ(relu.Lit(a, H_Visites), "");
}
