#pragma once
// The three translation tables built into the program (French, English, Spanish) and the five
// files of the "lang" folder that are written from them when missing.
#include <QByteArray>
#include <QString>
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

// Address of a help link of a table: a page of the program's own site.
QByteArray Adresse_Lien(Table_Integree table, Lien lien);

} // namespace vantrel
