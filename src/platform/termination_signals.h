#pragma once

// The system's requests to end the program that a session sends at logout or shutdown (SIGTERM,
// SIGHUP on Unix), turned into a Qt signal on the thread that made the object, so that the program
// closes the way its window's close does instead of ending in the middle of its work.
//
// The signal handler only writes one byte to a pipe of its own (write() is safe in a handler); a
// QSocketNotifier on the pipe's other end emits `requested` from the event loop. While the object
// lives the two signals no longer end the process; its destruction puts the earlier handlers back.
// Elsewhere than on Unix the object does nothing.

#include <QObject>

class QSocketNotifier;

namespace platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // True once a request came, also when it came before anyone was connected.
    bool wasRequested() const { return requested_; }
    // The signal number of the first request (SIGTERM, SIGHUP), 0 before any.
    int firstSignal() const { return firstSignal_; }

signals:
    // Once per request received, from the event loop.
    void requested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
    bool requested_ = false;
    int firstSignal_ = 0;
};

} // namespace platform
