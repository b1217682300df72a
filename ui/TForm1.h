#pragma once
// The main window: the page control Statistiques with the statistics page, the
// configuration pages and the browser page; owns the data objects, the timers and the
// flags, and runs the start-up order.
#include "C_Config_avance.h"
#include "C_MotClef.h"
#include "C_URL.h"
#include "Contexte.h"
#include "Libelles.h"
#include "Recherche.h"
#include "c_Concurrence.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>

class QTabWidget;
class QLabel;
class QProgressBar;
class QComboBox;
class QAbstractItemView;

namespace vantrel {

class TForm2;
class TForm3;
class TPanneau;
class Page_Sites;
class Page_Avancee;
class Fenetre_Recherche;
class Langue_Fenetre;
class Onglet_Stats;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Runs the creation order. dossier: the program folder (empty: as Dossier_Programme says);
    // args: the command-line arguments after the program name; splash may be null.
    TForm1(const QString& dossier, const QStringList& args, TForm2* splash = nullptr);
    ~TForm1() override;

    Contexte ctx;
    Libelles Textes;
    C_URL Sites;
    C_MotClef Mots;
    Recherche Historique;
    C_Config_avance Config;
    c_Concurrence Concurrence;
    QString Langue_Distribution = QStringLiteral("francais");

    // Pages.
    QTabWidget* Statistiques = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* PanelMain = nullptr;
    // The statistics view (PanelMain itself when it is part of the build).
    Onglet_Stats* Onglet = nullptr;
    Langue_Fenetre* Langues = nullptr;
    QWidget* PanelAllStats = nullptr;
    QTabWidget* Page_sous_config = nullptr;
    Page_Sites* TabSheet6 = nullptr;
    Page_Avancee* TabSheet7 = nullptr;

    // The left column of the statistics page.
    TPanneau* PanelRaport = nullptr;
    TPanneau* bt_Cherche = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label22 = nullptr;
    QComboBox* UrlBox = nullptr; // placeholder site list without the statistics view
    TPanneau* BtAnnul = nullptr;
    QProgressBar* CGauge = nullptr;
    QLabel* MotEncours = nullptr;
    QWidget* Pie = nullptr; // the countdown pie, hidden until a wait
    TPanneau* Panel_anal = nullptr;
    TPanneau* testanalytics = nullptr;
    QWidget* Paneldessous = nullptr;
    QLabel* MonSite = nullptr;
    QLabel* Labelcopp = nullptr;
    QLabel* Labelgoogleconnect = nullptr;
    QLabel* StatusBar = nullptr;
    QAbstractItemView* GridStat = nullptr;

    // Timers as designed; each is driven by the subsystem that owns it.
    QTimer Timerloadrss, Timeraccount, TimerRefreshRss, Timer_lance_browser, TimerRSS, Timer1,
        timeAnnulecmd, Timer_maj, timerterminate, optimize, Timer_defer_anal, Timer_1_min_rss;

    TForm3* Form3 = nullptr;

    // Site list helpers over UrlBox.
    int Site_Choisi() const;
    void Choisit_Site(int i);
    // Rebuilds the site list, keeping the selection.
    void Remplit_UrlBox();
    // Recomputes the statistics of the selected site.
    void Rafraichit_Statistiques();

    // "Recherche" / "Cherche" and "Stop".
    void bt_ChercheClick();
    void BtAnnulClick();
    Fenetre_Recherche* Recherche_Fenetre() const { return recherche_.get(); }

    // The database clean-up (panel and timer); does nothing during a search.
    void Optimise();
    void Statut(const QString& t);

protected:
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cree(TForm2* splash);
    QWidget* cree_page_statistiques();
    void cree_page_configuration();
    void cree_page_site();
    void redimensionne();
    void protege(const std::function<void()>& f);

    QStringList args_;
    std::unique_ptr<Fenetre_Recherche> recherche_;
    bool ferme_ = false;
};

} // namespace vantrel
