#pragma once
// The window side of a search run: "Recherche"/"Cherche" and "Stop" drive the search
// controller, which shows its progress, current keyword, countdown pie and end texts on
// the statistics page through this display.
#include "search/Affichage_Recherche.h"
#include "search/Montage_Recherche.h"

#include <memory>

namespace vantrel {

class TForm1;
class c_Lance_recherche;

class Fenetre_Recherche : public Affichage_Recherche {
public:
    explicit Fenetre_Recherche(TForm1& f);
    ~Fenetre_Recherche() override;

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
    TForm1& f_;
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
