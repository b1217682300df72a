#include "store/TableauAnsiString.h"

#include "store/Erreurs.h"
#include "store/Horloge.h"
#include "store/Texte.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// The text of an empty row: its nine TABs.
constexpr char Tabulations[] = "\t\t\t\t\t\t\t\t\t";

// Written rows share buffers of this size; a longer row gets one of its own.
constexpr size_t Tampon_Ecrit = 64 << 10;

constexpr size_t Grande_Page = 2 << 20;

// A TAB or line break would split the row in the file.
void copie_propre(char* dans, QByteArrayView v) {
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char ch = v[i];
        dans[i] = ch == '\t' || ch == '\r' || ch == '\n' ? ' ' : ch;
    }
}

} // namespace

TableauAnsiString::Rangee_ TableauAnsiString::rangee_vide() {
    return {Tabulations, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
}

char* TableauAnsiString::tampon(size_t n) {
    void* p = nullptr;
#if defined(MADV_HUGEPAGE)
    // The pieces of a large file are whole large pages: a first load into fresh memory then
    // takes one page fault for 2 MB instead of 512.
    if (n % Grande_Page == 0) {
        p = std::aligned_alloc(Grande_Page, n);
        if (p)
            ::madvise(p, n, MADV_HUGEPAGE);
    } else
#endif
        p = std::malloc(n);
    if (!p)
        throw std::bad_alloc();
    tampons_.emplace_back(static_cast<char*>(p));
    return tampons_.back().get();
}

char* TableauAnsiString::place(size_t n) {
    if (n > Tampon_Ecrit / 4)
        return tampon(n);
    if (libre_.reste < n) {
        libre_.debut = tampon(Tampon_Ecrit);
        libre_.reste = Tampon_Ecrit;
    }
    char* p = libre_.debut;
    libre_.debut += n;
    libre_.reste -= n;
    return p;
}

char* TableauAnsiString::place_pour(Rangee_& r, size_t n) {
    // Every row's text is its own, but for the shared text of empty rows.
    if (n <= r.longueur() && r.texte != Tabulations)
        return const_cast<char*>(r.texte);
    return place(n);
}

void TableauAnsiString::pose(Rangee_& r, int c, QByteArrayView v) {
    const uint32_t d = r.debut(c);
    const uint32_t ancien = r.fin[c] - d;
    const uint32_t n = static_cast<uint32_t>(v.size());
    // The same bytes: nothing to write (cells never hold a TAB or line break).
    if (n == ancien && (n == 0 || std::memcmp(v.data(), r.texte + d, n) == 0))
        return;
    // The value may be a view of this very row: copied first when it is.
    QVarLengthArray<char, 256> copie;
    if (v.data() < r.texte + r.longueur() && v.data() + v.size() > r.texte) {
        copie.append(v.data(), v.size());
        v = QByteArrayView(copie.constData(), copie.size());
    }
    const uint32_t longueur = r.longueur() - ancien + n;
    char* dans = place_pour(r, longueur);
    const uint32_t suite = r.longueur() - r.fin[c];
    if (dans == r.texte) {
        std::memmove(dans + d + n, dans + r.fin[c], suite);
    } else {
        std::memcpy(dans, r.texte, d);
        std::memcpy(dans + d + n, r.texte + r.fin[c], suite);
    }
    copie_propre(dans + d, v);
    r.texte = dans;
    const int64_t delta = static_cast<int64_t>(n) - ancien;
    for (int k = c; k < Colonnes_Table; ++k)
        r.fin[k] = static_cast<uint32_t>(r.fin[k] + delta);
}

void TableauAnsiString::remplit(Rangee_& r, const Ligne& cellules) {
    size_t total = Colonnes_Table - 1;
    for (const auto& c : cellules)
        total += static_cast<size_t>(c.size());
    // Built aside: the cells may be views of the row they replace.
    QVarLengthArray<char, 512> texte(static_cast<qsizetype>(total));
    std::array<uint32_t, Colonnes_Table> fin;
    size_t p = 0;
    for (int c = 0; c < Colonnes_Table; ++c) {
        if (c)
            texte[static_cast<qsizetype>(p++)] = '\t';
        copie_propre(texte.data() + p, cellules[c]);
        p += static_cast<size_t>(cellules[c].size());
        fin[c] = static_cast<uint32_t>(p);
    }
    char* dans = place_pour(r, total);
    std::memcpy(dans, texte.constData(), total);
    r.texte = dans;
    r.fin = fin;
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
    tampons_.clear();
    libre_ = {};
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
        // The rows keep the bytes read: pieces of 2 MB, sized to the file when it is smaller
        // (one byte more, so that its end is seen without another piece).
        constexpr qint64 Morceau = Grande_Page;
        const qint64 taille = f.size();
        qint64 total = 0;
        const auto mesure = [&](qint64 garde) {
            const qint64 besoin = garde + std::clamp(taille - total + 1, qint64(4096), Morceau);
            return garde < Morceau / 2 ? std::min(besoin, Morceau) : besoin;
        };
        qint64 capacite = mesure(0);
        char* morceau = tampon(static_cast<size_t>(capacite));
        qint64 garde = 0; // the start of a line whose end is not read yet
        bool premier = true;
        for (;;) {
            qint64 plein = garde;
            bool fini = false;
            while (plein < capacite && !fini) {
                const qint64 lu = lis(morceau + plein, capacite - plein);
                fini = lu == 0;
                plein += lu;
                total += lu;
            }
            if (premier && commence_par_bom(QByteArrayView(morceau, plein))) {
                // Announced encodings are converted as a whole text.
                QByteArray tout(morceau, plein);
                for (qint64 n = 1; n > 0 && !fini;) {
                    const qsizetype avant = tout.size();
                    tout.resize(avant + Morceau);
                    n = lis(tout.data() + avant, Morceau);
                    tout.truncate(avant + n);
                }
                Charge_Texte(tout);
                break;
            }
            premier = false;
            const int avant = Nombre();
            char* const reste = coupe_lignes(morceau, morceau + plein, fini);
            // Told while the new rows are still in the cache.
            if (Nombre() > avant)
                Lignes_Ajoutees(avant);
            if (fini)
                break;
            // The line begun at the end goes on in the next piece (twice as large when that
            // line fills the whole piece); a piece no row holds is given back.
            garde = morceau + plein - reste;
            const qint64 suivante = garde == capacite ? capacite * 2 : mesure(garde);
            char* const suivant = tampon(static_cast<size_t>(suivante));
            std::memcpy(suivant, reste, static_cast<size_t>(garde));
            if (Nombre() == avant)
                tampons_.erase(tampons_.end() - 2);
            morceau = suivant;
            capacite = suivante;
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
    if (src.isEmpty())
        return;
    char* p = tampon(static_cast<size_t>(src.size()));
    std::memcpy(p, src.data(), static_cast<size_t>(src.size()));
    coupe_lignes(p, p + src.size(), true);
    if (Nombre() > 0)
        Lignes_Ajoutees(0);
}

char* TableauAnsiString::coupe_lignes(char* p, char* const fin, bool dernier) {
    // One pass over the bytes: each line's end, and the ends of its first ten fields.
    char* debut = p; // of the line being cut
    Rangee_ r{debut, {}};
    int c = 0; // its fields ended so far, at most ten
    const auto ligne = [&](char* e) {
        if (e > debut) {
            verifie_place(1);
            // Past the tenth field's end, the fields have no cell to go to: dropped.
            if (c < Colonnes_Table) {
                r.fin[c++] = static_cast<uint32_t>(e - debut);
                if (c < Colonnes_Table) {
                    // Rows keep their nine TABs, so that saving is a plain copy: a line of
                    // fewer fields is copied with the TABs it lacks.
                    const size_t n = static_cast<size_t>(e - debut) + Colonnes_Table - c;
                    char* dans = place(n);
                    std::memcpy(dans, debut, static_cast<size_t>(e - debut));
                    std::memset(dans + (e - debut), '\t', static_cast<size_t>(Colonnes_Table - c));
                    for (; c < Colonnes_Table; ++c)
                        r.fin[c] = r.fin[c - 1] + 1;
                    r.texte = dans;
                }
            }
            lignes_.push_back(r);
        }
        debut = e + 1;
        r.texte = debut;
        c = 0;
    };
    // Every byte that cuts is a control character below 14: those are found 16 at a time
    // and then told apart.
    const auto coupe = [&](char* e) {
        if (*e == '\t') {
            if (c < Colonnes_Table)
                r.fin[c++] = static_cast<uint32_t>(e - debut);
        } else if (*e == '\n' || *e == '\r') {
            ligne(e);
        }
    };
    char* q = p;
#if defined(__SSE2__)
    const __m128i borne = _mm_set1_epi8(13);
    for (; fin - q >= 16; q += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        auto m =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, borne), v)));
        for (; m; m &= m - 1)
            coupe(q + std::countr_zero(m));
    }
