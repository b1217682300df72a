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

void Libelles::Enregistre(const QString& cle, const QString& defaut, Pose pose, QObject* garde) {
    Entree e{cle, defaut, std::move(pose), garde, garde != nullptr};
    e.pose(applique_ ? appliques_.value(plie(cle)) : defaut);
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
    appliques_.clear();
    for (auto it = defauts_.cbegin(); it != defauts_.cend(); ++it)
        appliques_.insert(it.key(), lookup(it.key()));
    // The lookup sees the key as registered; folded keys only index our own copy.
    for (const Entree& e : entrees_)
        appliques_.insert(plie(e.cle), lookup(e.cle));
    applique_ = true;
    for (const Entree& e : entrees_) {
        if (e.garde_donnee && e.garde.isNull())
            continue;
        e.pose(appliques_.value(plie(e.cle)));
    }
    std::erase_if(entrees_, [](const Entree& e) { return e.garde_donnee && e.garde.isNull(); });
}

void Libelles::Applique_Defauts() {
    const QHash<QString, QString> d = defauts_;
    Applique([&d](const QString& cle) { return d.value(plie(cle)); });
}

QString Libelles::Texte_De(const QString& cle) const {
    const QString k = plie(cle);
    if (applique_)
        return appliques_.value(k);
    return defauts_.value(k);
}

} // namespace vantrel
