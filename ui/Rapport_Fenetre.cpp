// The window side of the position report.
#include "ui/Rapport_Fenetre.h"

#include "platform/Pompe.h"
#include "report/Modele_Rapport.h"
#include "stats/Grille.h"
#include "stats/Statistiques.h"
#include "store/C_URL.h"
#include "store/Erreurs.h"
#include "store/Garde.h"
#include "store/Horloge.h"
#include "ui/Images.h"
#include "ui/Langue_Fenetre.h"
#include "ui/Messages.h"
#include "ui/TForm1.h"
#include "ui/TPanneau.h"
#include "ui/page_stats/GridStat.h"
#include "ui/page_stats/Onglet_Stats.h"
#ifdef VANTREL_NAVIGATEUR
#include "ui/navigateur/Onglet_Site.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace vantrel {

namespace {

constexpr int Largeur_Carte = 610;
constexpr int Hauteur_Carte = 325;

GridStat* Grille_De(const Onglet_Stats& o) {
    return o.findChild<GridStat*>(QStringLiteral("GridStat"));
}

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

bool Entree_Utilisateur(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

} // namespace

QImage Dessin_Onglet::Image_Carte() const {
    auto* zone = onglet_.findChild<QWidget*>(QStringLiteral("PanelAllStats"));
    auto* cartes = onglet_.findChild<QWidget*>(QStringLiteral("ScrollBox2"));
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
    GridStat* g = Grille_De(onglet_);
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
    GridStat* g = Grille_De(onglet);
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
    auto* zone = onglet.findChild<QWidget*>(QStringLiteral("PanelAllStats"));
    Sans_Peinture gel(zone, d.dessin_en_cours);
    const QString dossier = Ecrit_Rapport(p, d, options);
    onglet.Clic_Ligne_Grille(0);
    return dossier;
}

Rapport_Fenetre::Rapport_Fenetre(TForm1& f) : QObject(&f), f_(f) {
    setObjectName(QStringLiteral("Rapport_Fenetre"));
}

Rapport_Fenetre& Rapport_Fenetre::De(TForm1& f) {
    if (auto* r = f.findChild<Rapport_Fenetre*>(QStringLiteral("Rapport_Fenetre"),
                                                Qt::FindDirectChildrenOnly))
        return *r;
    return *new Rapport_Fenetre(f);
}

void Rapport_Fenetre::Lie(TForm1& f) {
    Ecrit_Modele_Manquant(f.ctx.Dossier_Programme);
    Rapport_Fenetre& r = De(f);
    if (r.Panel13)
        return;
    r.Panel13 = new TPanneau({}, f.PanelMain);
    r.Panel13->setObjectName(QStringLiteral("Panel13"));
    r.Panel13->hide();
    f.Textes.Bulle(r.Panel13, QStringLiteral("make report"),
                   QStringLiteral("Créer un rapport de positionnement"));
    connect(r.Panel13, &TPanneau::clique, &r, [&r, &f] { r.Rapport(f.Site_Choisi()); });
    if (f.PanelRaport)
        connect(f.PanelRaport, &TPanneau::clique, &r, [&r] { r.Clic_PanelRaport(); });
    if (f.Label21) {
        f.Label21->installEventFilter(&r);
        f.Label21->setCursor(Qt::PointingHandCursor);
    }
}

bool Rapport_Fenetre::Rapport(int item) {
    if (en_cours_ || f_.ctx.Fermeture)
        return false;
    if (item != f_.Site_Choisi())
        f_.Choisit_Site(item);
    if (f_.Onglet->Texte_Site().isEmpty())
        return false;
    bool ok = false;
    QString erreur;
    {
        const Garde occupe(en_cours_, true);
        fermeture_demandee_ = false;
        // While the pictures are drawn the page must stay as it is: the window keeps painting
        // and its timers run, but clicks and keys wait for the end.
        qApp->installEventFilter(this);
        const A_La_Sortie filtre([this] { qApp->removeEventFilter(this); });
        f_.Statistiques->setCurrentWidget(f_.TabSheet1);
        auto statut = [this](const char* cle) {
            f_.MotEncours->setText(f_.ctx.LookupText(QString::fromLatin1(cle)));
            f_.MotEncours->repaint();
        };
        try {
            // A site without its own Google language takes the interface language's.
            const QString langue = f_.Langues ? f_.Langues->Langue() : f_.Langue_Distribution;
            dernier_ = Rapport_Onglet(*f_.Onglet, f_.ctx.Dossier_Programme, f_.Sites, item, langue,
                                      options, statut);
            ok = true;
        } catch (const ErreurFichier& e) {
            erreur = e.texte();
        }
    }
    if (Panel13)
        Panel13->setBiseau(TPanneau::Biseau::Releve);
    if (!ok) {
        const QString t = f_.ctx.LookupText(QStringLiteral("report failed"));
        f_.MotEncours->setText(t);
        Messages::Montre(&f_, t + QLatin1Char('\n') + erreur, QStringLiteral("Vantrel"),
                         QMessageBox::Ok, QMessageBox::Warning);
    }
    if (fermeture_demandee_)
        QTimer::singleShot(0, &f_, [f = &f_] { f->close(); });
    return ok;
}

void Rapport_Fenetre::Clic_PanelRaport() {
    const int item = f_.Site_Choisi();
    const QByteArrayList items = f_.Sites.Elements_UrlBox();
    const bool tous = item > Nb_Sites && items.value(item) == "Tous";
    if (tous ? items.value(0).isEmpty() : items.value(item).isEmpty() || item >= Nb_Sites) {
        // Nothing to write: say so instead of doing nothing.
        const QString t = f_.ctx.LookupText(QStringLiteral("report no site"));
        f_.MotEncours->setText(t);
        f_.MotEncours->show();
        f_.Statut(t);
        return;
    }
    // Without a program to open it (no xdg-open, no browser) the user still learns where
    // the report is.
    const auto ouvre = [this](const QString& chemin) {
        if (f_.Ouvre_Url && f_.Ouvre_Url(QUrl::fromLocalFile(chemin)))
            return true;
        Messages::Montre(&f_,
                         f_.ctx.LookupText(QStringLiteral("cannot open report")) +
                             QLatin1Char('\n') + QDir::toNativeSeparators(chemin),
                         QStringLiteral("Vantrel"), QMessageBox::Ok, QMessageBox::Warning);
        return false;
    };
    if (tous) {
        for (int i = 0; i < Nb_Sites && !items.value(i).isEmpty(); ++i)
            Rapport(i);
        if (!f_.Config.CheckBoxNavig)
            return;
        const QString dossier = f_.ctx.Dossier_Programme + QStringLiteral("report/");
        ouvre(dossier);
#ifdef VANTREL_NAVIGATEUR
        // The folder also in the Site tab, where each report is one click away.
        if (f_.Site)
            f_.Site->Ouvre_Lien(QUrl::fromLocalFile(dossier).toString());
#endif
        return;
    }
    if (!Rapport(item))
        return;
    if (!ouvre(dernier_))
        return;
    if (f_.ctx.OpenLink)
        f_.ctx.OpenLink(QUrl::fromLocalFile(dernier_ + QStringLiteral("report.htm")).toString());
}

bool Rapport_Fenetre::eventFilter(QObject* o, QEvent* e) {
    if (en_cours_) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->window() == &f_) {
            if (e->type() == QEvent::Close && w == &f_) {
                fermeture_demandee_ = true;
                e->ignore();
                return true;
            }
            if (Entree_Utilisateur(e->type()))
                return true;
        }
        return false;
    }
    if (o == f_.Label21 && e->type() == QEvent::MouseButtonRelease && Panel13) {
        emit Panel13->clique();
        return true;
    }
    return QObject::eventFilter(o, e);
}

void TForm1::Rapport_Site(int item) {
    Rapport_Fenetre::De(*this).Rapport(item);
}

} // namespace vantrel
