#pragma once
// Points the user's places of the protection key (configuration folder) at a temporary
// folder, with no secret service and no portable secrets, for one scope.
#include "Garde_Environnement.h"
#include "platform/Protection.h"

#include <QTemporaryDir>

namespace vantrel::test {

class Cle_Temporaire {
public:
    Cle_Temporaire() {
        Secrets_Portables({});
        Oublie_Cles();
    }
    ~Cle_Temporaire() {
        Secrets_Portables({});
        Oublie_Cles();
    }
    QString chemin() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    const Garde_Environnement config_{"XDG_CONFIG_HOME", dir_.path()};
    const Garde_Environnement bus_{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
};

} // namespace vantrel::test
