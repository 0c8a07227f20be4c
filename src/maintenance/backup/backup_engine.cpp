/*
 * Copies the data root's own files and the company folders into a staging folder, then gives that
 * folder its real name and stores the date, or discards it. Both backups take the same path:
 * dayName settles the name, companiesToCopy picks the codes, beginRun makes the staging folder,
 * copyCompanies fills it and finish decides. A BackupRun carries the state, and a single entry in
 * its failures makes finish reject the whole backup. The backup on request leaves its refusals
 * through db::abort, while the automatic one hands an AutomaticPlan from step to step.
 */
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
#include "maintenance/backup/full_disk.h"
#include "maintenance/backup/staged_folder.h"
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

// An answer other than Yes counts as no, whatever else the message box can return.
bool askAgain(const QString& text)
{
    return ui::messages().question(QStringLiteral("Soru"), text) == ui::Answer::Yes;
}

// Takes the first column of each row, in the query's order. A table without rows gives an empty
// list.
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
    // Keeps a reference, so the view must outlive this object; otomatik_yedekle creates it on the
    // stack for one run.
    explicit GaugeProgress(AutomaticBackupView& view) : view_(view) { }

    void setLabel(const QString& text) override
    {
        view_.setFolderLabel(text);
        view_.repaintNow();
    }
    // A new scale starts at 0. setPosition works from the last position, so a leftover value would
    // make its first step wrong.
    void setMaximum(int maximum) override
    {
        maximum_ = maximum;
        position_ = 0;
        view_.setGaugeMaximum(maximum);
    }
    // The window's gauge takes steps, not positions, so the difference is sent: going from 100 to
    // 130 advances it by 30, and repeating 130 advances it by 0.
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

// The backup folder tested is the one in the settings, even when isyeri_yedekle is given another
// target.
void BackupEngine::diskTest(const QString& dataRoot) const
{
    disk_doluluk_uyarisi(dataRoot, data_.g_ayar().fieldByName("YEDEKLENECEKDIZIN").asString(), hooks_.meter,
                         hooks_.openThinningAdvice);
}

// Without a folder of today's date, or with askWhenPresent false, today's name is returned with no
// question. Otherwise a Yes to the first question keeps today's name for writing over it, and a No
// leads through the second question to a typed name.
std::optional<QString> BackupEngine::dayName(const QString& targetFolder, bool askWhenPresent)
{
    // What an interrupted backup left is put right first: it is never asked about, never offered.
    settleBackupFolder(targetFolder);
    const QDir target(targetFolder);
    QString name = dayFolderName(today());
    if (target.exists(name) && askWhenPresent) {
        if (!askAgain(QStringLiteral("Bugün Tarihli Bir Yedeğiniz Var; Onun Üzerine Yazılsın Mı?"))) {
            if (!askAgain(QStringLiteral("Farklı Bir İsimde Yedeklemek İster Misiniz?"))) {
                cancelled();
                return std::nullopt;
            }
            for (;;) {
                const std::optional<QString> typed = ui::messages().input(
                    {.title = QString(), .prompt = QStringLiteral("Klasör Adını Giriniz "), .initial = QString()});
                // A closed box and an empty text both end the backup, while a text of spaces goes
                // on to the refusal check and gets the offer of another try.
                if (!typed || typed->isEmpty()) {
                    cancelled();
                    return std::nullopt;
                }
                // A typed name is a folder right inside the backup folder, nothing else, and never
                // one of the names an unfinished backup goes by.
                const bool refused = typedFolderNameRefusal(*typed).has_value() || core::isUnfinishedBackupName(*typed);
                // A refused name is kept away from the file system: neither this check nor mkdir
                // runs for it, so a text like "a/b" drops straight to the last question.
                if (!refused && QFileInfo::exists(target.filePath(*typed))) {
                    if (askAgain(QStringLiteral("Belirttiğiniz İsim de Mevcut! Tekrar Denemek İster Misiniz?")))
                        continue;
                    cancelled();
                    return std::nullopt;
                }
                // Made once to learn that the name can be a folder; the backup takes it when whole.
                if (!refused && target.mkdir(*typed) && target.rmdir(*typed)) {
                    name = *typed;
                    break;
                }
                if (askAgain(QStringLiteral(
                        "Girdiğiniz İsim ; Klasör İsmi Olarak Verilemez! Tekrar Denemek İster Misiniz?")))
                    continue;
                cancelled();
                return std::nullopt;
            }
        }
    }
    return name;
}

// Sets the two fields by which the staged copy is later published or discarded, then makes the
// folder. When this returns false, dayFolder is left unset and the caller must stop without
// copying.
bool BackupEngine::beginRun(const QString& targetFolder, const QString& name, BackupRun& run)
{
    run.backupFolder = targetFolder;
    run.name = name;
    const std::optional<QString> staged = beginStaged(targetFolder, name);
    if (!staged) {
        ui::messages().warning(QStringLiteral("Uyarı"), kCannotCreate);
        return false;
    }
    run.dayFolder = *staged;
    return true;
}

