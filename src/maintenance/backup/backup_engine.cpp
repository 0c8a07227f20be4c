#include "maintenance/backup/backup_engine.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/startup/restore_swap.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "maintenance/backup/backup_names.h"
#include "ui/messages.h"
#include "ui/progress.h"

namespace maintenance {

AutomaticBackupView::~AutomaticBackupView() = default;

namespace {

const QString kCancelled = QStringLiteral("Yedekleme İşlemini İptal Ettiniz.");
const QString kActiveMissing = QStringLiteral("Aktif İşyerine Ait Klasör Bulunamadı!,Yedekleme İşlemi İptal Edildi.");
const QString kCannotCreate = QStringLiteral("Yedekleme İşlemi Yapılırken Hata Oluştu!");

void cancelled()
{
    ui::messages().information(QStringLiteral("Bilgi"), kCancelled);
}

bool askAgain(const QString& text)
{
    return ui::messages().question(QStringLiteral("Soru"), text) == ui::Answer::Yes;
}

QStringList readCodes(const db::Database& root, const QString& sql)
{
    QStringList codes;
    db::Query query(root, sql);
    query.open();
    for (query.first(); !query.eof(); query.next())
        codes << query.field(0).asString();
    return codes;
}

// The automatic backup's own window as the copy loop's progress: its gauge follows the position,
// its folder label the label (painted at once), and it repaints at every third step.
class GaugeProgress final : public ui::Progress {
public:
    explicit GaugeProgress(AutomaticBackupView& view) : view_(view) { }

