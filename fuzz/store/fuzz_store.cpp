// Any bytes loaded as a table: no crash, cells free of separators, and what is written back
// (the file bytes, and the list text when it does not begin like a byte-order mark) reloads
// to the same rows.
#include "store/Erreurs.h"
#include "store/TableauAnsiString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace vantrel;

namespace {

void verifie(bool condition) {
    if (!condition)
        std::abort();
}

// The rows that a save keeps: those whose first cell is not empty.
std::vector<Ligne> gardees(const TableauAnsiString& t) {
    std::vector<Ligne> r;
    for (int i = 0; i < t.Nombre(); ++i)
        if (!t.Cellule(i, 0).isEmpty())
            r.push_back(t.Rangee(i));
    return r;
}

std::vector<Ligne> toutes(const TableauAnsiString& t) {
    std::vector<Ligne> r;
    for (int i = 0; i < t.Nombre(); ++i)
        r.push_back(t.Rangee(i));
    return r;
}

bool bom(const QByteArray& b) {
    return b.startsWith("\xEF\xBB\xBF") || b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TableauAnsiString t;
    try {
        t.Charge_Texte(
            QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const ErreurCapacite&) {
        return 0;
    }
    for (int i = 0; i < t.Nombre(); ++i)
        for (int c = 0; c < t.Colonnes; ++c) {
            const QByteArrayView v = t.Cellule(i, c);
            verifie(!v.contains('\t') && !v.contains('\r') && !v.contains('\n'));
        }
    const std::vector<Ligne> attendu = gardees(t);

    TableauAnsiString fichier;
    fichier.Charge_Texte(t.Octets_Fichier());
    verifie(toutes(fichier) == attendu);

    const QByteArray liste = t.Vers_Texte();
    if (!bom(liste)) {
        TableauAnsiString u;
        u.Charge_Texte(liste);
        verifie(toutes(u) == attendu);
    }

    // Cell edits keep the row's shape.
    if (t.Nombre() > 0 && size > 2) {
        const int ligne = data[0] % t.Nombre();
        const int col = data[1] % t.Colonnes;
        t.Ecrit(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                ligne, col);
        verifie(t.Cellule(ligne, col).size() == static_cast<qsizetype>(size));
        TableauAnsiString v;
        v.Charge_Texte(t.Octets_Fichier());
        verifie(toutes(v) == gardees(t));
    }
    return 0;
}
