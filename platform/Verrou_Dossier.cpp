#include "platform/Verrou_Dossier.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantrel {

Verrou_Dossier::Verrou_Dossier(const QString& dossier_programme)
    : fichier_(dossier_programme + QLatin1String(Nom_Fichier)), verrou_(fichier_) {
    // Held for hours by a window: only a dead holder makes it stale, never its age.
    verrou_.setStaleLockTime(0);
}

Verrou_Dossier::Etat Verrou_Dossier::Prend() {
    if (verrou_.isLocked() || verrou_.tryLock(0))
        return Etat::Pris;
    if (verrou_.error() != QLockFile::LockFailedError)
        return Etat::Impossible;
    const QFileInfo lien(fichier_);
    // A lock is never a link: one that leads nowhere holds nobody. The link goes, never
    // what it would name.
    if (lien.isSymLink() && !lien.exists() && QFile::remove(fichier_) && verrou_.tryLock(0))
        return Etat::Pris;
    if (lien.exists() && !lien.isFile()) {
        const QString nom = QDir::toNativeSeparators(fichier_);
        raison_ = lien.isDir() && !lien.isSymLink()
                      ? QStringLiteral("%1 is a folder, not a lock: no Vantrel holds this "
                                       "folder, but none can write it until that folder is "
                                       "removed (rmdir \"%1\")")
                            .arg(nom)
                      : QStringLiteral("%1 is not a lock file (%2): no Vantrel holds this "
                                       "folder, but none can write it until it is removed "
                                       "(rm \"%1\")")
                            .arg(nom, lien.isSymLink()
                                          ? QStringLiteral("a link to ") + lien.symLinkTarget()
                                          : QStringLiteral("a special file"));
        return Etat::Invalide;
    }
    // A holder writes its name as it creates the file: a regular file that still names
    // nobody after a few seconds was left empty or garbled, and would refuse every writer
    // for ever.
    qint64 pid = 0;
    QString hote, programme;
    const QFileInfo info(fichier_);
    if (!verrou_.getLockInfo(&pid, &hote, &programme) && info.isFile() &&
        qAbs(info.lastModified().secsTo(QDateTime::currentDateTime())) > 5 &&
        verrou_.removeStaleLockFile() && verrou_.tryLock(0))
        return Etat::Pris;
    return Etat::Occupe;
}

} // namespace vantrel
