#pragma once

// The program's QApplication: an exception that escapes an event handler is caught where Qt
// delivers the event and handed to the application-wide exception handler, so that it never
// unwinds through Qt. A silent abort ends there without a message.

#include <QApplication>
#include <functional>

namespace maintenance {

// Runs the delivery of one event; an exception it throws is handled and the event counts as not
// handled (false).
bool deliverGuarded(const std::function<bool()>& deliver);

// Routes the errors that screens report (ui::reportError) to the application-wide handler.
void installApplicationExceptionHandler();

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace maintenance
