// The statistics page in the whole window, in the three languages, at the default size and
// on a 1024 x 600 screen: every named control reachable and shown whole, no two side by side
// controls overlapping. With VANTREL_CAPTURES set to a folder, screenshots go there.
#include "Monde.h"
#include "Standin.h"
#include "store/Horloge.h"
#include "store/Texte.h"
#include "ui/Langue_Fenetre.h"
#include "ui/Messages.h"
#include "ui/Page_Avancee.h"
#include "ui/TForm1.h"
#include "vues/Onglet_Stats.h"
#include "vues/TPanneau.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

struct Taille {
    const char* nom;
    int largeur;
    int hauteur;
};
// The default window, and a 1024 x 600 screen less 4 pixels each way.
constexpr Taille Tailles[] = {{"1015x731", 1015, 731}, {"1020x596", 1020, 596}};
constexpr const char* Langues[] = {"francais", "english", "espanol"};

void PrintTo(const Taille& t, std::ostream* os) {
    *os << t.nom;
}

// Overlaps that are the design: the card buttons sit in the card's empty top-left corner,
// the competitor table covers the card below its title.
bool Chevauchement_Voulu(const QWidget* a, const QWidget* b) {
    static const QStringList boutons = {"Switch_graph", "Multi_info", "aff_les_PR", "TabConc"};
    auto un = [](const QWidget* x, const QWidget* y) {
        return boutons.contains(x->objectName()) && y->objectName() == QLatin1String("ScrollBox2");
    };
    return un(a, b) || un(b, a);
}

// Text that a control shows on one line, and the width it has for it.
bool Texte_Coupe(const QWidget* w, QString& texte) {
    if (const auto* p = qobject_cast<const TPanneau*>(w)) {
        texte = p->texte();
        return QFontMetrics(p->font()).horizontalAdvance(texte.trimmed()) > p->width() - 2;
    }
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || l->text().contains(QLatin1Char('\n')) || !l->pixmap().isNull())
            return false;
        texte = l->text();
        return QFontMetrics(l->font()).horizontalAdvance(texte) > l->contentsRect().width();
    }
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
        texte = s->text();
        return s->minimumSizeHint().width() > s->width();
    }
    return false;
}

// What a user would find wrong on the page: controls out of reach, cut, or on top of each
// other.
QStringList Defauts(TForm1& f) {
    QStringList d;
    QWidget* main = f.PanelMain;
    // The page scrolls inside a scroll area, or must fit in the window.
    const auto* defile = qobject_cast<QScrollArea*>(
        main->parentWidget() ? main->parentWidget()->parentWidget() : nullptr);
    const bool defilable = defile && defile->widget() == main;
    if (!defilable) {
        const QRect dans_fenetre(main->mapTo(&f, QPoint(0, 0)), main->size());
        if (!f.rect().contains(dans_fenetre))
            d << QStringLiteral("PanelMain %1 beyond the window %2")
                     .arg(QVariant(dans_fenetre).toString(), QVariant(f.rect()).toString());
    } else if (main->width() < main->minimumSizeHint().width() ||
               main->height() < main->minimumSizeHint().height()) {
        d << QStringLiteral("PanelMain smaller than its design size in its scroll area");
    }
    for (QWidget* parent : {main, f.PanelAllStats}) {
        QList<QWidget*> enfants;
        for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->objectName().isEmpty() && w->isVisible())
                enfants << w;
        for (QWidget* w : enfants) {
            const QString nom = w->objectName();
            if (!parent->rect().contains(w->geometry()))
                d << nom + QStringLiteral(" goes beyond ") + parent->objectName();
            QString texte;
            if (Texte_Coupe(w, texte))
                d << nom + QStringLiteral(" cuts \"") + texte + QStringLiteral("\"");
        }
        for (int i = 0; i < enfants.size(); ++i)
            for (int j = i + 1; j < enfants.size(); ++j)
                if (enfants[i]->geometry().intersects(enfants[j]->geometry()) &&
                    !Chevauchement_Voulu(enfants[i], enfants[j]))
                    d << enfants[i]->objectName() + QStringLiteral(" overlaps ") +
                             enfants[j]->objectName();
    }
    return d;
}

