#include "core/startup/restore_swap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "db/database.h"
#include "db/read_only_file.h"
#include "platform/durable_files.h"

namespace core {

bool isPlainFolderName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool isUnfinishedBackupName(const QString& name)
{
    return name.endsWith(QLatin1String(kUnfinishedBackupSuffix)) || name.endsWith(QLatin1String(kReplacedBackupSuffix));
}

namespace {

const QString kUnchanged = QStringLiteral(" Verileriniz Değiştirilmedi.");
const QString kLinkNotFolder = QStringLiteral(" Bir Bağlantı (Kısayol); Gerçek Bir Klasör Olmalı.");
const QString kLinkNotFile = QStringLiteral(" Veri Tabanı Bir Bağlantı (Kısayol); Gerçek Bir Dosya Olmalı.");

// Tables that every company database has and a data root has not.
const char* const kCompanyTables[] = {"i_ayar", "stok", "cari", "fatura"};

QString databaseOf(const QString& folder)
{
    return QDir(folder).filePath(QLatin1String(db::Database::kFileName));
}

// A database copy left under way beside (or in place of) the folder's database: the backup did
// not finish.
bool copyUnderWay(const QString& folder)
{
    return QFileInfo::exists(databaseOf(folder) + QLatin1String(kUnfinishedBackupSuffix));
}

QString unfinishedText(const QString& shown)
{
    return QStringLiteral("Geri Yüklenecek Yedekteki ") + shown
        + QStringLiteral(" Klasörünün Yedeklenmesi Yarım Kalmış; Bu Yedek Eksik.") + kUnchanged;
}

// Why a company folder of the restored data cannot be started on; nullopt when it can.
std::optional<QString> companyRefusal(const QString& folder, db::ReadCheck check)
{
    const QString shown = QDir::toNativeSeparators(folder);
    if (copyUnderWay(folder))
        return unfinishedText(shown);
    const QFileInfo file(databaseOf(folder));
    if (QFileInfo(folder).isSymLink())
        return QStringLiteral("Geri Yüklenecek Yedekteki ") + shown + kLinkNotFolder + kUnchanged;
    if (file.isSymLink())
        return QStringLiteral("Geri Yüklenecek Yedekteki ") + QDir::toNativeSeparators(file.filePath()) + kLinkNotFile
            + kUnchanged;
    if (!file.isFile())
        return QStringLiteral("Geri Yüklenecek Yedekteki ") + shown
            + QStringLiteral(" İşyeri Klasöründe Veri Tabanı Bulunamadı.") + kUnchanged;
    const db::ReadOnlyFile database(file.filePath(), check);
    if (database.problem())
        return QStringLiteral("Geri Yüklenecek Yedekteki ") + shown
            + QStringLiteral(" İşyeri Klasöründeki Veri Tabanı Okunamıyor ya da Bozuk.") + kUnchanged;
    for (const char* table : kCompanyTables)
        if (!database.hasTable(QString::fromLatin1(table)))
            return QStringLiteral("Geri Yüklenecek Yedekteki ") + shown
                + QStringLiteral(" Klasöründeki Veri Tabanı Bir İşyeri Veri Tabanı Değil.") + kUnchanged;
    return std::nullopt;
}

BackupContents contentsOf(const db::ReadOnlyFile& root)
{
    BackupContents contents;
    contents.activeCode = root.firstColumn("SELECT KODU FROM aktif WHERE AKTIFISYERINO > 0").value(0).trimmed();
    for (const QString& code : root.firstColumn("SELECT KODU FROM isyeri ORDER BY AUTO_ISYERINO"))
        if (!code.trimmed().isEmpty() && !contents.listed.contains(code.trimmed()))
            contents.listed << code.trimmed();
    // The option as the backup engine reads it (a Boolean that is not set is false): a settings
    // row whose TUMUNUYEDEKLE is not true made a backup of the active company only.
    const QStringList all = root.firstColumn("SELECT COALESCE(TUMUNUYEDEKLE, 0) FROM g_ayar LIMIT 1");
    const QString word = all.value(0).trimmed().toLower();
    contents.activeOnly = !all.isEmpty() && (word == QLatin1String("0") || word == QLatin1String("false"));
    return contents;
}

} // namespace

BackupContents backupContents(const QString& backupPath)
{
    const db::ReadOnlyFile root(databaseOf(backupPath), db::ReadCheck::SchemaOnly);
    if (root.problem())
        return {};
    BackupContents contents = contentsOf(root);
    contents.activeName = root.firstColumn("SELECT ADI FROM aktif WHERE AKTIFISYERINO > 0").value(0).trimmed();
    if (contents.activeOnly) {
        const QDir dir(backupPath);
        for (const QString& code : contents.listed)
            if (code != contents.activeCode && !QFileInfo::exists(dir.filePath(code)))
                contents.notHeld << code;
    }
    return contents;
}

std::optional<QString> restoredFolderRefusal(const QString& restoredPath, db::ReadCheck check)
{
    // Everything is only read, through connections of the check's own that write nothing: the
    // folder may be a backup the user picked, which the restore must leave as it found it.
    const QString shown = QDir::toNativeSeparators(restoredPath);
    const QFileInfo folder(restoredPath);
    if (folder.isSymLink())
        return QStringLiteral("Geri Yüklenecek ") + shown + kLinkNotFolder + kUnchanged;
    if (isUnfinishedBackupName(folder.fileName()) || (folder.isDir() && copyUnderWay(restoredPath)))
        return unfinishedText(shown);
    const QFileInfo file(databaseOf(restoredPath));
    if (folder.isDir() && file.isSymLink())
        return QStringLiteral("Geri Yüklenecek ") + QDir::toNativeSeparators(file.filePath()) + kLinkNotFile
            + kUnchanged;
    bool whole = folder.isDir() && file.isFile() && !file.isSymLink();
    std::optional<db::ReadOnlyFile> root;
    if (whole) {
        root.emplace(file.filePath(), check);
        whole = !root->problem();
        for (const char* table : {"isyeri", "aktif", "g_ayar"})
            whole = whole && root->hasTable(QString::fromLatin1(table));
    }
    if (!whole)
        return QStringLiteral("Geri Yüklenecek ") + shown
            + QStringLiteral(" Klasöründe Geçerli Bir Veri Tabanı Bulunamadı.") + kUnchanged;

    // The company the restored data start on must be there, so must every company the backup says
    // it holds: with "Tüm İşyerleri Verilerini Yedekle" every company of its own company list (a
    // company missing from it would be left behind in the data moved aside); with "Sadece Aktif
    // İşyerini Yedekle" the active one, the others being the live data's (carried in by the
    // restore). Every company folder the restore brings must hold a company database that opens
    // whole.
    const BackupContents contents = contentsOf(*root);
    const QString active = contents.activeCode;
    QStringList listed = contents.listed;
    root.reset();
    const QDir dir(restoredPath);
    if (!active.isEmpty()) {
        if (!isPlainFolderName(active) || !QFileInfo(dir.filePath(active)).isDir())
            return QStringLiteral("Geri Yüklenecek Yedekte Aktif İşyerinin (") + active
                + QStringLiteral(") Klasörü Bulunamadı; Bu Yedekle Program Açılamaz.") + kUnchanged;
        if (const std::optional<QString> why = companyRefusal(dir.filePath(active), check))
            return why;
    }
    for (const QString& code : listed) {
        if (code == active)
            continue;
        const QFileInfo folder(dir.filePath(code));
        if (contents.activeOnly && !folder.exists() && !folder.isSymLink())
            continue; // not held by a backup of the active company only
        if (!isPlainFolderName(code) || !folder.isDir() || folder.isSymLink())
            return QStringLiteral("Geri Yüklenecek Yedekte ") + code
                + QStringLiteral(" İşyerinin Klasörü Bulunamadı; Yedek Eksik ya da Yarım Kalmış.") + kUnchanged;
        if (const std::optional<QString> why = companyRefusal(folder.filePath(), check))
            return why;
    }
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        if (name == active || listed.contains(name)
            || (!QFileInfo::exists(databaseOf(dir.filePath(name))) && !copyUnderWay(dir.filePath(name))))
            continue;
        if (const std::optional<QString> why = companyRefusal(dir.filePath(name), check))
            return why;
    }
    return std::nullopt;
}

