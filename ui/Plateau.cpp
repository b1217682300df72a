/*
 * Builds the tray icon, its menu and the window's hide and show behaviour around one window. The
 * six pictures are drawn once and cached: five magnifier positions and the end tick. The Animation
 * timer steps through 0 to 4 every 250 ms while a search runs. An event filter on the window sends
 * it to the tray when it is minimised. Every call that needs a real tray checks Disponible()
 * first, so the icon's picture, hint and balloon text are still recorded without one.
 */
#include "ui/Plateau.h"
#include "vues/Couleurs.h"
#include "vues/Images.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vantrel {

namespace {

// The program's picture: a page of bars; while searching, a magnifier goes round it (0 to
// 4); at the end of a run, a green tick (5).
QIcon image_icone(int n) {
    // Each picture is a 32 by 32 drawing: the page of bars first, then either the tick or the
    // magnifier over it.
    return QIcon(Dessine(32, 32, [n](QPainter& g) {
        Page_De_Barres(g, QRectF(4, 2, 22, 28), 8, 26, 7, 5);
        if (n == Plateau::Image_Fin) {
            g.setPen(QPen(Vert_Franc, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            g.drawPolyline(QPolygonF{QPointF(15, 22), QPointF(21, 28), QPointF(30, 14)});
            return;
        }
        // Picture n puts the magnifier n fifths of a turn round a circle of radius 7 about (16,
        // 16). For example, n = 0 gives (23, 16) and n = 1 gives about (18.2, 22.7).
        const double a = 2 * std::numbers::pi * n / 5;
        const QPointF c(16 + 7 * std::cos(a), 16 + 7 * std::sin(a));
        QColor verre = Bleu_Verre;
        verre.setAlpha(200);
        g.setPen(QPen(Bleu_Nuit, 2.5));
        g.setBrush(verre);
        g.drawEllipse(c, 6, 6);
        g.setPen(QPen(Bleu_Nuit, 3.5, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(c + QPointF(4.5, 4.5), c + QPointF(9, 9));
    }));
}

const QIcon& icone(int n) {
    // The pictures are built on the first call only and shared after that.
    static const std::array<QIcon, 6> icones = [] {
        std::array<QIcon, 6> a;
        for (int i = 0; i < 6; ++i)
            a[static_cast<size_t>(i)] = image_icone(i);
        return a;
    }();
    // Out-of-range numbers are clamped, so -3 shows picture 0 and 9 shows the tick.
    return icones[static_cast<size_t>(std::clamp(n, 0, 5))];
}

} // namespace

Plateau::Plateau(QWidget& fenetre) : QObject(&fenetre), fenetre_(fenetre) {
    PopupMenu1 = new QMenu(&fenetre);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Affiche = PopupMenu1->addAction(QStringLiteral("Affiche"));
    Masque = PopupMenu1->addAction(QStringLiteral("Masque"));
    Ferme = PopupMenu1->addAction(QStringLiteral("Ferme"));
    // The default action is what a double click on the icon stands for in some trays.
    PopupMenu1->setDefaultAction(Affiche);
    connect(Affiche, &QAction::triggered, this, [this] { Montre_Fenetre(); });
    connect(Masque, &QAction::triggered, this, [this] { Cache_Fenetre(); });
    // The close goes through the window's own close(), so its close handling still runs. The
    // window is the connection's context.
    connect(Ferme, &QAction::triggered, &fenetre, [w = &fenetre] { w->close(); });

    CoolTrayIcon1 = new QSystemTrayIcon(this);
    CoolTrayIcon1->setObjectName(QStringLiteral("CoolTrayIcon1"));
    CoolTrayIcon1->setContextMenu(PopupMenu1);
    CoolTrayIcon1->setToolTip(QStringLiteral("Vantrel"));
    // The icon starts on the end picture, the same value image_ starts with.
    Image(Image_Fin);
    connect(CoolTrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) {
                // Only a left click or a double click toggles the window; the context click is
                // left to the menu.
                if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
                    Clic();
            });

    Animation.setInterval(250);
    connect(&Animation, &QTimer::timeout, this, [this] {
        // The modulo keeps the turning pictures at 0 to 4 and never shows the tick: after 4 comes
        // 0.
        tour_ = (tour_ + 1) % Image_Fin;
        Image(tour_);
    });
    // Minimised, the window lives in the tray, as long as there is one.
    fenetre.installEventFilter(this);
}

Plateau::~Plateau() = default;

bool Plateau::Disponible() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void Plateau::Montre() {
    if (Disponible())
        CoolTrayIcon1->show();
}

bool Plateau::Fenetre_Cachee() const {
    return !fenetre_.isVisible() || fenetre_.isMinimized();
}

void Plateau::Cache_Fenetre() {
    // Without a tray a hidden window could not be reached again.
    if (!Disponible()) {
        // Without a tray, minimising keeps the window on the taskbar instead of hiding it.
        fenetre_.showMinimized();
        return;
    }
    fenetre_.hide();
}

void Plateau::Montre_Fenetre() {
    // A minimised window must be restored with showNormal; show() alone would leave it minimised.
    if (fenetre_.isMinimized())
        fenetre_.showNormal();
    else
        fenetre_.show();
    fenetre_.raise();
    fenetre_.activateWindow();
    fenetre_.setFocus();
}

void Plateau::Clic() {
    if (Fenetre_Cachee())
        Montre_Fenetre();
    else
        Cache_Fenetre();
}

bool Plateau::eventFilter(QObject* o, QEvent* e) {
    // The hide is queued for the next turn of the event loop so that the state change finishes
    // first. The check inside drops it if the window was restored in between.
    if (o == &fenetre_ && e->type() == QEvent::WindowStateChange && fenetre_.isMinimized() &&
        Disponible())
        QTimer::singleShot(0, &fenetre_, [w = &fenetre_] {
            if (w->isMinimized())
                w->hide();
        });
    return QObject::eventFilter(o, e);
}

void Plateau::Image(int n) {
    image_ = n;
    CoolTrayIcon1->setIcon(icone(n));
}

void Plateau::Anime(bool on) {
    if (on) {
        Animation.start();
        return;
    }
    Animation.stop();
}

void Plateau::Indice(const QString& texte) {
    indice_ = texte;
    // The tooltip is always headed "Vantrel"; the text goes on a second line when there is one.
    CoolTrayIcon1->setToolTip(texte.isEmpty() ? QStringLiteral("Vantrel")
                                              : QStringLiteral("Vantrel\n") + texte);
}

void Plateau::Bulle(const QString& texte) {
    // With the window on screen the balloon is skipped and bulle_ keeps its previous text.
    if (!Fenetre_Cachee())
        return;
    bulle_ = texte;
    // Even when hidden, the balloon shows only with a visible icon on a tray that supports
    // messages; bulle_ is recorded either way.
    if (Disponible() && CoolTrayIcon1->isVisible() && QSystemTrayIcon::supportsMessages())
        CoolTrayIcon1->showMessage(QStringLiteral("Vantrel"), texte, icone(Image_Fin));
}

void Plateau::Fin_Recherche(const QString& texte) {
    Anime(false);
    Image(Image_Fin);
    Bulle(texte);
    Indice(texte);
}

void Plateau::Debut_Recherche() {
    Anime(true);
    // An unset Texte, or an empty translation, falls back to the French hint.
    const QString t = Texte ? Texte(QStringLiteral("search running")) : QString();
    Indice(t.isEmpty() ? QStringLiteral("recherche en cours") : t);
}

} // namespace vantrel
