#include "navigateur/Moteur.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <unistd.h>

namespace vantrel {
namespace {

QPointer<QWebEngineProfile> profil_;
qint64 cout_ms_ = -1;

// Per page: the page's user agent, and the "scheme://" rows of the host table applied to
// every request it makes (links, forms, pictures), as the direct route applies them.
class Intercepteur : public QWebEngineUrlRequestInterceptor {
public:
    Intercepteur(QByteArray ua, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), ua_(std::move(ua)) {}
    QByteArray ua_;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl u = info.requestUrl();
        if (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https")) {
            const QByteArray a = u.toEncoded();
            const Adresse_Resolue r = Hotes::Resout(a);
            if (r.url != a)
                info.redirect(QUrl::fromEncoded(r.url, QUrl::TolerantMode));
        }
        if (!ua_.isEmpty())
            info.setHttpHeader("User-Agent", ua_);
    }
};

// Each page's interceptor; a row goes with its interceptor, which goes with its page.
QHash<const QWebEnginePage*, Intercepteur*>& intercepteurs() {
    static QHash<const QWebEnginePage*, Intercepteur*> h;
    return h;
}

} // namespace

void Moteur::Prepare_Application() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

QByteArray Moteur::Regles_Hotes(const std::vector<Remplacement_Hote>& remplacements) {
    QByteArrayList regles;
    // Every table lookup takes the last row of a host: the engine takes the first rule.
    QByteArrayList vus;
    for (auto it = remplacements.rbegin(); it != remplacements.rend(); ++it) {
        if (!it->schema.isEmpty() || vus.contains(it->hote))
            continue;
        vus << it->hote;
        // Names only: a cell cannot smuggle another flag or rule into the engine's line.
        const auto sain = [](const QByteArray& h) {
            for (char c : h)
                if (!(QChar::isLetterOrNumber(static_cast<uchar>(c)) || c == '.' || c == '-' ||
                      c == '_' || c == ':' || c == '[' || c == ']'))
                    return false;
            return !h.isEmpty();
        };
        if (!sain(it->hote) || !sain(it->vers_hote))
            continue;
        QByteArray r = "MAP " + it->hote + ' ' + it->vers_hote;
        if (it->vers_port > 0)
            r += ':' + QByteArray::number(it->vers_port);
        regles << r;
    }
    if (regles.isEmpty())
        return {};
    return "--host-resolver-rules=\"" + regles.join(", ") + '"';
}

QUrl Moteur::Adresse(const QByteArray& adresse) {
    const Adresse_Resolue r = Hotes::Resout(adresse);
    return QUrl::fromEncoded(r.url, QUrl::TolerantMode);
}

bool Moteur::Demarre() {
    return !profil_.isNull();
}

qint64 Moteur::Cout_Demarrage_Ms() {
    return cout_ms_;
}

QWebEngineProfile* Moteur::Profil() {
    if (profil_)
        return profil_;
    QElapsedTimer t;
    t.start();
    const QByteArray regles = Regles_Hotes(Hotes::Liste());
    if (!regles.isEmpty()) {
        QByteArray drapeaux = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!drapeaux.contains("--host-resolver-rules"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                    drapeaux.isEmpty() ? regles : drapeaux + ' ' + regles);
    }
    // No storage name: cookies and cache in memory only, so that a session ends with the
    // program, as the sign-out at start-up expects.
    profil_ = new QWebEngineProfile(QCoreApplication::instance());
    profil_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profil_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // The first page brings the engine's processes up: its cost is part of the start.
    delete new QWebEnginePage(profil_);
    cout_ms_ = t.elapsed();
    return profil_;
}

QWebEnginePage* Moteur::Page_Cachee(QObject* parent, const QByteArray& user_agent) {
    auto* p = new QWebEnginePage(Profil(), parent);
    Agent(p, user_agent);
    return p;
}

void Moteur::Agent(QWebEnginePage* page, const QByteArray& user_agent) {
    Intercepteur*& i = intercepteurs()[page];
    if (!i) {
        i = new Intercepteur(user_agent, page);
        page->setUrlRequestInterceptor(i);
        QObject::connect(i, &QObject::destroyed, [page] { intercepteurs().remove(page); });
    }
    i->ua_ = user_agent;
}

} // namespace vantrel