namespace {

const char* const kStepWords[] = {"VERI_KENARA", "YEDEK_YERINE", "TAMAMLANDI"};

// The trimmed lines of a small text file of ours; empty when it cannot be read.
QStringList namesIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            names << line.trimmed();
    return names;
}

// The journal: the step about to be taken, then the restored folder's name and the old data's.
struct Journal {
    SwapStep step = SwapStep::MoveDataAside;
    QString restoredName;
    QString oldDataName;
};

std::optional<Journal> readJournal(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    Journal journal;
    const QString word = lines.value(0).trimmed();
    bool known = false;
    for (int i = 0; i < 3; ++i)
        if (word == QLatin1String(kStepWords[i])) {
            journal.step = static_cast<SwapStep>(i);
            known = true;
        }
    journal.restoredName = lines.value(1).trimmed();
    journal.oldDataName = lines.value(2).trimmed();
    if (!known || !isPlainFolderName(journal.restoredName) || !isPlainFolderName(journal.oldDataName))
        return std::nullopt;
    return journal;
}

bool writeJournal(const QString& path, const Journal& journal)
{
    const QString text = QString::fromLatin1(kStepWords[static_cast<int>(journal.step)]) + QLatin1Char('\n')
        + journal.restoredName + QLatin1Char('\n') + journal.oldDataName + QLatin1Char('\n');
    return platform::writeFileDurably(path, text.toUtf8());
}

