#pragma once
// The window side of the position report: the report commands of the window (`Panel13`,
// `Label21`, `PanelRaport`, every site with "Tous").
#include "vues/Rapport_Onglet.h"

#include <QObject>
#include <QString>
#include <functional>

namespace vantrel {

class TForm1;
class TPanneau;

class Rapport_Fenetre : public QObject {
    Q_OBJECT
public:
    // Binds the window's report commands (once, during the creation).
    static void Lie(TForm1& f);
    // The window's report object (created at the first use).
    static Rapport_Fenetre& De(TForm1& f);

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
    explicit Rapport_Fenetre(TForm1& f);
    TForm1& f_;
    bool en_cours_ = false;
    bool fermeture_demandee_ = false;
    QString dernier_;
};

} // namespace vantrel
