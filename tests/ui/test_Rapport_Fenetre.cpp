// The position report made from the window: pictures drawn offscreen from the statistics
// page, the commands, and the same report from vantrel-cli.
#include "Donnees_Rapport.h"
#include "Fenetre_Test.h"
#include "Garde_Environnement.h"
#include "Standin.h"
#include "ui/Page_Avancee.h"
#include "ui/Rapport_Fenetre.h"
#include "vues/Onglet_Stats.h"
#include "vues/TPanneau.h"
#ifdef VANTREL_NAVIGATEUR
#include "ui/navigateur/Onglet_Site.h"
#include <QComboBox>
#endif

#include "report/Modele_Rapport.h"
#include "stats/Couleurs_Stats.h"
#include "stats/Statistiques.h"
#include "vues/Couleurs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <iostream>

using namespace vantrel;
using namespace vantrel::test;
using vantrel::test::Script;
using vantrel::test::Standin;

namespace {

QByteArray Lit(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The keyword titles of report.htm, in page order.
QStringList Titres(const QByteArray& htm) {
    QStringList t;
    const QString s = Vers_Unicode(htm);
    static const QRegularExpression h2(QStringLiteral("<h2>(.*?)</h2>"));
    for (auto it = h2.globalMatch(s); it.hasNext();)
        t << it.next().captured(1);
    return t;
}

void Capture(const QImage& image, const QString& nom) {
    const QString dossier = qEnvironmentVariable("VANTREL_CAPTURES");
    if (!dossier.isEmpty())
        image.save(dossier + QLatin1Char('/') + nom);
}

class Rapport_Fenetre_Test : public Fenetre_Test {
protected:
    int mots_en_plus = 0;
    void SetUp() override {
        Fenetre_Test::SetUp();
        horloge.Fixe(QDate(2026, 3, 9));
        Ecrit_Donnees_Rapport(dossier, mots_en_plus);
        ouvre();
        f->Ouvre_Url = [this](const QUrl& u) {
            ouverts.push_back(u);
            return true;
        };
    }
    QString rapport() const { return dossier + QStringLiteral("report/abc_def_1/"); }
    Rapport_Fenetre& r() { return f->Rapports(); }
    std::vector<QUrl> ouverts;
};

TEST_F(Rapport_Fenetre_Test, ImagesDansLOrdreAffiche) {
    f->Choisit_Site(0);
    // "Position": worst first.
    f->findChild<TPanneau*>(QStringLiteral("Panel6"))->clique();
    const Resultat_Stats& res = f->Onglet->Resultats();
    QStringList affiches;
    for (const Ligne_Stat& l : res.Tableau_Stats)
        affiches << Vers_Unicode(l[Stat_Mot]);
    ASSERT_EQ(affiches.size(), 4);
    EXPECT_EQ(affiches.first(), QStringLiteral("eau"));

    // The window answers while the pictures are compressed.
    int tours = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&tours] { ++tours; });
    t.start(5);
    f->Rapport_Site(0);
    t.stop();
    EXPECT_GT(tours, 0);

    const QByteArray htm = Lit(rapport() + "report.htm");
    EXPECT_EQ(Titres(htm),
              QStringList({"eau", QString::fromUtf8("été"), "&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;",
                           QString::fromUtf8("zèbre")}));
    EXPECT_TRUE(htm.contains("alt=\"&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;\""));
    EXPECT_TRUE(htm.contains("WIDTH=586 HEIGHT=80 BORDER=0>")) << htm.toStdString();
    EXPECT_EQ(f->MotEncours->text(), QString::fromUtf8("Rapport crée"));

