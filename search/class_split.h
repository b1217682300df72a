#pragma once
// The marker scanner that cuts result pages: finds fixed markers one after another in a
// work copy of the page, each search normally starting where the previous marker ended.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace vantrel {

// Which markup the page comes in: the direct route's, or the browser route's by engine version.
enum class Route_Marqueurs { Direct, IE9, IE6, Autre };

class class_split {
public:
    static constexpr int Nb_Marqueurs = 40;

    // Offsets into Tampon; Absent means "no position".
    static constexpr qsizetype Absent = -1;
    qsizetype Avant = Absent;
    qsizetype Fin_Avant = Absent; // where the marker found cut the text
    qsizetype Apres = Absent;
    bool Succes = false;
    QByteArray Tampon;
    qsizetype Position = Absent;
    qsizetype Depart = Absent;
    std::array<std::optional<QByteArray>, Nb_Marqueurs> Marqueurs;
    std::array<int, Nb_Marqueurs> Longueurs{};

    // Called when a search raises an error, after the fault report was written:
    // (caption, text) of the message box. None: no box.
    std::function<void(const QString&, const QString&)> Signale;

    // Takes a fresh work copy of the text; Avant/Apres/Position are reset.
    void Copie(QByteArrayView texte);
    void Definit(int slot, QByteArrayView marqueur);
    // Fills the slots the search uses for a fetch route (and clears the others).
    void Remplit(Route_Marqueurs route);

    // Searches slot k's marker from position p. On success Avant..Fin_Avant is the text
    // from p up to the marker and Apres the position just behind it; on failure Avant and
    // Apres keep their previous values.
    bool Trouve(int k, qsizetype p);
    // Text between Avant and the cut; empty when none.
    QByteArrayView Texte_Avant() const;

private:
    qsizetype cherche(int k, qsizetype p) const;
};

// Writes the fault report "vantrelbug.txt" in the current directory: "bug", the marker,
// the text searched (Windows-1252, CR LF).
void Ecrit_Rapport_Bug(QByteArrayView marqueur, QByteArrayView texte);
// The message of the fault report box.
QString Message_Bug(QByteArrayView marqueur);

} // namespace vantrel
