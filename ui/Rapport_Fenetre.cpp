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
#include "ui/Langue_Fenetre.h"
#include "ui/Messages.h"
#include "ui/TForm1.h"
#include "vues/GridStat.h"
#include "vues/Images.h"
#include "vues/Onglet_Stats.h"
#include "vues/TPanneau.h"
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

Rapport_Fenetre::Rapport_Fenetre(TForm1& f) : QObject(&f), f_(f) {
    setObjectName(QStringLiteral("Rapport_Fenetre"));
}

Rapport_Fenetre& Rapport_Fenetre::De(TForm1& f) {
    if (!f.Fenetre_Rapport)
        f.Fenetre_Rapport = new Rapport_Fenetre(f);
    return *f.Fenetre_Rapport;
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
