/*
 * Works out and keeps the main window's place. Place_Pour fits a rectangle inside the screen's
 * available area less the window manager's frame. Lit_Place and Ecrit_Place read and write one row
 * of eight numbers in "Fenetre.csv": the client x, y, width and height, then the frame's left,
 * top, right and bottom.
 */
#include "ui/Place_Fenetre.h"

#include "store/TableauAnsiString.h"
#include "store/Texte.h"
#include "ui/TForm1.h"

#include <algorithm>

namespace vantrel {

namespace {
constexpr const char* Fichier_Place = "Fenetre.csv";
// A frame thicker than this is not a frame (a bogus answer of the window manager).
constexpr int Cadre_Max = 200;
} // namespace

// The zone is what the client may fill; the frame has to fit inside the available area too.
QRect Place_Pour(const QRect& disponible, const QMargins& cadre, const QRect& derniere) {
    const QRect zone = disponible.marginsRemoved(cadre);
    if (derniere.isValid() && zone.contains(derniere))
        return derniere;
    QSize taille = TForm1::Taille_Pour(zone);
    if (derniere.isValid() && derniere.width() <= zone.width() &&
        derniere.height() <= zone.height())
        taille = derniere.size();
    QRect r(QPoint(0, 0), taille);
    // Equal sizes mean the last size was kept, so the last position is the starting point; any
    // other size is centred.
    if (derniere.isValid() && taille == derniere.size()) {
        // The same size, moved the least that brings it inside.
        r.moveTopLeft(derniere.topLeft());
        // Each edge is clamped so the window stays inside. For example, with zone left 0 and right
        // 1919, width 800 and left 1500, the limit is 1919 - 800 + 1 = 1120, so left becomes 1120.
        r.moveLeft(std::clamp(r.left(), zone.left(), zone.right() - r.width() + 1));
        r.moveTop(std::clamp(r.top(), zone.top(), zone.bottom() - r.height() + 1));
    } else {
        r.moveCenter(zone.center());
    }
    return r;
}

Place_Fenetre Lit_Place(const QString& dossier_programme) {
    TableauAnsiString t;
    try {
        // A file that cannot be read gives the empty place: an invalid client and zero margins.
        t.Charge(dossier_programme + QLatin1String(Fichier_Place));
    } catch (const std::exception&) {
        return {};
    }
    if (t.Nombre() == 0)
        return {};
    int v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = Vers_Entier(t.Cellule(0, i), -1);
    Place_Fenetre p;
    // The client is kept only with a positive width and height; a bad x or y falls back to 0.
    if (v[2] > 0 && v[3] > 0)
        p.client =
            QRect(Vers_Entier(t.Cellule(0, 0), 0), Vers_Entier(t.Cellule(0, 1), 0), v[2], v[3]);
    // The frame is kept only when all four sides lie between 0 and Cadre_Max.
    if (std::all_of(v + 4, v + 8, [](int x) { return x >= 0 && x <= Cadre_Max; }))
        p.cadre = QMargins(v[4], v[5], v[6], v[7]);
    return p;
}

void Ecrit_Place(const QString& dossier_programme, const Place_Fenetre& p) {
    TableauAnsiString t;
    t.Fichier = dossier_programme + QLatin1String(Fichier_Place);
    const int v[8] = {p.client.x(),   p.client.y(),  p.client.width(), p.client.height(),
                      p.cadre.left(), p.cadre.top(), p.cadre.right(),  p.cadre.bottom()};
    Ligne l;
    for (int i = 0; i < 8; ++i)
        l[static_cast<size_t>(i)] = QByteArray::number(v[i]);
    t.Ajoute(l);
    try {
        // A failed save is dropped on purpose, as the header says.
        t.Sauve();
    } catch (const std::exception&) {
    }
}

} // namespace vantrel
