#pragma once
// The "lang" folder of the program folder: the built-in files written when missing, the
// list of languages, the backup made by an update, and the choice of language at start-up.
#include <QLocale>
#include <QString>
#include <QStringList>

namespace vantrel {

class C_Langue;

// "<dossier>lang/"; dossier is the program folder ending with '/'.
QString Dossier_Langues(const QString& dossier);
// "<dossier>lang/<langue>.csv".
QString Fichier_Langue(const QString& dossier, const QString& langue);

// Creates the folder and writes each built-in file that does not exist (an existing file is
// never overwritten; failures are silent, but each file that could not be written is added to
// echecs when given). Returns one name per "*.csv" file of the folder (file name less its last
// four characters), in listing order.
QStringList Rafraichit_Langues(const QString& dossier, QStringList* echecs = nullptr);

// The ".csv" files of the folder, without writing anything.
QStringList Liste_Langues(const QString& dossier);

// Before an updated program writes its new tables: each built-in language's ".csv" becomes
// its ".old", replacing an older ".old".
void Sauvegarde_Langues(const QString& dossier);

// Loads the file of a language into the table. When that file does not exist and the name is
// one of the built-in files, the built-in table stands in for it, so that a program folder
// where nothing can be written still shows its texts.
void Charge_Langue(C_Langue& table, const QString& dossier, const QString& langue);

struct Choix_Langue {
    int index = -1; // selected item of the list, -1 when the list is empty
    QString langue; // the current language name
};

// The language file of a locale: "francais", "english" or "espanol"; empty for any other.
QString Langue_Du_Locale(const QLocale& locale);
// A language's name as the language list shows it: the built-in languages as their speakers
// write them ("Français", "English", "Español"), any other file by its name.
QString Nom_Affiche(const QString& langue);

// The start-up choice over the listed languages: the saved language when an item equals it
// exactly, else the item matching the news configuration's language (given by the caller:
// the opened program folder reads it), else the item of the
// system's language (Langue_Du_Locale), else "francais", else the first item. With no item at
// all: the saved name, else the news language, else the system's language, else "francais".
Choix_Langue Choisit_Langue(const QStringList& liste, const QString& sauvee,
                            const QString& langue_news, const QLocale& systeme = QLocale::system());

} // namespace vantrel
