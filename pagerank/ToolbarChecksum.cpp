/*
 * Computes the lookup2-style hash over the query's bytes and renders it as decimal text for the
 * "ch=6" parameter. Hash_Toolbar folds the input twelve bytes at a time into three 32-bit words,
 * mixing after each block. It then adds the length and the 0 to 11 leftover bytes and mixes once
 * more. The third word is the result. All arithmetic is on std::uint32_t, so every sum, difference
 * and shift wraps modulo 2^32.
 */
#include "pagerank/ToolbarChecksum.h"

namespace vantrel {
namespace {

constexpr std::uint32_t Nombre_Or = 0x9E3779B9u;

// lookup2's mix: nine subtract-and-xor-shift rounds.
// clang-format off
void Melange(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
    a -= b; a -= c; a ^= (c >> 13);
    b -= c; b -= a; b ^= (a << 8);
    c -= a; c -= b; c ^= (b >> 13);
    a -= b; a -= c; a ^= (c >> 12);
    b -= c; b -= a; b ^= (a << 16);
    c -= a; c -= b; c ^= (b >> 5);
    a -= b; a -= c; a ^= (c >> 3);
    b -= c; b -= a; b ^= (a << 10);
    c -= a; c -= b; c ^= (b >> 15);
}
// clang-format on

// Byte i of k, sign-extended (a byte from 128 adds its value minus 256), shifted into place.
std::uint32_t Octet(QByteArrayView k, qsizetype i, int decalage) {
    // Through signed char, byte 0xC3 becomes -61, then 0xFFFFFFC3. Its high bits reach past its
    // own 8-bit slot.
    const auto signe = static_cast<std::int32_t>(static_cast<signed char>(k[i]));
    return static_cast<std::uint32_t>(signe) << decalage;
}

std::uint32_t Mot(QByteArrayView k, qsizetype i) {
    // The four bytes are added, not or-ed, so a sign-extended byte carries into the bytes above
    // it. Bytes 80 00 00 00 give 0xFFFFFF80, not 0x00000080.
    return Octet(k, i, 0) + Octet(k, i + 1, 8) + Octet(k, i + 2, 16) + Octet(k, i + 3, 24);
}

} // namespace

std::uint32_t Hash_Toolbar(QByteArrayView k, std::uint32_t graine) {
    // a and b both start from Nombre_Or; only c depends on the seed.
    std::uint32_t a = Nombre_Or, b = Nombre_Or, c = graine;
    qsizetype i = 0;
    const qsizetype n = k.size();
    // Written as n - i rather than i + 12 <= n so that it never adds past the size. A 14-byte text
    // gives one block, then a 2-byte tail.
    for (; n - i >= 12; i += 12) {
        a += Mot(k, i);
        b += Mot(k, i + 4);
        c += Mot(k, i + 8);
        Melange(a, b, c);
    }
    // The full length is added, not the tail length. For 14 bytes c gains 14, and the tail then
    // fills only a's low two bytes.
    c += static_cast<std::uint32_t>(n);
    // The remaining 0 to 11 bytes; c's lowest byte holds the length.
    switch (n - i) {
    case 11:
        c += Octet(k, i + 10, 24);
        [[fallthrough]];
    case 10:
        c += Octet(k, i + 9, 16);
        [[fallthrough]];
    case 9:
        c += Octet(k, i + 8, 8);
        [[fallthrough]];
    case 8:
        b += Octet(k, i + 7, 24);
        [[fallthrough]];
    case 7:
        b += Octet(k, i + 6, 16);
        [[fallthrough]];
    case 6:
        b += Octet(k, i + 5, 8);
        [[fallthrough]];
    case 5:
        b += Octet(k, i + 4, 0);
        [[fallthrough]];
    case 4:
        a += Octet(k, i + 3, 24);
        [[fallthrough]];
    case 3:
        a += Octet(k, i + 2, 16);
        [[fallthrough]];
    case 2:
        a += Octet(k, i + 1, 8);
        [[fallthrough]];
    case 1:
        a += Octet(k, i, 0);
        break;
    default:
        break;
    }
    // The final mix runs even for an empty text, which only feeds in the seed and length 0.
    Melange(a, b, c);
    return c;
}

QByteArray ToolbarChecksum(QByteArrayView texte) {
    return QByteArray::number(Hash_Toolbar(texte));
}

} // namespace vantrel
