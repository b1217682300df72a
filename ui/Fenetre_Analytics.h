#pragma once
// The window side of the visit counts: the update panels (`testanalytics` on the statistics
// page, the 7-day, 31-day and month panels of the settings page), the delayed update after
// a search run (`Timer_defer_anal`), the erase panel and the visibility of the analytics
// controls. The update shows its progress in `CGauge` and `MotEncours`.
#include "analytics/Affichage_Analytics.h"
#include "analytics/C_analytics.h"
#include "analytics/Visites.h"
#include "ui/Controles_Run.h"

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace vantrel {

struct Contexte;
class Onglet_Stats;
class Page_Avancee;
class TPanneau;

class Fenetre_Analytics : public QObject, public Affichage_Analytics {
    Q_OBJECT
public:
    // fenetre: the parent of the messages, shown for the length of an update when hidden;
    // testanalytics: the update panel of the statistics page; page: the settings page with the
    // other update panels; panel35: the browser session's panel (null without the browsers).
    Fenetre_Analytics(Contexte& ctx, QWidget& fenetre, const Controles_Run& run,
                      TPanneau* testanalytics, Page_Avancee& page, Onglet_Stats& onglet,
                      QWidget* panel35);
    ~Fenetre_Analytics() override;

    // Whether a search run goes on (the delayed update waits for its end), and the statistics
    // page brought to the front (a period update shows there).
    std::function<bool()> Recherche_En_Cours;
    std::function<void()> Montre_Statistiques;

    // One second after a search run; stopped by the close sequence.
    QTimer Timer_defer_anal;
    C_analytics& Client() { return client_; }
    // The update run for the given offsets (a click on an update panel); a click while a
    // run goes on cancels it.
    void Mise_A_Jour(const std::vector<int>& decalages);
    void testanalyticsClick();
    void testanalytics7Click();
    void testanalytics31Click();
    void testanalyticsuserClick();
    void PanelEffAnaClick();
    // `Panel35` and `testanalytics` shown, `Panel_anal` enabled, when analytics is active and
    // an e-mail is set.
    void Applique_Visibilite();
    bool En_Cours() const { return tag_; }
    const Bilan_Visites& Dernier_Bilan() const { return bilan_; }

    void Jauge(int valeur, int maximum) override;
    void Jauge_Visible(bool visible) override;
    void Statut(const QString& texte) override;
    void Avertissement(const QString& texte, const QString& titre) override;
    void Message(const QString& texte, const QString& titre) override;
    void Visites_Affichees() override;
    void Erreur_Sauvegarde(const QString& raison) override;
    bool Annule() override;

private:
    void periode(const std::vector<int>& decalages);
    QString legende(bool annule) const;

    Contexte& ctx_;
    QWidget& fenetre_;
    Controles_Run c_;
    TPanneau* testanalytics_;
    Page_Avancee& page_;
    Onglet_Stats& onglet_;
    QWidget* panel35_;
    C_analytics client_;
    c_Visites visites_;
    Bilan_Visites bilan_;
    // The update panel's tag and its lowered state (its bevel also follows the mouse).
    bool tag_ = false;
    bool abaisse_ = false;
};

} // namespace vantrel
