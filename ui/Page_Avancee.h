#pragma once
// The advanced configuration page (TabSheet7, panel Panel23): every control that mirrors
// the settings file, the history and keyword maintenance commands, the analytics account
// and the proxy list.
#include <QByteArrayList>
#include <QDate>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/Autostart.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace vantrel {

struct Contexte;
class TPanneau;
class Controles;

class Page_Avancee : public QWidget {
    Q_OBJECT
public:
    explicit Page_Avancee(Contexte& ctx, QWidget* parent = nullptr);

    // Loads "Conf3.csv" and applies it to the controls.
    void Charge_Reglages();
    // Writes the 22 rows from the controls. Throws ErreurFichier.
    void Sauve_Reglages();
    // The advised pace beside the delay (from the number of keyword rows).
    void Conseil_Delai(int lignes);
    // The 18 months before the given day's month, newest first, named in the interface
    // language.
    void Remplit_Mois(QDate jour);
    // Places the statistics page's check box `masquemclef` on the page, under the display
    // settings; Sauve_Reglages then keeps its state after the settings' own rows.
    void Place_Masque(QCheckBox* c);
    // The proxy list as lines of the memo MProxy.
    void Affiche_Proxies(const QByteArrayList& lignes);
    QByteArrayList Lignes_Proxies() const;

    // The start-up entry that AutoRun mirrors. Without one (tests, the benchmarks) AutoRun
    // stays unticked and writes nothing.
    void Entree_Demarrage(std::optional<Autostart> entree) { autostart_ = std::move(entree); }
    // Start-up: a missing entry is written enabled; AutoRun ticked unless it says "close".
    // An entry that cannot be written is shown and the start goes on.
    void Verifie_Autorun();
    // The AutoRun click.
    void AutoRunClick();
    // Hidden commands: the enabled form with one space more; the entry removed.
    void Button8Click();
    void Button6Click();

    // The global maximum as Label_max_global shows it (500 when not a number).
    int Max_Global() const;
    // The pace T in seconds.
    int Tempo() const;
    QString Langue() const;
    bool Mode_Auto() const;
    bool Auto_Report() const;
    bool Auto_Close() const;

    // "Effacer toutes les positions du jour" (Panel_eff).
    void Efface_Jour();
    // While a search runs, the commands that rewrite the keywords or the history are greyed,
    // with the reason as their hint.
    void Marque_Recherche_En_Cours(bool en_cours, const QString& raison);

    // Moves the slider as the user would (1..5).
    void Position_Max(int position);
    void UpDown2_Haut();
    void UpDown2_Bas();

    QComboBox* combo_langue = nullptr;
    TPanneau* Panel_eff = nullptr;
    TPanneau* Panel_optimize = nullptr;
    QLabel* Refus_Optimise = nullptr; // why the last clean-up did nothing
    QLineEdit* Edit_tempo_google = nullptr;
    QToolButton* UpDown2_haut = nullptr;
    QToolButton* UpDown2_bas = nullptr;
    QLabel* delai_conseil = nullptr;
    QCheckBox* Modelent = nullptr;
    QSlider* Track_max_global = nullptr;
    QLabel* Label_max_global = nullptr;
    QCheckBox* RechAuto = nullptr;
    QCheckBox* AutoRun = nullptr;
    QCheckBox* UseIe = nullptr;
    QCheckBox* pws = nullptr;
    TPanneau* Panel14 = nullptr;
    TPanneau* Panel15 = nullptr;
    TPanneau* Panel18 = nullptr;
    QCheckBox* CheckBoxClose = nullptr;
    QLineEdit* Load_end = nullptr;
    QToolButton* Explore = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button20 = nullptr;
    QCheckBox* CheckBoxNavig = nullptr;
    QCheckBox* ColorB = nullptr;
    QCheckBox* CheckBoxAutoReport = nullptr;
    QLineEdit* edit_email = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QCheckBox* Check_active_ana = nullptr;
    QCheckBox* autoana = nullptr;
    TPanneau* PanelEffAna = nullptr;
    TPanneau* testanalytics7 = nullptr;
    TPanneau* testanalytics31 = nullptr;
    TPanneau* testanalyticsuser = nullptr;
    QComboBox* ComboBoxMois = nullptr;
    QCheckBox* UseProxy = nullptr;
    QPlainTextEdit* MProxy = nullptr;
    TPanneau* Panel26 = nullptr;
    // The results source: pages or API, provider, key, keywords in flight.
    QComboBox* ComboSource = nullptr;
    QComboBox* ComboFournisseur = nullptr;
    QLineEdit* EditCleApi = nullptr;
    QComboBox* ComboEnVol = nullptr;

signals:
    // The keywords table was rewritten (duplicates removed, sorted).
    void Mots_Changes();
    // Today's positions were erased.
    void Historique_Change();
    void Optimise_Demande();
    // "Configurer et sauver tout intervalles de recherches" (Panel14).
    void Configure_Demande();
    void Couleurs_Changees(bool on);
    // A setting that the search or the views read changed.
    void Reglage_Change();

private:
    // The page from its control table: the controls taken by name, the hidden commands of
    // the start-up entry, their looks, the sources' names.
    void construit();
    void prend_controles(const Controles& c);
    void cree_commandes_cachees();
    void habille(const Controles& c);
    void nomme_sources(const Controles& c);
    void relie();
    void relie_reglages();
    void affiche_max();
    void affiche_tempo();
    void affiche_source();
    void efface_doublons();
    void trie();
    // Runs a write of the start-up entry; a failure is shown (once the event loop runs when
    // differe). False when it failed.
    bool ecrit_autostart(const std::function<void(const Autostart&)>& ecrit, bool differe = false);
    Contexte& ctx_;
    std::optional<Autostart> autostart_;
    QWidget* groupe_affichage_ = nullptr;
    QCheckBox* masquemclef_ = nullptr;
    bool chargement_ = false;
    bool recherche_en_cours_ = false;
};

} // namespace vantrel
