/*
 * Shows a floating frame for a grid row: the current and previous URLs, each with a small curve in
 * its colour, and a marker picture. Panneau_Url supplies the texts and marker, and Place_Panneau
 * the position and width. Montre refreshes the contents only when the row changes but moves the
 * frame on every call.
 */
#include "vues/Panneau_Lien.h"

#include "stats/Grille.h"
#include "vues/Dessin_Stats.h"

#include <QLabel>
#include <QPainter>

namespace vantrel {

namespace {

QPixmap Mini_Courbe(Couleur c) {
    // A 22x12 transparent picture with a fixed five-point zigzag drawn in colour c with a 2 px
    // pen.
    QPixmap p(22, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Vers_QColor(c), 2));
    const QPointF pts[] = {{1, 9}, {6, 4}, {11, 7}, {16, 2}, {21, 5}};
    g.drawPolyline(pts, 5);
    return p;
}

QLabel* Courbe(QWidget* parent, const char* nom, Couleur c) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setPixmap(Mini_Courbe(c));
    l->adjustSize();
    return l;
}

// Plain text at x 24, right of the marker, at the row y given.
QLabel* Texte(QWidget* parent, const char* nom, Couleur c, int y) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setFont(Police_Stats(8));
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Vers_QColor(c));
    l->setPalette(pal);
    l->move(24, y);
    return l;
}

} // namespace

Panneau_Lien::Panneau_Lien(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelLink"));
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("QFrame#PanelLink { background-color: %1; border: 1px solid "
                                 "#9aaabb; }")
                      .arg(Vers_QColor(Fond_Panneau).name()));
    // Never takes the mouse, so that the grid under it keeps reporting moves.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    lablasturl_ = Texte(this, "Lablasturl", Url_Actuelle, 5);
    laprevurl_ = Texte(this, "Laprevurl", Url_Precedente, 22);
    minicourbeV_ = Courbe(this, "minicourbeV", Url_Actuelle);
    minicourbeR_ = Courbe(this, "minicourbeR", Url_Precedente);
    marqueur_ = new QLabel(this);
    // The marker sits at the top left, before the text lines.
    marqueur_->move(6, 6);
    hide();
}

void Panneau_Lien::Montre(const Ligne_Stat& l, int ligne, int x, int y, int gauche_stats,
                          const Traduction& t) {
    const Textes_Panneau_Url tx = Panneau_Url(l, t);
    // Within the same row only the placement is redone, so mouse moves along a row do not reset
    // the labels or the picture.
    if (ligne != ligne_) {
        lablasturl_->setText(tx.actuel);
        laprevurl_->setText(tx.precedent);
        minicourbeR_->setVisible(tx.montre_courbe_r);
        if (const QPixmap* im = Image_De(tx.marqueur))
            marqueur_->setPixmap(*im);
        else
            marqueur_->clear();
        marqueur_->adjustSize();
        ligne_ = ligne;
    }
    const Place_Panneau_Url p = Place_Panneau(tx, x, y, gauche_stats, minicourbeV_->width());
    // 26 px for the current URL alone, 42 px when there is a previous one.
    const int hauteur = tx.precedent.isEmpty() ? 26 : 42;
    setGeometry(p.gauche, p.haut, p.largeur, hauteur);
    for (QLabel* e : {lablasturl_, laprevurl_})
        e->resize(p.largeur - 24 - minicourbeV_->width() - 8, 16);
    // The curves stand at y 7 and 24, next to the text lines at 5 and 22.
    minicourbeV_->move(p.gauche_courbes, 7);
    minicourbeR_->move(p.gauche_courbes, 24);
    show();
    // Raised so that it shows over the grid and the cards.
    raise();
}

} // namespace vantrel
