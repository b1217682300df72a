#pragma once
// The keyword configuration page (TabSheet6): the site tabs " Url 1" to "Url 50" of the
// page control Config, and the site panel PanelFondUrl moved onto the active tab, with
// the pattern, the Google language, the analytics profile number, the keyword editor and
// the save, cancel, adjustment and erase commands.
#include <QByteArray>
#include <QWidget>
#include <functional>

class QTabWidget;
class QLineEdit;
class QComboBox;
class QLabel;
class QScrollArea;
class QTextBrowser;

namespace vantrel {

struct Contexte;
class Editeur_MotsClefs;
class TPanneau;
class Controles;

class Page_Sites : public QWidget {
    Q_OBJECT
public:
    explicit Page_Sites(Contexte& ctx, QWidget* parent = nullptr);

    // The Config change event: shows the site of the active tab.
    void Affiche_Site();
    // Puts the sites table's state into the controls (start-up, after a save).
    void Attache_Sites();
    int Onglet() const;
    void Choisit_Onglet(int i);
    bool Modifie() const { return modifie_; }

    // The commands, as their panels perform them.
    void Enregistre();
    void Annuler();
    void Ajustement_Auto();
    void Efface_Positions_Jour();
    void Exemple();
    // "Configurer et sauver tout intervalles de recherches": the automatic adjustment of the
    // first ten sites, then both tables saved.
    void Configure_Tout();
    // While a search runs, saving, reloading, erasing and keyword editing are greyed, with
    // the reason as their hint.
    void Marque_Recherche_En_Cours(bool en_cours, const QString& raison);

    // The global maximum as the advanced page shows it (Label_max_global).
    std::function<int()> Max_Global;
    // The distribution language ("francais", "english", "espanol"...).
    std::function<QString()> Langue_Distribution;
    // The current interface language name (for the example text).
    std::function<QString()> Langue;
    // Shows the help picture window.
    std::function<void()> Montre_Aide;

    QTabWidget* Config = nullptr;
    QWidget* PanelFondUrl = nullptr;
    QLineEdit* URL_CONFIG = nullptr;
    QComboBox* ComboGoogleLangue = nullptr;
    QLineEdit* Id_Anal = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    Editeur_MotsClefs* Panel_mot_clef = nullptr;
    TPanneau* Panel2 = nullptr;   // Enregistre
    TPanneau* Annuler_ = nullptr; // Annuler
    TPanneau* Panel4 = nullptr;   // Ajustement auto
    TPanneau* Panel_eff_url = nullptr;
    TPanneau* Panel11 = nullptr; // Recherche (first tab only)
    QLabel* Label20 = nullptr;   // Exemple (pattern)
    QLabel* Label27 = nullptr;   // Exemple (profile number)
    QLabel* Marque = nullptr;    // the unsaved-changes mark
    QTextBrowser* pRich = nullptr;

signals:
    // The sites were saved or reloaded: the site list must be rebuilt.
    void Sites_Changes();
    // Today's positions were erased, or keywords changed on disk: statistics to refresh.
    void Historique_Change();
    // "Recherche" on the first tab.
    void Recherche_Demandee();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The constructor's parts: the site tabs, the controls of the table taken by name, the
    // site grid, the keyword editor, the unsaved-changes mark, the search command.
    void cree_onglets();
    void prend_controles(const Controles& c);
    void habille_grille(const Controles& c);
    void cree_editeur();
    void cree_marque();
    void habille_recherche();
    void relie();
    void marque(bool modifie);
    // Writes "MotClef.csv" and "URL.csv" together.
    void sauve_tables();
    void couleur_id_anal();
    int langue_defaut() const;
    Contexte& ctx_;
    bool modifie_ = false;
    bool chargement_ = false;
    bool recherche_en_cours_ = false;
};

} // namespace vantrel
