#include "Verrou_Dossier.h"

#include <QDateTime>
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
