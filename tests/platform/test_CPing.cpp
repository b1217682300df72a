// The connectivity tester: does a server answer at all?
#include "Standin.h"
#include "platform/CPing.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

TEST(CPing, AnsweredRedirectedFailedAndRefusedServers) {
    Standin s;
    Reponse_Script vers{302, ""};
    vers.entetes = {{"Location", "https://ailleurs.test/"}};
    s.route("/deplace", vers);
    s.route("/panne", Reponse_Script{500, "panne"});
    const CPing p;
    // A 200 and a redirect both count as an answer; the 404 of an unrouted path and a 500 do not.
    EXPECT_TRUE(p.Ping(s.base() + "/"));
    EXPECT_TRUE(p.Ping(s.base() + "/deplace"));
    EXPECT_FALSE(p.Ping(s.base() + "/absent"));
    EXPECT_FALSE(p.Ping(s.base() + "/panne"));
    EXPECT_FALSE(p.Ping("http://127.0.0.1:" + QByteArray::number(Standin::Port_Ferme()) + "/"));
    EXPECT_FALSE(p.Ping("pas une adresse"));

    const auto v = s.requetes();
    ASSERT_EQ(v.size(), 4u);
    for (const auto& r : v)
        EXPECT_EQ(r.methode, "HEAD");
}

} // namespace
