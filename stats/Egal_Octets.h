#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>

namespace vantrel {

// Byte equality of the short cells compared on every row (dates, sites, keywords), without
// a library call for each: with QByteArrayView's == the one-month case of bench_stats took
// 6.5 ms instead of 3.5 ms.
inline bool Egal_Octets(QByteArrayView a, QByteArrayView b) {
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const char* x = a.data();
    const char* y = b.data();
    if (x == y)
        return true;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 u, v;
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, y + i, 8);
        if (u != v)
            return false;
    }
    for (; i < n; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

} // namespace vantrel