BackupEngine::Companies BackupEngine::companiesToCopy(const QString& sourceFolder) const
{
    Companies companies;
    // isDir follows links, so a link to a folder has to be ruled out separately. A code that is
    // not a plain folder name does not count, whatever exists at the joined path.
    const auto hasFolder = [&](const QString& code) {
        const QString folder = QDir(sourceFolder).filePath(code);
        return core::isPlainFolderName(code) && QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink();
    };
    const db::Database root = db::Database::open(sourceFolder);
    // With all companies chosen, a code without a folder is passed over silently and a repeated
    // code is taken once: rows A, B, A with no folder for B give just A. activeMissing stays false
    // here even if the list ends up empty.
    if (data_.g_ayar().fieldByName("TUMUNUYEDEKLE").asBoolean()) {
        for (const QString& code : readCodes(root, QStringLiteral("SELECT KODU FROM isyeri ORDER BY AUTO_ISYERINO")))
            if (hasFolder(code) && !companies.codes.contains(code))
                companies.codes << code;
    } else {
        // value(0) gives an empty string when aktif has no row, so a missing row, an empty code
        // and a code without a folder all end in activeMissing.
        const QString code = readCodes(root, QStringLiteral("SELECT KODU FROM aktif")).value(0);
        if (code.isEmpty() || !hasFolder(code))
            companies.activeMissing = true;
        else
            companies.codes << code;
    }
    return companies;
}

// Failures are collected in the run instead of ending the loop, so the remaining folders are still
// tried and the user gets the full list. If the target folder cannot be made, one entry stands for
// all its files.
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
    // Everything is measured before the first file is copied, so that one scale serves the root
    // and the companies together.
    qint64 total = bytesToCopy(root);
    for (const QString& code : companies.codes)
        total += bytesToCopy(QDir(root).filePath(code));
    run.bytesNeeded = total;
    // KiB, so that the progress's whole numbers hold any size.
    progress.setMaximum(int(std::max<qint64>(total / 1024, 1)));
    progress.setPosition(0);
    qint64 bytes = 0;
    CopyProgress copied;
    // The sum runs on across folders and is divided only afterwards, so fractions of a KiB are not
    // lost: two reports of 600 bytes make 1200 and position 1, where dividing each one would give
    // 0.
    copied.advanced = [&](qint64 more) {
        bytes += more;
        progress.setPosition(int(bytes / 1024));
        progress.refresh();
    };
    progress.setLabel(QStringLiteral("Data"));
    progress.refresh();
    copyFolder(root, run.dayFolder, run, copied, options);
    // The root's files are already in the staging folder at this point, but both callers discard
    // it, so they do not count as a backup.
    if (companies.activeMissing)
        return false;
    for (const QString& code : companies.codes) {
        progress.setLabel(code);
        progress.refresh();
        copyFolder(QDir(root).filePath(code), QDir(run.dayFolder).filePath(code), run, copied, options);
        // The code is listed even when some of its files failed; failures tells whether the copy
        // is whole.
        run.companies << code;
    }
    // Rounding down can leave the gauge short of its end: a total of 500 bytes has maximum 1 and
    // position 0 until this line.
    progress.setPosition(progress.maximum());
    progress.refresh();
    return true;
}

