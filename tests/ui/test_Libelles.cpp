/*
 * Checks Libelles, which keeps each registered widget with a key and a default text. Texte
 * registers a widget and shows its default, or the applied language if one was applied. Applique
 * rewrites every registered text through a lookup function, and Applique_Defauts puts the defaults
 * back. Texts added with Defaut are read back with Texte_De. The cases cover a language followed
 * by the defaults again, widgets destroyed after registering, and a widget registered after a
 * language was applied.
 */
#include "vues/Libelles.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace vantrel;

TEST(Libelles, DefaultsThenLanguageThenDefaultsAgain) {
    Libelles l;
    QLabel a;
    QPushButton b;
    l.Texte(&a, QStringLiteral("Search"), QStringLiteral("Cherche"));
    // The fourth argument stays in front of the looked-up text: "7 " with "jours" shows "7 jours",
    // and later "7 days".
    l.Texte(&b, QStringLiteral("days"), QStringLiteral("jours"), QStringLiteral("7 "));
    l.Defaut(QStringLiteral("try again"), QStringLiteral("Erreur! réessayer"));
    EXPECT_EQ(a.text(), QStringLiteral("Cherche"));
    EXPECT_EQ(b.text(), QStringLiteral("7 jours"));
    // Texte_De finds a key whatever its case: "TRY AGAIN" reads the text registered under "try
    // again".
    EXPECT_EQ(l.Texte_De(QStringLiteral("TRY AGAIN")), QStringLiteral("Erreur! réessayer"));

    const auto anglais = [](const QString& cle) {
        if (cle.compare(QStringLiteral("search"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Search");
        if (cle.compare(QStringLiteral("days"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("days");
        return QString(); // a key missing from the language file
    };
    l.Applique(anglais);
    EXPECT_EQ(a.text(), QStringLiteral("Search"));
    EXPECT_EQ(b.text(), QStringLiteral("7 days"));
    // A key the lookup answers with an empty string reads back empty, not as its default.
    EXPECT_EQ(l.Texte_De(QStringLiteral("try again")), QString());

    l.Applique_Defauts();
    EXPECT_EQ(a.text(), QStringLiteral("Cherche"));
    EXPECT_EQ(l.Texte_De(QStringLiteral("try again")), QStringLiteral("Erreur! réessayer"));
}

TEST(Libelles, DestroyedControlsAreSkipped) {
    Libelles l;
    auto a = std::make_unique<QLabel>();
    QLabel reste;
    l.Texte(a.get(), QStringLiteral("Report"), QStringLiteral("Rapport"));
    l.Texte(&reste, QStringLiteral("Search"), QStringLiteral("Cherche"));
    a.reset();
    l.Applique([](const QString& c) { return QStringLiteral("<") + c + QStringLiteral(">"); });
    EXPECT_EQ(reste.text(), QStringLiteral("<Search>"));
    // Nombre counts only the live widget: the destroyed label was dropped from the list.
    EXPECT_EQ(l.Nombre(), 1);
}

TEST(Libelles, LateRegistrationTakesTheAppliedLanguage) {
    Libelles l;
    l.Applique([](const QString&) { return QStringLiteral("X"); });
    QLabel a;
    l.Texte(&a, QStringLiteral("Search"), QStringLiteral("Cherche"));
    EXPECT_EQ(a.text(), QStringLiteral("X"));
}
