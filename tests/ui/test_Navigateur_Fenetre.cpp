// The window's browsers against the stand-in: links opened in the Site tab, the address box,
// pop-ups and frame targets, the PageRank overlay, the Google session's toggle.
#include "Fenetre_Test.h"
#include "Standin.h"
#include "Standin_Navigateur.h"
#include "Standin_PageRank.h"
#include "navigateur/Moteur.h"
#include "navigateur/Session_Google.h"
#include "ui/Lien_Permis.h"
#include "ui/Page_Avancee.h"
#include "ui/navigateur/Onglet_Site.h"
#include "vues/TPanneau.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// One stand-in per process: the engine takes its host rules once, when it starts.
Standin& standin() {
    // A function-local static, built on first use and kept for every case in the process.
    static Standin s;
    return s;
}

// Wraps a title and a body in a minimal HTML page. Both go in unescaped, so callers pass ready
// markup.
QByteArray page(const QByteArray& titre, const QByteArray& corps) {
    return "<html><head><title>" + titre + "</title></head><body>" + corps + "</body></html>";
}

// Screenshots for a look by hand: written when VANTREL_CAPTURES names a folder.
void capture(QWidget* w, const char* nom) {
    const QString d = qEnvironmentVariable("VANTREL_CAPTURES");
    if (!d.isEmpty())
        w->grab().save(QDir(d).filePath(QString::fromLatin1(nom) + QStringLiteral(".png")));
}

class Navigateur_Fenetre : public Fenetre_Test {
protected:
    // The Standin's hosts go first, then the accounts' hosts, then Installe_Navigateur. The
    // request log is emptied last, so counts only see what each case itself caused.
    void SetUp() override {
        Fenetre_Test::SetUp();
        standin().ecrit_hosts(dossier);
        Ecrit_Hosts_Comptes(dossier, standin());
        Installe_Navigateur(standin());
        standin().vide_requetes();
    }
    // Opens the window at 1015 by 731 and ticks the option that opens links in the Site tab. It
    // also swaps the PageRank lookup for one that records each address and answers 4, the figure
    // Label_PR and gauge_PR must then show.
    void ouvre_navigateur() {
        ouvre();
        f->resize(1015, 731);
        f->Config.CheckBoxNavig = true;
        f->Site->PageRank = [this](const QByteArray& a) {
            demandes_pr << a;
            return 4;
        };
    }
    // Runs the script in the Site tab's page and turns the event loop until its answer, for up to
    // 10 s. With no answer in time, r stays an invalid QVariant.
    QVariant script(const QString& s) {
        QVariant r;
        bool fini = false;
        f->Site->CppWebBrowser1Vieuw()->page()->runJavaScript(s, [&](const QVariant& v) {
            r = v;
            fini = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return fini; }, 10000));
        return r;
    }
    // Opens a link and waits until that page has loaded.
    bool charge(const QString& adresse) {
        QWebEnginePage* p = f->Site->CppWebBrowser1Vieuw()->page();
        bool fini = false;
        // loadFinished also fires for earlier pages. Only a finish while the page's URL is the
        // address counts, and fini stays true once set.
        const auto c = QObject::connect(p, &QWebEnginePage::loadFinished,
                                        [&](bool) { fini = fini || p->url() == QUrl(adresse); });
        f->ctx.OpenLink(adresse);
        const bool ok = QTest::qWaitFor([&] { return fini; }, 20000);
        // Disconnected before the locals that the lambda captures go out of scope.
        QObject::disconnect(c);
        return ok;
    }
    int requetes(const QByteArray& chemin, const QByteArray& methode = "GET") {
        int n = 0;
        // A bool match adds 1, so n is the number of logged requests with this path and this
        // method.
        for (const Vue_Requete& q : standin().requetes())
            n += q.chemin == chemin && q.methode == methode;
        return n;
    }
    QByteArrayList demandes_pr;
};

