#include "ui/Fenetre_Recherche.h"

#include "app/C_Config_avance.h"
#include "search/c_Lance_recherche.h"
#include "store/C_URL.h"
#include "store/Texte.h"
#include "ui/Messages.h"
#include "ui/Plateau.h"
#include "ui/TForm1.h"
#include "vues/TPanneau.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "vues/Onglet_Stats.h"
#include "vues/TPie2.h"

namespace vantrel {

Fenetre_Recherche::Fenetre_Recherche(TForm1& f)
    : f_(f),
      montage_({*f.ctx.Config, *f.ctx.Sites, *f.ctx.Mots, *f.ctx.Historique, *f.ctx.Concurrence}),
      Page(montage_.Page), Proxies(montage_.Proxies) {
    run_ = std::make_unique<c_Lance_recherche>(montage_.Liens(*this));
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
    // Shown by the run, though the window may be in the tray.
    if (!f_.BtAnnul->isHidden())
        run_->Stop();
}

void Fenetre_Recherche::Recherche_Tous() {
    if (!f_.bt_Cherche->isEnabled())
        return;
    run_->Demarre(f_.ctx.Sites->Elements_UrlBox().value(0), 100, f_.ctx.Config->Max_Recherche);
}

void Fenetre_Recherche::Sauve_A_La_Fermeture() {
    if (run_->Cloture())
        return;
    QString t = Texte("save failed");
    t = t.isEmpty() ? run_->Erreur_Sauvegarde
                    : t.replace(QLatin1String("%1"), run_->Erreur_Sauvegarde);
    Messages::Montre(&f_, t, QStringLiteral("! Erreur"));
}

void Fenetre_Recherche::En_Cours(bool en_cours) {
    f_.Marque_Recherche_En_Cours(en_cours);
}

void Fenetre_Recherche::Debut_Site(int a_chercher) {
    if (f_.Icone_Plateau)
        f_.Icone_Plateau->Debut_Recherche();
    f_.BtAnnul->show();
    f_.bt_Cherche->setEnabled(false);
    f_.bt_Cherche->setCouleurTexte(Qt::gray);
    f_.bt_Cherche->setBiseau(TPanneau::Biseau::Creux);
    f_.Label22->setEnabled(false);
    // The gauge covers the whole run: a later site goes on from where the last one stopped.
    f_.CGauge->setMaximum(std::max(1, a_chercher));
    f_.CGauge->setValue(std::min(run_->Bilan_Run.cherches, f_.CGauge->maximum()));
    f_.CGauge->show();
}

void Fenetre_Recherche::Progression(int faits, int a_chercher, const QByteArray& mot) {
    f_.CGauge->setMaximum(std::max(1, a_chercher));
    f_.CGauge->setValue(std::min(faits, f_.CGauge->maximum()));
    // A plain-text label shows "&" as itself.
    f_.MotEncours->setText(Vers_Unicode(mot));
    f_.MotEncours->show();
}

void Fenetre_Recherche::Compte_A_Rebours(int restant_ms, int total_ms) {
    if (total_ms <= 0) {
        f_.Pie->hide();
        return;
    }
    if (auto* pie = qobject_cast<TPie2*>(f_.Pie))
        pie->setStartAngle(
            -271 - (360 - static_cast<int>(static_cast<qint64>(restant_ms) * 360 / total_ms)));
    f_.Pie->show();
}

void Fenetre_Recherche::Fin_Site_Affichage() {
    f_.BtAnnul->hide();
    f_.MotEncours->clear();
    f_.MotEncours->repaint();
    if (f_.Onglet)
        f_.Onglet->Fin_Recherche();
    f_.bt_Cherche->setBiseau(TPanneau::Biseau::Aucun);
    f_.bt_Cherche->setCouleurTexte(QColor(0, 0, 79));
    f_.bt_Cherche->setEnabled(true);
    f_.Label22->setEnabled(true);
    f_.CGauge->hide();
    f_.Pie->hide();
    f_.MotEncours->show();
}

void Fenetre_Recherche::Statistiques(int site) {
    if (!f_.Onglet)
        return;
    if (f_.Onglet->Site_Courant() != site)
        f_.Onglet->Affiche(site);
    else
        f_.Onglet->Rafraichit();
    f_.Onglet->Button2Click();
    f_.Onglet->Rafraichit();
}

void Fenetre_Recherche::Statut(const QString& texte) {
    f_.MotEncours->setText(texte);
    // The label is one line wide; the whole text stays one hover away.
    f_.MotEncours->setToolTip(texte);
    f_.MotEncours->show();
}

void Fenetre_Recherche::Fin_Recherche(Fin fin) {
    if (fin == Fin::Bloque && !f_.isVisible()) {
        f_.showNormal();
        f_.raise();
        f_.activateWindow();
    }
    // What the whole run did, on the status line too, for one site as for all.
    const bool bilan = fin == Fin::Tous_Finis || (fin == Fin::Site_Fini && !run_->Stop_Presse);
    if (bilan)
        f_.Statut(run_->Texte_Bilan);
    // A stopped one-site run ends twice (stopped, then site done): one balloon.
    if (f_.Icone_Plateau && !(fin == Fin::Site_Fini && run_->Stop_Presse))
        f_.Icone_Plateau->Fin_Recherche(bilan ? run_->Texte_Bilan : run_->Texte_Fin);
}

void Fenetre_Recherche::Message(const QString& titre, const QString& texte) {
    Messages::Montre(&f_, texte, titre);
}

void Fenetre_Recherche::Selectionne(int item) {
    f_.Choisit_Site(item);
}

void Fenetre_Recherche::Rapport(int item) {
    f_.Rapport_Site(item);
}

void Fenetre_Recherche::Arme_Visites() {
    emit f_.Visites_A_Armer();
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
