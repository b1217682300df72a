/*
 * Drives the sign-in state of one hidden engine page. Demarre arms a single-shot 1.5 s timer; when
 * it fires while the state is still Inconnu, the session becomes Deconnecte and, if the engine is
 * already running, the page loads the sign-out address. The toggle either signs out or moves to
 * Connexion, sets Tag to 1 and loads the sign-in address. When that page finishes loading with Tag
 * 1, Ouvre_Session fills the form, and its asynchronous result moves the state to Connecte, or
 * back to Deconnecte through echec. The window sees each change only through the optional Bouton
 * and Libelle callbacks, which are checked before every use.
 */
#include "navigateur/Session_Google.h"

#include "navigateur/Moteur.h"
#include "navigateur/Route_Navigateur.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QWebEngineScript>

#ifndef VANTREL_HOTE_GOOGLE_INTL
// Build settings may define the host beforehand. The addresses below are made by joining string
// literals at compile time, so a host macro must expand to a plain string literal.
#define VANTREL_HOTE_GOOGLE_INTL "www.google.com"
#endif
#ifndef VANTREL_HOTE_COMPTES
#define VANTREL_HOTE_COMPTES "accounts.google.com"
#endif

namespace vantrel {

QByteArray Adresse_Deconnexion_Demarrage() {
    return "https://" VANTREL_HOTE_GOOGLE_INTL "/accounts/Logout";
}
QByteArray Adresse_Connexion() {
    return "https://" VANTREL_HOTE_COMPTES "/ServiceLoginAuth";
}
QByteArray Adresse_Deconnexion() {
    return "https://" VANTREL_HOTE_COMPTES "/Logout";
}

// Whole URLs are compared after Moteur::Adresse maps the sign-in address, so any extra query or
// fragment on the page's address makes it count as another page.
bool Est_Adresse_Connexion(const QUrl& adresse) {
    return adresse == Moteur::Adresse(Adresse_Connexion());
}

void Ouvre_Session(QWebEnginePage* page, const QString& email, const QString& mot_de_passe,
                   std::function<void(bool)> fini) {
    // The address is checked before any script runs, so the account's texts are never typed into a
    // page that went elsewhere. In that case fini is called at once, before returning; otherwise
    // it is called later, from the script's result.
    if (!page || !Est_Adresse_Connexion(page->url())) {
        fini(false);
        return;
    }
    // The two texts as one JSON array: quotes, backslashes, line breaks and "</script>" in a
    // password stay data.
    const QByteArray valeurs =
        QJsonDocument(QJsonArray{email, mot_de_passe}).toJson(QJsonDocument::Compact);
    // The JSON array becomes the argument of an immediately invoked function: ["x","y"] gives v[0]
    // = "x" and v[1] = "y". The function returns false without touching the page when the first
    // form or any of the three named elements is absent.
    const QString script =
        QStringLiteral("(function (v) { var f = document.forms[0]; if (!f) return false;"
                       " var e = f.elements.namedItem('Email'),"
                       " p = f.elements.namedItem('Passwd'),"
                       " b = f.elements.namedItem('signIn');"
                       " if (!e || !p || !b) return false;"
                       " e.value = v[0]; p.value = v[1]; b.click(); return true; })(") +
        QString::fromUtf8(valeurs) + QLatin1Char(')');
    // A world of the program's own: the page's scripts cannot see or replace the function.
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                        [fini](const QVariant& v) { fini(v.toBool()); });
}

// Single-shot, so each Demarre leads to one delayed check only.
Session_Google::Session_Google(QObject* parent) : QObject(parent) {
    Timeraccount.setInterval(1500);
    Timeraccount.setSingleShot(true);
    connect(&Timeraccount, &QTimer::timeout, this, &Session_Google::Timeraccount_Tic);
}

QString Session_Google::texte(const char* cle) const {
    // Without a lookup function the key itself is shown.
    return Texte ? Texte(cle) : QString::fromLatin1(cle);
}

QString Session_Google::Texte_Deconnecte() const {
    return QStringLiteral("Vantrel ") + texte("ready") + QStringLiteral(" : IE") +
           QString::number(Version_IE()) + QLatin1Char(' ') + texte("notconnected") +
           QStringLiteral(" Google");
}

