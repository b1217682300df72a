/*
 * Manages the language files under the program folder. Paths come from Fichiers_Donnees, and the
 * built-in tables come from Fichiers_Integres. Missing built-in files are written, the folder's
 * ".csv" files are listed, and an update first renames the current files to ".old". Loading a
 * language falls back to the built-in table when no file is present. Choisit_Langue picks the
 * language to show at start-up.
 */
#include "i18n/Langues.h"

#include "store/Fichiers_Donnees.h"

#include "i18n/C_Langue.h"
#include "i18n/Tables_Integrees.h"
#include "store/TableauAnsiString.h"
#include "store/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vantrel {

namespace {

// Unlike the writer in Exemple.cpp, this one reports failure, so Rafraichit_Langues can name each
// file it could not write.
bool ecrit(const QString& chemin, const QByteArray& octets) {
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(octets) != octets.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace

QString Dossier_Langues(const QString& dossier) {
    return Fichiers_Donnees::Chemin(dossier, Fichiers_Donnees::Langues);
}

QString Fichier_Langue(const QString& dossier, const QString& langue) {
    // No separator is added: Dossier_Langues already ends with '/'.
    return Dossier_Langues(dossier) + langue + QStringLiteral(".csv");
}

QStringList Rafraichit_Langues(const QString& dossier, QStringList* echecs) {
    // A failed mkpath is not checked. The writes below then fail, and their paths land in echecs.
    QDir().mkpath(Dossier_Langues(dossier));
    for (const Fichier_Integre& f : Fichiers_Integres()) {
        const QString chemin = Fichier_Langue(dossier, f.langue);
        // A dangling link or a folder of that name counts as present: nothing is replaced.
        if (!QFileInfo(chemin).exists() && !QFileInfo(chemin).isSymLink() &&
            !ecrit(chemin, Contenu_Table(f.table)) && echecs)
            echecs->append(chemin);
    }
    // The list is read back from disk, so it holds user-added files and leaves out built-in files
    // that could not be written.
    return Liste_Langues(dossier);
}

QStringList Liste_Langues(const QString& dossier) {
    // Sorted by name without regard to case, as the listing of the original platform's
    // file system gives them.
    const QDir d(Dossier_Langues(dossier), QStringLiteral("*.csv"), QDir::Name | QDir::IgnoreCase,
                 QDir::Files);
    QStringList noms;
    for (const QString& f : d.entryList())
        noms.append(f.chopped(4));
    return noms;
}

void Sauvegarde_Langues(const QString& dossier) {
    static const char* const ordre[] = {"deutsch", "espanol", "francais", "italiano", "english"};
    for (const char* langue : ordre) {
        const QString csv = Fichier_Langue(dossier, QString::fromLatin1(langue));
        if (!QFileInfo::exists(csv))
            continue; // keep the previous backup when there is nothing to replace it with
        const QString old = Dossier_Langues(dossier) + QString::fromLatin1(langue) + ".old";
        // The old backup is removed first because QFile::rename does not overwrite an existing
        // target.
        QFile::remove(old);
        QFile::rename(csv, old);
    }
}

void Charge_Langue(C_Langue& table, const QString& dossier, const QString& langue) {
    const QString chemin = Fichier_Langue(dossier, langue);
    // Charge runs even for a missing file, so C_Langue records this path as its Fichier() and
    // picks its fallback table from the name.
    table.Charge(chemin);
    if (QFileInfo(chemin).exists() || QFileInfo(chemin).isSymLink())
        return;
    // Only an exact name match against a built-in file uses the built-in table. Any other missing
    // language stays empty.
    for (const Fichier_Integre& f : Fichiers_Integres()) {
        if (f.langue == langue) {
            table.Charge_Texte(Contenu_Table(f.table));
            return;
        }
    }
}

// Example: liste {"english", "francais"}, nothing saved, no news language, and a German locale.
// du_systeme falls back to "francais" and gives index 1.
Choix_Langue Choisit_Langue(const QStringList& liste, const QString& sauvee,
                            const QString& langue_news, const QLocale& systeme) {
    QString du_systeme = Langue_Du_Locale(systeme);
    if (du_systeme.isEmpty())
        du_systeme = QStringLiteral("francais");
    Choix_Langue c;
    if (liste.isEmpty()) {
        c.langue = !sauvee.isEmpty() ? sauvee : !langue_news.isEmpty() ? langue_news : du_systeme;
        return c;
    }
    // Empty names never match: a file named ".csv" is not a language anybody chose.
    const auto cherche = [&liste](const QString& nom) {
        return nom.isEmpty() ? -1 : static_cast<int>(liste.indexOf(nom));
    };
    c.index = cherche(sauvee);
    if (c.index >= 0) {
        c.langue = sauvee;
        return c;
    }
    c.index = cherche(langue_news);
    // Nothing chosen yet: the system's language rather than the first name of the listing.
    if (c.index < 0)
        c.index = cherche(du_systeme);
    if (c.index < 0)
        c.index = cherche(QStringLiteral("francais"));
    // No name matched, so the first item is chosen.
    c.index = std::max(0, c.index);
    c.langue = liste.at(c.index);
    return c;
}

QString Langue_Du_Locale(const QLocale& locale) {
    switch (locale.language()) {
    case QLocale::French:
        return QStringLiteral("francais");
    case QLocale::English:
        return QStringLiteral("english");
    case QLocale::Spanish:
        return QStringLiteral("espanol");
    default:
        return {};
    }
}

QString Nom_Affiche(const QString& langue) {
    if (langue == QLatin1String("francais"))
        return QString::fromUtf8("Français");
    if (langue == QLatin1String("english"))
        return QStringLiteral("English");
    if (langue == QLatin1String("espanol"))
        return QString::fromUtf8("Español");
    return langue;
}

} // namespace vantrel
