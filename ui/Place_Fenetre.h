#pragma once
// Where the main window goes: the whole window, with the frame the window manager draws
// around it (title bar, borders), inside the screen's available area. The last place is
// kept in "Fenetre.csv" of the program folder.
#include <QMargins>
#include <QRect>
#include <QString>

namespace vantrel {

struct Place_Fenetre {
    QRect client;   // the window's own area (QWidget::geometry)
    QMargins cadre; // the frame around it, as the window manager last drew it
};

// The client rectangle for a screen's available area and a frame: the last place when it fits
// there whole, frame included; the last size moved inside the area when only the size fits;
// otherwise the size of the screen rule (TForm1::Taille_Pour of the area less the frame),
// centred.
QRect Place_Pour(const QRect& disponible, const QMargins& cadre, const QRect& derniere);

// The place saved by the last close: an invalid client rectangle when there is none.
Place_Fenetre Lit_Place(const QString& dossier_programme);
// Written at the close; a failure is not reported (the next start centres the window).
void Ecrit_Place(const QString& dossier_programme, const Place_Fenetre& p);

} // namespace vantrel
