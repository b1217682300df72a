/*
 * Builds a page's widgets from a table of Controle rows, one row at a time in table order, so a
 * parent row must come before its children. Each row's kind picks a factory. The new widget is
 * named and stored in w_, which starts with the root widgets, so later rows can stand in it and
 * operator[] can find it. The row's text goes through a setter chosen by the kind; with a key, the
 * setter is handed to Libelles, otherwise the French text is set once. Placement then follows the
 * row and its parent: an explicit rectangle, a grid cell, or a stacking layout, either directly or
 * on a shared horizontal line.
 */
#include "ui/Controles.h"

#include "ui/TCase.h"
#include "vues/Couleurs.h"
#include "vues/Libelles.h"
#include "vues/TPanneau.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <vector>

namespace vantrel {

namespace {

using G = Genre_Controle;

// The kinds that hold other rows.
QWidget* cree_conteneur(G genre, QWidget* parent) {
    // Only Groupe, Colonne and Grille get a layout here. Zone and Cadre have none, so their
    // children are placed only by a row's place rectangle.
    switch (genre) {
    case G::Groupe: {
        auto* g = new QGroupBox(parent);
        new QVBoxLayout(g);
        return g;
    }
    case G::Colonne: {
        auto* w = new QWidget(parent);
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        return w;
    }
    case G::Grille: {
        auto* w = new QWidget(parent);
        auto* l = new QGridLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        return w;
    }
    case G::Defile: {
        auto* d = new QScrollArea(parent);
        d->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return d;
    }
    case G::Cadre: {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::StyledPanel);
        return f;
    }
    default:
        return new QWidget(parent); // Zone
    }
}

// The kinds that take a click.
QWidget* cree_commande(G genre, QWidget* parent) {
    switch (genre) {
    case G::Case:
        return new TCase(parent);
    case G::Commande: {
        auto* p = new TPanneau(QString(), parent);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, Fond_Commande);
        p->setPalette(pal);
        return p;
    }
    case G::Fleche_Haut:
    case G::Fleche_Bas: {
        auto* b = new QToolButton(parent);
        b->setArrowType(genre == G::Fleche_Haut ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        return b;
    }
    case G::Bouton:
        return new QToolButton(parent);
    default:
        // Image and Panneau both land here, as hover-framed panels.
        return new TPanneau(QString(), parent, TPanneau::Genre::Survol); // Image, Panneau
    }
}

QWidget* cree_libelle(G genre, QWidget* parent) {
    auto* l = new QLabel(parent);
    // Only Lien keeps its text on one line; Note is the wrapped grey variant.
    l->setWordWrap(genre != G::Lien);
    if (genre == G::Note)
        l->setStyleSheet(QStringLiteral("color: rgb(90,90,90)"));
    if (genre == G::Lien) {
        l->setCursor(Qt::PointingHandCursor);
        l->setStyleSheet(QStringLiteral("color: rgb(0,0,200); text-decoration: underline"));
    }
    return l;
}

// The kinds that take or show a value.
QWidget* cree_saisie(G genre, QWidget* parent) {
    switch (genre) {
    case G::Liste:
        return new QComboBox(parent);
    case G::Memo:
        return new QPlainTextEdit(parent);
    case G::Curseur: {
        auto* s = new QSlider(Qt::Horizontal, parent);
        // A page step of 1 makes a page click move the slider by one tick.
        s->setPageStep(1);
        s->setTickPosition(QSlider::TicksBelow);
        return s;
    }
    case G::Jauge:
        return new QProgressBar(parent);
    default: { // Saisie, Mot_De_Passe
        auto* e = new QLineEdit(parent);
        if (genre == G::Mot_De_Passe)
            e->setEchoMode(QLineEdit::Password);
        return e;
    }
    }
}

// Every enumerator is listed, so the fallback widget below is reached only for a value outside the
// enum.
QWidget* cree(const Controle& c, QWidget* parent) {
    switch (c.genre) {
    case G::Groupe:
    case G::Colonne:
    case G::Grille:
    case G::Zone:
    case G::Defile:
    case G::Cadre:
        return cree_conteneur(c.genre, parent);
    case G::Case:
    case G::Commande:
    case G::Image:
    case G::Panneau:
    case G::Fleche_Haut:
    case G::Fleche_Bas:
    case G::Bouton:
        return cree_commande(c.genre, parent);
    case G::Libelle:
    case G::Note:
    case G::Lien:
        return cree_libelle(c.genre, parent);
    case G::Saisie:
    case G::Mot_De_Passe:
    case G::Liste:
    case G::Memo:
    case G::Curseur:
    case G::Jauge:
        return cree_saisie(c.genre, parent);
    }
    return new QWidget(parent);
}

// Where a row's text goes; null for kinds without one.
std::function<void(const QString&)> legende(G genre, QWidget* w) {
    switch (genre) {
    case G::Groupe:
        return [g = static_cast<QGroupBox*>(w)](const QString& t) { g->setTitle(t); };
    case G::Case:
    case G::Bouton:
        return [b = static_cast<QAbstractButton*>(w)](const QString& t) { b->setText(t); };
    case G::Commande:
    case G::Panneau:
        return [p = static_cast<TPanneau*>(w)](const QString& t) { p->setTexte(t); };
    case G::Image:
        return [w](const QString& t) { w->setToolTip(t); };
    case G::Libelle:
    case G::Note:
    case G::Lien:
        return [l = static_cast<QLabel*>(w)](const QString& t) { l->setText(t); };
    case G::Saisie:
    case G::Mot_De_Passe:
        return [e = static_cast<QLineEdit*>(w)](const QString& t) { e->setPlaceholderText(t); };
    case G::Memo:
        return
            [e = static_cast<QPlainTextEdit*>(w)](const QString& t) { e->setPlaceholderText(t); };
    default:
        return {};
    }
}

} // namespace

