/*
 * Resolves the program folder in the order the header documents: an explicit choice, then
 * VANTREL_HOME, then a writable executable folder without the install marker, and finally the
 * per-user data folder, which cree makes with owner-only permissions. Every result comes back
 * absolute and ending in '/' through avec_barre.
 */
#include "store/Dossier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#ifndef VANTREL_REPERE_INSTALLATION
// A build can define its own marker path; this default is relative to the executable's folder.
#define VANTREL_REPERE_INSTALLATION "../share/vantrel/installation"
#endif

namespace vantrel {

const char* const Repere_Installation = VANTREL_REPERE_INSTALLATION;

namespace {

QString avec_barre(const QString& d) {
    // Relative paths resolve against the current directory: "data" from /home/u gives
    // "/home/u/data/".
    QString a = QFileInfo(d).absoluteFilePath();
    if (!a.endsWith(QLatin1Char('/')))
        a += QLatin1Char('/');
    return a;
}

bool installe(const QString& dossier_executable) {
    return QFileInfo::exists(QDir(dossier_executable).filePath(QLatin1String(Repere_Installation)));
}

QString dossier_utilisateur() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/vantrel");
}

// The data of one user only: a folder made here is private (mode 0700).
QString cree(const QString& dossier) {
    namespace fs = std::filesystem;
    const fs::path p(QFile::encodeName(dossier).toStdString());
    std::error_code e;
    if (fs::is_directory(p, e))
        return {};
    // create_directories returns false with no error when it created nothing, which here means the
    // path exists but is not a folder.
    if (!fs::create_directories(p, e) && !e)
        e = std::make_error_code(std::errc::not_a_directory);
    if (e)
        return QStringLiteral("cannot create the program folder %1: %2")
            .arg(dossier, QString::fromLocal8Bit(e.message()));
    // Only the last folder is set to 0700; parent folders made along the way keep the mode the
    // umask gives.
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, e);
    return {};
}

} // namespace

QString Dossier_Programme_Pour(const QString& choisi, const QString& dossier_executable,
                               QString* erreur) {
    // Cleared first, so it stays empty whenever an earlier step applies.
    if (erreur)
        erreur->clear();
    if (!choisi.isEmpty())
        return avec_barre(choisi);
    const QString variable = qEnvironmentVariable("VANTREL_HOME");
    if (!variable.isEmpty())
        return avec_barre(variable);
    if (QFileInfo(dossier_executable).isWritable() && !installe(dossier_executable))
        return avec_barre(dossier_executable);
    const QString d = dossier_utilisateur();
    const QString e = cree(d);
    if (erreur)
        *erreur = e;
    // The path is returned even when creating it failed; only erreur tells the caller.
    return avec_barre(d);
}

QString Dossier_Programme(const QString& choisi, QString* erreur) {
    return Dossier_Programme_Pour(choisi, QCoreApplication::applicationDirPath(), erreur);
}

} // namespace vantrel
