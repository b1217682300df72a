#pragma once
// The report's template "templatereport.htm" as the program writes it when missing, and the
// conversion notes written beside each report.
#include <QByteArray>
#include <QByteArrayList>
#include <QString>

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

// Writes the default template into the program folder when it has none. False when it could
// not be written (the report says so when it runs).
bool Ecrit_Modele_Manquant(const QString& dossier_programme);

} // namespace vantrel
