#pragma once
// Points the user's places of the protection key (configuration folder) at a temporary
// folder, with no secret service and no portable secrets, for one scope.
#include "platform/Protection.h"

#include <QByteArray>
#include <QTemporaryDir>

namespace vantrel::test {

class Cle_Temporaire {
public:
    Cle_Temporaire()
        : ancien_(qgetenv("XDG_CONFIG_HOME")), avait_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
          bus_(qgetenv("DBUS_SESSION_BUS_ADDRESS")) {
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        Secrets_Portables({});
        Oublie_Cles();
    }
    ~Cle_Temporaire() {
        if (avait_)
            qputenv("XDG_CONFIG_HOME", ancien_);
        else
            qunsetenv("XDG_CONFIG_HOME");
        if (!bus_.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus_);
        Secrets_Portables({});
        Oublie_Cles();
    }
    QString chemin() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray ancien_;
    bool avait_;
    QByteArray bus_;
};

} // namespace vantrel::test
