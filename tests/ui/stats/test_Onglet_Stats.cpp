// The statistics page over a small prepared history: grid rows, card texts, averages,
// sorting, keyboard rules and the floating URL panel.
#include "search/c_Concurrence.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Horloge.h"
#include "store/Recherche.h"
#include "store/Texte.h"
#include "vues/Carte_Graphe.h"
#include "vues/Contexte.h"
#include "vues/Couleurs.h"
#include "vues/Onglet_Stats.h"
#include "vues/TPanneau.h"
#include "vues/Table_Dessinee.h"
#include "vues/Zone_Cartes.h"

#include <QAbstractAxis>
#include <QAbstractItemView>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// The stores hold text in the files' code page, so keywords with accents are converted from UTF-8
// before they are added or compared.
QByteArray A(const char* utf8) {
    return Vers_Ansi(QString::fromUtf8(utf8));
}

// Builds the stores directly, fills them, hands them to a Contexte and creates Onglet_Stats over
// it; every test starts with site 0 shown over one month.
class PageStats : public ::testing::Test {
protected:
    void SetUp() override {
        // Today is 15/03/2024, so the three history days 13, 14 and 15/03 are the last three and
        // 15/03 is today for the competitor table.
        Horloge::Fixe(QDate(2024, 3, 15));
        sites.Attache_Sites();
        sites.Change_URL(0, "example.com");
        sites.Change_URL(1, "autre.org");
        mots.Ajoute({A("zèbre"), "example.com", "3"});
        mots.Ajoute({A("été"), "example.com", "3"});
        mots.Ajoute({"Eau", "example.com", "3"});
        mots.Ajoute({"autre mot", "autre.org", "3"});
        const char* req = "http://www.google.fr/search?q=x";
        // History rows: date, position, keyword, site, request, result count, found URL, then
        // empty fields; the result count defaults to 2300.
        auto h = [&](const char* d, const char* pos, QByteArray mot, const char* url,
                     const char* res = "2300") {
            historique.Ajoute({d, pos, mot, "example.com", req, res, url, "", "", ""});
        };
        h("13/03/2024", "12", A("zèbre"), "http://example.com/a");
        // Position 1100 with no URL is été's day out of the results; its only found day is 14/03,
        // at 40.
        h("13/03/2024", "1100", A("été"), "");
        h("13/03/2024", "5", "Eau", "http://example.com/e");
        h("14/03/2024", "9", A("zèbre"), "http://example.com/a");
        h("14/03/2024", "40", A("été"), "http://example.com/t");
        h("14/03/2024", "5", "Eau", "http://example.com/e");
        historique.Ajoute({"14/03/2024", "2", "autre mot", "autre.org", req, "10", "", "", "", ""});
        // zèbre's URL moves from /a to /b on the last day, and its result count passes a million.
        h("15/03/2024", "7", A("zèbre"), "http://example.com/b", "1005000");
        h("15/03/2024", "3", "Eau", "http://example.com/e");
        // Competitor rows: day as dd/MM, rank, URL, keyword, title, extract and four empty fields.
        auto c = [&](const char* jour, const char* rang, const char* url, QByteArray mot) {
            conc.Table_Conc.Ajoute({jour, rang, url, mot, "Titre", "Un texte", "", "", "", ""});
        };
        c("14/03", "5", "http://concurrent.com/x", A("zèbre"));
        c("15/03", "3", "http://concurrent.com/x", A("zèbre"));
        c("15/03", "7", "http://example.com/b", A("zèbre"));
        // On today, 15/03, zèbre has two competitors and Eau one; the 14/03 row gives
        // concurrent.com's rank of the day before, 5.
        c("15/03", "1", "http://ailleurs.net/", "Eau");
        ctx.Concurrence = &conc;
        ctx.Historique = &historique;
        ctx.Mots = &mots;
        ctx.Sites = &sites;
        // Addresses the page would open are collected in ouverts instead of going to the system.
        ctx.OpenLink = [this](const QString& a) { ouverts << a; };
        page = std::make_unique<Onglet_Stats>(ctx);
        page->resize(1006, 700);
        page->show();
        // Pret is set after the page is shown, then Choisit_Periode(2) selects the one-month
        // interval, the state each test starts from.
        ctx.Pret = true;
        page->Choisit_Periode(2);
    }
    // The page goes first, while the stores its Contexte points at still exist.
    void TearDown() override {
        page.reset();
        Horloge::Fixe(QDate());
    }

