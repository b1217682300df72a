// PageRanks in the competitor table of the window, from the stand-in's toolbar service: the
// "PageRanks" command and leaving the site list fetch each competitor once, each shown as it
// arrives; a keyword chosen while they load takes the table over. With VANTREL_CAPTURES set
// to a folder, the table with its PageRanks is saved there.
#include "Fenetre_Test.h"
#include "Standin_PageRank.h"
#include "pagerank/PageRank.h"
#include "vues/Onglet_Stats.h"
#include "vues/TPanneau.h"
#include "vues/Table_Dessinee.h"
#include "vues/UrlBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QTableView>
#include <QtTest/QTest>

using namespace vantrel;
using namespace vantrel::test;

namespace {

class PageRank_Fenetre : public Fenetre_Test {
protected:
    Standin s;
    Standin_PageRank tb{s};
    int compteur_ = Compteur_PageRank();

    void SetUp() override {
        Fenetre_Test::SetUp();
        Fixe_Compteur_PageRank(0);
    }
    void TearDown() override {
        Fenetre_Test::TearDown();
        Fixe_Compteur_PageRank(compteur_);
    }

    // One site, two keywords searched today; three competitors of "chaton", one already
    // with its PageRank, two of "chien".
    void prepare() {
        ecrit("URL.csv", "www.a.fr\t1\t\t\t\t\t\t\t\t\r\n");
        ecrit("MotClef.csv",
              "chaton\twww.a.fr\t3\t\t\t\t\t\t\t\r\nchien\twww.a.fr\t3\t\t\t\t\t\t\t\r\n");
        QByteArray h;
        for (int k = 3; k >= 0; --k) {
            const QByteArray d =
                QDate(2024, 3, 15).addDays(-k).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
            h += d + "\t2\tchaton\twww.a.fr\tq\t10\thttp://www.a.fr/chat.html\t\t\t\r\n";
            h += d + "\t3\tchien\twww.a.fr\tq\t10\thttp://www.a.fr/chien.html\t\t\t\r\n";
        }
        ecrit("positions.csv", h);
        ecrit("Concurrence.csv",
              "15/03\t1\thttp://www.chats.test/\tchaton\tTout sur les chats\tLe site des "
              "chats et des chatons.\t\t\t\t\r\n"
              "15/03\t2\thttp://www.a.fr/chat.html\tchaton\tMon chaton\tLa page du "
              "site.\t\t\t\t\r\n"
              "15/03\t3\thttp://www.miaou.test/page#haut\tchaton\tMiaou\tUn autre "
              "site.\t8\t\t\t\r\n"
              "15/03\t1\thttp://www.chiens.test/\tchien\tChiens\tTout sur les chiens.\t\t\t\t\r\n"
              "15/03\t3\thttp://www.a.fr/chien.html\tchien\tMon chien\tLa page.\t\t\t\t\r\n");
        tb.pagerank("http://www.chats.test/", 6);
        tb.pagerank("http://www.a.fr/chat.html", 3);
        tb.pagerank("http://www.chiens.test/", 5);
        tb.pagerank("http://www.a.fr/chien.html", std::nullopt);
        tb.ecrit_hosts(dossier);
    }
    template <typename T> T* enfant(const char* nom) {
        T* w = f->Onglet->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(w, nullptr) << nom;
        return w;
    }
    QAbstractItemView* grille() { return enfant<QAbstractItemView>("GridStat"); }
    Table_Dessinee* tabconc() { return enfant<Table_Dessinee>("TabConc"); }
    // The keyword's grid row.
    void choisit(const char* mot) {
        for (int r = 0; r < grille()->model()->rowCount(); ++r)
            if (grille()->model()->index(r, 1).data().toString() == QLatin1String(mot)) {
                grille()->setCurrentIndex(grille()->model()->index(r, 1));
                return;
            }
        ADD_FAILURE() << mot;
    }
    // The PageRank cell of the competitors table for an address.
    QByteArray pagerank(const QByteArray& url) {
        for (int i = 0; i < f->Concurrence.Table_Conc.Nombre(); ++i)
            if (f->Concurrence.Table_Conc.Cellule(i, 2) == url)
                return f->Concurrence.Table_Conc.Lit(i, 6);
        return "absent";
    }
    QString cellule(int r, int c) { return tabconc()->model()->index(r, c).data().toString(); }
};

} // namespace

