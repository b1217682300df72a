#pragma once
// The interface texts of one language: the rows of a translation file (key, text), loaded
// whole when a language is applied and asked by key while the program shows texts.
#include "i18n/Tables_Integrees.h"
#include "store/TableauAnsiString.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vantrel {

class C_Langue {
public:
    TableauAnsiString Table;

    // Path of the file last loaded (also when it did not exist or could not be read).
    const QString& Fichier() const { return fichier_; }

    // Replaces the table by the file's rows. A missing or unreadable file leaves it empty.
    // The file's name chooses the built-in table that supplies the appended keys it lacks.
    void Charge(const QString& chemin);
    // Replaces the table by rows cut from file bytes (same rules as a file).
    void Charge_Texte(QByteArrayView octets);

    // Text of the first row whose key equals cle without regard to case, each backslash-n
    // (either case of n) turned into a line break. When no row matches: the built-in text for
    // a key appended after the first rows of the tables, else empty.
    QByteArray Texte(QByteArrayView cle) const;
    QString LookupText(const QString& cle) const;
    // Whether some row carries that key.
    bool Definit(QByteArrayView cle) const;

    // The built-in table that supplies missing appended keys (English until a file is loaded).
    Table_Integree Secours() const { return secours_; }
    void Secours(Table_Integree t) { secours_ = t; }

private:
    int rangee(QByteArrayView cle) const;
    QString fichier_;
    Table_Integree secours_ = Table_Integree::Anglais;
};

// Turns each backslash followed by n or N into a line break.
QByteArray Sauts_De_Ligne(QByteArrayView texte);

} // namespace vantrel
