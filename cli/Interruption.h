#pragma once
// Stop from outside for the long commands (search, analytics).
#include <csignal>
#include <iterator>

namespace vantrel::cli {

// Ctrl-C presses Stop: the work in progress ends (its transfer cut), what is done so far is
// written. A second Ctrl-C ends the program at once. A closed terminal (SIGHUP) or a polite
// kill (SIGTERM) does the same, so that hours of a run are not lost with the window.
class Interruption {
public:
    Interruption() {
        signal_ = 0;
        struct sigaction action {};
        action.sa_handler = [](int s) { signal_ = s; };
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(Signaux); ++i)
            sigaction(Signaux[i], &action, &anciennes_[i]);
    }
    ~Interruption() {
        for (size_t i = 0; i < std::size(Signaux); ++i)
            sigaction(Signaux[i], &anciennes_[i], nullptr);
    }
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;
    static bool Demandee() { return signal_ != 0; }
    // The shell's status of a program ended by that signal: 130 for Ctrl-C.
    static int Code() { return 128 + signal_; }

private:
    static constexpr int Signaux[] = {SIGINT, SIGTERM, SIGHUP};
    static inline volatile std::sig_atomic_t signal_ = 0;
    struct sigaction anciennes_[std::size(Signaux)]{};
};

} // namespace vantrel::cli
