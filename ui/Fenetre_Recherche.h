#pragma once
// The window side of a search run: "Recherche"/"Cherche" and "Stop" drive the search
// controller, which shows its progress, current keyword, countdown pie and end texts on
// the statistics page through this display.
#include "search/Affichage_Recherche.h"
#include "search/Montage_Recherche.h"
#include "ui/Controles_Run.h"

#include <functional>
#include <memory>

class QWidget;

namespace vantrel {

struct Contexte;
class c_Lance_recherche;
class Onglet_Stats;
class Plateau;

class Fenetre_Recherche : public Affichage_Recherche {
public:
    // fenetre: the parent of the messages, shown again when a hidden run is blocked, closed
    // when the run asks for the close; onglet: the statistics page the run shows its sites on.
    Fenetre_Recherche(Contexte& ctx, QWidget& fenetre, const Controles_Run& run,
                      Onglet_Stats& onglet);
    ~Fenetre_Recherche() override;

    // What the window does with the run's news: the commands a run locks, the report of a
    // site item, the delayed visit count update. The tray icon comes later in the start-up.
    std::function<void(bool)> Quand_En_Cours;
    std::function<void(int)> Quand_Rapport;
    std::function<void()> Quand_Visites;
    Plateau* Icone_Plateau = nullptr;

    // The bt_Cherche click (also Panel11).
    void bt_ChercheClick();
    // The BtAnnul click.
    void BtAnnulClick();
    // An all-sites run from slot 0, also when the site list has no "Tous" item (fewer than
    // two sites): the unattended start.
    void Recherche_Tous();
    bool En_Cours() const;
    c_Lance_recherche& Controleur() { return *run_; }
    // Step 9 of the close sequence: the competitor rows pruned, then whatever a failed save
    // left in memory written. A failure is shown; the close goes on.
    void Sauve_A_La_Fermeture();

private:
    Contexte& ctx_;
    QWidget& fenetre_;
    Controles_Run c_;
    Onglet_Stats& onglet_;
    Montage_Recherche montage_;

public:
    C_Charge_Valeurs_http& Page;
    C_proxy& Proxies;

    void En_Cours(bool en_cours) override;
    void Debut_Site(int a_chercher) override;
    void Progression(int faits, int a_chercher, const QByteArray& mot) override;
    void Compte_A_Rebours(int restant_ms, int total_ms) override;
    void Fin_Site_Affichage() override;
    void Statistiques(int site) override;
    void Statut(const QString& texte) override;
    void Fin_Recherche(Fin fin) override;
    void Message(const QString& titre, const QString& texte) override;
    void Selectionne(int item) override;
    void Rapport(int item) override;
    void Ferme() override;
    void Arme_Visites() override;
    QString Texte(const char* cle) override;
    bool Fermeture() const override;

private:
    std::unique_ptr<c_Lance_recherche> run_;
};

} // namespace vantrel
