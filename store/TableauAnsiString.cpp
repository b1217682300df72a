#include "store/TableauAnsiString.h"

#include "store/Erreurs.h"
#include "store/Horloge.h"
#include "store/Texte.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vantrel {

namespace {

bool commence(QByteArrayView octets, const char* bom, int n) {
    return octets.size() >= n && std::memcmp(octets.data(), bom, static_cast<size_t>(n)) == 0;
}

bool commence_par_bom(QByteArrayView octets) {
    return commence(octets, "\xEF\xBB\xBF", 3) || commence(octets, "\xFF\xFE", 2) ||
           commence(octets, "\xFE\xFF", 2);
}

// Bytes of a file announcing its encoding with a BOM, brought to Windows-1252.
QByteArray sans_bom(QByteArrayView octets, bool& converti) {
    converti = true;
    if (commence(octets, "\xEF\xBB\xBF", 3))
        return Vers_Ansi(QString::fromUtf8(octets.sliced(3)));
    if (commence(octets, "\xFF\xFE", 2)) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return Vers_Ansi(d.decode(octets.sliced(2)));
    }
    if (commence(octets, "\xFE\xFF", 2)) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return Vers_Ansi(d.decode(octets.sliced(2)));
    }
    converti = false;
    return {};
}

} // namespace

void TableauAnsiString::Rangee_::pose(int c, QByteArrayView v) {
    const uint32_t d = debut(c);
    const uint32_t ancien = fin[c] - d;
    std::string nouveau(v.data(), static_cast<size_t>(v.size()));
    // A TAB or line break would split the row in the file.
    for (char& ch : nouveau)
        if (ch == '\t' || ch == '\r' || ch == '\n')
            ch = ' ';
    texte.replace(d, ancien, nouveau);
    const int64_t delta = static_cast<int64_t>(nouveau.size()) - ancien;
    for (int k = c; k < Colonnes_Table; ++k)
        fin[k] = static_cast<uint32_t>(fin[k] + delta);
}

TableauAnsiString::Rangee_ TableauAnsiString::depuis(const Ligne& cellules) {
    Rangee_ r;
    r.texte.clear();
    size_t total = Colonnes_Table - 1;
    for (const auto& c : cellules)
        total += static_cast<size_t>(c.size());
    r.texte.reserve(total);
    for (int c = 0; c < Colonnes_Table; ++c) {
        if (c)
            r.texte.push_back('\t');
        for (char ch : cellules[c])
            r.texte.push_back(ch == '\t' || ch == '\r' || ch == '\n' ? ' ' : ch);
        r.fin[c] = static_cast<uint32_t>(r.texte.size());
    }
    return r;
}

void TableauAnsiString::verifie_place(int64_t ajout) const {
    // Rows are counted with an int: the only limit left, far beyond any memory here.
    if (static_cast<int64_t>(Nombre()) + ajout > Lignes_Limite)
        throw ErreurCapacite(
            QStringLiteral("%1: a table holds at most %2 rows; further rows refused")
                .arg(Fichier.isEmpty() ? QStringLiteral("table") : Fichier)
                .arg(Lignes_Limite)
                .toStdString());
}

void TableauAnsiString::etend_jusqua(int ligne) {
    if (ligne < Nombre())
        return;
    verifie_place(static_cast<int64_t>(ligne) - Nombre() + 1);
    const int avant = Nombre();
    lignes_.resize(static_cast<size_t>(ligne) + 1);
    Lignes_Ajoutees(avant);
}

void TableauAnsiString::Vide() {
    lignes_.clear();
    Table_Changee();
}

