#pragma once
// Dates named in the interface language: the month lists and the date pickers' calendars follow
// the language chosen in the window, not the system's.
#include <QDate>
#include <QLocale>
#include <QString>

namespace vantrel {

// The locale whose month names go with a language name: francais, english, espanol, deutsch
// and italiano name their own language; any other name (a language of the user's own) gets
// English, as its missing texts do.
QLocale Locale_Langue(const QString& langue);

// "novembre 2026", "November 2026", "noviembre 2026": the month of a date and its year.
QString Nom_Mois(QDate mois, const QLocale& locale);
QString Nom_Mois(QDate mois, const QString& langue);

} // namespace vantrel
