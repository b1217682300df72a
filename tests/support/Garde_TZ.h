#pragma once
// The machine's time zone for one scope ("Europe/Paris"): TZ is set and reread, and its previous
// value, or its absence, comes back and is reread however the scope ends.
#include "Garde_Environnement.h"

#include <ctime>

namespace vantrel {

class Garde_TZ {
public:
    explicit Garde_TZ(const char* zone) : tz_("TZ", QString::fromLatin1(zone)) { tzset(); }
    Garde_TZ(const Garde_TZ&) = delete;
    Garde_TZ& operator=(const Garde_TZ&) = delete;

private:
    // Declared first so it goes last: TZ is reread once the variable is back.
    struct Relecture {
        Relecture() = default;
        Relecture(const Relecture&) = delete;
        Relecture& operator=(const Relecture&) = delete;
        ~Relecture() { tzset(); }
    };
    Relecture relecture_;
    Garde_Environnement tz_;
};

} // namespace vantrel
