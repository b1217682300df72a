/*
 * Drives Langue_Fenetre over a widget whose captions are registered in a Libelles, the way a
 * window registers its own. Demarre fills the combo with the languages it finds and applies the
 * saved one. A choice in the combo relabels every registered control and then calls
 * Apres_Changement. Lie_Liens makes three controls open the current language's pages. The
 * fixture's combo, labels and counter let each test check captions, tooltips, defaults and link
 * addresses after each step.
 */
#include "Impression.h"
#include "Langue_Fenetre.h"
#include "Langues.h"
#include "Libelles.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

using namespace vantrel;

namespace {

// A few captions registered the way the window registers its own.
class Fenetre_Test : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString dossier = tmp.path() + '/';
    QWidget w;
    Libelles textes;
    QComboBox* combo = new QComboBox(&w);
    QPushButton* Panel2 = new QPushButton(&w);
    QLabel* panel_moy7 = new QLabel(&w);
    QLabel* Pan_3a = new QLabel(&w);
    QLabel* Panel10 = new QLabel(&w);
    QPlainTextEdit* Memo6 = new QPlainTextEdit(&w);
    std::unique_ptr<Langue_Fenetre> langue;
    int changements = 0;

    void SetUp() override {
        textes.Texte(Panel2, "Save", "Sauver");
        // A caption can carry a prefix and a suffix around its text: " 3 " + "an" + "s" gives " 3
        // ans", and with no year row only " 3 s" is left.
        textes.Texte(panel_moy7, "days", "Jours", "7 ");
        textes.Texte(Pan_3a, "year", "an", " 3 ", "s");
        textes.Bulle(Panel10, "See statistics", "Voir les statistiques");
        textes.Enregistre(
            "explain anal", "", [this](const QString& t) { Memo6->setPlainText(t); }, Memo6);
        textes.Defaut("try again", QString::fromUtf8("Erreur! réessayer dans quelques heures"));
        langue = std::make_unique<Langue_Fenetre>(dossier, textes, combo);
        langue->Apres_Changement = [this] { ++changements; };
    }

    void choisit(const QString& nom) {
        const int i = combo->findText(nom);
        ASSERT_GE(i, 0) << nom.toStdString();
        // setCurrentIndex alone does not emit activated, the signal a user's choice sends, so the
        // test emits it by hand.
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }

    // Writes a user language file where Fichier_Langue places it for that name.
    void ecrit(const QString& langue_, const QByteArray& octets) {
        QFile f(Fichier_Langue(dossier, langue_));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
};

} // namespace

TEST_F(Fenetre_Test, StartUpFillsTheListAndAppliesTheChosenLanguage) {
    langue->Demarre("francais", "english");
    // The saved francais is selected among five entries and applied to every caption.
    EXPECT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->currentText(), "francais");
    EXPECT_EQ(langue->Langue(), "francais");
    EXPECT_EQ(Panel2->text(), "Sauver");
    EXPECT_EQ(panel_moy7->text(), "7 jours");
    EXPECT_EQ(Pan_3a->text(), " 3 ans");
    EXPECT_EQ(Memo6->blockCount(), 3) << "backslash-n pairs become separate lines";
    EXPECT_EQ(changements, 0) << "start-up does not rebuild the display";
    // A key no control shows is still asked of the table.
    EXPECT_EQ(langue->LookupText("HOUR"), "heure");
}

TEST_F(Fenetre_Test, ChangingTheLanguageRelabelsEverythingAndRebuildsTheDisplay) {
    langue->Demarre("English", "english");
    EXPECT_EQ(langue->Langue(), "english") << "a saved name differing in case is no match";
    EXPECT_EQ(Panel2->text(), "Save");

    choisit("espanol");
    EXPECT_EQ(langue->Langue(), "espanol");
    EXPECT_EQ(Panel2->text(), "Guardar");
    EXPECT_EQ(panel_moy7->text(), QString::fromUtf8("7 días"));
    EXPECT_EQ(Pan_3a->text(), QString::fromUtf8(" 3 años"));
    EXPECT_EQ(Panel10->toolTip(),
              QString::fromUtf8("Ver las estadísticas: globales / por palabra clave"));
    EXPECT_EQ(textes.Texte_De("try again"),
              QString::fromUtf8("¡Error! Vuelva a intentarlo dentro de unas horas"));
    // Only a choice in the combo calls Apres_Changement, once for each choice.
    EXPECT_EQ(changements, 1);

    choisit("francais");
    EXPECT_EQ(Panel2->text(), "Sauver");
    EXPECT_EQ(changements, 2);
}

