#include "core/startup/single_instance_guard.h"

#include "core/startup/globals.h"
#include "platform/single_instance.h"
#include "ui/messages.h"

namespace core {

std::unique_ptr<platform::SingleInstance> programInstanceLock(const QString& programFolder)
{
    return std::make_unique<platform::SingleInstance>(kApplicationName, programFolder, true);
}

bool refuseSecondInstance(platform::SingleInstance& instance)
{
    if (instance.acquire())
        return false;
    ui::messages().information(QStringLiteral("Bilgi"), QStringLiteral("VORKANTIS Programınız Zaten Çalışıyor."));
    return true;
}

} // namespace core
