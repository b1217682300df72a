#include "Dossier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vantrel {

QString Dossier_Programme(const QString& choisi) {
    QString d = choisi;
    if (d.isEmpty())
        d = qEnvironmentVariable("VANTREL_HOME");
    if (d.isEmpty())
        d = QCoreApplication::applicationDirPath();
    d = QFileInfo(d).absoluteFilePath();
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

} // namespace vantrel
