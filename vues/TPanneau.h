#pragma once
// A panel used as a button, as everywhere in the main window: hover gives a thin frame,
// pressing sinks it; a toggle stays sunk while on. Caption centred unless aligned otherwise.
#include <QFrame>
#include <QString>

namespace vantrel {

class TPanneau : public QFrame {
    Q_OBJECT
public:
    enum class Biseau { Aucun, Espace, Creux, Releve };
    enum class Genre {
        Survol,   // hover frame only (the statistics page's panels)
        Commande, // raised at rest, sunk while pressed (the configuration pages' commands)
        Bascule   // sunk while on, raised while off
    };

    explicit TPanneau(const QString& texte = {}, QWidget* parent = nullptr,
                      Genre genre = Genre::Commande);

    QString texte() const { return texte_; }
    void setTexte(const QString& t);
    void setAlignement(Qt::Alignment a);
    void setCouleurTexte(const QColor& c);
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
    void changeEvent(QEvent*) override;
    QSize sizeHint() const override;

private:
    Biseau repos() const;
    QString texte_;
    Genre genre_;
    Biseau biseau_;
    bool actif_ = false;
    bool presse_ = false;
    Qt::Alignment alignement_ = Qt::AlignCenter;
    QColor couleur_texte_;
    QPixmap image_;
};

} // namespace vantrel
