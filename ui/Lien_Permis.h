#pragma once
// The addresses the program's links may open: web pages (http, https) and files of the
// report folder; any other scheme or file is refused.
#include <QString>
#include <QUrl>

namespace vantrel {

bool Lien_Permis(const QUrl& adresse, const QString& dossier_programme);

} // namespace vantrel
