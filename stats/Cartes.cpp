/*
 * Derives everything a statistics graph card draws from one series: label texts and places, the
 * left and right axis ranges with their labels, curve points with colours and gaps, the dot for an
 * isolated point, date labels, curve visibility, layout offsets and the pie's radials. A negative
 * indice_resume marks a keyword series and 0 to 4 an aggregate, 4 being the relative average,
 * whose values are drawn at a tenth. Echelle_Gauche builds on Axe_Positions and Graduations, and
 * Rond_Isole takes an Axe_Gauche as Axe_Positions gives it. Apart from TAngles, which fires
 * OnChange on each real change, the functions keep no state.
 */
#include "stats/Cartes.h"

#include "store/Texte.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

bool Est_Pond(const Serie_Mot& s) {
    return s.indice_resume == 4;
}

// A trace's label views the point's, as the point views its series'.
QByteArray Label(const Point_Serie& p) {
    // fromRawData shares the point's bytes without copying them, so the trace is valid only while
    // the series lives.
    return QByteArray::fromRawData(p.label.data(), p.label.size());
}

} // namespace

Origine_Carte Origine_De_Carte(int k) {
    // Cards stack 50 to a column, each 700 wide and 350 high: card 51 starts at (700, 350).
    return {700 * (k / 50), 350 * (k % 50)};
}

Textes_Carte Textes_De_Carte(const Serie_Mot& serie, const Traduction& t) {
    Textes_Carte c;
    const qint64 ev = serie.evolution;
    int tendance = serie.tendance;
    QString meilleur;
    QString moyenne;
    QString evolution;
    const int q = serie.indice_resume;
    // A keyword: a current value above 1000 means not found and shows a blank; a best above 1000
    // means never found, so best, average and evolution read "?" and the trend is flat.
    if (q < 0) {
        // The "&" is doubled so that the label shows it instead of taking it as a shortcut marker.
        c.nom = Vers_Unicode(serie.nom).replace(QLatin1Char('&'), QStringLiteral("&&"));
        c.courant = serie.courant > 1000 ? QStringLiteral(" ") : QString::number(serie.courant);
        meilleur = QString::number(serie.meilleur);
        moyenne = QString::number(serie.moyenne);
        evolution = QString::number(ev);
        if (serie.meilleur > 1000) {
            meilleur = moyenne = evolution = QStringLiteral("?");
            tendance = 0;
        }
    } else {
        // q must lie in 0..4 to index these keys.
        static const char* const cles[5] = {"positions sum", "average positions", "evolution sum",
                                            "average evolution", "relative average"};
        c.nom = Traduit(t, cles[q]);
        c.courant = QString::number(serie.courant);
        meilleur = QString::number(serie.meilleur);
        moyenne = QString::number(serie.moyenne);
        evolution = QString::number(ev);
        // For the aggregates where Resume_Evolution holds, both the evolution's sign and the trend
        // are flipped before display.
        if (Resume_Evolution(q)) {
            evolution = QString::number(-ev);
            tendance = -tendance;
        }
        if (q == 4) {
            c.courant = Format_Pour_Mille(serie.courant);
            meilleur = Format_Pour_Mille(serie.meilleur);
            moyenne = Format_Pour_Mille(serie.moyenne);
            // The relative average shows per-mille texts, its evolution negated.
            evolution = Format_Pour_Mille(-ev);
        }
    }
    // A keyword never found has no evolution to show, not even a null one. Otherwise the
    // size of the change beside the trend's arrow, as the grid shows it ("▼ 1", not "-1").
    if (ev == Evolution_Inconnue || (q < 0 && serie.meilleur > 1000))
        c.evolution = QStringLiteral("?");
    else if (evolution.startsWith(QLatin1Char('-')))
        c.evolution = evolution.mid(1);
    else
        c.evolution = evolution;
    c.meilleur = Traduit(t, "Best") + QStringLiteral(" : ") + meilleur;
    c.moyenne = Traduit(t, "Average") + QStringLiteral(" : ") + moyenne;
    c.tendance = tendance;
    c.image = tendance > 0 ? Image_Tendance::Up
                           : (tendance < 0 ? Image_Tendance::Down : Image_Tendance::Egal);
    c.couleur_evolution =
        tendance < 0 ? Tendance_Baisse : (tendance > 0 ? Tendance_Hausse : Tendance_Stable);
    // The relative average card moves its image right to 530, puts the evolution under it and
    // pushes best and average down by 40.
    const bool pond = q == 4;
    c.place_image = {pond ? 530 : 500, 42};
    c.place_evolution = pond ? Place{510, 90} : Place{550, 47};
    c.place_meilleur = {500, pond ? 140 : 100};
    c.place_moyenne = {500, pond ? 160 : 120};
    return c;
}

