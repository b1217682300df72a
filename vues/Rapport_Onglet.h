#pragma once
// The position report of a statistics page: its pictures drawn offscreen from the page's own
// widgets, shown or not, for the window and for the report command alike.
#include "report/Rapport.h"

#include <QString>
#include <functional>

class QImage;

namespace vantrel {

class C_URL;
class Onglet_Stats;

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

} // namespace vantrel
