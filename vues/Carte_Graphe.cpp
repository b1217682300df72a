/*
 * Builds and refreshes one chart card: labels for the keyword's texts over a Qt Charts view with a
 * date axis below, a position axis on the left and a visits axis on the right. The constructor
 * creates every widget, every axis and the end-point marker once. Montre then refills them for a
 * series: the texts first, then six curve pairs through Remplit, then the three axes and the
 * marker, and finally Applique, which sets visibility from the switches. Each pair keeps every
 * line series it has created and reuses it later, clearing surplus ones rather than deleting them.
 */
#include "vues/Carte_Graphe.h"

#include "vues/Couleurs.h"
#include "vues/Dessin_Stats.h"
#include "vues/Images.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>
#include <cmath>

namespace vantrel {

namespace {

// At most this many date labels go on the bottom axis; axe_dates derives its step from it.
constexpr int Dates_Par_Axe = 7;
// The width of a card that its window (`ScrollBox2`, the card 4 pixels in) shows.
constexpr int Largeur_Visible = 597 - 4;

// Creates a child label in the statistics font with its text colour set through the palette, so
// callers only have to position and fill it.
QLabel* Etiquette(QWidget* parent, int points, bool gras, const QColor& couleur) {
    auto* l = new QLabel(parent);
    l->setFont(Police_Stats(points, gras));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, couleur);
    l->setPalette(pal);
    return l;
}

} // namespace

Carte_Graphe::Carte_Graphe(QWidget* parent) : QWidget(parent) {
    setFixedSize(700, 350);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Vers_QColor(Fond_Ivoire));
    setPalette(pal);

    // Created before the chart view and raised at the end of the constructor, so the trend picture
    // stays above the chart; its translucent background lets the chart show around it.
    tendance_ = new QLabel(this);
    tendance_->setAttribute(Qt::WA_TranslucentBackground);
    nom_ = Etiquette(this, 13, true, Vers_QColor(Marine));
    nom_->move(98, 0);
    nom_->setCursor(Qt::PointingHandCursor);
    // The filter catches left clicks on the name for Nom_Clique; the pointing cursor marks the
    // name as clickable.
    nom_->installEventFilter(this);
    nom_->setTextFormat(Qt::PlainText);
    evolution_ = Etiquette(this, 13, true, Qt::blue);
    meilleur_ = Etiquette(this, 10, false, Vers_QColor(Marine));
    moyenne_ = Etiquette(this, 10, false, Vers_QColor(Marine));
    courant_ = Etiquette(this, 13, true, Vers_QColor(Marine));
    // montre_textes measures the name's room back from this label's right edge, which is 556 with
    // this geometry.
    courant_->setGeometry(457, 3, 100, 24);
    courant_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    cree_graphe();
    cree_axes();
    // Pairs 3 to 5 carry visits. They must be flagged before Remplit first calls Nouvelle, which
    // picks the right or left axis from this flag.
    for (int k = 3; k < 6; ++k)
        paires_[static_cast<size_t>(k)].droite = true;

    // A one-point scatter series drawn with the round picture as its marker, on the bottom and
    // left axes like the position curves.
    rond_ = new QScatterSeries;
    rond_->setLightMarker(Images::Rond().toImage());
    rond_->setMarkerSize(Images::Rond().width());
    rond_->setPen(Qt::NoPen);
    chart_->addSeries(rond_);
    rond_->attachAxis(axe_bas_);
    rond_->attachAxis(axe_gauche_);

    vue_ = new QChartView(chart_, this);
    vue_->setGeometry(10, 31, 476, 286);
    vue_->setRenderHint(QPainter::Antialiasing);
    vue_->setFrameShape(QFrame::NoFrame);
    vue_->setCursor(Qt::PointingHandCursor);
    vue_->setStyleSheet(QStringLiteral("background: transparent"));
    tendance_->raise();
}

// Removes the legend, rounded corners, inner layout margins and animation, so the plot fills the
// view and redraws at once on each Montre.
void Carte_Graphe::cree_graphe() {
    chart_ = new QChart;
    chart_->legend()->hide();
    chart_->setBackgroundRoundness(0);
    // Room on the right for half the last date's label.
    chart_->setMargins(QMargins(4, 7, 24, 5));
    chart_->layout()->setContentsMargins(0, 0, 0, 0);
    // The chart's background picture: a light gradient under the curves.
    QLinearGradient fond(0, 0, 0, 1);
    // Object mode maps 0..1 to the chart's own box, so the gradient runs top to bottom whatever
    // the chart's size.
    fond.setCoordinateMode(QGradient::ObjectMode);
    fond.setColorAt(0, Haut_Fond_Carte);
    fond.setColorAt(1, Bas_Fond_Carte);
    chart_->setBackgroundBrush(fond);
    chart_->setBackgroundPen(Qt::NoPen);
    chart_->setAnimationOptions(QChart::NoAnimation);
}

