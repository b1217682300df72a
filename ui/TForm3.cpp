/*
 * Draws a help picture of a browser window whose address bar holds a report address with the
 * profile number highlighted. An arrow runs from that number down to a caption that repeats it,
 * with an explanation line below. The window shows the picture in a label of the same 928 by 390
 * size. The constructor draws it with no explanation, and Explication redraws it with the given
 * text.
 */
#include "ui/TForm3.h"

#include "vues/Couleurs.h"

#include <QLabel>
#include <QPainter>

namespace vantrel {

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Form3"));
    setFixedSize(928, 390);
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 928, 390);
    Image1->setPixmap(Image_Aide(QString()));
}

void TForm3::Explication(const QString& texte) {
    Image1->setPixmap(Image_Aide(texte));
}

QPixmap TForm3::Image_Aide(const QString& explication) {
    QPixmap p(928, 390);
    p.fill(Fond_Aide);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QFont f = g.font();

    // A browser window showing an analytics report address.
    g.setPen(Bord_Aide);
    g.setBrush(Qt::white);
    g.drawRoundedRect(QRectF(30, 30, 868, 250), 6, 6);
    g.setBrush(Barre_Aide);
    g.drawRoundedRect(QRectF(30, 30, 868, 44), 6, 6);
    g.setBrush(Qt::white);
    g.drawRoundedRect(QRectF(50, 40, 828, 24), 4, 4);
    f.setPointSize(11);
    g.setFont(f);
    const QString avant = QStringLiteral("https://analytics.example/reporting/dashboard?id=");
    const QString numero = QStringLiteral("87654321");
    const QString apres = QStringLiteral("&pdr=20240101-20240131");
    g.setPen(Adresse_Aide);
    const int x0 = 60;
    g.drawText(x0, 57, avant);
    // The address is drawn in three pieces so the number can be measured: x1 is where the first
    // piece ends and l is the number's width. The highlight, the bold number, the arrow and the
    // last piece are all placed from these two values.
    const int x1 = x0 + g.fontMetrics().horizontalAdvance(avant);
    const int l = g.fontMetrics().horizontalAdvance(numero);
    g.setPen(Qt::NoPen);
    g.setBrush(Surligne_Aide);
    // The highlight extends 2 pixels past the number on each side, hence x1 - 2 and l + 4.
    g.drawRect(QRectF(x1 - 2, 43, l + 4, 19));
    g.setPen(Bleu_Nuit);
    QFont gras = f;
    gras.setBold(true);
    g.setFont(gras);
    g.drawText(x1, 57, numero);
    g.setFont(f);
    g.setPen(Adresse_Aide);
    g.drawText(x1 + l, 57, apres);

    // Faint report content.
    g.setPen(Qt::NoPen);
    g.setBrush(Contenu_Aide);
    for (int i = 0; i < 5; ++i)
        g.drawRect(QRectF(60, 100 + i * 34, 380 - i * 40, 18));
    g.setBrush(Graphe_Aide);
    g.drawRect(QRectF(520, 100, 340, 150));

    // The arrow from the number to the field it goes into.
    g.setPen(QPen(Fleche_Aide, 3, Qt::SolidLine, Qt::RoundCap));
    // The arrow starts just under the address field, at the middle of the number, and ends at y
    // 318, above the caption row at 322. The head's tip is exactly b.
    const QPointF a(x1 + l / 2.0, 66), b(x1 + l / 2.0, 318);
    g.drawLine(a, b);
    g.setBrush(Fleche_Aide);
    g.drawPolygon(QPolygonF() << QPointF(b.x() - 8, b.y() - 12) << QPointF(b.x() + 8, b.y() - 12)
                              << QPointF(b.x(), b.y()));

    g.setPen(Titre_Aide);
    g.drawText(QRectF(30, 322, 868, 24), Qt::AlignHCenter,
               QStringLiteral("Id Analytics : ") + numero);
    f.setPointSize(10);
    g.setFont(f);
    g.setPen(Explication_Aide);
    g.drawText(QRectF(30, 350, 868, 24), Qt::AlignHCenter, explication);
    return p;
}

} // namespace vantrel
