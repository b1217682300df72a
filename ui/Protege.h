#pragma once
// The event boundary: a file-system error raised by a handler is shown in a message box
// (the platform's exception box) instead of ending the program.
#include <functional>

class QWidget;

namespace vantrel {

// Runs f; returns false when it raised (the message box was shown).
bool Protege(QWidget* parent, const std::function<void()>& f);

} // namespace vantrel
