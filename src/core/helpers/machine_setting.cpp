/*
 * Stores and reads back the three multi-user values as sections of one ini file in the data root.
 * Both directions build the path with filePath and the key names with keyOf, so what one writes
 * the other finds.
 */
#include "core/helpers/machine_setting.h"

#include <QDir>

#include "platform/ini_file.h"

namespace core {

namespace {

const QString kStatus = QStringLiteral("MakinaDurumu");
const QString kServerName = QStringLiteral("ServerAdi");
const QString kServerPath = QStringLiteral("ServerYolu");

QString filePath(const QString& dataRoot)
{
    return QDir(dataRoot).filePath(QString::fromLatin1(kMachineSettingFile));
}

// Each section holds one key: the section name followed by "1".
QString keyOf(const QString& section)
{
    return section + QLatin1Char('1');
}

} // namespace

bool makinadurumunuyaz(const QString& dataRoot, const MachineSetting& setting)
{
    const QString path = filePath(dataRoot);
    platform::IniFile ini;
    // The existing file is loaded first so that its other entries survive the save; when loading
    // reports failure, nothing is written.
    if (!ini.load(path))
        return false;
    ini.setValue(kStatus, keyOf(kStatus), setting.makinaDurumu);
    ini.setValue(kServerName, keyOf(kServerName), setting.serverAdi);
    ini.setValue(kServerPath, keyOf(kServerPath), setting.serverYolu);
    return ini.save(path);
}

MachineSetting makinadurumunugetir(const QString& dataRoot)
{
    platform::IniFile ini;
    ini.load(filePath(dataRoot));
    MachineSetting setting;
    // Each value read replaces the struct's default, so a missing status comes back empty and not
    // as "LOCAL".
    setting.makinaDurumu = ini.value(kStatus, keyOf(kStatus));
    setting.serverAdi = ini.value(kServerName, keyOf(kServerName));
    setting.serverYolu = ini.value(kServerPath, keyOf(kServerPath));
    return setting;
}

} // namespace core
