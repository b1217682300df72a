/*
 * Builds and drives the card window and the competitor table shown under the statistics grid. The
 * constructor makes the ivory card window with a hidden graph card, the three-column drawn table
 * with its painting and text callbacks, and three hover buttons above the cards.
 * `Clic_Switch_Graph` shows or hides the table with its two buttons and fills it through
 * `Remplit_TabConc`, which rebuilds `concurrents_` for the keyword of the current grid row and can
 * fetch PageRanks one by one while the table redraws. A generation counter lets a newer build take
 * the table over from one still waiting on lookups. `Peint_Conc` draws every cell from
 * `concurrents_`.
 */
#include "vues/Zone_Cartes.h"

#include "search/c_Concurrence.h"
#include "stats/Texte_Affiche.h"
#include "store/Horloge.h"
#include "store/Texte.h"
#include "vues/Carte_Graphe.h"
#include "vues/Dessin_Stats.h"
#include "vues/Etat_Page.h"
#include "vues/Images.h"
#include "vues/Libelles.h"
#include "vues/TPanneau.h"
#include "vues/Table_Dessinee.h"

#include <QFontMetrics>
#include <QPainter>

namespace vantrel {

namespace {

// The table is 25 pixels shorter than the card window. A 19-pixel row holds one line per
// competitor; 87 holds the URL, the title, two extract lines and the PageRank band, which starts
// at most 72 pixels down and is 14 high.
constexpr int Largeur_Cartes = 597;
constexpr int Hauteur_Cartes = 330;
constexpr int Lignes_Courtes = 19;
constexpr int Lignes_Details = 87;

// The buttons over the cards: name, hint's text key (none: the same in every language),
// hint, left.
struct Bouton_Def {
    const char* nom;
    const char* cle;
    const char* bulle;
    int gauche;
};
// The buttons are 24 pixels apart from x = 6. The first two take their hint from the translated
// labels; the third has a fixed hint.
constexpr std::array<Bouton_Def, 3> Boutons = {{{"Switch_graph", "Competitors", nullptr, 6},
                                                {"Multi_info", "Details", nullptr, 30},
                                                {"aff_les_PR", nullptr, "PageRanks", 54}}};

// The extract's lines as the rule cuts them, moved to an earlier space where the face is too
// wide for the column; what the second line cannot hold ends with an ellipsis.
QStringList Dans_La_Largeur(const QStringList& lignes, const QFontMetrics& fm, int largeur) {
    // An empty list, or a first line that already fits, comes back unchanged.
    if (lignes.isEmpty() || fm.horizontalAdvance(lignes[0]) <= largeur)
        return lignes;
    QString premiere = lignes[0];
    QString reste = lignes.size() > 1 ? lignes[1] : QString();
    qsizetype coupe = premiere.size();
    // Each pass keeps the cut just after the previous space, so the space stays on the first line.
    // For "ab cd ef": 8, then lastIndexOf(' ', 6) + 1 = 6, then 3, then lastIndexOf(' ', 1) + 1 =
    // 0.
    while (coupe > 0 && fm.horizontalAdvance(premiere.left(coupe)) > largeur)
        coupe = coupe >= 2 ? premiere.lastIndexOf(QLatin1Char(' '), coupe - 2) + 1 : 0;
    // With no space that lets the first line fit, both lines are joined and elided into a single
    // line.
    if (coupe <= 0)
        return {fm.elidedText(premiere + reste, Qt::ElideRight, largeur)};
    // The words cut off go in front of the old second line.
    reste = premiere.mid(coupe) + reste;
    premiere.truncate(coupe);
    return {premiere, fm.elidedText(reste, Qt::ElideRight, largeur)};
}

} // namespace

// The QObject is parented to `zone`, so it is deleted with that area.
Zone_Cartes::Zone_Cartes(QWidget* zone, Etat_Page& etat, Libelles& lib)
    : QObject(zone), etat_(etat) {
    scrollbox2 = new QWidget(zone);
    scrollbox2->setObjectName(QStringLiteral("ScrollBox2"));
    Peint_Fond(scrollbox2, Fond_Ivoire);
    scrollbox2->resize(Largeur_Cartes, Hauteur_Cartes);
    carte = new Carte_Graphe(scrollbox2);
    carte->setObjectName(QStringLiteral("PanelGraphs"));
    carte->move(4, 0);
    carte->hide();

    tabconc = new Table_Dessinee(3, zone);
    tabconc->setObjectName(QStringLiteral("TabConc"));
    tabconc->setFrameShape(QFrame::NoFrame);
    tabconc->Hauteur_Lignes(Lignes_Courtes);
    // The three widths add up to 581, 16 pixels less than the table.
    tabconc->Largeurs({35, Largeur_Cartes - 35 - 57 - 16, 57});
    tabconc->resize(Largeur_Cartes, Hauteur_Cartes - 25);
    Peint_Fond(tabconc->viewport(), Fond_Ivoire);
    // One row even before any search, so the empty-list message has a cell.
    tabconc->Definit_Lignes(1);
    tabconc->Definit_Peintre(
        [this](QPainter& p, const QRect& r, int l, int c) { Peint_Conc(p, r, l, c); });
    // Row 0, column 1 of an empty list gives the message. Column 1 adds a PageRank line only when
    // field 5 parses as an integer.
    tabconc->Definit_Texte([this](int r, int c) {
        if (concurrents_.empty() && r == 0 && c == 1)
            return message_vide_;
        if (r < 0 || r >= static_cast<int>(concurrents_.size()))
            return QString();
        const Ligne_Concurrent& l = concurrents_[static_cast<size_t>(r)];
        QString t = Vers_Unicode(c == 0 ? l[0] : c == 1 ? l[1] : l[2]);
        bool ok = false;
        const int pr = l[5].trimmed().toInt(&ok);
        if (c == 1 && ok)
            t += QStringLiteral("\nPageRank : %1").arg(pr);
        return t;
    });
    // Row colours depend on `concurrent_selectionne_`, so the whole table is repainted.
    connect(tabconc, &Table_Dessinee::Ligne_Choisie, this, [this](int r) {
        concurrent_selectionne_ = r;
        tabconc->Redessine();
    });
    // A double click opens the row's URL (field 1), but only when `ouvre` is set.
    connect(tabconc, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.row() >= 0 && i.row() < static_cast<int>(concurrents_.size()) && ouvre)
            ouvre(Vers_Unicode(concurrents_[static_cast<size_t>(i.row())][1]));
    });
    tabconc->hide();
    // Each translation of the message replaces `message_vide_` and repaints. `this` is passed as
    // the receiver, which ties the callback to this object.
    lib.Enregistre(
        QStringLiteral("no search today"), {},
        [this](const QString& t) {
            message_vide_ = t;
            tabconc->Redessine();
        },
        this);

    // The buttons are built in `Boutons` order, so b[0], b[1] and b[2] match the three entries.
    std::array<TPanneau*, Boutons.size()> b{};
    for (size_t k = 0; k < Boutons.size(); ++k) {
        auto* p = new TPanneau({}, zone, TPanneau::Genre::Survol);
        p->setObjectName(QString::fromLatin1(Boutons[k].nom));
        if (Boutons[k].cle)
            lib.Bulle(p, QString::fromLatin1(Boutons[k].cle));
        else
            p->setToolTip(QString::fromLatin1(Boutons[k].bulle));
        p->setGeometry(Boutons[k].gauche, 0, 22, 22);
        b[k] = p;
    }
    switch_graph = b[0];
    multi_info = b[1];
    aff_les_pr = b[2];
    switch_graph->setImage(Images::Expand());
    multi_info->setTexte(QStringLiteral("i"));
    // These two buttons appear only with the table (see `Clic_Switch_Graph`).
    multi_info->hide();
    aff_les_pr->setTexte(QStringLiteral("PR"));
    aff_les_pr->setFont(Police_Stats(7, true));
    aff_les_pr->hide();
    connect(switch_graph, &TPanneau::clique, this, &Zone_Cartes::Clic_Switch_Graph);
    // Toggles between 19-pixel and 87-pixel rows.
    connect(multi_info, &TPanneau::clique, this, [this] {
        tabconc->Hauteur_Lignes(tabconc->Hauteur_Ligne() == Lignes_Courtes ? Lignes_Details
                                                                           : Lignes_Courtes);
    });
    // The row height is set first because the lookup callback stops asking once rows are not at
    // `Lignes_Details`.
    connect(aff_les_pr, &TPanneau::clique, this, [this] {
        tabconc->Hauteur_Lignes(Lignes_Details);
        Remplit_TabConc(true);
    });
}

