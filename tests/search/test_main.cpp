// Test main of the search layer: a core application (timers, the pump) and a private
// data folder so that the protection key of the tests never touches the user's.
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
