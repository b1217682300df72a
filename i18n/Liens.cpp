#include "i18n/Liens.h"

#include "platform/Hotes.h"

#ifndef VANTREL_SITE
#define VANTREL_SITE "https://www.vantrel.example"
#endif

namespace vantrel {

QByteArray Site_Vantrel() {
    QByteArray site(VANTREL_SITE);
    while (site.endsWith('/'))
        site.chop(1);
    return site;
}

QString Adresse_A_Ouvrir(const QString& adresse) {
    // Addresses are ASCII; the override only touches scheme, host and port.
    return QString::fromUtf8(Hotes::Resout(adresse.toUtf8()).url);
}

} // namespace vantrel
