#pragma once
// The browsers' Google session: signed out at every start, signed in by filling the accounts
// host's sign-in form with the account of the configuration tab, signed out again by the
// toggle. The window shows the state (the toggle Panel35, Labelgoogleconnect) through the
// functions it sets.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

class QWebEnginePage;

namespace vantrel {

// The addresses the session uses (build settings; "hosts.csv" may send their hosts
// elsewhere).
QByteArray Adresse_Deconnexion_Demarrage();
QByteArray Adresse_Connexion();
QByteArray Adresse_Deconnexion();

// Fills and submits the first form of the page's document ("Email", "Passwd", then a click
// on "signIn"), only when the page shows the sign-in address. The account's texts reach the
// page as JSON string literals, never as script text. fini(true) once the form was
// submitted; fini(false) when the page is another one or lacks one of the three elements.
void Ouvre_Session(QWebEnginePage* page, const QString& email, const QString& mot_de_passe,
                   std::function<void(bool)> fini);
// Whether a page's address is the sign-in address.
bool Est_Adresse_Connexion(const QUrl& adresse);

class Session_Google : public QObject {
    Q_OBJECT
public:
    enum class Etat { Inconnu, Deconnecte, Connexion, Connecte };

    explicit Session_Google(QObject* parent = nullptr);

    // What the window supplies.
    std::function<QString(const char* cle)> Texte; // LookupText
    std::function<QString()> Email;                // edit_email
    std::function<QString()> Mot_De_Passe;         // MaskEdit1
    // Panel35: its caption and whether it is lowered.
    std::function<void(const QString& legende, bool baisse)> Bouton;
    std::function<void(const QString& texte)> Libelle; // Labelgoogleconnect
    // The built-in browser takes the sign-in too (tag 1) and its tab is shown.
    std::function<void(const QByteArray& adresse)> Ouvre_Dans_Navigateur;

    QTimer Timeraccount;
    Etat Etat_Session = Etat::Inconnu;
    // Browser_I_Ggoogle's tag: a sign-in is pending.
    int Tag = 0;

    // End of the window's creation: label cleared, Timeraccount armed.
    void Demarre();
    void Timeraccount_Tic();
    void Panel35Click();
    // The built-in browser's download-complete hook: true when it filled the form (the rest of
    // its handler is skipped). tag is the built-in browser's tag.
    bool Crochet_Navigateur(QWebEnginePage* page, int& tag);

    // "Vantrel ready : IE9 not connected on Google" in the current language.
    QString Texte_Deconnecte() const;
    QWebEnginePage* Browser_I_Ggoogle();
    void Libere();

private:
    void chargement_fini();
    void echec();
    QString texte(const char* cle) const;
    QPointer<QWebEnginePage> page_;
};

} // namespace vantrel
