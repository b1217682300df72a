// The news panel against feeds served by the stand-in: items, titles, ages, read marks and
// their file, the sound rule, alternation, expansion, the refresh countdown, and the panel in
// the window. With VANTREL_CAPTURES set to a folder, screenshots go there.
#include "Fenetre_Test.h"
#include "Garde_Hotes.h"
#include "Standin_Flux.h"
#include "app/C_Config_avance.h"
#include "i18n/C_Langue.h"
#include "i18n/Tables_Integrees.h"
#include "news/Adresses_News.h"
#include "platform/Pompe.h"
#include "ui/Langue_Fenetre.h"
#include "ui/Panneau_News.h"
#include "vues/Contexte.h"
#include "vues/Libelles.h"
#include "vues/TPanneau.h"
#include "vues/TPie2.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// The title colours the checks expect: Bleu for an unread item, Gris once it is read.
const QColor Bleu(0, 0, 79);
const QColor Gris(119, 119, 119);

// The label's WindowText colour, the one its text is drawn in.
QColor couleur(const QLabel* l) {
    return l->palette().color(QPalette::WindowText);
}

// Does nothing unless VANTREL_CAPTURES is set. Otherwise it creates that folder and saves the
// widget there as nom.png.
void capture(QWidget* w, const QString& nom) {
    const QString dossier = qEnvironmentVariable("VANTREL_CAPTURES");
    if (dossier.isEmpty())
        return;
    QDir().mkpath(dossier);
    w->grab().save(dossier + '/' + nom + ".png");
}

// The panel alone on a page of the statistics page's size, over a temporary program folder
// whose hosts.csv sends Bing and the feeds to the stand-in.
class News : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dossier = dir.path() + '/';
        ::setenv("TZ", "Europe/Paris", 1);
        ::tzset();
        s.ecrit_hosts(dossier);
        Ecrit_Hosts_Flux(dossier, s);
        // Kept for the fixture's life. A case that edits hosts.csv resets it and builds a new one
        // over the edited file.
        hotes = std::make_unique<Garde_Hotes>(dossier);
        // French interface texts to start with, so ages read "il y a ...".
        langue.Charge_Texte(Contenu_Table(Table_Integree::Francais));
        // Waits keep the events running, as in the window.
        Pompe::Definit([] { QCoreApplication::processEvents(); });
        ctx.Dossier_Programme = dossier;
        ctx.Config = &config;
        ctx.Textes = &textes;
        // Lookups go through langue, so loading another table changes the texts of later layouts.
        ctx.LookupText = [this](const QString& k) { return langue.LookupText(k); };
        // Status texts and opened links are recorded here, neither shown nor followed.
        ctx.Statut = [this](const QString& t) { statuts.append(t); };
        ctx.OpenLink = [this](const QString& a) { ouverts.append(a); };
        page.resize(1006, 700);
        // The frame the collapsed panel lives in: 354 by 393 at y 222, on a 1006 by 700 page.
        cadre = new QFrame(&page);
        cadre->setFrameShape(QFrame::StyledPanel);
        cadre->setGeometry(0, 222, 354, 393);
    }
    void TearDown() override {
        // The panel is deleted before the pump and TZ are reset. p may be null, which delete
        // accepts.
        delete p;
        Pompe::Definit({});
        unsetenv("TZ");
        ::tzset();
    }
    // Builds the panel in cadre, also passing page, which the expanded panel moves into, and pins
    // its clock to maintenant. It then reads and writes its configuration, sets the defaults and
    // shows the page; loading is left to each case.
    Panneau_News* cree() {
        p = new Panneau_News(ctx, cadre, &page);
        p->Maintenant = [this] { return maintenant; };
        p->Lit_Configuration();
        p->Ecrit_Configuration();
        p->Defauts_News();
        page.show();
        return p;
    }
    // The configured feed and the French second feed.
    void sert(const std::vector<Item_Flux>& un, const std::vector<Item_Flux>& deux = {}) {
        Sert_Flux(s, Adresse_Flux_News(), Reponse_Rss(Corps_Rss("un", un)));
        Sert_Flux(s, Adresse_Flux_Blog(), Reponse_Rss(Corps_Rss("deux", deux)));
    }
    // Items published the given minutes before now.
    std::vector<Item_Flux> items(const std::vector<std::pair<QByteArray, int>>& v) const {
        std::vector<Item_Flux> out;
        int k = 0;
        for (const auto& [titre, minutes] : v)
            out.push_back({titre, "http://n.test/" + QByteArray::number(k++),
                           Date_Rss(maintenant.addSecs(-60LL * minutes))});
        return out;
    }
    // Nine CRLF lines, the odd ones "\t\t\tdescription" and the even ones a single space, then the
    // news language as the tenth.
    void ecrit_conf(const QByteArray& langue_news) {
        QByteArray c;
        for (int i = 1; i <= 9; ++i)
            c += (i % 2 ? QByteArray("\t\t\tdescription") : QByteArray(" ")) + "\r\n";
        c += langue_news + "\r\n";
        QFile f(dossier + "rss_conf.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c);
    }
    // Counts requests to the address's path, whatever their method.
    int requetes(const QByteArray& adresse) const {
        int n = 0;
        for (const Vue_Requete& v : s.requetes())
            n += v.chemin == Chemin_De(adresse);
        return n;
    }

    QTemporaryDir dir;
    QString dossier;
    Standin s;
    std::unique_ptr<Garde_Hotes> hotes;
    C_Langue langue;
    C_Config_avance config;
    Libelles textes;
    Contexte ctx;
    QStringList statuts, ouverts;
    QWidget page;
    QFrame* cadre = nullptr;
    Panneau_News* p = nullptr;
    QDateTime maintenant = QDateTime(QDate(2024, 3, 15), QTime(12, 30), Qt::LocalTime);
};

