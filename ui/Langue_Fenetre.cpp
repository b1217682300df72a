#include "Langue_Fenetre.h"

#include "Langues.h"
#include "Libelles.h"
#include "Liens.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace vantrel {

Langue_Fenetre::Langue_Fenetre(const QString& dossier, Libelles& textes, QComboBox* combo,
                               QObject* parent)
    : QObject(parent), dossier_(dossier), textes_(textes), combo_(combo) {
    // Only a choice of the user is a language change, as with the original list's OnChange.
    connect(combo_, &QComboBox::activated, this, &Langue_Fenetre::Change);
}

void Langue_Fenetre::Demarre(const QString& sauvee, const QString& langue_news) {
    const QStringList liste = Rafraichit_Langues(dossier_);
    const Choix_Langue c = Choisit_Langue(liste, sauvee, langue_news);
    {
        const QSignalBlocker b(combo_);
        combo_->clear();
        combo_->addItems(liste);
        combo_->setCurrentIndex(c.index);
    }
    langue_ = c.langue;
    ApplyLanguage(langue_);
}

void Langue_Fenetre::ApplyLanguage(const QString& langue) {
    Charge_Langue(Table, dossier_, langue);
    applique_ = true;
    textes_.Applique([this](const QString& cle) { return Table.LookupText(cle); });
}

void Langue_Fenetre::Change(int index) {
    if (index < 0 || index >= combo_->count())
        return;
    langue_ = combo_->itemText(index);
    ApplyLanguage(langue_);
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

} // namespace vantrel