Axe_Gauche Axe_Positions(const Serie_Mot& serie) {
    Axe_Gauche a;
    if (serie.indice_resume < 0) {
        // A keyword axis runs from 0.9 to 5% past one beyond the worst position: worst 20 gives
        // 22.05.
        a.minimum = 0.9;
        a.maximum = (serie.pire + 1) * 1.05;
        return a;
    }
    // An aggregate axis is inverted except for the evolution aggregates.
    a.inverse = !Resume_Evolution(serie.indice_resume);
    a.min_automatique = true;
    a.max_automatique = true;
    a.maximum = 1000;
    const double echelle = Est_Pond(serie) ? 0.1 : 1.0;
    double bas = 0;
    double haut = 0;
    bool premier = true;
    for (const Point_Serie& p : serie.points) {
        const double v = p.position * echelle;
        bas = premier ? v : std::min(bas, v);
        haut = premier ? v : std::max(haut, v);
        premier = false;
        // A non-weighted value above the current maximum fixes it at the next thousand up, e.g.
        // 2345 gives 3000, and later values are compared with that new bound; with no points both
        // bounds stay 0.
        if (!Est_Pond(serie) && p.position > a.maximum) {
            a.max_automatique = false;
            a.maximum = (p.position / 1000) * 1000.0 + 1000;
        }
    }
    // An automatic bound follows the values drawn.
    a.minimum = bas;
    if (a.max_automatique)
        a.maximum = haut;
    return a;
}

std::vector<Point_Trace> Trace_Positions(const Serie_Mot& serie) {
    std::vector<Point_Trace> out;
    out.reserve(serie.points.size());
    if (serie.indice_resume >= 0) {
        const double echelle = Est_Pond(serie) ? 0.1 : 1.0;
        for (const Point_Serie& p : serie.points)
            out.push_back({p.position * echelle, false, Courbe_Resume, Label(p)});
        return out;
    }
    // The colour switches where the URL found changes, as the URL parity counts changes,
    // so that the latest URL's stretch always has the current URL's colour.
    Couleur c = serie.parite == -1 ? Url_Precedente : Url_Actuelle;
    QByteArrayView derniere_url;
    for (const Point_Serie& p : serie.points) {
        if (!p.url.isEmpty()) {
            // e.g. parity -1 with URLs A, A, B gives previous, previous, current colours; a point
            // without a URL keeps the colour, and the comparison ignores case.
            if (!derniere_url.isEmpty() && !Egal_Sans_Casse(derniere_url, p.url))
                c = c == Url_Actuelle ? Url_Precedente : Url_Actuelle;
            derniere_url = p.url;
        }
        // A position above 1000 (not found) becomes a gap at 0 rather than a value.
        if (p.position > 1000)
            out.push_back({0, true, c, Label(p)});
        else
            out.push_back({static_cast<double>(p.position), false, c, Label(p)});
    }
    return out;
}

std::vector<Point_Trace> Trace_Visites(const Serie_Mot& serie) {
    std::vector<Point_Trace> out;
    out.reserve(serie.points.size());
    for (const Point_Serie& p : serie.points) {
        // A visit count of -1 is drawn at 0 in the absent-visits colour, not as a gap.
        if (p.visites == -1)
            out.push_back({0, false, Courbe_Visites_Absentes, {}});
        else
            out.push_back({static_cast<double>(p.visites), false, Courbe_Visites, {}});
    }
    return out;
}

