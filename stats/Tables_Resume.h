#pragma once
// The rules of the averages table `TabMoyenne` and the competitor table `TabConc`.
#include "stats/Grille.h"
#include "stats/Statistiques.h"
#include "stats/Textes_Stats.h"

#include <QDate>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

class TableauAnsiString;

// `TabMoyenne` row q (0..4), column 0..4.
Couleur Couleur_Moyenne(int q, int agregat_selectionne);
Contenu_Cellule Cellule_Moyenne(int q, int colonne, const Ligne_Agregat& agregat,
                                const Traduction& t = {});
// Translated title of pseudo keyword q.
QString Nom_Resume(int q, const Traduction& t = {});

// One row of `Liste_Concurrents`: rank, URL, evolution, title, text, PageRank, (empty).
using Ligne_Concurrent = std::array<QByteArray, 7>;

// Asked for the PageRank of a URL while the list is built; nullopt stops the lookups
// (the table was hidden, the row height changed or another keyword was selected).
using Demande_PageRank = std::function<std::optional<int>(QByteArrayView url)>;

// `Remplit_Concurrents` over the competitors table (cells: "dd/mm", rank, URL, keyword,
// title, text, PageRank, empty). The evolution compares with the latest earlier day that
// has rows for the keyword. PageRanks found are written into the competitors table.
std::vector<Ligne_Concurrent> Remplit_Concurrents(TableauAnsiString& concurrents,
                                                  QByteArrayView mot, QDate aujourdhui,
                                                  const Demande_PageRank& pagerank = {});

// `TabConc` rules.
Couleur Couleur_Concurrent(int i, const Ligne_Concurrent& ligne, QByteArrayView position_courante,
                           int concurrent_selectionne);
// Column 2: evolution text (green), picture at x + 12 when there is one.
Contenu_Cellule Evolution_Concurrent(const Ligne_Concurrent& ligne);
// Text under the title: one line, or two cut at the last space of the first 100 characters.
QStringList Lignes_Texte_Concurrent(const QString& texte);

} // namespace vantrel
