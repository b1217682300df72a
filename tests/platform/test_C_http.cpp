// The generic fetcher (news feeds, the network test) against the local stand-in.
#include "Standin.h"
#include "platform/C_http.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

TEST(C_http, TelechargeSuitLesRedirectionsEtDecompresse) {
    Standin s;
    Reponse_Script redirection(302, "");
    redirection.entetes = {{"Location", "/b"}};
    s.route("/a", redirection);
    Reponse_Script corps(200, "<p>r\xC3\xA9sultats</p>", "text/html; charset=UTF-8");
    corps.gzip = true;
    s.route("/b", corps);
    s.route("/erreur", Reponse_Script(404, "absent"));

    C_http web;
    bool redirige = false;
    // The /a redirect is followed to /b, and the gzip body comes back inflated and converted from
    // UTF-8 to Windows-1252, so the two bytes C3 A9 become the single byte E9.
    EXPECT_EQ(
        web.Telecharge(s.base() + "/a", true, C_http::Mode_Redirection::GOOGLEredirect, &redirige),
        "<p>r\xE9sultats</p>");
    // In GOOGLEredirect mode the followed redirect is reported through the out flag.
    EXPECT_TRUE(redirige);
    EXPECT_TRUE(web.UA_Propre);
    // With the second argument true, the product's own user agent and its page as referer are
    // sent, and gzip is offered.
    const Vue_Requete premiere = s.requetes().front();
    EXPECT_EQ(premiere.entete("User-Agent"), User_Agent_Produit());
    EXPECT_EQ(User_Agent_Produit(), "Vantrel/3.1 (compatible; " + Page_Produit() + ")");
    EXPECT_EQ(premiere.entete("Referer"), Page_Produit());
    EXPECT_TRUE(premiere.entete("Accept-Encoding").contains("gzip"));

    // Other modes follow too but do not report it; no own user agent: none at all.
    s.vide_requetes();
    EXPECT_EQ(
        web.Telecharge(s.base() + "/a", false, C_http::Mode_Redirection::RSSredirect, &redirige),
        "<p>r\xE9sultats</p>");
    EXPECT_FALSE(redirige);
    EXPECT_FALSE(s.requetes().front().a_entete("User-Agent"));

    // A 404 and a refused connection both give an empty string, not the error body.
    EXPECT_EQ(web.Telecharge(s.base() + "/erreur", false, C_http::Mode_Redirection::Aucun), "");
    EXPECT_EQ(web.Telecharge("http://127.0.0.1:" + QByteArray::number(Standin::Port_Ferme()) + "/",
                             false, C_http::Mode_Redirection::Aucun),
              "");
}

TEST(C_http, UnFluxFautifNeDonneRien) {
    const QByteArray flux = "<?xml version=\"1.0\"?><rss><channel><title>t</title></channel></rss>";
    // One byte a second is left out: it takes a minute by design.
    const struct {
        const char* nom;
        Panne panne;
    } pannes[] = {
        {"endless body", Panne::Sans_Fin},
        {"truncated gzip", Panne::Gzip_Tronque},
        {"fewer bytes than announced", Panne::Corps_Court},
        {"empty 200", Panne::Vide},
        {"consent page", Panne::Consentement},
    };
    Standin standin;
    C_http web;
    for (const auto& c : pannes) {
        SCOPED_TRACE(c.nom);
        Reponse_Script r{200, flux, "application/rss+xml"};
        r.panne = c.panne;
        standin.route("/flux", r);
        // Every fault yields an empty result, except the consent page: the fetcher returns that
        // page's body as it was served.
        EXPECT_EQ(web.Telecharge(standin.base() + "/flux", true, C_http::Mode_Redirection::Aucun),
                  c.panne == Panne::Consentement ? Standin::Page_Consentement() : QByteArray());
    }
}

} // namespace