    // A missing child fails the test without stopping it and null is returned, so a later use of
    // it stops the test run.
    template <typename T> T* enfant(const char* nom) {
        T* w = page->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(w, nullptr) << nom;
        return w;
    }
    QAbstractItemView* grille() { return enfant<QAbstractItemView>("GridStat"); }
    // Display text of cell (r, c) of the named table, as its model gives it.
    QString cellule(const char* table, int r, int c) {
        auto* t = enfant<QAbstractItemView>(table);
        return t->model()->index(r, c).data().toString();
    }
    // Reads grid column c in its current row order, so it follows any sort.
    QStringList colonne(int c) {
        QStringList l;
        for (int r = 0; r < grille()->model()->rowCount(); ++r)
            l << cellule("GridStat", r, c);
        return l;
    }
    Carte_Graphe* carte() { return enfant<Carte_Graphe>("PanelGraphs"); }

    // ctx holds pointers to the stores declared after it; page, declared last, is destroyed before
    // all of them.
    Contexte ctx;
    C_URL sites;
    C_MotClef mots;
    Recherche historique;
    c_Concurrence conc;
    QStringList ouverts;
    std::unique_ptr<Onglet_Stats> page;
};

TEST_F(PageStats, StartShowsTheGridRowsOfTheSelectedSite) {
    ASSERT_EQ(grille()->model()->rowCount(), 3);
    struct Attendu {
        const char* mot;
        const char* position;
        const char* evolution;
        const char* meilleur;
        const char* resultats;
        const char* numero;
    };
    // zèbre goes 12, 9, 7: current 7, change 9 - 7 = 2, best 7; été was out of the results the day
    // before its 40, so its change is "?"; Eau goes 5, 5, 3. Result counts group thousands with
    // dots.
    const std::vector<Attendu> lignes = {{"zèbre", "7", "2", "7", "1.005.000", "1"},
                                         {"été", "40", "?", "40", "2.300", "2"},
                                         {"Eau", "3", "2", "3", "2.300", "3"}};
    for (int r = 0; r < 3; ++r) {
        const Attendu& a = lignes[static_cast<size_t>(r)];
        SCOPED_TRACE(a.mot);
        EXPECT_EQ(cellule("GridStat", r, 1), QString::fromUtf8(a.mot));
        EXPECT_EQ(cellule("GridStat", r, 3), QString::fromLatin1(a.position));
        EXPECT_EQ(cellule("GridStat", r, 4), QString::fromLatin1(a.evolution));
        EXPECT_EQ(cellule("GridStat", r, 5), QString::fromLatin1(a.meilleur));
        EXPECT_EQ(cellule("GridStat", r, 6), QString::fromLatin1(a.resultats));
        EXPECT_EQ(cellule("GridStat", r, 7), QString::fromLatin1(a.numero));
    }
    // The one-month interval button is the pressed one and shows its unit.
    EXPECT_TRUE(enfant<TPanneau>("Pan_1m")->actif());
    EXPECT_EQ(enfant<TPanneau>("Pan_1m")->texte(), QStringLiteral("  1 mois"));
    EXPECT_EQ(enfant<TPanneau>("Pan_7j")->texte(), QStringLiteral("  7 "));
    EXPECT_EQ(page->Id_Periode(), 2);
}