    void setLabel(const QString& text) override
    {
        view_.setFolderLabel(text);
        view_.repaintNow();
    }
    void setMaximum(int maximum) override
    {
        maximum_ = maximum;
        position_ = 0;
        view_.setGaugeMaximum(maximum);
    }
    void setPosition(int position) override
    {
        view_.advanceGauge(position - position_);
        position_ = position;
    }
    int maximum() const override { return maximum_; }
    int position() const override { return position_; }
    void show() override { }
    void hide() override { }
    bool isShown() const override { return true; }
    void refresh() override
    {
        if (++steps_ % 3 == 0)
            view_.repaintNow();
    }

private:
    AutomaticBackupView& view_;
    int maximum_ = 0;
    int position_ = 0;
    int steps_ = 0;
};

} // namespace

struct BackupEngine::Companies {
    QStringList codes; // in table order, each with its folder
    bool activeMissing = false;
};

BackupEngine::BackupEngine(core::TData& data, BackupHooks hooks) : data_(data), hooks_(std::move(hooks))
{
}

QDate BackupEngine::today() const
{
    return hooks_.today ? hooks_.today() : QDate::currentDate();
}

void BackupEngine::diskTest(const QString& dataRoot) const
{
    disk_doluluk_uyarisi(dataRoot, data_.g_ayar().fieldByName("YEDEKLENECEKDIZIN").asString(), hooks_.meter,
                         hooks_.openThinningAdvice);
}

QString BackupEngine::dayFolder(const QString& targetFolder, bool askWhenPresent)
{
    const QDir target(targetFolder);
    QString name = dayFolderName(today());
    if (target.exists(name) && askWhenPresent) {
        if (!askAgain(QStringLiteral("Bugün Tarihli Bir Yedeğiniz Var; Onun Üzerine Yazılsın Mı?"))) {
            if (!askAgain(QStringLiteral("Farklı Bir İsimde Yedeklemek İster Misiniz?"))) {
                cancelled();
                return {};
            }
            for (;;) {
                const std::optional<QString> typed = ui::messages().input(
                    {.title = QString(), .prompt = QStringLiteral("Klasör Adını Giriniz "), .initial = QString()});
                if (!typed || typed->isEmpty()) {
                    cancelled();
                    return {};
                }
                // A typed name is a folder right inside the backup folder, nothing else.
                const bool refused = typedFolderNameRefusal(*typed).has_value();
                if (!refused && QFileInfo::exists(target.filePath(*typed))) {
                    if (askAgain(QStringLiteral("Belirttiğiniz İsim de Mevcut! Tekrar Denemek İster Misiniz?")))
                        continue;
                    cancelled();
                    return {};
                }
                if (!refused && target.mkdir(*typed)) {
                    name = *typed;
                    break;
                }
                if (askAgain(QStringLiteral(
                        "Girdiğiniz İsim ; Klasör İsmi Olarak Verilemez! Tekrar Denemek İster Misiniz?")))
                    continue;
                cancelled();
                return {};
            }
        }
    }
    const QString path = target.filePath(name);
    if (!QFileInfo(path).isDir() && !target.mkdir(name)) {
        ui::messages().warning(QStringLiteral("Uyarı"), kCannotCreate);
        return {};
    }
    return path;
}

BackupEngine::Companies BackupEngine::companiesToCopy(const QString& sourceFolder) const
{
    Companies companies;
    const auto hasFolder = [&](const QString& code) {
        const QString folder = QDir(sourceFolder).filePath(code);
        return core::isPlainFolderName(code) && QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink();
    };
    const db::Database root = db::Database::open(sourceFolder);
    if (data_.g_ayar().fieldByName("TUMUNUYEDEKLE").asBoolean()) {
        for (const QString& code : readCodes(root, QStringLiteral("SELECT KODU FROM isyeri ORDER BY AUTO_ISYERINO")))
            if (hasFolder(code) && !companies.codes.contains(code))
                companies.codes << code;
    } else {
        const QString code = readCodes(root, QStringLiteral("SELECT KODU FROM aktif")).value(0);
        if (code.isEmpty() || !hasFolder(code))
            companies.activeMissing = true;
        else
            companies.codes << code;
    }
    return companies;
}

void BackupEngine::copyFolder(const QString& from, const QString& to, BackupRun& run, const CopyProgress& progress,
                              const DatabaseCopyOptions& options)
{
    if (!QFileInfo(to).isDir() && !QDir().mkpath(to)) {
        run.failures.append({QDir::toNativeSeparators(to), QStringLiteral("klasör oluşturulamadı")});
        return;
    }
    const FolderCopyResult copied = copyFolderFiles(from, to, progress, options);
    run.filesCopied += copied.copied;
    run.failures += copied.failures;
}

bool BackupEngine::copyCompanies(const QString& root, const Companies& companies, BackupRun& run,
                                 ui::Progress& progress, const DatabaseCopyOptions& options)
{
    qint64 total = bytesToCopy(root);
    for (const QString& code : companies.codes)
        total += bytesToCopy(QDir(root).filePath(code));
    // KiB, so that the progress's whole numbers hold any size.
    progress.setMaximum(int(std::max<qint64>(total / 1024, 1)));
    progress.setPosition(0);
    qint64 bytes = 0;
    CopyProgress copied;
    copied.advanced = [&](qint64 more) {
        bytes += more;
        progress.setPosition(int(bytes / 1024));
        progress.refresh();
    };
    progress.setLabel(QStringLiteral("Data"));
    progress.refresh();
    copyFolder(root, run.dayFolder, run, copied, options);
    if (companies.activeMissing)
        return false;
    for (const QString& code : companies.codes) {
        progress.setLabel(code);
        progress.refresh();
        copyFolder(QDir(root).filePath(code), QDir(run.dayFolder).filePath(code), run, copied, options);
        run.companies << code;
    }
    progress.setPosition(progress.maximum());
    progress.refresh();
    return true;
}

// Stores the date when every file was copied; otherwise tells which files failed and keeps the
// date, so that the backup stays due. True when the backup counts.
bool BackupEngine::finish(const BackupRun& run)
{
    if (!run.failures.isEmpty()) {
        QStringList lines{QStringLiteral("Yedekleme Tamamlanamadı! Aşağıdaki Dosyalar Yedeklenemedi:"), QString()};
        for (const FileFailure& failure : run.failures)
            lines << failure.file + QStringLiteral("  (") + failure.reason + QLatin1Char(')');
        lines << QString() << QStringLiteral("Son Yedekleme Tarihi Değiştirilmedi.");
        ui::messages().warning(QStringLiteral("Uyarı"), lines.join(QLatin1Char('\r')));
        return false;
    }
    db::Table& settings = data_.g_ayar();
    if (!settings.isEditing())
        settings.edit();
    settings.fieldByName("SONYEDEKTARIHI").setAsDate(today());
    settings.post();
    return true;
}

BackupRun BackupEngine::isyeri_yedekle(const QString& sourceFolder, const QString& targetFolder)
{
    diskTest(sourceFolder);
    if (sourceFolder.isEmpty() || !QFileInfo(sourceFolder).isDir()) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("İşlem Başarısız! Verinin Kopyalanacağı Yerdeki Klasör Bulunamadı"));
        db::abort();
    }
    if (targetFolder.isEmpty() || !QFileInfo(targetFolder).isDir()) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("İşlem Başarısız! Verinin Yapıştırılacağı Yerdeki Klasör Bulunamadı"));
        db::abort();
    }
    BackupRun run;
    run.dayFolder = dayFolder(targetFolder, true);
    if (run.dayFolder.isEmpty())
        db::abort();

    const Companies companies = companiesToCopy(sourceFolder);
    // Gone before any message.
    std::optional<ui::ProgressRun> progressRun;
    progressRun.emplace(QStringLiteral("Data"), 1);
    if (!copyCompanies(sourceFolder, companies, run, progressRun->target())) {
        progressRun.reset();
        ui::messages().warning(QStringLiteral("Dikkat"), kActiveMissing);
        db::abort();
    }
    progressRun.reset();
    if (!finish(run))
        db::abort();
    ui::messages().information(QStringLiteral("Bilgi"), QStringLiteral("Yedekleme İşlemi Yapıldı."));
    return run;
}

