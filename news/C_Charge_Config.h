#pragma once
// The news configuration "rss_conf.txt": the site, title, page and feed of the first feed and
// the distribution language, on lines 2, 4, 6, 8 and 10 of a Windows-1252 text file.
#include "store/TableauAnsiString.h"

#include <QByteArray>
#include <QString>

namespace vantrel {

QString Fichier_Rss_Conf(const QString& dossier);

class C_Charge_Config {
public:
    TableauAnsiString Table;
    // Windows-1252, without the surrounding blanks of their lines.
    QByteArray Site;
    QByteArray Titre;
    QByteArray Page;
    QByteArray Flux;
    QByteArray Langue; // "FR", "EN" and "ES" already named

    // Loads "<dossier>rss_conf.txt" and copies the five values; a missing file or line gives
    // empty values. Throws ErreurFichier when the file exists but cannot be read.
    void Charge(const QString& dossier);
    // The news defaults of the start-up: an empty feed becomes the maker's feed (with the
    // default file's title and page when those are empty too), the early sample site address
    // the maker's forum.
    void Applique_Defauts();

    // The whole default file (Windows-1252, CR LF), with the given language on line 10.
    static QByteArray Contenu_Defaut(const QByteArray& langue = "francais");
    // Writes the default file when none exists; false when it could not be written. A
    // distributor's file already there is never replaced.
    static bool Ecrit_Defaut(const QString& dossier, const QByteArray& langue = "francais");
};

// A value of the configuration: the first field of a line without its leading and trailing
// spaces and control characters.
QByteArray Valeur_Rss_Conf(QByteArrayView champ);
// The distribution language as a language name: "FR", "EN" and "ES" (any case) become
// "francais", "english" and "espanol"; anything else is kept.
QString Nomme_Langue_Rss(const QString& valeur);

// The second feed, chosen by the distribution language.
struct Source_Flux {
    QByteArray Titre; // Windows-1252
    QByteArray Page;
    QByteArray Flux;
};
Source_Flux Second_Flux(const QByteArray& langue);

} // namespace vantrel
