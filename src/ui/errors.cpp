#include "ui/errors.h"

#include <QString>

#include "ui/messages.h"

namespace ui {

namespace {

std::function<void(const std::exception&)>& handler()
{
    static std::function<void(const std::exception&)> h;
    return h;
}

} // namespace

void reportError(const std::exception& error)
{
    if (handler()) {
        handler()(error);
        return;
    }
    messages().error(QStringLiteral("Hata"), QString::fromUtf8(error.what()));
}

void setErrorHandler(std::function<void(const std::exception&)> h)
{
    handler() = std::move(h);
}

} // namespace ui