void TableauAnsiString::Charge(const QString& chemin) {
    Fichier = chemin;
    Vide();
    QFile f(chemin);
    if (!f.exists())
        return;
    try {
        // Read, never mapped: a file shortened by another program while it is read must
        // end as a short read, not as a bus error.
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw ErreurFichier(chemin, f.errorString());
        const auto lis = [&](char* dans, qint64 n) {
            const qint64 lu = f.read(dans, n);
            if (lu < 0)
                throw ErreurFichier(chemin, f.errorString());
            return lu;
        };
        constexpr qint64 Morceau = 1 << 20;
        QByteArray tampon(Morceau, Qt::Uninitialized);
        qint64 garde = 0; // the start of a line whose end is not read yet
        bool premier = true;
        for (;;) {
            if (garde == tampon.size())
                tampon.resize(tampon.size() * 2); // a line longer than the buffer
            const qint64 lu = lis(tampon.data() + garde, tampon.size() - garde);
            const qint64 plein = garde + lu;
            if (premier && commence_par_bom(QByteArrayView(tampon.constData(), plein))) {
                // Announced encodings are converted as a whole text.
                tampon.truncate(plein);
                for (qint64 n = lu; n > 0;) {
                    const qsizetype avant = tampon.size();
                    tampon.resize(avant + Morceau);
                    n = lis(tampon.data() + avant, Morceau);
                    tampon.truncate(avant + n);
                }
                Charge_Texte(tampon);
                break;
            }
            premier = false;
            const char* debut = tampon.constData();
            const int avant = Nombre();
            const char* reste = coupe_lignes(debut, debut + plein, lu == 0);
            // Told while the new rows are still in the cache.
            if (Nombre() > avant)
                Lignes_Ajoutees(avant);
            if (lu == 0)
                break;
            garde = debut + plein - reste;
            std::memmove(tampon.data(), reste, static_cast<size_t>(garde));
        }
    } catch (...) {
        // A table that could not be read must never be written back over the file.
        Vide();
        Fichier.clear();
        throw;
    }
    Vers_Liste();
}

void TableauAnsiString::Charge_Texte(QByteArrayView octets) {
    Vide();
    bool converti = false;
    const QByteArray texte = sans_bom(octets, converti);
    const QByteArrayView src = converti ? QByteArrayView(texte) : octets;
    const char* p = src.data();
    const char* const fin = p + src.size();
    coupe_lignes(p, fin, true);
    if (Nombre() > 0)
        Lignes_Ajoutees(0);
}

const char* TableauAnsiString::coupe_lignes(const char* p, const char* const fin, bool dernier) {
    while (p < fin) {
        // One pass over the line: its end, and the ends of its first ten fields.
        Rangee_ r;
        int c = 0;
        const char* coupe = nullptr; // the TAB after the tenth field, when there is one
        const char* e = p;
        for (; e < fin && *e != '\n' && *e != '\r'; ++e) {
            if (*e == '\t' && !coupe) {
                r.fin[c++] = static_cast<uint32_t>(e - p);
                if (c == Colonnes_Table)
                    coupe = e; // fields past the tenth have no cell to go to: dropped
            }
        }
        // A line cut by the end of the buffer waits for the rest of it. A CR LF split
        // between two reads gives an empty line, which makes no row anyway.
        if (e == fin && !dernier)
            return p;
        if (e > p) {
            verifie_place(1);
            if (coupe) {
                r.texte.assign(p, coupe);
            } else {
                r.fin[c++] = static_cast<uint32_t>(e - p);
                // Rows keep their nine TABs, so that saving is a plain copy.
                r.texte.reserve(static_cast<size_t>(e - p) + Colonnes_Table - c);
                r.texte.assign(p, e);
                for (; c < Colonnes_Table; ++c) {
                    r.texte.push_back('\t');
                    r.fin[c] = static_cast<uint32_t>(r.texte.size());
                }
            }
            lignes_.push_back(std::move(r));
        }
        p = e + 1;
    }
    return fin;
}

QByteArray TableauAnsiString::Assemble(QByteArrayView fin_ligne, int debut, int fin) const {
    fin = std::min(fin, Nombre());
    QByteArray out;
    size_t total = 0;
    for (int i = debut; i < fin; ++i)
        total +=
            lignes_[static_cast<size_t>(i)].texte.size() + static_cast<size_t>(fin_ligne.size());
    out.reserve(static_cast<qsizetype>(total));
    for (int i = debut; i < fin; ++i) {
        const Rangee_& r = lignes_[static_cast<size_t>(i)];
        if (r.fin[0] == 0)
            continue;
        out.append(r.texte.data(), static_cast<qsizetype>(r.texte.size()));
        out.append(fin_ligne);
    }
    return out;
}

QByteArray TableauAnsiString::Vers_Texte() const {
    return Assemble("\r", 0, Nombre());
}

void TableauAnsiString::Vers_Liste() const {
    if (Liste)
        Liste(Vers_Texte());
}

void TableauAnsiString::Sauve() const {
    if (!Sauve_Auto)
        return;
    Vers_Liste();
    Sauve_Vers(Fichier);
}