    // Each picture is the card of its row as the page draws it (PNG keeps every pixel).
    Dessin_Onglet d(*f->Onglet);
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        const QImage png(rapport() + QString::number(j) + ".png");
        ASSERT_EQ(png.size(), QSize(610, 325));
        f->Onglet->Clic_Ligne_Grille(j);
        EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), d.Image_Carte());
        if (j == 1)
            Capture(png, "rapport_carte.png");
    }
    const QImage tableau(rapport() + "tableau.png");
    EXPECT_EQ(tableau.size(), QSize(586, 80));
    Capture(tableau, "rapport_tableau.png");
    EXPECT_TRUE(QDir(rapport()).entryList({"*.bmp"}).isEmpty());
    EXPECT_TRUE(QFile::exists(rapport() + "convert_pdf_doc_rtf_odt.txt"));
    EXPECT_TRUE(QImage(rapport() + "link3.png").size() == QSize(12, 12));
}

TEST_F(Rapport_Fenetre_Test, TableauSousLEnteteDuModeleSansLigneSelectionnee) {
    f->Choisit_Site(0);
    // The last keyword is the one the user picked, as the report leaves it too.
    f->Onglet->Clic_Ligne_Grille(3);
    f->Rapport_Site(0);
    const QImage t = QImage(rapport() + "tableau.png").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(t.width(), Bords_Entete_Modele.back()) << "as wide as the header table";
    const QColor trait(214, 222, 232);
    for (int r = 0; r < t.height() / 20; ++r) {
        SCOPED_TRACE(r);
        const int y = r * 20 + 10;
        // Each column ends with its line where the header's cell ends.
        for (size_t k = 1; k < Bords_Entete_Modele.size(); ++k)
            EXPECT_EQ(t.pixelColor(Bords_Entete_Modele[k] - 1, y), trait) << k;
        EXPECT_NE(t.pixelColor(3, r * 20 + 2), Vers_QColor(Couleur_Selection));
        // The keyword number is drawn whole inside the last column.
        int encre = 0;
        for (int x = Bords_Entete_Modele[6]; x < Bords_Entete_Modele[7] - 1; ++x)
            for (int yy = r * 20; yy < r * 20 + 19; ++yy)
                encre += t.pixelColor(x, yy).lightness() < 128;
        EXPECT_GT(encre, 4);
    }
    // On screen the selected keyword keeps its colour: the first row, where the report ends.
    auto* grille = f->Onglet->findChild<QAbstractItemView*>(QStringLiteral("GridStat"));
    ASSERT_NE(grille, nullptr);
    EXPECT_EQ(grille->viewport()->grab().toImage().pixelColor(3, 2),
              Vers_QColor(Couleur_Selection));
}

TEST_F(Rapport_Fenetre_Test, FenetreCacheeMemesImages) {
    f->Choisit_Site(0);
    f->Rapport_Site(0);
    const QImage vue(rapport() + "2.png");
    const QImage table(rapport() + "tableau.png");
    // Minimised to the tray: nothing of the page is on screen.
    f->hide();
    f->Statistiques->setCurrentIndex(1);
    f->Rapport_Site(0);
    EXPECT_EQ(QImage(rapport() + "2.png"), vue);
    EXPECT_EQ(QImage(rapport() + "tableau.png"), table);
}

TEST_F(Rapport_Fenetre_Test, SansOptipngChaqueImage) {
    {
        const Garde_Environnement sans_outils("PATH", QStringLiteral("/nonexistent"));
        f->Rapport_Site(0);
    }
    for (const char* n : {"0.png", "3.png", "tableau.png", "star.png", "link0.png"})
        EXPECT_FALSE(QImage(rapport() + n).isNull()) << n;
    EXPECT_TRUE(QDir(rapport()).entryList({"*.bmp"}).isEmpty());
}

