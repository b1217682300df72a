#pragma once
// Waiting for what another process or thread does (a file written, a request received, a
// process ended): no event to wait on, so the condition is looked at every few milliseconds
// until it holds or the deadline passes. A loaded two-core machine may take seconds.
#include <QDeadlineTimer>
#include <QThread>

namespace vantrel {

template <typename Condition> [[nodiscard]] bool Attend_Que(Condition&& condition, int ms) {
    const QDeadlineTimer limite(ms);
    while (!condition()) {
        if (limite.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace vantrel
