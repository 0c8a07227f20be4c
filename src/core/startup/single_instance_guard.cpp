#include "core/startup/single_instance_guard.h"

#include "platform/single_instance.h"
#include "ui/messages.h"

namespace core {

bool refuseSecondInstance(platform::SingleInstance& instance)
{
    if (instance.acquire())
        return false;
    ui::messages().information(QStringLiteral("Bilgi"), QStringLiteral("VORKANTIS Programınız Zaten Çalışıyor."));
    return true;
}

} // namespace core
