// The close of the main window: refused once while an after-search command is set (its
// countdown takes over), otherwise the numbered sequence that stops a search, saves the
// proxies and the settings, tidies the competitors and makes the backup copies. Every step
// shows its number so that a failure can be reported by step.
#include "ui/Place_Fenetre.h"
#include "ui/TForm1.h"

#include "platform/Pompe.h"
#include "search/c_Lance_recherche.h"
#include "store/Erreurs.h"
#include "store/Recherche.h"
#include "ui/Commande_Apres.h"
#include "ui/Demarrage_Auto.h"
#include "ui/Fenetre_Recherche.h"
#include "ui/Messages.h"
#include "ui/Page_Avancee.h"
#include "ui/Plateau.h"
#include "vues/Images.h"
#include "vues/Onglet_Stats.h"
#include "vues/TPanneau.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <exception>

namespace vantrel {

// The close sequence. Each row: the step number a failure is reported by, the status text
// shown first, what is done, and whether the window's events run after it.
const TForm1::Pas_Fermeture TForm1::Sequence_Fermeture[] = {
    {1, "close 1", &TForm1::sauve_reglages, false},
    // 6-7. The browsers: about:blank, then freed.
    {1, nullptr, &TForm1::ferme_navigateurs, false},
    {6, nullptr, nullptr, true},
    {7, "close 7", &TForm1::annonce_fermeture, false},
    {8, "close 8", nullptr, true},
    {8, nullptr, &TForm1::attente_fermeture, false},
    {9, nullptr, &TForm1::sauve_recherche, false},
    {9, "close 9", nullptr, false},
    {10, "close 10", nullptr, true},
    {11, "close 11", nullptr, true},
    {12, "close 11", nullptr, true},
    {13, "close 12", nullptr, true},
    {13, "close 13", &TForm1::sauvegarde_donnees, true},
    // The tables are released with the window: every change was written when it was made.
    {14, "close 14", nullptr, true},
    {15, "close 15", nullptr, false},
    {16, "close 16", nullptr, false},
    {17, "close 17", nullptr, false},
    {18, "close 18", nullptr, false},
    {19, "close 19", nullptr, false},
};

bool TForm1::FormCloseQuery() {
    Pompe::Traite();
    if (Commande && Commande->Refuse_Fermeture())
        return false;
    ctx.Pret = false;
    return true;
}

void TForm1::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    // Step 1. The run ends its site as usual (rows, aggregates and competitors written)
    // before anything of the close happens.
    // Between two sites of a run Stop is hidden, yet the run must not go on to the next one.
    if (recherche_ && (!BtAnnul->isHidden() || recherche_->En_Cours())) {
        ctx.Pret = true;
        recherche_->Controleur().Stop();
        attendre_arret_ = true;
        if (recherche_->En_Cours()) {
            // Called from inside one of the run's waits: the run can only end once this
            // event is over. The window closes again when it has.
            fermer_apres_recherche_ = true;
            e->ignore();
            return;
        }
        ctx.Pret = false;
    }
    fermer_apres_recherche_ = false;
    if (attendre_arret_) {
        attendre_arret_ = false;
        Pompe::Pause(Attente_Fermeture_Ms);
    }
    FormClose();
    e->accept();
    emit Fermeture_Finie();
}

void TForm1::FormClose() {
    // Step 2.
    ctx.Fermeture = true;
    optimize.stop();
    if (Demarrage)
        Demarrage->Arrete();
    if (Commande)
        Commande->Arrete();
    if (Icone_Plateau)
        Icone_Plateau->Anime(false);
    emit Fermeture_Commence();
    if (!Fermeture_Faite)
        return;

    // Step 3.
    QString erreur;
    try {
        // 4. The proxy list; a failure here is not reported.
        try {
            if (recherche_)
                recherche_->Proxies.Sauve();
        } catch (const std::exception&) {
        }
        QApplication::setOverrideCursor(Images::Curseur());
        for (const Pas_Fermeture& p : Sequence_Fermeture) {
            Etape = p.etape;
            if (p.statut)
                Statut(QString::fromLatin1(p.statut));
            if (p.faire)
                (this->*p.faire)();
            if (p.pompe)
                Pompe::Traite();
        }
    } catch (const ErreurFichier& x) {
        erreur = x.texte();
    } catch (const std::exception& x) {
        erreur = QString::fromUtf8(x.what());
    }
    QApplication::restoreOverrideCursor();
    if (!erreur.isEmpty()) {
        // Positions and competitors still in memory are written whatever step failed.
        if (Etape < 9 && recherche_)
            recherche_->Sauve_A_La_Fermeture();
        const QString t = QStringLiteral("Erreur à l'étape ") + QString::number(Etape) +
                          QLatin1Char('\n') + erreur;
        Messages::Montre(this, t, t, QMessageBox::Ok, QMessageBox::Critical);
        Pompe::Traite();
    }
    Fermeture_Faite = false;
}

void TForm1::sauve_reglages() {
    Config.Panel_anal = Onglet->Panel_anal()->actif() ? Biseau::bvLowered : Biseau::bvRaised;
    TabSheet7->Sauve_Reglages();
    Ecrit_Place(ctx.Dossier_Programme, {normalGeometry(), cadre_});
}

void TForm1::annonce_fermeture() {
    const QString t = ctx.LookupText(QStringLiteral("closing"));
    Statut(t.isEmpty() ? QStringLiteral("Enregistrement et fermeture en cours") : t);
}

void TForm1::sauve_recherche() {
    if (recherche_)
        recherche_->Sauve_A_La_Fermeture();
}

void TForm1::sauvegarde_donnees() {
    Recherche::Sauvegarde(ctx.Dossier_Programme);
}

void TForm1::attente_fermeture() {
    // One second with the countdown pie; a Stop pressed during the close ends it.
    QElapsedTimer t;
    t.start();
    const int total = Attente_Fermeture_Ms;
    while (t.elapsed() < total && !(recherche_ && recherche_->Controleur().Stop_Presse)) {
        Pompe::Pause(1);
        if (recherche_)
            recherche_->Compte_A_Rebours(static_cast<int>(std::max<qint64>(0, total - t.elapsed())),
                                         total);
    }
    if (recherche_)
        recherche_->Compte_A_Rebours(0, 0);
}

} // namespace vantrel
