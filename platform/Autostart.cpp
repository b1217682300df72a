/*
 * Writes, reads and removes an XDG autostart desktop entry that starts the program with the
 * session. Verifie_Autorun reads the Exec value through Lit, writes the enabled form when that
 * value is blank, and otherwise judges by the word "close". Coche rewrites the entry with
 * Forme_Active or Forme_Inactive. Writing nests two escapes: Cite_Argument quotes the program path
 * inside the command, then Echappe_Valeur escapes the whole command as a file value, which
 * Lit_Valeur undoes on reading.
 */
#include "platform/Autostart.h"

#include "store/Erreurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vantrel {

// The default path is fixed at construction, so later changes to XDG_CONFIG_HOME do not move the
// file of an existing object.
Autostart::Autostart(QString programme, QString fichier)
    : programme_(std::move(programme)),
      fichier_(fichier.isEmpty() ? Fichier_Defaut() : std::move(fichier)) {}

QString Autostart::Fichier_Defaut() {
    // An empty or relative value is invalid and must be ignored.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart/vantrel.desktop");
}

QString Autostart::Cite_Argument(const QString& argument) {
    QString t;
    t.reserve(argument.size() + 8);
    t += QLatin1Char('"');
    for (QChar c : argument) {
        // The backslash goes in front of the character itself, and '%' is then doubled. The path
        // /opt/a$b%c becomes "/opt/a\$b%%c" with the quotes.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            t += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            t += QLatin1Char('%');
        t += c;
    }
    t += QLatin1Char('"');
    return t;
}

QString Autostart::Echappe_Valeur(const QString& valeur) {
    QString t;
    t.reserve(valeur.size() + 8);
    // Spaces at either end would be taken for padding around the value.
    qsizetype debut = 0;
    // Only the leading and trailing runs of spaces are escaped; inner spaces stay literal. "  a b
    // " becomes "\s\sa b\s".
    while (debut < valeur.size() && valeur.at(debut) == QLatin1Char(' '))
        ++debut;
    qsizetype fin = valeur.size();
    while (fin > debut && valeur.at(fin - 1) == QLatin1Char(' '))
        --fin;
    for (qsizetype i = 0; i < valeur.size(); ++i) {
        const QChar c = valeur.at(i);
        // Lit trims each line, so trailing spaces would be lost if they were written bare. Lit
        // also skips spaces after '=', which would drop bare leading ones.
        if (c == QLatin1Char(' ') && (i < debut || i >= fin))
            t += QLatin1String("\\s");
        else if (c == QLatin1Char('\\'))
            t += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            t += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            t += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            t += QLatin1String("\\t");
        else
            t += c;
    }
    return t;
}

QString Autostart::Lit_Valeur(const QString& valeur) {
    QString t;
    t.reserve(valeur.size());
    for (qsizetype i = 0; i < valeur.size(); ++i) {
        const QChar c = valeur.at(i);
        // A lone backslash at the very end has nothing to escape and is kept as it stands.
        if (c != QLatin1Char('\\') || i + 1 == valeur.size()) {
            t += c;
            continue;
        }
        // An unknown escape keeps both characters, so "\q" reads back as "\q".
        const QChar n = valeur.at(++i);
        if (n == QLatin1Char('s'))
            t += QLatin1Char(' ');
        else if (n == QLatin1Char('n'))
            t += QLatin1Char('\n');
        else if (n == QLatin1Char('t'))
            t += QLatin1Char('\t');
        else if (n == QLatin1Char('r'))
            t += QLatin1Char('\r');
        else if (n == QLatin1Char('\\'))
            t += QLatin1Char('\\');
        else
            t += QLatin1Char('\\') + QString(n);
    }
    return t;
}

QString Autostart::Forme_Active() const {
    return Cite_Argument(programme_) + QStringLiteral(" 15 15");
}

QString Autostart::Forme_Inactive() const {
    return Cite_Argument(programme_) + QStringLiteral(" close 20");
}

QString Autostart::Lit() const {
    QFile f(fichier_);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    bool groupe = false;
    while (!f.atEnd()) {
        const QString ligne = QString::fromUtf8(f.readLine()).trimmed();
        // Any bracketed line switches the group, and only lines inside [Desktop Entry] are read.
        // The first Exec key found there wins.
        if (ligne.startsWith(QLatin1Char('['))) {
            groupe = ligne == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!groupe || ligne.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype egal = ligne.indexOf(QLatin1Char('='));
        // The key is trimmed, so "Exec = x" matches as well as "Exec=x".
        if (egal < 0 || ligne.left(egal).trimmed() != QLatin1String("Exec"))
            continue;
        qsizetype debut = egal + 1;
        while (debut < ligne.size() && ligne.at(debut) == QLatin1Char(' '))
            ++debut;
        return Lit_Valeur(ligne.mid(debut));
    }
    return {};
}

void Autostart::Ecrit(const QString& donnees) const {
    const QFileInfo info(fichier_);
    const QString dossier = info.absolutePath();
    // mkpath also fails when the path exists as a file. The message tells that case apart from a
    // folder that could not be made.
    if (!QDir().mkpath(dossier))
        throw ErreurFichier(dossier, QFileInfo(dossier).exists()
                                         ? QStringLiteral("not a folder")
                                         : QStringLiteral("cannot create the folder"));
    QString texte = QStringLiteral("[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Name=Vantrel\n"
                                   "Icon=vantrel\n"
                                   "Terminal=false\n");
    // A session skips the entry once the program is gone (removed package, moved copy)
    // instead of failing to start it at every login.
    if (!programme_.isEmpty())
        texte += QStringLiteral("TryExec=") + Echappe_Valeur(programme_) + QLatin1Char('\n');
    texte += QStringLiteral("Exec=") + Echappe_Valeur(donnees) + QLatin1Char('\n');
    // QSaveFile writes to a temporary file and replaces the entry only on commit. A failed write
    // or commit therefore leaves the previous entry as it was.
    QSaveFile f(fichier_);
    if (!f.open(QIODevice::WriteOnly))
        throw ErreurFichier(fichier_, f.errorString());
    const QByteArray octets = texte.toUtf8();
    if (f.write(octets) != octets.size() || !f.commit())
        throw ErreurFichier(fichier_, f.errorString());
}

void Autostart::Efface() const {
    QFile f(fichier_);
    if (f.exists() && !f.remove())
        throw ErreurFichier(fichier_, f.errorString());
}

bool Autostart::Verifie_Autorun() const {
    const QString donnees = Lit();
    // A blank value, whether from a missing file or an Exec line holding only spaces, is rewritten
    // enabled. The method then returns true without reading the file again.
    if (donnees.trimmed().isEmpty()) {
        Ecrit(Forme_Active());
        return true;
    }
    // The word is matched anywhere in the value, not only as an argument.
    return !donnees.contains(QLatin1String("close"), Qt::CaseSensitive);
}

void Autostart::Coche(bool active) const {
    Ecrit(active ? Forme_Active() : Forme_Inactive());
}

} // namespace vantrel
