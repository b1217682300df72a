/*
 * Keeps the window's captions by key. Each registration stores a default and a setter, and sets
 * the caption at once. Applique re-runs every setter through a lookup. Texte_De answers from that
 * lookup or, before any, from the defaults kept by folded key.
 */
#include "Libelles.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace vantrel {

namespace {
// Keys are matched without regard to case, as the language tables do.
QString plie(const QString& cle) {
    return cle.toCaseFolded();
}
} // namespace

// The default is stored by folded key, so a later registration of the same key replaces it, while
// every entry is kept.
void Libelles::Enregistre(const QString& cle, const QString& defaut, Pose pose, QObject* garde) {
    Entree e{cle, defaut, std::move(pose), garde, garde != nullptr};
    e.pose(applique_ ? lookup_(cle) : defaut);
    defauts_.insert(plie(cle), defaut);
    entrees_.push_back(std::move(e));
}

void Libelles::Texte(QLabel* l, const QString& cle, const QString& defaut, const QString& avant,
                     const QString& apres) {
    Enregistre(
        cle, defaut, [l, avant, apres](const QString& t) { l->setText(avant + t + apres); }, l);
}

void Libelles::Texte(QAbstractButton* b, const QString& cle, const QString& defaut,
                     const QString& avant, const QString& apres) {
    Enregistre(
        cle, defaut, [b, avant, apres](const QString& t) { b->setText(avant + t + apres); }, b);
}

void Libelles::Bulle(QWidget* w, const QString& cle, const QString& defaut) {
    Enregistre(
        cle, defaut, [w](const QString& t) { w->setToolTip(t); }, w);
}

void Libelles::Defaut(const QString& cle, const QString& defaut) {
    defauts_.insert(plie(cle), defaut);
}

void Libelles::Applique(Cherche lookup) {
    lookup_ = std::move(lookup);
    applique_ = true;
    // Entries whose guarding object is gone are dropped before the setters run, so none writes to
    // a destroyed widget; entries without a guard always stay.
    std::erase_if(entrees_, [](const Entree& e) { return e.garde_donnee && e.garde.isNull(); });
    for (const Entree& e : entrees_)
        e.pose(lookup_(e.cle));
}

void Libelles::Applique_Defauts() {
    const QHash<QString, QString> d = defauts_;
    // The lookup works on a copy of the defaults; an unknown key gives an empty text.
    Applique([d](const QString& cle) { return d.value(plie(cle)); });
}

QString Libelles::Texte_De(const QString& cle) const {
    if (applique_)
        return lookup_(cle);
    return defauts_.value(plie(cle));
}

} // namespace vantrel
