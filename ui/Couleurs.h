#pragma once
// Colour values as the settings and rules give them: 0x00BBGGRR.
#include <QColor>

namespace vantrel {

inline QColor Couleur(int valeur) {
    return QColor(valeur & 0xFF, (valeur >> 8) & 0xFF, (valeur >> 16) & 0xFF);
}

} // namespace vantrel
