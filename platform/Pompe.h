#pragma once
// Every wait of the one-thread program pumps the window's messages through this hook:
// the window processes Qt events, the CLI and tests whatever they need.
#include <functional>
#include <utility>

namespace vantrel {

class Pompe {
public:
    static void Definit(std::function<void()> crochet);
    // A hook is set.
    static bool Actif();
    // Processes pending messages once.
    static void Traite();
    // Waits ms milliseconds in 1 ms pauses, pumping between them.
    static void Pause(int ms);
    // Pumps until fini() or max_ms have passed; true when fini() held.
    static bool Attend(const std::function<bool()>& fini, int max_ms);
};

// Sets the hook for one scope and takes it away however the scope ends: a hook left behind
// by an exception would call into objects already gone.
class Garde_Pompe {
public:
    explicit Garde_Pompe(std::function<void()> crochet) { Pompe::Definit(std::move(crochet)); }
    ~Garde_Pompe() { Pompe::Definit({}); }
    Garde_Pompe(const Garde_Pompe&) = delete;
    Garde_Pompe& operator=(const Garde_Pompe&) = delete;
};

} // namespace vantrel
