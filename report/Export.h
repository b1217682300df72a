#pragma once
// The whole position history of chosen sites as records for other programs: CSV (RFC 4180)
// or JSON, in UTF-8, one record per history row, the site aggregates marked.
#include <QByteArray>
#include <QByteArrayList>
#include <QDate>
#include <functional>

namespace vantrel {

class TableauAnsiString;

enum class Format_Export { Csv, Json };

struct Filtre_Export {
    bool tous = false;    // every site
    QByteArrayList sites; // else rows of these sites (exact text, as the statistics match)
    QDate debut;          // invalid: no bound
    QDate fin;
};

struct Bilan_Export {
    qint64 lignes = 0;
    qint64 dates_illisibles = 0; // rows left out: their date is not a date
};

// Writes the records of the history's rows that the filter keeps, in file order, through
// ecrit (called with pieces of UTF-8 text of a few hundred kilobytes at most).
Bilan_Export Exporte(const TableauAnsiString& historique, const Filtre_Export& f,
                     Format_Export format, const std::function<void(QByteArrayView)>& ecrit);

// One CSV field: quoted when it holds a comma, a double quote, CR or LF; a control character
// prints as "?" (the command line's rule for what reaches a terminal).
void Champ_Csv(QByteArray& o, QByteArrayView utf8);
// A JSON string with its quotes; control characters escaped as \u00XX.
void Chaine_Json(QByteArray& o, QByteArrayView utf8);
// Windows-1252 to UTF-8, appended.
void Ajoute_Utf8(QByteArray& o, QByteArrayView ansi);

} // namespace vantrel
