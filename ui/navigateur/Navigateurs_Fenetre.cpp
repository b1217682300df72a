// The window's browsers: the Site tab, the links of the program, the start page, the Google
// session's toggle and the browser search route. None of them starts the engine before it is
// needed.
#include "navigateur/Route_Navigateur.h"
#include "navigateur/Session_Google.h"
#include "pagerank/PageRank.h"
#include "platform/Pompe.h"
#include "search/C_Charge_Valeurs_http.h"
#include "store/Texte.h"
#include "ui/Fenetre_Recherche.h"
#include "ui/Lien_Permis.h"
#include "ui/Messages.h"
#include "ui/Page_Avancee.h"
#include "ui/Panneau_News.h"
#include "ui/TForm1.h"
#include "ui/navigateur/Onglet_Site.h"
#include "vues/TPanneau.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace vantrel {

void TForm1::cree_navigateurs() {
    cree_onglet_site();
    lie_liens();
    arme_page_depart();
    cree_session();
    // The browser search route, on the engine of the other browsers.
    route_ = new Route_Navigateur(recherche_->Page, this);
}

void TForm1::cree_onglet_site() {
    Site = new Onglet_Site(Textes);
    auto* l = new QVBoxLayout(TabSheet3);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Site);
    Site->Titre = [this](const QString& t) { setWindowTitle(t); };
    Site->Maximise = [this] {
        if (!Sans_Surveillance() || isVisible())
            showMaximized();
    };
    Site->Montre_Onglet = [this] { Statistiques->setCurrentWidget(TabSheet3); };
    Site->Ouvre_Externe = [this](const QString& a) { Ouvre_Url(QUrl(a)); };
    Site->Langue_News = [this] { return Langue_Distribution; };
    Site->PageRank = [](const QByteArray& adresse) { return GetPageRank(adresse); };
    Site->Image_Fleche = [] { return Adresse_Fleche_PageRank(); };
    Site->Image_PageRank = [](int pr) { return Adresse_Image_PageRank(pr); };
}

void TForm1::lie_liens() {
    // Every link of the program: the built-in browser or the user's, and only addresses that
    // are pages (http, https) or files of the report folder.
    ctx.OpenLink = [this](const QString& a) {
        const QUrl u(a);
        if (!Lien_Permis(u, ctx.Dossier_Programme)) {
            Messages::Montre(this,
                             ctx.LookupText(QStringLiteral("link refused")) + QLatin1Char(' ') + a,
                             QStringLiteral("Vantrel"), QMessageBox::Ok, QMessageBox::Warning);
            return;
        }
        if (Config.CheckBoxNavig) {
            Site->Ouvre_Lien(a);
            return;
        }
        if (!Ouvre_Url(u))
            Messages::Montre(
                this, ctx.LookupText(QStringLiteral("cannot open link")) + QLatin1Char(' ') + a,
                QStringLiteral("Vantrel"), QMessageBox::Ok, QMessageBox::Warning);
    };
}

void TForm1::arme_page_depart() {
    // The start page: the news site's address, when the tab is shown with nothing in it, and
    // once 30 s after start-up (the second tick of Timer_lance_browser).
    const auto depart = [this](bool maximise) {
        Site->Page_De_Depart(Vers_Unicode(Panel19->Configuration.Site).trimmed(), maximise);
    };
    connect(Statistiques, &QTabWidget::currentChanged, this, [this, depart](int i) {
        if (Statistiques->widget(i) != TabSheet3 || !ctx.Pret)
            return;
        Site->CppWebBrowser1Vieuw(); // the tab shows the browser, blank or not
        depart(true);
    });
    Timer_lance_browser.setInterval(15000);
    connect(&Timer_lance_browser, &QTimer::timeout, this, [this, depart] {
        if (++ticks_lance_browser_ < 2)
            return;
        Timer_lance_browser.stop();
        depart(false);
    });
    Timer_lance_browser.start();
    connect(this, &TForm1::Fermeture_Commence, this, [this] {
        Timer_lance_browser.stop();
        Site->Timer1.stop();
        Session->Timeraccount.stop();
    });
}

void TForm1::cree_session() {
    Panel35 = new TPanneau(QString(), PanelMain, TPanneau::Genre::Commande);
    Panel35->setObjectName(QStringLiteral("Panel35"));
    Panel35->setGeometry(272, Labelgoogleconnect->y(), 80, 16);
    Panel35->hide();
    Session = new Session_Google(this);
    Session->Texte = [this](const char* cle) { return ctx.LookupText(QString::fromLatin1(cle)); };
    Session->Email = [this] { return TabSheet7->edit_email->text(); };
    Session->Mot_De_Passe = [this] { return TabSheet7->MaskEdit1->text(); };
    Session->Bouton = [this](const QString& t, bool baisse) {
        Panel35->setTexte(t);
        Panel35->setBiseau(baisse ? TPanneau::Biseau::Creux : TPanneau::Biseau::Releve);
    };
    Session->Libelle = [this](const QString& t) { Labelgoogleconnect->setText(t); };
    Session->Ouvre_Dans_Navigateur = [this](const QByteArray& a) {
        Site->Tag = 1;
        Site->Navigue(QString::fromLatin1(a));
        Statistiques->setCurrentWidget(TabSheet3);
    };
    Site->Session = Session;
    // A language change re-applies the session's texts.
    Textes.Enregistre(
        QStringLiteral("notconnected"), QString(),
        [this](const QString&) {
            switch (Session->Etat_Session) {
            case Session_Google::Etat::Inconnu:
                return;
            case Session_Google::Etat::Deconnecte:
                Labelgoogleconnect->setText(Session->Texte_Deconnecte());
                Panel35->setTexte(ctx.LookupText(QStringLiteral("Login")));
                return;
            case Session_Google::Etat::Connexion:
                Panel35->setTexte(ctx.LookupText(QStringLiteral("Login")));
                return;
            case Session_Google::Etat::Connecte:
                Labelgoogleconnect->setText(ctx.LookupText(QStringLiteral("IE log Google")));
                Panel35->setTexte(ctx.LookupText(QStringLiteral("logout")));
                return;
            }
        },
        Session);
    connect(Panel35, &TPanneau::clique, Session, &Session_Google::Panel35Click);
}

void TForm1::demarre_session() {
    if (Session)
        Session->Demarre();
}

void TForm1::ferme_navigateurs() {
    // 6. about:blank everywhere (only the pages that exist: closing starts no engine).
    if (Site)
        Site->Vide();
    Pompe::Traite();
    // 7. Then they go.
    if (route_)
        route_->Libere();
    Pompe::Traite();
    if (Session)
        Session->Libere();
    if (Site)
        Site->Libere();
    Pompe::Traite();
}

} // namespace vantrel
