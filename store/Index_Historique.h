#pragma once
// Where each site's records sit in the position history, with what the statistics read of
// each record already decoded (its day as a number, keyword, address, position, visits): the
// statistics reach the rows of one site and one interval without reading the others and
// without reading a cell twice. Kept by the history table itself.
//
// Memory: 20 bytes an indexed row, 4 more for every row (its list) and 4 for every tenth row
// (the samples), plus one copy of each distinct keyword and address.
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace vantrel {

class TableauAnsiString;

class Index_Historique {
public:
    // The day of a record: its Julian day when cell 0 is a "dd/mm/yyyy" date, else one of:
    static constexpr int32_t Illisible = -1; // a date cell that is not a date
    static constexpr int32_t Effacee = -2;   // deleted (date and keyword empty): read by no one
    // A sample whose keyword cell is empty: the window's sampling passes over it.
    static constexpr int32_t Sans_Mot = -3;
    // A position or visit count that does not fit the entry: read the cell.
    static constexpr int16_t Hors_Borne = INT16_MIN;
    // The address id of an empty cell.
    static constexpr int32_t Sans_Url = 0;

    struct Entree {
        int32_t ligne;
        int32_t jour;
        int32_t mot;      // id of cell 2's exact bytes
        int32_t url;      // id of cell 6's exact bytes, Sans_Url when empty
        int16_t position; // cell 1 read as a number (0 when it is not one), or Hors_Borne
        int16_t visites;  // cell 7 read as a number (-1 when it is not one), or Hors_Borne
    };

    void Vide();
    void Reconstruit(const TableauAnsiString& t);
    // Rows premiere..t.Nombre()-1 were appended.
    void Ajoute(const TableauAnsiString& t, int premiere);
    // A cell of an indexed row that the index reads may have changed.
    void Change(const TableauAnsiString& t, int ligne);

    int Nombre() const { return static_cast<int>(site_de_.size()); }
    // The rows whose cell 3 is exactly `site`, in row order (deleted rows may stay listed,
    // with the day Effacee).
    std::span<const Entree> Lignes(QByteArrayView site) const;
    // The day of rows 0, 10, 20..., or Sans_Mot.
    const std::vector<int32_t>& Echantillons() const { return echantillons_; }
    // Whether no sample is Illisible and the days of the others never go down, as when rows
    // are written day after day: a search then finds the first sample of a day. May say no
    // for samples that are in order (a changed sample row is not checked against the rest).
    bool Echantillons_Tries() const { return tries_ && illisibles_ == 0; }

    // Keyword ids run from 0 to Nombre_Mots()-1; -1 for a keyword no row holds.
    int32_t Id_Mot(QByteArrayView mot) const;
    int32_t Nombre_Mots() const { return static_cast<int32_t>(mots_.size()); }
    const QByteArray& Mot(int32_t id) const { return mots_[static_cast<size_t>(id)]; }
    // An address by id; two ids of the same class are equal without regard to case.
    const QByteArray& Url(int32_t id) const { return urls_[static_cast<size_t>(id)].texte; }
    int32_t Classe_Url(int32_t id) const { return urls_[static_cast<size_t>(id)].classe; }
    size_t Nombre_Urls() const { return urls_.size(); }
    // Some date cell read a day from text that is not written as "dd/mm/yyyy" in digits
    // (" 1/02/2024", "+1/02/2024"): two texts may then give one day, and the day no longer
    // tells the text. Never cleared before the next rebuild.
    bool Dates_Atypiques() const { return dates_atypiques_; }

private:
    // Keywords come in any order: a lookup a row, so a hash of a few multiplies.
    struct Hache {
        using is_transparent = void;
        std::size_t operator()(QByteArrayView v) const;
    };
    struct Hache_Casse {
        std::size_t operator()(const QByteArray& v) const;
    };
    struct Egal_Casse {
        bool operator()(const QByteArray& a, const QByteArray& b) const;
    };
    // Texts to ids, looked up once or twice a row: open addressing over a power-of-two array
    // of the hashes and ids, no node to follow and no division.
    class Table_Ids {
    public:
        // The id of v, or -1; cle (when given) then views the table's own copy of v.
        int32_t cherche(QByteArrayView v, QByteArrayView* cle = nullptr) const;
        // v is not in the table yet.
        void ajoute(const QByteArray& v, int32_t id);
        void clear();

    private:
        struct Case {
            uint32_t hache;
            int32_t id = -1; // -1: free
            int32_t rang;    // in cles_
        };
        std::vector<Case> cases_;
        std::vector<QByteArray> cles_;
        void place(const Case& c);
    };
    struct Url_ {
        QByteArray texte;
        int32_t classe;
    };
    struct Lecture {
        int32_t jour;
        bool sans_mot;
        int32_t site; // -1 for a deleted row
        int32_t mot;
        int32_t url;
        int16_t position;
        int16_t visites;
    };
    Lecture lit(const TableauAnsiString& t, int ligne);
    int32_t jour(QByteArrayView date);
    int32_t id_site(QByteArrayView site);
    int32_t id_mot(QByteArrayView mot);
    int32_t id_url(QByteArrayView url, int32_t mot);
    Entree* trouve(int32_t site, int ligne);

    Table_Ids ids_;
    std::vector<std::vector<Entree>> par_site_;
    std::vector<int32_t> site_de_; // each row's list, -1 when in none
    std::vector<int32_t> echantillons_;
    Table_Ids ids_mots_;
    std::vector<QByteArray> mots_;
    Table_Ids ids_urls_;
    std::vector<Url_> urls_{Url_{{}, 0}};
    std::unordered_map<QByteArray, int32_t, Hache_Casse, Egal_Casse> classes_;
    bool dates_atypiques_ = false;
    bool tries_ = true;
    int32_t dernier_echantillon_ = INT32_MIN; // the last sample's day
    int illisibles_ = 0;                      // samples that are Illisible
    void echantillon(int32_t jour);
    // Rows of a day, and of a site, come in runs, and a day's keywords in the order of the
    // day before, each with the address it had: each text is looked up once per change.
    QByteArray date_lue_;
    int32_t jour_lu_ = Illisible;
    bool date_connue_ = false;
    QByteArrayView site_lu_; // the table's own copy
    int32_t id_lu_ = -1;
    int32_t mot_lu_ = -1;
    std::vector<int32_t> mot_suivant_; // by keyword: the keyword that came after it last
    std::vector<int32_t> url_du_mot_;  // by keyword: its last address
};

} // namespace vantrel