TEST_F(PageStats, TheSelectedKeywordsCardShowsItsTexts) {
    Carte_Graphe* c = carte();
    ASSERT_TRUE(c->isVisible());
    EXPECT_EQ(c->Nom()->text(), QString::fromUtf8("zèbre"));
    EXPECT_EQ(c->Courant()->text(), QStringLiteral("7"));
    EXPECT_EQ(c->Evolution()->text(), QStringLiteral("2"));
    EXPECT_EQ(c->Meilleur()->text(), QStringLiteral("Meilleur : 7"));
    // The average of 12, 9 and 7 is 28 / 3, shown as 9.
    EXPECT_EQ(c->Moyenne()->text(), QStringLiteral("Moyenne : 9"));
    // Three daily points; the URL change on the last day starts a second colour run.
    EXPECT_EQ(c->Points_Traces(0), 3);
    EXPECT_TRUE(c->Paire_Visible(0));
    EXPECT_FALSE(c->Paire_Visible(1));
    EXPECT_FALSE(c->Rond_Visible());

    // Selecting another row shows that keyword's card: été, found only on its last day.
    grille()->setCurrentIndex(grille()->model()->index(1, 1));
    EXPECT_EQ(page->Mot_Selectionne(), 1);
    EXPECT_EQ(c->Nom()->text(), QString::fromUtf8("été"));
    EXPECT_EQ(c->Evolution()->text(), QStringLiteral("?"));
    // été's day at 1100 draws no point; its single point is the one where Rond_Visible turns true,
    // unlike zèbre's three.
    EXPECT_EQ(c->Points_Traces(0), 1);
    EXPECT_TRUE(c->Rond_Visible());

    // The 7-day switch shows its pair; "masquemclef" hides the names.
    enfant<TPanneau>("panel_moy7")->clic();
    EXPECT_TRUE(c->Paire_Visible(1));
    page->Masque_Mots(true);
    EXPECT_FALSE(c->Nom()->isVisible());
}

TEST_F(PageStats, AveragesTableShowsTheStoredAggregates) {
    // Button2Click stores today's aggregates and Rafraichit rereads them into TabMoyenne.
    EXPECT_TRUE(page->Button2Click());
    page->Rafraichit();
    EXPECT_EQ(cellule("TabMoyenne", 0, 1), QStringLiteral("Somme des positions"));
    // 50 is the sum of the grid's current positions, 7 + 40 + 3, and 16 below is 50 / 3 with its
    // fraction dropped.
    EXPECT_EQ(cellule("TabMoyenne", 0, 2), QStringLiteral("50"));
    EXPECT_EQ(cellule("TabMoyenne", 1, 2), QStringLiteral("16"));
    EXPECT_EQ(cellule("TabMoyenne", 2, 2), QStringLiteral("4"));
    EXPECT_EQ(cellule("TabMoyenne", 4, 2), QStringLiteral("20.7 %"));
    // With only today's aggregates stored, the first aggregate's column 3 shows "?".
    EXPECT_EQ(cellule("TabMoyenne", 0, 3), QStringLiteral("?"));

    // "+" swaps the grid for the averages and back.
    auto* plus = enfant<TPanneau>("Panel10");
    plus->clic();
    EXPECT_FALSE(grille()->isVisible());
    EXPECT_TRUE(enfant<QWidget>("TabMoyenne")->isVisible());
    EXPECT_EQ(plus->texte(), QStringLiteral("-"));
    EXPECT_FALSE(enfant<QWidget>("Panel32")->isVisible());
    // A click on an aggregate row shows its card.
    auto* moy = enfant<QAbstractItemView>("TabMoyenne");
    moy->setCurrentIndex(moy->model()->index(4, 1));
    EXPECT_EQ(carte()->Nom()->text(), QStringLiteral("Moyenne relative des évolutions"));
    EXPECT_EQ(carte()->Courant()->text(), QStringLiteral("20.7 %"));
    // Fin_Recherche puts the grid back in place of the averages, as a second "+" click would.
    page->Fin_Recherche();
    EXPECT_TRUE(grille()->isVisible());
    EXPECT_FALSE(enfant<QWidget>("TabMoyenne")->isVisible());
}

