#pragma once
// The usage ping: at start-up, when no update is under way, the hidden browser `BrowserStat`
// is sent to the maker's statistics page with the news feed and the first five sites in its
// query. Nothing is read back.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace vantrel {

// The statistics address with its query: base, then the feed address, then for each of the
// five first sites "___tavelo" and the site (empty when fewer), as they are: no percent-encoding.
// Empty when base is (the ping is turned off).
QString Adresse_Ping(const QByteArray& base, const QString& flux, const QStringList& sites);

// Builds the address from the built-in statistics server and hands it to navigue (the window's
// hidden browser); does nothing when the ping is turned off. False when nothing was navigated.
bool Ping_Usage(const QString& flux, const QStringList& sites,
                const std::function<void(const QString&)>& navigue);

} // namespace vantrel
