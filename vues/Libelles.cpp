/*
 * Keeps a registry of caption setters, each tied to a text key and run once when it is registered
 * and again each time a language is applied. Registration stores the default under the case-folded
 * key. It then calls the setter with that default, or with the current lookup's text once Applique
 * has run. Applique installs a new lookup and locale, drops entries whose guarding object has been
 * destroyed, and replays every caption and date setter. Applique_Defauts feeds it a lookup built
 * from the stored defaults, and Texte_De answers later requests by the same rule.
 */
#include "vues/Libelles.h"

#include "i18n/C_Langue.h"
#include "i18n/Tables_Integrees.h"
#include "store/Texte.h"
#include "vues/TPanneau.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QWidget>

namespace vantrel {

namespace {
// Keys are matched without regard to case, as the language tables do.
QString plie(const QString& cle) {
    return cle.toCaseFolded();
}
} // namespace

QString Libelles::Francais(const QString& cle) {
    // The key is converted to the table's encoding for the lookup, and the text found is converted
    // back to Unicode after its line breaks are made.
    return Vers_Unicode(Sauts_De_Ligne(Texte_Integre(Table_Integree::Francais, Vers_Ansi(cle))));
}

void Libelles::Enregistre(const QString& cle, const QString& defaut, Pose pose, QObject* garde) {
    const QString d = defaut.isEmpty() ? Francais(cle) : defaut;
    // garde_donnee records that a guard was passed, so that a null QPointer left by a destroyed
    // object can be told apart from an entry that never had a guard.
    Entree e{cle, d, std::move(pose), garde, garde != nullptr};
    // Before any Applique the setter shows the default. After one, it shows the current lookup's
    // text, so a control built after a language switch comes up in that language.
    e.pose(applique_ ? lookup_(cle) : d);
    // Registering the same key twice keeps the last default in defauts_, while both setters stay
    // in entrees_ and are both replayed.
    defauts_.insert(plie(cle), d);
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

void Libelles::Texte(TPanneau* p, const QString& cle, const QString& defaut, const QString& avant,
                     const QString& apres) {
    Enregistre(
        cle, defaut, [p, avant, apres](const QString& t) { p->setTexte(avant + t + apres); }, p);
}

void Libelles::Bulle(QWidget* w, const QString& cle, const QString& defaut) {
    Enregistre(
        cle, defaut, [w](const QString& t) { w->setToolTip(t); }, w);
}

void Libelles::Titre(QGroupBox* g, const QString& cle, const QString& defaut) {
    Enregistre(
        cle, defaut, [g](const QString& t) { g->setTitle(t); }, g);
}

void Libelles::Onglet(QTabWidget* t, int index, const QString& cle, const QString& defaut) {
    Enregistre(
        cle, defaut, [t, index](const QString& x) { t->setTabText(index, x); }, t);
}

void Libelles::Fenetre(QWidget* w, const QString& cle, const QString& defaut) {
    Enregistre(
        cle, defaut, [w](const QString& t) { w->setWindowTitle(t); }, w);
}

void Libelles::Indication(QWidget* edit, const QString& cle, const QString& defaut) {
    Enregistre(
        cle, defaut,
        [edit](const QString& t) {
            // Only these two editors get a placeholder: any other widget is registered, but its
            // setter does nothing.
            if (auto* l = qobject_cast<QLineEdit*>(edit))
                l->setPlaceholderText(t);
            else if (auto* p = qobject_cast<QPlainTextEdit*>(edit))
                p->setPlaceholderText(t);
        },
        edit);
}

void Libelles::Dates(QObject* garde, Pose_Dates pose) {
    // Called at once with the current locale, so a control added after a language switch matches
    // it.
    pose(locale_);
    dates_.push_back({std::move(pose), garde, garde != nullptr});
}

void Libelles::Dates(QDateEdit* d) {
    Dates(d, [d](const QLocale& l) {
        d->setLocale(l);
        if (QCalendarWidget* c = d->calendarWidget())
            c->setLocale(l);
    });
}

void Libelles::Defaut(const QString& cle, const QString& defaut) {
    defauts_.insert(plie(cle), defaut.isEmpty() ? Francais(cle) : defaut);
}

void Libelles::Applique(Cherche lookup, const QLocale& locale) {
    lookup_ = std::move(lookup);
    locale_ = locale;
    applique_ = true;
    // Entries whose guard was destroyed are removed before the replay, so that no setter runs on a
    // deleted widget. Entries registered without a guard are never removed.
    std::erase_if(entrees_, [](const Entree& e) { return e.garde_donnee && e.garde.isNull(); });
    std::erase_if(dates_, [](const Entree_Dates& e) { return e.garde_donnee && e.garde.isNull(); });
    for (const Entree& e : entrees_)
        e.pose(lookup_(e.cle));
    for (const Entree_Dates& e : dates_)
        e.pose(locale_);
}

void Libelles::Applique_Defauts() {
    // The copy freezes the defaults at this call: a key registered afterwards falls back to the
    // French table, not its own default, until the next Applique.
    const QHash<QString, QString> d = defauts_;
    Applique([d](const QString& cle) {
        const auto i = d.constFind(plie(cle));
        return i != d.cend() ? *i : Francais(cle);
    });
}

QString Libelles::Texte_De(const QString& cle) const {
    // Once any language is applied, the lookup alone answers, and defauts_ is no longer read here.
    if (applique_)
        return lookup_(cle);
    const auto i = defauts_.constFind(plie(cle));
    return i != defauts_.cend() ? *i : Francais(cle);
}

} // namespace vantrel
