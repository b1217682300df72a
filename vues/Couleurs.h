#pragma once
// Colour values as the settings and rules give them (0x00BBGGRR, named in
// stats/Couleurs_Stats.h) made into Qt colours.
#include "stats/Couleurs_Stats.h"

#include <QColor>

namespace vantrel {

inline QColor Vers_QColor(Couleur valeur) {
    return QColor(static_cast<int>(valeur & 0xFF), static_cast<int>((valeur >> 8) & 0xFF),
                  static_cast<int>((valeur >> 16) & 0xFF));
}

} // namespace vantrel
