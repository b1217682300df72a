#pragma once
// Fixes today's date for one scope; the system clock comes back however the scope ends, so
// a failed assertion cannot leave a later test on a fixed day. A guard opened inside another
// (a test's own day within its fixture's) gives the outer one's day back, not the system's.
#include "store/Horloge.h"

namespace vantrel {

class Garde_Horloge {
public:
    explicit Garde_Horloge(QDate jour) : jour_(jour), dessous_(dessus_) {
        dessus_ = this;
        Horloge::Fixe(jour);
    }
    ~Garde_Horloge() {
        dessus_ = dessous_;
        Horloge::Fixe(dessous_ ? dessous_->jour_ : QDate());
    }
    Garde_Horloge(const Garde_Horloge&) = delete;
    Garde_Horloge& operator=(const Garde_Horloge&) = delete;
    // Moves the fixed day within the scope (for an outer guard, from when the inner one ends).
    void Fixe(QDate jour) {
        jour_ = jour;
        if (dessus_ == this)
            Horloge::Fixe(jour);
    }

private:
    // Guards end in the reverse order of their start (scopes, members).
    static inline Garde_Horloge* dessus_ = nullptr;
    QDate jour_;
    Garde_Horloge* dessous_;
};

} // namespace vantrel
