#include "navigateur/Route_Navigateur.h"

#include "navigateur/Moteur.h"
#include "platform/Pompe.h"
#include "search/C_Charge_Valeurs_http.h"
#include "search/C_proxy.h"
#include "store/Texte.h"

#include <QNetworkProxy>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <memory>

namespace vantrel {
namespace {

// The old document is marked before each navigation, in a world of the program's own that the
// page's scripts do not see: a page read before the new one has arrived reads as empty
// instead of as the previous result page.
constexpr int Monde = QWebEngineScript::ApplicationWorld;
const char* const Marque_Ancien = "window.__vantrel_ancien = true;";
const char* const Lit_Corps = "(function () { if (window.__vantrel_ancien) return null;"
                              " return document.body ? document.body.innerHTML : null; })()";

// A JavaScript round trip takes a few ms; a busy engine is given this long.
constexpr int Attente_Script_Ms = 5000;

int port_de(const QByteArray& port) {
    return Vers_Entier(port, 80);
}

void prepare(QWebEnginePage* p) {
    // Error pages of the engine would read as a page of text; an empty document says more.
    p->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    p->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, false);
}

// Stops a load under way and waits for its end, so that its late events cannot be taken
// for those of the next one.
void arrete(QWebEnginePage* p) {
    if (!p || !p->isLoading())
        return;
    p->triggerAction(QWebEnginePage::Stop);
    QPointer<QWebEnginePage> g(p);
    Pompe::Attend([&] { return !g || !g->isLoading(); }, 2000);
}

void marque_ancien(QWebEnginePage* p) {
    if (!p || p->url().isEmpty())
        return;
    // The answer may come after the wait gave up: it writes into a state it shares.
    auto fait = std::make_shared<bool>(false);
    QPointer<QObject> vivant(p);
    p->runJavaScript(QString::fromLatin1(Marque_Ancien), Monde,
                     [fait](const QVariant&) { *fait = true; });
    Pompe::Attend([&] { return *fait || !vivant; }, Attente_Script_Ms);
}

} // namespace

const char* const Route_Navigateur::UA_Proxy =
    "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:10.0) Gecko/20100101 Firefox/10";

int Version_IE() {
    return 9;
}

Route_Navigateur::Route_Navigateur(C_Charge_Valeurs_http& page, QObject* parent)
    : QObject(parent), page_(page) {
    Minuterie.setSingleShot(true);
    connect(&Minuterie, &QTimer::timeout, this, [this] {
        Minuterie.stop();
        Expire = Echec = Termine = true;
        Statut = 500;
        Garde_Etat = true;
        page_.Memo1 << "TimeOut";
        if (cache_)
            cache_->triggerAction(QWebEnginePage::Stop);
    });
    page_.Navigateur = [this](const QByteArray& a) { return Charge_IE(a); };
}

Route_Navigateur::~Route_Navigateur() {
    page_.Navigateur = nullptr;
    Libere();
}

void Route_Navigateur::Libere() {
    delete ie_;
    delete cache_;
}

QWebEnginePage* Route_Navigateur::CppWebBrowser2() {
    if (ie_)
        return ie_;
    ie_ = Moteur::Page_Cachee(this);
    prepare(ie_);
    connect(ie_, &QWebEnginePage::loadFinished, this, &Route_Navigateur::document_complet);
    return ie_;
}

QWebEnginePage* Route_Navigateur::Navigateur_Cache() {
    if (cache_)
        return cache_;
    cache_ = Moteur::Page_Cachee(this, UA_Proxy);
    prepare(cache_);
    connect(cache_, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                switch (info.status()) {
                case QWebEngineLoadingInfo::LoadStartedStatus:
                    return;
                case QWebEngineLoadingInfo::LoadFailedStatus:
                    Echec = true;
                    Statut = info.errorCode();
                    break;
                case QWebEngineLoadingInfo::LoadStoppedStatus:
                case QWebEngineLoadingInfo::LoadSucceededStatus:
                    break;
                }
                // The answer is complete (or will not come): the page is read as it is.
                page_.Memo1 << "DownloadComplete";
                Termine = true;
                if (Expire)
                    Echec = true;
                Minuterie.stop();
            });
    return cache_;
}

void Route_Navigateur::document_complet(bool) {
    if (!ie_)
        return;
    // Google answers an abusive client by sending it to a page of its own.
    page_.Bloque_Google = !Egal_Sans_Casse(ie_->url().toEncoded(), demande_);
    page_.Page_Chargee = true;
}

