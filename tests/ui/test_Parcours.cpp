// A new user's walk: an empty program folder, the window, a site address and a keyword typed
// and saved on the sites page, then "Cherche" on the statistics page, in the three built-in
// languages at the default size and on a 1024 x 600 screen. Every control the user clicks must
// be in view, and at every step no text on the way may be cut or left in French.
// VANTREL_CAPTURES=<folder> saves a picture of the window at every step.
#include "Fenetre_Test.h"

#include "Standin.h"
#include "i18n/C_Langue.h"
#include "i18n/Tables_Integrees.h"
#include "search/Requete_Google.h"
#include "store/Texte.h"
#include "ui/Editeur_MotsClefs.h"
#include "ui/Fenetre_Recherche.h"
#include "ui/Page_Avancee.h"
#include "ui/Page_Sites.h"
#include "vues/TPanneau.h"
#include "vues/UrlBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <iostream>
#include <set>

using namespace vantrel;
using vantrel::test::Fenetre_Test;
using vantrel::test::Script;

namespace {

struct Cas_Parcours {
    const char* langue;
    Table_Integree table;
    QSize taille;
};

std::set<QString> textes_table(Table_Integree t) {
    std::set<QString> out;
    for (const auto& [cle, texte] : Rangees_Table(t))
        out.insert(Vers_Unicode(Sauts_De_Ligne(texte)).trimmed());
    return out;
}

QString nom(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

void PrintTo(const Cas_Parcours& c, std::ostream* os) {
    *os << c.langue << " " << c.taille.width() << "x" << c.taille.height();
}

// The part of a widget the window shows, in its own coordinates: its rectangle cut by every
// parent's.
QRect montre(const QWidget* w) {
    QRect r = w->rect();
    const QWidget* p = w;
    for (; p->parentWidget() && !p->isWindow(); p = p->parentWidget())
        r = r.translated(p->pos()) & p->parentWidget()->rect();
    return r.translated(-w->mapTo(p, QPoint(0, 0)));
}

bool entier(const QWidget* w) {
    return w->isVisible() && montre(w).size() == w->size();
}

class Parcours : public Fenetre_Test, public ::testing::WithParamInterface<Cas_Parcours> {
protected:
    void ouvre_comme_choisi() {
        ouvre();
        f->resize(GetParam().taille);
        choisit_langue(GetParam().langue);
    }

    void choisit_langue(const char* langue) {
        QComboBox* combo = f->TabSheet7->combo_langue;
        const int i = combo->findData(QString::fromLatin1(langue));
        ASSERT_GE(i, 0) << langue;
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        attend();
    }

    static void attend() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QString texte(const char* cle) const { return f->ctx.LookupText(QString::fromLatin1(cle)); }
    // A one-site run's closing line.
    QString bilan(int cherches, int trouves) const {
        return texte("search summary site")
            .replace(QLatin1String("%1"), QString::number(cherches))
            .replace(QLatin1String("%2"), QString::number(trouves));
    }

    void photo(const QString& etape, QWidget* w = nullptr) {
        const QString dir = qEnvironmentVariable("VANTREL_CAPTURES");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        const Cas_Parcours& c = GetParam();
        (w ? w : f.get())
            ->grab()
            .save(QStringLiteral("%1/parcours_%2_%3_%4x%5.png")
                      .arg(dir, etape, QString::fromLatin1(c.langue))
                      .arg(c.taille.width())
                      .arg(c.taille.height()));
    }

    // A click where the user clicks: in the middle of a control the window shows whole.
    static void clique(QWidget* w) {
        ASSERT_TRUE(entier(w)) << nom(w).toStdString() << " is not wholly in view";
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        attend();
    }

    static void onglet(QTabWidget* t, QWidget* page) {
        const int i = t->indexOf(page);
        ASSERT_GE(i, 0);
        QTabBar* barre = t->tabBar();
        ASSERT_TRUE(montre(barre).contains(barre->tabRect(i).center()));
        QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(i).center());
        attend();
        ASSERT_EQ(t->currentWidget(), page);
    }

    // What the user reads on the current page: each visible label and panel caption whose
    // text does not fit its box, and, outside French, each one still in French.
    void lit_la_page(const QString& etape) {
        SCOPED_TRACE(etape.toStdString());
        const Cas_Parcours& c = GetParam();
        static const std::set<QString> francais = textes_table(Table_Integree::Francais);
        const std::set<QString> siens = textes_table(c.table);
        QStringList coupes, restes;
        for (QWidget* w : f->findChildren<QWidget*>()) {
            if (!w->isVisible() || montre(w).isEmpty())
                continue;
            QString t;
            int besoin_l = 0, besoin_h = 0;
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() &&
                                                    l->textFormat() != Qt::RichText &&
                                                    !Qt::mightBeRichText(l->text())) {
                t = l->text();
                const QRect r = l->contentsRect();
                if (l->wordWrap()) {
                    besoin_h = l->heightForWidth(l->width());
                    if (besoin_h > l->height())
                        coupes << nom(w) + QStringLiteral(" \"") + t + QStringLiteral("\" needs ") +
                                      QString::number(besoin_h) + QStringLiteral(" px high, has ") +
                                      QString::number(l->height());
                } else {
                    for (const QString& ligne : t.split(QLatin1Char('\n')))
                        besoin_l = std::max(besoin_l, l->fontMetrics().horizontalAdvance(ligne));
                    if (besoin_l > r.width())
                        coupes << nom(w) + QStringLiteral(" \"") + t + QStringLiteral("\" needs ") +
                                      QString::number(besoin_l) + QStringLiteral(" px, has ") +
                                      QString::number(r.width());
                }
            } else if (auto* p = qobject_cast<TPanneau*>(w); p && !p->texte().isEmpty()) {
                t = p->texte();
                besoin_l = p->fontMetrics().horizontalAdvance(t);
                if (besoin_l > p->width())
                    coupes << nom(w) + QStringLiteral(" \"") + t + QStringLiteral("\" needs ") +
                                  QString::number(besoin_l) + QStringLiteral(" px, has ") +
                                  QString::number(p->width());
            } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
                t = k->text();
                if (k->sizeHint().width() > k->width())
                    coupes << nom(w) + QStringLiteral(" \"") + t + QStringLiteral("\"");
            }
            t = t.trimmed();
            if (c.table != Table_Integree::Francais && francais.count(t) && !siens.count(t))
                restes << nom(w) + QStringLiteral(" \"") + t + QLatin1Char('"');
        }
        EXPECT_TRUE(coupes.isEmpty())
            << "cut:\n  " << coupes.join(QStringLiteral("\n  ")).toStdString();
        EXPECT_TRUE(restes.isEmpty())
            << "French left:\n  " << restes.join(QStringLiteral("\n  ")).toStdString();
    }

    // The site as the user picks it: the list opened, the item clicked.
    void choisit_site(const QString& site) {
        auto* liste = f->findChild<UrlBox*>(QStringLiteral("UrlBox"));
        ASSERT_NE(liste, nullptr);
        const int i = liste->findText(site, Qt::MatchContains);
        ASSERT_GE(i, 0) << site.toStdString();
        ASSERT_TRUE(entier(liste));
        liste->showPopup();
        attend();
        QAbstractItemView* vue = liste->view();
        vue->scrollTo(vue->model()->index(i, 0));
        attend();
        photo(QStringLiteral("5_liste_des_sites"), vue->window());
        const QRect r = vue->visualRect(vue->model()->index(i, 0));
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, r.center());
        attend();
        ASSERT_EQ(f->Site_Choisi(), i);
    }

    // The row of the grid holding a keyword, -1 when none.
    int rangee(const QString& mot) const {
        const QAbstractItemModel* m = f->GridStat->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString() == mot)
                    return r;
        return -1;
    }

    test::Standin s;
};

} // namespace

