#include "ui/Lien_Permis.h"

#include <QDir>
#include <QFileInfo>

namespace vantrel {

bool Lien_Permis(const QUrl& adresse, const QString& dossier_programme) {
    const QString s = adresse.scheme().toLower();
    if (s == QLatin1String("http") || s == QLatin1String("https"))
        return !adresse.host().isEmpty();
    if (s != QLatin1String("file") || !adresse.isLocalFile())
        return false;
    // The real paths, so that ".." or a link out of the folder does not pass.
    const QString rapports =
        QFileInfo(dossier_programme + QStringLiteral("report")).canonicalFilePath();
    const QString chemin = QFileInfo(adresse.toLocalFile()).canonicalFilePath();
    if (rapports.isEmpty() || chemin.isEmpty())
        return false;
    return chemin == rapports || chemin.startsWith(rapports + QLatin1Char('/'));
}

} // namespace vantrel
