#pragma once
// The session's end or a polite kill (SIGTERM, SIGHUP) delivered to the event loop, so that
// the window can run its close sequence instead of dying with its settings unsaved.
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace vantrel {

class Signaux_Fin {
public:
    // recu runs from the event loop (or a pumping wait) with the signal number. A second
    // signal of the same kind ends the program at once.
    explicit Signaux_Fin(std::function<void(int)> recu);
    ~Signaux_Fin();
    Signaux_Fin(const Signaux_Fin&) = delete;
    Signaux_Fin& operator=(const Signaux_Fin&) = delete;

private:
    std::function<void(int)> recu_;
    std::unique_ptr<QSocketNotifier> notificateur_;
};

} // namespace vantrel
