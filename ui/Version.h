#pragma once
// The program's version: 3.1 build 74.
#include <QString>

namespace vantrel {

inline const QString Version_Texte = QStringLiteral("3.1.74");

} // namespace vantrel
