// The engine's host-resolver rules from "hosts.csv", and a hidden page that obeys them.
#include "Garde_Hotes.h"
#include "Standin.h"
#include "navigateur/Moteur.h"
#include "platform/Hotes.h"
#include "platform/Pompe.h"

#include <QCoreApplication>
#include <QWebEnginePage>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Dereferences what Hotes::Lit returns without a check, so every pair given here has to be one
// that Lit accepts.
Remplacement_Hote R(const char* hote, const char* vers) {
    return *Hotes::Lit(hote, vers);
}

TEST(Moteur, ReglesDesLignesHotePort) {
    struct Cas {
        const char* nom;
        std::vector<Remplacement_Hote> lignes;
        QByteArray attendu;
    };
    // Each case gives rows in order and the exact switch expected. No rows give an empty string.
    // Several rules are joined by a comma and a space, but not in the order given: the second
    // row's host comes first. A repeated host keeps only its last target. A target without a port
    // is kept as written. A target with a scheme makes no rule at all.
    const Cas cas[] = {
        {"aucune", {}, ""},
        {"une",
         {R("www.google.fr", "127.0.0.1:8099")},
         "--host-resolver-rules=\"MAP www.google.fr 127.0.0.1:8099\""},
        {"deux, jointes par virgule",
         {R("www.google.fr", "127.0.0.1:8099"), R("www.bing.com", "127.0.0.1:8100")},
         "--host-resolver-rules=\"MAP www.bing.com 127.0.0.1:8100, MAP www.google.fr "
         "127.0.0.1:8099\""},
        {"la derniere ligne d'un hote l'emporte",
         {R("www.google.fr", "127.0.0.1:1"), R("www.google.fr", "127.0.0.1:2")},
         "--host-resolver-rules=\"MAP www.google.fr 127.0.0.1:2\""},
        {"sans port",
         {R("www.google.fr", "autre.test")},
         "--host-resolver-rules=\"MAP www.google.fr autre.test\""},
        {"schema: reecrit dans l'adresse, pas de regle",
         {R("accounts.google.com", "http://127.0.0.1:8443")},
         ""},
    };
    for (const Cas& c : cas) {
        // Names the failing case in the output, since the whole loop shares one assertion.
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Moteur::Regles_Hotes(c.lignes), c.attendu);
    }
    // A cell that would break out of the quoted rule list is left out.
    Remplacement_Hote piege = R("www.google.fr", "127.0.0.1:1");
    // The quote in the target would end the quoted rule list; the expected empty string shows the
    // whole row is dropped, not escaped.
    piege.vers_hote = "x\" --no-sandbox \"";
    EXPECT_EQ(Moteur::Regles_Hotes({piege}), "");
}

TEST(Moteur, AdresseReecriteParUneLigneAvecSchema) {
    // The guard puts these rows in force for this test only. A row with a scheme rewrites scheme,
    // host and port and keeps the path. A row without a scheme leaves the address and its
    // percent-encoding untouched.
    const Garde_Hotes hotes(
        {R("accounts.google.com", "http://127.0.0.1:8443"), R("www.google.fr", "127.0.0.1:8099")});
    EXPECT_EQ(Moteur::Adresse("https://accounts.google.com/ServiceLoginAuth").toEncoded(),
              "http://127.0.0.1:8443/ServiceLoginAuth");
    EXPECT_EQ(Moteur::Adresse("http://www.google.fr/search?q=a%20b").toEncoded(),
              "http://www.google.fr/search?q=a%20b");
}

// The page keeps its address and Host header while the connection goes to the stand-in; the
// engine starts on this first need, not before.
TEST(Moteur, PageCacheeDemarreLeMoteurAvecLesRegles) {
    Standin s;
    const Garde_Hotes hotes({R("www.google.fr", s.hote_port().constData())});
    // Pompe::Attend runs this pump while it waits, so Qt events such as loadFinished get delivered
    // during the wait.
    const Garde_Pompe pompe([] { QCoreApplication::processEvents(); });
    // The engine is expected not to have started yet here; asking for the hidden page is what
    // starts it.
    EXPECT_FALSE(Moteur::Demarre());
    QObject parent;
    QWebEnginePage* p = Moteur::Page_Cachee(&parent, "Agent/1.0");
    EXPECT_TRUE(Moteur::Demarre());
    EXPECT_GE(Moteur::Cout_Demarrage_Ms(), 0);
    bool fini = false;
    QObject::connect(p, &QWebEnginePage::loadFinished, [&](bool) { fini = true; });
    p->load(QUrl(QStringLiteral("http://www.google.fr/")));
    // Allows up to 20000 ms for the load to finish before the test stops.
    ASSERT_TRUE(Pompe::Attend([&] { return fini; }, 20000));
    EXPECT_EQ(p->url().toString(), QStringLiteral("http://www.google.fr/"));
    ASSERT_FALSE(s.requetes().empty());
    EXPECT_EQ(s.requetes().front().hote, "www.google.fr");
    EXPECT_EQ(s.requetes().front().entete("User-Agent"), "Agent/1.0");
}

} // namespace