TEST_F(Rapport_Fenetre_Test, CommandesDeLaFenetre) {
    // Label21: the report without opening it.
    f->Choisit_Site(1);
    QMouseEvent clic(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f->Label21, &clic);
    EXPECT_TRUE(QFile::exists(dossier + "report/www.autre.fr/report.htm"));
    EXPECT_TRUE(ouverts.empty());

    // PanelRaport: the report, its folder and its page opened in the user's browser...
    f->Config.CheckBoxNavig = false;
    f->Choisit_Site(0);
    f->PanelRaport->clique();
    ASSERT_EQ(ouverts.size(), 2u);
    EXPECT_EQ(ouverts[0], QUrl::fromLocalFile(rapport()));
    EXPECT_EQ(ouverts[1], QUrl::fromLocalFile(rapport() + "report.htm"));
    f->Config.CheckBoxNavig = true;
#ifdef VANTREL_NAVIGATEUR
    // ...or in the Site tab.
    ouverts.clear();
    f->PanelRaport->clique();
    ASSERT_EQ(ouverts.size(), 1u);
    EXPECT_EQ(ouverts[0], QUrl::fromLocalFile(rapport()));
    EXPECT_EQ(f->Site->ComboURL->currentText(),
              QUrl::fromLocalFile(rapport() + "report.htm").toString());
    EXPECT_EQ(f->Site->Tag, 1);
    EXPECT_EQ(f->Statistiques->currentWidget(), f->TabSheet3);
#endif

    // "Tous": every site, then the "report" folder.
    QDir(dossier + "report").removeRecursively();
    ouverts.clear();
    f->Choisit_Site(51);
    f->PanelRaport->clique();
    EXPECT_TRUE(QFile::exists(rapport() + "report.htm"));
    EXPECT_TRUE(QFile::exists(dossier + "report/www.autre.fr/report.htm"));
    ASSERT_EQ(ouverts.size(), 1u);
    EXPECT_EQ(ouverts[0], QUrl::fromLocalFile(dossier + "report/"));
#ifdef VANTREL_NAVIGATEUR
    EXPECT_EQ(f->Site->ComboURL->currentText(),
              QUrl::fromLocalFile(dossier + "report/").toString());
#endif
}

TEST_F(Rapport_Fenetre_Test, SansProgrammePourLOuvrirLeMessageDonneLeChemin) {
    // The page in the user's browser (the built-in one always opens it).
    f->Config.CheckBoxNavig = false;
    f->Choisit_Site(0);
    const struct {
        const char* nom;
        bool dossier_ouvert; // the folder opens, the page does not
        QString chemin;
    } cas[] = {{"no file manager, no browser", false, QDir::toNativeSeparators(rapport())},
               {"no browser", true, QDir::toNativeSeparators(rapport() + "report.htm")}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        boites.clear();
        f->Ouvre_Url = [&c](const QUrl& u) {
            return c.dossier_ouvert && !u.path().endsWith(".htm");
        };
        f->PanelRaport->clique();
        EXPECT_TRUE(QFile::exists(rapport() + "report.htm"));
        ASSERT_EQ(boites.size(), 1u);
        EXPECT_TRUE(boites[0].texte.contains(c.chemin)) << boites[0].texte.toStdString();
    }
}

class Rapport_Langue : public Fenetre_Test {};

TEST_F(Rapport_Langue, SiteSansLangueSuitLaLangueDeLInterface) {
    // The interface in English (row 8 of the settings), the news configuration in French: a
    // site without its own Google language is searched and reported in English.
    horloge.Fixe(QDate(2026, 3, 9));
    Ecrit_Donnees_Rapport(dossier);
    Ecrit_Table(dossier + QStringLiteral("URL.csv"), {{"abc/def:1", "", "12345678"}});
    ecrit(QStringLiteral("Conf3.csv"), "Max_Recherche_Global\t500\r\n" +
                                           QByteArray("x\t\r\n").repeated(7) +
                                           "Langue interface\tenglish\r\n");
    ecrit(QStringLiteral("rss_conf.txt"), QByteArray("-\r\n").repeated(9) + "francais\r\n");
    ouvre();
    f->Choisit_Site(0);
    QMouseEvent clic(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f->Label21, &clic);
    const QByteArray htm = lit(QStringLiteral("report/abc_def_1/report.htm"));
    EXPECT_TRUE(htm.contains("Recherche en English sur le site\r\nwww.google.com<BR>"))
        << htm.left(800).toStdString();
}

