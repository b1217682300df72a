/*
 * Builds and maintains one row of controls per keyword matching a site pattern, then a trailing
 * empty row for a new keyword. Each row has an edit box, a depth slider and two labels, placed at
 * fixed pixel offsets one row height apart. Construit_Editeur deletes every row and rebuilds from
 * C_MotClef. Edits and slider moves are traced back to their row through ligne_de, forwarded to
 * C_MotClef, and answered by retagging, adding or removing rows; Modifie follows each accepted
 * change. retaille keeps the widget's height equal to the row count times the row height.
 */
#include "ui/Editeur_MotsClefs.h"

#include "platform/Pompe.h"
#include "stats/Positions_Site.h"
#include "store/C_MotClef.h"
#include "store/Garde.h"
#include "store/Recherche.h"
#include "store/Texte.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

namespace vantrel {

namespace {
// Pixel height of one row: a row's top is this times its index, and the widget's height is this
// times the row count.
constexpr int Hauteur_Ligne = 25;
// Slider index of the trailing new-keyword line, set again whenever a line becomes the trailing
// one.
constexpr int Index_Nouveau = 3;
} // namespace

Editeur_MotsClefs::Editeur_MotsClefs(C_MotClef& mots, const Recherche& historique, QWidget* parent)
    : QWidget(parent), mots_(mots), historique_(historique) {
    setObjectName(QStringLiteral("Panel_mot_clef"));
    setMinimumWidth(640);
    resize(640, Hauteur_Ligne);
}

// 0 shows "-", values up to 1000 show the number, and larger ones show ">1000"; for example 1500
// gives ">1000".
QString Editeur_MotsClefs::Texte_Position(int position) {
    if (position == 0)
        return QStringLiteral("-");
    if (position <= 1000)
        return QString::number(position);
    return QStringLiteral(">1000");
}

// Deletes the controls at once, unlike the deleteLater path in texte_change; afterwards Nb_Lignes
// is 0.
void Editeur_MotsClefs::Detruit() {
    for (Ligne_Editeur& l : lignes_) {
        delete l.edit;
        delete l.curseur;
        delete l.profondeur;
        delete l.position;
    }
    lignes_.clear();
}

void Editeur_MotsClefs::Construit_Editeur(const QByteArray& motif) {
    Detruit();
    motif_ = motif;
    // Counts every row scanned, matching or not, and stays 0 for an empty pattern.
    nb_vus_ = 0;
    // Not painted while lines are added: one layout pass instead of one per control.
    setUpdatesEnabled(false);
    // The guard turns painting back on however the build leaves this scope.
    const A_La_Sortie repeint([this] { setUpdatesEnabled(true); });
    if (!motif.isEmpty()) {
        // Positions are computed once for the pattern and then looked up per keyword by its
        // column-0 cell.
        const Positions_Site positions(historique_, motif);
        for (int i = 0; i < mots_.Nombre(); ++i) {
            // Events are pumped at rows 500, 1500, 2500 and so on, so a large table does not
            // freeze the window during the scan.
            if (i % 1000 == 500)
                Pompe::Traite();
            ++nb_vus_;
            // Only rows whose column 1 equals the pattern, ignoring case, get a line; column 2
            // gives the slider index, defaulting to 0.
            if (!Egal_Sans_Casse(mots_.Cellule(i, 1), motif))
                continue;
            ajoute_ligne(i, mots_.Lit(i, 0), Vers_Entier(mots_.Cellule(i, 2), 0),
                         positions.Derniere(mots_.Cellule(i, 0)));
        }
    }
    // The trailing line is tagged with the row count, one past the last row, and its position 0
    // shows "-".
    ajoute_ligne(mots_.Nombre(), {}, Index_Nouveau, 0);
}

void Editeur_MotsClefs::Rafraichit_Positions() {
    if (motif_.isEmpty())
        return;
    const Positions_Site positions(historique_, motif_);
    // The trailing new-keyword line has no keyword yet.
    for (int l = 0; l + 1 < Nb_Lignes(); ++l) {
        const Ligne_Editeur& e = lignes_[static_cast<size_t>(l)];
        e.position->setText(Texte_Position(positions.Derniere(mots_.Cellule(e.mot, 0))));
    }
}

void Editeur_MotsClefs::ajoute_ligne(int mot, const QByteArray& texte, int index, int position) {
    // New lines go below the existing ones: with 3 lines already present, top is 75.
    const int top = Hauteur_Ligne * Nb_Lignes();
    Ligne_Editeur l;
    l.mot = mot;

    l.curseur = new QSlider(Qt::Horizontal, this);
    l.curseur->setGeometry(275, top, 200, Hauteur_Ligne - 2);
    l.curseur->setRange(0, 8);
    l.curseur->setPageStep(1);
    l.curseur->setTickPosition(QSlider::TicksBelow);
    l.curseur->setValue(index);
    // ClickFocus keeps the slider out of the Tab chain, so Tab moves between edit boxes.
    l.curseur->setFocusPolicy(Qt::ClickFocus);

    QFont f = font();
    f.setPointSize(10);
    l.profondeur = new QLabel(QString::number(Profondeur(index)), this);
    l.profondeur->setGeometry(500, top + 2, 50, Hauteur_Ligne - 4);
    l.profondeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l.profondeur->setFont(f);

    l.position = new QLabel(Texte_Position(position), this);
    l.position->setGeometry(580, top + 2, 50, Hauteur_Ligne - 4);
    l.position->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l.position->setFont(f);

    l.edit = new QLineEdit(Vers_Unicode(texte), this);
    l.edit->setGeometry(0, top, 255, Hauteur_Ligne - 2);

    // The lambdas capture the control pointer, not an index, because indexes shift when lines are
    // removed; ligne_de finds the current index when the signal fires. textEdited fires only for
    // user edits, not for setText.
    connect(l.edit, &QLineEdit::textEdited, this, [this, e = l.edit] { texte_change(e); });
    connect(l.curseur, &QSlider::valueChanged, this,
            [this, s = l.curseur](int x) { curseur_change(s, x); });
    // Children added to a widget that is already visible are not shown automatically.
    for (QWidget* w : {static_cast<QWidget*>(l.edit), static_cast<QWidget*>(l.curseur),
                       static_cast<QWidget*>(l.profondeur), static_cast<QWidget*>(l.position)})
        w->show();
    lignes_.push_back(l);
    retaille();
}

void Editeur_MotsClefs::retaille() {
    // The widget keeps at least one row's height, and its minimum height is pinned to the new
    // height.
    resize(width(), Hauteur_Ligne * std::max(1, Nb_Lignes()));
    setMinimumHeight(height());
}

// Returns -1 for a control no longer in lignes_.
int Editeur_MotsClefs::ligne_de(const QObject* c) const {
    for (int i = Nb_Lignes() - 1; i >= 0; --i) {
        const Ligne_Editeur& l = lignes_[static_cast<size_t>(i)];
        if (l.edit == c || l.curseur == c)
            return i;
    }
    return -1;
}

int Editeur_MotsClefs::Ligne_Du_Mot(int mot) const {
    for (int i = 0; i < Nb_Lignes(); ++i)
        if (lignes_[static_cast<size_t>(i)].mot == mot)
            return i;
    return -1;
}

// The label is set here; setValue then goes through curseur_change, which stores the index. An
// unchanged value emits no signal, so nothing is stored.
void Editeur_MotsClefs::Place_Curseur(int mot, int index) {
    const int l = Ligne_Du_Mot(mot);
    if (l < 0)
        return;
    const Ligne_Editeur& e = lignes_[static_cast<size_t>(l)];
    e.profondeur->setText(QString::number(Profondeur(index)));
    e.curseur->setValue(index);
}

void Editeur_MotsClefs::curseur_change(QSlider* s, int index) {
    const int l = ligne_de(s);
    if (l < 0)
        return;
    const Ligne_Editeur& e = lignes_[static_cast<size_t>(l)];
    // If the table refuses the index, the label keeps its old depth and Modifie is not emitted.
    if (!mots_.Curseur_Change(e.mot, index))
        return;
    e.profondeur->setText(QString::number(Profondeur(index)));
    emit Modifie();
}

void Editeur_MotsClefs::texte_change(QLineEdit* edit) {
    const int l = ligne_de(edit);
    if (l < 0)
        return;
    const int t = lignes_[static_cast<size_t>(l)].mot;
    const QByteArray s = Vers_Ansi(edit->text());
    switch (mots_.Texte_Change(t, s, motif_)) {
    // A refused text is cleared from the box, and Modifie is skipped.
    case C_MotClef::Effet_Texte::Refuse:
        edit->clear();
        emit Adresse_Manquante();
        return;
    case C_MotClef::Effet_Texte::Dernier_Efface: {
        // The emptied line becomes the trailing line: its tag follows, so that typing
        // there again appends a row instead of writing into the emptied one.
        Ligne_Editeur fin = lignes_.back();
        lignes_.pop_back();
        // The old trailing line may be the one holding the focus: delete it later.
        for (QWidget* w :
             {static_cast<QWidget*>(fin.edit), static_cast<QWidget*>(fin.curseur),
              static_cast<QWidget*>(fin.profondeur), static_cast<QWidget*>(fin.position)}) {
            w->hide();
            w->deleteLater();
        }
        Ligne_Editeur& nouvelle = lignes_.back();
        // The table has lost a row, so the new trailing tag is the new count: with 4 rows left,
        // the tag becomes 4.
        nouvelle.mot = mots_.Nombre();
        {
            // Blocking signals keeps this reset from reaching curseur_change and storing a depth
            // under the row-count tag.
            const QSignalBlocker b(nouvelle.curseur);
            nouvelle.curseur->setValue(Index_Nouveau);
        }
        nouvelle.profondeur->setText(QString::number(Profondeur(Index_Nouveau)));
        nouvelle.position->setText(Texte_Position(0));
        retaille();
        // Focus goes to the end of the text in the line just above the trailing one, if there is
        // such a line.
        if (Nb_Lignes() >= 2) {
            QLineEdit* avant = lignes_[static_cast<size_t>(Nb_Lignes() - 2)].edit;
            avant->setFocus();
            avant->setCursorPosition(static_cast<int>(avant->text().size()));
        }
        break;
    }
    case C_MotClef::Effet_Texte::Ajoute:
        // The text typed in the trailing line became the last row, so the line takes that row's
        // index and a fresh trailing line is added.
        lignes_.back().mot = mots_.Nombre() - 1;
        ajoute_ligne(mots_.Nombre(), {}, Index_Nouveau, 0);
        if (Nb_Lignes() > 10 && boite_)
            boite_->verticalScrollBar()->setValue(Hauteur_Ligne * Nb_Lignes() - 250);
        break;
    case C_MotClef::Effet_Texte::Remplace:
        break;
    }
    emit Modifie();
}

} // namespace vantrel