std::vector<Point_Trace> Trace_Moyenne(const Serie_Mot& serie, int fenetre, Nature_Serie nature) {
    std::vector<int> valeurs;
    valeurs.reserve(serie.points.size());
    for (const Point_Serie& p : serie.points)
        valeurs.push_back(nature == Nature_Serie::Positions ? p.position : p.visites);
    Couleur plein = 0;
    Couleur partiel = 0;
    if (nature == Nature_Serie::Positions) {
        // Any window other than 7 takes the 30-point colours; full or partial follows the plein
        // flag of Moyenne_Glissante.
        plein = fenetre == 7 ? Moyenne_7_Positions : Moyenne_30_Positions;
        partiel = fenetre == 7 ? Moyenne_7_Positions_Partielle : Moyenne_30_Positions_Partielle;
    } else {
        plein = fenetre == 7 ? Moyenne_7_Visites : Moyenne_30_Visites;
        partiel = fenetre == 7 ? Moyenne_7_Visites_Partielle : Moyenne_30_Visites_Partielle;
    }
    // The relative average is drawn in percent, its averages too.
    const double echelle = nature == Nature_Serie::Positions && Est_Pond(serie) ? 0.1 : 1.0;
    std::vector<Point_Trace> out;
    for (const Point_Moyenne& m : Moyenne_Glissante(valeurs, fenetre, nature))
        out.push_back({m.valeur * echelle, false, m.plein ? plein : partiel, {}});
    return out;
}

double Maximum_Visites(const Serie_Mot& serie) {
    int m = 0;
    for (const Point_Serie& p : serie.points)
        m = std::max(m, p.visites);
    // At least 1: with no visits, or only -1 values, m stays 0.
    return 1.05 * m + 1;
}

Rond Rond_Isole(const Serie_Mot& serie, const Axe_Gauche& axe) {
    Rond r;
    const size_t M = serie.points.size();
    if (M == 0)
        return r;
    const bool resume = serie.indice_resume >= 0;
    r.valeur = serie.courant * (Est_Pond(serie) ? 0.1 : 1.0);
    const double etendue = axe.maximum - axe.minimum;
    if (resume) {
        // An aggregate has no gaps; its only point, whatever its value, would show nothing
        // without the dot (its own axis has no range yet).
        if (M > 1)
            return r;
        r.visible = true;
        // A zero range puts the dot at 16 + 117 = 133; otherwise the height is 16 plus the value's
        // share of 235 pixels.
        r.haut = etendue == 0 ? 8 + 8 + 235 / 2
                              : static_cast<int>(8 + 8 + (r.valeur - axe.minimum) * 235 / etendue);
        return r;
    }
    // A keyword not found now gets no dot, nor does one whose previous point was found, since the
    // line already reaches the current point, nor a flat axis, which would divide by zero.
    if (serie.courant > 1000)
        return r;
    if (M > 1 && serie.points[M - 2].position <= 1000)
        return r;
    if (etendue == 0)
        return r;
    r.visible = true;
    // e.g. current 5 on 0.9..22.05: 4.1 × 235 / 21.15 ≈ 45.6, so haut is 61; position 1 goes one
    // pixel further.
    r.haut = static_cast<int>(8 + 8 + (serie.courant - axe.minimum) * 235 / etendue);
    if (serie.courant == 1)
        ++r.haut;
    // 439 when earlier points exist, 234 for a lone point.
    r.gauche = M > 1 ? 439 : 234;
    return r;
}

