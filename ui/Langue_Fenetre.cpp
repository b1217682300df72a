/*
 * Keeps the window's interface language. Demarre fills the combo from the language files and
 * applies the chosen language; after that, each user choice goes through Change. ApplyLanguage
 * sets Qt's own translator, loads Table and re-sets every caption registered in textes_. Change
 * then notifies through Langue_Changee and Apres_Changement. Help-link clicks become addresses
 * looked up in the current language. LookupText answers from the registry's defaults until the
 * first ApplyLanguage sets applique_.
 */
#include "ui/Langue_Fenetre.h"

#include "i18n/Langues.h"
#include "i18n/Liens.h"
#include "i18n/Mois.h"
#include "vues/Libelles.h"

#include "i18n/Tables_Integrees.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QSignalBlocker>
#include <QTranslator>

namespace vantrel {

Langue_Fenetre::Langue_Fenetre(const QString& dossier, Libelles& textes, QComboBox* combo,
                               QObject* parent)
    : QObject(parent), dossier_(dossier), textes_(textes), combo_(combo) {
    // Only a choice of the user is a language change, as with the original list's OnChange.
    connect(combo_, &QComboBox::activated, this, &Langue_Fenetre::Change);
}

void Langue_Fenetre::Demarre(const QString& sauvee, const QString& langue_news,
                             const QLocale& systeme) {
    const QStringList liste = Rafraichit_Langues(dossier_);
    const Choix_Langue c = Choisit_Langue(liste, sauvee, langue_news, systeme);
    {
        // The combo's signals are blocked while it is emptied and refilled, so no listener sees
        // the passing indexes; activated is unaffected either way, since Qt emits it only on user
        // choices.
        const QSignalBlocker b(combo_);
        combo_->clear();
        // The item shows the language's name; its data is the file name, which is saved.
        for (const QString& l : liste)
            combo_->addItem(Nom_Affiche(l), l);
        combo_->setCurrentIndex(c.index);
    }
    langue_ = c.langue;
    ApplyLanguage(langue_);
}

// Takes the translator out of the application before qt_ deletes it.
Langue_Fenetre::~Langue_Fenetre() {
    if (qt_)
        QCoreApplication::removeTranslator(qt_.get());
}

void Langue_Fenetre::traduit_qt(const QString& langue) {
    // Qt's own texts (the message boxes' buttons, the calendars) in the language of the
    // table the file stands in for; English is Qt's own.
    if (qt_) {
        QCoreApplication::removeTranslator(qt_.get());
        qt_.reset();
    }
    const Table_Integree t = Table_De_Langue(langue);
    // English needs no translator. Any table other than English or French loads Qt's Spanish file.
    // A file that fails to load leaves Qt in English.
    if (t == Table_Integree::Anglais)
        return;
    auto tr = std::make_unique<QTranslator>();
    if (tr->load(QStringLiteral("qtbase_") +
                     QLatin1String(t == Table_Integree::Francais ? "fr" : "es"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(tr.get());
        qt_ = std::move(tr);
    }
}

// Table is loaded before applique_ is set, so LookupText switches to it only once it holds the new
// language; the captions are then re-set through it.
void Langue_Fenetre::ApplyLanguage(const QString& langue) {
    traduit_qt(langue);
    Charge_Langue(Table, dossier_, langue);
    applique_ = true;
    textes_.Applique([this](const QString& cle) { return Table.LookupText(cle); },
                     Locale_Langue(langue));
}

void Langue_Fenetre::Change(int index) {
    if (index < 0 || index >= combo_->count())
        return;
    langue_ = combo_->itemData(index).toString();
    ApplyLanguage(langue_);
    // The signal goes out before Apres_Changement, both after the captions are re-set.
    emit Langue_Changee(langue_);
    if (Apres_Changement)
        Apres_Changement();
}

QString Langue_Fenetre::LookupText(const QString& cle) const {
    return applique_ ? Table.LookupText(cle) : textes_.Texte_De(cle);
}

QString Langue_Fenetre::Adresse_Lien(const QString& cle) const {
    return Adresse_A_Ouvrir(LookupText(cle));
}

void Langue_Fenetre::Lie_Liens(QWidget* PanelAllStats, QWidget* MonSite, QWidget* Labelcopp,
                               std::function<void(const QString&)> ouvre) {
    ouvre_ = std::move(ouvre);
    // helplegend is created only once, so a later call only re-binds the links and ouvre.
    if (PanelAllStats && !helplegend) {
        helplegend = new QLabel(PanelAllStats);
        helplegend->setObjectName(QStringLiteral("helplegend"));
        helplegend->setGeometry(425, 301, 180, 16);
        helplegend->setCursor(Qt::PointingHandCursor);
        helplegend->setStyleSheet(
            QStringLiteral("color: rgb(0,0,200); text-decoration: underline"));
        textes_.Texte(helplegend, QStringLiteral("helplegend"),
                      QString::fromUtf8("légende / aide"));
        helplegend->show();
    }
    const std::pair<QWidget*, const char*> liens[] = {
        {helplegend, "FAQurl"}, {MonSite, "help"}, {Labelcopp, "Copyrigth"}};
    for (const auto& [w, cle] : liens) {
        if (!w)
            continue;
        w->setCursor(Qt::PointingHandCursor);
        w->installEventFilter(this);
        liens_.insert(w, QString::fromLatin1(cle));
    }
}

bool Langue_Fenetre::eventFilter(QObject* o, QEvent* e) {
    // A release on a registered widget opens its address and is consumed; any other event goes on
    // to the default handling.
    if (e->type() == QEvent::MouseButtonRelease && liens_.contains(o) && ouvre_) {
        ouvre_(Adresse_Lien(liens_.value(o)));
        return true;
    }
    return QObject::eventFilter(o, e);
}

} // namespace vantrel
