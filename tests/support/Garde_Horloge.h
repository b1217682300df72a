#pragma once
// Fixes today's date for one scope; the system clock comes back however the scope ends, so
// a failed assertion cannot leave a later test on a fixed day.
#include "store/Horloge.h"

namespace vantrel {

class Garde_Horloge {
public:
    explicit Garde_Horloge(QDate jour) { Horloge::Fixe(jour); }
    ~Garde_Horloge() { Horloge::Fixe(QDate()); }
    Garde_Horloge(const Garde_Horloge&) = delete;
    Garde_Horloge& operator=(const Garde_Horloge&) = delete;
    // Moves the fixed day within the scope.
    void Fixe(QDate jour) { Horloge::Fixe(jour); }
};

} // namespace vantrel
