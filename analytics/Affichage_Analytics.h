#pragma once
// What an analytics update shows and asks of the window: the window implements it with its
// gauge, status label, update panel and message boxes; the command line with its terminal.
#include <QString>

namespace vantrel {

class Affichage_Analytics {
public:
    virtual ~Affichage_Analytics() = default;

    // The progress gauge `CGauge`: its value and maximum (the value may pass the maximum).
    virtual void Jauge(int valeur, int maximum) {
        (void)valeur;
        (void)maximum;
    }
    virtual void Jauge_Visible(bool visible) { (void)visible; }
    // The status label `MotEncours`: a text shown, or cleared and hidden when empty.
    virtual void Statut(const QString& texte) { (void)texte; }
    // A warning box (title "Warning" in the window).
    virtual void Avertissement(const QString& texte, const QString& titre) {
        (void)texte;
        (void)titre;
    }
    // A plain message box with an OK button.
    virtual void Message(const QString& texte, const QString& titre) {
        (void)texte;
        (void)titre;
    }
    // The run is over, before its closing message: the graphs' visits view is switched on.
    virtual void Visites_Affichees() {}
    // The history could not be written; the visits stay in memory.
    virtual void Erreur_Sauvegarde(const QString& raison) { (void)raison; }
    // The update panel was raised again: the update stops between requests.
    virtual bool Annule() { return false; }
};

} // namespace vantrel
