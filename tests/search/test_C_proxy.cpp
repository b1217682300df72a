/*
 * Tests how C_proxy picks proxy lines in turn and how it loads and saves proxy.txt in a folder.
 * Proxy_Suivant moves on from Ligne_Courante past lines that are marked bad or lack a host and
 * port. It then fills Hote, Port, Utilisateur and Mot_De_Passe, or sets Epuise when no line can be
 * used. Charge reads the list from the folder and Sauve writes it back there, with passwords
 * protected on disk.
 */
#include "platform/Protection.h"
#include "search/C_proxy.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file reads as
// empty.
QByteArray lit(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on after a
// failed open.
void ecrit(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

} // namespace

TEST(C_proxy, ProxySuivantFaitLeTourEnSautantLesMarques) {
    C_proxy p;
    // Three calls give the third line, the first, then the third again. The walk starts after the
    // first line and skips the bad one each time. Runs of spaces still split the third line into
    // host, port, user and password.
    p.Lignes_Proxy = {"10.0.0.1 80", "bad 10.0.0.2 8080", "10.0.0.3  3128   user  secret"};
    QByteArrayList hotes;
    for (int i = 0; i < 3; ++i) {
        p.Proxy_Suivant();
        EXPECT_FALSE(p.Epuise);
        hotes << p.Hote;
    }
    EXPECT_EQ(hotes, (QByteArrayList{"10.0.0.3", "10.0.0.1", "10.0.0.3"}));
    // Ligne_Courante holds the index of the line chosen last, here the third.
    EXPECT_EQ(p.Ligne_Courante, 2);
    EXPECT_EQ(p.Port, "3128");
    EXPECT_EQ(p.Utilisateur, "user");
    EXPECT_EQ(p.Mot_De_Passe, "secret");
}

TEST(C_proxy, LignesInutilisables) {
    struct Cas {
        const char* nom;
        QByteArrayList lignes;
        bool epuise;
        QByteArray hote;
    };
    // Each case uses a new C_proxy, so one call shows the first choice. Lines marked bad are
    // skipped whatever their case, as are blank lines and a host with no port. A list with nothing
    // usable sets Epuise and leaves Hote empty.
    const std::vector<Cas> cas = {
        {"empty list", {}, true, ""},
        {"single line is used", {"10.0.0.1 80"}, false, "10.0.0.1"},
        {"all marked", {"bad 10.0.0.1 80", "BAD 10.0.0.2 80"}, true, ""},
        // A line without a port has no host: it is skipped, never used as "no proxy".
        {"one field and blank lines", {"10.0.0.1", "", "   "}, true, ""},
        {"one usable among unusable", {"", "10.0.0.9 81", "x"}, false, "10.0.0.9"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        C_proxy p;
        p.Lignes_Proxy = c.lignes;
        p.Proxy_Suivant();
        EXPECT_EQ(p.Epuise, c.epuise);
        EXPECT_EQ(p.Hote, c.hote);
        EXPECT_EQ(p.Lignes_Proxy, c.lignes); // choosing never changes a line
    }
}

TEST(C_proxy, MotsDePasseProtegesSurLeDisqueEtMarquesConserves) {
    QTemporaryDir dossier;
    const QString d = dossier.path() + QLatin1Char('/');
    C_proxy p;
    p.Charge(d); // no file: empty list
    EXPECT_TRUE(p.Lignes_Proxy.isEmpty());
    // One line has no user, one is marked bad with a non-ASCII password, one has a user but no
    // password, and one has a fifth field after the password.
    p.Lignes_Proxy = {"128.0.0.1 80", "bad 128.0.0.2 8080 jean s3cr\xE9t", "128.0.0.3 8080 marie",
                      "128.0.0.4 8080 paul motdepasse extra"};
    p.Sauve();

    const QByteArray disque = lit(d + QStringLiteral("proxy.txt"));
    EXPECT_FALSE(disque.contains("s3cr")) << disque.constData();
    EXPECT_FALSE(disque.contains("motdepasse"));
    // Lines are joined by CRLF, and a marked line keeps its bad mark. Its password is replaced by
    // the protege: prefix and the protected form.
    EXPECT_TRUE(disque.startsWith("128.0.0.1 80\r\nbad 128.0.0.2 8080 jean protege:"));
    EXPECT_TRUE(disque.contains("\r\n128.0.0.3 8080 marie\r\n"));
    // A field after the password is kept after the protected value.
    EXPECT_TRUE(disque.contains(" extra\r\n"));

    C_proxy relu;
    relu.Charge(d);
    // Charge opens each protected password again, so the list read back equals the one in memory,
    // marks included.
    EXPECT_EQ(relu.Lignes_Proxy, p.Lignes_Proxy);
}

TEST(C_proxy, FichierEnClairEtValeursIllisibles) {
    QTemporaryDir dossier;
    const QString d = dossier.path() + QLatin1Char('/');
    // The lines end in LF, in a blank line and in a lone CR. The second password cannot be opened,
    // and the third is made with Protege, so Charge must open it.
    ecrit(d + QStringLiteral("proxy.txt"),
          QByteArray("10.0.0.1 80 user clair\n\nbad 10.0.0.2 81 u2 protege:00ff\r10.0.0.3 82 u3 ") +
              Prefixe_Protege + Protege("ouvert") + "\r\n");
    C_proxy p;
    p.Charge(d);
    // A clear password is read as it is; one that cannot be opened is left empty.
    EXPECT_EQ(p.Lignes_Proxy, (QByteArrayList{"10.0.0.1 80 user clair", "", "bad 10.0.0.2 81 u2",
                                              "10.0.0.3 82 u3 ouvert"}));
    // Saving again protects the password that was read in clear.
    p.Sauve();
    EXPECT_FALSE(lit(d + QStringLiteral("proxy.txt")).contains("clair"));
}