// One swap under way: the folders, the journal beside them and the test's stop points.
class Swap {
public:
    Swap(const QString& programFolder, const QString& dataFolderName, const SwapStepHook& beforeStep,
         RestoreSwapResult& result)
        : program_(programFolder), dataPath_(program_.filePath(dataFolderName)),
          swapFile_(program_.filePath(QString::fromLatin1(kRestoreSwapFile))),
          journalPath_(program_.filePath(QString::fromLatin1(kRestoreSwapJournalFile))), beforeStep_(beforeStep),
          result_(result)
    {
    }

    void name(const QString& restoredName, const QString& oldDataName)
    {
        journal_.restoredName = restoredName;
        journal_.oldDataName = oldDataName;
        restoredPath_ = program_.filePath(restoredName);
        oldDataPath_ = program_.filePath(oldDataName);
    }

    // From the start: the current data aside (when there are any), then on.
    void begin()
    {
        if (!enter(SwapStep::MoveDataAside)) {
            result_.messages << QStringLiteral("data yine değişmedi");
            return;
        }
        if (QFileInfo(dataPath_).isDir() && !platform::renameDurably(dataPath_, oldDataPath_)) {
            result_.messages << QStringLiteral("data yine değişmedi");
            clearJournal();
            return;
        }
        moveRestoredIn();
    }

    // Goes on from what the folders show after a swap that was stopped at `step`.
    void resume(SwapStep step)
    {
        const bool data = isRealFolder(dataPath_);
        const bool restored = isRealFolder(restoredPath_);
        const bool old = isRealFolder(oldDataPath_);
        if (step == SwapStep::Finish || (!restored && data && old)) {
            finish(); // the restored data are the data root already
            return;
        }
        if (!data && restored) {
            moveRestoredIn(); // the old data are aside (or there were none): the restored go in
            return;
        }
        if (!data && old) {
            putOldDataBack(); // the restored folder is gone: the old data go back
            return;
        }
        if (data && restored && !old && step == SwapStep::MoveDataAside) {
            clearJournal(); // nothing was moved yet: start again from the swap file
            startFromSwapFile();
            return;
        }
        // Any other sight (the data root and both folders, or none of them) is left for the user
        // to see: no folder is moved on a guess.
        result_.messages << QStringLiteral("data yine değişmedi");
        clearJournal();
    }

