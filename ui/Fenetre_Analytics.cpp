/*
 * Runs the visit-count update from the window. Click handlers turn a trigger and today's date into
 * offsets through Decalages and pass them to Mise_A_Jour. Mise_A_Jour flips the update panel
 * between its update and cancel looks, then runs c_Visites::Lance with tag_ held true by a Garde.
 * The run reports back through the Affichage_Analytics overrides at the end of the file, and it
 * polls Annule, which turns true once the panel is raised again or the window is closing. A
 * one-second timer retries a deferred update until no search is running.
 */
#include "ui/Fenetre_Analytics.h"

#include "app/C_Config_avance.h"
#include "store/Garde.h"
#include "store/Horloge.h"
#include "ui/Messages.h"
#include "ui/Page_Avancee.h"
#include "ui/TApplication.h"
#include "vues/Contexte.h"
#include "vues/Onglet_Stats.h"
#include "vues/TPanneau.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace vantrel {

// visites_ takes client_ by reference, which works because client_ is declared before it in the
// header.
Fenetre_Analytics::Fenetre_Analytics(Contexte& ctx, QWidget& fenetre, const Controles_Run& run,
                                     TPanneau* testanalytics, Page_Avancee& page,
                                     Onglet_Stats& onglet, QWidget* panel35)
    : ctx_(ctx), fenetre_(fenetre), c_(run), testanalytics_(testanalytics), page_(page),
      onglet_(onglet), panel35_(panel35), client_(*this),
      visites_(client_, *ctx.Sites, *ctx.Mots, *ctx.Historique, *this) {
    Timer_defer_anal.setObjectName(QStringLiteral("Timer_defer_anal"));
    Timer_defer_anal.setInterval(1000);
    // The timer is stopped on each timeout and restarted while a search runs, so the check repeats
    // every second until the search ends.
    connect(&Timer_defer_anal, &QTimer::timeout, this, [this] {
        Timer_defer_anal.stop();
        // Armed at the end of each site: an all-sites run still going on is let finish first.
        if (Recherche_En_Cours && Recherche_En_Cours() && !ctx_.Fermeture) {
            Timer_defer_anal.start();
            return;
        }
        const C_Config_avance& c = *ctx_.Config;
        // A deferred update needs analytics active, auto-update on and an e-mail set; it is
        // dropped while closing.
        if (ctx_.Fermeture || !c.Check_active_ana || !c.autoana || c.edit_email.isEmpty())
            return;
        Mise_A_Jour(Decalages(Declencheur::Differe, Horloge::Aujourdhui()));
    });
    testanalytics_->setEnabled(true);
    connect(testanalytics_, &TPanneau::clique, this, [this] { testanalyticsClick(); });
    Page_Avancee* p = &page_;
    connect(p->testanalytics7, &TPanneau::clique, this, [this] { testanalytics7Click(); });
    connect(p->testanalytics31, &TPanneau::clique, this, [this] { testanalytics31Click(); });
    connect(p->testanalyticsuser, &TPanneau::clique, this, [this] { testanalyticsuserClick(); });
    connect(p->PanelEffAna, &TPanneau::clique, this, [this] { PanelEffAnaClick(); });
    // Visibility follows every e-mail edit and every checkbox change; the call below sets the
    // initial state.
    connect(p->edit_email, &QLineEdit::textChanged, this, [this] { Applique_Visibilite(); });
    // A check set by the settings counts as a click, as the settings load sets it.
    connect(p->Check_active_ana, &QCheckBox::toggled, this, [this] { Applique_Visibilite(); });
    Applique_Visibilite();
}

Fenetre_Analytics::~Fenetre_Analytics() = default;

// Uses the looked-up caption and falls back to the built-in French text when the lookup is empty.
QString Fenetre_Analytics::legende(bool annule) const {
    const QString t =
        ctx_.LookupText(annule ? QStringLiteral("analytics cancel") : QStringLiteral("MAJ"));
    if (!t.isEmpty())
        return t;
    return annule ? QStringLiteral("Annule") : QString::fromUtf8("Mise à jour");
}

void Fenetre_Analytics::Applique_Visibilite() {
    const Page_Avancee* p = &page_;
    const bool actif = p->Check_active_ana->isChecked() && !p->edit_email->text().isEmpty();
    if (panel35_)
        panel35_->setVisible(actif);
    testanalytics_->setVisible(actif);
    onglet_.Panel_anal()->setEnabled(actif);
}