TEST_F(News, TwentyFiveItemsShowTenWithCleanPlainTitles) {
    // 25 items in the first feed, of which 10 are shown; 3 in the second feed.
    std::vector<Item_Flux> v = Items_Numerotes(25, maintenant.toUTC());
    v[0].titre = "[Forum] News";
    v[1].titre = "a <b>bold</b> &amp; <img src=x onerror=alert(1)> title";
    sert(v, Items_Numerotes(3, maintenant.toUTC()));
    cree()->Charge_Flux();
    EXPECT_EQ(p->Nombre_Items(0), 10);
    EXPECT_EQ(p->Nombre_Items(1), 3);
    ASSERT_NE(p->Item(0, 9), nullptr);
    EXPECT_EQ(p->Item(0, 10), nullptr);
    // The brackets around "Forum" are dropped from the title.
    EXPECT_EQ(p->Item(0, 0)->titre->text(), "Forum News");
    // The markup is shown as text, never run.
    const QLabel* gras = p->Item(0, 1)->titre;
    EXPECT_EQ(gras->textFormat(), Qt::PlainText);
    EXPECT_EQ(gras->text(), "a <b>bold</b> &amp; <img src=x onerror=alert(1)> title");
    EXPECT_EQ(p->Label_RSS->textFormat(), Qt::PlainText);
    EXPECT_EQ(p->Item(0, 1)->age->textFormat(), Qt::PlainText);
    // Both downloads carried the product's user agent; the connection test went first.
    EXPECT_EQ(requetes(Adresse_Flux_News()), 1);
    EXPECT_EQ(requetes(Adresse_Flux_Blog()), 1);
    EXPECT_EQ(s.requetes().front().methode, "HEAD");
    EXPECT_TRUE(statuts.isEmpty());
    // The layout of the table: item i's title at i*71+53, its age at i*71+37.
    EXPECT_EQ(p->Item(1, 2)->titre->geometry(), QRect(10, 2 * 71 + 53, p->width() - 30, 40));
    EXPECT_EQ(p->Item(1, 2)->age->geometry(), QRect(30, 2 * 71 + 37, p->width() - 30, 40));
    // The line under an item comes after its title's box (a title of two lines too).
    EXPECT_EQ(p->Item(1, 2)->separateur->geometry(), QRect(22, 2 * 71 + 100, p->width() - 40, 1));
}

TEST_F(News, AgesInFrenchAndEnglishWithThePreviousItemRule) {
    // Ages: a 90 min, b 5 min, c 26 h in the first feed; x 5 min, y 1 min in the second.
    sert(items({{"a", 90}, {"b", 5}, {"c", 26 * 60}}), items({{"x", 5}, {"y", 1}}));
    cree()->Charge_Flux();
    EXPECT_EQ(p->Item(0, 0)->age->text(), "il y a 1 heure");
    // b is newer than a, which is over an hour old, so b shows 24 heures rather than its 5
    // minutes.
    EXPECT_EQ(p->Item(0, 1)->age->text(), "il y a 24 heures");
    // c keeps its own 26 hours.
    EXPECT_EQ(p->Item(0, 2)->age->text(), "il y a 26 heures");
    EXPECT_EQ(p->Item(1, 0)->age->text(), "il y a 5 minutes");
    // Newer than the previous item, but the previous one is under an hour old.
    EXPECT_EQ(p->Item(1, 1)->age->text(), "il y a 1 minute");

    // The interface language changes: the next layout writes the ages in it.
    langue.Charge_Texte(Contenu_Table(Table_Integree::Anglais));
    maintenant = maintenant.addSecs(60);
    p->Dispose(0);
    p->Dispose(1);
    // A minute later, a at 91 minutes shows in whole hours as 1 hour, and x shows as 6 minutes.
    // The English texts start with two spaces.
    EXPECT_EQ(p->Item(0, 0)->age->text(), "  1 hour");
    EXPECT_EQ(p->Item(1, 0)->age->text(), "  6 minuts");
}

