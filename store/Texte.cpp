#include "store/Texte.h"

#include <QStringDecoder>
#include <array>
#include <charconv>
#include <vector>

namespace vantrel {
namespace {

struct Tables {
    std::array<char16_t, 256> unicode{};
    std::array<char16_t, 256> plie{};
    // Byte of each character that has one, '\0' otherwise (NUL itself maps to 0 anyway).
    std::vector<char> octet = std::vector<char>(0x10000, '\0');
    Tables() {
        QStringDecoder dec("windows-1252");
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const QString s = dec.decode(QByteArrayView(&c, 1));
            const QChar ch = s.isEmpty() ? QChar(b) : s.at(0);
            unicode[b] = ch.unicode();
            plie[b] = ch.toCaseFolded().unicode();
        }
        for (int b = 255; b >= 0; --b)
            if (unicode[b] != QChar::ReplacementCharacter)
                octet[unicode[b]] = static_cast<char>(b);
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
    // Through the reverse of the decoding table rather than an encoder: an encoder keeps its
    // error state, and one unmappable character then turned every later accent into '?'.
    const auto& t = tables();
    QByteArray out;
    out.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t c = texte.at(i).unicode();
        if (c < 0x80) {
            out.append(static_cast<char>(c));
            continue;
        }
        // A character outside the basic plane is one '?', not two.
        if (QChar::isHighSurrogate(c) && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate())
            ++i;
        const char b = t.octet[c];
        out.append(b ? b : '?');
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
    // The blanks that trimmed() drops, without its library call: the statistics read two
    // numbers a history row.
    auto blanc = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const char* debut = texte.data();
    const char* fin = debut + texte.size();
    while (debut != fin && blanc(*debut))
        ++debut;
    while (fin != debut && blanc(fin[-1]))
        --fin;
    if (debut == fin)
        return defaut;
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
