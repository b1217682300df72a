#pragma once
// The program's one error boundary: an exception that leaves any event handler (a click, a
// timer, a queued call, a handler run inside a pumping wait) is shown in a message box, the
// platform's exception box, and the event loop goes on.
#include <QApplication>

namespace vantrel {

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* e) override;

    // Shows the exception being handled; only valid inside a catch block. For code that must
    // go on after a failed step (start-up loads, the closing sequence).
    static void Montre_Exception(QWidget* parent);
};

} // namespace vantrel
