#include "ui/BrowserStat.h"

#include "platform/Hotes.h"
#ifdef VANTREL_NAVIGATEUR
#include "navigateur/Moteur.h"
#endif

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <unistd.h>

namespace vantrel {

BrowserStat::BrowserStat(QObject* parent) : QObject(parent) {}

BrowserStat::~BrowserStat() {
    delete page_;
}

QString BrowserStat::Regles_Hotes() {
    QStringList regles;
    for (const Remplacement_Hote& r : Hotes::Liste()) {
        if (r.vers_hote.isEmpty() || r.vers_port <= 0)
            continue;
        regles << QStringLiteral("MAP %1 %2:%3")
                      .arg(QString::fromLatin1(r.hote), QString::fromLatin1(r.vers_hote))
                      .arg(r.vers_port);
    }
    return regles.join(QStringLiteral(", "));
}

bool BrowserStat::Moteur_Possible() {
    // The engine refuses to run as root inside its sandbox and ends the whole process; the
    // ping is not worth that, nor turning the sandbox off behind the user's back.
    return geteuid() != 0 || !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") ||
           qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
}

void BrowserStat::Navigue(const QString& adresse) {
    if (!page_) {
        if (!Moteur_Possible())
            return;
#ifdef VANTREL_NAVIGATEUR
        // The engine shared with the other browsers, started with the host table's rules.
        page_ = Moteur::Page_Cachee(nullptr);
        page_->load(QUrl(adresse, QUrl::TolerantMode));
        return;
#endif
        // The engine reads its switches once, when it starts.
        const QString regles = Regles_Hotes();
        QByteArray drapeaux = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!regles.isEmpty() && !drapeaux.contains("--host-resolver-rules")) {
            drapeaux += (drapeaux.isEmpty() ? "" : " ") +
                        ("--host-resolver-rules=\"" + regles + "\"").toUtf8();
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", drapeaux);
        }
        page_ = new QWebEnginePage(QWebEngineProfile::defaultProfile());
    }
    // The query goes as it is; the engine encodes what an address cannot carry.
    page_->load(QUrl(adresse, QUrl::TolerantMode));
}

} // namespace vantrel
