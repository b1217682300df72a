#include "store/Ecriture_Groupee.h"

#include "store/Erreurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

[[noreturn]] void echec(const QString& cible, int erreur) {
    throw ErreurFichier(cible, qt_error_string(erreur));
}

// Temporaries of a target left by a writer that was killed before it could remove them
// (kill -9, a power cut) would pile up beside the file, each the size of a history.
void retire_orphelins(const QString& vraie) {
    const QFileInfo info(vraie);
    const QString prefixe = info.fileName() + QLatin1Char('.');
    const QDir dossier = info.absoluteDir();
    for (const QString& nom :
         dossier.entryList({prefixe + QStringLiteral("*-*.tmp")}, QDir::Files | QDir::Hidden)) {
        const QStringView milieu =
            QStringView(nom).sliced(prefixe.size(), nom.size() - prefixe.size() - 4);
        bool ok = false;
        const qsizetype tiret = milieu.indexOf(QLatin1Char('-'));
        const qint64 pid = tiret > 0 ? milieu.first(tiret).toLongLong(&ok) : 0;
        if (ok && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink(QFile::encodeName(dossier.filePath(nom)).constData());
    }
}

} // namespace

void Ecriture_Groupee::Temporaire::Ecrit(QByteArrayView octets) {
    const char* p = octets.data();
    qsizetype reste = octets.size();
    while (reste > 0) {
        const ssize_t n = ::write(fd_, p, static_cast<size_t>(reste));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            echec(cible_, errno);
        // A full disk can first show as a write of nothing without an error.
        if (n == 0)
            echec(cible_, ENOSPC);
        p += n;
        reste -= n;
    }
}

Ecriture_Groupee::~Ecriture_Groupee() {
    abandonne();
}

void Ecriture_Groupee::abandonne() noexcept {
    for (auto& t : fichiers_) {
        if (t->fd_ >= 0)
            ::close(t->fd_);
        t->fd_ = -1;
        if (!t->chemin_.isEmpty())
            ::unlink(QFile::encodeName(t->chemin_).constData());
        t->chemin_.clear();
    }
    fichiers_.clear();
}

Ecriture_Groupee::Temporaire& Ecriture_Groupee::Ouvre(const QString& cible) {
    if (cible.isEmpty())
        throw ErreurFichier(QStringLiteral("(no file)"),
                            QStringLiteral("the table was never loaded from a file"));
    // A data file that is a link is written where it points: the link stays.
    const QFileInfo lien(cible);
    const QString vraie = lien.isSymLink() ? lien.symLinkTarget() : cible;
    const QByteArray nom = QFile::encodeName(vraie);
    struct stat ancien {};
    const bool existe = ::stat(nom.constData(), &ancien) == 0;
    if (existe && S_ISDIR(ancien.st_mode))
        echec(cible, EISDIR);
    // A rename would replace a file the user marked read-only, even as root.
    if (existe && !(ancien.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        echec(cible, EACCES);

    retire_orphelins(vraie);
    auto t = std::make_unique<Temporaire>();
    t->cible_ = cible;
    t->vraie_ = vraie;
    for (int essai = 0; t->fd_ < 0; ++essai) {
        const QString chemin = vraie + QStringLiteral(".%1-%2.tmp").arg(::getpid()).arg(essai);
        // Created with the mode a new file gets (the umask applies), like the file it replaces.
        t->fd_ = ::open(QFile::encodeName(chemin).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (t->fd_ >= 0)
            t->chemin_ = chemin;
        else if (errno != EEXIST || essai > 100)
            echec(cible, errno);
    }
    if (existe)
        ::fchmod(t->fd_, ancien.st_mode & 07777);
    fichiers_.push_back(std::move(t));
    return *fichiers_.back();
}

void Ecriture_Groupee::Valide() {
    try {
        // Every content reaches the disk before any file is replaced.
        for (auto& t : fichiers_) {
            if (::fsync(t->fd_) != 0 && errno != EINVAL && errno != EROFS)
                echec(t->cible_, errno);
            const int fd = t->fd_;
            t->fd_ = -1;
            if (::close(fd) != 0 && errno != EINTR)
                echec(t->cible_, errno);
        }
        for (auto& t : fichiers_) {
            if (std::rename(QFile::encodeName(t->chemin_).constData(),
                            QFile::encodeName(t->vraie_).constData()) != 0)
                echec(t->cible_, errno);
            t->chemin_.clear();
        }
    } catch (...) {
        abandonne();
        throw;
    }
    fichiers_.clear();
}

} // namespace vantrel