TEST_F(News, FailedDownloadsShowNoItemAndKeepTheLastGoodOnes) {
    int appels = 0;
    // The news feed answers in turn 503, then three items, then 500, then one item. The second
    // feed is an HTML page with no feed in it.
    Sert_Flux(s, Adresse_Flux_News(), [&appels, this](const Vue_Requete&) {
        ++appels;
        if (appels == 1)
            return Reponse_Script(503, "down");
        if (appels == 2)
            return Reponse_Rss(Corps_Rss("un", items({{"a", 10}, {"b", 20}, {"c", 30}})));
        if (appels == 3)
            return Reponse_Script(500, "error");
        return Reponse_Rss(Corps_Rss("un", items({{"d", 10}})));
    });
    Sert_Flux(s, Adresse_Flux_Blog(), Reponse_Script(200, "<html>no feed</html>"));
    cree()->Charge_Flux();
    // First load: neither answer holds items, so no slot exists.
    EXPECT_EQ(p->Nombre_Items(0), 0);
    EXPECT_EQ(p->Nombre_Items(1), 0);
    EXPECT_EQ(p->Item(0, 0), nullptr);
    p->Charge_Flux();
    EXPECT_EQ(p->Nombre_Items(0), 3);
    p->Charge_Flux();
    // The third load gets the 500, and the three items of the second load stay.
    EXPECT_EQ(p->Nombre_Items(0), 3);
    EXPECT_EQ(p->Item(0, 2)->titre->text(), "c");
    // A shorter list hides the items it no longer has.
    p->Alterne();
    // After Alterne, feed 0's slots are on screen; the one-item answer hides slots 1 and 2.
    p->Charge_Flux();
    EXPECT_EQ(p->Nombre_Items(0), 1);
    EXPECT_FALSE(p->Item(0, 0)->titre->isHidden());
    EXPECT_TRUE(p->Item(0, 1)->titre->isHidden());
    EXPECT_TRUE(p->Item(0, 2)->age->isHidden());
}

TEST_F(News, AFailedConnectionTestIsCountedAndTheLoadGoesOn) {
    // Bing refuses the connection.
    TableauAnsiString h;
    h.Charge(dossier + "hosts.csv");
    h.Ajoute({"www.bing.com", "127.0.0.1:" + QByteArray::number(Standin::Port_Ferme())});
    h.Sauve();
    hotes.reset();
    hotes = std::make_unique<Garde_Hotes>(dossier);
    sert(items({{"a", 10}}));
    cree()->Charge_Flux();
    p->Charge_Flux();
    // Each failed test adds one status, numbered across loads (1/100, then 2/100), and the feed
    // still loads.
    EXPECT_EQ(statuts, (QStringList{"test RSS 1/100", "test RSS 2/100"}));
    EXPECT_EQ(p->Nombre_Items(0), 1);
}

TEST_F(News, ReadMarksOnceAndAfterARestart) {
    std::vector<Item_Flux> v = items({{"Un", 10}, {"Deux", 20}, {"Trois", 30}});
    // The third item's link is a javascript: address.
    v[2].lien = "javascript:alert(1)";
    sert(v, items({{"x", 5}}));
    ASSERT_TRUE(C_Charge_Config::Ecrit_Defaut(dossier));
    cree()->Charge_Flux();
    p->Alterne(); // the configured feed on screen
    EXPECT_EQ(couleur(p->Item(0, 1)->titre), Bleu);
    EXPECT_TRUE(p->Item(0, 1)->coche->isHidden());
    // Two clicks open the link twice but leave a single read mark, with the title grey and its
    // tick shown.
    QTest::mouseClick(p->Item(0, 1)->titre, Qt::LeftButton);
    QTest::mouseClick(p->Item(0, 1)->titre, Qt::LeftButton);
    EXPECT_EQ(ouverts, (QStringList{"http://n.test/1", "http://n.test/1"}));
    EXPECT_EQ(couleur(p->Item(0, 1)->titre), Gris);
    EXPECT_FALSE(p->Item(0, 1)->coche->isHidden());
    EXPECT_EQ(p->Flux[0].Lus.size(), 1u);
    // Not a web address: marked read, not opened.
    p->Clic_Item(0, 2);
    EXPECT_EQ(ouverts.size(), 2);
    EXPECT_EQ(p->Flux[0].Lus.size(), 2u);
    // The feed's title opens its page and marks nothing.
    QTest::mouseClick(p->Label_RSS, Qt::LeftButton);
    // The feed title opens Adresse_Forum() and adds no mark.
    EXPECT_EQ(ouverts.last(), QString::fromUtf8(Adresse_Forum()));
    // The marks survive the next layout and its hidden feed.
    p->Dispose(0);
    EXPECT_FALSE(p->Item(0, 1)->coche->isHidden());
    p->Alterne();
    EXPECT_TRUE(p->Item(0, 1)->coche->isHidden());
    p->Alterne();
    EXPECT_FALSE(p->Item(0, 1)->coche->isHidden());

    p->Arrete();
    QFile f(dossier + "clics0.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // clics0.csv holds one CRLF line per read item, title then link with nothing between, in click
    // order. clics1.csv exists although feed 1 had no click.
    EXPECT_EQ(f.readAll(), "Deuxhttp://n.test/1\r\nTroisjavascript:alert(1)\r\n");
    EXPECT_TRUE(QFile::exists(dossier + "clics1.csv"));

    delete p;
    p = nullptr;
    // A new panel reads the marks back from the files.
    cree()->Charge_Flux();
    p->Alterne();
    EXPECT_EQ(couleur(p->Item(0, 1)->titre), Gris);
    EXPECT_FALSE(p->Item(0, 1)->coche->isHidden());
    EXPECT_EQ(couleur(p->Item(0, 0)->titre), Bleu);
    // Clicking an item already read writes no second line.
    p->Clic_Item(0, 1);
    p->Arrete();
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "Deuxhttp://n.test/1\r\nTroisjavascript:alert(1)\r\n");
}