QByteArray Route_Navigateur::Charge_IE(const QByteArray& adresse) {
    page_.Erreur_Chargement = false;
    const Options_Requete o = page_.Options ? page_.Options() : Options_Requete{};
    if (o.UseProxy)
        return proxie(adresse);
    QWebEnginePage* p = CppWebBrowser2();
    arrete(p);
    marque_ancien(p);
    page_.Page_Chargee = false;
    const QUrl u = Moteur::Adresse(adresse);
    demande_ = u.toEncoded();
    p->load(u);
    QPointer<QWebEnginePage> g(p);
    Pompe::Attend([&] { return !g || page_.Page_Chargee || page_.Client.Arrete; }, Attente_Page_Ms);
    if (!g)
        return {};
    if (page_.Client.Arrete) {
        // Stop: the keyword is not recorded, as on the direct route.
        arrete(p);
        page_.Erreur_Chargement = true;
        return {};
    }
    return corps(p);
}

QByteArray Route_Navigateur::proxie(const QByteArray& adresse) {
    C_proxy* px = page_.Proxies;
    while (px && !page_.Client.Arrete) {
        px->Proxy_Suivant();
        if (px->Epuise)
            break;
        QElapsedTimer t;
        t.start();
        const QByteArray r = Charge_IE_Proxy(adresse, px->Hote, px->Port);
        if (!Echec && t.elapsed() <= Delai_Lent_Ms)
            return r;
        if (page_.Client.Arrete)
            break;
        if (!Egal_Sans_Casse(px->Hote, "bad") && px->Ligne_Courante >= 0 &&
            px->Ligne_Courante < px->Lignes_Proxy.size())
            px->Lignes_Proxy[px->Ligne_Courante].prepend("bad ");
        if (!Echec)
            return r;
    }
    page_.Erreur_Chargement = true;
    return {};
}

void Route_Navigateur::Change_Proxy(const QByteArray& hote, int port) {
    QNetworkProxy::setApplicationProxy(hote.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy)
                                                      : QNetworkProxy(QNetworkProxy::HttpProxy,
                                                                      QString::fromLatin1(hote),
                                                                      static_cast<quint16>(port)));
    // The engine reads the new setting at its next request and applies it to the one after:
    // one throwaway request, to a name that never resolves.
    QWebEnginePage* p = Navigateur_Cache();
    arrete(p);
    const bool echec = Echec, termine = Termine, expire = Expire;
    const int statut = Statut;
    Termine = false;
    p->load(QUrl(QStringLiteral("http://proxy-change.invalid/")));
    QPointer<QWebEnginePage> g(p);
    Pompe::Attend([&] { return !g || Termine; }, 3000);
    arrete(p);
    Echec = echec, Termine = termine, Expire = expire, Statut = statut;
    page_.Memo1.removeAll("DownloadComplete");
}

QByteArray Route_Navigateur::Charge_IE_Proxy(const QByteArray& adresse, const QByteArray& hote,
                                             const QByteArray& port) {
    Change_Proxy(hote, port_de(port));
    Moteur::Agent(Navigateur_Cache(), UA_Proxy);
    const QByteArray r = Navigue(adresse);
    Change_Proxy({}, 0);
    return r;
}

QByteArray Route_Navigateur::Navigue(const QByteArray& adresse) {
    QWebEnginePage* p = Navigateur_Cache();
    arrete(p);
    if (!Garde_Etat) {
        Expire = Echec = Termine = false;
        Statut = 200;
    }
    Garde_Etat = false;
    const QUrl u = Moteur::Adresse(adresse);
    if (u.isEmpty())
        return {};
    marque_ancien(p);
    // The navigation starts: its own flags (a time-out's late events were waited for above).
    Expire = Echec = Termine = false;
    Statut = 200;
    Minuterie.start(Minuterie_Ms);
    p->load(u);
    QPointer<QWebEnginePage> g(p);
    // The time-out ends the wait (a spare bound in case its event is held up).
    Pompe::Attend([&] { return !g || Termine || page_.Client.Arrete; }, Minuterie_Ms + 5000);
    if (!g)
        return {};
    if (!Termine) {
        Minuterie.stop();
        arrete(p);
        Echec = true;
        return {};
    }
    return corps(p);
}

QByteArray Route_Navigateur::corps(QWebEnginePage* p) {
    QPointer<QWebEnginePage> g(p);
    struct Etat {
        bool fini = false;
        QString texte;
    };
    auto e = std::make_shared<Etat>();
    p->runJavaScript(QString::fromLatin1(Lit_Corps), Monde, [e](const QVariant& v) {
        e->texte = v.toString();
        e->fini = true;
    });
    Pompe::Attend([&] { return e->fini || !g; }, Attente_Script_Ms);
    if (!e->fini)
        return {};
    return Vers_Ansi(e->texte);
}

} // namespace vantrel
