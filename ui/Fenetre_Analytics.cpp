#include "ui/Fenetre_Analytics.h"

#include "app/C_Config_avance.h"
#include "store/Garde.h"
#include "store/Horloge.h"
#include "ui/Messages.h"
#include "ui/Page_Avancee.h"
#include "ui/TApplication.h"
#include "ui/TForm1.h"
#include "vues/Onglet_Stats.h"
#include "vues/TPanneau.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>

namespace vantrel {

Fenetre_Analytics::Fenetre_Analytics(TForm1& f)
    : f_(f), client_(*this),
      visites_(client_, *f.ctx.Sites, *f.ctx.Mots, *f.ctx.Historique, *this) {
    Timer_defer_anal.setObjectName(QStringLiteral("Timer_defer_anal"));
    Timer_defer_anal.setInterval(1000);
    connect(&Timer_defer_anal, &QTimer::timeout, this, [this] {
        Timer_defer_anal.stop();
        // Armed at the end of each site: an all-sites run still going on is let finish first.
        if (f_.Recherche_En_Cours() && !f_.ctx.Fermeture) {
            Timer_defer_anal.start();
            return;
        }
        const C_Config_avance& c = *f_.ctx.Config;
        if (f_.ctx.Fermeture || !c.Check_active_ana || !c.autoana || c.edit_email.isEmpty())
            return;
        Mise_A_Jour(Decalages(Declencheur::Differe, Horloge::Aujourdhui()));
    });
    connect(&f_, &TForm1::Visites_A_Armer, this, [this] { Timer_defer_anal.start(); });
    connect(&f_, &TForm1::Fermeture_Commence, this, [this] { Timer_defer_anal.stop(); });

    f_.testanalytics->setEnabled(true);
    connect(f_.testanalytics, &TPanneau::clique, this, [this] { testanalyticsClick(); });
    Page_Avancee* p = f_.TabSheet7;
    connect(p->testanalytics7, &TPanneau::clique, this, [this] { testanalytics7Click(); });
    connect(p->testanalytics31, &TPanneau::clique, this, [this] { testanalytics31Click(); });
    connect(p->testanalyticsuser, &TPanneau::clique, this, [this] { testanalyticsuserClick(); });
    connect(p->PanelEffAna, &TPanneau::clique, this, [this] { PanelEffAnaClick(); });
    connect(p->edit_email, &QLineEdit::textChanged, this, [this] { Applique_Visibilite(); });
    // A check set by the settings counts as a click, as the settings load sets it.
    connect(p->Check_active_ana, &QCheckBox::toggled, this, [this] { Applique_Visibilite(); });
    Applique_Visibilite();
}

Fenetre_Analytics::~Fenetre_Analytics() = default;

QString Fenetre_Analytics::legende(bool annule) const {
    const QString t =
        f_.ctx.LookupText(annule ? QStringLiteral("analytics cancel") : QStringLiteral("MAJ"));
    if (!t.isEmpty())
        return t;
    return annule ? QStringLiteral("Annule") : QString::fromUtf8("Mise à jour");
}

void Fenetre_Analytics::Applique_Visibilite() {
    const Page_Avancee* p = f_.TabSheet7;
    const bool actif = p->Check_active_ana->isChecked() && !p->edit_email->text().isEmpty();
    // The browser session's panel, when its subsystem has placed it.
    if (auto* panel35 = f_.findChild<QWidget*>(QStringLiteral("Panel35")))
        panel35->setVisible(actif);
    f_.testanalytics->setVisible(actif);
    f_.Onglet->Panel_anal()->setEnabled(actif);
}

void Fenetre_Analytics::Mise_A_Jour(const std::vector<int>& decalages) {
    TPanneau* panneau = f_.testanalytics;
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
    const bool cachee = !f_.isVisible();
    {
        const Garde en_cours(tag_, true);
        if (cachee)
            f_.show();
        client_.Mot_De_Passe_Illisible = f_.ctx.Config->Mot_De_Passe_Illisible;
        bilan_ = visites_.Lance(decalages, f_.ctx.Config->edit_email, f_.ctx.Config->MaskEdit1);
    }
    abaisse_ = false;
    panneau->setTexte(legende(false));
    panneau->setBiseau(TPanneau::Biseau::Releve);
    if (!f_.ctx.Fermeture)
        f_.Rafraichit_Statistiques();
    if (cachee)
        f_.hide();
}

void Fenetre_Analytics::testanalyticsClick() {
    Mise_A_Jour(Decalages(Declencheur::Jour, Horloge::Aujourdhui()));
}

void Fenetre_Analytics::periode(const std::vector<int>& decalages) {
    f_.Statistiques->setCurrentWidget(f_.TabSheet1);
    Mise_A_Jour(decalages);
}

void Fenetre_Analytics::testanalytics7Click() {
    periode(Decalages(Declencheur::Sept, Horloge::Aujourdhui()));
}

void Fenetre_Analytics::testanalytics31Click() {
    periode(Decalages(Declencheur::Trente_Et_Un, Horloge::Aujourdhui()));
}

void Fenetre_Analytics::testanalyticsuserClick() {
    const int k = std::max(0, f_.TabSheet7->ComboBoxMois->currentIndex());
    periode(Decalages(Declencheur::Mois, Horloge::Aujourdhui(), k));
}

void Fenetre_Analytics::PanelEffAnaClick() {
    const A_La_Sortie releve(
        [this] { f_.TabSheet7->PanelEffAna->setBiseau(TPanneau::Biseau::Releve); });
    const int n = Compte_Visites(*f_.ctx.Historique);
    QString q = f_.ctx.LookupText(QStringLiteral("erase visits"));
    if (!Messages::Confirme_Effacement(&f_, q.arg(n), QStringLiteral("! Attention")))
        return;
    try {
        Efface_Visites(*f_.ctx.Historique);
    } catch (...) {
        TApplication::Montre_Exception(&f_);
    }
    f_.Rafraichit_Statistiques();
}

void Fenetre_Analytics::Jauge(int valeur, int maximum) {
    f_.CGauge->setMaximum(std::max(1, maximum));
    f_.CGauge->setValue(std::clamp(valeur, 0, f_.CGauge->maximum()));
}

void Fenetre_Analytics::Jauge_Visible(bool visible) {
    f_.CGauge->setVisible(visible);
}

void Fenetre_Analytics::Statut(const QString& texte) {
    f_.MotEncours->setText(texte);
    f_.MotEncours->setVisible(!texte.isEmpty());
}

void Fenetre_Analytics::Avertissement(const QString& texte, const QString& titre) {
    Messages::Montre(&f_, texte, titre, QMessageBox::Ok, QMessageBox::Warning);
}

void Fenetre_Analytics::Message(const QString& texte, const QString& titre) {
    Messages::Montre(&f_, texte, titre);
}

void Fenetre_Analytics::Visites_Affichees() {
    f_.Onglet->Analytics(true);
}

void Fenetre_Analytics::Erreur_Sauvegarde(const QString& raison) {
    QString t = f_.ctx.LookupText(QStringLiteral("visits not saved"));
    t = t.isEmpty() ? raison : t.arg(raison);
    Messages::Montre(&f_, t, QStringLiteral("! Erreur"), QMessageBox::Ok, QMessageBox::Warning);
}

bool Fenetre_Analytics::Annule() {
    return !abaisse_ || f_.ctx.Fermeture;
}

} // namespace vantrel
