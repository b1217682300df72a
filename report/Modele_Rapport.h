#pragma once
// The report's template "templatereport.htm" as the program writes it when missing, and the
// conversion notes written beside each report.
#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <array>

namespace vantrel {

extern const char* const Fichier_Modele; // "templatereport.htm"

// The lines of `Memo_template`, Windows-1252.
QByteArrayList Lignes_Modele_Defaut();
// The lines of `explic_convert`, Windows-1252.
QByteArrayList Lignes_Conversion();
// Lines as a string list writes them: each followed by CR LF.
QByteArray Joint_Lignes(const QByteArrayList& lignes);
// A text file cut into lines at CR LF, CR or LF (a last line without its end counts).
QByteArrayList Coupe_Lignes(QByteArrayView texte);

// The seven cells of the header table that the default template draws right above the grid
// picture ("<TABLE WIDTH=586 BORDER=1 CELLPADDING=2 CELLSPACING=0>"): their edges from the
// table's left border, as a browser lays them out (measured in Chromium 156 at 1400 px:
// 1, 232.3, 272.6, 340.0, 408.9, 477.2, 554.0, 585 and the border to 586). The picture is
// as wide as the table and draws each grid column between these edges, so that the columns
// stand under their titles.
inline constexpr std::array<int, 8> Bords_Entete_Modele = {0, 232, 273, 340, 409, 477, 554, 586};

// Writes the default template into the program folder when it has none. False when it could
// not be written (the report says so when it runs).
bool Ecrit_Modele_Manquant(const QString& dossier_programme);

} // namespace vantrel
