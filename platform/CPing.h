#pragma once
// Tells whether a web server answers at all: one HEAD request with the client's defaults.
#include <QByteArray>

namespace vantrel {

class CPing {
public:
    // Connection time-out of the tester's client.
    int delai_connexion_ms = 5000;
    int delai_lecture_ms = 10000;
    // True when the HEAD request completes with a status below 400; never throws.
    bool Ping(const QByteArray& adresse) const;
};

} // namespace vantrel