TEST_F(News, SoundAtMostOnceIn2000SecondsAndNeverForAnUnchangedFeed) {
    int version = 0;
    // The first item's title carries version, so changing version gives a new first item.
    Sert_Flux(s, Adresse_Flux_News(), [&version, this](const Vue_Requete&) {
        return Reponse_Rss(Corps_Rss(
            "un", items({{"Nouvelle " + QByteArray::number(version), 1}, {"Ancienne", 60}})));
    });
    Sert_Flux(s, Adresse_Flux_Blog(), Reponse_Rss(Corps_Rss("deux", items({{"x", 5}}))));
    cree();
    ASSERT_TRUE(p->Son_Actif());
    EXPECT_TRUE(QFile::exists(dossier + "raw.wav"));
    p->Charge_Flux(); // every slot is new
    EXPECT_EQ(p->Sons_Joues(), 1);
    // Eight layouts 15 s apart, then a load of an unchanged feed: no sound over those two minutes.
    for (int i = 0; i < 8; ++i) {
        maintenant = maintenant.addSecs(15);
        p->Dispose(0);
        p->Dispose(1);
    }
    p->Charge_Flux();
    EXPECT_EQ(p->Sons_Joues(), 1);
    // A new first item 1000 s later: too soon.
    maintenant = maintenant.addSecs(1000);
    version = 1;
    p->Charge_Flux();
    EXPECT_EQ(p->Sons_Joues(), 1);
    // 2001 s after that check, another one plays.
    maintenant = maintenant.addSecs(2001);
    version = 2;
    p->Charge_Flux();
    EXPECT_EQ(p->Sons_Joues(), 2);
    // Sound off: nothing; on again: played once by the switch itself.
    QTest::mouseClick(p->SoundOn, Qt::LeftButton);
    EXPECT_FALSE(p->Son_Actif());
    EXPECT_FALSE(config.SoundOn);
    maintenant = maintenant.addSecs(5000);
    version = 3;
    p->Charge_Flux();
    EXPECT_EQ(p->Sons_Joues(), 2);
    // SoundOff switches back, sets config.SoundOn and plays a sound at once.
    QTest::mouseClick(p->SoundOff, Qt::LeftButton);
    EXPECT_TRUE(p->Son_Actif());
    EXPECT_TRUE(config.SoundOn);
    EXPECT_EQ(p->Sons_Joues(), 3);
}

TEST_F(News, ClosingStopsALoadUnderWay) {
    // The news feed answers only after 5 s. Arrete fires from the event loop at 300 ms while
    // Charge_Flux waits with events running, and the load must end long before that answer.
    Reponse_Script lent = Reponse_Rss(Corps_Rss("un", items({{"a", 10}})));
    lent.delai_ms = 5000;
    Sert_Flux(s, Adresse_Flux_News(), lent);
    Sert_Flux(s, Adresse_Flux_Blog(), Reponse_Rss(Corps_Rss("deux", items({{"x", 5}}))));
    cree();
    QTimer::singleShot(300, p, [this] { p->Arrete(); });
    QElapsedTimer t;
    t.start();
    p->Charge_Flux();
    EXPECT_LT(t.elapsed(), 4000);
    // The second feed is never asked for after the stop, nor by a later Charge_Flux.
    EXPECT_EQ(requetes(Adresse_Flux_Blog()), 0);
    EXPECT_EQ(p->Nombre_Items(0), 0);
    // Nothing starts any more.
    p->Charge_Flux();
    EXPECT_EQ(requetes(Adresse_Flux_Blog()), 0);
}

TEST_F(News, TheSettingChoosesTheSoundSwitch) {
    config.SoundOn = false;
    cree();
    EXPECT_FALSE(p->Son_Actif());
    EXPECT_TRUE(p->SoundOn->isHidden());
    EXPECT_FALSE(p->SoundOff->isHidden());
}

TEST_F(News, NewsLanguageChoosesTheSecondFeed) {
    // The tenth configuration line picks the second feed: "EN" the English feed, "es" the Spanish
    // one, and "francais" and "Deutsch" the blog feed.
    const struct {
        QByteArray ligne10;
        QByteArray adresse;
        QString titre;
    } cas[] = {{"EN", Adresse_Flux_Anglais(), "free directory"},
               {"es", Adresse_Flux_Espagnol(), "Foro SEO y Redes Sociales"},
               {"francais", Adresse_Flux_Blog(), QString::fromUtf8("Veille référencement")},
               {"Deutsch", Adresse_Flux_Blog(), QString::fromUtf8("Veille référencement")}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne10.constData());
        // The log is emptied for each case, so each count sees the requests of one panel only.
        s.vide_requetes();
        ecrit_conf(c.ligne10);
        Sert_Flux(s, c.adresse, Reponse_Rss(Corps_Rss("deux", items({{"x", 5}}))));
        cree()->Charge_Flux();
        EXPECT_EQ(requetes(c.adresse), 1);
        EXPECT_EQ(p->Label_RSS2->text(), c.titre);
        EXPECT_EQ(p->Nombre_Items(1), 1);
        delete p;
        p = nullptr;
    }
}

