#include "Fenetre_Recherche.h"

#include "C_Config_avance.h"
#include "Messages.h"
#include "TForm1.h"
#include "TPanneau.h"
#include "Texte.h"
#include "c_Lance_recherche.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#if VANTREL_AVEC_ONGLET_STATS
#include "stats/Onglet_Stats.h"
#include "stats/TPie2.h"
#endif

namespace vantrel {

Fenetre_Recherche::Fenetre_Recherche(TForm1& f) : f_(f) {
    Page.Concurrence = f.ctx.Concurrence;
    Page.Proxies = &Proxies;
    Proxies.Client = &Page.Client;
    const C_Config_avance* config = f.ctx.Config;
    Page.Options = [config] {
        return Options_Requete{config->UseIe, config->UseProxy, config->pws};
    };
    run_ = std::make_unique<c_Lance_recherche>(
        c_Lance_recherche::Liens{Page, *f.ctx.Historique, *f.ctx.Mots, *f.ctx.Sites,
                                 *f.ctx.Concurrence, *f.ctx.Config, *this});
}

Fenetre_Recherche::~Fenetre_Recherche() = default;

bool Fenetre_Recherche::En_Cours() const {
    return run_->En_Marche();
}

void Fenetre_Recherche::bt_ChercheClick() {
    if (!f_.bt_Cherche->isEnabled())
        return;
    run_->Clic_Recherche(f_.Site_Choisi());
}

void Fenetre_Recherche::BtAnnulClick() {
    if (f_.BtAnnul->isVisible())
        run_->Stop();
}

void Fenetre_Recherche::Debut_Site(int nb_mots) {
    f_.BtAnnul->show();
    f_.bt_Cherche->setEnabled(false);
    f_.bt_Cherche->setCouleurTexte(Qt::gray);
    f_.bt_Cherche->setBiseau(TPanneau::Biseau::Creux);
    f_.Label22->setEnabled(false);
    f_.CGauge->setMaximum(std::max(1, nb_mots));
    f_.CGauge->setValue(0);
    f_.CGauge->show();
}

void Fenetre_Recherche::Progression(int ligne, const QByteArray& mot) {
    f_.CGauge->setValue(std::min(ligne, f_.CGauge->maximum()));
    // A plain-text label shows "&" as itself.
    f_.MotEncours->setText(Vers_Unicode(mot));
    f_.MotEncours->show();
}

void Fenetre_Recherche::Compte_A_Rebours(int restant_ms, int total_ms) {
    if (total_ms <= 0) {
        f_.Pie->hide();
        return;
    }
#if !VANTREL_AVEC_ONGLET_STATS
    (void)restant_ms;
#else
    if (auto* pie = qobject_cast<TPie2*>(f_.Pie))
        pie->setStartAngle(
            -271 - (360 - static_cast<int>(static_cast<qint64>(restant_ms) * 360 / total_ms)));
#endif
    f_.Pie->show();
}

void Fenetre_Recherche::Fin_Site_Affichage() {
    f_.BtAnnul->hide();
    f_.MotEncours->clear();
    f_.MotEncours->repaint();
#if VANTREL_AVEC_ONGLET_STATS
    if (f_.Onglet)
        f_.Onglet->Fin_Recherche();
#endif
    f_.bt_Cherche->setBiseau(TPanneau::Biseau::Aucun);
    f_.bt_Cherche->setCouleurTexte(QColor(0, 0, 79));
    f_.bt_Cherche->setEnabled(true);
    f_.Label22->setEnabled(true);
    f_.CGauge->hide();
    f_.Pie->hide();
    f_.MotEncours->show();
}

void Fenetre_Recherche::Statistiques(int site) {
#if VANTREL_AVEC_ONGLET_STATS
    if (!f_.Onglet)
        return;
    if (f_.Onglet->Site_Courant() != site)
        f_.Onglet->Affiche(site);
    else
        f_.Onglet->Rafraichit();
    f_.Onglet->Button2Click();
    f_.Onglet->Rafraichit();
#else
    (void)site;
#endif
}

void Fenetre_Recherche::Statut(const QString& texte) {
    f_.MotEncours->setText(texte);
    f_.MotEncours->show();
}

void Fenetre_Recherche::Fin_Recherche(Fin fin) {
    if (fin == Fin::Bloque && !f_.isVisible()) {
        f_.showNormal();
        f_.raise();
        f_.activateWindow();
    }
    if (fin == Fin::Tous_Finis)
        f_.Statut(QString());
}

void Fenetre_Recherche::Message(const QString& titre, const QString& texte) {
    Messages::Montre(&f_, texte, titre);
}

void Fenetre_Recherche::Selectionne(int item) {
    f_.Choisit_Site(item);
}

void Fenetre_Recherche::Ferme() {
    // Closed once the controller has unwound.
    QTimer::singleShot(0, &f_, [f = &f_] { f->close(); });
}

QString Fenetre_Recherche::Texte(const char* cle) {
    return f_.ctx.LookupText(QString::fromLatin1(cle));
}

bool Fenetre_Recherche::Fermeture() const {
    return f_.ctx.Fermeture;
}

} // namespace vantrel
