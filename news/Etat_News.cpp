/*
 * Implements the news panel's rules over a small stored state: per-slot titles for the two feeds,
 * the rule time of the last sound, the alternation flag, the one-time first-load flag and the
 * failed-test count.
 */
#include "news/Etat_News.h"

namespace vantrel {

namespace {

// The feed must be 0 or 1 and the slot 0 to 12; calls outside that range change nothing and read
// as empty.
bool dans(int f, int i) {
    return f >= 0 && f < 2 && i >= 0 && i < Etat_News::Slots;
}

} // namespace

bool Etat_News::Montre_Titre(int f, int i, const QByteArray& titre) {
    if (!dans(f, i))
        return false;
    QByteArray& avant = titres_[f][i];
    const bool nouveau = avant != titre;
    avant = titre;
    return nouveau;
}

QByteArray Etat_News::Titre(int f, int i) const {
    return dans(f, i) ? titres_[f][i] : QByteArray();
}

qint64 Etat_News::Temps_Son(const QDateTime& t) {
    return t.time().second() + 60 * t.time().minute() + 3600 * t.time().hour() +
           86400LL * t.date().day();
}

bool Etat_News::Son_Nouvel_Item(const QDateTime& t) {
    const qint64 maintenant = Temps_Son(t);
    // Example: with a last new item at 1000 rule seconds, an item at 2500 is within 2000, so no
    // sound plays; 2500 still becomes the last time.
    const bool joue = maintenant > dernier_son_ + Ecart_Son;
    dernier_son_ = maintenant;
    return joue;
}

int Etat_News::Alterne() {
    alterne_ = !alterne_;
    // alterne_ starts false, so the first call flips it to true and returns 0.
    return alterne_ ? 0 : 1;
}

Etat_News::Fin_Chargement Etat_News::Charge_Fini(bool etendu, bool arrete) {
    Fin_Chargement f;
    if (!premier_ || arrete)
        return f;
    premier_ = false;
    f.premier = true;
    f.montre_second = !etendu;
    f.alternance = !etendu;
    f.compte = true;
    return f;
}

QString Etat_News::Indice_Compte(int angle) {
    // Example: angle -300 leaves 320 ticks, 320 × 1730 = 553 600 ms, which is 553 s, shown as
    // "9:13".
    const qint64 reste_ms = qint64(Tic_Ms) * (angle - Fin_Compte);
    if (reste_ms < 1000)
        return {};
    const qint64 s = reste_ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace vantrel