void TableauAnsiString::Sauve_Vers(const QString& chemin) const {
    Ecriture_Groupee groupe;
    Ecrit_Dans(groupe.Ouvre(chemin));
    groupe.Valide();
}

void TableauAnsiString::Sauve(Ecriture_Groupee& groupe) const {
    if (!Sauve_Auto)
        return;
    Vers_Liste();
    if (Fichier.isEmpty())
        throw ErreurFichier(QStringLiteral("(no file)"),
                            QStringLiteral("the table was never loaded from a file"));
    Ecrit_Dans(groupe.Ouvre(Fichier));
}

void TableauAnsiString::Ecrit_Dans(Ecriture_Groupee::Temporaire& f) const {
    int premiere = 0;
    while (premiere < Nombre() && lignes_[static_cast<size_t>(premiere)].fin[0] == 0)
        ++premiere;
    if (premiere == Nombre() || commence_par_bom(lignes_[static_cast<size_t>(premiere)].texte)) {
        f.Ecrit(Octets_Fichier());
        return;
    }
    // Written in slices: the whole text of a large table is never held at once.
    constexpr int Tranche = 8192;
    for (int i = 0; i < Nombre(); i += Tranche)
        f.Ecrit(Assemble("\r\n", i, i + Tranche));
}

QByteArray TableauAnsiString::Octets_Fichier() const {
    QByteArray octets = Assemble("\r\n", 0, Nombre());
    // Text that happens to begin like a byte-order mark would be read back in another
    // encoding: announce its real one instead.
    if (commence_par_bom(octets)) {
        QByteArray utf8("\xEF\xBB\xBF");
        utf8 += Vers_Unicode(octets).toUtf8();
        return utf8;
    }
    return octets;
}

QByteArray TableauAnsiString::Lit(int ligne, int colonne) const {
    return Cellule(ligne, colonne).toByteArray();
}

void TableauAnsiString::Ecrit(QByteArrayView valeur, int ligne, int colonne) {
    if (ligne < 0 || colonne < 0 || colonne >= Colonnes_Table)
        return;
    etend_jusqua(ligne);
    lignes_[static_cast<size_t>(ligne)].pose(colonne, valeur);
    Ligne_Changee(ligne, colonne);
}

void TableauAnsiString::Ajoute(const Ligne& cellules) {
    verifie_place(1);
    lignes_.push_back(depuis(cellules));
    Lignes_Ajoutees(Nombre() - 1);
}

void TableauAnsiString::Remplace(const Ligne& cellules, int ligne) {
    if (ligne < 0)
        return;
    etend_jusqua(ligne);
    lignes_[static_cast<size_t>(ligne)] = depuis(cellules);
    Ligne_Changee(ligne, -1);
}

Ligne TableauAnsiString::Rangee(int ligne) const {
    Ligne l;
    for (int c = 0; c < Colonnes_Table; ++c)
        l[c] = Lit(ligne, c);
    return l;
}

int TableauAnsiString::Cherche(
    std::initializer_list<std::pair<int, QByteArrayView>> criteres) const {
    for (int i = Nombre() - 1; i >= 0; --i) {
        const Rangee_& r = lignes_[static_cast<size_t>(i)];
        bool ok = true;
        for (const auto& [col, val] : criteres) {
            if (col < 0 || col >= Colonnes_Table || !Egal_Sans_Casse(r.cellule(col), val)) {
                ok = false;
                break;
            }
        }
        if (ok)
            return i;
    }
    return Aucune;
}

void TableauAnsiString::Efface_Ligne(int ligne, int derniere) {
    if (ligne < 0 || ligne >= Nombre())
        return;
    for (int c = 0; c <= derniere && c < Colonnes_Table; ++c)
        lignes_[static_cast<size_t>(ligne)].pose(c, {});
    Ligne_Changee(ligne, -1);
}

void TableauAnsiString::Echange(int a, int b) {
    if (a < 0 || b < 0 || a >= Nombre() || b >= Nombre())
        return;
    std::swap(lignes_[static_cast<size_t>(a)], lignes_[static_cast<size_t>(b)]);
    Table_Changee();
}

QByteArray TableauAnsiString::Date_Jour() {
    return Horloge::Aujourdhui().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
}

} // namespace vantrel
