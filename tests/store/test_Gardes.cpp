// The scoped guards the tests hold: what they set comes back however the scope ends, and a
// guard opened inside another gives the outer one's state back.
#include "Garde_Environnement.h"
#include "Garde_Horloge.h"
#include "Garde_TZ.h"

#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

using namespace vantrel;

namespace {

// The local hour of 15/01/2024 12:00 UTC under the time zone in force.
int Heure_Locale() {
    const std::time_t t = 1705320000;
    std::tm l{};
    localtime_r(&t, &l);
    return l.tm_hour;
}

// Runs corps(fin): its scope ends at fin() by an exception, or normally.
template <typename F> void Dans_Portee(bool par_exception, F corps) {
    try {
        corps([par_exception] {
            if (par_exception)
                throw std::runtime_error("assertion failed");
        });
    } catch (const std::runtime_error&) {
    }
}

TEST(Garde_TZ, PutsBackThePreviousZoneOrItsAbsenceAndRereadsIt) {
    struct Cas {
        const char* nom;
        std::optional<QString> avant;
        bool par_exception;
    };
    const Cas cas[] = {
        {"unset, normal end", std::nullopt, false},
        {"unset, exception", std::nullopt, true},
        {"UTC, normal end", QStringLiteral("UTC"), false},
        {"UTC, exception", QStringLiteral("UTC"), true},
        {"set empty", QString(), false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Garde_Environnement autour("TZ", c.avant);
        tzset();
        const std::optional<QByteArray> avant = Garde_Environnement::Lit("TZ");
        const int heure_avant = Heure_Locale();
        Dans_Portee(c.par_exception, [](auto fin) {
            const Garde_TZ paris("Europe/Paris");
            EXPECT_EQ(Garde_Environnement::Lit("TZ"), QByteArray("Europe/Paris"));
            EXPECT_EQ(Heure_Locale(), 13);
            fin();
        });
        EXPECT_EQ(Garde_Environnement::Lit("TZ"), avant);
        EXPECT_EQ(Heure_Locale(), heure_avant);
        if (c.avant == QStringLiteral("UTC")) {
            EXPECT_EQ(heure_avant, 12);
        }
    }
    tzset();
}

TEST(Garde_Horloge, NestedGuardsGiveTheOuterDayBackThenTheSystemClock) {
    const QDate a(2026, 3, 14), b(2026, 3, 15), c(2026, 3, 16);
    for (const bool par_exception : {false, true}) {
        SCOPED_TRACE(par_exception ? "exception" : "normal end");
        Dans_Portee(par_exception, [&](auto fin) {
            Garde_Horloge dehors(a);
            {
                const Garde_Horloge dedans(b);
                EXPECT_EQ(Horloge::Aujourdhui(), b);
                dehors.Fixe(c); // the inner day stays in force
                EXPECT_EQ(Horloge::Aujourdhui(), b);
            }
            EXPECT_EQ(Horloge::Aujourdhui(), c);
            Dans_Portee(true, [&](auto fin_dedans) {
                const Garde_Horloge dedans(b);
                fin_dedans();
            });
            EXPECT_EQ(Horloge::Aujourdhui(), c);
            fin();
        });
        EXPECT_EQ(Horloge::Aujourdhui(), QDate::currentDate());
    }
}

} // namespace
