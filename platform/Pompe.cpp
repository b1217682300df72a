/*
 * Keeps one process-wide hook that every wait calls between 1 ms sleeps; Pause and Attend both
 * pump through Traite, which does nothing while no hook is set.
 */
#include "platform/Pompe.h"

#include <QElapsedTimer>
#include <QThread>

namespace vantrel {
namespace {
std::function<void()>& crochet() {
    static std::function<void()> c;
    return c;
}
} // namespace

void Pompe::Definit(std::function<void()> c) {
    crochet() = std::move(c);
}

bool Pompe::Actif() {
    return static_cast<bool>(crochet());
}

void Pompe::Traite() {
    if (crochet())
        crochet()();
}

void Pompe::Pause(int ms) {
    QElapsedTimer t;
    t.start();
    // At least one pause and one pump, even when ms is zero or negative.
    do {
        QThread::msleep(1);
        Traite();
    } while (t.elapsed() < ms);
}

bool Pompe::Attend(const std::function<bool()>& fini, int max_ms) {
    QElapsedTimer t;
    t.start();
    // With max_ms 0, fini is tested once and nothing sleeps.
    while (!fini()) {
        if (t.elapsed() >= max_ms)
            return false;
        QThread::msleep(1);
        Traite();
    }
    return true;
}

} // namespace vantrel
