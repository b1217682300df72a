#pragma once
// The three translation tables built into the program (French, English, Spanish) and the five
// files of the "lang" folder that are written from them when missing.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel {

enum class Table_Integree { Francais, Anglais, Espagnol };

// The three help links that each table carries as an address.
enum class Lien { Aucun, Copyright, Aide, Faq };

struct Fichier_Integre {
    QString langue; // file name less ".csv"
    Table_Integree table;
};

// In the order the refresh of the language list writes them.
const std::vector<Fichier_Integre>& Fichiers_Integres();

// The whole file of a table: Windows-1252, every line ending in CR LF.
QByteArray Contenu_Table(Table_Integree table);

// Key and text of every row of a table, in file order (header and filler lines left out).
std::vector<std::pair<QByteArray, QByteArray>> Rangees_Table(Table_Integree table);

// The built-in table a language file stands in for: its own for francais and espanol, English
// for english, italiano, deutsch and any language of the user's own.
Table_Integree Table_De_Langue(const QString& langue);

// The text of the first row of a table with that key (Windows-1252, backslash-n pairs kept), as
// a lookup in a file freshly written from the table gives it; empty when there is none.
QByteArray Texte_Integre(Table_Integree table, QByteArrayView cle);

// The keys appended after the first rows of the tables (compared without regard to case). A
// language file that lacks one takes its text from a built-in table; a file that lacks one of
// the first rows' keys gives the empty text.
bool Cle_Ajoutee(QByteArrayView cle);
// The stored text of an appended key in a table (Windows-1252, backslash-n pairs kept), or
// nothing when the key is not one of them.
std::optional<QByteArray> Texte_Ajoute(Table_Integree table, QByteArrayView cle);
std::vector<QByteArray> Cles_Ajoutees();

// The keys of the first rows whose text a control of the window shows.
const std::vector<QByteArray>& Cles_Affichees();

// Address of a help link of a table: a page of the program's own site.
QByteArray Adresse_Lien(Table_Integree table, Lien lien);

} // namespace vantrel