    void startFromSwapFile();

private:
    // A swap file refused before anything was moved: the pending restore ends (the swap file goes)
    // and the folder it named stays where it is, so that the next start says nothing again.
    // True when it ended.
    bool endRefused(const QString& restoredName);
    // What the refusal of the restored folder adds: the restore ended, the folder left alone.
    QString endedText() const;

    static bool isRealFolder(const QString& path)
    {
        const QFileInfo info(path);
        return info.isDir() && !info.isSymLink();
    }

    // Writes down the step about to be taken, then gives the test its stop point.
    bool enter(SwapStep step)
    {
        journal_.step = step;
        if (!writeJournal(journalPath_, journal_))
            return false;
        if (beforeStep_)
            beforeStep_(step);
        return true;
    }

    void clearJournal()
    {
        if (beforeStep_)
            beforeStep_(SwapStep::ClearJournal);
        platform::removeFileDurably(journalPath_);
    }

    void moveRestoredIn()
    {
        if (!enter(SwapStep::MoveRestoredIn) || !isRealFolder(restoredPath_)
            || !platform::renameDurably(restoredPath_, dataPath_)) {
            result_.messages << QStringLiteral("yine değişmedi");
            putOldDataBack();
            return;
        }
        finish();
    }

    void putOldDataBack()
    {
        if (!QFileInfo::exists(dataPath_) && isRealFolder(oldDataPath_))
            platform::renameDurably(oldDataPath_, dataPath_);
        if (!QFileInfo(dataPath_).isDir() && isRealFolder(oldDataPath_)) {
            // The data stay aside: the start must not make an empty data root in their place.
            result_.dataHeldIn = oldDataPath_;
            return; // the journal stays, so that the next start tries again
        }
        if (result_.messages.isEmpty())
            result_.messages << QStringLiteral("yine değişmedi");
        clearJournal();
    }

    void finish()
    {
        if (!enter(SwapStep::Finish))
            return; // the swap is done; the next start only clears the swap file
        platform::removeFileDurably(swapFile_);
        clearJournal();
        result_.swapped = true;
    }

    QDir program_;
    QString dataPath_;
    QString swapFile_;
    QString journalPath_;
    QString restoredPath_;
    QString oldDataPath_;
    const SwapStepHook& beforeStep_;
    RestoreSwapResult& result_;
    Journal journal_;
};

