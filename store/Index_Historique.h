#pragma once
// Where each site's records sit in the position history, with each record's day as a
// number: the statistics reach the rows of one site and one interval without reading the
// others and without reading a date twice. Kept by the history table itself.
#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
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

    struct Entree {
        int32_t ligne;
        int32_t jour;
    };

    void Vide();
    void Reconstruit(const TableauAnsiString& t);
    // Rows premiere..t.Nombre()-1 were appended.
    void Ajoute(const TableauAnsiString& t, int premiere);
    // Cell 0, 2 or 3 of an indexed row may have changed.
    void Change(const TableauAnsiString& t, int ligne);

    int Nombre() const { return static_cast<int>(site_de_.size()); }
    // The rows whose cell 3 is exactly `site`, in row order (deleted rows may stay listed,
    // with the day Effacee).
    std::span<const Entree> Lignes(QByteArrayView site) const;
    // The day of rows 0, 10, 20..., or Sans_Mot.
    const std::vector<int32_t>& Echantillons() const { return echantillons_; }

private:
    struct Hache {
        std::size_t operator()(const QByteArray& v) const { return qHash(v); }
    };
    struct Lecture {
        int32_t jour;
        bool sans_mot;
        int32_t site; // -1 for a deleted row
    };
    Lecture lit(const TableauAnsiString& t, int ligne);
    int32_t id_site(QByteArrayView site);
    Entree* trouve(int32_t site, int ligne);

    std::unordered_map<QByteArray, int32_t, Hache> ids_;
    std::vector<std::vector<Entree>> par_site_;
    std::vector<int32_t> site_de_; // each row's list, -1 when in none
    std::vector<int32_t> echantillons_;
    // Rows of a day, and of a site, come in runs: each text is read once per run.
    QByteArray date_lue_;
    int32_t jour_lu_ = Illisible;
    bool date_connue_ = false;
    QByteArray site_lu_;
    int32_t id_lu_ = -1;
};

} // namespace vantrel
