// The report's pictures, drawn offscreen from a statistics page.
#include "vues/Rapport_Onglet.h"

#include "platform/Pompe.h"
#include "report/Modele_Rapport.h"
#include "stats/Grille.h"
#include "stats/Statistiques.h"
#include "store/C_URL.h"
#include "store/Erreurs.h"
#include "store/Garde.h"
#include "store/Horloge.h"
#include "vues/GridStat.h"
#include "vues/Images.h"
#include "vues/Onglet_Stats.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>

namespace vantrel {

namespace {

constexpr int Largeur_Carte = 610;
constexpr int Hauteur_Carte = 325;

void Ecrit_Bmp(const QImage& image, const QString& bmp) {
    if (image.isNull() || !image.save(bmp, "BMP"))
        throw ErreurFichier(bmp, QStringLiteral("cannot write the picture"));
}

// Holds back the on-screen painting of a widget and its children while it lives, except the
// drawing of the report's own pictures; repaints the widget at the end.
class Sans_Peinture : public QObject {
public:
    Sans_Peinture(QWidget* w, const bool& dessin) : w_(w), dessin_(dessin) {
        if (w_)
            qApp->installEventFilter(this);
    }
    ~Sans_Peinture() override {
        if (w_) {
            qApp->removeEventFilter(this);
            w_->update();
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || dessin_ || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        return w == w_ || w_->isAncestorOf(w);
    }

private:
    QPointer<QWidget> w_;
    const bool& dessin_;
};

} // namespace

QImage Dessin_Onglet::Image_Carte() const {
    auto* zone = onglet_.Zone_Stats();
    auto* cartes = onglet_.Fenetre_Cartes();
    QImage image(Largeur_Carte, Hauteur_Carte, QImage::Format_RGB32);
    if (!zone || !cartes)
        return {};
    image.fill(zone->palette().color(zone->backgroundRole()));
    // The card's chart lays itself out through posted events; user input is not among them.
    QCoreApplication::sendPostedEvents();
    {
        const Garde dessin(dessin_en_cours, true);
        zone->render(&image, QPoint(),
                     QRegion(QRect(cartes->pos(), QSize(Largeur_Carte, Hauteur_Carte))));
    }
    return image;
}

QImage Dessin_Onglet::Image_Tableau() const {
    GridStat* g = onglet_.Grille();
    if (!g)
        return {};
    const int lignes = g->Lignes();
    QImage image(Bords_Entete_Modele.back(), std::max(1, lignes * 20), QImage::Format_RGB32);
    image.fill(g->viewport()->palette().color(g->viewport()->backgroundRole()));
    QPainter p(&image);
    // Every row at once, as a grid as high as all its rows shows them: its own cell painter,
    // each column drawn under its title in the template's header (the hidden first column
    // keeps its one pixel, under the table's left border), and no row in the colour of the
    // keyword the report clicked last.
    onglet_.Montre_Selection(false);
    const int colonnes = std::min(g->model()->columnCount(), Colonnes_Grille);
    for (int c = 0; c < colonnes; ++c) {
        const auto k = static_cast<size_t>(c);
        const int x = c == 0 ? 0 : (c == 1 ? 1 : Bords_Entete_Modele[k - 1]);
        const int w = (c == 0 ? 1 : Bords_Entete_Modele[k]) - x;
        for (int r = 0; r < lignes; ++r) {
            p.save();
            p.setClipRect(QRect(x, r * 20, w, 20));
            g->Peint(p, QRect(x, r * 20, w, 20), r, c);
            p.restore();
        }
    }
    onglet_.Montre_Selection(true);
    return image;
}

void Dessin_Onglet::Image_Fixe(const QByteArray& nom, const QString& bmp) {
    const QPixmap& pixmap = nom == "star"          ? Images::star()
                            : nom == "silver_star" ? Images::silver_star()
                                                   : Images::link(nom.mid(4).toInt());
    // The page is white: transparent parts of the pictures show it.
    QImage image(pixmap.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.drawPixmap(0, 0, pixmap);
    }
    Ecrit_Bmp(image, bmp);
}

void Dessin_Onglet::Carte(int j, const QString& bmp) {
    // The window answers between the steps of each picture too: on a busy machine one
    // picture can take a tenth of a second.
    onglet_.Clic_Ligne_Grille(j);
    Pompe::Traite();
    const QImage image = Image_Carte();
    Pompe::Traite();
    Ecrit_Bmp(image, bmp);
}

void Dessin_Onglet::Tableau(const QString& bmp) {
    Ecrit_Bmp(Image_Tableau(), bmp);
}

bool Dessin_Onglet::Png_Direct(const QString& bmp, const QString& png) {
    const QImage image(bmp);
    return !image.isNull() && image.save(png, "PNG");
}

void Dessin_Onglet::Statut(const char* cle) {
    if (statut)
        statut(cle);
}

QString Rapport_Onglet(Onglet_Stats& onglet, const QString& dossier_programme, const C_URL& sites,
                       int site_ligne, const QString& langue_interface,
                       const Options_Rapport& options, std::function<void(const char*)> statut) {
    const Resultat_Stats& r = onglet.Resultats();
    GridStat* g = onglet.Grille();
    Parametres_Rapport p;
    p.dossier_programme = dossier_programme;
    p.site = onglet.Texte_Site();
    if (site_ligne >= 0 && site_ligne < Nb_Sites && sites.Lit(site_ligne, 0) == p.site)
        p.nom_dossier = Nom_Dossier_Site(sites, site_ligne);
    p.aujourdhui = Horloge::Aujourdhui();
    p.debut = onglet.Date_Avant();
    p.fin = onglet.Date_Apres();
    p.langue = Langue_Rapport(sites, site_ligne, langue_interface);
    p.urls = r.Liste_Url;
    p.largeur_grille = g ? g->width() : 0;
    p.largeur_tableau = Bords_Entete_Modele.back();
    const int lignes = g ? g->Lignes() : 0;
    for (int j = 0; j < lignes; ++j)
        p.mots << (j < static_cast<int>(r.Tableau_Stats.size())
                       ? r.Tableau_Stats[static_cast<size_t>(j)][Stat_Mot]
                       : QByteArray());
    Dessin_Onglet d(onglet);
    d.statut = std::move(statut);
    // The page on screen does not show each card in turn: the pictures are drawn apart, and
    // painting every card twice would double the window's share of the work.
    auto* zone = onglet.Zone_Stats();
    Sans_Peinture gel(zone, d.dessin_en_cours);
    const QString dossier = Ecrit_Rapport(p, d, options);
    onglet.Clic_Ligne_Grille(0);
    return dossier;
}

} // namespace vantrel