class Disposition_Stats : public ::testing::TestWithParam<Taille> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dossier = dir.path() + QStringLiteral("/");
        Horloge::Fixe(QDate(2026, 11, 20));
        Messages::Remplace([](const Message_Boite&) { return QMessageBox::Ok; });
        test::Monde m = test::Monde::Demo();
        // A site with more keywords than the grid shows, and a count over a billion.
        for (int k = 0; k < 24; ++k)
            m.mots.push_back({QStringLiteral("mot clef %1").arg(k), m.sites[0].motif, 20 + k * 7});
        m.mots[0].total = 1054758;
        m.Prepare_Dossier(dossier, standin, 400);
        // Today's competitors of the first keyword, stored as the result page gave them.
        QFile c(dossier + QStringLiteral("Concurrence.csv"));
        ASSERT_TRUE(c.open(QIODevice::WriteOnly));
        const QByteArray jour = "20/11\t";
        const QByteArray mot = "\ttailler les rosiers\t";
        // The files' code page.
        auto ansi = [](const char* utf8) { return Vers_Ansi(QString::fromUtf8(utf8)); };
        c.write(jour + "1\thttp://www.rosiers.test/taille" + mot +
                ansi("<b>Tailler les rosiers</b></a> : le guide &amp; les outils\t"
                     "Quand et comment <b>tailler les rosiers</b> ?<br> Toutes les &eacute;tapes, "
                     "du sécateur aux gants, pour une floraison abondante tout l'été et des "
                     "rosiers en bonne santé.\t\t\t\t\r\n"));
        c.write(jour + "3\thttp://blog.jardin-facile.test/tailler-les-rosiers" + mot +
                ansi("Tailler les rosiers - Jardin facile\tNotre méthode pas à pas.\t\t\t\t\r\n"));
        c.close();
    }
    void TearDown() override {
        if (f) {
            f->close();
            f.reset();
        }
        Messages::Remplace({});
        Horloge::Fixe(QDate());
    }
    void ouvre(const Taille& t) {
        f = std::make_unique<TForm1>(dossier, QStringList());
        f->show();
        f->resize(t.largeur, t.hauteur);
        QApplication::processEvents();
    }
    void langue(const char* nom) {
        QComboBox* c = f->TabSheet7->combo_langue;
        const int i = c->findData(QString::fromLatin1(nom));
        ASSERT_GE(i, 0) << nom;
        c->setCurrentIndex(i);
        f->Langues->Change(i);
        QApplication::processEvents();
    }
    void capture(const QString& nom) {
        const QString dossier_captures = qEnvironmentVariable("VANTREL_CAPTURES");
        if (dossier_captures.isEmpty())
            return;
        QDir().mkpath(dossier_captures);
        f->grab().save(dossier_captures + QStringLiteral("/") + nom + QStringLiteral(".png"));
    }

    QTemporaryDir dir;
    QString dossier;
    test::Standin standin;
    std::unique_ptr<TForm1> f;
};