TEST(Lien_Permis, PagesEtFichiersDuDossierDesRapportsSeulement) {
    QTemporaryDir d;
    const QString dossier = d.path() + QStringLiteral("/");
    // report.htm and Conf3.csv exist on disk, so both the allowed and the refused local paths name
    // real files.
    QDir(d.path()).mkpath(QStringLiteral("report/site"));
    QFile(dossier + QStringLiteral("report/site/report.htm")).open(QIODevice::WriteOnly);
    QFile(dossier + QStringLiteral("Conf3.csv")).open(QIODevice::WriteOnly);
    struct Cas {
        QUrl adresse;
        bool permis;
    };
    // Allowed: http and https with a host, whatever the case of the scheme, and local files under
    // report/, the folder itself included. Refused: a path that climbs out with "..", other local
    // files, other schemes and an http address without a host.
    const Cas cas[] = {
        {QUrl(QStringLiteral("http://www.site.test/a")), true},
        {QUrl(QStringLiteral("HTTPS://www.site.test/")), true},
        {QUrl::fromLocalFile(dossier + QStringLiteral("report/site/report.htm")), true},
        {QUrl::fromLocalFile(dossier + QStringLiteral("report/")), true},
        {QUrl::fromLocalFile(dossier + QStringLiteral("report/../Conf3.csv")), false},
        {QUrl::fromLocalFile(dossier + QStringLiteral("Conf3.csv")), false},
        {QUrl(QStringLiteral("file:///etc/passwd")), false},
        {QUrl(QStringLiteral("javascript:alert(1)")), false},
        {QUrl(QStringLiteral("ftp://www.site.test/")), false},
        {QUrl(QStringLiteral("http:///sans-hote")), false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.adresse.toString().toStdString());
        EXPECT_EQ(Lien_Permis(c.adresse, dossier), c.permis);
    }
}

TEST_F(Navigateur_Fenetre, LaFenetreDemarreSansLeMoteur) {
    QElapsedTimer t;
    t.start();
    ouvre();
    // Until Timeraccount has ticked, however late a busy machine lets it.
    QSignalSpy tic(&f->Session->Timeraccount, &QTimer::timeout);
    // Waits for a tick of the session timer, up to 20 s, so the checks see the window after its
    // start-up work.
    ASSERT_TRUE(tic.wait(20000));
    // The window came up without the engine, and the Site tab has not built its view.
    EXPECT_FALSE(Moteur::Demarre());
    EXPECT_TRUE(f->Labelgoogleconnect->text().contains(QStringLiteral("IE9")));
    EXPECT_FALSE(f->Site->Vue_Creee());
    // The Site tab starts it, for the news site's page of the start.
    f->Statistiques->setCurrentWidget(f->TabSheet3);
    EXPECT_TRUE(Moteur::Demarre());
    std::printf("[ figures ] engine start %lld ms\n",
                static_cast<long long>(Moteur::Cout_Demarrage_Ms()));
}

TEST_F(Navigateur_Fenetre, LienOuvertDansLOngletSiteAvecAdresseTitreEtPageRank) {
    // /page.htm answers 200 with a title, a heading and a link. The window asks for it under the
    // address's own host and reaches s through hosts.csv.
    standin().route("/page.htm", Reponse_Script(200, page("Titre de la page",
                                                          "<h1>Bonjour</h1>"
                                                          "<p><a href=\"/b.htm\">b</a></p>")));
    ouvre_navigateur();
    const QString a = QStringLiteral("http://www.google.fr/page.htm");
    ASSERT_TRUE(charge(a));
    EXPECT_EQ(f->Statistiques->currentWidget(), f->TabSheet3);
    EXPECT_EQ(f->Site->Tag, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->windowTitle() == "Titre de la page"; }, 5000));
    EXPECT_EQ(f->Site->ComboURL->currentText(), a);
    EXPECT_EQ(f->Site->Label_PR->text(), QStringLiteral("4"));
    EXPECT_EQ(f->Site->gauge_PR->value(), 4);
    // The PageRank hook was asked once, with the loaded address in UTF-8.
    EXPECT_EQ(demandes_pr, (QByteArrayList{a.toUtf8()}));
    // Reached through the host table, under its own name, with the program's user agent.
    ASSERT_EQ(requetes("/page.htm"), 1);
    for (const Vue_Requete& q : standin().requetes()) {
        if (q.chemin != "/page.htm")
            continue;
        EXPECT_EQ(q.hote, "www.google.fr");
        EXPECT_TRUE(q.entete("User-Agent").startsWith("Vantrel/3.1 (compatible; "));
    }
    capture(f.get(), "onglet_site");

    // The same address again: one entry in the list.
    ASSERT_TRUE(charge(a));
    EXPECT_EQ(f->Site->ComboURL->count(), 1);
    // Other schemes are refused, with a message, and the page stays.
    f->ctx.OpenLink(QStringLiteral("javascript:alert(1)"));
    // One box: the refused address was reported once, and the view kept its page.
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(f->Site->CppWebBrowser1Vieuw()->url().toString(), a);

    // Unticked: the user's browser, the Site tab untouched.
    f->Statistiques->setCurrentWidget(f->TabSheet1);
    f->Config.CheckBoxNavig = false;
    QUrl externe;
    // With the option off, the address goes to Ouvre_Url, recorded here, and the current tab stays
    // TabSheet1.
    f->Ouvre_Url = [&](const QUrl& u) {
        externe = u;
        return true;
    };
    f->ctx.OpenLink(QStringLiteral("http://www.google.fr/b.htm"));
    EXPECT_EQ(externe, QUrl(QStringLiteral("http://www.google.fr/b.htm")));
    EXPECT_EQ(f->Statistiques->currentWidget(), f->TabSheet1);
}

