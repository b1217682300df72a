#include "Historique_Test.h"

#include "stats/Reserve_Series.h"

#include <gtest/gtest.h>
#include <optional>

using namespace vantrel;
using namespace vantrel::test;

// The reserve hands out aligned pieces of its blocks, opens a further block when one is
// full, and hands out nothing once closed.
TEST(Reserve_Series, BlocsEtFermeture) {
    Reserve_Series r(4096);
    char* a = static_cast<char*>(r.Prend(10));
    char* b = static_cast<char*>(r.Prend(1));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % alignof(std::max_align_t), 0u);
    EXPECT_GE(b - a, 10);
    void* grand = r.Prend(size_t{5} << 20); // larger than any block
    ASSERT_NE(grand, nullptr);
    EXPECT_TRUE(r.Contient(a) && r.Contient(b) && r.Contient(grand));
    EXPECT_TRUE(r.Contient(static_cast<char*>(grand) + (size_t{5} << 20) - 1));
    int ailleurs = 0;
    EXPECT_FALSE(r.Contient(&ailleurs));
    r.Ferme();
    EXPECT_EQ(r.Prend(8), nullptr);
}

// Cards from a computation keep their points however they are copied, moved, kept alone
// or changed after the computation.
TEST(Reserve_Series, PointsDesCartesApresLeCalcul) {
    Donnees d;
    d.mot("a", "s.com").mot("b", "s.com");
    for (int n = 0; n < 30; ++n) {
        d.pos(Jour(n), QByteArray::number(n + 1).constData(), "a", "s.com", "http://s.com/a");
        d.pos(Jour(n), "9", "b", "s.com", n % 2 ? "http://s.com/b" : "http://s.com/B");
    }
    std::optional<Resultat_Stats> r = d.calcule("s.com", Date(0), Date(29));
    ASSERT_EQ(r->Series.size(), 2u);
    Serie_Mot copie = r->Series[0];
    Serie_Mot deplacee = std::move(r->Series[1]);
    Serie_Mot changee = r->Series[0];
    changee = deplacee; // keeps its own allocator
    Serie_Mot grandie = std::move(r->Series[0]);
    r.reset();
    grandie.points.push_back({77, -1, "01/01", {}}); // after the computation: its own memory
    ASSERT_EQ(copie.points.size(), 30u);
    ASSERT_EQ(grandie.points.size(), 31u);
    for (size_t k = 0; k < 30; ++k) {
        EXPECT_EQ(copie.points[k].position, static_cast<int>(k) + 1);
        EXPECT_EQ(grandie.points[k].position, static_cast<int>(k) + 1);
        EXPECT_EQ(grandie.points[k].label, Jour(static_cast<int>(k)).left(5));
        EXPECT_EQ(deplacee.points[k].url, k % 2 ? "http://s.com/b" : "http://s.com/B");
        EXPECT_EQ(changee.points[k].url, deplacee.points[k].url);
    }
    EXPECT_EQ(grandie.points.back().position, 77);
}
