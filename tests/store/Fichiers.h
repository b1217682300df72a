#pragma once
// Small file helpers for the store tests.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <stdexcept>

#include <sys/mount.h>
#include <sys/statvfs.h>

namespace vantrel::test {

inline void Ecrit_Fichier(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + chemin.toStdString());
    f.write(octets);
}

inline QByteArray Lit_Fichier(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A small disk of its own (a tmpfs mounted on a temporary folder), to see a full disk for
// real. Mounting needs the right to: callers skip their test when Monte() is false.
class Petit_Disque {
public:
    explicit Petit_Disque(int kio) {
        const QByteArray options = "size=" + QByteArray::number(kio) + "k";
        monte_ = dir_.isValid() && ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(),
                                           "tmpfs", 0, options.constData()) == 0;
    }
    ~Petit_Disque() {
        if (monte_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    Petit_Disque(const Petit_Disque&) = delete;
    Petit_Disque& operator=(const Petit_Disque&) = delete;

    bool Monte() const { return monte_; }
    QString chemin(const QString& nom = {}) const {
        return nom.isEmpty() ? dir_.path() + '/' : dir_.filePath(nom);
    }
    qint64 Libre() const {
        struct statvfs s {};
        ::statvfs(QFile::encodeName(dir_.path()).constData(), &s);
        return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_bsize);
    }
    // Takes all the free space but `reste` bytes (rounded to the disk's pages).
    void Remplit(qint64 reste = 0) {
        const qint64 n = Libre() - reste;
        if (n > 0)
            Ecrit_Fichier(chemin(QStringLiteral("remplissage")), QByteArray(n, 'x'));
    }

private:
    QTemporaryDir dir_;
    bool monte_ = false;
};

} // namespace vantrel::test