QWebEnginePage* Session_Google::Browser_I_Ggoogle() {
    // The page is created once and connected once; the QPointer becomes null when Libere deletes
    // it, so the next call makes and connects a fresh page.
    if (!page_) {
        page_ = Moteur::Page_Cachee(this);
        connect(page_, &QWebEnginePage::loadFinished, this, &Session_Google::chargement_fini);
    }
    return page_;
}

void Session_Google::Libere() {
    delete page_;
}

void Session_Google::Demarre() {
    if (Libelle)
        Libelle({});
    Timeraccount.start();
}

void Session_Google::Timeraccount_Tic() {
    Timeraccount.stop();
    // A sign-in asked in the first moments is not undone by the start-up's sign-out.
    if (Etat_Session != Etat::Inconnu)
        return;
    Etat_Session = Etat::Deconnecte;
    if (Bouton)
        Bouton(texte("Login"), false);
    if (Libelle)
        Libelle(Texte_Deconnecte());
    // The engine keeps its cookies in memory only: before it has started, no session can be
    // open, and starting it here would cost every start-up its weight.
    if (Moteur::Demarre())
        Browser_I_Ggoogle()->load(Moteur::Adresse(Adresse_Deconnexion_Demarrage()));
}

// While a sign-in is pending or done, the toggle signs out and clears Tag, so a late loadFinished
// of the sign-in page is not answered; otherwise it enters Connexion with Tag 1, which
// chargement_fini waits for.
void Session_Google::Panel35Click() {
    if (Etat_Session == Etat::Connexion || Etat_Session == Etat::Connecte) {
        Etat_Session = Etat::Deconnecte;
        Tag = 0;
        if (Bouton)
            Bouton(texte("Login"), false);
        if (Libelle)
            Libelle(Texte_Deconnecte());
        Browser_I_Ggoogle()->load(Moteur::Adresse(Adresse_Deconnexion()));
        return;
    }
    Etat_Session = Etat::Connexion;
    if (Bouton)
        Bouton(texte("Login"), true);
    Tag = 1;
    Browser_I_Ggoogle()->load(Moteur::Adresse(Adresse_Connexion()));
    if (Ouvre_Dans_Navigateur)
        Ouvre_Dans_Navigateur(Adresse_Connexion());
}

void Session_Google::chargement_fini() {
    // Tag is cleared before the asynchronous script runs, so a further loadFinished (the page
    // after submission, say) does not fill the form a second time.
    if (Tag != 1 || !page_)
        return;
    Tag = 0;
    // The callback may run after this object is gone; the QPointer turns that into a no-op, and a
    // state changed meanwhile by the toggle is left as it is.
    QPointer<Session_Google> moi(this);
    Ouvre_Session(page_, Email ? Email() : QString(), Mot_De_Passe ? Mot_De_Passe() : QString(),
                  [moi](bool ok) {
                      if (!moi || moi->Etat_Session != Etat::Connexion)
                          return;
                      if (!ok) {
                          moi->echec();
                          return;
                      }
                      moi->Etat_Session = Etat::Connecte;
                      if (moi->Bouton)
                          moi->Bouton(moi->texte("logout"), true);
                      if (moi->Libelle)
                          moi->Libelle(moi->texte("IE log Google"));
                  });
}

void Session_Google::echec() {
    // No form to fill (another page, or one without the three elements): still signed out.
    Etat_Session = Etat::Deconnecte;
    if (Bouton)
        Bouton(texte("Login"), false);
    if (Libelle)
        Libelle(Texte_Deconnecte() + QStringLiteral(" - ") + texte("sign in failed"));
}

// Same one-shot rule as chargement_fini, applied to the caller's tag. The tag is reset only when
// the page really shows the sign-in address, and the script's result is ignored.
bool Session_Google::Crochet_Navigateur(QWebEnginePage* page, int& tag) {
    if (!page || tag != 1 || !Est_Adresse_Connexion(page->url()))
        return false;
    tag = 0;
    Ouvre_Session(page, Email ? Email() : QString(), Mot_De_Passe ? Mot_De_Passe() : QString(),
                  [](bool) {});
    return true;
}

} // namespace vantrel
