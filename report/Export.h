#pragma once
// The whole position history of chosen sites as records for other programs: CSV (RFC 4180)
// or JSON, in UTF-8, one record per history row, the site aggregates marked.
#include <QByteArray>
#include <QByteArrayList>
#include <QDate>
#include <QString>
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

struct Forme_Export {
    Forme_Export(Format_Export f = Format_Export::Csv, bool b = false) : format(f), brut(b) {}
    Format_Export format;
    // CSV text cells (site, keyword, address) as they are, even when a spreadsheet would
    // take them for a formula; otherwise such a cell gets a leading "'".
    bool brut;
};

struct Bilan_Export {
    qint64 lignes = 0;
    qint64 dates_illisibles = 0; // rows left out: their date is not a date
    qint64 lignes_sites = 0;     // rows of the chosen sites, whatever their date
};

using Ecrit_Export = std::function<void(QByteArrayView)>;

// Writes the records of the history's rows that the filter keeps, in file order, through
// ecrit (called with pieces of UTF-8 text of a few hundred kilobytes at most).
Bilan_Export Exporte(const TableauAnsiString& historique, const Filtre_Export& f,
                     Forme_Export forme, const Ecrit_Export& ecrit);

// The same records read straight from the history file, piece by piece (morceau bytes at a
// time): the table is never built. A missing file gives no record. Throws ErreurFichier when
// the file cannot be read (the records written so far stay written).
Bilan_Export Exporte_Fichier(const QString& chemin, const Filtre_Export& f, Forme_Export forme,
                             const Ecrit_Export& ecrit, qint64 morceau = 1 << 20);

// A JSON string with its quotes from Windows-1252 text; control characters as \u00XX.
void Chaine_Json(QByteArray& o, QByteArrayView ansi);

} // namespace vantrel