TEST_F(News, AlternationAfterTheFirstLoad) {
    sert(items({{"a", 10}, {"b", 20}}), items({{"x", 5}}));
    ASSERT_TRUE(C_Charge_Config::Ecrit_Defaut(dossier));
    cree();
    // Before any load, the 13 s alternation timer is off and the 15 s timer runs.
    EXPECT_FALSE(p->TimerRSS.isActive());
    EXPECT_TRUE(p->Timer_1_min_rss.isActive());
    EXPECT_EQ(p->Timer_1_min_rss.interval(), 15000);
    p->Charge_Flux();
    // The second feed first, then the configured one every 13 s.
    EXPECT_TRUE(p->TimerRSS.isActive());
    EXPECT_EQ(p->TimerRSS.interval(), 13000);
    EXPECT_TRUE(p->TimerRefreshRss.isActive());
    EXPECT_EQ(p->Panel33->toolTip(), "Forum Webmaster");
    EXPECT_TRUE(p->Label_RSS->isHidden());
    EXPECT_FALSE(p->Label_RSS2->isHidden());
    // Feed 0's slots are hidden; feed 1's are shown, under its own title.
    EXPECT_TRUE(p->Item(0, 0)->titre->isHidden());
    EXPECT_FALSE(p->Item(1, 0)->titre->isHidden());
    p->Alterne();
    EXPECT_FALSE(p->Label_RSS->isHidden());
    EXPECT_TRUE(p->Label_RSS2->isHidden());
    EXPECT_FALSE(p->Item(0, 1)->titre->isHidden());
    EXPECT_FALSE(p->Item(0, 1)->age->isHidden());
    // Feed 0 on screen: title and age shown, tick hidden because nothing is read yet.
    EXPECT_TRUE(p->Item(0, 1)->coche->isHidden());
    EXPECT_TRUE(p->Item(1, 0)->titre->isHidden());
    p->Alterne();
    EXPECT_TRUE(p->Item(0, 0)->titre->isHidden());
    EXPECT_FALSE(p->Item(1, 0)->titre->isHidden());
    // Later loads do not restart the sequence.
    p->Charge_Flux();
    EXPECT_FALSE(p->Item(1, 0)->titre->isHidden());
}

TEST_F(News, ExpandFillsThePageWithBothFeedsSideBySide) {
    sert(items({{"Premier flux", 10}}), items({{"Second flux", 5}}));
    cree()->Charge_Flux();
    // The collapsed geometry inside cadre, to compare with after collapsing.
    const QRect normale = p->geometry();
    EXPECT_EQ(p->parentWidget(), cadre);
    EXPECT_NE(normale.top(), 0);
    capture(&page, "news_collapsed_fr");

    // Panel33 expands the panel: it moves from cadre to page and fills it, and alternation stops.
    // Both feeds then show side by side, the second at x 36 on the left and the first 330 px to
    // its right.
    QTest::mouseClick(p->Panel33, Qt::LeftButton);
    EXPECT_TRUE(p->Etendu());
    EXPECT_EQ(p->parentWidget(), &page);
    EXPECT_EQ(p->geometry(), page.rect());
    EXPECT_FALSE(p->Img_unexpand->isHidden());
    EXPECT_TRUE(p->Img_expand->isHidden());
    EXPECT_FALSE(p->TimerRSS.isActive());
    EXPECT_FALSE(p->Label_RSS->isHidden());
    EXPECT_FALSE(p->Label_RSS2->isHidden());
    EXPECT_EQ(p->Label_RSS2->x(), 36);
    EXPECT_EQ(p->Label_RSS->x(), 36 + 330);
    EXPECT_EQ(p->Item(1, 0)->titre->x(), 10);
    EXPECT_EQ(p->Item(0, 0)->titre->x(), 10 + 330);
    EXPECT_FALSE(p->Item(0, 0)->titre->isHidden());
    EXPECT_FALSE(p->Item(1, 0)->titre->isHidden());
    // Panel33 stays 2 px from the right edge, whether expanded or not.
    EXPECT_EQ(p->Panel33->x(), p->width() - p->Panel33->width() - 2);
    // The page grows: the panel follows.
    page.resize(1100, 760);
    EXPECT_EQ(p->geometry(), page.rect());
    capture(&page, "news_expanded_fr");

    // A second click puts the panel back in cadre at its old geometry and restarts alternation.
    // Feed 0 then shows alone, its heading at x 36 and its titles at x 10.
    QTest::mouseClick(p->Panel33, Qt::LeftButton);
    EXPECT_FALSE(p->Etendu());
    EXPECT_EQ(p->parentWidget(), cadre);
    EXPECT_EQ(p->geometry(), normale);
    EXPECT_TRUE(p->TimerRSS.isActive());
    EXPECT_EQ(p->Label_RSS->x(), 36);
    EXPECT_FALSE(p->Label_RSS->isHidden());
    EXPECT_TRUE(p->Label_RSS2->isHidden());
    EXPECT_FALSE(p->Item(0, 0)->titre->isHidden());
    EXPECT_TRUE(p->Item(1, 0)->titre->isHidden());
    EXPECT_EQ(p->Item(0, 0)->titre->x(), 10);
    EXPECT_EQ(p->Panel33->x(), p->width() - p->Panel33->width() - 2);
}

