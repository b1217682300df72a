#pragma once
// Replaces the process-wide host table for one scope and puts the previous one back however
// the scope ends, so that a failed test cannot send a later one to its server.
#include "platform/Hotes.h"

#include <utility>

namespace vantrel {

class Garde_Hotes {
public:
    explicit Garde_Hotes(std::vector<Remplacement_Hote> remplacements) : ancienne_(Hotes::Liste()) {
        Hotes::Definit(std::move(remplacements));
    }
    // The table of "<dossier>hosts.csv".
    explicit Garde_Hotes(const QString& dossier) : ancienne_(Hotes::Liste()) {
        Hotes::Charge(dossier);
    }
    ~Garde_Hotes() { Hotes::Definit(std::move(ancienne_)); }
    Garde_Hotes(const Garde_Hotes&) = delete;
    Garde_Hotes& operator=(const Garde_Hotes&) = delete;

private:
    std::vector<Remplacement_Hote> ancienne_;
};

} // namespace vantrel
