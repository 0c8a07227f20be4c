/*
 * Puts a catch around each event delivery: notify passes Qt's own delivery as a function to
 * deliverGuarded, which returns its result or turns an exception into false. The exception then
 * goes to handleApplicationException through handleSafely, which only logs whatever that handler
 * throws in turn. Errors reported by screens reach the same handler through the callback that the
 * constructor installs.
 */
#include "maintenance/advice/guarded_application.h"

#include "db/errors.h"
#include "maintenance/advice/exception_advice.h"
#include "ui/errors.h"

namespace maintenance {

namespace {

// The handler itself must not let an exception reach Qt.
template <class Handle> void handleSafely(Handle handle)
{
    try {
        handle();
    } catch (const std::exception& error) {
        qWarning("Error while handling an error: %s", error.what());
    } catch (...) {
        qWarning("Unknown error while handling an error");
    }
}

} // namespace

bool deliverGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const db::Abort&) {
        return false;
    } catch (const std::exception& error) {
        // Capturing the exception by reference is fine because handleSafely runs the lambda at
        // once, inside this catch block.
        handleSafely([&error] { handleApplicationException(error); });
        return false;
    } catch (...) {
        handleSafely([] {
            handleApplicationException(QStringLiteral("Bilinmeyen bir hata oluştu"), QStringLiteral("unknown"));
        });
        return false;
    }
}

void installApplicationExceptionHandler()
{
    ui::setErrorHandler([](const std::exception& error) { handleApplicationException(error); });
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    installApplicationExceptionHandler();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return deliverGuarded([&] { return QApplication::notify(receiver, event); });
}

} // namespace maintenance
