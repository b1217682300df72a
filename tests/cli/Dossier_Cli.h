#pragma once
// A temporary program folder and a runner of vantrel-cli on it, for subprocess tests.
// The test target defines VANTREL_CLI as the path of the built executable.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <stdexcept>

namespace vantrel::test {

struct Resultat_Cli {
    int code = -1;
    QString sortie;  // stdout, UTF-8 decoded
    QString erreurs; // stderr
};

class Dossier_Cli {
public:
    Dossier_Cli() {
        // The user's data and configuration folders (protection key) are private to the test
        // too, and no secret service answers.
        env_.insert(QStringLiteral("XDG_DATA_HOME"), donnees_.path());
        env_.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
        env_.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env_.remove(QStringLiteral("VANTREL_HOME"));
    }
    QString chemin(const QString& nom = {}) const { return dir_.filePath(nom); }
    QString donnees() const { return donnees_.path(); }
    QString config() const { return config_.path(); }
    QProcessEnvironment& environnement() { return env_; }

    void Ecrit(const QString& nom, const QByteArray& octets) const {
        QDir().mkpath(QFileInfo(chemin(nom)).absolutePath());
        QFile f(chemin(nom));
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + nom.toStdString());
        f.write(octets);
    }
    QByteArray Lit(const QString& nom) const {
        QFile f(chemin(nom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool Existe(const QString& nom) const { return QFile::exists(chemin(nom)); }

    // Runs "vantrel-cli --dir <folder> args..." and waits for it (30 s at most).
    Resultat_Cli Lance(const QStringList& args) const {
        return Lance_Brut(QStringList{"--dir", dir_.path()} + args);
    }
    Resultat_Cli Lance_Brut(const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(QStringLiteral(VANTREL_CLI), args);
        Resultat_Cli r;
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            r.erreurs = QStringLiteral("vantrel-cli did not finish");
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.sortie = QString::fromUtf8(p.readAllStandardOutput());
        r.erreurs = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private:
    QTemporaryDir dir_;
    QTemporaryDir donnees_;
    QTemporaryDir config_;
    QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();
};

} // namespace vantrel::test
