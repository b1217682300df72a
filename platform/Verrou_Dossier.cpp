#include "Verrou_Dossier.h"

namespace vantrel {

Verrou_Dossier::Verrou_Dossier(const QString& dossier_programme)
    : verrou_(dossier_programme + QLatin1String(Nom_Fichier)) {
    // Held for hours by a window: only a dead holder makes it stale, never its age.
    verrou_.setStaleLockTime(0);
}

Verrou_Dossier::Etat Verrou_Dossier::Prend() {
    if (verrou_.isLocked() || verrou_.tryLock(0))
        return Etat::Pris;
    return verrou_.error() == QLockFile::LockFailedError ? Etat::Occupe : Etat::Impossible;
}

} // namespace vantrel