#endif
    for (; q < fin; ++q)
        if (static_cast<unsigned char>(*q) <= 13)
            coupe(q);
    // A line cut by the end of the buffer waits for the rest of it. A CR LF split
    // between two reads gives an empty line, which makes no row anyway.
    if (!dernier)
        return debut;
    if (debut < fin)
        ligne(fin);
    return fin;
}

QByteArray TableauAnsiString::Assemble(QByteArrayView fin_ligne, int debut, int fin) const {
    fin = std::min(fin, Nombre());
    QByteArray out;
    size_t total = 0;
    for (int i = debut; i < fin; ++i)
        total += lignes_[static_cast<size_t>(i)].longueur() + static_cast<size_t>(fin_ligne.size());
    out.resize(static_cast<qsizetype>(total));
    char* o = out.data();
    for (int i = debut; i < fin; ++i) {
        const Rangee_& r = lignes_[static_cast<size_t>(i)];
        if (r.fin[0] == 0)
            continue;
        std::memcpy(o, r.texte, r.longueur());
        o += r.longueur();
        std::memcpy(o, fin_ligne.data(), static_cast<size_t>(fin_ligne.size()));
        o += fin_ligne.size();
    }
    out.truncate(o - out.constData());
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
    if (premiere == Nombre() || commence_par_bom(lignes_[static_cast<size_t>(premiere)].vue())) {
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
    pose(lignes_[static_cast<size_t>(ligne)], colonne, valeur);
    Ligne_Changee(ligne, colonne);
}

void TableauAnsiString::Ajoute(const Ligne& cellules) {
    verifie_place(1);
    Rangee_ r = rangee_vide();
    remplit(r, cellules);
    lignes_.push_back(r);
    Lignes_Ajoutees(Nombre() - 1);
}

void TableauAnsiString::Remplace(const Ligne& cellules, int ligne) {
    if (ligne < 0)
        return;
    etend_jusqua(ligne);
    remplit(lignes_[static_cast<size_t>(ligne)], cellules);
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
        pose(lignes_[static_cast<size_t>(ligne)], c, {});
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