std::vector<double> Graduations(double minimum, double maximum, int nombre, bool entier,
                                bool avec_un) {
    std::vector<double> g;
    if (!(maximum > minimum) || nombre < 1)
        return g;
    const double etendue = maximum - minimum;
    // From the step that would give one label down: 5, 2, 1 times each power of ten.
    const int haut = static_cast<int>(std::ceil(std::log10(etendue)));
    double pas = 0;
    // The walk stops at the first step giving at least nombre labels, trying at most seven powers
    // of ten; with entier, steps below 1 are skipped. The 1e-9 terms keep bounds that are exact
    // multiples from being lost to rounding.
    for (int e = haut; e >= haut - 6 && pas == 0; --e)
        for (double m : {5.0, 2.0, 1.0}) {
            const double p = m * std::pow(10.0, e);
            if (entier && p < 1)
                break;
            const double n = std::floor(maximum / p + 1e-9) - std::ceil(minimum / p - 1e-9) + 1;
            if (n >= nombre) {
                pas = p;
                break;
            }
        }
    // When no step fits: 1 for whole numbers, otherwise the range split into nombre parts.
    if (pas == 0)
        pas = entier ? 1 : etendue / nombre;
    // Position 1 always heads a position axis. Steps of 1 or 2 count from it (1, 3, 5...);
    // longer ones go on with their round values, the first one left out when it would
    // crowd the 1.
    const bool un = avec_un && minimum <= 1 && maximum >= 1;
    const double origine = un && pas <= 2 ? 1 : 0;
    const double premier = std::ceil((minimum - origine) / pas - 1e-9);
    const double dernier = std::floor((maximum - origine) / pas + 1e-9);
    for (double k = premier; k <= dernier; ++k) {
        const double v = origine + k * pas;
        // e.g. 0.9..22.05 with nombre 4: step 5, origin 0, values 5, 10, 15, 20; 5 stays since 5 −
        // 1 ≥ 3.75, and 1 is put in front, giving 1, 5, 10, 15, 20.
        if (!un || origine == 1 || v - 1 >= 0.75 * pas)
            g.push_back(v);
    }
    if (un && origine == 0)
        g.insert(g.begin(), 1.0);
    return g;
}

Echelle Echelle_Gauche(const Serie_Mot& serie) {
    const Axe_Gauche a = Axe_Positions(serie);
    Echelle e;
    e.inverse = a.inverse;
    e.minimum = a.minimum;
    e.maximum = a.maximum;
    // An automatic bound leaves a margin around the values drawn.
    if (a.min_automatique || a.max_automatique) {
        // The margin is at least one unit (0.1 for the relative average) or 5% of the range; a
        // keyword axis has no automatic bound and so gets none.
        const double marge = std::max(Est_Pond(serie) ? 0.1 : 1.0, (e.maximum - e.minimum) * 0.05);
        if (a.min_automatique)
            e.minimum -= marge;
        if (a.max_automatique)
            e.maximum += marge;
    }
    // e.g. a keyword with worst 1: 0.9..2.1 holds only 1 and 2, so the maximum becomes 1 + 3 + 0.2
    // = 4.2.
    const bool entier = !Est_Pond(serie);
    // Whole-number axes too short for the labels a reader needs grow downwards.
    if (entier && std::floor(e.maximum) - std::ceil(e.minimum) + 1 < Graduations_Minimum)
        e.maximum = std::ceil(e.minimum) + Graduations_Minimum - 1 + 0.2;
    e.graduations =
        Graduations(e.minimum, e.maximum, Graduations_Minimum, entier, serie.indice_resume < 0);
    e.decimales = 0;
    if (!entier && e.graduations.size() > 1) {
        // The digits follow the step: 0.05 gives ceil(1.30) = 2.
        const double pas = e.graduations[1] - e.graduations[0];
        e.decimales = std::max(0, static_cast<int>(std::ceil(-std::log10(pas) - 1e-9)));
    }
    return e;
}

Echelle Echelle_Visites(const Serie_Mot& serie) {
    Echelle e;
    e.inverse = false;
    e.minimum = 0;
    // With no visits the maximum is 1, raised to 3.2 so that 0 to 3 are labelled.
    e.maximum = std::max(Maximum_Visites(serie), Graduations_Minimum - 1 + 0.2);
    e.graduations = Graduations(e.minimum, e.maximum, Graduations_Minimum, true);
    return e;
}

