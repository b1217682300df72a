// The unattended start's network test, Bing's home page sent to the stand-in.
#include "Garde_Hotes.h"
#include "Standin.h"
#include "platform/C_http.h"
#include "platform/Test_Reseau.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Teste_Reseau sends one request to Bing's home page, which Garde_Hotes routes to the Standin; a
// 200 page or a redirect counts as a network, a 404 or a 503 does not.
TEST(Test_Reseau, AnyAnswerButAnErrorStatusIsTheNetwork) {
    Standin s;
    const Garde_Hotes hotes({*Hotes::Lit("www.bing.com", s.hote_port())});
    Reponse_Script redirection(302, "");
    redirection.entetes = {{"Location", "http://www.bing.com/?cc=fr"}};
    const struct {
        const char* nom;
        Reponse_Script reponse;
        bool attendu;
    } cas[] = {
        {"home page", Reponse_Script(200, "<html>bing</html>"), true},
        {"redirect", redirection, true},
        {"not found", Reponse_Script(404, "absent"), false},
        {"server error", Reponse_Script(503, "busy"), false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case replaces the answer for "/" and clears the log, so exactly one request is
        // counted per call.
        s.route("/", c.reponse);
        s.vide_requetes();
        EXPECT_EQ(Teste_Reseau(), c.attendu);
        ASSERT_EQ(s.requetes().size(), 1u);
        EXPECT_EQ(s.requetes().front().hote, "www.bing.com");
        // The request carries the product's own User-Agent.
        EXPECT_EQ(s.requetes().front().entete("User-Agent"), User_Agent_Produit());
    }
}

TEST(Test_Reseau, NoServerIsNoNetwork) {
    // Port_Ferme gives a port no server listens on, so the connection fails and Teste_Reseau
    // returns false.
    const Garde_Hotes hotes(
        {*Hotes::Lit("www.bing.com", "127.0.0.1:" + QByteArray::number(Standin::Port_Ferme()))});
    EXPECT_FALSE(Teste_Reseau());
}

} // namespace
