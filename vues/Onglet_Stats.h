#pragma once
// The statistics page `PanelMain`: its left column (site list, dates, interval and curve
// switches), and the statistics area with the keyword grid and its headers, the averages
// and competitor tables, the graph cards and the floating URL panel. The window places its
// own controls (report, search, progress, news, status line) on the same panel.
#include <QByteArray>
#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;

namespace vantrel {

struct Contexte;
struct Resultat_Stats;
class GridStat;
class TPanneau;

class Onglet_Stats : public QWidget {
    Q_OBJECT
public:
    explicit Onglet_Stats(Contexte& contexte, QWidget* parent = nullptr);
    ~Onglet_Stats() override;

    // Refills `UrlBox` from the sites store (after a load or a save of the sites), keeping
    // the selected item when it still exists; item 0 otherwise. Does not recompute.
    void Remplit_Sites();
    // Selects site item i (0..49 sites, 50 "Exemple", 51 "Tous") and recomputes, as a mouse
    // selection does.
    void Affiche(int site_index);
    // `UrlBoxChange`: recomputes the selected site over the interval of the date pickers
    // and refreshes every view. Does nothing while the window is not ready.
    void Rafraichit();
    // The interval button of `Id_Periode` 0..5 clicked in code (start-up): sets the start
    // date, presses the button, recomputes.
    void Choisit_Periode(int id_periode);
    int Id_Periode() const;
    // Sets `Date_apres` to today (start-up).
    void Date_Fin_Aujourdhui();

    // Settings mirrored by the configuration page.
    void Colorier(bool on);    // `ColorB`: result colours in the grid
    void Masque_Mots(bool on); // `masquemclef`: recomputes
    // The check box `masquemclef`, for the configuration page to place.
    QCheckBox* masquemclef() const;
    // The visits switch `Panel_anal` (its bevel is the saved setting): the panel itself,
    // and setting its state from the settings (applies it to the card).
    TPanneau* Panel_anal() const;
    void Analytics(bool presse);
    // PageRank lookups of the competitor table.
    void Definit_PageRank(std::function<std::optional<int>(const QByteArray& url)> f);

    // `Button2Click`: stores today's aggregates of the selected site in the history (the
    // caller saves it). False when there was nothing to store.
    bool Button2Click();
    // End of a search run: the grid back on row 0, the keyword grid shown again when the
    // averages table is.
    void Fin_Recherche();

    int Site_Courant() const;
    // Text of the selected item, Windows-1252 as in the files.
    QByteArray Texte_Site() const;
    // `Mot_Selectionne`: the `Stat_Numero` of the keyword last clicked.
    int Mot_Selectionne() const;

    // The report draws what the page shows and drives it as a user would: the last
    // computation and its interval, a grid row made current with the grid's click, a header
    // clicked by its sort `Tag`, the interval set from two dates (recomputes).
    const Resultat_Stats& Resultats() const;
    QDate Date_Avant() const;
    QDate Date_Apres() const;
    void Clic_Ligne_Grille(int r);
    // Whether the grid paints the selected keyword's row in its colour (a picture of the
    // grid does not).
    void Montre_Selection(bool oui);
    void Clic_Entete(int tag);
    void Definit_Dates(QDate debut, QDate fin);
    // The widgets the report's pictures are drawn from: the keyword grid, the area right of
    // the left column, and the window onto the cards.
    GridStat* Grille() const;
    QWidget* Zone_Stats() const;
    // The help link of the area (made with the interface languages): placed between the grid
    // and the cards at each layout.
    void Lien_Aide(QWidget* aide);
    QWidget* Fenetre_Cartes() const;

    // The size the page needs (the grid's right edge with its scroll bar, the status line's
    // bottom): a scroll area around the page scrolls below it.
    QSize minimumSizeHint() const override;

signals:
    // After a recomputation for a new site item.
    void Site_Change(int index);
    // The keyword selected in the grid changed (its `Stat_Numero`).
    void Mot_Change(int stat_numero);
    // An interval button was used: `Id_Periode` to save.
    void Periode_Change(int id_periode);

protected:
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    struct Interne;
    std::unique_ptr<Interne> d;
};

} // namespace vantrel