void Fenetre_Analytics::Mise_A_Jour(const std::vector<int>& decalages) {
    TPanneau* panneau = testanalytics_;
    // A first click lowers the panel and shows the cancel caption. A click during a run raises it
    // again, which Annule then reports as a cancel.
    if (abaisse_) {
        panneau->setTexte(legende(false));
        panneau->setBiseau(TPanneau::Biseau::Releve);
        abaisse_ = false;
    } else {
        panneau->setTexte(legende(true));
        panneau->setBiseau(TPanneau::Biseau::Creux);
        abaisse_ = true;
    }
    // A click during a run raised the panel: the run stops between requests.
    if (tag_) {
        tag_ = false;
        return;
    }
    // A hidden window is shown for the length of the run so that messages have a visible parent,
    // then hidden again.
    const bool cachee = !fenetre_.isVisible();
    {
        const Garde en_cours(tag_, true);
        if (cachee)
            fenetre_.show();
        // The password setting is copied before every run, so a changed setting applies to the
        // next run.
        client_.Mot_De_Passe_Illisible = ctx_.Config->Mot_De_Passe_Illisible;
        bilan_ = visites_.Lance(decalages, ctx_.Config->edit_email, ctx_.Config->MaskEdit1);
    }
    // The panel is reset however the run ended, finished or cancelled.
    abaisse_ = false;
    panneau->setTexte(legende(false));
    panneau->setBiseau(TPanneau::Biseau::Releve);
    if (!ctx_.Fermeture)
        onglet_.Rafraichit();
    if (cachee)
        fenetre_.hide();
}

void Fenetre_Analytics::testanalyticsClick() {
    Mise_A_Jour(Decalages(Declencheur::Jour, Horloge::Aujourdhui()));
}

void Fenetre_Analytics::periode(const std::vector<int>& decalages) {
    if (Montre_Statistiques)
        Montre_Statistiques();
    Mise_A_Jour(decalages);
}

void Fenetre_Analytics::testanalytics7Click() {
    periode(Decalages(Declencheur::Sept, Horloge::Aujourdhui()));
}

void Fenetre_Analytics::testanalytics31Click() {
    periode(Decalages(Declencheur::Trente_Et_Un, Horloge::Aujourdhui()));
}

void Fenetre_Analytics::testanalyticsuserClick() {
    // currentIndex is -1 when nothing is selected; that case is clamped to month 0.
    const int k = std::max(0, page_.ComboBoxMois->currentIndex());
    periode(Decalages(Declencheur::Mois, Horloge::Aujourdhui(), k));
}

void Fenetre_Analytics::PanelEffAnaClick() {
    // The erase panel is raised again on every exit: a declined confirmation, a success or an
    // exception.
    const A_La_Sortie releve([this] { page_.PanelEffAna->setBiseau(TPanneau::Biseau::Releve); });
    const int n = Compte_Visites(*ctx_.Historique);
    QString q = ctx_.LookupText(QStringLiteral("erase visits"));
    if (!Messages::Confirme_Effacement(&fenetre_, q.arg(n), QStringLiteral("! Attention")))
        return;
    try {
        // A failed erase is shown, and the tab is refreshed in either case.
        Efface_Visites(*ctx_.Historique);
    } catch (...) {
        TApplication::Montre_Exception(&fenetre_);
    }
    onglet_.Rafraichit();
}

void Fenetre_Analytics::Jauge(int valeur, int maximum) {
    // The maximum is at least 1 and the value is clamped into [0, maximum]; for example (7, 0)
    // gives maximum 1 and value 1.
    c_.CGauge->setMaximum(std::max(1, maximum));
    c_.CGauge->setValue(std::clamp(valeur, 0, c_.CGauge->maximum()));
}

void Fenetre_Analytics::Jauge_Visible(bool visible) {
    c_.CGauge->setVisible(visible);
}

void Fenetre_Analytics::Statut(const QString& texte) {
    c_.MotEncours->setText(texte);
    c_.MotEncours->setVisible(!texte.isEmpty());
}

void Fenetre_Analytics::Avertissement(const QString& texte, const QString& titre) {
    Messages::Montre(&fenetre_, texte, titre, QMessageBox::Ok, QMessageBox::Warning);
}

void Fenetre_Analytics::Message(const QString& texte, const QString& titre) {
    Messages::Montre(&fenetre_, texte, titre);
}

void Fenetre_Analytics::Visites_Affichees() {
    onglet_.Analytics(true);
}

void Fenetre_Analytics::Erreur_Sauvegarde(const QString& raison) {
    QString t = ctx_.LookupText(QStringLiteral("visits not saved"));
    // With no translated text the raw reason is shown; otherwise the reason fills its %1.
    t = t.isEmpty() ? raison : t.arg(raison);
    Messages::Montre(&fenetre_, t, QStringLiteral("! Erreur"), QMessageBox::Ok,
                     QMessageBox::Warning);
}

bool Fenetre_Analytics::Annule() {
    return !abaisse_ || ctx_.Fermeture;
}

} // namespace vantrel
