#pragma once
// Fetches one non-Google document (news feeds): redirections followed, gzip asked and
// inflated, the product user agent on request.
#include "platform/Http.h"

#include <QByteArray>
#include <functional>

namespace vantrel {

// "Vantrel/3.1 (compatible; " + the product page + ")".
QByteArray User_Agent_Produit();
QByteArray Page_Produit();

class C_http {
public:
    enum class Mode_Redirection { Aucun, RSSredirect, GOOGLEredirect };

    bool Redirige = false;
    bool UA_Propre = false;
    // Asked while a download runs; true stops it (the window closing).
    std::function<bool()> Abandon;

    // The body as Windows-1252 text; empty on any failure. redirige tells whether a
    // redirection was followed (GOOGLEredirect mode only).
    QByteArray Telecharge(const QByteArray& adresse, bool ua_propre, Mode_Redirection mode,
                          bool* redirige = nullptr);
    // The same request, the response as it came (the body inflated, not converted): a feed
    // reads its charset from its own XML declaration.
    Reponse_Http Telecharge_Reponse(const QByteArray& adresse, bool ua_propre,
                                    Mode_Redirection mode, bool* redirige = nullptr);
};

} // namespace vantrel
