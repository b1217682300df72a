// The control tables: a page asking for a name its table lacks, or for another kind, and a
// table naming an unknown parent or a name twice, fail at once in every build.
#include "ui/Controles.h"
#include "vues/Libelles.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <vector>

using namespace vantrel;

namespace {

using G = Genre_Controle;

// Two rows, both under the object named "Racine"; the test below reads the third field as the
// label's text and the last as its geometry.
const Controle Bonne[] = {
    {"Titre", "Report", "Rapport", "Racine", G::Libelle, -1, 0, {0, 0, 50, 14}},
    {"Jauge", nullptr, "", "Racine", G::Jauge, -1, 0, {0, 20, 50, 14}},
};

} // namespace

TEST(Controles, RowsAreFoundByNameAndKind) {
    QWidget racine;
    racine.setObjectName(QStringLiteral("Racine"));
    Libelles textes;
    // Each row is built as a widget under the given root whose object name matches the row's
    // parent name.
    const Controles c(Bonne, textes, {&racine});
    // a<T> returns the named widget as T, while [] returns it untyped.
    QLabel* titre = c.a<QLabel>("Titre");
    EXPECT_EQ(titre->parent(), &racine);
    EXPECT_EQ(titre->text(), QStringLiteral("Rapport"));
    EXPECT_EQ(c["Jauge"]->geometry(), QRect(0, 20, 50, 14));

    struct Cas {
        const char* nom;
        std::function<void()> demande;
    };
    // Each request is wrapped in a function so that EXPECT_THROW can call it; a near-miss name and
    // a right name asked as the wrong kind fail alike.
    const std::vector<Cas> cas = {
        {"a mistyped name", [&] { (void)c["Titree"]; }},
        {"a mistyped name of a kind", [&] { (void)c.a<QLabel>("Jaug"); }},
        {"the right name of another kind", [&] { (void)c.a<QProgressBar>("Titre"); }},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        EXPECT_THROW(k.demande(), Table_Controles_Fausse);
    }
}

TEST(Controles, AWrongTableFails) {
    // "Racinee" matches no root's object name.
    const Controle parent_inconnu[] = {
        {"Titre", nullptr, "", "Racinee", G::Libelle, -1, 0, {0, 0, 50, 14}},
    };
    // A repeated name fails even when its second row has another kind.
    const Controle deux_fois[] = {
        {"Titre", nullptr, "", "Racine", G::Libelle, -1, 0, {0, 0, 50, 14}},
        {"Titre", nullptr, "", "Racine", G::Jauge, -1, 0, {0, 20, 50, 14}},
    };
    for (std::span<const Controle> t :
         {std::span<const Controle>(parent_inconnu), std::span<const Controle>(deux_fois)}) {
        // Each table gets a fresh root, so every construction is judged on its own.
        QWidget racine;
        racine.setObjectName(QStringLiteral("Racine"));
        Libelles textes;
        EXPECT_THROW(Controles(t, textes, {&racine}), Table_Controles_Fausse);
    }
}