TEST_F(Navigateur_Fenetre, PopUpDansLaMemeVueEtCibleDeCadreRefusee) {
    // popup.htm holds a link with target _blank; cadres.htm holds an iframe named cadre and a link
    // aimed at it.
    standin().route("/popup.htm",
                    Reponse_Script(200, page("popup", "<a id=\"x\" href=\"/cible.htm\" "
                                                      "target=\"_blank\">x</a>")));
    standin().route("/cible.htm", Reponse_Script(200, page("cible", "ici")));
    standin().route("/cadres.htm",
                    Reponse_Script(200, page("cadres", "<iframe name=\"cadre\" src=\"/vide.htm\">"
                                                       "</iframe><a id=\"y\" href=\"/autre.htm\" "
                                                       "target=\"cadre\">y</a>")));
    standin().route("/vide.htm", Reponse_Script(200, page("vide", "")));
    ouvre_navigateur();
    ASSERT_TRUE(charge(QStringLiteral("http://www.google.fr/popup.htm")));
    script(QStringLiteral("document.getElementById('x').click()"));
    // The _blank link loads in the same view; no new window is opened.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return f->Site->CppWebBrowser1Vieuw()->url().path() == QLatin1String("/cible.htm"); },
        10000));

    ASSERT_TRUE(charge(QStringLiteral("http://www.google.fr/cadres.htm")));
    // The count of PageRank requests before the click, so that the new one it brings can be seen.
    const int avant = static_cast<int>(demandes_pr.size());
    script(QStringLiteral("document.getElementById('y').click()"));
    // The click's answer is the PageRank of the same page, asked again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return demandes_pr.size() > avant; }, 10000));
    // /autre.htm was never requested, and the view stayed on cadres.htm.
    EXPECT_EQ(requetes("/autre.htm"), 0);
    EXPECT_EQ(f->Site->CppWebBrowser1Vieuw()->url().path(), QStringLiteral("/cadres.htm"));
    // The address box and the PageRank refreshed instead.
    EXPECT_GT(demandes_pr.size(), avant);
}

