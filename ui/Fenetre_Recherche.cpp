/*
 * Connects the search controller to the window. Button handlers call into c_Lance_recherche, and
 * the Affichage_Recherche overrides let the controller update the gauge, the current-keyword
 * label, the countdown pie, the search button, the status bar, the tray icon and the statistics
 * tab. The controller is built in the constructor body from montage_'s links to this object. Each
 * optional callback and Icone_Plateau is checked for null before it is used.
 */
#include "ui/Fenetre_Recherche.h"

#include "app/C_Config_avance.h"
#include "search/c_Lance_recherche.h"
#include "store/C_URL.h"
#include "store/Texte.h"
#include "ui/Messages.h"
#include "ui/Plateau.h"
#include "vues/Contexte.h"
#include "vues/TPanneau.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "vues/Couleurs.h"
#include "vues/Onglet_Stats.h"
#include "vues/TPie2.h"

namespace vantrel {

// montage_ is declared before Page and Proxies, which refer into it, so the references bind to
// members that are already built.
Fenetre_Recherche::Fenetre_Recherche(Contexte& ctx, QWidget& fenetre, const Controles_Run& run,
                                     Onglet_Stats& onglet)
    : ctx_(ctx), fenetre_(fenetre), c_(run), onglet_(onglet),
      montage_({*ctx.Config, *ctx.Sites, *ctx.Mots, *ctx.Historique, *ctx.Concurrence}),
      Page(montage_.Page), Proxies(montage_.Proxies) {
    run_ = std::make_unique<c_Lance_recherche>(montage_.Liens(*this));
}

Fenetre_Recherche::~Fenetre_Recherche() = default;

bool Fenetre_Recherche::En_Cours() const {
    return run_->En_Marche();
}

void Fenetre_Recherche::bt_ChercheClick() {
    // Ignored while the button is disabled, which Debut_Site does for the length of a run.
    if (!c_.bt_Cherche->isEnabled())
        return;
    run_->Clic_Recherche(onglet_.Site_Courant());
}

void Fenetre_Recherche::BtAnnulClick() {
    // Shown by the run, though the window may be in the tray.
    if (!c_.BtAnnul->isHidden())
        run_->Stop();
}

void Fenetre_Recherche::Recherche_Tous() {
    if (!c_.bt_Cherche->isEnabled())
        return;
    // value(0) gives a default element, rather than failing, when the list is empty.
    run_->Demarre(ctx_.Sites->Elements_UrlBox().value(0), 100, ctx_.Config->Max_Recherche);
}

void Fenetre_Recherche::Sauve_A_La_Fermeture() {
    // A true return from Cloture means there is nothing to report; otherwise the error text fills
    // %1, or is shown raw when there is no translation.
    if (run_->Cloture())
        return;
    QString t = Texte("save failed");
    t = t.isEmpty() ? run_->Erreur_Sauvegarde
                    : t.replace(QLatin1String("%1"), run_->Erreur_Sauvegarde);
    Messages::Montre(&fenetre_, t, QStringLiteral("! Erreur"));
}

void Fenetre_Recherche::En_Cours(bool en_cours) {
    if (Quand_En_Cours)
        Quand_En_Cours(en_cours);
}

void Fenetre_Recherche::Debut_Site(int a_chercher) {
    if (Icone_Plateau)
        Icone_Plateau->Debut_Recherche();
    c_.BtAnnul->show();
    c_.bt_Cherche->setEnabled(false);
    c_.bt_Cherche->setCouleurTexte(Qt::gray);
    c_.bt_Cherche->setBiseau(TPanneau::Biseau::Creux);
    c_.Label22->setEnabled(false);
    // The gauge covers the whole run: a later site goes on from where the last one stopped.
    c_.CGauge->setMaximum(std::max(1, a_chercher));
    c_.CGauge->setValue(std::min(run_->Bilan_Run.cherches, c_.CGauge->maximum()));
    c_.CGauge->show();
}

void Fenetre_Recherche::Progression(int faits, int a_chercher, const QByteArray& mot) {
    // The maximum is at least 1, and overshooting progress shows as full: 12 done of 10 shows 10
    // of 10.
    c_.CGauge->setMaximum(std::max(1, a_chercher));
    c_.CGauge->setValue(std::min(faits, c_.CGauge->maximum()));
    // A plain-text label shows "&" as itself.
    c_.MotEncours->setText(Vers_Unicode(mot));
    c_.MotEncours->show();
}

void Fenetre_Recherche::Compte_A_Rebours(int restant_ms, int total_ms) {
    // A zero total hides the pie; the close sequence uses this after its wait.
    if (total_ms <= 0) {
        c_.Pie->hide();
        return;
    }
    // The angle follows the fraction left: with 3000 of 6000 ms left, 180 degrees are gone, so the
    // start angle is -271 - 180 = -451. The product is computed in 64 bits so that restant_ms *
    // 360 cannot overflow int.
    c_.Pie->setStartAngle(
        -271 - (360 - static_cast<int>(static_cast<qint64>(restant_ms) * 360 / total_ms)));
    c_.Pie->show();
}

void Fenetre_Recherche::Fin_Site_Affichage() {
    c_.BtAnnul->hide();
    c_.MotEncours->clear();
    // repaint draws the cleared label now, not at the next event pass.
    c_.MotEncours->repaint();
    onglet_.Fin_Recherche();
    c_.bt_Cherche->setBiseau(TPanneau::Biseau::Aucun);
    c_.bt_Cherche->setCouleurTexte(Bleu_Nuit);
    c_.bt_Cherche->setEnabled(true);
    c_.Label22->setEnabled(true);
    c_.CGauge->hide();
    c_.Pie->hide();
    c_.MotEncours->show();
}

void Fenetre_Recherche::Statistiques(int site) {
    // Another site is displayed, while the same site is only refreshed. Then the Button2Click view
    // is applied and the tab is refreshed again.
    if (onglet_.Site_Courant() != site)
        onglet_.Affiche(site);
    else
        onglet_.Rafraichit();
    onglet_.Button2Click();
    onglet_.Rafraichit();
}

void Fenetre_Recherche::Statut(const QString& texte) {
    c_.MotEncours->setText(texte);
    // The label is one line wide; the whole text stays one hover away.
    c_.MotEncours->setToolTip(texte);
    c_.MotEncours->show();
}

void Fenetre_Recherche::Fin_Recherche(Fin fin) {
    // A blocked run brings back a hidden window so its prompt can be seen.
    if (fin == Fin::Bloque && !fenetre_.isVisible()) {
        fenetre_.showNormal();
        fenetre_.raise();
        fenetre_.activateWindow();
    }
    // What the whole run did, on the status line too, for one site as for all.
    const bool bilan = fin == Fin::Tous_Finis || (fin == Fin::Site_Fini && !run_->Stop_Presse);
    if (bilan)
        c_.StatusBar->setText(run_->Texte_Bilan);
    // A stopped one-site run ends twice (stopped, then site done): one balloon.
    if (Icone_Plateau && !(fin == Fin::Site_Fini && run_->Stop_Presse))
        Icone_Plateau->Fin_Recherche(bilan ? run_->Texte_Bilan : run_->Texte_Fin);
}

void Fenetre_Recherche::Message(const QString& titre, const QString& texte) {
    Messages::Montre(&fenetre_, texte, titre);
}

void Fenetre_Recherche::Selectionne(int item) {
    onglet_.Affiche(item);
}

void Fenetre_Recherche::Rapport(int item) {
    if (Quand_Rapport)
        Quand_Rapport(item);
}

void Fenetre_Recherche::Arme_Visites() {
    if (Quand_Visites)
        Quand_Visites();
}

void Fenetre_Recherche::Ferme() {
    // Closed once the controller has unwound.
    QTimer::singleShot(0, &fenetre_, [f = &fenetre_] { f->close(); });
}

QString Fenetre_Recherche::Texte(const char* cle) {
    // The Latin-1 key becomes the lookup string; the result may be empty, and callers fall back
    // when it is.
    return ctx_.LookupText(QString::fromLatin1(cle));
}

bool Fenetre_Recherche::Fermeture() const {
    return ctx_.Fermeture;
}

} // namespace vantrel
