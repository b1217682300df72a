#pragma once
// Tells whether a web server answers at all: one HEAD request with the client's defaults.
#include <QByteArray>

namespace vantrel {

class CPing {
public:
    // Connection time-out of the tester's client.
    int delai_connexion_ms = 5000;
    int delai_lecture_ms = 10000;
    // True when the HEAD request is answered with a status below 400 (redirects not
    // followed); false on no answer, refusal or an error status. Never throws.
    bool Ping(const QByteArray& adresse) const;
};

} // namespace vantrel