TEST_F(Navigateur_Fenetre, OverlayAjouteUneFoisEtFlecheRemplaceeParLeCliquer) {
    QByteArray liens;
    // Three links, to lien-0 through lien-2, each in its own paragraph.
    for (int i = 0; i < 3; ++i)
        liens += "<p><a href=\"http://www.lien-" + QByteArray::number(i) + ".test/\">lien " +
                 QByteArray::number(i) + "</a></p>";
    standin().route("/liens.htm", Reponse_Script(200, page("liens", liens)));
    // The arrow and PageRank pictures from the maker's server, through the host table.
    Standin_PageRank images(standin());
    images.ecrit_hosts(dossier);
    ouvre_navigateur();
    ASSERT_TRUE(charge(QStringLiteral("http://www.google.fr/liens.htm")));
    // Emptied so that the only PageRank request left to see is the one from the arrow click.
    demandes_pr.clear();
    QSignalSpy applique(f->Site, &Onglet_Site::Overlay_Applique);
    f->Site->Bascule_Overlay();
    ASSERT_TRUE(applique.wait(10000));
    EXPECT_EQ(applique.first().first().toInt(), 3);
    // Two more calls to Bascule_Overlay. The page must still hold a single overlay, as the counts
    // below check.
    f->Site->Bascule_Overlay();
    f->Site->Bascule_Overlay();
    // A second overlay would have been sent to the page before this script: its answer comes
    // first.
    const QString fleches =
        QStringLiteral("document.querySelectorAll('img[type=PageRank]').length");
    // One arrow per link, and a single #PageRankClick element.
    EXPECT_EQ(script(fleches).toInt(), 3);
    EXPECT_EQ(applique.size(), 1);
    EXPECT_EQ(script(QStringLiteral("document.querySelectorAll('#PageRankClick').length")).toInt(),
              1);
    // The arrows come after the links, outside them: clicking one does not follow the link.
    EXPECT_EQ(
        script(QStringLiteral("document.getElementById('1').previousSibling.href")).toString(),
        QStringLiteral("http://www.lien-1.test/"));

    // The arrows' pictures change the page's layout as they arrive: measured once they are in.
    const QString images_chargees =
        QStringLiteral("Array.from(document.images).every(function(i){return i.complete && "
                       "i.naturalWidth > 0;})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return script(images_chargees).toBool(); }, 10000));
    // The pointer passes over arrow 1 and clicks.
    const QVariantList r =
        script(QStringLiteral("(function(){var b=document.getElementById('1')"
                              ".getBoundingClientRect();return [b.left+b.width/2,"
                              "b.top+b.height/2];})()"))
            .toList();
    ASSERT_EQ(r.size(), 2);
    // The view's focus proxy is the widget that receives the mouse events.
    QWidget* rendu = f->Site->CppWebBrowser1Vieuw()->focusProxy();
    ASSERT_NE(rendu, nullptr);
    const QPoint p(r[0].toInt(), r[1].toInt());
    QSignalSpy remplacee(f->Site, &Onglet_Site::Fleche_Remplacee);
    // A first move 20 px up and to the left, so the page sees the pointer arrive over the arrow.
    QTest::mouseMove(rendu, p - QPoint(20, 20));
    QTest::mouseMove(rendu, p);
    const QString survol = QStringLiteral("String(document.getElementById('PageRankClick').val)");
    // Hovering sets PageRankClick's val to the arrow's id, "1".
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return script(survol).toString() == QLatin1String("1"); }, 10000));
    QTest::mouseClick(rendu, Qt::LeftButton, {}, p);
    ASSERT_TRUE(remplacee.wait(10000));
    // Arrow 1 was replaced after a PageRank request for lien-1's address. Two arrows are left,
    // plus a pr4.gif picture for the hook's answer of 4.
    EXPECT_EQ(remplacee.first().first().toInt(), 1);
    EXPECT_EQ(demandes_pr, (QByteArrayList{"http://www.lien-1.test/"}));
    EXPECT_EQ(script(fleches).toInt(), 2);
    EXPECT_TRUE(script(QStringLiteral("document.querySelector('img[src$=\"/stat/pr4.gif\"]') "
                                      "!== null"))
                    .toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return script(images_chargees).toBool(); }, 5000));
    capture(f.get(), "overlay");
}

TEST_F(Navigateur_Fenetre, OverlaySurMilleLiens) {
    QByteArray liens;
    // 1000 links on one line. The time to apply the overlay is printed; only completion and the
    // count are checked.
    for (int i = 0; i < 1000; ++i)
        liens += "<a href=\"http://www.lien-" + QByteArray::number(i) + ".test/\">l</a> ";
    standin().route("/mille.htm", Reponse_Script(200, page("mille", liens)));
    ouvre_navigateur();
    ASSERT_TRUE(charge(QStringLiteral("http://www.google.fr/mille.htm")));
    QSignalSpy applique(f->Site, &Onglet_Site::Overlay_Applique);
    QElapsedTimer t;
    t.start();
    f->Site->Bascule_Overlay();
    ASSERT_TRUE(applique.wait(10000));
    std::printf("[ figures ] overlay on 1000 links: %lld ms\n",
                static_cast<long long>(t.elapsed()));
    EXPECT_EQ(applique.first().first().toInt(), 1000);
}

