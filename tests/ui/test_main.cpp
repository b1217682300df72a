// Window tests run without a display unless one is asked for, under the program's own
// error boundary.
#include "ui/TApplication.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A window started on an empty folder opens in the desktop's language: the tests expect
    // the French of a desktop without one, whatever the session that runs them.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(v);
    qputenv("LANG", "C.UTF-8");
    // The protection key of the tests in a private configuration folder, no secret service.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    vantrel::TApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
