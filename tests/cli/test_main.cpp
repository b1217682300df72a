// Test main of the command-line tests: a core application (the stand-in's clients, timers)
// and a private data folder inherited by every vantrel-cli started, so that no protection
// key of a test touches the user's.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir donnees;
    qputenv("XDG_DATA_HOME", donnees.path().toUtf8());
    // The protection key's places: a private configuration folder, and no secret service.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