void Zone_Cartes::Montre_Carte(int k, bool masque_nom, const Interrupteurs& i) {
    // A null series hides the card instead of showing stale data.
    const Serie_Mot* s = etat_.res.Carte(k);
    if (!s) {
        carte->hide();
        return;
    }
    carte->Montre(*s, etat_.trad, masque_nom, i, etat_.debut, etat_.fin);
    carte->show();
}

void Zone_Cartes::Applique(const Interrupteurs& i) {
    carte->Applique(i);
}

void Zone_Cartes::Clic_Switch_Graph() {
    // The table and its two buttons follow the same state. The icon shows whether the next click
    // expands or minimizes.
    const bool montre = !tabconc->isVisible();
    tabconc->setVisible(montre);
    multi_info->setVisible(montre);
    aff_les_pr->setVisible(montre);
    switch_graph->setImage(montre ? Images::Minimize() : Images::Expand());
    if (montre)
        Remplit_TabConc(false);
}

void Zone_Cartes::Remplit_TabConc(bool pagerank_actif) {
    // While the table is hidden, only its row count is kept in step, and `concurrents_` is left as
    // it is.
    if (!tabconc->isVisible()) {
        tabconc->Definit_Lignes(std::max<int>(1, static_cast<int>(concurrents_.size())));
        return;
    }
    // Lookups pump the window: a build started meanwhile (another keyword, another site)
    // owns the table from then on.
    const int generation = ++generation_;
    // With no current row or no `concurrence`, the table is left empty and shows the message.
    concurrents_.clear();
    // Without a `Ligne_Courante` callback, grid row 0 is used.
    const int courante = Ligne_Courante ? Ligne_Courante() : 0;
    const Ligne_Stat* l = etat_.Ligne(courante);
    if (l && concurrence) {
        // A copy: the statistics may be recomputed while a PageRank is asked.
        const QByteArray mot = (*l)[Stat_Mot];
        const QDate jour = Horloge::Aujourdhui();
        concurrents_ = Remplit_Concurrents(concurrence->Table_Conc, mot, jour);
        if (pagerank_actif && pagerank) {
            // What is known shows at once, each PageRank as soon as it arrives.
            Affiche_Concurrents();
            // The callback answers nothing, without calling `pagerank`, once a newer build has
            // started, the table is hidden, rows are back to short height, or the grid's current
            // row has changed. Otherwise, the first row with this URL and an empty field 5 gets
            // the number, and its field 6 is cleared.
            Demande_PageRank demande = [this, courante,
                                        generation](QByteArrayView url) -> std::optional<int> {
                if (generation != generation_ || !tabconc->isVisible() ||
                    tabconc->Hauteur_Ligne() != Lignes_Details ||
                    (Ligne_Courante && Ligne_Courante() != courante))
                    return std::nullopt;
                const std::optional<int> pr = pagerank(url.toByteArray());
                // Generation is checked again because `pagerank` itself may pump the window.
                if (pr && generation == generation_) {
                    for (Ligne_Concurrent& c : concurrents_)
                        if (c[1] == url && c[5].isEmpty()) {
                            c[5] = QByteArray::number(*pr);
                            c[6].clear();
                            break;
                        }
                    tabconc->Redessine();
                }
                return pr;
            };
            std::vector<Ligne_Concurrent> liste =
                Remplit_Concurrents(concurrence->Table_Conc, mot, jour, demande);
            // A newer build already owns `concurrents_`, so this list is dropped.
            if (generation != generation_)
                return;
            concurrents_ = std::move(liste);
        }
    }
    Affiche_Concurrents();
}

