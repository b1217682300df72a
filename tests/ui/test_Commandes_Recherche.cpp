// The commands that rewrite what a search run walks are greyed for the whole run, with the
// reason as their hint, and refuse to act until it ends.
#include "Fenetre_Test.h"

#include "Standin.h"
#include "search/c_Lance_recherche.h"
#include "ui/Editeur_MotsClefs.h"
#include "ui/Fenetre_Recherche.h"
#include "ui/Page_Avancee.h"
#include "ui/Page_Sites.h"
#include "vues/TPanneau.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace vantrel;
using vantrel::test::Fenetre_Test;
using vantrel::test::Script;
using vantrel::test::Standin;

namespace {

class Commandes_Recherche : public Fenetre_Test {
protected:
    void SetUp() override {
        Fenetre_Test::SetUp();
        s.script(QStringLiteral("alpha"),
                 Script::Classement(100, {{3, "http://www.exemple.fr/alpha.html"}}));
        s.script(QStringLiteral("beta"), Script::Classement(100, {}));
        s.ecrit_hosts(dossier);
        ecrit(QStringLiteral("URL.csv"), "www.exemple.fr\t1\t12345678\r\n");
        ecrit(QStringLiteral("MotClef.csv"),
              "alpha\twww.exemple.fr\t3\r\nbeta\twww.exemple.fr\t3\r\n"
              "Alpha\twww.exemple.fr\t3\r\n");
        ecrit(QStringLiteral("Conf3.csv"), "Max_Recherche_Global\t100\r\nTempo_Google\t1\r\n"
                                           "Id_Periode\t2\r\nmode auto\t0\r\n");
        ouvre();
        f->TabSheet7->Modelent->setChecked(false);
        f->Recherche_Fenetre()->Controleur().Unite_Ms = 200;
        f->Choisit_Site(0);
    }

    // Each command the run must hold back, by name.
    std::vector<std::pair<const char*, QWidget*>> commandes() const {
        Page_Sites* p = f->TabSheet6;
        Page_Avancee* a = f->TabSheet7;
        return {{"Panel15", a->Panel15},
                {"Panel18", a->Panel18},
                {"Panel2", p->Panel2},
                {"Annuler", p->Annuler_},
                {"Panel_mot_clef", p->Panel_mot_clef},
                {"Panel_eff", a->Panel_eff},
                {"Panel_eff_url", p->Panel_eff_url},
                {"Panel_optimize", a->Panel_optimize}};
    }

    Standin s;
};

} // namespace

TEST_F(Commandes_Recherche, EachCommandIsGreyedAndRefusedDuringAPacedRun) {
    const QByteArray mots = lit(QStringLiteral("MotClef.csv"));
    bool vu = false;
    QTimer espion;
    espion.setInterval(20);
    QObject::connect(&espion, &QTimer::timeout, [&] {
        if (vu || !f->Recherche_Fenetre()->En_Cours() || !f->CGauge->isVisible())
            return;
        vu = true;
        const QString raison = f->ctx.LookupText(QStringLiteral("search in progress"));
        EXPECT_FALSE(raison.isEmpty());
        for (const auto& [nom, w] : commandes()) {
            SCOPED_TRACE(nom);
            EXPECT_FALSE(w->isEnabled());
            EXPECT_EQ(w->toolTip(), raison);
            if (auto* p = qobject_cast<TPanneau*>(w))
                QTest::mouseClick(p, Qt::LeftButton);
        }
        // Typing a keyword on the trailing line changes nothing.
        Editeur_MotsClefs* e = f->TabSheet6->Panel_mot_clef;
        QTest::keyClicks(e->Ligne(e->Nb_Lignes() - 1).edit, QStringLiteral("gamma"));
        EXPECT_EQ(f->Mots.Nombre(), 3);
        // The clean-up timer fires and waits for the end of the run.
        QSignalSpy coup(&f->optimize, &QTimer::timeout);
        f->optimize.start(1);
        EXPECT_TRUE(coup.wait(10000));
        EXPECT_TRUE(f->optimize.isActive());
        f->optimize.start(500000); // not again before the checks below
        EXPECT_TRUE(boites.empty());
    });
    espion.start();
    f->bt_Cherche->clic();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->Recherche_Fenetre()->En_Cours(); }, 20000));
    espion.stop();
    ASSERT_TRUE(vu);
    ASSERT_FALSE(f->Recherche_Fenetre()->En_Cours());

    // No duplicate was erased, nothing sorted, saved or reloaded, and today's positions of
    // the run are all there.
    EXPECT_EQ(lit(QStringLiteral("MotClef.csv")), mots);
    EXPECT_EQ(f->Mots.Lit(2, 0), QByteArray("Alpha"));
    const QByteArray h = lit(QStringLiteral("positions.csv"));
    EXPECT_NE(h.indexOf("15/03/2024\t3\talpha\twww.exemple.fr\t"), -1) << h.constData();
    EXPECT_NE(h.indexOf("\tbeta\twww.exemple.fr\t"), -1) << h.constData();
    // The editor's last values follow the run without leaving the tab.
    EXPECT_EQ(f->TabSheet6->Panel_mot_clef->Ligne(0).position->text(), QStringLiteral("3"));

    for (const auto& [nom, w] : commandes()) {
        SCOPED_TRACE(nom);
        EXPECT_TRUE(w->isEnabled());
        EXPECT_TRUE(w->toolTip().isEmpty());
    }
    // Usable again: the duplicate goes.
    reponse = QMessageBox::Yes;
    f->TabSheet7->Panel15->clic();
    EXPECT_EQ(f->Mots.Lit(2, 0), QByteArray());
}
