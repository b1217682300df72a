/*
 * Builds the statistics address from a base, the feed and up to five sites, then passes it to a
 * caller-supplied navigation function; an empty base makes the ping do nothing.
 */
#include "update/Ping_Stat.h"

#include "update/Adresses_Maj.h"

namespace vantrel {

QString Adresse_Ping(const QByteArray& base, const QString& flux, const QStringList& sites) {
    if (base.isEmpty())
        return {};
    QString a = QString::fromLatin1(base) + flux;
    // There are always five separators, because value(k) gives an empty string past the list's
    // end; sites beyond the fifth are dropped.
    for (int k = 0; k < 5; ++k)
        a += QStringLiteral("___tavelo") + sites.value(k);
    return a;
}

bool Ping_Usage(const QString& flux, const QStringList& sites,
                const std::function<void(const QString&)>& navigue) {
    const QString a = Adresse_Ping(Adresse_Stat(), flux, sites);
    // Also false when no callback is given.
    if (a.isEmpty() || !navigue)
        return false;
    navigue(a);
    return true;
}

} // namespace vantrel
