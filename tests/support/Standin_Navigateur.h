#pragma once
// What the browsers need of a stand-in: the page Google sends an abusive client to (reached by
// a result page's redirect), and the accounts host's sign-in form and sign-out pages. The
// result pages themselves are the stand-in's own: the engine serialises them in the markup
// the "IE 9" markers read.
#include "Standin.h"

#include <QByteArray>
#include <QString>

namespace vantrel::test {

// The build's default accounts host (sent to the stand-in by Ecrit_Hosts_Comptes).
constexpr const char* Hote_Comptes = "accounts.google.com";

// A result page answered by a redirect to Google's block page (on the same host).
Script Script_Blocage();

// Registers the block page ("/sorry/", "/sorry/index"), the sign-in form
// ("/ServiceLoginAuth": the form on GET, a signed-in page with a session cookie on POST) and
// the sign-outs ("/Logout", "/accounts/Logout", which clear the cookie).
void Installe_Navigateur(Standin& s);

// Adds to "<dossier>hosts.csv" (kept otherwise) the accounts host, sent to the stand-in over
// plain HTTP ("http://127.0.0.1:<port>").
void Ecrit_Hosts_Comptes(const QString& dossier, const Standin& s);

} // namespace vantrel::test
