#pragma once
// The command run after an unattended search ("commande", Load_end): the first close is
// refused and Panel34 counts eight seconds down, in which the user can cancel the command
// or the close; then the command starts on its own (Lance_Commande) and the window closes.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vantrel {

struct Contexte;

class Commande_Apres : public QObject {
    Q_OBJECT
public:
    // panneau: where Panel34 lies (the statistics page); fenetre: the main window.
    Commande_Apres(Contexte& ctx, QWidget& panneau, QWidget& fenetre);

    QFrame* Panel34 = nullptr;
    QPlainTextEdit* messagecmdauto = nullptr;
    QPushButton* Annulecmd = nullptr; // "Annulle la commande et Ferme"
    QPushButton* Button14 = nullptr;  // "Annulle la fermeture"
    QTimer timeAnnulecmd;
    // The memo's tag: seconds left.
    int Compte = Duree;
    // The tag of Annulecmd: the command is cancelled.
    bool Annule = false;
    bool Fermeture_Refusee = false;
    static constexpr int Duree = 8;

    // The command line (the text of Load_end).
    std::function<QString()> Commande;
    // Brings the statistics page to the front.
    std::function<void()> Montre_Statistiques;

    // The close query: true when the close is refused and the countdown starts.
    bool Refuse_Fermeture();
    void Tic();
    void Annulecmd_Click();
    void Button14_Click();
    void Arrete() { timeAnnulecmd.stop(); }

private:
    Contexte& ctx_;
    QWidget& fenetre_;
};

} // namespace vantrel