TEST_P(Disposition_Stats, EveryControlOfThePageIsReachableWholeAndApart) {
    const Taille t = GetParam();
    ouvre(t);
    EXPECT_EQ(f->size(), QSize(t.largeur, t.hauteur)) << "the window must fit the screen";
    for (const char* l : Langues) {
        SCOPED_TRACE(l);
        langue(l);
        f->Choisit_Site(0);
        QApplication::processEvents();
        EXPECT_EQ(Defauts(*f).join(QLatin1Char('\n')).toStdString(), "");
        const QString suffixe = QStringLiteral("%1_%2").arg(QLatin1String(l), QLatin1String(t.nom));
        capture(QStringLiteral("stats_") + suffixe);
        if (!qEnvironmentVariableIsEmpty("VANTREL_CAPTURES")) {
            for (const char* nom : {"Date_avant", "Date_apres"}) {
                QCalendarWidget* c =
                    f->PanelMain->findChild<QDateEdit*>(QString::fromLatin1(nom))->calendarWidget();
                c->resize(c->sizeHint());
                c->grab().save(qEnvironmentVariable("VANTREL_CAPTURES") + QStringLiteral("/") +
                               QString::fromLatin1(nom) + QStringLiteral("_") + suffixe +
                               QStringLiteral(".png"));
            }
        }
        // The other states of the page: the competitors of a keyword, three years of a
        // keyword far down the results, the averages.
        auto* switch_graph = f->PanelAllStats->findChild<TPanneau*>(QStringLiteral("Switch_graph"));
        switch_graph->clic();
        QApplication::processEvents();
        EXPECT_EQ(Defauts(*f).join(QLatin1Char('\n')).toStdString(), "");
        auto* details = f->PanelAllStats->findChild<TPanneau*>(QStringLiteral("Multi_info"));
        details->clic();
        QApplication::processEvents();
        capture(QStringLiteral("concurrents_") + suffixe);
        details->clic();
        switch_graph->clic();
        f->PanelMain->findChild<TPanneau*>(QStringLiteral("Pan_3a"))->clic();
        f->GridStat->setCurrentIndex(f->GridStat->model()->index(6, 1));
        QApplication::processEvents();
        capture(QStringLiteral("trois_ans_") + suffixe);
        // Today's aggregates stored, as a run does: one point each.
        f->Onglet->Button2Click();
        f->Onglet->Rafraichit();
        auto* plus = f->PanelAllStats->findChild<TPanneau*>(QStringLiteral("Panel10"));
        plus->clic();
        auto* moyennes =
            f->PanelAllStats->findChild<QAbstractItemView*>(QStringLiteral("TabMoyenne"));
        moyennes->setCurrentIndex(moyennes->model()->index(1, 1));
        QApplication::processEvents();
        EXPECT_EQ(Defauts(*f).join(QLatin1Char('\n')).toStdString(), "");
        capture(QStringLiteral("moyennes_") + suffixe);
        plus->clic();
        f->PanelMain->findChild<TPanneau*>(QStringLiteral("Pan_3m"))->clic();
    }
}

TEST_P(Disposition_Stats, TheCardIsInViewRightUnderTheGridWhenThePageScrolls) {
    const Taille t = GetParam();
    ouvre(t);
    f->Choisit_Site(0);
    auto* defile = f->findChild<QScrollArea*>(QStringLiteral("Defile_Stats"));
    ASSERT_NE(defile, nullptr);
    QWidget* vue = defile->viewport();
    QWidget* carte = f->PanelAllStats->findChild<QWidget*>(QStringLiteral("ScrollBox2"));
    QWidget* grille = f->GridStat;
    ASSERT_TRUE(carte && grille);
    // Window made lower by hand down to a small screen's height, and back: the card follows.
    for (int hauteur : {560, t.hauteur}) {
        SCOPED_TRACE(hauteur);
        f->resize(t.largeur, hauteur);
        QApplication::processEvents();
        const QRect c(carte->mapTo(vue, QPoint()), carte->size());
        const QRect g(grille->mapTo(vue, QPoint()), grille->size());
        EXPECT_TRUE(c.top() >= 0 && c.bottom() < vue->height())
            << "card " << c.y() << "-" << c.bottom() << " in " << vue->height();
        if (f->PanelMain->height() > vue->height()) {
            // The page scrolls: no empty band between the grid and the card.
            EXPECT_LE(c.top() - g.bottom(), 20 + 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tailles, Disposition_Stats, ::testing::ValuesIn(Tailles),
                         [](const ::testing::TestParamInfo<Taille>& i) {
                             return std::string("w") + std::to_string(i.param.largeur) + "h" +
                                    std::to_string(i.param.hauteur);
                         });

} // namespace
