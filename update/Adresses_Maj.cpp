/*
 * Returns the update and ping addresses, announcement pages, build number and public key fixed
 * when the program is built. The defaults apply only when the build does not define
 * VANTREL_UPDATE_SERVER. Each update address is the server with trailing slashes removed, followed
 * by a fixed path, so a server given with a final '/' yields no double slash. Entete_Win derives a
 * constant header value from a fixed word and table, and nothing here reads run-time settings.
 */
#include "update/Adresses_Maj.h"

#include <array>
#include <cstdint>

#ifndef VANTREL_UPDATE_SERVER
#define VANTREL_UPDATE_SERVER "http://www.vantrel.example"
#define VANTREL_PING_SERVER "http://www.vantrel.example"
#define VANTREL_UPDATE_PAGE_FR "https://www.vantrel.example/forum/nouvelle-version/"
#define VANTREL_UPDATE_PAGE_EN "https://www.webmaster-forum.example/vantrel-new-build/"
#define VANTREL_UPDATE_PAGE_ES "https://www.foro-seo.example/vantrel-nueva-version/"
#define VANTREL_UPDATE_KEY "361bd03d23a45757f4b2a638e88d7f2771f0cd05259a5c803514ae24b0a95bca"
#define VANTREL_BUILD 74
#endif

namespace vantrel {
namespace {

// The word and table the maker's server expects in the "win" header.
constexpr char Mot_Win[4] = {'V', 'T', 'R', 'L'};
// Used only by Entete_Win, where each entry is XORed with the byte at the same index and a
// computed key.
constexpr std::array<std::uint8_t, 128> Table_Win = {
    0x5a, 0x13, 0xc7, 0x8e, 0x21, 0xf4, 0x6b, 0x09, 0xd2, 0x47, 0x98, 0x3e, 0xb1, 0x7c, 0x05, 0xe9,
    0x36, 0xa8, 0x52, 0x1f, 0xcd, 0x84, 0x6e, 0xf0, 0x2b, 0x97, 0x41, 0xdc, 0x08, 0x75, 0xbe, 0x63,
    0x19, 0xe2, 0x8d, 0x54, 0xaf, 0x30, 0xc6, 0x7b, 0x02, 0xd9, 0x4f, 0x91, 0x2c, 0xe6, 0x58, 0xb3,
    0x0d, 0x7e, 0xa1, 0x34, 0xfb, 0x66, 0x92, 0x1b, 0xc0, 0x4d, 0x87, 0x3a, 0xe4, 0x59, 0x16, 0xad,
    0x70, 0xcb, 0x25, 0x9e, 0x43, 0xf8, 0x0e, 0xb5, 0x6a, 0xd7, 0x31, 0x8c, 0x52, 0xe1, 0x1d, 0xa6,
    0x79, 0xc4, 0x0b, 0x96, 0x3f, 0xea, 0x27, 0xb8, 0x64, 0xd1, 0x48, 0x9b, 0x15, 0xf3, 0x6c, 0xa0,
    0x3b, 0xce, 0x82, 0x57, 0x1e, 0xe7, 0x49, 0xb0, 0x74, 0xdb, 0x26, 0x9f, 0x5d, 0xc2, 0x0a, 0x81,
    0x3c, 0xf6, 0x6f, 0xb4, 0x28, 0xd5, 0x93, 0x4a, 0xec, 0x11, 0x7d, 0xa3, 0x38, 0xc9, 0x65, 0x00};

QByteArray serveur(const char* s) {
    QByteArray a(s);
    while (a.endsWith('/'))
        a.chop(1);
    return a;
}

} // namespace

int Build_Courant() {
    return VANTREL_BUILD;
}

QByteArray Serveur_Mise_A_Jour() {
    return serveur(VANTREL_UPDATE_SERVER);
}

QByteArray Adresse_Racine_Maj() {
    return Serveur_Mise_A_Jour() + '/';
}

QByteArray Adresse_Version() {
    return Serveur_Mise_A_Jour() + "/stat/v3/version.txt";
}

QByteArray Adresse_Programme() {
    return Serveur_Mise_A_Jour() + "/stat/v3/vantrel";
}

QByteArray Adresse_Signature() {
    return Serveur_Mise_A_Jour() + "/stat/v3/vantrel.sig";
}

QByteArray Adresse_Stat() {
    const QByteArray s = serveur(VANTREL_PING_SERVER);
    // An empty ping server gives an empty address, which Adresse_Ping and Ping_Usage treat as the
    // ping being turned off.
    return s.isEmpty() ? QByteArray() : s + "/stat/?";
}

QByteArray Page_Annonce(const QString& langue) {
    // The comparison is exact and case-sensitive. Any other name, including an empty one, gets the
    // default page.
    if (langue == QLatin1String("espanol"))
        return QByteArrayLiteral(VANTREL_UPDATE_PAGE_ES);
    if (langue == QLatin1String("english"))
        return QByteArrayLiteral(VANTREL_UPDATE_PAGE_EN);
    return QByteArrayLiteral(VANTREL_UPDATE_PAGE_FR);
}

QByteArray Entete_Win() {
    // The buffer starts zeroed, and only its first four bytes take the word before the XOR pass.
    std::array<std::uint8_t, 128> octets{};
    for (std::size_t j = 0; j < sizeof Mot_Win; ++j)
        octets[j] = static_cast<std::uint8_t>(Mot_Win[j]);
    for (std::size_t j = 0; j < octets.size(); ++j) {
        // The key is assembled here rather than stored.
        const auto cle = static_cast<std::uint8_t>((j * 37 + 11) ^ (j >> 3));
        octets[j] = static_cast<std::uint8_t>(octets[j] ^ cle ^ Table_Win[j]);
    }
    // The last byte is forced to zero whatever the XOR gave, so the hex always ends in "00".
    octets[127] = 0;
    // The 128 bytes become 256 upper-case hex digits.
    return QByteArray(reinterpret_cast<const char*>(octets.data()), int(octets.size()))
        .toHex()
        .toUpper();
}

QByteArray Cle_Publique_Maj() {
    // A 64-digit hex key gives the 32 bytes Verifie_Signature requires; any other length makes
    // every verification fail.
    return QByteArray::fromHex(QByteArrayLiteral(VANTREL_UPDATE_KEY));
}

} // namespace vantrel
