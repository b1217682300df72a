#pragma once
// One graph card: the keyword's name, current position, trend picture and evolution, best
// and average, and the chart of its daily positions, moving averages and visits. The page
// keeps one card and fills it with the series of the keyword in view.
#include "stats/Cartes.h"

#include <QDate>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QCategoryAxis;

namespace vantrel {

class Carte_Graphe : public QWidget {
    Q_OBJECT
public:
    explicit Carte_Graphe(QWidget* parent = nullptr);

    // Shows card `serie` of the interval from `debut` to `fin`; the name label is hidden
    // when `masque_nom`.
    void Montre(const Serie_Mot& serie, const Traduction& t, bool masque_nom,
                const Interrupteurs& i, QDate debut = {}, QDate fin = {});
    // Applies the curve switches.
    void Applique(const Interrupteurs& i);
    int Carte() const { return carte_; }

    // The parts of the card, for the page and its tests.
    QLabel* Nom() const { return nom_; }
    QLabel* Courant() const { return courant_; }
    QLabel* Evolution() const { return evolution_; }
    QLabel* Meilleur() const { return meilleur_; }
    QLabel* Moyenne() const { return moyenne_; }
    QLabel* Tendance() const { return tendance_; }
    QChartView* Vue() const { return vue_; }
    // Labels of the left (positions) and bottom (dates) axes.
    QStringList Graduations_Gauche() const;
    QStringList Dates() const;
    // Points drawn by pair (0 daily, 1 7-day, 2 30-day positions; 3..5 visits), gaps
    // excluded; and whether the pair is shown.
    int Points_Traces(int paire) const;
    bool Paire_Visible(int paire) const;
    bool Rond_Visible() const;

signals:
    // A click on the name label of card k.
    void Nom_Clique(int carte);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The constructor's parts: the chart with its background, its three axes.
    void cree_graphe();
    void cree_axes();
    // Montre's parts: the texts and the trend picture, the dates' axis, the value axes.
    void montre_textes(const Serie_Mot& serie, const Traduction& t, bool masque_nom);
    void axe_dates(const Serie_Mot& serie, QDate debut, QDate fin);
    void axes_valeurs(const Serie_Mot& serie, const Traduction& t);
    // A pair of curves (main line over a wide shadow) split into runs of one colour; gaps
    // and colour changes start a new run.
    struct Paire {
        std::vector<QLineSeries*> lignes; // main, shadow, main, shadow...
        int utilisees = 0;
        int points = 0;
        bool droite = false;
        bool visible = true;
    };
    void Remplit(Paire& p, const std::vector<Point_Trace>& trace);
    QLineSeries* Nouvelle(Paire& p, bool ombre);
    void Axes(const Interrupteurs& i);

    int carte_ = -1;
    QLabel* nom_;
    QLabel* courant_;
    QLabel* evolution_;
    QLabel* meilleur_;
    QLabel* moyenne_;
    QLabel* tendance_;
    QChartView* vue_;
    QChart* chart_;
    QCategoryAxis* axe_bas_;
    QCategoryAxis* axe_gauche_;
    QValueAxis* axe_droit_;
    QScatterSeries* rond_;
    std::array<Paire, 6> paires_;
    bool rond_visible_ = false;
};

} // namespace vantrel