// A backup whose every file was copied takes its real name and the date is stored; otherwise the
// staged copy goes, the user is told which files failed (and, when the disk is full, what to free)
// and the date stays as it was, so that the backup stays due. True when the backup counts.
bool BackupEngine::finish(BackupRun& run)
{
    if (run.failures.isEmpty()) {
        // A reason returned here becomes a failure entry, so the check below treats it like a file
        // that could not be copied. dayFolder keeps naming the staging folder until publishing has
        // worked.
        if (const std::optional<QString> why = publishStaged(run.backupFolder, run.name))
            run.failures.append({QDir::toNativeSeparators(run.dayFolder), *why});
        else
            run.dayFolder = QDir(run.backupFolder).filePath(run.name);
    } else {
        discardStaged(run.backupFolder, run.name);
    }
    if (!run.failures.isEmpty()) {
        ui::messages().warning(QStringLiteral("Uyarı"), backupFailureText(run, hooks_.meter));
        return false;
    }
    db::Table& settings = data_.g_ayar();
    // An edit already open on the settings is joined rather than started again, and the post below
    // ends it.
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
    const std::optional<QString> name = dayName(targetFolder, true);
    if (!name)
        db::abort();
    const Companies companies = companiesToCopy(sourceFolder);
    BackupRun run;
    if (!beginRun(targetFolder, *name, run))
        db::abort();
    // The staged copy goes with any way out but its finish (an error on its way to the user).
    struct Discard {
        const BackupRun& run;
        bool finished = false;
        ~Discard()
        {
            if (!finished)
                discardStaged(run.backupFolder, run.name);
        }
    } discard{run};

    // Gone before any message.
    std::optional<ui::ProgressRun> progressRun;
    // Created after the guard above, so if an exception passes through, the progress goes first
    // and the staged copy after it. The maximum of 1 only holds until copyCompanies sets the real
    // one.
    progressRun.emplace(QStringLiteral("Data"), 1);
    if (!copyCompanies(sourceFolder, companies, run, progressRun->target())) {
        progressRun.reset();
        ui::messages().warning(QStringLiteral("Dikkat"), kActiveMissing);
        db::abort();
    }
    progressRun.reset();
    // finish publishes or discards by itself, so the guard stands down first. An exit between the
    // guard's creation and this line still removes the staged copy.
    discard.finished = true;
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
        // The object lives outside the try block, so the timer starts after a catch handler has
        // shown its message, not while it is open.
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
        const std::optional<QString> name =
            dayName(backupFolder, settings.fieldByName("AYNITARIHLIYEDEKTEUYAR").asBoolean());
        if (!name)
            return std::nullopt;
        // Read before the staging folder is made, so that nothing can fail between the two.
        const Companies companies = companiesToCopy(plan.dataRoot);
        // Only dayFolder is taken from this run; copyAutomatic builds its own from the plan.
        BackupRun staged;
        if (!beginRun(backupFolder, *name, staged))
            return std::nullopt;
        plan.backupFolder = backupFolder;
        plan.dayName = *name;
        plan.dayFolder = staged.dayFolder;
        plan.codes = companies.codes;
        plan.activeMissing = companies.activeMissing;
        // Set last, so that an exception in any step before it still starts the timer.
        startTimer.handedOn = true;
        return plan;
    } catch (const db::Abort&) {
    } catch (const std::exception& error) {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               kCannotCreate + QStringLiteral("\r\r") + QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

// Works from the plan alone. Being static, it reaches neither the settings table nor the hooks,
// which is what lets it run off the screen's thread; the progress passed in must accept calls from
// that thread.
BackupRun BackupEngine::copyAutomatic(const AutomaticPlan& plan, ui::Progress& progress)
{
    BackupRun run;
    run.backupFolder = plan.backupFolder;
    run.name = plan.dayName;
    run.dayFolder = plan.dayFolder;
    Companies companies;
    companies.codes = plan.codes;
    companies.activeMissing = plan.activeMissing;
    // Small steps, so that the gauge follows the copy closely, and no pause between them: the copy
    // reads one snapshot of the company through a connection of its own while the program's saves
    // go on in the log (its reads never wait for a save, nor a save for them), so a pause would
    // only make the user's wait longer.
    DatabaseCopyOptions options;
    // With SQLite's default page size of 4096 bytes, 256 pages make steps of 1 MiB.
    options.pagesPerStep = 256;
    try {
        // The result can be ignored because plan.activeMissing tells finishAutomatic the same
        // thing.
        copyCompanies(plan.dataRoot, companies, run, progress, options);
    } catch (const std::exception& error) {
        // The error becomes a failure entry, so finish discards the partial copy and shows the
        // text later, on the screen's thread.
        run.failures.append({QDir::toNativeSeparators(plan.dayFolder), QString::fromUtf8(error.what())});
    }
    return run;
}

// Has to be called for each plan that planAutomatic returns, since the staging folder and the
// closing timer are both left to it.
void BackupEngine::finishAutomatic(const AutomaticPlan& plan, BackupRun& run, AutomaticBackupView& view)
{
    struct StartTimer {
        AutomaticBackupView& view;
        ~StartTimer() { view.startClosingTimer(); }
    } startTimer{view};
    try {
        // Must come before finish: the copy stopped after the root's files, possibly without a
        // failure, and finish would publish it as whole.
        if (plan.activeMissing) {
            discardStaged(plan.backupFolder, plan.dayName);
            ui::messages().warning(QStringLiteral("Dikkat"), kActiveMissing);
            return;
        }
        view.repaintNow();
        finish(run);
    } catch (const db::Abort&) {
        discardStaged(plan.backupFolder, plan.dayName);
    } catch (const std::exception& error) {
        discardStaged(plan.backupFolder, plan.dayName);
        ui::messages().warning(QStringLiteral("Uyarı"),
                               kCannotCreate + QStringLiteral("\r\r") + QString::fromUtf8(error.what()));
    }
}

// Runs the three steps one after the other on the calling thread. If planning stops, the returned
// run is empty, with no dayFolder.
BackupRun BackupEngine::otomatik_yedekle(AutomaticBackupView& view)
{
    const std::optional<AutomaticPlan> plan = planAutomatic(view);
    if (!plan) {
        BackupRun stopped;
        return stopped;
    }
    GaugeProgress gauge(view);
    BackupRun run = copyAutomatic(*plan, gauge);
    finishAutomatic(*plan, run, view);
    return run;
}

} // namespace maintenance
