#pragma once
// The main window: the page control Statistiques with the statistics page, the
// configuration pages and the browser page; owns the data objects, the timers and the
// flags, and runs the start-up order.
#include "app/C_Config_avance.h"
#include "programme/Dossier_Ouvert.h"
#include "search/c_Concurrence.h"
#include "store/C_MotClef.h"
#include "store/C_URL.h"
#include "store/Recherche.h"
#include "ui/Controles_Run.h"
#include "vues/Contexte.h"
#include "vues/Libelles.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>

class QTabWidget;
class QLabel;
class QProgressBar;
class QAbstractItemView;
class QUrl;

namespace vantrel {

class TForm2;
class TForm3;
class TPanneau;
class Page_Sites;
class Page_Avancee;
class Fenetre_Recherche;
class Langue_Fenetre;
class Onglet_Stats;
class Panneau_News;
class Plateau;
class Demarrage_Auto;
class Commande_Apres;
class Fenetre_Analytics;
class Onglet_Site;
class Session_Google;
class Route_Navigateur;
class Mise_A_Jour_Fenetre;
class TPie2;
class Rapport_Fenetre;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Runs the creation order. dossier: the program folder (empty: as Dossier_Programme says);
    // args: the command-line arguments after the program name; splash may be null.
    TForm1(const QString& dossier, const QStringList& args, TForm2* splash = nullptr);
    ~TForm1() override;

    Contexte ctx;
    Libelles Textes;
    // The opened program folder; it owns the tables below, which the start-up steps load.
    Dossier_Ouvert Dossier;
    C_URL& Sites;
    C_MotClef& Mots;
    Recherche& Historique;
    C_Config_avance& Config;
    c_Concurrence& Concurrence;
    QString Langue_Distribution = QStringLiteral("francais");

    // Pages.
    QTabWidget* Statistiques = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* PanelMain = nullptr;
    // The statistics page (PanelMain itself).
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
    TPanneau* BtAnnul = nullptr;
    QProgressBar* CGauge = nullptr;
    QLabel* MotEncours = nullptr;
    TPie2* Pie = nullptr; // the countdown pie, hidden until a wait
    TPanneau* testanalytics = nullptr;
    QWidget* Paneldessous = nullptr;
    QLabel* MonSite = nullptr;
    QLabel* Labelcopp = nullptr;
    QLabel* Labelgoogleconnect = nullptr;
    QLabel* StatusBar = nullptr;
    // While no site is configured: one line over the statistics area, with a link to the
    // page where a site is added.
    QLabel* Aucun_Site = nullptr;
    QAbstractItemView* GridStat = nullptr;
    // The news panel, in Paneldessous.
    Panneau_News* Panel19 = nullptr;

    // The delayed database clean-up.
    QTimer optimize;

    TForm3* Form3 = nullptr;

    // The browsers (null in a build without the engine): the Site tab, the Google session's
    // toggle, and the timer of the start page.
    Onglet_Site* Site = nullptr;
    Session_Google* Session = nullptr;
    TPanneau* Panel35 = nullptr;
    QTimer Timer_lance_browser;

    // Hands an address to the user's browser; false when none could take it.
    std::function<bool(const QUrl&)> Ouvre_Url;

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
    // The visit counts (step 37).
    Fenetre_Analytics* Analytics() const { return analytics_.get(); }

    // The database clean-up (panel and timer); refused during a search.
    void Optimise();
    void Statut(const QString& t);

    // Set by the search run for its whole duration: greys the commands that rewrite the
    // keywords or the history it walks ("Effacer les mots clés en double", the sort,
    // "Enregistre"/"Annuler", keyword editing, the erase commands, the clean-up), each with
    // the reason as its hint, and holds the clean-up timer back.
    void Marque_Recherche_En_Cours(bool en_cours);
    bool Recherche_En_Cours() const { return recherche_en_cours_; }

    // The window size for a screen's available area: the design size, or the whole area
    // less 4 pixels when the screen is smaller.
    static QSize Taille_Pour(const QRect& disponible);

    // Writes the report of a site item: Panel13's click, "Tous" and the reports after a run
    // all come here.
    void Rapport_Site(int item);
    // The report commands (made at the first use).
    Rapport_Fenetre& Rapports();