TEST_P(Parcours, FromAnEmptyFolderToAFirstSearch) {
    const QString mot = QStringLiteral("velo pliant");
    const QString site = QStringLiteral("www.monsite.fr");
    s.script(mot, Script::Classement(100, {{7, "http://www.monsite.fr/velo-pliant.html"}}));
    s.ecrit_hosts(dossier);
    ouvre_comme_choisi();

    // The window opens on the statistics page, without a message.
    EXPECT_TRUE(boites.empty());
    EXPECT_EQ(f->Statistiques->currentWidget(), f->TabSheet1);
    photo(QStringLiteral("1_ouverture"));
    lit_la_page(QStringLiteral("opening"));

    // "Cherche" with nothing to search says so and asks nothing.
    clique(f->bt_Cherche);
    EXPECT_EQ(f->MotEncours->text(), texte("nothing to search"));
    EXPECT_FALSE(f->MotEncours->text().isEmpty());
    EXPECT_TRUE(s.recherches().empty());
    EXPECT_TRUE(boites.empty());
    photo(QStringLiteral("2_rien_a_chercher"));
    lit_la_page(QStringLiteral("nothing to search"));

    // The sites page: an address, a keyword, saved.
    onglet(f->Statistiques, f->TabSheet2);
    onglet(f->Page_sous_config, f->TabSheet6);
    Page_Sites* p = f->TabSheet6;
    photo(QStringLiteral("3_page_des_sites"));
    lit_la_page(QStringLiteral("sites page"));
    clique(p->URL_CONFIG);
    QTest::keyClicks(p->URL_CONFIG, site);
    ASSERT_EQ(p->Panel_mot_clef->Nb_Lignes(), 1);
    QLineEdit* ligne = p->Panel_mot_clef->Ligne(0).edit;
    clique(ligne);
    QTest::keyClicks(ligne, mot);
    attend();
    EXPECT_TRUE(boites.empty()) << boites.front().texte.toStdString();
    EXPECT_EQ(p->Panel_mot_clef->Nb_Lignes(), 2); // a new empty line for the next keyword
    EXPECT_TRUE(p->Marque->isVisible());
    photo(QStringLiteral("4_site_et_mot_saisis"));
    lit_la_page(QStringLiteral("typed"));
    clique(p->Panel2);
    EXPECT_FALSE(p->Marque->isVisible());
    EXPECT_NE(lit(QStringLiteral("URL.csv")).indexOf(site.toLatin1()), -1);
    EXPECT_NE(lit(QStringLiteral("MotClef.csv")).indexOf(mot.toLatin1() + '\t' + site.toLatin1()),
              -1)
        << lit(QStringLiteral("MotClef.csv")).constData();

    // Back on the statistics page: the earlier "nothing to search" no longer holds.
    onglet(f->Statistiques, f->TabSheet1);
    EXPECT_NE(f->MotEncours->text(), texte("nothing to search"));
    // The site chosen, "Cherche".
    choisit_site(site);
    photo(QStringLiteral("6_site_choisi"));
    lit_la_page(QStringLiteral("site chosen"));
    clique(f->bt_Cherche);
    ASSERT_FALSE(f->Recherche_Fenetre()->En_Cours());
    ASSERT_EQ(s.recherches().size(), 1u);
    // Searched in the language and country the site's page showed.
    EXPECT_EQ(s.recherches().front().parametre("hl"),
              QString::fromLatin1(Code_Langue(p->ComboGoogleLangue->currentIndex())))
        << p->ComboGoogleLangue->currentText().toStdString();
    EXPECT_TRUE(boites.empty()) << boites.front().texte.toStdString();
    EXPECT_EQ(f->MotEncours->text(), bilan(1, 1));
    EXPECT_TRUE(entier(f->MotEncours));
    EXPECT_TRUE(f->bt_Cherche->isEnabled());
    EXPECT_FALSE(f->CGauge->isVisible());
    EXPECT_NE(lit(QStringLiteral("positions.csv"))
                  .indexOf("15/03/2024\t7\t" + mot.toLatin1() + '\t' + site.toLatin1()),
              -1);
    // The grid shows the keyword with its position.
    const int r = rangee(mot);
    ASSERT_GE(r, 0);
    bool sept = false;
    const QAbstractItemModel* m = f->GridStat->model();
    for (int c = 0; c < m->columnCount(); ++c)
        sept = sept || m->index(r, c).data().toString() == QLatin1String("7");
    EXPECT_TRUE(sept);
    photo(QStringLiteral("7_apres_la_recherche"));
    lit_la_page(QStringLiteral("after the search"));

    // The editor's last-value column shows it too.
    onglet(f->Statistiques, f->TabSheet2);
    EXPECT_EQ(p->Panel_mot_clef->Ligne(0).position->text(), QStringLiteral("7"));
    EXPECT_TRUE(entier(p->Panel_mot_clef->Ligne(0).position));
    photo(QStringLiteral("8_editeur_apres"));
}

