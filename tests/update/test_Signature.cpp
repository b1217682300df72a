// The verifier of downloaded program files, with key pairs of the tests' own.
#include "Standin_Update.h"
#include "update/Adresses_Maj.h"
#include "update/Signature.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Each failing case changes one thing from the good triple of bytes, signature and key. Only k's
// signature of exactly these bytes, checked against k's public key, passes; this holds for an
// empty file too.
TEST(Signature, OnlyAWholeSignatureOfTheSameBytesByTheKeyVerifies) {
    const Paire_Ed25519 k = Paire_Ed25519::Nouvelle();
    const Paire_Ed25519 autre = Paire_Ed25519::Nouvelle();
    // A 5004-byte file: 4 header bytes, then 5000 filler bytes. Byte 4000 and the cut to 4999
    // bytes both fall inside the filler.
    const QByteArray fichier = QByteArray("\x7f"
                                          "ELF",
                                          4) +
                               QByteArray(5000, '\x90');
    const QByteArray bonne = k.Signe(fichier);
    QByteArray retournee = bonne;
    // Flipping one bit of byte 10 keeps the signature at its full length, so only its content is
    // wrong.
    retournee[10] = char(retournee[10] ^ 1);
    QByteArray modifie = fichier;
    modifie[4000] = 'x';
    struct Cas {
        const char* nom;
        QByteArray donnees, signature, cle;
        bool valide;
    } cas[] = {
        {"good", fichier, bonne, k.publique, true},
        {"good, empty file", {}, k.Signe({}), k.publique, true},
        {"other key", fichier, autre.Signe(fichier), k.publique, false},
        {"checked against the other public key", fichier, bonne, autre.publique, false},
        {"one bit changed in the signature", fichier, retournee, k.publique, false},
        {"one byte changed in the file", modifie, bonne, k.publique, false},
        {"truncated file", fichier.left(4999), bonne, k.publique, false},
        {"truncated signature", fichier, bonne.left(63), k.publique, false},
        {"no signature", fichier, {}, k.publique, false},
        {"signature with a byte more", fichier, bonne + 'x', k.publique, false},
        {"short key", fichier, bonne, k.publique.left(31), false},
        {"no key", fichier, bonne, {}, false},
    };
    // The probed lengths sit one under and one over Ed25519's sizes: a 63- or 65-byte signature
    // against 64, and a 31-byte key against 32.
    for (const Cas& c : cas)
        EXPECT_EQ(Verifie_Signature(c.donnees, c.signature, c.cle), c.valide) << c.nom;
}

// The 64-byte signature is read either raw or as 128 hex digits, in either case and with blanks
// around. Odd-length hex, non-hex text, an empty body or an error page give an empty result.
TEST(Signature, SignatureFileRawOrHex) {
    const QByteArray brute = Paire_Ed25519::Nouvelle().Signe("abc");
    struct Cas {
        const char* nom;
        QByteArray corps, attendu;
    } cas[] = {
        {"raw", brute, brute},
        {"hex lower case with a line break", brute.toHex() + "\n", brute},
        {"hex upper case within blanks", " " + brute.toHex().toUpper() + "\r\n", brute},
        {"hex one digit short", brute.toHex().left(127), {}},
        {"not hex", QByteArray(128, 'g'), {}},
        {"empty", {}, {}},
        {"an HTML page", "<html>Not found</html>", {}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Lit_Signature(c.corps), c.attendu) << c.nom;
}

TEST(Signature, BuiltInKeyIsTheDevelopmentKeyOfTheseTests) {
    // A release build sets its own key; the tests' server signs with the development key.
    const QByteArray cle = Cle_Publique_Maj();
    ASSERT_EQ(cle.size(), 32);
    // A build with another key skips the test rather than failing, but the size check above still
    // applies to every build.
    if (cle != Paire_Ed25519::Developpement().publique)
        GTEST_SKIP() << "built with another update key";
    const QByteArray f = "programme";
    EXPECT_TRUE(Verifie_Signature(f, Paire_Ed25519::Developpement().Signe(f), cle));
}

} // namespace
