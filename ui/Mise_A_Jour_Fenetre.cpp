#include "ui/Mise_A_Jour_Fenetre.h"

#include "app/C_Config_avance.h"
#include "i18n/C_Langue.h"
#include "i18n/Langues.h"
#include "programme/Dossier_Ouvert.h"
#include "store/Texte.h"
#include "ui/BrowserStat.h"
#include "ui/Langue_Fenetre.h"
#include "ui/TForm2.h"
#include "update/Adresses_Maj.h"
#include "update/C_MiseAJour.h"
#include "update/Ping_Stat.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QUrl>
#include <cstdlib>

namespace vantrel {

std::function<void()> Mise_A_Jour_Fenetre::Libere_Dossier;
std::function<void()> Mise_A_Jour_Fenetre::Reprend_Dossier;
std::function<void(const QString&)> Mise_A_Jour_Fenetre::Navigue_Stat_Test;

namespace {
const QString Style_Maj = QStringLiteral("color: red; font-size: 10pt;");
} // namespace

Mise_A_Jour_Fenetre::Mise_A_Jour_Fenetre(QObject* parent, Dossier_Ouvert& dossier, QLabel& statut)
    : QObject(parent), dossier_(dossier), statut_(statut) {
    Navigue_Stat = Navigue_Stat_Test ? Navigue_Stat_Test : [this](const QString& a) {
        if (!stat_)
            stat_ = new BrowserStat(this);
        stat_->Navigue(a);
    };
}

Mise_A_Jour_Fenetre::~Mise_A_Jour_Fenetre() = default;

QString Mise_A_Jour_Fenetre::texte(const QString& cle) const {
    if (Langues)
        return Langues->LookupText(cle);
    return textes_ ? textes_->LookupText(cle) : QString();
}

void Mise_A_Jour_Fenetre::montre(TForm2* splash, const QString& t) {
    statut_.setStyleSheet(Style_Maj);
    statut_.setText(t);
    statut_.repaint();
    if (splash) {
        splash->loading->setStyleSheet(Style_Maj);
        splash->Texte(t);
    }
}

void Mise_A_Jour_Fenetre::normal(TForm2* splash) {
    statut_.setStyleSheet(QString());
    statut_.clear();
    if (splash)
        splash->loading->setStyleSheet(QString());
}

void Mise_A_Jour_Fenetre::Verifie(TForm2* splash, const QString& fichier_courant) {
    const QString dossier = dossier_.Chemin();
    // The texts of the saved language: the window applies it only later in the start-up.
    textes_ = std::make_unique<C_Langue>();
    try {
        // A reading of its own: the window's settings table is loaded later in the start-up.
        langue_ = Dossier_Ouvert(dossier).Langue_Interface();
        Charge_Langue(*textes_, dossier, langue_);
    } catch (const std::exception&) {
        // Unreadable settings: the built-in texts of the default language.
        textes_->Secours(Table_Integree::Francais);
    }
    statut_.setText(texte(QStringLiteral("update search")));
    statut_.repaint();
    // The update server may be the stand-in of a test or demo folder.
    dossier_.Charge_Hotes();
    try {
        maj_ = std::make_unique<C_MiseAJour>(C_MiseAJour::Parametres_Integres(
            fichier_courant.isEmpty() ? QCoreApplication::applicationFilePath() : fichier_courant,
            dossier));
    } catch (const std::exception&) {
        echec_ = true;
        return;
    }
    // The news sound ships inside the program: no file of the folder stays open for it.
    maj_->Ferme_Son = [] {};
    maj_->Ouvre_Page = [this](const QByteArray& a) {
        if (Ouvre_Url)
            Ouvre_Url(QUrl(QString::fromUtf8(a)));
    };
    maj_->Lance = [](const QString& chemin) {
        if (Libere_Dossier)
            Libere_Dossier();
        if (RunDetached(chemin))
            return true;
        if (Reprend_Dossier)
            Reprend_Dossier();
        return false;
    };
    if (maj_->mode == Mode_MiseAJour::Telechargement)
        montre(splash, texte(QStringLiteral("update download")));
    else if (maj_->mode == Mode_MiseAJour::Installation)
        montre(splash, texte(QStringLiteral("update install")));
}

void Mise_A_Jour_Fenetre::Etape(TForm2* splash) {
    if (!maj_)
        return;
    // The ping goes to the maker's server: not when that server did not even answer.
    if (maj_->mode == Mode_MiseAJour::Aucun &&
        (maj_->joignable || Adresse_Stat().isEmpty() ||
         QUrl(QString::fromLatin1(Adresse_Stat())).host() !=
             QUrl(QString::fromLatin1(Serveur_Mise_A_Jour())).host())) {
        const QByteArray flux = Flux_News ? Flux_News() : QByteArray();
        Ping_Usage(Vers_Unicode(flux), {}, Navigue_Stat);
    }
    if (echec_)
        return;
    const Mode_MiseAJour avant = maj_->mode;
    try {
        maj_->Etape(langue_);
    } catch (const std::exception&) {
    }
    // Still here: nothing was started, start-up goes on as if up to date.
    if (avant != Mode_MiseAJour::Aucun)
        normal(splash);
}

void Mise_A_Jour_Fenetre::Annonce() {
    if (!maj_ || !maj_->annonce)
        return;
    annonce_ = texte(QStringLiteral("update available")).arg(maj_->dernier_build);
    statut_.setText(annonce_);
    statut_.setCursor(Qt::PointingHandCursor);
    statut_.installEventFilter(this);
}

bool Mise_A_Jour_Fenetre::eventFilter(QObject* o, QEvent* e) {
    if (o == &statut_ && e->type() == QEvent::MouseButtonRelease && !annonce_.isEmpty() &&
        statut_.text() == annonce_) {
        const QString langue = Langues ? Langues->Langue() : langue_;
        if (Ouvre_Url)
            Ouvre_Url(QUrl(QString::fromUtf8(Page_Annonce(langue))));
        return true;
    }
    return QObject::eventFilter(o, e);
}

} // namespace vantrel