TEST_F(News, ExpandedTheWheelScrollsEachColumnToItsLastItemWhole) {
    sert(Items_Numerotes(10, maintenant.toUTC()), Items_Numerotes(10, maintenant.toUTC()));
    cree()->Charge_Flux();
    QTest::mouseClick(p->Panel33, Qt::LeftButton);
    ASSERT_TRUE(p->Etendu());
    // As the title under the pointer passes it on (it takes no wheel) to the panel.
    auto molette = [this](QWidget* sous, int crans) {
        const QPointF ici = sous->mapTo(p, QPointF(5, 5));
        QWheelEvent e(ici, p->mapToGlobal(ici), {}, QPoint(0, 120 * crans), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(p, &e);
    };
    const struct {
        const char* nom;
        int flux; // feed 1 on the right, feed 2 on the left
    } cas[] = {{"right column", 0}, {"left column", 1}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Panneau_News::Slot* dernier = p->Item(c.flux, 9);
        ASSERT_NE(dernier, nullptr);
        // Before scrolling, the tenth item's title ends below the panel.
        EXPECT_GT(dernier->titre->geometry().bottom(), p->height()) << "cut before scrolling";
        // Down as far as it goes, over a title of the column: the last item shows whole.
        molette(p->Item(c.flux, 1)->titre, -20);
        EXPECT_GT(p->Premier_Visible(c.flux), 0);
        EXPECT_FALSE(dernier->titre->isHidden());
        EXPECT_LE(dernier->titre->geometry().bottom(), p->height());
        // 53 is item 0's title y (item i's title sits at i*71+53).
        EXPECT_GE(dernier->titre->y(), 53);
        EXPECT_TRUE(p->Item(c.flux, 0)->titre->isHidden())
            << "scrolled away, not under the heading";
        // The first shown item stands where item 0 stood; the other column did not move.
        const int premier = p->Premier_Visible(c.flux);
        EXPECT_EQ(p->Item(c.flux, premier)->titre->y(), 53);
        // The other column did not scroll.
        EXPECT_EQ(p->Premier_Visible(1 - c.flux), 0);
        // Back up.
        molette(p->Item(c.flux, premier)->titre, 20);
        EXPECT_EQ(p->Premier_Visible(c.flux), 0);
        EXPECT_FALSE(p->Item(c.flux, 0)->titre->isHidden());
    }
    // Both columns keep their heading, whatever the configuration gives them.
    EXPECT_FALSE(p->Label_RSS->text().isEmpty());
    EXPECT_FALSE(p->Label_RSS2->text().isEmpty());
    capture(&page, "news_expanded_scrolled");
}

TEST_F(News, LongTitlesStayInsideTheirBox) {
    // Of the four titles, mots and bloc (90 x's with no space to break at) must be shortened; deux
    // and court show as they are.
    const QByteArray mots = "Un titre de nouvelle bien trop long pour tenir sur deux lignes de "
                            "la colonne des nouvelles, qui continue encore et encore sans fin";
    const QByteArray bloc(90, 'x');
    const QByteArray deux = "Deux lignes : un titre qui passe juste";
    std::vector<Item_Flux> v = items({{mots, 5}, {bloc, 6}, {deux, 7}, {"court", 8}});
    sert(v, v);
    cree()->Charge_Flux();
    // Checked collapsed, then after expanding: the text as drawn with word wrap must fit the label
    // in both width and height.
    for (bool etendu : {false, true}) {
        if (etendu)
            QTest::mouseClick(p->Panel33, Qt::LeftButton);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::to_string(i) + (etendu ? " expanded" : ""));
            const QLabel* t = p->Item(0, i)->titre;
            const QFontMetrics fm(t->font());
            // What the label draws fits its box, in width and height.
            const QRect dessin =
                fm.boundingRect(QRect(0, 0, t->width(), 1000), Qt::TextWordWrap, t->text());
            EXPECT_LE(dessin.width(), t->width());
            EXPECT_LE(dessin.height(), t->height());
            const QString entier = QString::fromLatin1(v[static_cast<size_t>(i)].titre);
            if (i >= 2) {
                EXPECT_EQ(t->text(), entier) << "short enough: as it is";
                EXPECT_TRUE(t->toolTip().isEmpty());
            } else {
                EXPECT_EQ(t->toolTip(), entier) << "whole in the hint";
            }
        }
        // The first title, shortened, ends with an ellipsis, U+2026.
        EXPECT_TRUE(p->Item(0, 0)->titre->text().endsWith(QChar(0x2026)));
    }
}

