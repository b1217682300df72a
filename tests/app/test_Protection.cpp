/*
 * Tests Protege and Ouvre as a pair. Protege encrypts a value with a per-user key file and returns
 * uppercase hex, laid out as nonce, tag and ciphertext. Ouvre turns that hex back into the value,
 * or gives no value. Each test starts from a Cle_Temporaire, whose chemin() is the folder that
 * Fichier_Cle() resolves under. The key is made by the first Protege inside that folder and is
 * never made by Ouvre. The tests cover the round trip, inputs that must be rejected, and refusal
 * when no usable key can be had.
 */
#include "Cle_Temporaire.h"
#include "platform/Protection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

TEST(Protection, Round_trip_as_hex_with_a_private_key_made_on_first_use) {
    Cle_Temporaire cle;
    EXPECT_EQ(Fichier_Cle(), cle.chemin() + "/vantrel/protection.key");
    EXPECT_EQ(Lieu_Cle_Courante(), Lieu_Cle::Fichier_Utilisateur);
    // Before any Protege the key file is absent, and an Ouvre of well-formed hex must fail without
    // creating it.
    EXPECT_FALSE(QFile::exists(Fichier_Cle()));
    EXPECT_FALSE(Ouvre("00112233445566778899AABBCCDDEEFF00112233445566778899AABBCC"))
        << "opening never creates the key";

    const QByteArray secret = "p\xC3\xA4ss w0rd\t!";
    const QByteArray h = Protege(secret);
    // The size is 12 nonce bytes plus 16 tag bytes plus one ciphertext byte per input byte,
    // doubled for hex. The 12-byte secret (ä is two UTF-8 bytes) gives 2 * 40 = 80 characters.
    EXPECT_EQ(h.size(), 2 * (12 + 16 + secret.size())) << "nonce, tag, ciphertext";
    for (char c : h)
        EXPECT_TRUE(QByteArrayView("0123456789ABCDEF").contains(c)) << h.constData();
    EXPECT_FALSE(h.contains(QByteArray(secret).toHex().toUpper()));
    EXPECT_EQ(Ouvre(h), secret);
    // Ouvre accepts lowercase hex too, though Protege writes only uppercase.
    EXPECT_EQ(Ouvre(h.toLower()), secret);
    EXPECT_NE(Protege(secret), h) << "a fresh nonce each time";

    const QFileInfo f(Fichier_Cle());
    // The key file holds 32 raw bytes, and no permission bit beyond the owner's read and write may
    // be set on it.
    EXPECT_EQ(f.size(), 32);
    EXPECT_EQ(f.permissions() &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions());
    // Empty input gives empty output both ways, not a sealed empty value.
    EXPECT_EQ(Protege(""), QByteArray());
    EXPECT_EQ(Ouvre(""), QByteArray());
}

// Each case is a valid sealed value that has been damaged or reshaped, and each must give no value
// rather than garbage. Changing one hex digit of the nonce, the tag or the ciphertext must break
// authentication.
TEST(Protection, Values_that_cannot_be_opened_give_nothing) {
    Cle_Temporaire cle;
    const QByteArray bon = Protege("secret");
    auto altere = [&](int pos) {
        QByteArray h = bon;
        // Flips one hex digit so the string stays valid hex of the same length. Position 3 lies in
        // the 24-character nonce and 30 in the 32-character tag that follows it.
        h[pos] = h[pos] == '0' ? '1' : '0';
        return h;
    };
    struct Cas {
        const char* nom;
        QByteArray valeur;
    };
    const std::vector<Cas> cas = {
        {"odd length", bon.left(bon.size() - 1)},
        {"not hex", QByteArray(bon).replace(4, 1, "G")},
        {"too short", bon.left(56)},
        {"nonce altered", altere(3)},
        {"tag altered", altere(30)},
        {"ciphertext altered", altere(bon.size() - 2)},
        {"truncated ciphertext", bon.left(bon.size() - 2)},
        {"clear text", "secret"},
        {"older format", "01000000D08C9DDF0115D1118C7A00C04FC297EB01000000A1B2C3D4E5F6"
                         "0718293A4B5C6D7E8F90000000000200000000001066000000010000200000"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_FALSE(Ouvre(c.valeur).has_value());
    }

    // Another user (another key) cannot open it either.
    Cle_Temporaire autre;
    // A second Cle_Temporaire points Fichier_Cle() at a new folder, so the new key is made there
    // and cannot open bon.
    EXPECT_FALSE(Ouvre(bon).has_value());
}

TEST(Protection, Without_a_usable_key_nothing_is_kept_in_clear) {
    Cle_Temporaire cle;
    QFile f(cle.chemin() + "/vantrel");
    // Blocks the key folder, so no key can be made and Protege must give nothing rather than the
    // clear value.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // a file where the folder should be
    f.close();
    EXPECT_EQ(Protege("secret"), QByteArray());

    Cle_Temporaire court;
    QDir().mkpath(court.chemin() + "/vantrel");
    QFile k(Fichier_Cle());
    ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    k.write("short");
    k.close();
    EXPECT_EQ(Protege("secret"), QByteArray());
    // A key file of the wrong length is refused but left as it is.
    EXPECT_EQ(QFile(Fichier_Cle()).size(), 5) << "an existing key file is never replaced";
}
