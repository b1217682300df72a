#pragma once
// The in-memory form of every data file: rows of exactly 10 Windows-1252 cells,
// loaded whole, searched from the last row backwards, written back whole.
#include "store/Ecriture_Groupee.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

constexpr int Colonnes_Table = 10;
// Tables grow with memory; only the row count's type bounds them.
constexpr int Lignes_Limite = std::numeric_limits<int>::max();
constexpr int Aucune = -1; // "none" row index

using Ligne = std::array<QByteArray, Colonnes_Table>;

class TableauAnsiString {
public:
    TableauAnsiString() = default;
    virtual ~TableauAnsiString() = default;
    TableauAnsiString(const TableauAnsiString&) = delete;
    TableauAnsiString& operator=(const TableauAnsiString&) = delete;
    TableauAnsiString(TableauAnsiString&&) = default;
    TableauAnsiString& operator=(TableauAnsiString&&) = default;

    int Nombre() const { return static_cast<int>(lignes_.size()); }
    static constexpr int Colonnes = Colonnes_Table;
    QString Fichier;
    bool Sauve_Auto = true;
    // Stands in for a bound memo: receives the text at each Vers_Liste.
    std::function<void(const QByteArray&)> Liste;

    // Missing file: empty table, no error. Other failures throw ErreurFichier. The file is
    // read as it is at that moment: one shortened meanwhile gives the rows read.
    void Charge(const QString& chemin);
    // Cuts file bytes into rows (BOMs, CR/LF/CRLF, blank lines, >10 fields).
    void Charge_Texte(QByteArrayView octets);
    QByteArray Vers_Texte() const;
    void Vers_Liste() const;
    // Atomic write of the whole table; throws ErreurFichier, file and table unchanged.
    void Sauve() const;
    void Sauve_Vers(const QString& chemin) const;
    // Sauve into a group of files replaced together (when Sauve_Auto is set).
    void Sauve(Ecriture_Groupee& groupe) const;
    // The exact bytes Sauve writes: CR LF line ends, Windows-1252 (UTF-8 with its mark in
    // the rare case where the text itself begins like a byte-order mark).
    QByteArray Octets_Fichier() const;

    QByteArray Lit(int ligne, int colonne) const;
    // Zero-copy read; valid until the row changes.
    QByteArrayView Cellule(int ligne, int colonne) const {
        if (ligne < 0 || ligne >= Nombre() || colonne < 0 || colonne >= Colonnes_Table)
            return {};
        return lignes_[static_cast<size_t>(ligne)].cellule(colonne);
    }
    // The cells of one row with the row looked up once, for passes that read several cells
    // of many rows. Rows 0..Nombre()-1 only; valid until the row changes.
    class Cellules_Rangee {
    public:
        QByteArrayView operator[](int c) const {
            const uint32_t d = c == 0 ? 0 : fin_[c - 1] + 1;
            return QByteArrayView(texte_ + d, fin_[c] - d);
        }

    private:
        friend class TableauAnsiString;
        Cellules_Rangee(const char* texte, const uint32_t* fin) : texte_(texte), fin_(fin) {}
        const char* texte_;
        const uint32_t* fin_;
    };
    Cellules_Rangee Cellules(int ligne) const {
        const Rangee_& r = lignes_[static_cast<size_t>(ligne)];
        return Cellules_Rangee(r.texte, r.fin.data());
    }
    void Ecrit(QByteArrayView valeur, int ligne, int colonne);
    void Ajoute(const Ligne& cellules);
    void Remplace(const Ligne& cellules, int ligne);
    Ligne Rangee(int ligne) const;
    // Latest row whose cells equal the given values, case-insensitive; Aucune when none.
    int Cherche(std::initializer_list<std::pair<int, QByteArrayView>> criteres) const;
    int Cherche(int c1, QByteArrayView v1) const { return Cherche({{c1, v1}}); }
    int Cherche(int c1, QByteArrayView v1, int c2, QByteArrayView v2) const {
        return Cherche({{c1, v1}, {c2, v2}});
    }
    int Cherche(int c1, QByteArrayView v1, int c2, QByteArrayView v2, int c3,
                QByteArrayView v3) const {
        return Cherche({{c1, v1}, {c2, v2}, {c3, v3}});
    }
    // The deletion convention: empties cells 0..derniere; the row stays until next load.
    void Efface_Ligne(int ligne, int derniere = 0);
    void Echange(int a, int b);
    void Vide();

