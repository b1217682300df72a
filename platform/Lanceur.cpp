/*
 * Starts the program of a command line as a detached process without a shell, and quotes a file
 * name so that such a line splits it back into one argument.
 */
#include "platform/Lanceur.h"

#include <QProcess>
#include <QStringList>

namespace vantrel {

QString Lance_Commande(const QString& ligne) {
    const QStringList mots = QProcess::splitCommand(ligne);
    // An empty line, or one whose first word is an empty quoted word, has no program, and the
    // caller gets this text.
    if (mots.isEmpty() || mots.first().isEmpty())
        return QStringLiteral("no program in the command line");
    QProcess p;
    p.setProgram(mots.first());
    p.setArguments(mots.mid(1));
    // The child reads from the null device, so it never waits on this process's input.
    p.setStandardInputFile(QProcess::nullDevice());
    if (p.startDetached())
        return {};
    const QString raison = p.errorString();
    return raison.isEmpty() ? QStringLiteral("cannot start ") + mots.first() : raison;
}

QString Cite_Argument(const QString& fichier) {
    // An empty name is quoted as "" so that it still gives one argument.
    bool simple = !fichier.isEmpty();
    for (QChar c : fichier)
        if (c.isSpace() || c == QLatin1Char('"'))
            simple = false;
    if (simple)
        return fichier;
    QString t = fichier;
    // Inside quotes, three quotes stand for one.
    t.replace(QLatin1String("\""), QLatin1String("\"\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace vantrel