Controles::Controles(std::span<const Controle> lignes, Libelles& textes,
                     std::initializer_list<QWidget*> racines) {
    // Roots are keyed by objectName, so a root must carry the name that rows give as their parent.
    for (QWidget* r : racines)
        w_.insert(r->objectName(), r);
    // Key example: rows with parent "Options" and ligne 2 share "Options/2" and so stand on the
    // same horizontal line.
    QHash<QString, QHBoxLayout*> rangs; // parent name and line -> the line's layout
    std::vector<QVBoxLayout*> colonnes;
    for (const Controle& c : lignes) {
        const QString nom = QString::fromLatin1(c.nom);
        QWidget* parent = w_.value(QString::fromLatin1(c.parent));
        // The parent must be an earlier row or a root; otherwise the table is rejected.
        if (!parent)
            throw Table_Controles_Fausse(std::string("unknown parent of ") + c.nom);
        if (w_.contains(nom))
            throw Table_Controles_Fausse(std::string("name used twice: ") + c.nom);
        QWidget* w = cree(c, parent);
        w->setObjectName(nom);
        w_.insert(nom, w);
        // Columns are collected so a trailing stretch can be added only after all their rows are
        // in.
        if (c.genre == G::Colonne)
            colonnes.push_back(static_cast<QVBoxLayout*>(w->layout()));

        // With a key, Libelles gets the setter, the widget and the French default. Without one,
        // the French text is set once, and an empty text is skipped.
        if (const auto pose = legende(c.genre, w)) {
            const QString francais = QString::fromUtf8(c.francais);
            if (c.cle)
                textes.Enregistre(QString::fromLatin1(c.cle), francais, pose, w);
            else if (!francais.isEmpty())
                pose(francais);
        }

        // A rectangle wins over any layout: the widget is placed there, labels stop wrapping, and
        // the Commande sizing and layout handling below are skipped.
        if (!c.place.isNull()) {
            w->setGeometry(c.place);
            if (auto* l = qobject_cast<QLabel*>(w))
                l->setWordWrap(false);
            continue;
        }
        if (c.genre == G::Commande) {
            w->setFixedHeight(26);
            w->setMinimumWidth(120);
            w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        }
        if (auto* grille = qobject_cast<QGridLayout*>(parent->layout())) {
            // etendue is the number of columns the widget spans from (ligne, colonne).
            grille->addWidget(w, c.ligne, c.colonne, 1, c.etendue);
        } else if (auto* pile = qobject_cast<QBoxLayout*>(parent->layout())) {
            // A negative ligne stacks the widget on its own below the earlier ones.
            if (c.ligne < 0) {
                pile->addWidget(w);
                continue;
            }
            const QString cle =
                QString::fromLatin1(c.parent) + QLatin1Char('/') + QString::number(c.ligne);
            QHBoxLayout* rang = rangs.value(cle);
            if (!rang) {
                rang = new QHBoxLayout;
                // Each new line starts with only a stretch; widgets are inserted before it. With A
                // then B, the line reads [A, B, stretch], so its widgets stay left-aligned in
                // table order.
                rang->addStretch();
                pile->addLayout(rang);
                rangs.insert(cle, rang);
            }
            rang->insertWidget(rang->count() - 1, w);
        }
    }
    // Columns keep their rows at the top.
    for (QVBoxLayout* l : colonnes)
        l->addStretch();
}

// A name missing from the table throws Table_Controles_Fausse instead of returning null.
QWidget* Controles::operator[](const char* nom) const {
    QWidget* w = w_.value(QString::fromLatin1(nom));
    if (!w)
        throw Table_Controles_Fausse(std::string("no control named ") + nom);
    return w;
}

} // namespace vantrel
