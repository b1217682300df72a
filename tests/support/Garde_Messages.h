#pragma once
// Answers the window's message boxes for one scope; real boxes come back however the scope
// ends, so that a later test cannot block on a modal box. Window tests only: it brings in
// QtWidgets through ui/Messages.h.
#include "ui/Messages.h"

#include <utility>

namespace vantrel {

class Garde_Messages {
public:
    explicit Garde_Messages(Messages::Reponse reponse) { Messages::Remplace(std::move(reponse)); }
    ~Garde_Messages() { Messages::Remplace({}); }
    Garde_Messages(const Garde_Messages&) = delete;
    Garde_Messages& operator=(const Garde_Messages&) = delete;
};

} // namespace vantrel