std::optional<AutomaticPlan> BackupEngine::planAutomatic(AutomaticBackupView& view)
{
    // Every stop starts the window's closing timer; a plan handed on leaves that to the finish.
    struct StartTimer {
        AutomaticBackupView& view;
        bool handedOn = false;
        ~StartTimer()
        {
            if (!handedOn)
                view.startClosingTimer();
        }
    } startTimer{view};

    try {
        AutomaticPlan plan;
        plan.dataRoot = core::programFolders().data_klasoru;
        diskTest(plan.dataRoot);
        db::Table& settings = data_.g_ayar();
        view.setHeading(settings.fieldByName("TUMUNUYEDEKLE").asBoolean()
                            ? QStringLiteral("Tüm İşyerleri Yedekleniyor..")
                            : QStringLiteral("Aktif İşyeri Yedekleniyor.."));
        if (plan.dataRoot.isEmpty() || !QFileInfo(plan.dataRoot).isDir()) {
            ui::messages().warning(QStringLiteral("Uyarı"),
                                   QStringLiteral("İşlem Başarısız!Yedeklenecek Veriler Bulunamadı"));
            return std::nullopt;
        }
        const QString backupFolder = settings.fieldByName("YEDEKLENECEKDIZIN").asString();
        if (backupFolder.isEmpty() || !QFileInfo(backupFolder).isDir()) {
            ui::messages().warning(QStringLiteral("Uyarı"),
                                   QStringLiteral("İşlem Başarısız! Yedeklemenin Yapılacağı Yer Bulunamadı"));
            return std::nullopt;
        }
        plan.dayFolder = dayFolder(backupFolder, settings.fieldByName("AYNITARIHLIYEDEKTEUYAR").asBoolean());
        if (plan.dayFolder.isEmpty())
            return std::nullopt;
        const Companies companies = companiesToCopy(plan.dataRoot);
        plan.codes = companies.codes;
        plan.activeMissing = companies.activeMissing;
        startTimer.handedOn = true;
        return plan;
    } catch (const db::Abort&) {
    } catch (const std::exception& error) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               kCannotCreate + QStringLiteral("\r\r") + QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

BackupRun BackupEngine::copyAutomatic(const AutomaticPlan& plan, ui::Progress& progress)
{
    BackupRun run;
    run.dayFolder = plan.dayFolder;
    Companies companies;
    companies.codes = plan.codes;
    companies.activeMissing = plan.activeMissing;
    // Small steps with a pause: a copy of a large company takes a little longer, and the program's
    // saves and checkpoints never queue behind a long stretch of the copy's reads and writes.
    DatabaseCopyOptions options;
    options.pagesPerStep = 256;
    options.pauseBetweenStepsMs = 2;
    try {
        copyCompanies(plan.dataRoot, companies, run, progress, options);
    } catch (const std::exception& error) {
        run.failures.append({QDir::toNativeSeparators(plan.dayFolder), QString::fromUtf8(error.what())});
    }
    return run;
}

void BackupEngine::finishAutomatic(const AutomaticPlan& plan, const BackupRun& run, AutomaticBackupView& view)
{
    struct StartTimer {
        AutomaticBackupView& view;
        ~StartTimer() { view.startClosingTimer(); }
    } startTimer{view};
    try {
        if (plan.activeMissing) {
            ui::messages().warning(QStringLiteral("Dikkat"), kActiveMissing);
            return;
        }
        view.repaintNow();
        finish(run);
    } catch (const db::Abort&) {
    } catch (const std::exception& error) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               kCannotCreate + QStringLiteral("\r\r") + QString::fromUtf8(error.what()));
    }
}

BackupRun BackupEngine::otomatik_yedekle(AutomaticBackupView& view)
{
    const std::optional<AutomaticPlan> plan = planAutomatic(view);
    if (!plan) {
        BackupRun stopped;
        return stopped;
    }
    GaugeProgress gauge(view);
    const BackupRun run = copyAutomatic(*plan, gauge);
    finishAutomatic(*plan, run, view);
    return run;
}

} // namespace maintenance
