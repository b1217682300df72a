#include "Texte.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <charconv>

namespace vantrel {
namespace {

struct Tables {
    std::array<char16_t, 256> unicode{};
    std::array<char16_t, 256> plie{};
    Tables() {
        QStringDecoder dec("windows-1252");
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const QString s = dec.decode(QByteArrayView(&c, 1));
            const QChar ch = s.isEmpty() ? QChar(b) : s.at(0);
            unicode[b] = ch.unicode();
            plie[b] = ch.toCaseFolded().unicode();
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

} // namespace

QString Vers_Unicode(QByteArrayView octets) {
    const auto& t = tables();
    QString s(octets.size(), Qt::Uninitialized);
    QChar* d = s.data();
    for (qsizetype i = 0; i < octets.size(); ++i)
        d[i] = QChar(t.unicode[static_cast<unsigned char>(octets[i])]);
    return s;
}

QByteArray Vers_Ansi(const QString& texte) {
    // Done per character so that an unmappable one becomes '?', not the encoder's SUB.
    QStringEncoder enc("windows-1252");
    QByteArray out;
    out.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        if (c.unicode() < 0x80) {
            out.append(static_cast<char>(c.unicode()));
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate())
            ++i;
        else {
            enc.resetState();
            const QByteArray b = enc.encode(QStringView(&c, 1));
            if (!enc.hasError() && b.size() == 1 && b.at(0) != '\x1a') {
                out.append(b);
                continue;
            }
        }
        out.append('?');
    }
    return out;
}

bool Egal_Sans_Casse(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    const auto& p = tables().plie;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y && p[x] != p[y])
            return false;
    }
    return true;
}

std::size_t Hache_Sans_Casse(QByteArrayView a) {
    const auto& p = tables().plie;
    std::size_t h = 1469598103934665603ull;
    for (qsizetype i = 0; i < a.size(); ++i) {
        h ^= p[static_cast<unsigned char>(a[i])];
        h *= 1099511628211ull;
    }
    return h;
}

int Vers_Entier(QByteArrayView texte, int defaut) {
    QByteArrayView t = texte.trimmed();
    if (t.isEmpty())
        return defaut;
    const char* debut = t.data();
    const char* fin = debut + t.size();
    if (*debut == '+')
        ++debut;
    int v = 0;
    auto [p, ec] = std::from_chars(debut, fin, v);
    if (ec != std::errc() || p != fin)
        return defaut;
    return v;
}

QByteArray Depuis_Entier(int valeur) {
    return QByteArray::number(valeur);
}

int Valeur_Hex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace vantrel
