#pragma once
// The window side of the position report: the pictures drawn offscreen from the statistics
// page's own widgets, and the report commands of the window (`Panel13`, `Label21`,
// `PanelRaport`, every site with "Tous").
#include "report/Rapport.h"

#include <QObject>
#include <QString>
#include <functional>

class QImage;

namespace vantrel {

class Onglet_Stats;
class TForm1;
class TPanneau;

// Draws every picture of a report from a statistics page, shown or not, minimised or not:
// nothing is read from the screen.
class Dessin_Onglet : public Dessin_Rapport {
public:
    explicit Dessin_Onglet(Onglet_Stats& onglet) : onglet_(onglet) {}
    std::function<void(const char* cle)> statut;

    void Image_Fixe(const QByteArray& nom, const QString& bmp) override;
    void Carte(int j, const QString& bmp) override;
    void Tableau(const QString& bmp) override;
    bool Png_Direct(const QString& bmp, const QString& png) override;
    void Statut(const char* cle) override;

    // The pictures themselves, as they are written.
    QImage Image_Carte() const;
    QImage Image_Tableau() const;
    // Set while a picture is drawn (the page's own painting waits meanwhile).
    mutable bool dessin_en_cours = false;

private:
    Onglet_Stats& onglet_;
};

// The report of the site the page shows, with the statistics it has computed. `site_ligne`
// is the row of the site in the sites table (its Google language). Throws ErreurFichier.
QString Rapport_Onglet(Onglet_Stats& onglet, const QString& dossier_programme, const C_URL& sites,
                       int site_ligne, const QString& langue_interface,
                       const Options_Rapport& options = {},
                       std::function<void(const char*)> statut = {});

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