void Zone_Cartes::Affiche_Concurrents() {
    // Keeps the selection inside the list. An empty list gives -1, so no row shows as selected.
    concurrent_selectionne_ =
        std::min(concurrent_selectionne_, static_cast<int>(concurrents_.size()) - 1);
    tabconc->Definit_Lignes(std::max<int>(1, static_cast<int>(concurrents_.size())));
    tabconc->Redessine();
}

Zone_Cartes::Textes_Concurrent Zone_Cartes::Textes_Affiches(int ligne) const {
    Textes_Concurrent t;
    // An out-of-range row gives empty texts.
    if (ligne < 0 || ligne >= static_cast<int>(concurrents_.size()))
        return t;
    const Ligne_Concurrent& c = concurrents_[static_cast<size_t>(ligne)];
    // Titles and extracts are stored as the result page's markup; the cut applies to the
    // text a reader sees.
    t.url = Vers_Unicode(c[1]);
    t.titre = Texte_Affiche(Vers_Unicode(c[3]));
    t.lignes = Lignes_Texte_Concurrent(Texte_Affiche(Vers_Unicode(c[4])));
    return t;
}

void Zone_Cartes::Place(int haut_cartes, int haut_concurrents, int gauche) {
    // The buttons keep their x and move to the top of the cards. Raising them keeps them above the
    // table and the card window.
    scrollbox2->move(gauche, haut_cartes);
    tabconc->move(gauche, haut_concurrents);
    tabconc->raise();
    for (TPanneau* b : {switch_graph, multi_info, aff_les_pr}) {
        b->move(b->x(), haut_cartes);
        b->raise();
    }
}

