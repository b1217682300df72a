#pragma once
// The browser search route: result pages loaded by hidden browser pages and read as the
// engine serialises them (the "IE 9" markers), the block check on every completed page, and
// the variant through the proxy list with its own user agent. Installs itself as the search
// page object's browser route for as long as it lives.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWebEnginePage;

namespace vantrel {

class C_Charge_Valeurs_http;

// The engine's markup serialisation matches the "IE 9" marker column.
int Version_IE();

class Route_Navigateur : public QObject {
    Q_OBJECT
public:
    explicit Route_Navigateur(C_Charge_Valeurs_http& page, QObject* parent = nullptr);
    ~Route_Navigateur() override;

    // The user agent of the proxied browser.
    static const char* const UA_Proxy;

    // Longest wait for a page of the unproxied route; the page is read as far as it loaded.
    int Attente_Page_Ms = 5000;
    // Time-out of one proxied navigation (Minuterie).
    int Minuterie_Ms = 10000;
    // A proxied page slower than this is returned but its proxy is marked "bad ".
    int Delai_Lent_Ms = 10000;

    // The holder of the proxied browser (Navigateur_Proxy).
    bool Echec = false;
    bool Termine = false;
    int Statut = 200;
    bool Expire = false;
    bool Garde_Etat = false;
    QTimer Minuterie;

    QByteArray Charge_IE(const QByteArray& adresse);
    QByteArray Charge_IE_Proxy(const QByteArray& adresse, const QByteArray& hote,
                               const QByteArray& port);
    QByteArray Navigue(const QByteArray& adresse);

    // The two hidden pages (created on first use; the close sequence frees them).
    QWebEnginePage* CppWebBrowser2();
    QWebEnginePage* Navigateur_Cache();
    void Libere();

private:
    QByteArray proxie(const QByteArray& adresse);
    // The markup of the body of a page's document, as Windows-1252 text; empty when there is
    // none or it could not be read within a bound.
    QByteArray corps(QWebEnginePage* p);
    void document_complet(bool ok);
    void Change_Proxy(const QByteArray& hote, int port);

    C_Charge_Valeurs_http& page_;
    QPointer<QWebEnginePage> ie_;
    QPointer<QWebEnginePage> cache_;
    QByteArray demande_; // the address asked of CppWebBrowser2, as the engine loads it
};

} // namespace vantrel