TEST_F(Rapport_Fenetre_Test, ModeleSupprimeRienNeChange) {
    ASSERT_TRUE(QFile::exists(dossier + "templatereport.htm"));
    QFile::remove(dossier + "templatereport.htm");
    const QStringList avant = QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    f->Choisit_Site(0);
    f->PanelRaport->clique();
    EXPECT_EQ(QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), avant);
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_TRUE(boites[0].texte.contains("templatereport.htm"));
    EXPECT_TRUE(ouverts.empty());
    EXPECT_FALSE(r().En_Cours());
}

// More keywords than the grid shows: its scroll bar is in the report's width.
class Rapport_Long : public Rapport_Fenetre_Test {
protected:
    void SetUp() override {
        mots_en_plus = 20;
        Rapport_Fenetre_Test::SetUp();
    }
};

TEST_F(Rapport_Long, MemeRapportQueLaLigneDeCommande) {
    // The same folder, copied before the window writes anything of its own; the window at
    // its design size, as the command line draws it.
    QTemporaryDir autre;
    const QString cli = autre.path() + QLatin1Char('/');
    Ecrit_Donnees_Rapport(cli, mots_en_plus);
    f->resize(TForm1::Taille_Pour(QRect(0, 0, 1920, 1080)));
    QApplication::processEvents();
    f->Choisit_Site(0);
    f->findChild<TPanneau*>(QStringLiteral("Panel6"))->clique();
    f->findChild<TPanneau*>(QStringLiteral("Panel5"))->clique();
    f->Rapport_Site(0);

    QProcess p;
    // The keyword sort follows the user's locale; the window's here is French.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VANTREL_CLI), {"--dir", cli, "report", "--site", "1", "--today",
                                          "09/03/2026", "--sort", "1", "--sort", "0"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
              cli + "report/abc_def_1/report.htm");
    EXPECT_EQ(Lit(cli + "report/abc_def_1/report.htm").toStdString(),
              Lit(rapport() + "report.htm").toStdString());
    EXPECT_TRUE(Lit(rapport() + "report.htm").contains("WIDTH=586 HEIGHT=480 BORDER=0>"));
    for (const char* n : {"0.png", "3.png", "23.png", "tableau.png"})
        EXPECT_EQ(QImage(cli + "report/abc_def_1/" + n), QImage(rapport() + n)) << n;
}

} // namespace

namespace {

// "auto report": the run's end writes the report of the site it searched.
class Rapport_Apres_Recherche : public Fenetre_Test {
protected:
    Standin s;
};

TEST_F(Rapport_Apres_Recherche, UnSite) {
    s.script(QStringLiteral("alpha"),
             Script::Classement(100, {{3, "http://www.exemple.fr/alpha.html"}}));
    s.ecrit_hosts(dossier);
    ecrit(QStringLiteral("URL.csv"), "www.exemple.fr\t1\t12345678\r\n");
    ecrit(QStringLiteral("MotClef.csv"), "alpha\twww.exemple.fr\t3\r\n");
    ecrit(QStringLiteral("Conf3.csv"), "Max_Recherche_Global\t100\r\nTempo_Google\t0\r\n"
                                       "Id_Periode\t2\r\nmode auto\t0\r\n");
    ouvre();
    f->TabSheet7->Modelent->setChecked(false);
    f->TabSheet7->CheckBoxAutoReport->setChecked(true);
    f->Choisit_Site(0);
    f->bt_Cherche->clic();
    const QByteArray htm = Lit(dossier + "report/www.exemple.fr/report.htm");
    EXPECT_TRUE(htm.contains("&nbsp;http://www.exemple.fr/alpha.html<BR>")) << htm.constData();
    EXPECT_TRUE(htm.contains("alt=\"alpha\""));
    EXPECT_FALSE(QImage(dossier + "report/www.exemple.fr/0.png").isNull());
}

} // namespace
