#pragma once
// Under the grid: the window onto the graph cards (`ScrollBox2` with `PanelGraphs`), the
// competitor table `TabConc` that `Switch_graph` shows over it, and the "Details" and
// "PageRanks" buttons of that table.
#include "stats/Cartes.h"
#include "stats/Tables_Resume.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QRect;
class QWidget;

namespace vantrel {

class Carte_Graphe;
class Libelles;
class TPanneau;
class Table_Dessinee;
class c_Concurrence;
struct Etat_Page;

class Zone_Cartes : public QObject {
    Q_OBJECT
public:
    // Built inside the statistics area `zone`.
    Zone_Cartes(QWidget* zone, Etat_Page& etat, Libelles& lib);

    QWidget* scrollbox2 = nullptr;
    Carte_Graphe* carte = nullptr;
    Table_Dessinee* tabconc = nullptr;
    TPanneau* switch_graph = nullptr;
    TPanneau* multi_info = nullptr;
    TPanneau* aff_les_pr = nullptr;

    // Where the competitors come from, which grid row is current, how a PageRank is
    // fetched (none: the "PageRanks" command only shows the details) and how a page is opened.
    c_Concurrence* concurrence = nullptr;
    std::function<int()> Ligne_Courante;
    std::function<std::optional<int>(const QByteArray& url)> pagerank;
    std::function<void(const QString& adresse)> ouvre;

    // Shows card k (hides the card when there is none).
    void Montre_Carte(int k, bool masque_nom, const Interrupteurs& i);
    void Applique(const Interrupteurs& i);
    // `Remplit_Concurrents` for the keyword of the grid's current row, into `TabConc`.
    void Remplit_TabConc(bool pagerank_actif);
    // Forgets the competitors of the previous computation.
    void Oublie_Concurrents() { concurrents_.clear(); }
    void Clic_Switch_Graph();
    // What row `ligne` of `TabConc` shows: the URL, the title and the lines of the text
    // under it, as text (the stored markup drawn as a reader sees it).
    struct Textes_Concurrent {
        QString url;
        QString titre;
        QStringList lignes;
    };
    Textes_Concurrent Textes_Affiches(int ligne) const;
    // `resize_courbe`: tops of the cards and of the competitor table, left of the grid.
    void Place(int haut_cartes, int haut_concurrents, int gauche);

private:
    void Peint_Conc(QPainter& p, const QRect& r, int ligne, int col) const;
    void Affiche_Concurrents();

    Etat_Page& etat_;
    std::vector<Ligne_Concurrent> concurrents_;
    int concurrent_selectionne_ = -1;
    int generation_ = 0;
    QString message_vide_;
};

} // namespace vantrel