bool Swap::endRefused(const QString& restoredName)
{
    // The refused folder is the user's to look at: it is written down first, so that no later start
    // takes a restore copy of ours for one stopped while it copied and removes it.
    if (isPlainFolderName(restoredName) && (QFileInfo::exists(restoredPath_) || QFileInfo(restoredPath_).isSymLink())) {
        const QString record = program_.filePath(QString::fromLatin1(kRefusedRestoreFile));
        QStringList names = namesIn(record);
        if (!names.contains(restoredName))
            names << restoredName;
        if (!platform::writeFileDurably(record, (names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()))
            return false; // the swap file stays: its folder must not be taken for a stopped copy
    }
    return platform::removeFileDurably(swapFile_);
}

QString Swap::endedText() const
{
    QString ended = QStringLiteral("Bekleyen Geri Yükleme Sonlandırıldı");
    if (QFileInfo::exists(restoredPath_) || QFileInfo(restoredPath_).isSymLink())
        ended += QStringLiteral("; ") + QDir::toNativeSeparators(restoredPath_)
            + QStringLiteral(" Olduğu Gibi Bırakıldı, İçindekileri Kontrol Edebilirsiniz");
    return ended + QLatin1Char('.');
}

void Swap::startFromSwapFile()
{
    QFile file(swapFile_);
    if (!file.exists())
        return;
    result_.pending = true;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        result_.messages << QStringLiteral("data yine değişmedi");
        return;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    const QString restoredName = lines.value(0).trimmed();
    const QString oldDataName = lines.value(1).trimmed();
    if (!isPlainFolderName(restoredName) || !isPlainFolderName(oldDataName)) {
        result_.messages << QStringLiteral("data yine değişmedi");
        endRefused(QString());
        return;
    }
    name(restoredName, oldDataName);

    // A swap stopped by an older start that kept no journal shows in the folders: the data root
    // gone while the old data lie aside (stopped between the two renames), or the restored folder
    // gone while both the data root and the old data are there (stopped before the swap file was
    // removed).
    const bool data = isRealFolder(dataPath_);
    if (isRealFolder(oldDataPath_) && (!data || !QFileInfo::exists(restoredPath_))) {
        resume(SwapStep::MoveRestoredIn);
        return;
    }

    // The restored folder must be a real folder holding a data root that opens and is whole: the
    // current data are never moved aside for a link, an empty folder or a damaged database.
    if (const std::optional<QString> why = restoredFolderRefusal(restoredPath_)) {
        result_.messages << *why;
        if (endRefused(restoredName))
            result_.messages.last() += QStringLiteral("\r\r") + endedText();
        return;
    }
    if (QFileInfo::exists(oldDataPath_) || QFileInfo(oldDataPath_).isSymLink()) {
        result_.messages << QStringLiteral("data yine değişmedi");
        endRefused(restoredName);
        return;
    }
    begin();
}

} // namespace

RestoreSwapResult runPendingRestoreSwap(const QString& programFolder, const QString& dataFolderName,
                                        const SwapStepHook& beforeStep)
{
    RestoreSwapResult result;
    Swap swap(programFolder, dataFolderName, beforeStep, result);
    const QString journalPath = QDir(programFolder).filePath(QString::fromLatin1(kRestoreSwapJournalFile));
    if (QFileInfo::exists(journalPath)) {
        result.pending = true;
        if (const std::optional<Journal> journal = readJournal(journalPath)) {
            swap.name(journal->restoredName, journal->oldDataName);
            swap.resume(journal->step);
            return result;
        }
        // A journal that cannot be read names nothing to go on with (it is written whole or not
        // at all, so this is no journal of ours): the swap file decides.
        platform::removeFileDurably(journalPath);
    }
    swap.startFromSwapFile();
    return result;
}

QStringList removeStoppedRestoreCopies(const QString& programFolder)
{
    QStringList messages;
    const QDir program(programFolder);
    QStringList named;
    for (const char* file : {kRestoreSwapFile, kRestoreSwapJournalFile, kRefusedRestoreFile})
        named << namesIn(program.filePath(QString::fromLatin1(file)));
    static const QRegularExpression copyName(QStringLiteral("^%1\\d{8}_\\d{6}$").arg(QLatin1String(kRestoredFolderPrefix)));
    for (const QFileInfo& entry : program.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (!copyName.match(entry.fileName()).hasMatch() || named.contains(entry.fileName()) || entry.isSymLink())
            continue;
        // A copy that no swap file names was stopped before the restore was made ready (the swap
        // file is written last, once the copy is whole and checked): it is no one's data.
        if (QDir(entry.filePath()).removeRecursively())
            messages << QStringLiteral("Yarıda Kalan Bir Geri Yükleme Kopyası (") + entry.fileName()
                    + QStringLiteral(") Silindi. Verileriniz Değiştirilmedi; Geri Yüklemeyi Yeniden Yapabilirsiniz.");
    }
    if (!messages.isEmpty())
        platform::syncFolder(programFolder);
    return messages;
}

} // namespace core
