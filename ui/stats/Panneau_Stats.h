#pragma once
// A panel of the statistics page used as a button: hover gives a thin frame, pressing
// sinks it; a toggle stays sunk while on.
#include <QFrame>
#include <QPixmap>
#include <QString>

namespace vantrel {

class Panneau_Stats : public QFrame {
    Q_OBJECT
public:
    enum class Biseau { Aucun, Espace, Creux, Releve };
    enum class Genre {
        Survol,   // hover frame only
        Commande, // raised at rest, sunk while pressed
        Bascule   // sunk while on, raised while off
    };

    explicit Panneau_Stats(const QString& texte = {}, QWidget* parent = nullptr,
                           Genre genre = Genre::Commande);

    QString texte() const { return texte_; }
    void setTexte(const QString& t);
    Biseau biseau() const { return biseau_; }
    void setBiseau(Biseau b);
    bool actif() const { return actif_; }
    // Toggle state; does not emit clique.
    void setActif(bool on);
    void setImage(const QPixmap& p);
    // Performs the click as the user would.
    void clic();

signals:
    void clique();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    Biseau repos() const;
    QString texte_;
    Genre genre_;
    Biseau biseau_ = Biseau::Aucun;
    bool actif_ = false;
    bool presse_ = false;
    QPixmap image_;
};

} // namespace vantrel
