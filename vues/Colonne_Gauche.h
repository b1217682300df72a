#pragma once
// The statistics page's own controls of the left column: the site list `UrlBox`, the two
// date pickers with `Panel_changedate`, the six interval buttons, the curve switches
// (`panel_moy`, `panel_moy7`, `panel_moy30`, `Panel_anal`) and `masquemclef`. They stand on
// the page among the window's own controls (report, search, progress, news, status line).
#include "stats/Cartes.h"
#include "stats/Selecteur.h"

#include <QDate>
#include <QObject>
#include <array>
#include <utility>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QWidget;

namespace vantrel {

class Libelles;
class TPanneau;
class UrlBox;

class Colonne_Gauche : public QObject {
    Q_OBJECT
public:
    Colonne_Gauche(QWidget* page, Libelles& lib);

    UrlBox* urlbox = nullptr;
    QDateEdit* date_avant = nullptr;
    QDateEdit* date_apres = nullptr;
    TPanneau* panel_changedate = nullptr;
    std::array<TPanneau*, Nb_Intervalles> pans{};
    TPanneau* panel_moy = nullptr;
    TPanneau* panel_moy7 = nullptr;
    TPanneau* panel_moy30 = nullptr;
    TPanneau* panel_anal = nullptr;
    QCheckBox* masquemclef = nullptr;

    Interrupteurs Inter() const;
    // The pressed interval button, -1 when none is.
    int Intervalle_Presse() const;
    // Interval button `id` pressed (by the user or in code): start date, pressed state,
    // captions. Emits nothing.
    void Presse_Intervalle(int id, QDate aujourdhui);
    // Captions of the interval buttons with button `eclaire` showing its unit.
    void Libelle_Intervalles(int eclaire);

signals:
    void Intervalle_Choisi(int id);
    void Dates_Choisies();
    void Courbes_Changees();
    void Masque_Change();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The constructor's parts: the row captions, the two dates with OK, the interval buttons,
    // the curve switches.
    void cree_etiquettes(QWidget* page);
    void cree_dates(QWidget* page);
    void cree_intervalles(QWidget* page);
    void cree_courbes(QWidget* page);
    // Places the captions and the controls after them (captions follow the language).
    void Dispose();
    void Dates_Modifiees();
    int Gauche_Rangees() const;

    Libelles& lib_;
    std::vector<QLabel*> etiquettes_;
    bool pret_ = false;
    std::pair<QDate, QDate> dates_du_bouton_;
};

} // namespace vantrel
