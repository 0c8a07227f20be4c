/*
 * Decides whether the disks used by the program and its backups are nearly full and, if so, words
 * the warning. disk_doluluk_uyarisi drives the rest: it measures the one or two paths, hands the
 * results to diskFullnessWarning, shows the message and may open the advice. Measuring goes
 * through a replaceable meter held for the whole process in installedMeter, which ScopedDriveMeter
 * swaps; while that meter is empty, measureDrive asks the file system.
 */
#include "maintenance/backup/disk_fullness.h"

#include <QStorageInfo>
#include <QStringList>

namespace maintenance {

namespace {

// Compared with a whole percentage by "greater than", so a drive counts as full from 96 on and 95
// is still accepted.
constexpr int kFullAbove = 95;

QString dashLine()
{
    return QString(QStringLiteral("- ")).repeated(29);
}

DriveMeter& installedMeter()
{
    static DriveMeter meter;
    return meter;
}

} // namespace

std::optional<DriveSpace> measureDrive(const QString& path)
{
    const DriveMeter& meter = installedMeter();
    return meter ? meter(path) : measureDriveSpace(path);
}

// The initializer takes the installed meter out before the body puts the new one in; the other way
// round, previous_ would save the new meter. Nested scopes must end in reverse order, or an outer
// meter comes back too early.
ScopedDriveMeter::ScopedDriveMeter(DriveMeter meter) : previous_(std::move(installedMeter()))
{
    installedMeter() = std::move(meter);
}

ScopedDriveMeter::~ScopedDriveMeter()
{
    installedMeter() = std::move(previous_);
}

std::optional<DriveSpace> measureDriveSpace(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    // bytesAvailable is the room this user may write to, so blocks the file system reserves count
    // as used in usedPercent.
    const QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady() || storage.bytesTotal() <= 0)
        return std::nullopt;
    return DriveSpace{storage.rootPath(), storage.bytesTotal(), storage.bytesAvailable()};
}

// Both sizes are cut to whole MiB first and the division drops the fraction: 1000 MiB with 41 free
// gives 95900 / 1000 = 95, with 40 free 96. A drive smaller than 1 MiB becomes zero and gives
// nullopt instead of a division by zero.
std::optional<int> usedPercent(const DriveSpace& space)
{
    const qint64 total = space.totalBytes / 1024 / 1024;
    const qint64 free = space.freeBytes / 1024 / 1024;
    if (total <= 0)
        return std::nullopt;
    return int((total - free) * 100 / total);
}

QChar yolun_ilk_harfi(const QString& path)
{
    return path.isEmpty() ? QLatin1Char(' ') : path.at(0);
}

std::optional<DiskWarning> diskFullnessWarning(const std::optional<DriveSpace>& programDrive,
                                               const std::optional<DriveSpace>& backupDrive)
{
    if (!programDrive)
        return std::nullopt;
    const std::optional<int> programShare = usedPercent(*programDrive);
    if (!programShare)
        return std::nullopt;
    // A missing backup measurement is read as "the backup shares the program's drive", so a caller
    // whose measurement failed must not pass it on as nullopt.
    const bool oneDrive = !backupDrive || backupDrive->drive == programDrive->drive;
    std::optional<int> backupShare;
    if (!oneDrive) {
        backupShare = usedPercent(*backupDrive);
        if (!backupShare)
            return std::nullopt;
    }
    const bool programFull = *programShare > kFullAbove;
    const bool backupFull = backupShare && *backupShare > kFullAbove;
    if (!programFull && !backupFull)
        return std::nullopt;

    QStringList lines{QStringLiteral("****** ÖNEMLİ BİLGİLENDİRME *****"),
                      QString(),
                      QStringLiteral("BİLGİSAYARINIZDA DİSK ALANINIZ ÇOK DOLU !!!"),
                      QString(),
                      QStringLiteral("BU DURUM, PROGRAMINIZIN DÜZGÜN ÇALIŞMAMASINA"),
                      QString(),
                      QStringLiteral(" ve VERİ KAYIPLARINA NEDEN OLABİLİR !!!"),
                      QString(),
                      dashLine()};
    if (programFull)
        lines << QStringLiteral("Programın ÇALIŞTIĞI disk biriminde;") << QString()
              << QStringLiteral("Bilgisayarım > ") + programDrive->drive + QStringLiteral(" Diski Doluluk Durumu: %")
                + QString::number(*programShare);
    if (backupFull)
        lines << QString() << QString() << QString(QStringLiteral("*  ")).repeated(21)
              << QStringLiteral("Programın YEDEKLENDİĞİ disk biriminde;") << QString()
              << QStringLiteral("Bilgisayar > ") + backupDrive->drive + QStringLiteral(" Diski Doluluk Durumu: %")
                + QString::number(*backupShare);
    lines << QString() << dashLine() << QString()
          << QStringLiteral("(Lütfen İşletme Yöneticinizi konuyla ilgili acilen bilgilendiriniz")
          << QStringLiteral("ve bilgisayarınızdaki gereksiz dosyaları kaldırıp diskte yer açınız.)");

    DiskWarning warning;
    // A full program drive leads to the advice only when the backups lie on it too, since thinning
    // them would free nothing there otherwise.
    warning.offersAdvice = (oneDrive && programFull) || backupFull;
    if (warning.offersAdvice)
        lines << QString() << dashLine() << QString() << QString()
              << QStringLiteral("Detaylı Teknik Bilgi Almak İster Misiniz ?");
    warning.message = {QStringLiteral("ÖNEMLİ BİLGİLENDİRME"), lines.join(QLatin1Char('\r')), ui::Icon::Warning,
                       warning.offersAdvice ? ui::Buttons::YesNoCancel : ui::Buttons::Ok};
    return warning;
}

void disk_doluluk_uyarisi(const QString& dataRoot, const QString& backupFolder, const DriveMeter& meter,
                          const std::function<void()>& openAdvice)
{
    try {
        const DriveMeter& measure = meter ? meter : DriveMeter(measureDrive);
        const std::optional<DriveSpace> program = measure(dataRoot);
        std::optional<DriveSpace> backup;
        if (!backupFolder.isEmpty()) {
            // Ends the test even when the program drive was measured: passing the empty result on
            // would make diskFullnessWarning treat both as one drive.
            backup = measure(backupFolder);
            if (!backup)
                return;
        }
        const std::optional<DiskWarning> warning = diskFullnessWarning(program, backup);
        if (!warning)
            return;
        if (ui::messages().show(warning->message) == ui::Answer::Yes && warning->offersAdvice && openAdvice)
            openAdvice();
    } catch (const std::exception&) {
        // the test never stops a backup
    }
}

} // namespace maintenance
