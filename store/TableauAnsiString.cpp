#include "TableauAnsiString.h"

#include "Erreurs.h"
#include "Horloge.h"
#include "Texte.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/mman.h>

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

void TableauAnsiString::verifie_place(int ajout) const {
    if (Nombre() + ajout > Lignes_Max)
        throw ErreurCapacite(QStringLiteral("%1: a table holds at most %2 rows; row %3 refused")
                                 .arg(Fichier.isEmpty() ? QStringLiteral("table") : Fichier)
                                 .arg(Lignes_Max)
                                 .arg(Lignes_Max + 1)
                                 .toStdString());
}

void TableauAnsiString::etend_jusqua(int ligne) {
    if (ligne < Nombre())
        return;
    verifie_place(ligne - Nombre() + 1);
    lignes_.resize(static_cast<size_t>(ligne) + 1);
}

void TableauAnsiString::Vide() {
    std::vector<Rangee_>().swap(lignes_);
}

void TableauAnsiString::Charge(const QString& chemin) {
    Fichier = chemin;
    Vide();
    QFile f(chemin);
    if (!f.exists())
        return;
    try {
        if (!f.open(QIODevice::ReadOnly))
            throw ErreurFichier(chemin, f.errorString());
        // Mapping the file with its pages read ahead costs far less than copying it.
        const qint64 taille = f.size();
        void* vue = taille > 0 && !f.isSequential()
                        ? ::mmap(nullptr, static_cast<size_t>(taille), PROT_READ,
                                 MAP_PRIVATE | MAP_POPULATE, f.handle(), 0)
                        : MAP_FAILED;
        if (vue != MAP_FAILED) {
            struct Libere {
                void* p;
                size_t n;
                ~Libere() { ::munmap(p, n); }
            } libere{vue, static_cast<size_t>(taille)};
            Charge_Texte(QByteArrayView(static_cast<const char*>(vue), taille));
        } else {
            const QByteArray octets = f.readAll();
            if (f.error() != QFileDevice::NoError)
                throw ErreurFichier(chemin, f.errorString());
            Charge_Texte(octets);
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

    // Counting first keeps the row array to one allocation.
    qsizetype estime = std::count(p, fin, '\n');
    if (estime == 0)
        estime = std::count(p, fin, '\r');
    lignes_.reserve(static_cast<size_t>(std::min<qsizetype>(estime + 1, Lignes_Max)));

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
    if (chemin.isEmpty())
        throw ErreurFichier(QStringLiteral("(no file)"),
                            QStringLiteral("the table was never loaded from a file"));
    // The rename of QSaveFile would replace a file the user marked read-only, even as root.
    const QFileInfo info(chemin);
    if (info.isFile() && !(info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                                 QFileDevice::WriteOther)))
        throw ErreurFichier(chemin, qt_error_string(EACCES));
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        throw ErreurFichier(chemin, f.errorString());
    const auto ecrit = [&](const QByteArray& octets) {
        // A full disk can first show as a short write without an error: write the rest
        // until the system reports why it cannot.
        qint64 fait = 0;
        while (fait < octets.size()) {
            const qint64 n = f.write(octets.constData() + fait, octets.size() - fait);
            if (n <= 0)
                break;
            fait += n;
        }
        if (fait < octets.size() || !f.flush()) {
            const QString msg = f.errorString();
            f.cancelWriting();
            throw ErreurFichier(chemin, msg);
        }
    };
    const auto premiere = std::find_if(lignes_.begin(), lignes_.end(),
                                       [](const Rangee_& r) { return r.fin[0] != 0; });
    if (premiere == lignes_.end() || commence_par_bom(premiere->texte)) {
        ecrit(Octets_Fichier());
    } else {
        // Written in slices: the whole text of a large table is never held at once.
        constexpr int Tranche = 8192;
        for (int i = 0; i < Nombre(); i += Tranche)
            ecrit(Assemble("\r\n", i, i + Tranche));
    }
    if (!f.commit())
        throw ErreurFichier(chemin, f.errorString());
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

QByteArrayView TableauAnsiString::Cellule(int ligne, int colonne) const {
    if (ligne < 0 || ligne >= Nombre() || colonne < 0 || colonne >= Colonnes_Table)
        return {};
    return lignes_[static_cast<size_t>(ligne)].cellule(colonne);
}

void TableauAnsiString::Ecrit(QByteArrayView valeur, int ligne, int colonne) {
    if (ligne < 0 || colonne < 0 || colonne >= Colonnes_Table)
        return;
    etend_jusqua(ligne);
    lignes_[static_cast<size_t>(ligne)].pose(colonne, valeur);
}

void TableauAnsiString::Ajoute(const Ligne& cellules) {
    verifie_place(1);
    lignes_.push_back(depuis(cellules));
}

void TableauAnsiString::Remplace(const Ligne& cellules, int ligne) {
    if (ligne < 0)
        return;
    etend_jusqua(ligne);
    lignes_[static_cast<size_t>(ligne)] = depuis(cellules);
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
}

void TableauAnsiString::Echange(int a, int b) {
    if (a < 0 || b < 0 || a >= Nombre() || b >= Nombre())
        return;
    std::swap(lignes_[static_cast<size_t>(a)], lignes_[static_cast<size_t>(b)]);
}

QByteArray TableauAnsiString::Date_Jour() {
    return Horloge::Aujourdhui().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
}

} // namespace vantrel