TEST_F(Fenetre_Test, UserLanguageDefinesItsKeysAndEmptiesTheRest) {
    langue->Demarre("francais", "");
    // A user file sets only the keys it holds; other captions, tooltips, defaults and table
    // lookups become empty.
    ecrit("portugues", "Tradutor: um utilizador\r\nSAVE\tGuardar\r\ndays\tdias\r\n"
                       "explain anal\tuma\\Nduas\r\n");
    // The list is filled at start-up: a file added later appears at the next start.
    EXPECT_EQ(combo->findText("portugues"), -1);
    langue->Demarre("francais", "");
    choisit("portugues");
    EXPECT_EQ(Panel2->text(), "Guardar");
    EXPECT_EQ(panel_moy7->text(), "7 dias");
    EXPECT_EQ(Pan_3a->text(), " 3 s");
    EXPECT_EQ(Panel10->toolTip(), "");
    EXPECT_EQ(Memo6->toPlainText(), "uma\nduas");
    EXPECT_EQ(textes.Texte_De("try again"), "");
    EXPECT_EQ(langue->LookupText("hour"), "");
}

// The FAQ address must differ between French and English.
TEST_F(Fenetre_Test, LinksFollowTheLanguage) {
    langue->Demarre("francais", "");
    const QString fr = langue->Adresse_Lien("FAQurl");
    choisit("english");
    const QString en = langue->Adresse_Lien("FAQurl");
    EXPECT_TRUE(fr.startsWith("http")) << fr.toStdString();
    EXPECT_NE(fr, en);
}

TEST_F(Fenetre_Test, HelpLinksOpenTheCurrentLanguagesPages) {
    QWidget PanelAllStats(&w);
    QLabel MonSite(&w);
    QLabel Labelcopp(&w);
    QStringList ouvertes;
    langue->Lie_Liens(&PanelAllStats, &MonSite, &Labelcopp,
                      [&](const QString& a) { ouvertes << a; });
    ASSERT_NE(langue->helplegend, nullptr);
    EXPECT_EQ(langue->helplegend->parentWidget(), &PanelAllStats);
    EXPECT_EQ(langue->helplegend->pos(), QPoint(425, 301));
    // A left-button release at (2, 2) is the click each link answers to here.
    const auto clic = [](QWidget* cible) {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cible, &e);
    };
    for (const char* nom : {"francais", "english"}) {
        SCOPED_TRACE(nom);
        if (QString::fromLatin1(nom) == "francais")
            langue->Demarre("francais", "");
        else
            choisit("english");
        ouvertes.clear();
        // Clicked in this order, the three controls must open the FAQurl, help and Copyrigth texts
        // of the current language.
        for (QWidget* x : {static_cast<QWidget*>(langue->helplegend),
                           static_cast<QWidget*>(&MonSite), static_cast<QWidget*>(&Labelcopp)})
            clic(x);
        EXPECT_EQ(ouvertes, QStringList({langue->LookupText("FAQurl"), langue->LookupText("help"),
                                         langue->LookupText("Copyrigth")}));
    }
    // The loop ends in English, so the legend shows its English text and the FAQ address holds
    // /en/.
    EXPECT_EQ(langue->helplegend->text(), "legend / help");
    EXPECT_TRUE(ouvertes.first().contains("/en/"));
}

int main(int argc, char** argv) {
    // The offscreen platform lets the widgets run with no display, unless the caller has already
    // chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
