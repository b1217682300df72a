// The news panel's rules without a panel: new titles per slot, the sound at most once in
// 2000 s, the alternation after the first load, what the first load changes, the countdown.
#include "news/Etat_News.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vantrel;

namespace {

QDateTime a(int jour, int h, int m, int s = 0) {
    return QDateTime(QDate(2024, 3, jour), QTime(h, m, s));
}

} // namespace

TEST(Etat_News, NewTitlePerSlotAndFeed) {
    Etat_News e;
    // A slot never used showed the empty title: an empty title there is not new.
    EXPECT_FALSE(e.Montre_Titre(0, 0, ""));
    EXPECT_TRUE(e.Montre_Titre(0, 0, "Un"));
    EXPECT_FALSE(e.Montre_Titre(0, 0, "Un")) << "the same title laid out again";
    EXPECT_EQ(e.Titre(0, 0), "Un");
    // The other feed and the other slots keep their own titles.
    EXPECT_TRUE(e.Montre_Titre(1, 0, "Un"));
    EXPECT_TRUE(e.Montre_Titre(0, 12, "Un"));
    EXPECT_TRUE(e.Montre_Titre(0, 0, "Deux"));
    EXPECT_TRUE(e.Montre_Titre(0, 0, "")) << "a failed download empties the slot";
    // Out of range: nothing kept, nothing new.
    for (auto [f, i] : {std::pair{2, 0}, {-1, 0}, {0, 13}, {0, -1}}) {
        EXPECT_FALSE(e.Montre_Titre(f, i, "x"));
        EXPECT_TRUE(e.Titre(f, i).isEmpty());
    }
}

TEST(Etat_News, SoundAtMostOnceIn2000RuleSeconds) {
    struct Cas {
        const char* nom;
        std::vector<QDateTime> nouveaux; // new items, in order
        std::vector<bool> joue;
    };
    const Cas cas[] = {
        {"the first new item plays", {a(1, 0, 0)}, {true}},
        {"2000 s later is too soon, 2001 s after that plays",
         {a(15, 12, 0), a(15, 12, 33, 20), a(15, 13, 6, 41)},
         {true, false, true}},
        // Each new item becomes the last sound's time even when it stays silent.
        {"items every 1500 s stay silent",
         {a(15, 12, 0), a(15, 12, 25), a(15, 12, 50), a(15, 13, 15)},
         {true, false, false, false}},
        // The rule's time restarts with the month: the 1st looks earlier than the 31st.
        {"a new month waits one more gap",
         {QDateTime(QDate(2024, 3, 31), QTime(23, 0)), QDateTime(QDate(2024, 4, 1), QTime(9, 0)),
          QDateTime(QDate(2024, 4, 1), QTime(9, 33, 21))},
         {true, false, true}},
        {"the same second of another day plays", {a(15, 12, 0), a(16, 12, 0)}, {true, true}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Etat_News e;
        std::vector<bool> joue;
        for (const QDateTime& t : c.nouveaux)
            joue.push_back(e.Son_Nouvel_Item(t));
        EXPECT_EQ(joue, c.joue);
    }
    EXPECT_EQ(Etat_News::Temps_Son(a(2, 1, 2, 3)), 3 + 60 * 2 + 3600 * 1 + 86400 * 2);
}

TEST(Etat_News, FirstLoadThenAlternation) {
    struct Cas {
        const char* nom;
        bool etendu, arrete;
        Etat_News::Fin_Chargement attendu;
    };
    const Cas cas[] = {
        {"normal place: the second feed, alternation and countdown",
         false,
         false,
         {true, true, true, true}},
        {"expanded: both feeds stay, only the countdown starts",
         true,
         false,
         {true, false, false, true}},
        {"closing: nothing starts", false, true, {false, false, false, false}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Etat_News e;
        const Etat_News::Fin_Chargement f = e.Charge_Fini(c.etendu, c.arrete);
        EXPECT_EQ(f.premier, c.attendu.premier);
        EXPECT_EQ(f.montre_second, c.attendu.montre_second);
        EXPECT_EQ(f.alternance, c.attendu.alternance);
        EXPECT_EQ(f.compte, c.attendu.compte);
        EXPECT_EQ(e.Premier(), !c.attendu.premier);
    }
    // Later loads change nothing; the first tick of the alternation shows the configured feed.
    Etat_News e;
    ASSERT_TRUE(e.Charge_Fini(false, false).premier);
    const Etat_News::Fin_Chargement ensuite = e.Charge_Fini(false, false);
    EXPECT_FALSE(ensuite.premier || ensuite.montre_second || ensuite.alternance || ensuite.compte);
    EXPECT_EQ(e.Alterne(), 0);
    EXPECT_EQ(e.Alterne(), 1);
    EXPECT_EQ(e.Alterne(), 0);
}

TEST(Etat_News, ConnectionTestsCount) {
    Etat_News e;
    EXPECT_EQ(e.Test_Echoue(), 1);
    EXPECT_EQ(e.Test_Echoue(), 2);
    EXPECT_EQ(e.Tests_Echoues(), 2);
}

TEST(Etat_News, CountdownHintsAndCycle) {
    struct Cas {
        int angle;
        const char* indice;
    };
    // 1730 ms per degree above -620.
    const Cas cas[] = {{-273, "10:00"}, {-301, "9:11"}, {-585, "1:00"},
                       {-619, "0:01"},  {-620, ""},     {-621, ""}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(Etat_News::Indice_Compte(c.angle), QString::fromLatin1(c.indice));
    }
    EXPECT_FALSE(Etat_News::Recharge(-620));
    EXPECT_TRUE(Etat_News::Recharge(-621));
    // One full cycle, from one reload to the next, is 351 ticks (about ten minutes).
    int angle = Etat_News::Angle_Recharge - 1;
    int ticks = 1;
    while (!Etat_News::Recharge(angle)) {
        --angle;
        ++ticks;
    }
    EXPECT_EQ(ticks, 351);
}
