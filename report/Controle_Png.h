#pragma once
// Whether a file is a PNG a viewer can show: what an optimiser wrote is checked before the
// report keeps it.
#include <QByteArrayView>
#include <QString>

namespace vantrel {

// True when the bytes are a whole PNG: signature, chunks with their CRCs, a valid header,
// the picture data inflating to exactly the rows the header announces (each with a known
// filter), and the end chunk. largeur/hauteur > 0 must match the header as well.
bool Png_Valide(QByteArrayView octets, int largeur = 0, int hauteur = 0);
bool Fichier_Png_Valide(const QString& chemin, int largeur = 0, int hauteur = 0);

} // namespace vantrel
