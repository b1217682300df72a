#pragma once
// vantrel-cli's commands: each file registers its commands; main dispatches.
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace vantrel::cli {

struct Contexte {
    QString dossier;     // program folder, ends with '/'
    QStringList args;    // the command's own arguments (after its name)
    QTextStream& out;    // UTF-8 stdout
    QTextStream& err;    // UTF-8 stderr
};

using Fonction = std::function<int(Contexte&)>;

struct Enregistre {
    Enregistre(const char* nom, const char* usage, Fonction f);
};

// Small helpers shared by the commands.
// Takes "--name value" out of args; returns def when absent. Sets ok=false on a missing value.
QString Option(QStringList& args, const QString& nom, const QString& def, bool& ok);
bool Drapeau(QStringList& args, const QString& nom);
// Applies "--today dd/mm/yyyy" when present; false (message printed) when malformed.
bool Applique_Today(Contexte& c);
// Runs f, turning store exceptions into a message and exit status 1.
int Protege(Contexte& c, const std::function<int()>& f);

} // namespace vantrel::cli