// A site saved without keywords: "Cherche" says there is nothing to search instead of
// reporting every position found.
TEST_P(Parcours, ASiteWithoutKeywordsHasNothingToSearch) {
    s.ecrit_hosts(dossier);
    ecrit(QStringLiteral("URL.csv"), "www.monsite.fr\t1\t12345678\r\n");
    ouvre_comme_choisi();
    choisit_site(QStringLiteral("www.monsite.fr"));
    clique(f->bt_Cherche);
    EXPECT_EQ(f->MotEncours->text(), texte("nothing to search"));
    EXPECT_NE(f->MotEncours->text(), texte("positions found"));
    EXPECT_TRUE(s.recherches().empty());
    EXPECT_TRUE(boites.empty());
}

// Typed but not saved: the statistics page lists the site that "Cherche" then searches, and
// shows what it found.
TEST_P(Parcours, TheStatisticsPageShowsTheUnsavedSiteItSearches) {
    s.script(QStringLiteral("velo"),
             Script::Classement(100, {{7, "http://www.monsite.fr/velo.html"}}));
    s.ecrit_hosts(dossier);
    ouvre_comme_choisi();
    onglet(f->Statistiques, f->TabSheet2);
    Page_Sites* p = f->TabSheet6;
    clique(p->URL_CONFIG);
    QTest::keyClicks(p->URL_CONFIG, QStringLiteral("www.monsite.fr"));
    clique(p->Panel_mot_clef->Ligne(0).edit);
    QTest::keyClicks(p->Panel_mot_clef->Ligne(0).edit, QStringLiteral("velo"));
    onglet(f->Statistiques, f->TabSheet1);
    auto* liste = f->findChild<UrlBox*>(QStringLiteral("UrlBox"));
    EXPECT_EQ(liste->Texte_Courant(), QByteArray("www.monsite.fr"));
    clique(f->bt_Cherche);
    ASSERT_EQ(s.recherches().size(), 1u);
    EXPECT_GE(rangee(QStringLiteral("velo")), 0);
    photo(QStringLiteral("9_non_enregistre"));
}