TEST_F(News, RefreshCountdownAndItsHint) {
    sert(items({{"a", 10}}));
    cree();
    // The pie starts at -272 and ends at -269. Each Compte_A_Rebours moves the start down one
    // step, and the refresh timer ticks every 1730 ms.
    EXPECT_EQ(p->Pie_News->StartAngle(), -272);
    EXPECT_EQ(p->Pie_News->EndAngle(), -269);
    EXPECT_EQ(p->Pie_News->size(), QSize(16, 16));
    EXPECT_EQ(p->TimerRefreshRss.interval(), 1730);
    p->Compte_A_Rebours();
    EXPECT_EQ(p->Pie_News->StartAngle(), -273);
    // 1730 * (-273 + 620) ms = 600.31 s
    EXPECT_EQ(p->Panel20->toolTip(), "10:00");
    EXPECT_EQ(p->Pie_News->toolTip(), "10:00");
    p->Pie_News->setStartAngle(-300);
    p->Compte_A_Rebours();
    // Traced: -300 becomes -301, and 1730 × (−301 + 620) ms = 551.87 s, shown as 9:11.
    EXPECT_EQ(p->Panel20->toolTip(), "9:11");
    // Under a second left: the hint stays.
    p->Pie_News->setStartAngle(-620);
    p->Compte_A_Rebours();
    // The tick still moves the start, to -621.
    EXPECT_EQ(p->Pie_News->StartAngle(), -621);
    EXPECT_EQ(p->Panel20->toolTip(), "9:11");
    EXPECT_EQ(requetes(Adresse_Flux_News()), 0);
    // Past the end: a load, and the cycle starts again.
    p->Compte_A_Rebours();
    EXPECT_EQ(requetes(Adresse_Flux_News()), 1);
    // The tick past -621 loads the feed and leaves the start at -271.
    EXPECT_EQ(p->Pie_News->StartAngle(), -271);
    // The refresh panel: a load at once, the pie back to its start.
    p->Pie_News->setStartAngle(-500);
    QTest::mouseClick(p->Panel20, Qt::LeftButton);
    EXPECT_EQ(requetes(Adresse_Flux_News()), 2);
    // Panel20 loads at once and puts the start back at -272.
    EXPECT_EQ(p->Pie_News->StartAngle(), -272);
}

TEST_F(News, LayoutsReuseTheirControls) {
    sert(Items_Numerotes(10, maintenant.toUTC()), Items_Numerotes(10, maintenant.toUTC()));
    cree()->Charge_Flux();
    const int crees = p->Controles_Crees();
    const int enfants = static_cast<int>(p->findChildren<QWidget*>().size());
    // 80 controls: 4 for each of the 2 × 10 slots.
    EXPECT_EQ(crees, 2 * 10 * 4);
    for (int i = 0; i < 20; ++i) {
        p->Dispose(0);
        p->Dispose(1);
    }
    p->Charge_Flux();
    EXPECT_EQ(p->Controles_Crees(), crees);
    // Twenty layouts of each feed and a reload create no new control and add no child widget.
    EXPECT_EQ(static_cast<int>(p->findChildren<QWidget*>().size()), enfants);
}

// The panel in the main window.
class News_Fenetre : public Fenetre_Test {
protected:
    void SetUp() override {
        Fenetre_Test::SetUp();
        ::setenv("TZ", "Europe/Paris", 1);
        ::tzset();
        s.ecrit_hosts(dossier);
        Ecrit_Hosts_Flux(dossier, s);
        // Items are dated from the current UTC time, not from a fixture clock.
        const QDateTime t = QDateTime::currentDateTimeUtc();
        std::vector<Item_Flux> un = Items_Numerotes(12, t, 40);
        un[0].titre = "[Forum] Bienvenue sur le forum";
        un[1].titre = "Un titre <b>en gras</b> reste du texte";
        Reponse_Script r = Reponse_Rss(Corps_Rss("un", un));
        // The first feed comes gzip-compressed, and the window must still read the ten items it
        // shows.
        r.gzip = true;
        Sert_Flux(s, Adresse_Flux_News(), r);
        Sert_Flux(s, Adresse_Flux_Blog(),
                  Reponse_Rss(Corps_Rss("deux", Items_Numerotes(6, t, 90))));
        Sert_Flux(s, Adresse_Flux_Anglais(),
                  Reponse_Rss(Corps_Rss("en", Items_Numerotes(4, t, 120))));
    }
    void TearDown() override {
        Fenetre_Test::TearDown();
        unsetenv("TZ");
        ::tzset();
    }
    bool charge() {
        // The spy listens from this call on, for up to 20 s; the result is false if Flux_Charges
        // never comes.
        QSignalSpy spy(f->Panel19, &Panneau_News::Flux_Charges);
        return spy.wait(20000);
    }
    Standin s;
};

