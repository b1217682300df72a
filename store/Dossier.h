#pragma once
#include <QString>

namespace vantrel {

// The program folder: the given folder, else $VANTREL_HOME, else the executable's folder.
// Always ends with '/'.
QString Dossier_Programme(const QString& choisi = {});

} // namespace vantrel
