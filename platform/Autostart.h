#pragma once
// The start-up entry: an XDG autostart desktop entry whose Exec line carries the program's
// arguments, " 15 15" to update the positions at log-in, " close 20" to exit at once.
#include <QString>

namespace vantrel {

class Autostart {
public:
    // programme: the program's full path; fichier: the entry file (empty: Fichier_Defaut()).
    explicit Autostart(QString programme, QString fichier = {});

    // $XDG_CONFIG_HOME/autostart/vantrel.desktop, ~/.config when the variable is unset.
    static QString Fichier_Defaut();

    // The entry's data as the start-up order reads it: the quoted program path, then the
    // arguments.
    QString Forme_Active() const;   // "\"<path>\" 15 15"
    QString Forme_Inactive() const; // "\"<path>\" close 20"

    // The Exec value of the entry (escapes of the file undone); empty when there is no
    // entry, no Exec line or an unreadable file.
    QString Lit() const;
    // Writes the entry with the given data as its Exec line. Throws ErreurFichier.
    void Ecrit(const QString& donnees) const;
    // Removes the entry; no entry is not an error. Throws ErreurFichier.
    void Efface() const;

    // At start-up: a missing or empty entry is written enabled (the first start registers
    // the program). True when the program starts with the session: the data does not
    // contain "close" (letter case significant). Throws ErreurFichier when writing fails.
    bool Verifie_Autorun() const;
    // The check box clicked: the enabled or the disabled form. Throws ErreurFichier.
    void Coche(bool active) const;

    const QString& Fichier() const { return fichier_; }
    const QString& Programme() const { return programme_; }

    // One Exec argument as the desktop entry format wants it: always in double quotes, with
    // '"', '`', '$' and '\' escaped, then '%' doubled (field codes).
    static QString Cite_Argument(const QString& argument);
    // The Exec data written as a value of the file: '\' doubled, line breaks escaped.
    static QString Echappe_Valeur(const QString& valeur);
    static QString Lit_Valeur(const QString& valeur);

private:
    QString programme_;
    QString fichier_;
};

} // namespace vantrel