    static QByteArray Date_Jour();

protected:
    // Told of each change, so that a table can keep an index of its rows current.
    // Rows premiere..Nombre()-1 were appended (by Ajoute, a load, a write past the end).
    virtual void Lignes_Ajoutees(int premiere) { (void)premiere; }
    // Cells of a row were written; colonne -1: any of them.
    virtual void Ligne_Changee(int ligne, int colonne) { (void)ligne, (void)colonne; }
    // Emptied, or rows swapped.
    virtual void Table_Changee() {}

private:
    // A row: its ten cells joined by TABs, as the file line is written, with each cell's end
    // offset. The text lies in one of the table's buffers: the bytes read from the file, cut
    // in place, or the buffer of rows written since. A row that changes is rewritten where it
    // is when it does not grow, else written anew after the others: its old text stays until
    // the table is emptied, and no buffer ever moves, so the views of other rows stay valid.
    struct Rangee_ {
        const char* texte;
        std::array<uint32_t, Colonnes_Table> fin;
        uint32_t debut(int c) const { return c == 0 ? 0 : fin[c - 1] + 1; }
        uint32_t longueur() const { return fin[Colonnes_Table - 1]; }
        QByteArrayView cellule(int c) const {
            const uint32_t d = debut(c);
            return QByteArrayView(texte + d, fin[c] - d);
        }
        QByteArrayView vue() const { return QByteArrayView(texte, longueur()); }
    };
    static Rangee_ rangee_vide();
    void verifie_place(int64_t ajout) const;
    void etend_jusqua(int ligne);
    // Room for n bytes of row text that nothing else uses.
    char* place(size_t n);
    // A buffer of the table of n bytes, kept until the table is emptied.
    char* tampon(size_t n);
    // Where row r's text of n bytes is written: its own place when it does not grow.
    char* place_pour(Rangee_& r, size_t n);
    void pose(Rangee_& r, int c, QByteArrayView v);
    void remplit(Rangee_& r, const Ligne& cellules);
    // Appends the rows of the lines in [p, fin), cut in place; unless dernier, a line without
    // its end is left for the next read. Returns where the unread part begins.
    char* coupe_lignes(char* p, char* fin, bool dernier);
    void Ecrit_Dans(Ecriture_Groupee::Temporaire& f) const;
    // Rows debut..fin-1 (deleted ones left out), each followed by fin_ligne.
    QByteArray Assemble(QByteArrayView fin_ligne, int debut, int fin) const;

    // Rows in blocks of fixed size: a table that grows never copies its rows nor holds
    // twice their room, as a doubling array does for a moment with a large history.
    class Rangees_ {
    public:
        static constexpr size_t Bloc = 1024;
        size_t size() const { return n_; }
        Rangee_& operator[](size_t i) { return blocs_[i / Bloc][i % Bloc]; }
        const Rangee_& operator[](size_t i) const { return blocs_[i / Bloc][i % Bloc]; }
        void push_back(const Rangee_& r) {
            if (n_ == blocs_.size() * Bloc)
                blocs_.push_back(std::make_unique_for_overwrite<Rangee_[]>(Bloc));
            (*this)[n_++] = r;
        }
        // New rows are empty ones.
        void resize(size_t n) {
            while (n_ < n)
                push_back(rangee_vide());
            n_ = n;
        }
        void clear() {
            std::vector<std::unique_ptr<Rangee_[]>>().swap(blocs_);
            n_ = 0;
        }
        Rangees_() = default;
        Rangees_(Rangees_&& r) noexcept : blocs_(std::move(r.blocs_)), n_(std::exchange(r.n_, 0)) {}
        Rangees_& operator=(Rangees_&& r) noexcept {
            blocs_ = std::move(r.blocs_);
            n_ = std::exchange(r.n_, 0);
            return *this;
        }

    private:
        std::vector<std::unique_ptr<Rangee_[]>> blocs_;
        size_t n_ = 0;
    };
    Rangees_ lignes_;
    struct Libere {
        void operator()(char* p) const { std::free(p); }
    };
    std::vector<std::unique_ptr<char, Libere>> tampons_;
    // The free end of the buffer of written rows; a table moved from keeps none of it.
    struct Libre_ {
        char* debut = nullptr;
        size_t reste = 0;
        Libre_() = default;
        Libre_(Libre_&& l) noexcept
            : debut(std::exchange(l.debut, nullptr)), reste(std::exchange(l.reste, 0)) {}
        Libre_& operator=(Libre_&& l) noexcept {
            debut = std::exchange(l.debut, nullptr);
            reste = std::exchange(l.reste, 0);
            return *this;
        }
    };
    Libre_ libre_;
};

} // namespace vantrel