std::vector<QString> Etiquettes_Dates(const Serie_Mot& serie, QDate fin, bool avec_annee) {
    std::vector<QString> l(serie.points.size());
    // Points carry "dd/mm": years are counted back from the end date, one year less each time
    // the calendar goes backwards between two points.
    int annee = fin.isValid() ? fin.year() : 0;
    // An invalid end date leaves the year at 0, so no year is added, and 9999 keeps the last point
    // from stepping back a year.
    int suivant = fin.isValid() ? fin.month() * 100 + fin.day() : 9999;
    for (size_t k = serie.points.size(); k-- > 0;) {
        const QByteArray e = Label(serie.points[k]);
        QString t = QString::fromLatin1(e);
        const int jour = e.left(2).toInt();
        const int mois = e.mid(3, 2).toInt();
        const int cle = mois * 100 + jour;
        // Keys are month × 100 + day compared with the next point's: a December point before a
        // January one lands in the previous year.
        if (cle > suivant)
            --annee;
        suivant = cle;
        if (avec_annee && annee > 0)
            t += QStringLiteral("/%1").arg(annee % 100, 2, 10, QLatin1Char('0'));
        l[k] = t;
    }
    return l;
}

Visibilite Visibilite_Courbes(const Interrupteurs& i) {
    Visibilite v;
    v.positions = {i.quotidien, i.sept, i.trente};
    // The grid stays the positions' with the visits shown: the visits axis carries its own
    // labels, and two sets of lines over one chart read as noise.
    if (i.analytics) {
        v.visites = v.positions;
        v.axe_droit = true;
    }
    return v;
}

int Gauche_Rond(int gauche_sans_axe, bool analytics) {
    if (!analytics)
        return gauche_sans_axe;
    // 439 becomes 425, and any other left 227, when the right axis is shown.
    return gauche_sans_axe == 439 ? 425 : 227;
}

Disposition_Stats Disposition(int hauteur_panelmain) {
    Disposition_Stats d;
    // Fixed offsets from PanelMain's height: 600 gives 598, 266 and 291.
    d.hauteur_stats = hauteur_panelmain - 2;
    d.haut_cartes = hauteur_panelmain - 334;
    d.haut_concurrents = d.haut_cartes + 25;
    return d;
}

void TAngles::SetStartAngle(int a) {
    // The setters fire OnChange only when the value really changes.
    if (a == start_)
        return;
    start_ = a;
    if (OnChange)
        OnChange();
}

void TAngles::SetEndAngle(int a) {
    if (a == end_)
        return;
    end_ = a;
    if (OnChange)
        OnChange();
}

void TAngles::Assign(const TAngles& autre) {
    // Fires OnChange once for both angles, and not at all when both already match.
    if (autre.start_ == start_ && autre.end_ == end_)
        return;
    start_ = autre.start_;
    end_ = autre.end_;
    if (OnChange)
        OnChange();
}

Geometrie_Pie Geometrie_Pie2(int largeur, int hauteur, int start, int end) {
    constexpr double pi = 3.141592653589793;
    const double S = start * (1.0 / 180) * pi;
    const double E = end * (1.0 / 180) * pi;
    // cos and sin are rounded to float before scaling; the start radial is rounded down, the end
    // one up, at radius 100 around (W/2, H/2) with integer halves. e.g. start 0 on 200 × 200 gives
    // x3 = 200, y3 = 100.
    const auto simple = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    Geometrie_Pie g;
    g.x3 = largeur / 2 + static_cast<int>(std::floor(100 * simple(std::cos(S))));
    g.y3 = hauteur / 2 - static_cast<int>(std::floor(100 * simple(std::sin(S))));
    g.x4 = largeur / 2 + static_cast<int>(std::ceil(100 * simple(std::cos(E))));
    g.y4 = hauteur / 2 - static_cast<int>(std::ceil(100 * simple(std::sin(E))));
    return g;
}

} // namespace vantrel