// Both category axes put their labels on the category values rather than between them; the left
// and right axes get a grid in their own colour at alpha 60 of 255.
void Carte_Graphe::cree_axes() {
    axe_bas_ = new QCategoryAxis;
    axe_bas_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axe_bas_->setLinePenColor(Vers_QColor(Couleur_Axe_Bas));
    axe_bas_->setLabelsColor(Vers_QColor(Couleur_Axe_Bas));
    axe_bas_->setLabelsFont(Police_Stats(7));
    axe_bas_->setGridLineColor(Grille_Carte);
    axe_bas_->setMinorGridLineVisible(false);
    chart_->addAxis(axe_bas_, Qt::AlignBottom);

    axe_gauche_ = new QCategoryAxis;
    axe_gauche_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axe_gauche_->setMinorGridLineVisible(false);
    axe_gauche_->setLinePenColor(Vers_QColor(Couleur_Axe_Gauche));
    axe_gauche_->setLabelsColor(Vers_QColor(Couleur_Axe_Gauche));
    QColor grille = Vers_QColor(Couleur_Axe_Gauche);
    grille.setAlpha(60);
    axe_gauche_->setGridLineColor(grille);
    axe_gauche_->setLabelsFont(Police_Stats(8));
    chart_->addAxis(axe_gauche_, Qt::AlignLeft);

    axe_droit_ = new QValueAxis;
    axe_droit_->setLinePenColor(Vers_QColor(Couleur_Axe_Droit));
    axe_droit_->setLabelsColor(Vers_QColor(Couleur_Axe_Droit));
    QColor grille_d = Vers_QColor(Couleur_Axe_Droit);
    grille_d.setAlpha(60);
    axe_droit_->setGridLineColor(grille_d);
    axe_droit_->setLabelsFont(Police_Stats(8));
    // Whole numbers only on the visits axis.
    axe_droit_->setLabelFormat(QStringLiteral("%d"));
    axe_droit_->setTitleFont(Police_Stats(8));
    axe_droit_->setTitleBrush(Vers_QColor(Couleur_Axe_Droit));
    chart_->addAxis(axe_droit_, Qt::AlignRight);
}

// Creates one line series on the bottom axis and on the right or left axis, as the pair's flag
// says. It starts with the pair's current visibility and is appended to the pair's list; Remplit
// adds them two at a time, shadow first.
QLineSeries* Carte_Graphe::Nouvelle(Paire& p, bool ombre) {
    auto* s = new QLineSeries;
    chart_->addSeries(s);
    s->attachAxis(axe_bas_);
    s->attachAxis(p.droite ? axe_droit_ : axe_gauche_);
    s->setVisible(p.visible);
    Q_UNUSED(ombre);
    p.lignes.push_back(s);
    return s;
}

// Turns a trace into runs of straight segments, one run per colour, and lays each run on a shadow
// and main series couple. Point j sits at x = j + 1, which matches the bottom axis's range from 1
// to M.
void Carte_Graphe::Remplit(Paire& p, const std::vector<Point_Trace>& trace) {
    // Each segment takes the colour of the point it leads to; a gap breaks the line.
    struct Troncon {
        Couleur couleur;
        QList<QPointF> points;
    };
    std::vector<Troncon> troncons;
    // Counts every non-gap point, even an isolated one that draws no segment. Example: values at
    // 0, 1 and 3, with 2 a gap, give 3 points but only the segment from x 1 to 2, since point 3
    // follows a gap.
    p.points = 0;
    for (size_t j = 0; j < trace.size(); ++j) {
        if (trace[j].nul)
            continue;
        ++p.points;
        if (j == 0 || trace[j - 1].nul)
            continue;
        const QPointF a(static_cast<double>(j), trace[j - 1].valeur);
        const QPointF b(static_cast<double>(j + 1), trace[j].valeur);
        // A segment joins the last run only when it has the same colour and starts where that run
        // ends; otherwise a new run of two points begins.
        if (!troncons.empty() && troncons.back().couleur == trace[j].couleur &&
            troncons.back().points.back() == a)
            troncons.back().points.append(b);
        else
            troncons.push_back({trace[j].couleur, {a, b}});
    }
    // Series come in couples, so the list grows two at a time until every run has one; it never
    // shrinks.
    const size_t besoin = troncons.size() * 2;
    while (p.lignes.size() < besoin) {
        Nouvelle(p, true);
        Nouvelle(p, false);
    }
    // Even slots hold the shadow and odd ones the main line: a 3-pixel, half-transparent copy of
    // the run under a 2-pixel line in the run's colour.
    for (size_t k = 0; k < p.lignes.size(); k += 2) {
        QLineSeries* ombre = p.lignes[k];
        QLineSeries* ligne = p.lignes[k + 1];
        if (k / 2 < troncons.size()) {
            const Troncon& t = troncons[k / 2];
            QColor c = Vers_QColor(t.couleur);
            ligne->setPen(QPen(c, 2));
            c.setAlpha(128);
            ombre->setPen(QPen(c, 3, Qt::SolidLine, Qt::FlatCap));
            ombre->replace(t.points);
            ligne->replace(t.points);
        } else if (ligne->count() > 0) {
            ombre->clear();
            ligne->clear();
        }
    }
    p.utilisees = static_cast<int>(troncons.size());
}

