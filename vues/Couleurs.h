#pragma once
// Colour values as the settings and rules give them (0x00BBGGRR, named in
// stats/Couleurs_Stats.h) made into Qt colours.
#include "stats/Couleurs_Stats.h"

#include <QColor>

namespace vantrel {

// The window's own drawing colours (the statistics rules' colours are in
// stats/Couleurs_Stats.h): one name a colour and a meaning.
inline const QColor Bleu_Nuit(0, 0, 79);       // the program's texts and picture outlines
inline const QColor Bleu_Verre(220, 232, 255); // the magnifier's glass
inline const QColor Vert_Franc(0, 150, 0);     // a rise, a good position, a run's end
inline const QColor Orange_Barre(220, 140, 0); // the middle bar of the program's picture
inline const QColor Rouge_Franc(200, 0, 0);    // a fall, a bad position
inline const QColor Fond_Panneau_News(255, 255, 255);

inline QColor Vers_QColor(Couleur valeur) {
    return QColor(static_cast<int>(valeur & 0xFF), static_cast<int>((valeur >> 8) & 0xFF),
                  static_cast<int>((valeur >> 16) & 0xFF));
}

} // namespace vantrel
