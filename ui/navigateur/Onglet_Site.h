#pragma once
// The "Site" tab: the built-in browser (a view of the shared engine in Panel21) with its
// navigation panels, address box with history, status line, progress gauge, the PageRank of
// the page shown and the PageRank overlay. The view is made on first need (the tab shown, a
// link opened, the session's sign-in), so that the window starts without the engine.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QWebEngineView;
class QWebEnginePage;

namespace vantrel {

class Libelles;
class TPanneau;
class Session_Google;

class Onglet_Site : public QWidget {
    Q_OBJECT
public:
    Onglet_Site(Libelles& textes, QWidget* parent = nullptr);
    ~Onglet_Site() override;

    // What the window supplies.
    std::function<int(const QByteArray& adresse)> PageRank;    // GetPageRank, limit 1000
    std::function<void(const QString& titre)> Titre;           // the main window's caption
    std::function<void()> Maximise;                            // the main window
    std::function<void()> Montre_Onglet;                       // TabSheet3 made current
    std::function<void(const QString& adresse)> Ouvre_Externe; // the user's browser
    // Addresses of the maker's images: the arrow, and the PageRank picture of a value.
    std::function<QByteArray()> Image_Fleche;
    std::function<QByteArray(int pr)> Image_PageRank;
    std::function<QString()> Langue_News; // "francais", "english"...
    Session_Google* Session = nullptr;

    QWidget* Panel21 = nullptr;
    TPanneau* PanelA = nullptr; // forward
    TPanneau* PanelB = nullptr; // back
    TPanneau* PanelC = nullptr; // stop
    TPanneau* PanelD = nullptr; // refresh
    TPanneau* PanelE = nullptr; // go
    QComboBox* ComboURL = nullptr;
    QLabel* StatusBrows = nullptr;
    QWidget* PanelPRogrsBros = nullptr;
    QProgressBar* ProgressPage = nullptr;
    TPanneau* Navigateur = nullptr;
    TPanneau* Rech_PageR = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label_PR = nullptr;
    QProgressBar* gauge_PR = nullptr;
    QTimer Timer1;

    // The sign-in flag (set by the session and by every link opened here).
    int Tag = 0;
    bool PageRank_Montre = false;

    // The view, made (and the engine started) on first call.
    QWebEngineView* CppWebBrowser1Vieuw();
    bool Vue_Creee() const { return !vue_.isNull(); }

    void Navigue(const QString& adresse);
    // OpenLink's built-in branch: tag 1, window maximised, tab shown, address box, navigation.
    void Ouvre_Lien(const QString& adresse, const QString& texte_boite = {});
    // Showing the tab (and 30 s after start-up, without maximising): the news site's page
    // when nothing is shown yet.
    void Page_De_Depart(const QString& adresse, bool maximise);
    // Adds to ComboURL (no duplicates, newest last, selected).
    void Ajoute_Adresse(const QString& adresse);
    // The display rule of a PageRank (-1: "X").
    void Montre_PageRank(int pr);
    void Bascule_Overlay();
    bool Overlay() const { return overlay_; }
    // Arrow i clicked: its PageRank image in its place.
    void Clic_Fleche(int i);
    // Close sequence: the view goes to about:blank, then is destroyed.
    void Vide();
    void Libere();

    // The overlay's slots: link addresses and states (2: PageRank shown).
    std::vector<QByteArray> Liens_Overlay;
    std::vector<int> Etats_Overlay;
    static constexpr int Max_Liens = 30000;

signals:
    // The overlay has been applied to the page (links counted).
    void Overlay_Applique(int liens);
    void Fleche_Remplacee(int i);

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    void cree_vue();
    void chargement_fini(bool ok);
    void rafraichit_adresse_et_pagerank();
    void lit_clic_fleche();
    QString adresse_courante() const;

    Libelles& textes_;
    QPointer<QWebEngineView> vue_;
    QString dernier_avant_;   // last address seen by the target-frame rule
    QString dernier_complet_; // last address seen at download complete
    bool overlay_ = false;
    QString adresse_overlay_;
};

} // namespace vantrel