// Refills the whole card for one series. Applique runs last so that series Remplit has just
// created or reused take the current switches.
void Carte_Graphe::Montre(const Serie_Mot& serie, const Traduction& t, bool masque_nom,
                          const Interrupteurs& i, QDate debut, QDate fin) {
    carte_ = serie.carte;
    montre_textes(serie, t, masque_nom);
    // M, the number of points, is the x of the last date, where the round marker goes.
    const int M = static_cast<int>(serie.points.size());
    Remplit(paires_[0], Trace_Positions(serie));
    Remplit(paires_[1], Trace_Moyenne(serie, 7, Nature_Serie::Positions));
    Remplit(paires_[2], Trace_Moyenne(serie, 30, Nature_Serie::Positions));
    Remplit(paires_[3], Trace_Visites(serie));
    Remplit(paires_[4], Trace_Moyenne(serie, 7, Nature_Serie::Visites));
    Remplit(paires_[5], Trace_Moyenne(serie, 30, Nature_Serie::Visites));
    axe_dates(serie, debut, fin);
    axes_valeurs(serie, t);
    const Rond r = Rond_Isole(serie, Axe_Positions(serie));
    rond_visible_ = r.visible;
    if (r.visible)
        rond_->replace(QList<QPointF>{QPointF(M, r.valeur)});
    else
        rond_->clear();
    Applique(i);
}

void Carte_Graphe::montre_textes(const Serie_Mot& serie, const Traduction& t, bool masque_nom) {
    const Textes_Carte tx = Textes_De_Carte(serie, t);
    // The label shows text as it is: undo the doubling meant for mnemonic captions.
    QString nom = tx.nom;
    nom.replace(QStringLiteral("&&"), QStringLiteral("&"));
    courant_->setText(tx.courant);
    // A long name stops short of the current position, whole in its hint.
    const int fin_nom =
        courant_->geometry().right() - courant_->fontMetrics().horizontalAdvance(tx.courant) - 8;
    // Example: with the current label's right edge at 556 and its text 40 pixels wide, the name
    // may end at 508, which leaves 410 pixels from its left of 98 before elision.
    nom_->setText(nom_->fontMetrics().elidedText(nom, Qt::ElideRight, fin_nom - nom_->x()));
    // The hint holds the full name only when elision shortened it.
    nom_->setToolTip(nom_->text() == nom ? QString() : nom);
    nom_->adjustSize();
    nom_->setVisible(!masque_nom);
    QPalette pal = evolution_->palette();
    pal.setColor(QPalette::WindowText, Vers_QColor(tx.couleur_evolution));
    evolution_->setPalette(pal);
    // The texts on the right stay inside the part of the card in view.
    auto pose = [](QLabel* l, const QString& texte, Place p) {
        l->setText(texte);
        l->adjustSize();
        // Example: a 120-pixel label asked at x 500 moves to 471, so its right edge stays 2 pixels
        // inside the 593 visible pixels.
        l->move(std::min(p.x, Largeur_Visible - 2 - l->width()), p.y);
    };
    pose(evolution_, tx.evolution, tx.place_evolution);
    pose(meilleur_, tx.meilleur, tx.place_meilleur);
    pose(moyenne_, tx.moyenne, tx.place_moyenne);
    // Best and average stay one under the other.
    const int gauche = std::min(meilleur_->x(), moyenne_->x());
    meilleur_->move(gauche, meilleur_->y());
    moyenne_->move(gauche, moyenne_->y());
    // Any value other than up or down shows the level picture.
    tendance_->setPixmap(tx.image == Image_Tendance::Up     ? Images::Image_Up()
                         : tx.image == Image_Tendance::Down ? Images::Image_Down()
                                                            : Images::Image_Egal());
    tendance_->move(tx.place_image.x, tx.place_image.y);
    tendance_->adjustSize();
}

