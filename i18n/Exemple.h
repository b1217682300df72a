#pragma once
// The example view of the site settings: a short help on how a site's address pattern
// matches result addresses, in French and English, as rich-text files and as HTML to show.
#include <QByteArray>
#include <QString>

namespace vantrel {

// The French example is shown when the language name is "francais" (any case).
bool Exemple_Francais(const QString& langue);

// Rich-text file (RTF, Windows-1252).
QByteArray Rtf_Exemple(bool francais);
// The same text as HTML for a text view.
QString Html_Exemple(bool francais);

// Writes "exemple_en.rtf" and "exemple_fr.rtf" into the "lang" folder, replacing them (failures
// are silent), and returns the path of the one shown for that language.
QString Ecrit_Exemples_Lang(const QString& dossier, const QString& langue);
// Writes both files into the program folder, each only when it does not exist yet.
void Ecrit_Exemples_Manquants(const QString& dossier);

} // namespace vantrel
