/*
 * Exercises the text helpers: Vers_Entier reading decimal integers with a fallback, Vers_Unicode
 * and Vers_Ansi converting between Windows-1252 bytes and QString, and Egal_Sans_Casse and
 * Hache_Sans_Casse comparing bytes without case.
 */
#include "store/Texte.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(Texte, Vers_Entier_reads_decimal_or_gives_the_default) {
    struct Cas {
        const char* nom;
        QByteArray texte;
        int attendu;
    };
    // Surrounding spaces and one sign are accepted. Anything else, including a value outside int
    // range or an empty string, gives the default -99.
    const std::vector<Cas> cas = {
        {"plain", "1050", 1050},
        {"negative", "-3", -3},
        {"plus sign", "+7", 7},
        {"spaces around", " 42 ", 42},
        {"empty", "", -99},
        {"letters", "abc", -99},
        {"trailing junk", "12ab", -99},
        {"float", "1.5", -99},
        {"overflow", "99999999999", -99},
        {"only sign", "-", -99},
        {"inner space", "1 2", -99},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Vers_Entier(c.texte, -99), c.attendu);
    }
}

TEST(Texte, Windows1252_round_trips_every_byte) {
    // All 256 byte values, so every single byte is checked both ways.
    QByteArray tous(256, 0);
    for (int b = 0; b < 256; ++b)
        tous[b] = static_cast<char>(b);
    const QString u = Vers_Unicode(tous);
    EXPECT_EQ(u.at(0x80), QChar(0x20AC)); // euro sign
    EXPECT_EQ(u.at(0xE9), QChar(0xE9));
    // Converting to Unicode and back gives each byte unchanged.
    EXPECT_EQ(Vers_Ansi(u), tous);
}

TEST(Texte, Vers_Ansi_marks_what_Windows1252_cannot_hold) {
    EXPECT_EQ(Vers_Ansi(QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC")), QByteArray("caf\xE9 \x80"));
    // Cyrillic, a CJK ideograph and an emoji (surrogate pair): one '?' each.
    EXPECT_EQ(Vers_Ansi(QString::fromUtf8("\xD0\x96|\xE4\xB8\xAD|\xF0\x9F\x98\x80")),
              QByteArray("?|?|?"));
}

TEST(Texte, An_unmappable_character_turns_into_one_question_mark_and_nothing_else) {
    struct Cas {
        const char* nom;
        const char* utf8;
        QByteArray ansi;
    };
    // Each character Windows-1252 cannot hold, including one needing a surrogate pair, gives
    // exactly one '?'. The next mappable character is still converted, not swallowed.
    const std::vector<Cas> cas = {
        {"Polish before an accent", "\xC5\x81 caf\xC3\xA9", "? caf\xE9"},
        {"Hungarian before an accent", "\xC5\x91 caf\xC3\xA9", "? caf\xE9"},
        {"Polish word",
         "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 \xC3\xA9t\xC3\xA9",
         "za?\xF3?? g??l? \xE9t\xE9"},
        {"Turkish",
         "\xC4\xB0stanbul \xC5\x9F\xC3\xBC\xC3\xA7 \xC4\x9F \xC3\xA7"
         "ay",
         "?stanbul ?\xFC\xE7 ? \xE7"
         "ay"},
        {"Russian", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 h\xC3\xB4tel",
         "?????? h\xF4tel"},
        {"euro and s caron after Cyrillic", "\xD0\x96\xE2\x82\xAC\xC5\xA0", "?\x80\x8A"},
        {"emoji then accent", "\xF0\x9F\x98\x80\xC3\xA9", "?\xE9"},
        {"CJK then accent", "\xE4\xB8\xAD\xC3\xA8", "?\xE8"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Vers_Ansi(QString::fromUtf8(c.utf8)), c.ansi);
    }
}

TEST(Texte, Case_insensitive_equality_and_its_hash_agree) {
    struct Cas {
        const char* nom;
        QByteArray a, b;
        bool egal;
    };
    const std::vector<Cas> cas = {
        {"ascii", "Mot Clef", "mot CLEF", true},
        {"accented", "\xC9T\xC9", "\xE9t\xE9", true}, // ÉTÉ / été
        {"s caron", "\x8A", "\x9A", true},            // Š / š
        {"y diaeresis", "\x9F", "\xFF", true},        // Ÿ / ÿ
        {"different letters", "abc", "abd", false},
        {"accent is not case", "e", "\xE9", false},
        {"lengths", "abc", "abcd", false},
        {"empty", "", "", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Egal_Sans_Casse(c.a, c.b), c.egal);
        // Equal strings must hash alike, as a hash container keyed with this equality requires;
        // unequal pairs need no distinct hashes.
        if (c.egal) {
            EXPECT_EQ(Hache_Sans_Casse(c.a), Hache_Sans_Casse(c.b));
        }
    }
}
