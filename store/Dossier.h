#pragma once
// The program folder, where every data file lives. The first that applies:
//  1. the folder given (vantrel-cli's --dir, a test's own folder);
//  2. $VANTREL_HOME when set;
//  3. the executable's folder, when it is a portable copy or a build folder: writable, and not
//     an installed layout;
//  4. $XDG_DATA_HOME/vantrel (~/.local/share/vantrel when XDG_DATA_HOME is unset or not an
//     absolute path), created on first use.
// An installed layout is the executable beside the marker that the install rules write,
// Repere_Installation (<prefix>/share/vantrel/installation from <prefix>/bin). Writability alone
// cannot tell: root may write /usr/bin, and an install into a private prefix is writable too.
#include <QString>

namespace vantrel {

// The install marker's path from the executable's folder.
extern const char* const Repere_Installation;

// Always ends with '/'. When the per-user folder is missing and cannot be created, erreur (if
// given) says which folder and why; otherwise it is left empty.
QString Dossier_Programme(const QString& choisi = {}, QString* erreur = nullptr);

// The same rule for an executable that lives in dossier_executable.
QString Dossier_Programme_Pour(const QString& choisi, const QString& dossier_executable,
                               QString* erreur = nullptr);

} // namespace vantrel