TEST_F(PageStats, HeaderClicksSortAndShowTheirArrow) {
    auto* position = enfant<TPanneau>("Panel6");
    position->clic();
    // The first click on the position header sorts downwards, 40, 7, 3; the second reverses it.
    EXPECT_EQ(colonne(3), (QStringList{"40", "7", "3"}));
    position->clic();
    EXPECT_EQ(colonne(3), (QStringList{"3", "7", "40"}));
    // Each header keeps its own direction: the keyword header starts descending.
    enfant<TPanneau>("Panel5")->clic();
    // zèbre, été, Eau is not code-point order, where é would come after z.
    EXPECT_EQ(colonne(1), (QStringList{"zèbre", "été", "Eau"}));
    // Only the clicked header shows its arrow label.
    EXPECT_TRUE(enfant<TPanneau>("Panel5")->findChild<QLabel*>()->isVisibleTo(page.get()));
    EXPECT_FALSE(position->findChild<QLabel*>()->isVisibleTo(page.get()));
    EXPECT_FALSE(enfant<TPanneau>("Panel9")->findChild<QLabel*>()->isVisibleTo(page.get()));
    // The selected keyword stays selected and its card stays in view.
    EXPECT_EQ(cellule("GridStat", grille()->currentIndex().row(), 1), QString::fromUtf8("zèbre"));
    EXPECT_EQ(carte()->Nom()->text(), QString::fromUtf8("zèbre"));
}

TEST_F(PageStats, TypingALetterSelectsTheNextKeywordStartingWithIt) {
    grille()->setFocus();
    // The search starts after the current row, zèbre, and é counts as e: été comes first, then
    // Eau.
    QTest::keyClicks(grille(), QStringLiteral("e"));
    EXPECT_EQ(grille()->currentIndex().row(), 1); // été, after the current row
    EXPECT_EQ(carte()->Nom()->text(), QString::fromUtf8("été"));
    QTest::keyClicks(grille(), QStringLiteral("e"));
    EXPECT_EQ(grille()->currentIndex().row(), 2); // Eau
    QTest::keyClicks(grille(), QStringLiteral("q"));
    EXPECT_EQ(grille()->currentIndex().row(), 2); // no keyword: the row stays
}

TEST_F(PageStats, DownAndEnterInTheOpenedSiteListChooseLikeAClick) {
    auto* box = enfant<QComboBox>("UrlBox");
    box->setFocus();
    int choisi = -1;
    QObject::connect(page.get(), &Onglet_Stats::Site_Change, [&](int i) { choisi = i; });
    box->showPopup();
    ASSERT_TRUE(box->view()->isVisible());
    // Every item up to 23 in view: the list is as tall as its rows.
    const int rangees = std::min(23, box->count());
    EXPECT_GE(box->view()->viewport()->height(), rangees * box->view()->sizeHintForRow(0));
    const int depart = box->currentIndex();
    // Down then Return in the open list move to the next site and close it, and Site_Change gets
    // the new index as with a click.
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(box->currentIndex(), depart + 1);
    EXPECT_EQ(choisi, depart + 1);
}

TEST_F(PageStats, KeysOnTheClosedSiteListKeepTheSite) {
    auto* box = enfant<QComboBox>("UrlBox");
    box->setFocus();
    // On the closed list Down and End change nothing: the index stays 0 and the grid keeps site
    // 0's three rows.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(grille()->model()->rowCount(), 3);
}

TEST_F(PageStats, ExampleShowsTheDemonstrationAndHidesTheAverages) {
    // Affiche(50) shows the built-in demonstration rows, whose changes are 8, 0 and 15; "+" then
    // leaves the averages hidden.
    page->Affiche(50);
    EXPECT_EQ(colonne(1), (QStringList{"Up keyword", "Equal Keyword", "Down Keyword"}));
    EXPECT_EQ(colonne(4), (QStringList{"8", "0", "15"}));
    enfant<TPanneau>("Panel10")->clic();
    EXPECT_FALSE(enfant<QWidget>("TabMoyenne")->isVisible());
}

