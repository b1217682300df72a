// Every control of the configuration pages can be reached: at the default window size and on
// a 1024 x 600 screen, in the three built-in languages, each named control lies inside the
// visible area of its page (or inside the area its scroll box scrolls through, never
// sideways) and inside its parent, and no two named controls of one parent overlap.
// VANTREL_CAPTURES=<folder> also saves a picture of each page.
#include "Fenetre_Test.h"

#include "Monde.h"
#include "Standin.h"
#include "ui/Editeur_MotsClefs.h"
#include "ui/Page_Avancee.h"
#include "ui/Page_Sites.h"

#include <QComboBox>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace vantrel;
using vantrel::test::Fenetre_Test;

namespace {

struct Cas_Disposition {
    const char* langue;
    QSize taille;
};

class Disposition : public Fenetre_Test, public ::testing::WithParamInterface<Cas_Disposition> {
protected:
    void SetUp() override {
        Fenetre_Test::SetUp();
        test::Monde::Demo().Prepare_Dossier(dossier, standin, 10);
        ouvre();
        const Cas_Disposition& c = GetParam();
        f->resize(c.taille);
        QComboBox* combo = f->TabSheet7->combo_langue;
        const int i = combo->findData(QString::fromLatin1(c.langue));
        ASSERT_GE(i, 0) << c.langue;
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        QCoreApplication::processEvents();
    }

    void montre(QWidget* page) {
        f->Statistiques->setCurrentWidget(f->TabSheet2);
        f->Page_sous_config->setCurrentWidget(page);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void photo(const QString& nom) {
        const QString dir = qEnvironmentVariable("VANTREL_CAPTURES");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        const Cas_Disposition& c = GetParam();
        f->grab().save(QStringLiteral("%1/%2_%3_%4x%5.png")
                           .arg(dir, nom, QString::fromLatin1(c.langue))
                           .arg(c.taille.width())
                           .arg(c.taille.height()));
    }

    // The checks of the file comment, for every visible named control under page (or only
    // for those named in seuls).
    static void verifie(QWidget* page, const QStringList& seuls = {}) {
        // Qt names the parts of its own composite widgets (tab bar arrows, viewports...).
        const auto nomme = [](const QWidget* w) {
            return !w->objectName().isEmpty() &&
                   !w->objectName().startsWith(QLatin1String("qt_")) &&
                   !qobject_cast<const QTabBar*>(w->parentWidget());
        };
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!nomme(w) || !w->isVisibleTo(page) ||
                (!seuls.isEmpty() && !seuls.contains(w->objectName())))
                continue;
            SCOPED_TRACE(w->objectName().toStdString());
            QWidget* parent = w->parentWidget();
            // Inside its parent, unless it is what a scroll box scrolls.
            const auto* porteur = qobject_cast<QScrollArea*>(parent->parentWidget());
            if (!porteur || porteur->widget() != w) {
                EXPECT_TRUE(parent->rect().contains(w->geometry()))
                    << "geometry " << w->geometry().x() << "," << w->geometry().y() << " "
                    << w->width() << "x" << w->height() << " in " << parent->width() << "x"
                    << parent->height();
            }
            // Inside the page, or inside what its scroll box scrolls through, as wide as the
            // scroll box shows.
            QScrollArea* defile = nullptr;
            for (QWidget* p = parent; p && p != page; p = p->parentWidget())
                if (auto* s = qobject_cast<QScrollArea*>(p);
                    s && s->widget() && s->widget()->isAncestorOf(w)) {
                    defile = s;
                    break;
                }
            if (defile) {
                const QRect r(w->mapTo(defile->widget(), QPoint(0, 0)), w->size());
                EXPECT_LE(r.right(), defile->viewport()->width() - 1) << "sideways";
                EXPECT_TRUE(defile->widget()->rect().contains(r));
            } else {
                const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
                EXPECT_TRUE(page->rect().contains(r))
                    << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " in "
                    << page->width() << "x" << page->height();
            }
            // No named sibling over it.
            for (QObject* o : parent->children()) {
                auto* v = qobject_cast<QWidget*>(o);
                if (!v || v == w || !nomme(v) || !v->isVisibleTo(page) || v->isWindow())
                    continue;
                EXPECT_FALSE(v->geometry().intersects(w->geometry()))
                    << "overlaps " << v->objectName().toStdString();
            }
        }
    }

    test::Standin standin;
};

} // namespace

TEST_P(Disposition, SitesPageKeepsEveryControlReachable) {
    montre(f->TabSheet6);
    ASSERT_GT(f->TabSheet6->Panel_mot_clef->Nb_Lignes(), 1);
    photo(QStringLiteral("sites"));
    verifie(f->TabSheet6);
}

TEST_P(Disposition, AdvancedPageKeepsEveryControlReachable) {
    montre(f->TabSheet7);
    photo(QStringLiteral("avancee"));
    verifie(f->TabSheet7);
    // What the scroll box hides below is reached by its vertical bar.
    auto* defile = f->TabSheet7->findChild<QScrollArea*>(QStringLiteral("Defile_Avancee"));
    ASSERT_NE(defile, nullptr);
    defile->verticalScrollBar()->setValue(defile->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    photo(QStringLiteral("avancee_bas"));
}

TEST_P(Disposition, StatisticsPageLeftColumnKeepsTheWindowControlsApart) {
    f->Statistiques->setCurrentWidget(f->TabSheet1);
    QCoreApplication::processEvents();
    photo(QStringLiteral("statistiques"));
    verifie(f->TabSheet1,
            {"PanelRaport", "Label21", "bt_Cherche", "Label22", "MotEncours", "testanalytics",
             "Paneldessous", "MonSite", "Labelcopp", "Labelgoogleconnect", "StatusBar"});
}

INSTANTIATE_TEST_SUITE_P(
    Tailles_Langues, Disposition,
    ::testing::Values(Cas_Disposition{"francais", {1015, 731}},
                      Cas_Disposition{"english", {1015, 731}},
                      Cas_Disposition{"espanol", {1015, 731}},
                      // A 1024 x 600 screen: the window takes the screen less 4 pixels.
                      Cas_Disposition{"francais", {1020, 596}},
                      Cas_Disposition{"english", {1020, 596}},
                      Cas_Disposition{"espanol", {1020, 596}}),
    [](const ::testing::TestParamInfo<Cas_Disposition>& i) {
        return std::string(i.param.langue) + "_" + std::to_string(i.param.taille.width()) + "x" +
               std::to_string(i.param.taille.height());
    });

TEST(Taille_Fenetre, ScreenRule) {
    struct Cas {
        QRect ecran;
        QSize fenetre;
    };
    for (const Cas& c : std::vector<Cas>{{{0, 0, 1400, 1000}, {1015, 731}},
                                         {{0, 0, 1024, 600}, {1020, 596}},
                                         {{0, 0, 1015, 725}, {1015, 731}},
                                         {{0, 0, 1280, 720}, {1276, 716}}}) {
        SCOPED_TRACE(c.ecran.height());
        EXPECT_EQ(TForm1::Taille_Pour(c.ecran), c.fenetre);
    }
}
