#pragma once
// The news panel's rules apart from its drawing: which slots show a new title, when the
// new-item sound plays, which feed the alternation shows, what the first load changes, and
// the refresh countdown of the clock pie. The panel draws what these answer.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>

namespace vantrel {

class Etat_News {
public:
    static constexpr int Slots = 13;
    // The sound plays for a new item only when the last new item came more than this many
    // rule seconds earlier.
    static constexpr qint64 Ecart_Son = 2000;
    // The countdown pie: its start angle at creation and after a click, after a reload, and
    // the angle below which the next tick reloads; one tick is 1730 ms.
    static constexpr int Angle_Depart = -272;
    static constexpr int Angle_Recharge = -270;
    static constexpr int Fin_Compte = -620;
    static constexpr int Tic_Ms = 1730;

    // Slot i of feed f now shows titre: true when it differs from the title it showed before
    // (a slot never used showed the empty title). The title is kept whatever the sound.
    bool Montre_Titre(int f, int i, const QByteArray& titre);
    // The title slot i of feed f shows; empty for a slot out of range or never used.
    QByteArray Titre(int f, int i) const;

    // A new item laid out at t while the sound is on: true when the sound plays. The rule's
    // time is seconds + 60 × minutes + 3600 × hours + 86 400 × day of month; it becomes the
    // time of the last sound whether the sound plays or not.
    bool Son_Nouvel_Item(const QDateTime& t);
    static qint64 Temps_Son(const QDateTime& t);

    // The feed a tick of the alternation shows (0: the configured feed, 1: the second). The
    // first tick after the first load shows the configured feed.
    int Alterne();

    // What a completed load changes: on the first one only, the second feed replaces the
    // configured one on screen (unless the panel is expanded, where both show), and the
    // alternation and the countdown start.
    struct Fin_Chargement {
        bool premier = false;
        bool montre_second = false;
        bool alternance = false;
        bool compte = false;
    };
    // arrete: the close began during the load; the first load is then left for no one.
    Fin_Chargement Charge_Fini(bool etendu, bool arrete);
    bool Premier() const { return premier_; }

    // A failed connection test: the count shown as "test RSS <n>/100".
    int Test_Echoue() { return ++tests_echoues_; }
    int Tests_Echoues() const { return tests_echoues_; }

    // A tick of the countdown at the pie's start angle: whether the feeds reload first (the
    // angle then starts again from Angle_Recharge).
    static bool Recharge(int angle) { return angle < Fin_Compte; }
    // The hint after a tick left the pie at angle: "minutes:seconds" of the time remaining,
    // empty under a second (the hint then stays as it was).
    static QString Indice_Compte(int angle);

private:
    std::array<std::array<QByteArray, Slots>, 2> titres_{};
    qint64 dernier_son_ = 0;
    int tests_echoues_ = 0;
    bool alterne_ = false;
    bool premier_ = true;
};

} // namespace vantrel
