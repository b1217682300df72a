// What an optimiser wrote is kept only when it is a whole PNG of the picture.
#include "report/Controle_Png.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace vantrel;

namespace {

// Builds a PNG chunk: the data length in big-endian, the four-letter type, the data, then the
// CRC-32 over type and data.
QByteArray Bloc(const char* nom, const QByteArray& donnees) {
    QByteArray b(4, '\0');
    qToBigEndian(static_cast<quint32>(donnees.size()), b.data());
    const QByteArray corps = QByteArray(nom, 4) + donnees;
    b += corps;
    QByteArray crc(4, '\0');
    qToBigEndian(static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(corps.constData()),
                                            static_cast<uInt>(corps.size()))),
                 crc.data());
    return b + crc;
}

// zlib-compresses the bytes into a buffer sized by compressBound, then cuts it to the length
// compress reports.
QByteArray Deflate(const QByteArray& brut) {
    uLongf n = compressBound(static_cast<uLong>(brut.size()));
    QByteArray o(static_cast<qsizetype>(n), '\0');
    compress(reinterpret_cast<Bytef*>(o.data()), &n,
             reinterpret_cast<const Bytef*>(brut.constData()), static_cast<uLong>(brut.size()));
    o.truncate(static_cast<qsizetype>(n));
    return o;
}

// The 13 bytes of IHDR data: width, height, bit depth, colour type and interlace flag; type 2 is
// RGB, and the compression and filter methods stay 0.
QByteArray Entete(quint32 l, quint32 h, char bits = 8, char type = 2, char entrelace = 0) {
    QByteArray e(13, '\0');
    qToBigEndian(l, e.data());
    qToBigEndian(h, e.data() + 4);
    e[8] = bits;
    e[9] = type;
    e[12] = entrelace;
    return e;
}

// An RGB picture l x h: each row a filter byte then 3 bytes a pixel.
QByteArray Lignes(int l, int h, char filtre = 0) {
    // Every byte of a row equals its row number, so rows differ from one another.
    QByteArray r;
    for (int y = 0; y < h; ++y)
        r += filtre + QByteArray(3 * l, static_cast<char>(y));
    return r;
}

QByteArray Png(const QByteArray& entete, const QByteArray& idat, bool fin = true) {
    QByteArray p("\x89PNG\r\n\x1a\n", 8);
    p += Bloc("IHDR", entete);
    // The data cut in two chunks, as encoders do for large pictures.
    p += Bloc("IDAT", idat.left(idat.size() / 2));
    // A tEXt chunk sits between the two IDAT chunks, and the whole file is still expected to pass.
    p += Bloc("tEXt", "Comment\0x");
    p += Bloc("IDAT", idat.mid(idat.size() / 2));
    if (fin)
        p += Bloc("IEND", {});
    return p;
}

} // namespace

TEST(Controle_Png, OnlyAWholePictureOfTheAnnouncedSizePasses) {
    const QByteArray bon = Png(Entete(7, 5), Deflate(Lignes(7, 5)));
    QByteArray crc_faux = bon;
    // Byte 40 is the last byte of the IHDR chunk's CRC (8 signature bytes, then 4 + 4 + 13 + 4),
    // so flipping one bit breaks that check only.
    crc_faux[40] = static_cast<char>(crc_faux[40] ^ 1);
    // Adam7 rows of a 7 x 5 RGB picture: passes 1..7 hold 1x1, 1x1, 2x1, 2x2, 4x1, 3x3, 7x2.
    QByteArray entrelace;
    for (auto [l, h] : std::initializer_list<std::pair<int, int>>{
             {1, 1}, {1, 1}, {2, 1}, {2, 2}, {4, 1}, {3, 3}, {7, 2}})
        entrelace += Lignes(l, h);
    struct Cas {
        const char* nom;
        QByteArray octets;
        int l = 0, h = 0;
        bool valide;
    };
    // A size of 0 x 0 means none is asked; a short row, an extra row, filter type 9, undeflated
    // data and bad depth or colour-type pairs must each fail.
    const std::vector<Cas> cas = {
        {"whole", bon, 7, 5, true},
        {"whole, size not asked", bon, 0, 0, true},
        {"interlaced", Png(Entete(7, 5, 8, 2, 1), Deflate(entrelace)), 7, 5, true},
        {"another size", bon, 610, 325, false},
        {"garbage", QByteArray(4096, 'x'), 0, 0, false},
        {"empty", {}, 0, 0, false},
        {"signature only", QByteArray("\x89PNG\r\n\x1a\n", 8), 0, 0, false},
        {"cut", bon.left(bon.size() - 20), 0, 0, false},
        {"no end chunk", Png(Entete(7, 5), Deflate(Lignes(7, 5)), false), 0, 0, false},
        {"a CRC wrong", crc_faux, 0, 0, false},
        {"a row short", Png(Entete(7, 5), Deflate(Lignes(7, 5).chopped(1))), 0, 0, false},
        {"a row too many", Png(Entete(7, 5), Deflate(Lignes(7, 6))), 0, 0, false},
        {"unknown filter", Png(Entete(7, 5), Deflate(Lignes(7, 5, 9))), 0, 0, false},
        {"data not deflated", Png(Entete(7, 5), Lignes(7, 5)), 0, 0, false},
        {"depth 3", Png(Entete(7, 5, 3), Deflate(Lignes(7, 5))), 0, 0, false},
        {"palette without PLTE", Png(Entete(7, 5, 8, 3), Deflate(Lignes(7, 5))), 0, 0, false},
        {"zero width", Png(Entete(0, 5), Deflate(Lignes(0, 5))), 0, 0, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Png_Valide takes the bytes and the expected width and height.
        EXPECT_EQ(Png_Valide(c.octets, c.l, c.h), c.valide);
    }
}