TEST_F(PageStats, HoveringTheUrlColumnShowsTheFloatingPanel) {
    auto* vue = grille()->viewport();
    auto* panneau = enfant<QFrame>("PanelLink");
    QMouseEvent survol(QEvent::MouseMove, QPointF(250, 5), vue->mapToGlobal(QPointF(250, 5)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vue, &survol);
    ASSERT_TRUE(panneau->isVisible());
    // zèbre's URL changed from /a to /b.
    EXPECT_EQ(panneau->findChild<QLabel*>("Lablasturl")->text(),
              QStringLiteral("Actuel : http://example.com/b"));
    EXPECT_EQ(panneau->findChild<QLabel*>("Laprevurl")->text(),
              QString::fromUtf8("Précedant : http://example.com/a"));
    EXPECT_TRUE(panneau->findChild<QLabel*>("minicourbeR")->isVisibleTo(panneau));
    // Eau's URL never changed: one line, no second curve.
    QMouseEvent bas(QEvent::MouseMove, QPointF(250, 45), vue->mapToGlobal(QPointF(250, 45)),
                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vue, &bas);
    EXPECT_TRUE(panneau->findChild<QLabel*>("Laprevurl")->text().isEmpty());
    EXPECT_FALSE(panneau->findChild<QLabel*>("minicourbeR")->isVisibleTo(panneau));
    // Elsewhere in the grid the panel hides.
    QMouseEvent ailleurs(QEvent::MouseMove, QPointF(100, 5), vue->mapToGlobal(QPointF(100, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vue, &ailleurs);
    EXPECT_FALSE(panneau->isVisible());
}

TEST_F(PageStats, TheCardNameOpensOnlyWebAddresses) {
    // The card name opens the keyword's search request from the history, here the request shared
    // by every row.
    QTest::mouseClick(carte()->Nom(), Qt::LeftButton);
    EXPECT_EQ(ouverts, QStringList{"http://www.google.fr/search?q=x"});
    // An address of another kind in the history is not handed to the system.
    historique.Ecrit("file:///etc/passwd", historique.Nombre() - 1, H_Requete);
    page->Rafraichit();
    grille()->setCurrentIndex(grille()->model()->index(2, 1));
    ouverts.clear();
    QTest::mouseClick(carte()->Nom(), Qt::LeftButton);
    EXPECT_TRUE(ouverts.isEmpty());
}

TEST_F(PageStats, CompetitorSwitchListsTodaysPagesOfTheSelectedKeyword) {
    auto* table = enfant<QAbstractItemView>("TabConc");
    EXPECT_FALSE(table->isVisible());
    enfant<TPanneau>("Switch_graph")->clic();
    ASSERT_TRUE(table->isVisible());
    EXPECT_TRUE(enfant<QWidget>("Multi_info")->isVisible());
    // zèbre's two competitors today, in rank order: concurrent.com at 3 and the site's own page /b
    // at 7.
    ASSERT_EQ(table->model()->rowCount(), 2);
    EXPECT_EQ(cellule("TabConc", 0, 0), QStringLiteral("3"));
    EXPECT_EQ(cellule("TabConc", 0, 1), QStringLiteral("http://concurrent.com/x"));
    EXPECT_EQ(cellule("TabConc", 0, 2), QStringLiteral("2")); // up from 5 yesterday
    EXPECT_EQ(cellule("TabConc", 1, 0), QStringLiteral("7"));
    // Another keyword: its own competitors; a double click opens the page.
    grille()->setCurrentIndex(grille()->model()->index(2, 1));
    // Eau has only ailleurs.net today.
    ASSERT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(cellule("TabConc", 0, 1), QStringLiteral("http://ailleurs.net/"));
    const QRect r = table->visualRect(table->model()->index(0, 1));
    // The click selects the cell before the double click opens its URL through OpenLink.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(ouverts, QStringList{"http://ailleurs.net/"});
    // "Details" switches the row height; the switch back shows the cards.
    auto* vue = static_cast<QTableView*>(table);
    const int h = vue->rowHeight(0);
    enfant<TPanneau>("Multi_info")->clic();
    EXPECT_NE(vue->rowHeight(0), h);
    enfant<TPanneau>("Switch_graph")->clic();
    EXPECT_FALSE(table->isVisible());
    EXPECT_FALSE(enfant<QWidget>("Multi_info")->isVisible());
}

TEST_F(PageStats, NothingIsComputedBeforeTheWindowIsReady) {
    // While Pret is false Affiche(1) leaves site 0's grid in place; once Pret is true Rafraichit
    // shows site 1, autre.org, with its single keyword.
    ctx.Pret = false;
    page->Affiche(1);
    EXPECT_EQ(cellule("GridStat", 0, 1), QString::fromUtf8("zèbre"));
    ctx.Pret = true;
    page->Rafraichit();
    EXPECT_EQ(colonne(1), QStringList{"autre mot"});
}

TEST_F(PageStats, CardAxesCarryEnoughLabelsAndTheLastDate) {
    struct Cas {
        const char* mot;
        int ligne;
        const char* derniere_date;
    };
    // été's last date is 14/03, since it has no row on 15/03.
    const Cas cas[] = {{"zèbre: three points", 0, "15/03"},
                       {"été: found on its last day only", 1, "14/03"},
                       {"Eau: always in the top five", 2, "15/03"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.mot);
        grille()->setCurrentIndex(grille()->model()->index(c.ligne, 1));
        const QStringList g = carte()->Graduations_Gauche();
        EXPECT_GE(g.size(), 4) << g.join(QLatin1Char(' ')).toStdString();
        // Evenly spaced, apart from a leading 1 on a position axis.
        QList<double> v;
        for (const QString& s : g)
            v << s.toDouble();
        // A position axis may start at 1 before its even steps, as in 1, 5, 10, 15; that leading 1
        // is dropped before the spacing is checked.
        if (v.size() > 2 && v[0] == 1 && v[1] - v[0] != v[2] - v[1])
            v.removeFirst();
        // Every later gap must equal the first one.
        for (qsizetype k = 1; k + 1 < v.size(); ++k)
            EXPECT_DOUBLE_EQ(v[k + 1] - v[k], v[1] - v[0]);
        EXPECT_EQ(carte()->Dates().last(), QString::fromLatin1(c.derniere_date));
    }
    // Over more than a year the dates carry their year.
    page->Choisit_Periode(5);
    grille()->setCurrentIndex(grille()->model()->index(0, 1));
    EXPECT_EQ(carte()->Dates().last(), QStringLiteral("15/03/24"));
}

TEST_F(PageStats, CompetitorsAreDrawnAsTextAndAnEmptyListSaysWhy) {
    enfant<TPanneau>("Switch_graph")->clic();
    auto* zone = page->findChild<Zone_Cartes*>();
    ASSERT_NE(zone, nullptr);
    // été was not searched today: the table says so.
    grille()->setCurrentIndex(grille()->model()->index(1, 1));
    EXPECT_EQ(cellule("TabConc", 0, 1),
              QString::fromUtf8("Aucune recherche aujourd'hui pour ce mot clé"));
    // A competitor stored with the result page's markup is drawn as text, its extract cut
    // at the last space of the first 100 characters shown.
    conc.Table_Conc.Ajoute({"15/03", "2", "http://velo.test/chaine", "Eau",
                            A("<b>changer chaîne vélo</b></a> &amp; pignons"),
                            A("Tout pour <em>changer</em> sa cha&icirc;ne<br>en 5 minutes, "
                              "sans outil sp&eacute;cial : d&eacute;monte-cha&icirc;ne, "
                              "maillon rapide et graisse, le guide pas &agrave; pas."),
                            "", "", "", ""});
    grille()->setCurrentIndex(grille()->model()->index(2, 1));
    ASSERT_EQ(zone->tabconc->model()->rowCount(), 2);
    // Textes_Affiches(1) gives the title and extract lines as drawn: tags removed, entities
    // decoded and <br> turned into a space.
    const Zone_Cartes::Textes_Concurrent t = zone->Textes_Affiches(1);
    EXPECT_EQ(t.titre, QString::fromUtf8("changer chaîne vélo & pignons"));
    ASSERT_EQ(t.lignes.size(), 2);
    // The first line stops at the last space within the first 100 characters; the rest goes to the
    // second line.
    EXPECT_EQ(t.lignes[0], QString::fromUtf8("Tout pour changer sa chaîne en 5 minutes, sans outil "
                                             "spécial : démonte-chaîne, maillon rapide et "));
    EXPECT_EQ(t.lignes[1], QString::fromUtf8("graisse, le guide pas à pas."));
    // The store keeps the markup.
    EXPECT_TRUE(conc.Table_Conc.Cellule(conc.Table_Conc.Nombre() - 1, 4).startsWith("<b>"));
}

TEST_F(PageStats, TheSiteListOpensWithTwentyThreeSitesInView) {
    auto* box = enfant<QComboBox>("UrlBox");
    ASSERT_GT(box->count(), 23);
    box->showPopup();
    QAbstractItemView* v = box->view();
    // The viewport height divided by one row's height is exactly 23: 23 rows in view, no more.
    EXPECT_EQ(v->viewport()->height() / v->sizeHintForRow(0), 23);
    box->hidePopup();
}

TEST_F(PageStats, DatesPickedByHandLeaveNoIntervalPressed) {
    auto* avant = enfant<QDateEdit>("Date_avant");
    avant->setFocus();
    // setDate with focus counts as a date picked by hand: Id_Periode becomes -1 and no interval
    // button stays pressed.
    avant->setDate(QDate(2024, 3, 1));
    EXPECT_EQ(page->Id_Periode(), -1);
    for (const char* nom : {"Pan_1j", "Pan_7j", "Pan_1m", "Pan_3m", "Pan_1a", "Pan_3a"})
        EXPECT_FALSE(enfant<TPanneau>(nom)->actif()) << nom;
    // Panel_changedate applies the picked dates; from 01/03 site 0's three keywords all still have
    // rows.
    enfant<TPanneau>("Panel_changedate")->clic();
    EXPECT_EQ(grille()->model()->rowCount(), 3);
    // A button sets its interval again.
    enfant<TPanneau>("Pan_7j")->clic();
    EXPECT_EQ(page->Id_Periode(), 1);
    EXPECT_TRUE(enfant<TPanneau>("Pan_7j")->actif());
}

TEST_F(PageStats, ThePressedSwitchStandsOutFromTheRaisedOnes) {
    // Sampled inside the bevel: the pressed switch is tinted, the raised ones are not.
    auto fond = [this](const char* nom) {
        auto* p = enfant<TPanneau>(nom);
        // The pixel at x = 3, halfway down, lies inside the bevel; panel_moy is the pressed
        // averaging switch and panel_moy30 a raised one.
        return p->grab().toImage().pixelColor(3, p->height() / 2);
    };
    EXPECT_EQ(fond("Pan_1m"), Vers_QColor(Couleur_Selection));
    EXPECT_EQ(fond("Pan_7j"), Vers_QColor(Fond_Titres_Grille));
    EXPECT_EQ(fond("panel_moy"), Vers_QColor(Couleur_Selection));
    EXPECT_EQ(fond("panel_moy30"), Vers_QColor(Fond_Titres_Grille));
}

TEST_F(PageStats, AveragesSitUnderTheHeadersThatNameThem) {
    enfant<TPanneau>("Panel10")->clic();
    auto* table = enfant<QTableView>("TabMoyenne");
    const struct {
        const char* entete;
        int colonne;
    } cas[] = {{"Panel6", 2}, {"Panel7", 3}, {"Panel8", 4}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.entete);
        // The column's x on the page is the table's x plus the column's viewport offset; a header
        // may be one pixel off.
        const int x_colonne = table->x() + table->columnViewportPosition(c.colonne);
        EXPECT_LE(std::abs(enfant<QWidget>(c.entete)->x() - x_colonne), 1);
    }
}

} // namespace

// Each interval button in turn gets an enter event; all six geometries must stay as they were and
// the hovered one must carry a tooltip.
TEST_F(PageStats, HoveringAnIntervalButtonMovesNoButton) {
    const char* noms[] = {"Pan_1j", "Pan_7j", "Pan_1m", "Pan_3m", "Pan_1a", "Pan_3a"};
    std::vector<QRect> avant;
    for (const char* n : noms)
        avant.push_back(enfant<TPanneau>(n)->geometry());
    for (const char* survole : noms) {
        SCOPED_TRACE(survole);
        auto* p = enfant<TPanneau>(survole);
        QEnterEvent entre(QPointF(2, 2), QPointF(2, 2), p->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(p, &entre);
        for (size_t k = 0; k < std::size(noms); ++k)
            EXPECT_EQ(enfant<TPanneau>(noms[k])->geometry(), avant[k]) << noms[k];
        // The whole name of the interval is one hint away.
        EXPECT_FALSE(p->toolTip().isEmpty());
        // Leave after each hover, so the next button is entered with none hovered.
        QEvent sort(QEvent::Leave);
        QApplication::sendEvent(p, &sort);
    }
}

namespace {

// The texts a card's chart draws beside its plot, read from the chart's scene as painted:
// left of the plot (the positions axis) or right of it (the visits axis), top to bottom.
QStringList Textes_Dessines(Carte_Graphe* c, bool droite) {
    // Posted and pending events are delivered first, so the chart's axes and labels match the last
    // selection.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    QChart* chart = c->Vue()->chart();
    // The plot area in scene coordinates, to compare with the text items' scene rectangles with a
    // one-pixel margin.
    const QRectF plot = chart->mapRectToScene(chart->plotArea());
    std::vector<std::pair<double, QString>> vus;
    for (QGraphicsItem* i : c->Vue()->scene()->items()) {
        auto* t = dynamic_cast<QGraphicsTextItem*>(i);
        if (!t || !t->isVisible() || t->toPlainText().isEmpty())
            continue;
        const QRectF r = t->mapRectToScene(t->boundingRect());
        // Only texts wholly left or wholly right of the plot are kept; texts above, below or
        // across it are skipped.
        if (droite ? r.left() >= plot.right() - 1 : r.right() <= plot.left() + 1)
            vus.emplace_back(r.center().y(), t->toPlainText());
    }
    // Sorted by vertical centre, then by text on ties, so the list reads top to bottom.
    std::sort(vus.begin(), vus.end());
    QStringList l;
    for (const auto& v : vus)
        l << v.second;
    return l;
}

} // namespace

TEST_F(PageStats, CardAxesDrawTheFirstPositionAndTheVisitsScaleWithItsTitle) {
    const struct {
        const char* mot;
        int ligne;
    } cas[] = {{"zèbre: worst 12, steps of 2", 0}, {"Eau: always in the top five", 2}};
    auto* anal = enfant<TPanneau>("Panel_anal");
    // First without visits, then Panel_anal turns the visits on for both keywords; it stays on
    // through the second pass.
    for (bool analytics : {false, true}) {
        if (analytics)
            anal->clic();
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.mot) + (analytics ? ", visits shown" : ""));
            grille()->setCurrentIndex(grille()->model()->index(c.ligne, 1));
            const QStringList gauche = Textes_Dessines(carte(), false);
            ASSERT_GE(gauche.size(), 4) << gauche.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(gauche.first(), QStringLiteral("1")) << "the top of a position axis";
            const QStringList droite = Textes_Dessines(carte(), true);
            if (!analytics) {
                // Without visits nothing is drawn right of the plot.
                EXPECT_TRUE(droite.isEmpty()) << droite.join(QLatin1Char(' ')).toStdString();
                continue;
            }
            // Its title, and its own labels from the top down to 0.
            EXPECT_TRUE(droite.contains(QStringLiteral("visites")));
            QStringList nombres = droite;
            nombres.removeAll(QStringLiteral("visites"));
            EXPECT_GE(nombres.size(), 4) << droite.join(QLatin1Char(' ')).toStdString();
            // The visits labels end with 0 at the bottom.
            EXPECT_EQ(nombres.last(), QStringLiteral("0"));
            // One grid: the positions'.
            QChart* chart = carte()->Vue()->chart();
            // Only the left-aligned axis, the positions', draws grid lines.
            for (QAbstractAxis* a : chart->axes(Qt::Vertical))
                EXPECT_EQ(a->isGridLineVisible(), a->alignment() == Qt::AlignLeft);
        }
    }
}
