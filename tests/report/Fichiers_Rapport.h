#pragma once
// Helpers of the report tests: a plain BMP written without a picture library, the size a PNG
// file announces, and the listing of a folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace vantrel::test {

// A 24-bit BMP of one colour.
inline QByteArray Bmp(int largeur, int hauteur, unsigned char r = 200, unsigned char g = 120,
                      unsigned char b = 40) {
    const int ligne = (largeur * 3 + 3) & ~3;
    const quint32 donnees = static_cast<quint32>(ligne * hauteur);
    QByteArray o(54, '\0');
    auto pose32 = [&o](int at, quint32 v) { qToLittleEndian(v, o.data() + at); };
    auto pose16 = [&o](int at, quint16 v) { qToLittleEndian(v, o.data() + at); };
    o[0] = 'B';
    o[1] = 'M';
    pose32(2, 54 + donnees);
    pose32(10, 54);
    pose32(14, 40);
    pose32(18, static_cast<quint32>(largeur));
    pose32(22, static_cast<quint32>(hauteur));
    pose16(26, 1);
    pose16(28, 24);
    pose32(34, donnees);
    QByteArray pixels(ligne * hauteur, '\0');
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x) {
            char* p = pixels.data() + y * ligne + x * 3;
            p[0] = static_cast<char>(b);
            p[1] = static_cast<char>(g);
            p[2] = static_cast<char>(r ^ (x & 0x10));
        }
    return o + pixels;
}

inline bool Ecrit_Octets(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

inline QByteArray Lit_Octets(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Width and height from a PNG's header; invalid when the file is not a PNG.
inline QSize Taille_Png(const QString& chemin) {
    const QByteArray o = Lit_Octets(chemin);
    if (o.size() < 24 || !o.startsWith("\x89PNG\r\n\x1a\n") || o.mid(12, 4) != "IHDR")
        return {};
    return {static_cast<int>(qFromBigEndian<quint32>(o.constData() + 16)),
            static_cast<int>(qFromBigEndian<quint32>(o.constData() + 20))};
}

inline QStringList Contenu(const QString& dossier) {
    QStringList l = QDir(dossier).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                            QDir::Hidden | QDir::System);
    l.sort();
    return l;
}

} // namespace vantrel::test
