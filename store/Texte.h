#pragma once
// Cells are Windows-1252 bytes; these helpers convert at the edges and give the
// case-insensitive equality every table comparison uses.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>

namespace vantrel {

// Decodes Windows-1252 bytes (the files' code page) to text.
QString Vers_Unicode(QByteArrayView octets);
// Encodes text in Windows-1252; a character without a Windows-1252 form becomes '?'.
QByteArray Vers_Ansi(const QString& texte);

// Case-insensitive equality with Qt's case folding, computed per byte through a table.
bool Egal_Sans_Casse(QByteArrayView a, QByteArrayView b);
// Hash compatible with Egal_Sans_Casse.
std::size_t Hache_Sans_Casse(QByteArrayView a);

// Decimal reading with a default for text that is not a number (surrounding spaces allowed).
int Vers_Entier(QByteArrayView texte, int defaut = 0);
QByteArray Depuis_Entier(int valeur);

// Value of a hexadecimal digit, -1 for any other character.
int Valeur_Hex(char c);

} // namespace vantrel