void Carte_Graphe::axe_dates(const Serie_Mot& serie, QDate debut, QDate fin) {
    const int M = static_cast<int>(serie.points.size());
    // Bottom axis: the points' dates, thinned to what the width holds and counted from the
    // last one, which is always shown; with the year over more than a year.
    for (const QString& l : axe_bas_->categoriesLabels())
        axe_bas_->remove(l);
    // Example: from 1 January to 3 January of the next year is 367 days, so the labels carry the
    // year.
    const bool avec_annee = debut.isValid() && fin.isValid() && debut.daysTo(fin) > 366;
    const std::vector<QString> dates = Etiquettes_Dates(serie, fin, avec_annee);
    // The step is M divided by 7, rounded up. Example: M = 20 gives a step of 3 and labels at 2,
    // 5, 8, 11, 14, 17 and 20. With M = 0 the loop adds no label.
    const int pas = std::max(1, (M + Dates_Par_Axe - 1) / Dates_Par_Axe);
    std::vector<int> etiquetes;
    for (int k = M; k >= 1; k -= pas)
        etiquetes.insert(etiquetes.begin(), k);
    for (int k : etiquetes) {
        QString l = dates[static_cast<size_t>(k - 1)];
        // Labels of a category axis must differ: the same day of another year gets
        // invisible marks.
        while (axe_bas_->categoriesLabels().contains(l))
            l += QChar(0x200B);
        axe_bas_->append(l, k);
    }
    axe_bas_->setStartValue(0);
    // One point or none gets a one-unit range centred on 1, so the point is not drawn on the axis
    // edge; otherwise the range runs from the first date to the last.
    if (M <= 1)
        axe_bas_->setRange(0.5, 1.5);
    else
        axe_bas_->setRange(1, M);
}

// Rebuilds the left category axis from the scale's graduations, each written with the scale's
// number of decimals and reversed when the scale says so; the right axis takes the bounds of the
// visits scale.
void Carte_Graphe::axes_valeurs(const Serie_Mot& serie, const Traduction& t) {
    const Echelle e = Echelle_Gauche(serie);
    for (const QString& l : axe_gauche_->categoriesLabels())
        axe_gauche_->remove(l);
    axe_gauche_->setStartValue(e.minimum);
    for (double v : e.graduations)
        axe_gauche_->append(QString::number(v, 'f', e.decimales), v);
    axe_gauche_->setReverse(e.inverse);
    axe_gauche_->setRange(e.minimum, e.maximum);
    const Echelle v = Echelle_Visites(serie);
    axe_droit_->setRange(v.minimum, v.maximum);
    axe_droit_->setTickType(QValueAxis::TicksDynamic);
    axe_droit_->setTickAnchor(0);
    // Dynamic ticks anchored at 0, one every interval. The interval is the gap between the first
    // two graduations, or 1 when the scale has fewer than two.
    axe_droit_->setTickInterval(v.graduations.size() > 1 ? v.graduations[1] - v.graduations[0] : 1);
    axe_droit_->setMinorTickCount(0);
    axe_droit_->setTitleText(Traduit(t, "visits axis"));
}

// Pairs 0 to 2 follow the position switches and pairs 3 to 5 the visits ones. Each stored flag is
// also what Nouvelle gives series created later. The marker keeps the visibility Montre decided,
// whatever the switches.
void Carte_Graphe::Applique(const Interrupteurs& i) {
    const Visibilite v = Visibilite_Courbes(i);
    for (size_t k = 0; k < paires_.size(); ++k) {
        Paire& p = paires_[k];
        p.visible = k < 3 ? v.positions[k] : v.visites[k - 3];
        for (QLineSeries* s : p.lignes)
            s->setVisible(p.visible);
    }
    axe_droit_->setVisible(v.axe_droit);
    axe_droit_->setGridLineVisible(v.grille_droite);
    axe_gauche_->setGridLineVisible(v.grille_gauche);
    rond_->setVisible(rond_visible_);
}

QStringList Carte_Graphe::Graduations_Gauche() const {
    return axe_gauche_->categoriesLabels();
}

// The labels as shown, without the zero-width spaces that axe_dates appends to tell duplicates
// apart.
QStringList Carte_Graphe::Dates() const {
    QStringList l = axe_bas_->categoriesLabels();
    for (QString& d : l)
        d.remove(QChar(0x200B));
    return l;
}

// paire must lie from 0 to 5 for the array access.
int Carte_Graphe::Points_Traces(int paire) const {
    return paires_[static_cast<size_t>(paire)].points;
}

bool Carte_Graphe::Paire_Visible(int paire) const {
    return paires_[static_cast<size_t>(paire)].visible;
}

bool Carte_Graphe::Rond_Visible() const {
    return rond_visible_;
}

// Left-button releases on the name emit the card number. The event still goes on to the base
// filter, so it is not consumed.
bool Carte_Graphe::eventFilter(QObject* o, QEvent* e) {
    if (o == nom_ && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        emit Nom_Clique(carte_);
    return QWidget::eventFilter(o, e);
}

} // namespace vantrel
