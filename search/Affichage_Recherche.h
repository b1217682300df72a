#pragma once
// What a search run shows and asks of the window: the window implements it with its
// controls, the command line with its terminal, tests with whatever they check.
#include <QByteArray>
#include <QString>

namespace vantrel {

class Affichage_Recherche {
public:
    // How a run ended, for the tray icon and the window.
    enum class Fin { Bloque, Arrete, Site_Fini, Tous_Finis };

    virtual ~Affichage_Recherche() = default;

    // A run starts (true) or has ended (false), all sites included: the commands that change
    // the sites, keywords or history wait meanwhile.
    virtual void En_Cours(bool en_cours) { (void)en_cours; }
    // A site run starts: Stop shown, the search button disabled, the gauge shown with
    // a_chercher (the keywords the whole run has to search) as its maximum.
    virtual void Debut_Site(int a_chercher) { (void)a_chercher; }
    // The keyword about to be searched, after `faits` keywords of the run's `a_chercher`.
    virtual void Progression(int faits, int a_chercher, const QByteArray& mot) {
        (void)faits;
        (void)a_chercher;
        (void)mot;
    }
    // The pace countdown: restant_ms of total_ms left; total_ms 0 hides it.
    virtual void Compte_A_Rebours(int restant_ms, int total_ms) {
        (void)restant_ms;
        (void)total_ms;
    }
    // A site run ends: Stop hidden, the current keyword cleared, the grid on row 0, the
    // search button enabled again, the gauge hidden.
    virtual void Fin_Site_Affichage() {}
    // Statistics of a configured site recomputed, today's five aggregates stored in the
    // history, statistics recomputed again (the history is saved by the run).
    virtual void Statistiques(int site) { (void)site; }
    // The status text under the search button (the current-keyword label).
    virtual void Statut(const QString& texte) { (void)texte; }
    virtual void Fin_Recherche(Fin fin) { (void)fin; }
    virtual void Message(const QString& titre, const QString& texte) {
        (void)titre;
        (void)texte;
    }
    // Selects an item of the site list and refreshes the site display.
    virtual void Selectionne(int item) { (void)item; }
    // Writes the report of the selected site.
    virtual void Rapport(int item) { (void)item; }
    // Closes the main window (after an all-sites run with "auto close").
    virtual void Ferme() {}
    // Arms the delayed visit count update.
    virtual void Arme_Visites() {}
    // The current language's text for a key (empty when missing).
    virtual QString Texte(const char* cle) { return QString::fromLatin1(cle); }
    // The program is closing: a run's end shows nothing and starts nothing.
    virtual bool Fermeture() const { return false; }
};

} // namespace vantrel
