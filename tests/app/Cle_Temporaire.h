#pragma once
// Points the user's data folder (and so the protection key) at a temporary folder.
#include <QByteArray>
#include <QTemporaryDir>

namespace vantrel::test {

class Cle_Temporaire {
public:
    Cle_Temporaire()
        : ancien_(qgetenv("XDG_DATA_HOME")), avait_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", dir_.path().toLocal8Bit());
    }
    ~Cle_Temporaire() {
        if (avait_)
            qputenv("XDG_DATA_HOME", ancien_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString chemin() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray ancien_;
    bool avait_;
};

} // namespace vantrel::test
