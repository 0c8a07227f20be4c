/*
 * Keeps one process-wide error handler in a function-local static and routes a reported exception
 * to it or, when none is set, to a message box.
 */
#include "ui/errors.h"

#include <QString>

#include "db/errors.h"
#include "db/user_text.h"
#include "ui/messages.h"

namespace ui {

namespace {

// Built on first use, so setting a handler does not depend on static initialisation order.
std::function<void(const std::exception&)>& handler()
{
    static std::function<void(const std::exception&)> h;
    return h;
}

} // namespace

void reportError(const std::exception& error)
{
    if (dynamic_cast<const db::Abort*>(&error))
        return;
    if (handler()) {
        handler()(error);
        return;
    }
    messages().error(QStringLiteral("Hata"), db::userText(QString::fromUtf8(error.what())));
}

void setErrorHandler(std::function<void(const std::exception&)> h)
{
    handler() = std::move(h);
}

bool hasErrorHandler()
{
    return bool(handler());
}

} // namespace ui
