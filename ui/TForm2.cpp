/*
 * Shows a fixed-size, frameless splash with the program name, its version, a status line and a
 * progress bar that moves on its own. Each timer tick adds 4 to a counter that tic, Progres and
 * Progres_Min all share. Progres_Min only ever raises it. Doubling or halving the interval changes
 * the pace, so creation steps can push the bar ahead or slow it down while it runs.
 */
#include "ui/TForm2.h"

#include "ui/Version.h"
#include "vues/Couleurs.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace vantrel {

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form2"));
    setFixedSize(485, 304);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Vers_QColor(Fond_Titres_Grille));
    setPalette(p);

    auto* nom = new QLabel(QStringLiteral("Vantrel"), this);
    QFont f = nom->font();
    f.setPointSize(34);
    f.setBold(true);
    nom->setFont(f);
    nom->setStyleSheet(QStringLiteral("color: rgb(0,0,79)"));
    nom->setGeometry(30, 50, 425, 70);
    nom->setAlignment(Qt::AlignCenter);

    auto* sous = new QLabel(QStringLiteral("Keyword rank tracker"), this);
    sous->setGeometry(30, 120, 425, 24);
    sous->setAlignment(Qt::AlignCenter);
    sous->setStyleSheet(QStringLiteral("color: rgb(60,60,90)"));

    auto* version = new QLabel(QStringLiteral("version ") + Version_Texte, this);
    version->setGeometry(30, 150, 425, 20);
    version->setAlignment(Qt::AlignCenter);

    loading = new QLabel(QStringLiteral("software initialization"), this);
    loading->setGeometry(30, 232, 425, 20);

    CGauge1 = new QProgressBar(this);
    CGauge1->setGeometry(30, 256, 425, 16);
    // The bar's maximum is 200, but the counter goes further; Progres clamps only the shown value.
    CGauge1->setRange(0, 200);
    CGauge1->setValue(4);
    CGauge1->setTextVisible(false);

    // At 60 ms per tick and +4 each, the bar goes from 4 to 200 in 49 ticks, about 2.9 s, unless
    // the pace is changed.
    Timer1.setInterval(60);
    connect(&Timer1, &QTimer::timeout, this, &TForm2::tic);
    Timer1.start();

    if (const QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TForm2::tic() {
    Progres(progres_ + 4);
    // The timer stops only once the counter passes 240, so the bar stays full for several more
    // ticks after reaching 200.
    if (progres_ > 240)
        Timer1.stop();
}

void TForm2::Progres(int p) {
    progres_ = p;
    CGauge1->setValue(std::min(p, CGauge1->maximum()));
}

void TForm2::Progres_Min(int p) {
    if (progres_ < p)
        Progres(p);
}

void TForm2::Texte(const QString& t) {
    loading->setText(t);
    // repaint paints at once, so the new text shows even while creation keeps the event loop busy.
    loading->repaint();
}

void TForm2::Double_Intervalle() {
    Timer1.setInterval(Timer1.interval() * 2);
}

void TForm2::Divise_Intervalle() {
    // Halving stops at 1 ms: an interval of 1 would otherwise become 0.
    Timer1.setInterval(std::max(1, Timer1.interval() / 2));
}

} // namespace vantrel