// "Recherche" on the sites page: the statistics page comes to the front, where the run shows
// its progress and its end.
TEST_P(Parcours, TheSearchFromTheSitesPageShowsItsProgressAndEnd) {
    s.script(QStringLiteral("velo"),
             Script::Classement(100, {{7, "http://www.monsite.fr/velo.html"}}));
    s.ecrit_hosts(dossier);
    ecrit(QStringLiteral("URL.csv"), "www.monsite.fr\t1\t12345678\r\n");
    ecrit(QStringLiteral("MotClef.csv"), "velo\twww.monsite.fr\t3\r\n");
    ouvre_comme_choisi();
    onglet(f->Statistiques, f->TabSheet2);
    onglet(f->Page_sous_config, f->TabSheet6);
    clique(f->TabSheet6->Panel11);
    ASSERT_EQ(s.recherches().size(), 1u);
    EXPECT_EQ(f->Statistiques->currentWidget(), f->TabSheet1);
    EXPECT_TRUE(entier(f->MotEncours));
    EXPECT_EQ(f->MotEncours->text(), bilan(1, 1));
    EXPECT_GE(rangee(QStringLiteral("velo")), 0);
}

// The run's last word does not stay in the language the user just left.
TEST_P(Parcours, ALanguageChangeLeavesNoStatusInTheOldLanguage) {
    s.script(QStringLiteral("velo"),
             Script::Classement(100, {{7, "http://www.monsite.fr/velo.html"}}));
    s.ecrit_hosts(dossier);
    ecrit(QStringLiteral("URL.csv"), "www.monsite.fr\t1\t12345678\r\n");
    ecrit(QStringLiteral("MotClef.csv"), "velo\twww.monsite.fr\t3\r\n");
    ouvre_comme_choisi();
    const bool francais = GetParam().table == Table_Integree::Francais;
    choisit_langue(francais ? "english" : "francais");
    clique(f->bt_Cherche);
    const QString avant = f->MotEncours->text();
    ASSERT_EQ(avant, bilan(1, 1));
    choisit_langue(GetParam().langue);
    EXPECT_NE(f->MotEncours->text(), avant);
    lit_la_page(QStringLiteral("language changed"));
}

