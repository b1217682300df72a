#pragma once
// The tray icon CoolTrayIcon1 and its menu PopupMenu1: where the window lives while it is
// hidden. Without a tray (some desktops, Xvfb) the window goes to the taskbar instead and
// the icon's state (picture, animation, hint) is kept all the same.
#include <QIcon>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace vantrel {

class Plateau : public QObject {
    Q_OBJECT
public:
    explicit Plateau(QWidget& fenetre);
    ~Plateau() override;

    static bool Disponible();

    QSystemTrayIcon* CoolTrayIcon1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Affiche = nullptr; // the default item
    QAction* Masque = nullptr;
    QAction* Ferme = nullptr;
    // Cycles the pictures while a search runs.
    QTimer Animation;

    // The first paint: the icon shows.
    void Montre();
    // Minimises and hides the window (to the taskbar only, without a tray).
    void Cache_Fenetre();
    // Restores the window, in front, with the focus.
    void Montre_Fenetre();
    // A click on the icon: hides a visible window, shows a hidden one.
    void Clic();
    bool Fenetre_Cachee() const;

    // Pictures 0 to 4 turn while searching; 5 is the end of a run.
    static constexpr int Image_Fin = 5;
    void Image(int n);
    int Image_Courante() const { return image_; }
    void Anime(bool on);
    bool Animee() const { return Animation.isActive(); }
    void Indice(const QString& texte);
    QString Indice_Courant() const { return indice_; }
    // Shown only while the window is hidden.
    void Bulle(const QString& texte);
    QString Derniere_Bulle() const { return bulle_; }

    // The end of a run: picture 5, no animation, a balloon when hidden, the end text as hint.
    void Fin_Recherche(const QString& texte);
    // A run starts: animation, hint "recherche en cours" (in the interface language).
    void Debut_Recherche();
    // The interface language's text of a key; the French text when unset or empty.
    std::function<QString(const QString& cle)> Texte;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget& fenetre_;
    int image_ = Image_Fin;
    int tour_ = 0;
    QString indice_;
    QString bulle_;
};

} // namespace vantrel
