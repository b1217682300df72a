#pragma once
// The program's own web site, which the help links of the built-in tables point at.
#include <QByteArray>
#include <QString>

namespace vantrel {

// Scheme and host of the site, without a trailing slash; chosen when the program is built.
QByteArray Site_Vantrel();

// The address a help link opens: its host replaced when "hosts.csv" says so.
QString Adresse_A_Ouvrir(const QString& adresse);

} // namespace vantrel