TEST_F(News_Fenetre, LoadsAfterStartAndWritesReadListsAtClose) {
    ouvre();
    ASSERT_NE(f->Panel19, nullptr);
    EXPECT_EQ(f->Panel19->parentWidget(), f->Paneldessous);
    // Panel19 fills Paneldessous, less 1 px on each side.
    EXPECT_EQ(f->Panel19->geometry(), f->Paneldessous->rect().adjusted(1, 1, -1, -1));
    // The default configuration was written at the first start.
    EXPECT_EQ(lit("rss_conf.txt"), C_Charge_Config::Contenu_Defaut());
    ASSERT_TRUE(charge());
    EXPECT_EQ(f->Panel19->Nombre_Items(0), 10);
    EXPECT_EQ(f->Panel19->Nombre_Items(1), 6);
    // The very first start read no configuration: the configured feed takes the default
    // file's title, so that its column is never without a heading.
    EXPECT_EQ(f->Panel19->Label_RSS->text(), "Forum Webmaster");
    EXPECT_EQ(f->Panel19->Item(0, 0)->titre->text(), "Forum Bienvenue sur le forum");
    // The news panel sits below the analytics row and above the suggestions link.
    const QWidget* anal = f->PanelMain->findChild<QWidget*>("Panel_anal");
    ASSERT_NE(anal, nullptr);
    EXPECT_GE(f->Paneldessous->y(), anal->geometry().bottom());
    EXPECT_LE(f->Paneldessous->geometry().bottom(), f->MonSite->y());
    EXPECT_LE(f->Paneldessous->geometry().right(), f->PanelAllStats->x());
    capture(f->PanelMain, "news_window_fr");

    f->Panel19->Alterne();
    // Marks item 2 of feed 0, "Nouvelle 2", as read before closing.
    f->Panel19->Clic_Item(0, 2);
    f->close();
    // Closing the window stops the panel's three timers and writes both read lists.
    EXPECT_FALSE(f->Panel19->TimerRSS.isActive());
    EXPECT_FALSE(f->Panel19->Timer_1_min_rss.isActive());
    EXPECT_FALSE(f->Panel19->TimerRefreshRss.isActive());
    EXPECT_EQ(lit("clics0.csv"), "Nouvelle 2http://nouvelles.test/2\r\n");
    // clics1.csv exists but is empty.
    EXPECT_EQ(lit("clics1.csv"), "");
    f.reset();

    ouvre();
    ASSERT_TRUE(charge());
    EXPECT_EQ(f->Panel19->Label_RSS->text(), "Forum Webmaster");
    f->Panel19->Alterne();
    // A new window reads the mark back: item 2 is grey and shows its tick.
    EXPECT_EQ(couleur(f->Panel19->Item(0, 2)->titre), Gris);
    EXPECT_FALSE(f->Panel19->Item(0, 2)->coche->isHidden());
}

TEST_F(News_Fenetre, ExpandedInALowWindowTheWheelReachesTheLastItemInView) {
    ouvre();
    ASSERT_TRUE(charge());
    // Lower than the page: the screen scrolls the page, the expanded panel runs past the
    // window's bottom.
    // (The window's frame check, which waits for a window manager's frame, would place the
    // window anew under the offscreen platform: it is stopped first.)
    for (QTimer* t : f->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (t->interval() == 100)
            t->stop();
    f->resize(1020, 560);
    QApplication::processEvents();
    auto* defile = f->findChild<QScrollArea*>(QStringLiteral("Defile_Stats"));
    ASSERT_NE(defile, nullptr);
    Panneau_News* p = f->Panel19;
    p->Panel33Click();
    QApplication::processEvents();
    ASSERT_TRUE(p->Etendu());
    // Expanded, the panel is taller than the scroll area's viewport.
    ASSERT_GT(p->height(), defile->viewport()->height());
    const QPointF ici(Panneau_News::Decalage_Etendu + 40, 200);
    // Twenty notches down, sent to the panel at that point.
    QWheelEvent e(ici, p->mapToGlobal(ici), {}, QPoint(0, -120 * 20), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(p, &e);
    const QLabel* dernier = p->Item(0, p->Nombre_Items(0) - 1)->titre;
    ASSERT_FALSE(dernier->isHidden());
    // The last title's box in viewport coordinates must lie wholly within the view.
    const QRect vu(dernier->mapTo(defile->viewport(), QPoint()), dernier->size());
    EXPECT_LE(vu.bottom(), defile->viewport()->height()) << "the last item shows whole";
    EXPECT_GE(vu.top(), 0);
}

TEST_F(News_Fenetre, EnglishNewsLanguageWithoutASavedLanguage) {
    QByteArray c;
    for (int i = 1; i <= 9; ++i)
        c += (i % 2 ? QByteArray("\t\t\tdescription") : QByteArray(" ")) + "\r\n";
    ecrit("rss_conf.txt", c + "EN\r\n");
    ouvre();
    // With no saved language, the "EN" news language sets the interface to english.
    EXPECT_EQ(f->Langues->Langue(), "english");
    ASSERT_TRUE(charge());
    EXPECT_EQ(f->Panel19->Label_RSS2->text(), "free directory");
    EXPECT_EQ(f->Panel19->Nombre_Items(1), 4);
    // English ages start with two spaces.
    EXPECT_TRUE(f->Panel19->Item(1, 0)->age->text().startsWith("  "))
        << f->Panel19->Item(1, 0)->age->text().toStdString();
    capture(f->PanelMain, "news_window_en");
    f->Panel19->Panel33Click();
    capture(f->PanelMain, "news_window_expanded_en");
    f->Panel19->Panel33Click();
    f->Panel19->Alterne();
    capture(f->PanelMain, "news_window_collapsed_en_feed1");
}

} // namespace
