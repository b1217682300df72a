#pragma once
// The command run after an unattended search: a command line started as a process of its
// own, without a shell.
#include <QString>

namespace vantrel {

// Starts the line's program with its arguments: quotes group an argument, every other
// character is plain. Empty when started, else why not.
QString Lance_Commande(const QString& ligne);
// A file name as one argument of such a line.
QString Cite_Argument(const QString& fichier);

} // namespace vantrel