    // The tray icon, the unattended start's countdown and the after-search command.
    Plateau* Icone_Plateau = nullptr;
    Demarrage_Auto* Demarrage = nullptr;
    Commande_Apres* Commande = nullptr;
    // Started with arguments: hidden, minimised, counting down to the search of every site.
    bool Sans_Surveillance() const { return !args_.isEmpty(); }
    // The end of the unattended countdown: the "Tous" item searched, or with fewer than two
    // sites every slot all the same (the configured site, then the reports and the close).
    void Recherche_Tous_Sites();

    // The close (Fermeture.cpp): the query refuses it while a command is to run; the
    // sequence's step number (Etape) names a failed step.
    bool FormCloseQuery();
    void FormClose();
    int Etape = 0;
    bool Fermeture_Faite = true;
    // Each one-second wait of the close; the benchmark measures the rest with 0.
    int Attente_Fermeture_Ms = 1000;

signals:
    // The close sequence has begun (Fermeture is set): every timer of the window stops.
    void Fermeture_Commence();
    // A search run asks for the delayed visit count update.
    void Visites_A_Armer();
    // The close sequence is over: the application ends.
    void Fermeture_Finie();

protected:
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The creation order, one named step after the other (TForm1.cpp).
    struct Pas_Creation {
        const char* nom;
        void (TForm1::*faire)();
    };
    static const Pas_Creation Creation[];
    // The close sequence after its first step (Fermeture.cpp).
    struct Pas_Fermeture {
        int etape;
        const char* statut; // shown first; null: none
        void (TForm1::*faire)();
        bool pompe; // the window's events run after it
    };
    static const Pas_Fermeture Sequence_Fermeture[];
    void cree(TForm2* splash);
    void laisse_peindre();
    void cree_contexte();
    void cree_pages();
    void verifie_mise_a_jour();
    void cree_news();
    void etape_mise_a_jour();
    void place_fenetre();
    void charge_reglages();
    void cree_langues();
    void cree_recherche();
    void ecrit_exemples();
    void charge_historique();
    void charge_sites();
    void montre_donnees();
    void marque_pret();
    void cree_analytics();
    void termine_creation();
    void cree_nettoyage();
    void cree_aide();
    void cree_page_statistiques();
    void cree_colonne_gauche();
    void cree_aucun_site();
    void cree_pie();
    // What a run's display drives on the statistics page.
    Controles_Run controles_run() const;
    void cree_page_configuration();
    void cree_page_site();
    void cree_cycle();
    void redimensionne();
    // Clears the run's status line, unless a run is writing it.
    void efface_statut();
    // Runs steps that do not depend on one another: a step that fails is shown and the
    // next ones still run (start-up loads).
    void etapes(std::initializer_list<std::function<void()>> liste);
    // The first paint: the tray icon; with arguments, hidden and counting down.
    void premiere_peinture();
    void attente_fermeture();
    // The close sequence's steps (Fermeture.cpp).
    void sauve_reglages();
    void annonce_fermeture();
    void sauve_recherche();
    void sauvegarde_donnees();
    // Once the window manager has framed the window: its frame measured, and the window
    // brought back inside the screen when the frame pushed it out.
    void verifie_cadre();
    void montre_aucun_site();
    // The browsers (ui/navigateur/; nothing in a build without the engine).
    void cree_navigateurs();
    void cree_onglet_site();
    void lie_liens();
    void arme_page_depart();
    // The Google session and its panel Panel35.
    void cree_session();
    void demarre_session();
    void ferme_navigateurs();

    QStringList args_;
    TForm2* splash_ = nullptr; // during the creation only
    Mise_A_Jour_Fenetre* maj_ = nullptr;
    QRect derniere_place_; // the client rectangle of the last close, when there was one
    QMargins cadre_;       // the frame assumed until the window manager's is known
    bool cadre_mesure_ = false;
    std::unique_ptr<Fenetre_Recherche> recherche_;
    std::unique_ptr<Fenetre_Analytics> analytics_;
    Rapport_Fenetre* rapports_ = nullptr;
    bool recherche_en_cours_ = false;
    bool peinte_ = false;
    // A close asked from inside a run's wait happens once the run has ended.
    bool fermer_apres_recherche_ = false;
    bool attendre_arret_ = false;
    Route_Navigateur* route_ = nullptr;
    int ticks_lance_browser_ = 0;
};

} // namespace vantrel