void Zone_Cartes::Peint_Conc(QPainter& p, const QRect& r, int ligne, int col) const {
    // Rows past the list are painted in alternating colours: odd rows ivory, even rows pale blue.
    const bool existe = ligne >= 0 && ligne < static_cast<int>(concurrents_.size());
    // A static empty row, so `c` can always be a reference.
    static const Ligne_Concurrent vide{};
    const Ligne_Concurrent& c = existe ? concurrents_[static_cast<size_t>(ligne)] : vide;
    const Ligne_Stat* courante = etat_.Ligne(Ligne_Courante ? Ligne_Courante() : 0);
    const QByteArray position = courante ? (*courante)[Stat_Position] : QByteArray();
    p.fillRect(r,
               Vers_QColor(existe ? Couleur_Concurrent(ligne, c, position, concurrent_selectionne_)
                                  : (ligne % 2 ? Fond_Ivoire : Fond_Bleu_Pale)));
    if (!existe) {
        // An empty list says why rather than showing an empty row.
        if (ligne == 0 && col == 1 && concurrents_.empty() && !message_vide_.isEmpty()) {
            p.save();
            p.setClipRect(r);
            p.setFont(Police_Stats(9));
            p.setPen(Vers_QColor(Texte_Titre_Concurrent));
            p.drawText(r.adjusted(7, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, message_vide_);
            p.restore();
        }
        return;
    }
    if (col == 2) {
        // Column 2 holds only the drawn evolution.
        Dessine_Contenu(p, r, Evolution_Concurrent(c));
        return;
    }
    p.save();
    p.setClipRect(r);
    const int x = r.left();
    const int T = r.top();
    // A 4000 × 40 rectangle with a single-line flag keeps text from wrapping; the clip rectangle
    // cuts it at the cell edge.
    auto texte = [&p](int px, int py, const QString& s) {
        p.drawText(QRect(px, py, 4000, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
    };
    if (col == 0) {
        p.setFont(Police_Stats(9));
        p.setPen(Vers_QColor(Texte_Titre_Concurrent));
        texte(x + 7, T + 2, Vers_Unicode(c[0]));
    } else {
        QFont f = Police_Stats(10);
        f.setUnderline(true);
        p.setFont(f);
        p.setPen(Vers_QColor(Texte_Lien_Concurrent));
        const Textes_Concurrent t = Textes_Affiches(ligne);
        texte(x + 7, T + 1, t.url);
        p.setFont(Police_Stats(9));
        p.setPen(Vers_QColor(Texte_Noir));
        texte(x + 7, T + 21, t.titre);
        p.setFont(Police_Stats(8));
        // Takes 7-pixel margins on both sides of the cell.
        const QStringList lignes = Dans_La_Largeur(t.lignes, p.fontMetrics(), r.width() - 14);
        int base = T + 39;
        // One extract line puts the PageRank band at T + 59, two lines put it at T + 72, and no
        // lines leave it at T + 39.
        if (lignes.size() == 1) {
            texte(x + 7, T + 39, lignes[0]);
            base = T + 59;
        } else if (lignes.size() >= 2) {
            texte(x + 7, T + 38, lignes[0]);
            texte(x + 7, T + 52, lignes[1]);
            base = T + 72;
        }
        bool ok = false;
        const int pr = c[5].trimmed().toInt(&ok);
        if (ok) {
            // The number at x + 66, or after the label when the face is wider than Arial.
            const QString libelle = QStringLiteral("PageRank : ");
            // For example, with a label 50 pixels wide, x + 9 + 50 + 1 = x + 60 is less than x +
            // 66, so the number goes at x + 66.
            const int xn = std::max(x + 66, x + 9 + p.fontMetrics().horizontalAdvance(libelle) + 1);
            p.setFont(Police_Stats(8, true));
            const QString nombre = QString::number(pr);
            const int fin = xn + p.fontMetrics().horizontalAdvance(nombre) + 4;
            // The band is at least 80 pixels wide and is filled before the number and the label
            // are drawn over it.
            p.fillRect(QRect(x + 9, base, std::max(80, fin - x - 9), 14),
                       Vers_QColor(Couleur_Selection));
            texte(xn, base, nombre);
            p.setFont(Police_Stats(8));
            texte(x + 9, base, libelle);
        }
    }
    p.restore();
}

} // namespace vantrel
