#pragma once
// The window side of the position report: the report commands of the window (`Panel13`,
// `Label21`, `PanelRaport`, every site with "Tous").
#include "ui/Controles_Run.h"
#include "vues/Rapport_Onglet.h"

#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QUrl;
class QWidget;

namespace vantrel {

class C_URL;
class Libelles;
class Onglet_Stats;
class TPanneau;
struct Contexte;

// What the report commands need of the window besides its controls.
struct Liens_Rapport {
    std::function<int()> Site_Choisi;
    std::function<void(int)> Choisit_Site;
    std::function<void()> Montre_Statistiques;
    // The interface language, taken by a site without its own Google language.
    std::function<QString()> Langue;
    std::function<void(const QString&)> Statut;
    std::function<bool(const QUrl&)> Ouvre_Url;
    // Whether the reports' folder is opened after every site's report ("Tous").
    std::function<bool()> Ouvre_Dossier_Apres_Tous;
    // The folder shown in the Site tab too (unset without the browsers).
    std::function<void(const QString&)> Montre_Dans_Site;
};

class Rapport_Fenetre : public QObject {
    Q_OBJECT
public:
    // fenetre: the parent of the messages, the window a close of which waits for the report.
    Rapport_Fenetre(Contexte& ctx, QWidget& fenetre, const Controles_Run& run, Onglet_Stats& onglet,
                    const C_URL& sites, Liens_Rapport liens);
    // Binds the commands (once): `Panel13` made under parent, `PanelRaport` and `Label21`.
    void Lie(QWidget* parent, TPanneau* panelRaport, QLabel* label21, Libelles& textes);

    // `Panel13`: the hidden command that `Label21` and the reports after a run use.
    TPanneau* Panel13 = nullptr;
    Options_Rapport options;

    // The report of site item `item` (selected first when it is not): false when nothing was
    // written (empty item, a report already being made, an error shown).
    bool Rapport(int item);
    // `PanelRaport`: the report and its opening, or every site's report with "Tous".
    void Clic_PanelRaport();
    bool En_Cours() const { return en_cours_; }
    // The folder of the last report written.
    QString Dernier_Dossier() const { return dernier_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool ouvre(const QString& chemin);
    void dit(const QString& t);
    Contexte& ctx_;
    QWidget& fenetre_;
    Controles_Run run_;
    Onglet_Stats& onglet_;
    const C_URL& sites_;
    Liens_Rapport liens_;
    QLabel* label21_ = nullptr;
    bool en_cours_ = false;
    bool fermeture_demandee_ = false;
    QString dernier_;
};

} // namespace vantrel
