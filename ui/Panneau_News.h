#pragma once
// The news panel `Panel19` of the statistics page: the two feeds' titles and items, read
// marks, the alternation between the feeds, the expanded view, the refresh countdown pie,
// the age refresh and the new-item sound.
#include "news/C_Charge_Config.h"
#include "news/C_Charge_RSS.h"
#include "news/Etat_News.h"
#include "platform/CPing.h"

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QSoundEffect;

namespace vantrel {

struct Contexte;
class TPanneau;
class TPie2;

class Panneau_News : public QWidget {
    Q_OBJECT
public:
    // Placed in cadre (`Paneldessous`); page (`PanelMain`) is what it fills when expanded.
    // Writes "raw.wav" into the program folder when it is missing.
    Panneau_News(Contexte& ctx, QWidget* cadre, QWidget* page);
    ~Panneau_News() override;

    C_Charge_Config Configuration;
    // The configured feed (clics0.csv) and the feed of the news language (clics1.csv).
    std::array<C_Charge_RSS, 2> Flux;

    // Start-up: reads "rss_conf.txt" and the read lists; writes the default configuration
    // when none exists; the news defaults and the sound switch from the settings; arms the
    // first load.
    void Lit_Configuration();
    void Ecrit_Configuration();
    void Defauts_News();
    void Premier_Chargement();

    // `Timerloadrss`: tests the connection, fetches and lays out both feeds.
    void Charge_Flux();
    // Lays feed f (0 or 1) out again from its kept text: ages, read marks, sound.
    void Dispose(int f);
    // `TimerRSS` and `Buttonchgrss`.
    void Alterne();
    void Panel33Click();
    void Panel20Click();
    void SoundOnClick();
    void SoundOffClick();
    // A click on the title of item i of feed f.
    void Clic_Item(int f, int i);
    // `TimerRefreshRss`.
    void Compte_A_Rebours();
    // The close sequence began: timers stop, read lists written.
    void Arrete();

    bool Son_Actif() const;
    bool Etendu() const { return etendu_; }
    // The first item shown of feed f: the wheel scrolls the list item by item.
    int Premier_Visible(int f) const { return haut_[f]; }
    int Nombre_Items(int f) const { return nombre_[f]; }
    int Sons_Joues() const { return sons_; }
    int Tests_Echoues() const { return etat_.Tests_Echoues(); }
    const Etat_News& Etat() const { return etat_; }

    // Local time for the ages and the sound rule.
    std::function<QDateTime()> Maintenant;
    CPing Ping;

    struct Slot {
        QLabel* titre = nullptr;
        QLabel* age = nullptr;
        QLabel* coche = nullptr;
        QFrame* separateur = nullptr;
        QByteArray lien;
        bool lu = false;
    };
    // Slot i of feed f; null before its first use.
    const Slot* Item(int f, int i) const;
    // Item controls created so far (both feeds).
    int Controles_Crees() const { return controles_crees_; }

    QLabel* Label_RSS = nullptr;
    QLabel* Label_RSS2 = nullptr;
    TPanneau* Panel20 = nullptr;
    TPie2* Pie_News = nullptr;
    TPanneau* Panel33 = nullptr;
    QLabel* Img_expand = nullptr;
    QLabel* Img_unexpand = nullptr;
    TPanneau* SoundOn = nullptr;
    TPanneau* SoundOff = nullptr;

    QTimer Timerloadrss;
    QTimer TimerRefreshRss;
    QTimer TimerRSS;
    QTimer Timer_1_min_rss;

    static constexpr int Slots = Etat_News::Slots;
    static constexpr int Pas_Item = 71;
    static constexpr int Decalage_Etendu = 330;

signals:
    // Both feeds were fetched and laid out.
    void Flux_Charges();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    // The constructor's parts: the refresh button with its pie; the feed titles, the sound
    // switch and the expand button; the captions; the timers.
    void cree_compte();
    void cree_entete();
    void lie_textes();
    void arme_minuteries();
    Slot& slot(int f, int i);
    void place(int f, int i);
    void montre(int f, bool on);
    // Feed f and its title on screen, the other feed off it.
    void montre_flux(int f);
    void telecharge(int f, const QByteArray& adresse, const QByteArray& page,
                    const QByteArray& titre);
    void joue();
    void place_entete();
    void suit_cadre();
    bool item_visible(int f, int i) const;
    void montre_item(int f, int i);
    void titre_item(Slot& s, const QString& titre);
    // The last first item that still fills the height of the panel; then the last item
    // shows whole.
    int haut_maximum(int f) const;
    void defile(int f, int haut);
    void replace_items();

    Contexte& ctx_;
    Etat_News etat_;
    QWidget* cadre_;
    QWidget* page_;
    std::array<std::array<Slot, Slots>, 2> slots_{};
    std::array<int, 2> nombre_{0, 0};
    std::array<int, 2> colonne_{0, 0};
    std::array<bool, 2> montre_{true, false};
    std::array<int, 2> haut_{0, 0};
    int molette_ = 0;
    int largeur_ = 352;
    bool etendu_ = false;
    bool en_charge_ = false;
    bool arrete_ = false;
    int sons_ = 0;
    int controles_crees_ = 0;
    QPointer<QWidget> parent_normal_;
    QRect place_normale_;
    QSoundEffect* son_ = nullptr;
    bool son_prepare_ = false;
};

} // namespace vantrel