TEST_F(PageRank_Fenetre, PageRanksCommandFetchesEachCompetitorOnce) {
    prepare();
    ouvre();
    f->Choisit_Site(0);
    choisit("chaton");
    enfant<TPanneau>("Switch_graph")->clic();
    ASSERT_TRUE(tabconc()->isVisible());
    ASSERT_EQ(tabconc()->model()->rowCount(), 3);
    EXPECT_TRUE(tb.requetes().empty()); // showing the table asks nothing

    // Each PageRank is shown as soon as it arrives, before the next one is asked.
    QStringList vus;
    f->Onglet->Definit_PageRank([&](const QByteArray& url) -> std::optional<int> {
        vus << cellule(0, 1);
        return GetPageRank(url, Limite_PageRank);
    });
    enfant<TPanneau>("aff_les_PR")->clic();
    EXPECT_EQ(static_cast<QTableView*>(static_cast<QAbstractItemView*>(tabconc()))->rowHeight(0),
              87);
    EXPECT_EQ(vus, (QStringList{"http://www.chats.test/", "http://www.chats.test/\nPageRank : 6"}));
    EXPECT_EQ(cellule(1, 1), QStringLiteral("http://www.a.fr/chat.html\nPageRank : 3"));
    EXPECT_EQ(cellule(2, 1), QStringLiteral("http://www.miaou.test/page#haut\nPageRank : 8"));
    ASSERT_EQ(tb.requetes().size(), 2u);
    EXPECT_EQ(Standin_PageRank::Requete_Q(tb.requetes()[0]), "info:http://www.chats.test/");
    EXPECT_EQ(pagerank("http://www.chats.test/"), "6");
    EXPECT_EQ(pagerank("http://www.a.fr/chat.html"), "3");
    EXPECT_EQ(pagerank("http://www.miaou.test/page#haut"), "8"); // already known

    if (!qEnvironmentVariableIsEmpty("VANTREL_CAPTURES")) {
        f->resize(1100, 800);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        f->grab().save(qEnvironmentVariable("VANTREL_CAPTURES") +
                       QStringLiteral("/tabconc_pageranks.png"));
        tabconc()->grab().save(qEnvironmentVariable("VANTREL_CAPTURES") +
                               QStringLiteral("/tabconc.png"));
    }

    // Known PageRanks are not asked again; leaving the site list runs the same command for
    // the keyword now selected (the service knows nothing of one page: -1 is kept).
    enfant<TPanneau>("aff_les_PR")->clic();
    EXPECT_EQ(tb.requetes().size(), 2u);
    choisit("chien");
    QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(enfant<UrlBox>("UrlBox"), &sortie);
    EXPECT_EQ(tb.requetes().size(), 4u);
    EXPECT_EQ(pagerank("http://www.chiens.test/"), "5");
    EXPECT_EQ(pagerank("http://www.a.fr/chien.html"), "-1");
    EXPECT_EQ(Compteur_PageRank(), 4);
}

// The user picks another keyword while a PageRank is on its way: the lookups stop, and the
// table shows the keyword picked, not the list that was being built.
TEST_F(PageRank_Fenetre, KeywordChosenDuringALookupKeepsTheTable) {
    prepare();
    ouvre();
    f->Choisit_Site(0);
    choisit("chaton");
    enfant<TPanneau>("Switch_graph")->clic();
    int appels = 0;
    f->Onglet->Definit_PageRank([&](const QByteArray& url) -> std::optional<int> {
        if (++appels == 1)
            choisit("chien"); // as a click processed by the wait's pump
        return GetPageRank(url, Limite_PageRank);
    });
    enfant<TPanneau>("aff_les_PR")->clic();
    EXPECT_EQ(appels, 1);
    ASSERT_EQ(tabconc()->model()->rowCount(), 2);
    EXPECT_TRUE(cellule(0, 1).contains(QLatin1String("chiens.test")));
    // The PageRank that arrived is kept for its page.
    EXPECT_EQ(pagerank("http://www.chats.test/"), "6");
    EXPECT_EQ(pagerank("http://www.a.fr/chat.html"), "");
}
