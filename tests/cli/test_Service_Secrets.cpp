// The protection key in the desktop's secret service, for real: run by service_secrets.sh on
// a session bus and an unlocked keyring of their own.
#include "Dossier_Cli.h"
#include "Standin_Analytics.h"
#include "platform/Protection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Every place a key file could be: the user's configuration and data folders, the folder.
QStringList Fichiers_Cle(const QString& config, const QString& donnees, const QString& dossier) {
    // Only paths that exist are returned, so an empty list means that none of the three places
    // holds a key file.
    QStringList l;
    for (const QString& f : {config + "/vantrel/protection.key",
                             donnees + "/vantrel/protection.key", dossier + "/protection.key"})
        if (QFileInfo::exists(f))
            l << f;
    return l;
}

// Every test starts after Secrets_Portables({}) and Oublie_Cles(), and Oublie_Cles runs again at
// the end, so no key held in memory carries over from one test to the next.
class Service_Secrets : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a session bus the secret service cannot be reached, so the test stops instead of
        // passing for the wrong reason.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "run through service_secrets.sh";
        Secrets_Portables({});
        Oublie_Cles();
    }
    void TearDown() override { Oublie_Cles(); }
};

TEST_F(Service_Secrets, TheKeyLivesInTheServiceAndInNoFile) {
    const QByteArray v = Protege("secret");
    ASSERT_FALSE(v.isEmpty());
    // The first Protege creates the key, which must be stored in the service and never in
    // Fichier_Cle().
    EXPECT_EQ(Lieu_Cle_Courante(), Lieu_Cle::Service_Secrets);
    EXPECT_FALSE(QFileInfo::exists(Fichier_Cle()));
    // Another process of the same user: the key comes back from the service.
    Oublie_Cles();
    // After Oublie_Cles the key is no longer in memory, so Ouvre can open v only by fetching the
    // key back from the service, and courante must come back true.
    bool courante = false;
    EXPECT_EQ(Ouvre(v, &courante), "secret");
    EXPECT_TRUE(courante);
    // Protecting again with the reloaded key still gives a value of the fixed expected size.
    EXPECT_EQ(Protege("autre").size(), 2 * (12 + 16 + 5));
    EXPECT_TRUE(Fichiers_Cle(qEnvironmentVariable("XDG_CONFIG_HOME"),
                             qEnvironmentVariable("XDG_DATA_HOME"), QDir::currentPath())
                    .isEmpty());
}

TEST_F(Service_Secrets, AServiceThatDoesNotAnswerLeavesTheKeyInThePrivateFile) {
    // A session bus named but gone (a program started from an ended session).
    Dossier_Cli d;
    // The address names a socket path in the config folder that is never created: a bus is named,
    // but nothing answers on it.
    d.environnement().insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + d.config() + "/no-bus");
    QProcess p;
    p.setProcessEnvironment(d.environnement());
    // The password goes in on stdin, and the channel is closed so the command sees the end of its
    // input. The 60-second wait bounds a hang on the dead bus.
    p.start(QStringLiteral(VANTREL_CLI), {"--dir", d.chemin(), "settings", "--password"});
    p.write("secret\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QFileInfo f(d.config() + "/vantrel/protection.key");
    // The fallback key file must hold 32 bytes and grant no read, write or execute bit to group or
    // others.
    EXPECT_EQ(f.size(), 32);
    EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                 QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_TRUE(d.Lance({"settings"}).sortie.contains("\npwd\tset\n"));
}

TEST_F(Service_Secrets, TheCommandLineSignsInWithTheServiceKeyAndACopyAsksAgain) {
    Standin s;
    Standin_Analytics ga{s};
    Dossier_Cli d;
    // This CLI gets the real session bus, so its key goes to the service rather than to a file.
    d.environnement().insert("DBUS_SESSION_BUS_ADDRESS",
                             qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    d.Ecrit("URL.csv", "www.a.fr\t1\t4242\t\t\t\t\t\t\t\r\n");
    d.Ecrit("MotClef.csv", "hotel\twww.a.fr\t3\t\t\t\t\t\t\t\r\n");
    d.Ecrit("positions.csv", "12/06/2024\t4\thotel\twww.a.fr\tq\t10\thttp://www.a.fr/h\t\t\t\r\n");
    ga.ecrit_hosts(d.chemin() + "/");
    ga.jour("4242", QDate(2024, 6, 13), {{"hotel", "/h", 3}});

    QProcess p;
    p.setProcessEnvironment(d.environnement());
    p.start(QStringLiteral(VANTREL_CLI), {"--dir", d.chemin(), "settings", "--password"});
    p.write("secret\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    ASSERT_EQ(d.Lance({"settings", "--set", "email", "moi@exemple.test"}).code, 0);

    Resultat_Cli r = d.Lance({"analytics", "--today", "15/06/2024"});
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(ga.connexions().size(), 1u);
    // Analytics signs in once with the key from the service and leaves no key file in the config
    // folder, the data folder or the program folder.
    EXPECT_TRUE(Fichiers_Cle(d.config(), d.donnees(), d.chemin()).isEmpty())
        << Fichiers_Cle(d.config(), d.donnees(), d.chemin()).join(' ').toStdString();

    // The same folder for another account, whose keyring has no such key.
    QTemporaryDir autre;
    // A fresh config folder and no bus stand for another account. The stored password cannot be
    // opened, so the command fails and asks for it again without making a new connection.
    d.environnement().insert("XDG_CONFIG_HOME", autre.path());
    d.environnement().remove("DBUS_SESSION_BUS_ADDRESS");
    r = d.Lance({"analytics", "--today", "15/06/2024"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.erreurs.contains("enter the password again")) << r.erreurs.toStdString();
    EXPECT_EQ(ga.connexions().size(), 1u) << "nothing sent";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