TEST_F(Navigateur_Fenetre, SessionGoogleConnexionUneFoisParNavigateurPuisDeconnexion) {
    ouvre_navigateur();
    // What would end a string in script text, or the script itself.
    const QString mot_de_passe = QStringLiteral("a\"b'c\\d</script>');alert(1);('");
    f->TabSheet7->edit_email->setText(QStringLiteral("moi@exemple.test"));
    f->TabSheet7->MaskEdit1->setText(mot_de_passe);
    // Waits for Labelgoogleconnect to show any text before the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->Labelgoogleconnect->text().isEmpty(); }, 5000));
    // Emitting clique acts as a click on Panel35; it also brings TabSheet3 forward.
    emit f->Panel35->clique();
    EXPECT_EQ(f->Statistiques->currentWidget(), f->TabSheet3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requetes("/ServiceLoginAuth", "POST") >= 2; }, 20000));
    // Both browsers on the page that answers the sign-in (at the sign-in address too), and
    // whatever their load hooks sent to it run: a third sign-in would have been sent by then.
    QWebEnginePage* cachee = f->Session->Browser_I_Ggoogle();
    QWebEnginePage* site = f->Site->CppWebBrowser1Vieuw()->page();
    const QString repondu = QStringLiteral("Signed in");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return cachee->title() == repondu && site->title() == repondu; }, 20000));
    for (QWebEnginePage* p : {cachee, site}) {
        bool passe = false;
        p->runJavaScript(QStringLiteral("1"), QWebEngineScript::ApplicationWorld,
                         [&](const QVariant&) { passe = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return passe; }, 10000));
    }
    // Once by the hidden browser, once by the Site tab's: never again on the page that follows.
    EXPECT_EQ(requetes("/ServiceLoginAuth", "POST"), 2);
    for (const Vue_Requete& q : standin().requetes()) {
        if (q.methode != "POST")
            continue;
        // The body is form-encoded with '+' for spaces; those become %20 so QUrlQuery decodes
        // them. Every POST must carry the e-mail and the password exactly, quotes and backslash
        // included.
        const QUrlQuery champs(QString::fromUtf8(q.corps).replace(QLatin1Char('+'), "%20"));
        EXPECT_EQ(champs.queryItemValue(QStringLiteral("Email"), QUrl::FullyDecoded),
                  QStringLiteral("moi@exemple.test"));
        EXPECT_EQ(champs.queryItemValue(QStringLiteral("Passwd"), QUrl::FullyDecoded),
                  mot_de_passe);
    }
    EXPECT_EQ(f->Session->Etat_Session, Session_Google::Etat::Connecte);
    EXPECT_EQ(f->Labelgoogleconnect->text(), f->ctx.LookupText(QStringLiteral("IE log Google")));
    // Signed in, the panel shows sunken (Creux); signed out further down, it shows raised
    // (Releve).
    EXPECT_EQ(f->Panel35->biseau(), TPanneau::Biseau::Creux);

    emit f->Panel35->clique();
    // A second click signs out with one GET of /Logout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requetes("/Logout") == 1; }, 10000));
    EXPECT_EQ(f->Session->Etat_Session, Session_Google::Etat::Deconnecte);
    EXPECT_EQ(f->Labelgoogleconnect->text(), f->Session->Texte_Deconnecte());
    EXPECT_EQ(f->Panel35->biseau(), TPanneau::Biseau::Releve);
    QByteArrayList hotes_sortie;
    for (const Vue_Requete& q : standin().requetes())
        if (q.chemin == "/Logout")
            hotes_sortie << q.hote;
    // That single sign-out went to the Standin's host and port.
    EXPECT_EQ(hotes_sortie, QByteArrayList{standin().hote_port()});
}

TEST_F(Navigateur_Fenetre, SansFormulaireDeConnexionResteDeconnecte) {
    // The sign-in address now answers with a form holding only an Email field. No POST is sent,
    // the session ends Deconnecte, and the label adds the failure text to the signed-out text.
    standin().route("/ServiceLoginAuth",
                    Reponse_Script(200, page("autre", "<form><input name=\"Email\"></form>")));
    ouvre_navigateur();
    f->TabSheet7->edit_email->setText(QStringLiteral("moi@exemple.test"));
    f->TabSheet7->MaskEdit1->setText(QStringLiteral("secret"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->Labelgoogleconnect->text().isEmpty(); }, 5000));
    // Panel35Click is called directly here rather than through the signal.
    f->Session->Panel35Click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f->Session->Etat_Session == Session_Google::Etat::Deconnecte; }, 20000));
    EXPECT_TRUE(f->Labelgoogleconnect->text().startsWith(f->Session->Texte_Deconnecte()));
    EXPECT_TRUE(f->Labelgoogleconnect->text().contains(
        f->ctx.LookupText(QStringLiteral("sign in failed"))));
    EXPECT_EQ(requetes("/ServiceLoginAuth", "POST"), 0);
}

} // namespace