INSTANTIATE_TEST_SUITE_P(
    Langues_Tailles, Parcours,
    ::testing::Values(Cas_Parcours{"francais", Table_Integree::Francais, {1015, 731}},
                      Cas_Parcours{"english", Table_Integree::Anglais, {1015, 731}},
                      Cas_Parcours{"espanol", Table_Integree::Espagnol, {1015, 731}},
                      Cas_Parcours{"francais", Table_Integree::Francais, {1020, 596}},
                      Cas_Parcours{"english", Table_Integree::Anglais, {1020, 596}},
                      Cas_Parcours{"espanol", Table_Integree::Espagnol, {1020, 596}}),
    [](const ::testing::TestParamInfo<Cas_Parcours>& i) {
        return std::string(i.param.langue) + "_" + std::to_string(i.param.taille.width()) + "x" +
               std::to_string(i.param.taille.height());
    });

namespace {

// The same walk on a long history: three sites of 250 keywords searched every day; today's
// rows miss two keywords of the first site. 750,000 rows, more than the old fixed capacity
// (VANTREL_LIGNES sets another size); each step's time is printed.
class Parcours_Long : public Fenetre_Test {
protected:
    static constexpr int Mots_Par_Site = 250;
    static constexpr int Nb_Sites_Long = 3;

    static QByteArray site(int i) { return "www.site-" + QByteArray::number(i + 1) + ".fr"; }
    static QByteArray mot(int s, int k) {
        return "mot " + QByteArray::number(k) + " du site " + QByteArray::number(s + 1);
    }

    // Writes the folder; returns the history's rows and, among them, the past ones of keywords
    // not found (the clean-up removes those).
    std::pair<int, int> prepare(int lignes) {
        QByteArray urls, mots;
        for (int s = 0; s < Nb_Sites_Long; ++s) {
            urls += site(s) + "\t1\t12345678\r\n";
            for (int k = 0; k < Mots_Par_Site; ++k)
                mots += mot(s, k) + '\t' + site(s) + "\t3\r\n";
        }
        ecrit(QStringLiteral("URL.csv"), urls);
        ecrit(QStringLiteral("MotClef.csv"), mots);
        const int par_jour = Nb_Sites_Long * Mots_Par_Site;
        const int jours = std::max(1, lignes / par_jour);
        QFile h(dossier + QStringLiteral("positions.csv"));
        EXPECT_TRUE(h.open(QIODevice::WriteOnly));
        int n = 0, echecs = 0;
        for (int j = jours - 1; j >= 0; --j) {
            const QByteArray date =
                QDate(2024, 3, 15).addDays(-j).toString("dd/MM/yyyy").toLatin1();
            QByteArray bloc;
            for (int s = 0; s < Nb_Sites_Long; ++s)
                for (int k = 0; k < Mots_Par_Site; ++k) {
                    if (j == 0 && s == 0 && k < 2)
                        continue;
                    const int pos = 1 + (k * 7 + j * 3 + s) % 120;
                    bloc += date + '\t' + QByteArray::number(pos > 100 ? 1500 : pos) + '\t' +
                            mot(s, k) + '\t' + site(s) +
                            "\thttp://www.google.fr/search?q=x\t1230000\t\t\t\t\r\n";
                    ++n;
                    echecs += pos > 100 && j > 0;
                }
            h.write(bloc);
        }
        return {n, echecs};
    }

    void photo(const QString& etape) {
        const QString dir = qEnvironmentVariable("VANTREL_CAPTURES");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        f->grab().save(QStringLiteral("%1/long_%2.png").arg(dir, etape));
    }

    // Runs a step, prints how long it took.
    template <class F> void chrono(const char* etape, F&& f) {
        QElapsedTimer t;
        t.start();
        f();
        QCoreApplication::processEvents();
        std::cout << "[ time     ] " << etape << ": " << t.elapsed() << " ms" << std::endl;
    }

