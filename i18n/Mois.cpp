/*
 * Maps the interface language names to QLocale values and formats a date as its month name and
 * year in that locale. Month labels therefore follow the language chosen in the window and not the
 * system locale.
 */
#include "i18n/Mois.h"

namespace vantrel {

QLocale Locale_Langue(const QString& langue) {
    struct Nom {
        const char* langue;
        QLocale::Language l;
        QLocale::Territory t;
    };
    static constexpr Nom noms[] = {
        {"francais", QLocale::French, QLocale::France},
        {"english", QLocale::English, QLocale::UnitedKingdom},
        {"espanol", QLocale::Spanish, QLocale::Spain},
        {"deutsch", QLocale::German, QLocale::Germany},
        {"italiano", QLocale::Italian, QLocale::Italy},
    };
    // The comparison ignores case, so "Francais" or "ENGLISH" also match; the first matching entry
    // wins.
    for (const Nom& n : noms)
        if (langue.compare(QLatin1String(n.langue), Qt::CaseInsensitive) == 0)
            return QLocale(n.l, n.t);
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QString Nom_Mois(QDate mois, const QLocale& locale) {
    // The stand-alone form: "novembre", not the genitive some languages use inside a date.
    return locale.standaloneMonthName(mois.month(), QLocale::LongFormat) + QLatin1Char(' ') +
           QString::number(mois.year());
}

// Builds a fresh locale on every call.
QString Nom_Mois(QDate mois, const QString& langue) {
    return Nom_Mois(mois, Locale_Langue(langue));
}

} // namespace vantrel