    test::Standin s;
};

} // namespace

TEST_F(Parcours_Long, OpenSwitchSearchAndCleanALongHistory) {
    const int lignes = qEnvironmentVariableIsSet("VANTREL_LIGNES")
                           ? qEnvironmentVariableIntValue("VANTREL_LIGNES")
                           : 750000;
    const auto [n, echecs] = prepare(lignes);
    s.script(QString::fromLatin1(mot(0, 0)),
             Script::Classement(100, {{4, "http://" + site(0) + "/a.html"}}));
    s.script(QString::fromLatin1(mot(0, 1)), Script::Classement(100, {}));
    s.ecrit_hosts(dossier);

    chrono("open", [&] {
        ouvre();
        f->resize(1015, 731);
    });
    EXPECT_TRUE(boites.empty());
    photo(QStringLiteral("1_ouverture"));
    auto* liste = f->findChild<UrlBox*>(QStringLiteral("UrlBox"));
    ASSERT_NE(liste, nullptr);
    for (int i : {1, 2, 0}) {
        chrono(("site " + std::to_string(i + 1)).c_str(), [&] { f->Choisit_Site(i); });
        EXPECT_EQ(f->GridStat->model()->rowCount() >= Mots_Par_Site, true);
    }
    for (const char* n : {"Pan_1j", "Pan_7j", "Pan_1m", "Pan_3m", "Pan_1a", "Pan_3a"}) {
        auto* p = f->findChild<TPanneau*>(QString::fromLatin1(n));
        ASSERT_NE(p, nullptr) << n;
        chrono(n, [&] { QTest::mouseClick(p, Qt::LeftButton, {}, p->rect().center()); });
    }
    photo(QStringLiteral("2_trois_ans"));
    chrono("sites page", [&] {
        f->Statistiques->setCurrentWidget(f->TabSheet2);
        f->Page_sous_config->setCurrentWidget(f->TabSheet6);
    });
    EXPECT_EQ(f->TabSheet6->Panel_mot_clef->Nb_Lignes(), Mots_Par_Site + 1);
    photo(QStringLiteral("3_page_des_sites"));
    f->Statistiques->setCurrentWidget(f->TabSheet1);

    chrono("search", [&] { f->bt_Cherche->clic(); });
    EXPECT_FALSE(f->Recherche_Fenetre()->En_Cours());
    std::set<QString> cherches;
    for (const auto& r : s.recherches())
        cherches.insert(r.mot_clef);
    EXPECT_EQ(cherches,
              (std::set<QString>{QString::fromLatin1(mot(0, 0)), QString::fromLatin1(mot(0, 1))}));
    EXPECT_EQ(f->MotEncours->text(),
              f->ctx.LookupText(QStringLiteral("search summary site")).arg(2).arg(1));
    EXPECT_TRUE(boites.empty());
    photo(QStringLiteral("4_apres_la_recherche"));
    const QByteArray apres = lit(QStringLiteral("positions.csv"));
    for (int k : {0, 1})
        EXPECT_NE(apres.indexOf("15/03/2024\t" + QByteArray(k == 0 ? "4" : "1500") + '\t' +
                                mot(0, k) + '\t' + site(0)),
                  -1);
    // Beside the two keywords, the day's averages of the site.
    const int avant_nettoyage = static_cast<int>(apres.count('\n'));
    EXPECT_GT(avant_nettoyage, n + 2);

    f->Statistiques->setCurrentWidget(f->TabSheet2);
    f->Page_sous_config->setCurrentWidget(f->TabSheet7);
    reponse = QMessageBox::Yes;
    chrono("clean-up", [&] { f->TabSheet7->Panel_optimize->clic(); });
    EXPECT_FALSE(f->TabSheet7->Refus_Optimise->isVisible());
    // Only the question before it.
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].defaut, QMessageBox::No);
    photo(QStringLiteral("5_nettoyage"));
    chrono("close", [&] { f->close(); });
    f.reset();
    // Every keyword still exists: only the past records of keywords not found go.
    EXPECT_EQ(lit(QStringLiteral("positions.csv")).count('\n'), avant_nettoyage - echecs);
}
