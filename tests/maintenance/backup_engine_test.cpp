/*
 * Runs backups of a program folder and compares the copied files, the stored backup date and the
 * message boxes with what each situation calls for. The Backups fixture writes the settings record
 * and supplies a fixed day and fixed disk figures through hooks; tests then change single settings
 * and start a run. A run goes either through backUp, the on-request path, which ends a cancelled
 * backup with db::Abort, or through otomatik_yedekle, which reports to a RecordingView and returns
 * normally after a refusal or a failure. Expected boxes have to be queued before the run that
 * shows them. The other tests call the name check, the database copy and the disk warning
 * directly, without the engine.
 */
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/turkish.h"
#include "db/table.h"
#include "maintenance/backup/backup_engine.h"
#include "maintenance/backup/backup_names.h"
#include "maintenance/backup/database_copy.h"
#include "maintenance/backup/disk_fullness.h"
#include "maintenance/backup/folder_copy.h"
#include "ui/progress.h"

// The backup engine on a real program folder: dated folders, the questions about today's folder,
// companies, failures that keep the date, and copies taken while others write.

namespace {

// Handed to the engine through hooks.today, so the name of the day folder does not depend on when
// the tests run.
const QDate kToday(2025, 3, 15);

// Reads the first column of the first row, so the statement must yield a row; COUNT(*) does so
// even on an empty table.
qint64 count(const db::Database& database, const QString& sql)
{
    db::Query query(database, sql);
    query.open();
    return query.field(0).asInteger();
}

// Returns void because the fatal assertions of GoogleTest need that. A failure leaves this helper
// only; the caller carries on with the test marked as failed.
void execute(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

// Account movements in pairs that cancel out: any consistent copy has an even count and a zero sum.
void addPairs(const db::Database& company, int pairs, double amount = 10)
{
    for (int i = 0; i < pairs; ++i) {
        db::Query insert(company,
                         QStringLiteral("INSERT INTO c_hrkt (CARIKODU, KPB_TUTAR, ACIKLAMA) VALUES (?, ?, ?)"));
        insert.addBindValue(QStringLiteral("C-%1").arg(i));
        insert.addBindValue(amount);
        // The long filler makes the database large enough to be copied in many steps: 2000 pairs
        // carry 4000 × 200 = 800,000 characters in this column alone.
        insert.addBindValue(QString(200, QLatin1Char('x')));
        insert.exec();
        // Values are added in placeholder order, so the first row's three must go before the
        // second row's are added.
        insert.clearBindings();
        insert.addBindValue(QStringLiteral("C-%1").arg(i));
        insert.addBindValue(-amount);
        insert.addBindValue(QString(200, QLatin1Char('y')));
        insert.exec();
    }
}

// Shared ground for the engine tests: a program folder, a backup folder inside it, and the hooks
// that stand in for the clock and the disk. The engine reads its options from the g_ayar record,
// so tests steer it by changing that record, and lastBackup reads the date back from the same
// table.
class Backups : public ::testing::Test {
protected:
    void SetUp() override
    {
        backupFolder = QDir(program.programFolder()).filePath(QStringLiteral("backups"));
        QDir().mkpath(backupFolder);
        db::Table& settings = program.data().g_ayar();
        // The table may be empty or already hold its record; either way it must be in an editing
        // state before fields are assigned. Afterwards a record certainly exists, and setSetting
        // relies on that.
        if (settings.isEmpty())
            settings.append();
        else
            settings.edit();
        settings.fieldByName(QStringLiteral("YEDEKLENECEKDIZIN")).setAsString(backupFolder);
        settings.fieldByName(QStringLiteral("TUMUNUYEDEKLE")).setAsBoolean(true);
        settings.fieldByName(QStringLiteral("AYNITARIHLIYEDEKTEUYAR")).setAsBoolean(true);
        settings.fieldByName(QStringLiteral("OTOMATIKYEDEKLEME_AKTIF")).setAsBoolean(true);
        settings.post();
        hooks.today = [] { return kToday; };
        // Reports 100 GiB in total and 50 GiB free, which is half used. That is well below the
        // limit for the fullness warning, so no unexpected box can come from the real disk of the
        // machine.
        hooks.meter = [](const QString&) {
            return std::optional<maintenance::DriveSpace>(
                maintenance::DriveSpace{QStringLiteral("/"), 100LL << 30, 50LL << 30});
        };
    }

    // Edits the record that SetUp left in place and posts it, so the change is stored before the
    // engine looks at it.
    void setSetting(const char* name, const QVariant& value)
    {
        db::Table& settings = program.data().g_ayar();
        settings.edit();
        settings.fieldByName(QLatin1String(name)).setValue(value);
        settings.post();
    }

    QDate lastBackup() { return program.data().g_ayar().fieldByName(QStringLiteral("SONYEDEKTARIHI")).asDate(); }

    QString dayFolder(const QString& name = QStringLiteral("20250315")) const
    {
        return QDir(backupFolder).filePath(name);
    }

    // Builds a new engine for each call, so nothing held by an engine carries over between runs. A
    // cancelled backup leaves as db::Abort, and a test that expects this must wrap the call.
    maintenance::BackupRun backUp()
    {
        maintenance::BackupEngine engine(program.data(), hooks);
        return engine.isyeri_yedekle(program.dataRoot(), backupFolder);
    }

    kvtest::ProgramFolderFixture program;
    QString backupFolder;
    maintenance::BackupHooks hooks;
};

// Records what the automatic run tells its window. advanceGauge receives increments, not absolute
// positions, so they are summed; a complete run is one whose sum equals the announced maximum.
// Labels are kept in full and in order, while of the heading just the last one remains.
struct RecordingView : maintenance::AutomaticBackupView {
    QStringList labels;
    QString heading;
    qint64 maximum = 0;
    qint64 position = 0;
    int timerStarts = 0;
    void setHeading(const QString& text) override { heading = text; }
    void setFolderLabel(const QString& text) override { labels << text; }
    void setGaugeMaximum(qint64 bytes) override { maximum = bytes; }
    void advanceGauge(qint64 bytes) override { position += bytes; }
    void repaintNow() override { }
    void startClosingTimer() override { ++timerStarts; }
};

} // namespace

// The day folder holds the data root's own files and a folder per company with its files; the
// copies open with the same rows, the date is stored and the user is told.
TEST_F(Backups, OnRequestCopiesTheDataRootAndEveryCompanyIntoTheDayFolder)
{
    program.addCompany(QStringLiteral("FIRMA2"), QStringLiteral("İkinci"), false);
    // Five pairs are ten rows, the number looked for in the copy.
    addPairs(program.companyDatabase(), 5);
    // A plain file that is not a database, to show that the other files of the data root are
    // copied as well.
    QFile extra(QDir(program.dataRoot()).filePath(QStringLiteral("fatstate.ini")));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write("[HESAP_PRM]\n");
    extra.close();
    QDir(program.companyFolder()).mkpath(QStringLiteral("alt_klasor"));

    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Bilgi"), .text = QStringLiteral("Yedekleme İşlemi Yapıldı.")});
    const maintenance::BackupRun run = backUp();

    EXPECT_EQ(run.dayFolder, dayFolder());
    EXPECT_EQ(run.companies, (QStringList{QStringLiteral("FIRMA1"), QStringLiteral("FIRMA2")}));
    const QDir day(dayFolder());
    // The exact list matters: a leftover "-wal" or "-shm" file from SQLite beside the copy would
    // make it longer and fail the test.
    EXPECT_EQ(day.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("fatstate.ini"), QStringLiteral("tablolar.sqlite")}))
        << "no log files of the engine beside the copy";
    EXPECT_EQ(day.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("FIRMA1"), QStringLiteral("FIRMA2")}));
    EXPECT_FALSE(QFileInfo::exists(day.filePath(QStringLiteral("FIRMA1/alt_klasor")))) << "sub-folders are not copied";
    // Opening the copy as a company database and counting its rows proves more than the presence
    // of the file.
    const db::Database copy = db::Database::open(day.filePath(QStringLiteral("FIRMA1")));
    EXPECT_EQ(count(copy, QStringLiteral("SELECT COUNT(*) FROM c_hrkt")), 10);
    EXPECT_EQ(count(db::Database::open(dayFolder()), QStringLiteral("SELECT COUNT(*) FROM isyeri")), 2);
    EXPECT_EQ(lastBackup(), kToday);
}

// The backup on request and the automatic run copy through one loop: the same folder labels in the
// same order, the position never going back and ending at the maximum; the request's on the
// program's progress window, which is hidden again before the closing message.
TEST_F(Backups, BothRunsTellTheSameStepsOfTheCopy)
{
    program.addCompany(QStringLiteral("FIRMA2"), QStringLiteral("İkinci"), false);
    const QStringList labels{QStringLiteral("Data"), QStringLiteral("FIRMA1"), QStringLiteral("FIRMA2")};
    using Kind = ui::ProgressRecorder::Kind;
    {
        ui::ProgressRecorder recorder;
        // The recorder has to be in place before the run starts, as the on-request path reports to
        // the program's progress window and not to a view passed in.
        ui::ProgressInstaller installed(recorder);
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")});
        backUp();
        QStringList told;
        int last = 0;
        for (const ui::ProgressRecorder::Event& event : recorder.events()) {
            // A label may be reported repeatedly while one folder is copied, so equal neighbours
            // are merged. "Data", "Data", "FIRMA1" becomes "Data", "FIRMA1".
            if (event.kind == Kind::Label && (told.isEmpty() || told.last() != event.text))
                told << event.text;
            // Zero positions are passed over, since a reset of the bar is not a step backwards in
            // the copy.
            if (event.kind == Kind::Position && event.number != 0) {
                EXPECT_GE(event.number, last);
                last = event.number;
            }
        }
        EXPECT_EQ(told, labels);
        EXPECT_GT(recorder.maximum(), 0);
        // Together with the positive maximum this also shows that at least one position other than
        // zero was reported.
        EXPECT_EQ(last, recorder.maximum());
        EXPECT_FALSE(recorder.isShown());
    }
    // Removing the first run's folder lets the automatic run start without a folder for today, as
    // the first one did.
    QDir(dayFolder()).removeRecursively();
    setSetting("AYNITARIHLIYEDEKTEUYAR", false);
    kvtest::ScriptedMessagesScope boxes;
    RecordingView view;
    maintenance::BackupEngine(program.data(), hooks).otomatik_yedekle(view);
    EXPECT_EQ(view.labels, labels);
    EXPECT_GT(view.maximum, 0);
    EXPECT_EQ(view.position, view.maximum);
}

// Today's folder exists: the backup on request always asks (also when the setting says write
// over); the other-name loop refuses names that are not a plain folder name, and an existing name
// with No cancels without copying.
TEST_F(Backups, TodaysFolderQuestionsAndTypedNames)
{
    // One conversation with the user. The first answer belongs to the question about today's
    // folder. After that a null step is a box checked by its title alone, "input:" types a name,
    // and "exists" or "invalid" names the retry question that must appear.
    struct Case {
        const char* name;
        std::vector<std::pair<ui::Answer, const char*>> answers; // message answers, in order; "input:x" types x
        const char* expectedFolder;                              // nullptr: cancelled
    };
    const QString exists = QStringLiteral("Belirttiğiniz İsim de Mevcut! Tekrar Denemek İster Misiniz?");
    const QString invalid =
        QStringLiteral("Girdiğiniz İsim ; Klasör İsmi Olarak Verilemez! Tekrar Denemek İster Misiniz?");
    // Each row is a path through the dialog. For "existing name, then a new one": No to writing
    // over, Yes to another name, "eski" typed and found to exist, Yes to trying again, "yeni"
    // typed, and the backup lands in that folder. An empty name cancels at once, without a retry
    // question.
    const Case cases[] = {
        {"write over today's", {{ui::Answer::Yes, nullptr}}, "20250315"},
        {"another name",
         {{ui::Answer::No, nullptr}, {ui::Answer::Yes, nullptr}, {ui::Answer::Ok, "input:ogle"}},
         "ogle"},
        {"no other name", {{ui::Answer::No, nullptr}, {ui::Answer::No, nullptr}}, nullptr},
        {"empty name", {{ui::Answer::No, nullptr}, {ui::Answer::Yes, nullptr}, {ui::Answer::Ok, "input:"}}, nullptr},
        {"existing name, give up",
         {{ui::Answer::No, nullptr},
          {ui::Answer::Yes, nullptr},
          {ui::Answer::Ok, "input:eski"},
          {ui::Answer::No, "exists"}},
         nullptr},
        {"existing name, then a new one",
         {{ui::Answer::No, nullptr},
          {ui::Answer::Yes, nullptr},
          {ui::Answer::Ok, "input:eski"},
          {ui::Answer::Yes, "exists"},
          {ui::Answer::Ok, "input:yeni"}},
         "yeni"},
        {"parent folder refused",
         {{ui::Answer::No, nullptr},
          {ui::Answer::Yes, nullptr},
          {ui::Answer::Ok, "input:.."},
          {ui::Answer::No, "invalid"}},
         nullptr},
        {"path refused, then a plain name",
         {{ui::Answer::No, nullptr},
          {ui::Answer::Yes, nullptr},
          {ui::Answer::Ok, "input:../disari"},
          {ui::Answer::Yes, "invalid"},
          {ui::Answer::Ok, "input:ikinci"}},
         "ikinci"},
    };
    setSetting("AYNITARIHLIYEDEKTEUYAR", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same two folders, both empty. Files left by an earlier case
        // would spoil the check that a cancelled backup copied nothing, and a folder it created
        // would count as an existing name.
        QDir(backupFolder).removeRecursively();
        QDir(backupFolder).mkpath(QStringLiteral("20250315"));
        QDir(backupFolder).mkpath(QStringLiteral("eski"));
        // An older date than kToday, so that both a stored date and an untouched one can be told
        // apart.
        setSetting("SONYEDEKTARIHI", QDate(2025, 3, 1));

        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(c.answers[0].first,
                             {.title = QStringLiteral("Soru"),
                              .text = QStringLiteral("Bugün Tarihli Bir Yedeğiniz Var; Onun Üzerine Yazılsın Mı?")});
        // Starts at the second answer because the first was queued just above.
        for (std::size_t i = 1; i < c.answers.size(); ++i) {
            const auto& [answer, what] = c.answers[i];
            // A null step becomes an empty string and falls through to the last branch, the box
            // with no fixed text.
            const QString step = what ? QString::fromLatin1(what) : QString();
            // mid(6) drops the six characters of "input:", so "input:ogle" types "ogle" and a bare
            // "input:" types an empty name. The answer stored with such a step is not used.
            if (step.startsWith(QLatin1String("input:")))
                boxes->expectInput(step.mid(6), {.title = QString(), .text = QStringLiteral("Klasör Adını Giriniz ")});
            else if (step == QLatin1String("exists"))
                boxes->expectMessage(answer, {.title = QStringLiteral("Soru"), .text = exists});
            else if (step == QLatin1String("invalid"))
                boxes->expectMessage(answer, {.title = QStringLiteral("Soru"), .text = invalid});
            else
                boxes->expectMessage(answer, {.title = QStringLiteral("Soru")});
        }
        if (c.expectedFolder) {
            boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yedekleme İşlemi Yapıldı.")});
            EXPECT_EQ(backUp().dayFolder, dayFolder(QString::fromLatin1(c.expectedFolder)));
            EXPECT_TRUE(QFileInfo::exists(
                QDir(dayFolder(QString::fromLatin1(c.expectedFolder))).filePath(QStringLiteral("tablolar.sqlite"))));
            EXPECT_EQ(lastBackup(), kToday);
        } else {
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = QStringLiteral("Bilgi"), .text = QStringLiteral("Yedekleme İşlemini İptal Ettiniz.")});
            EXPECT_THROW(backUp(), db::Abort);
            EXPECT_EQ(lastBackup(), QDate(2025, 3, 1));
            // The folders themselves may remain, since two of them were made above, but they must
            // have no content.
            for (const QString& folder : QDir(backupFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                EXPECT_TRUE(QDir(dayFolder(folder)).isEmpty()) << folder.toStdString() << ": nothing copied";
        }
        // The typed name "../disari" would resolve to this place, one level above the backup
        // folder. It is checked after each case, so a refusal that still created the folder is
        // noticed.
        EXPECT_FALSE(QFileInfo::exists(QDir(program.programFolder()).filePath(QStringLiteral("disari"))));
    }
}

TEST(BackupNames, TypedFolderNamesThatAreNotAPlainNameAreRefused)
{
    // Besides empty, blank and dotted names, the refused ones hold separators of either kind, a
    // drive colon, wildcards, brackets, a pipe or a control character. "a..b" shows that two dots
    // in a row are refused inside a name too. Spaces, hyphens and Turkish letters are accepted.
    const std::pair<const char*, bool> cases[] = {
        {"ogle_yedegi", true}, {"2025 Mart", true}, {"Öğle-Yedeği", true}, {"", false},     {"   ", false},
        {".", false},          {"..", false},       {"a..b", false},       {"../x", false}, {"a/b", false},
        {"a\\b", false},       {"/tmp/x", false},   {"C:yedek", false},    {"*", false},    {"yedek?", false},
        {"[ab]", false},       {"a|b", false},      {"tab\there", false},
    };
    // typedFolderNameRefusal returns a value when it refuses, so an accepted name is one without a
    // value.
    for (const auto& [name, accepted] : cases)
        EXPECT_EQ(!maintenance::typedFolderNameRefusal(QString::fromUtf8(name)).has_value(), accepted) << name;
    // Month and day are padded to two digits, so 3 and 1 become 03 and 01.
    EXPECT_EQ(maintenance::dayFolderName(QDate(2025, 3, 1)), QStringLiteral("20250301"));
}

// All companies: a row whose folder is gone is passed over and the backup counts. Active company
// only with its folder gone: the shared tables are in the day folder, the date is not stored.
TEST_F(Backups, CompaniesWithoutTheirFolder)
{
    program.addCompany(QStringLiteral("GIDEN"), QStringLiteral("Klasörü silinen"), false);
    // Just the folder goes; the company stays listed in the program's tables, which is the
    // mismatch being tested.
    QDir(program.companyFolder(QStringLiteral("GIDEN"))).removeRecursively();
    {
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yedekleme İşlemi Yapıldı.")});
        EXPECT_EQ(backUp().companies, QStringList{QStringLiteral("FIRMA1")});
        EXPECT_EQ(lastBackup(), kToday);
    }
    // Clears the first run's backup, so that the empty folder at the end says something about the
    // second run alone.
    QDir(backupFolder).removeRecursively();
    QDir().mkpath(backupFolder);
    setSetting("SONYEDEKTARIHI", QDate(2025, 3, 1));
    // From here on a backup covers the active company alone. Its folder is the one deleted next,
    // so there is nothing left to pass over to.
    setSetting("TUMUNUYEDEKLE", false);
    QDir(program.companyFolder()).removeRecursively();
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Dikkat"),
         .text = QStringLiteral("Aktif İşyerine Ait Klasör Bulunamadı!,Yedekleme İşlemi İptal Edildi."),
         .icon = ui::Icon::Warning});
    EXPECT_THROW(backUp(), db::Abort);
    // A backup without the company it was for is no backup: the shared tables copied first go too.
    EXPECT_FALSE(QFileInfo::exists(dayFolder()));
    // Looks at the backup folder as a whole and not just at the day folder, so a half-finished
    // copy left under another visible name is found as well.
    EXPECT_TRUE(QDir(backupFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(lastBackup(), QDate(2025, 3, 1));
}

// A company database that cannot be copied: the message names the file, the backup is not made
// (its staged copy goes) and the date stays, so the automatic backup stays due; an earlier good
// copy is not replaced.
TEST_F(Backups, AFailingCopyNamesItsFileAndLeavesTheDateAlone)
{
    program.addCompany(QStringLiteral("BOZUK"), QStringLiteral("Bozuk"), false);
    const QString broken =
        QDir(program.companyFolder(QStringLiteral("BOZUK"))).filePath(QStringLiteral("tablolar.sqlite"));
    // Plants a sound earlier copy of the same company in today's folder. The failing run must
    // leave it alone, which the integrity check at the end confirms.
    QDir(dayFolder()).mkpath(QStringLiteral("BOZUK"));
    QFile::copy(QDir(program.templateFolder()).filePath(QStringLiteral("tablolar.sqlite")),
                QDir(dayFolder()).filePath(QStringLiteral("BOZUK/tablolar.sqlite")));
    {
        // Overwrites the database with 8192 bytes that have no SQLite header, so it cannot be read
        // as one. The block closes the file before the backup runs.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, 'z'));
    }
    setSetting("SONYEDEKTARIHI", QDate(2025, 3, 1));
    // Today's folder already exists here; with this setting off the automatic run writes over it
    // without a question, and the failure is the one box to expect.
    setSetting("AYNITARIHLIYEDEKTEUYAR", false);

    RecordingView view;
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .icon = ui::Icon::Warning});
    maintenance::BackupEngine engine(program.data(), hooks);
    const maintenance::BackupRun run = engine.otomatik_yedekle(view);

    // Fatal because the next line reads the first entry.
    ASSERT_EQ(run.failures.size(), 1);
    EXPECT_EQ(run.failures[0].file, QDir::toNativeSeparators(broken));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_TRUE(boxes->shown()[0].message.text.contains(QDir::toNativeSeparators(broken)));
    EXPECT_EQ(lastBackup(), QDate(2025, 3, 1));
    // The closing timer starts after a failed run as well, otherwise the window would stay open.
    EXPECT_EQ(view.timerStarts, 1);
    // FIRMA1 comes before BOZUK, so it was reached before the failure. Its absence from the day
    // folder below shows that finished parts of a failed backup do not appear there.
    EXPECT_EQ(view.labels, (QStringList{QStringLiteral("Data"), QStringLiteral("FIRMA1"), QStringLiteral("BOZUK")}));
    EXPECT_EQ(view.heading, QStringLiteral("Tüm İşyerleri Yedekleniyor.."));
    EXPECT_FALSE(
        maintenance::integrityProblem(QDir(dayFolder()).filePath(QStringLiteral("BOZUK/tablolar.sqlite"))).has_value())
        << "the earlier copy stays whole";
    EXPECT_FALSE(QFileInfo::exists(QDir(dayFolder()).filePath(QStringLiteral("FIRMA1"))))
        << "nothing of the failed backup stays; the earlier one is as it was";
}

// The automatic run: today's folder is written over without a question when the setting says so,
// old files that the source no longer has stay; with the question, a refusal ends the run and the
// window's timer still starts.
TEST_F(Backups, AutomaticRunWithTodaysFolderPresent)
{
    QDir(backupFolder).mkpath(QStringLiteral("20250315"));
    // An empty file with a name the source does not have. It must outlive the backup that writes
    // over the folder.
    QFile old(QDir(dayFolder()).filePath(QStringLiteral("eski.txt")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // The same engine serves both runs although the settings change in between, so it has to read
    // them at the start of a run and not when it is built.
    maintenance::BackupEngine engine(program.data(), hooks);
    {
        setSetting("AYNITARIHLIYEDEKTEUYAR", false);
        kvtest::ScriptedMessagesScope boxes;
        RecordingView view;
        const maintenance::BackupRun run = engine.otomatik_yedekle(view);
        EXPECT_TRUE(run.failures.isEmpty());
        EXPECT_EQ(lastBackup(), kToday);
        EXPECT_TRUE(QFileInfo::exists(old.fileName()));
        EXPECT_EQ(view.position, view.maximum);
        EXPECT_GT(view.maximum, 0);
        EXPECT_EQ(view.timerStarts, 1);
    }
    setSetting("AYNITARIHLIYEDEKTEUYAR", true);
    // The first run stored today's date; putting an older one back makes it visible that the
    // refused run stores none.
    setSetting("SONYEDEKTARIHI", QDate(2025, 3, 1));
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::No,
                         {.text = QStringLiteral("Bugün Tarihli Bir Yedeğiniz Var; Onun Üzerine Yazılsın Mı?")});
    boxes->expectMessage(ui::Answer::No, {.text = QStringLiteral("Farklı Bir İsimde Yedeklemek İster Misiniz?")});
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yedekleme İşlemini İptal Ettiniz.")});
    RecordingView view;
    // Unlike the on-request path, a refusal here does not throw: the caller gets a run with no
    // files copied.
    EXPECT_EQ(engine.otomatik_yedekle(view).filesCopied, 0);
    EXPECT_EQ(view.timerStarts, 1);
    EXPECT_EQ(lastBackup(), QDate(2025, 3, 1));
}

// Missing folders end each backup with its own message.
TEST_F(Backups, MissingSourceOrTargetFolders)
{
    {
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(
            ui::Answer::Ok,
            {.title = QStringLiteral("Uyarı"),
             .text = QStringLiteral("İşlem Başarısız! Verinin Yapıştırılacağı Yerdeki Klasör Bulunamadı")});
        maintenance::BackupEngine engine(program.data(), hooks);
        // Source and target are separate arguments, source first. Here the target is missing, in
        // the next block the source, and the two boxes differ in that one word.
        EXPECT_THROW(engine.isyeri_yedekle(program.dataRoot(), backupFolder + QStringLiteral("/yok")), db::Abort);
    }
    {
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(
            ui::Answer::Ok,
            {.title = QStringLiteral("Uyarı"),
             .text = QStringLiteral("İşlem Başarısız! Verinin Kopyalanacağı Yerdeki Klasör Bulunamadı")});
        maintenance::BackupEngine engine(program.data(), hooks);
        EXPECT_THROW(engine.isyeri_yedekle(program.dataRoot() + QStringLiteral("/yok"), backupFolder), db::Abort);
    }
    // The automatic run is given no target and takes it from this setting, so the missing folder
    // has to be entered here.
    setSetting("YEDEKLENECEKDIZIN", backupFolder + QStringLiteral("/yok"));
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Uyarı"),
                          .text = QStringLiteral("İşlem Başarısız! Yedeklemenin Yapılacağı Yer Bulunamadı")});
    RecordingView view;
    // The missing target is reported in a box and the call returns normally, so the timer can
    // still be checked.
    maintenance::BackupEngine(program.data(), hooks).otomatik_yedekle(view);
    EXPECT_EQ(view.timerStarts, 1);
}

// A copy taken while other connections write holds exactly the rows committed when it started:
// the pairs written during the copy (by another program's connection and by this program's own)
// are not in it, and every pair in it is whole.
TEST(DatabaseCopy, ACopyTakenWhileOthersWriteIsTheStateAtItsStart)
{
    kvtest::ProgramFolderFixture program;
    const db::Database company = program.companyDatabase();
    // One transaction around the 4000 inserts spares a commit, and with it a disk write, for each
    // of them.
    db::Query(company, QStringLiteral("BEGIN")).exec();
    addPairs(company, 2000);
    db::Query(company, QStringLiteral("COMMIT")).exec();
    // Counted before the copy begins; this is the number of rows the copy must hold, however many
    // are added meanwhile.
    const qint64 before = count(company, QStringLiteral("SELECT COUNT(*) FROM c_hrkt"));

    sqlite3* other = nullptr;
    // A separate SQLite connection plays the other program, with its own locks and its own
    // transactions.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(company.filePath()).constData(), &other), SQLITE_OK);
    // Waits up to five seconds for a lock instead of failing at once with SQLITE_BUSY when the
    // copy or the program's own connection holds it.
    sqlite3_busy_timeout(other, 5000);
    ASSERT_TRUE(db::turkish::registerOnHandle(other));
    int steps = 0;
    const QString target = QDir(program.programFolder()).filePath(QStringLiteral("kopya.sqlite"));
    const auto failure =
        maintenance::copyDatabaseFile(company.filePath(), target,
                                      [&](qint64 done, qint64 total) {
                                          ++steps;
                                          // Writes just while pages remain, so the last report
                                          // adds nothing. Each earlier step adds four rows, 7 and
                                          // -7 from the other connection and 3 and -3 from the
                                          // program's own. The row count then betrays a late row,
                                          // and the sum betrays half a pair.
                                          if (done < total) {
                                              execute(other,
                                                      "BEGIN; INSERT INTO c_hrkt (KPB_TUTAR) VALUES (7); INSERT INTO "
                                                      "c_hrkt (KPB_TUTAR) VALUES (-7); COMMIT;");
                                              addPairs(company, 1, 3);
                                          }
                                      },
                                      {.pagesPerStep = 16, .check = maintenance::CopyCheck::Full});
    // Closed before the fatal assertion below, which would otherwise leave the test with this
    // connection still open.
    sqlite3_close(other);
    ASSERT_FALSE(failure.has_value()) << failure->toStdString();
    EXPECT_GT(steps, 10) << "the copy went in many steps, with writes between them";

    sqlite3* check = nullptr;
    // Read-only, so that inspecting the copy cannot change it.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(target).constData(), &check, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // TOTAL gives 0.0 where SUM would give NULL for no rows, so the value can be read as a number
    // in either case. The row count beside it rules out an empty copy passing as balanced.
    ASSERT_EQ(sqlite3_prepare_v2(check, "SELECT COUNT(*), TOTAL(KPB_TUTAR) FROM c_hrkt", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(statement, 0), before);
    EXPECT_DOUBLE_EQ(sqlite3_column_double(statement, 1), 0.0);
    sqlite3_finalize(statement);
    sqlite3_close(check);
    EXPECT_GT(count(company, QStringLiteral("SELECT COUNT(*) FROM c_hrkt")), before) << "the writes went on";
}

// The disk warning: full means more than 95 % used in whole MiB; the detail question only when the
// backups lie on a full drive; each drive's lines only when that drive is full.
TEST(DiskFullness, WarningByDrive)
{
    const qint64 mib = 1024 * 1024;
    // A drive of 1000 MiB makes one percent equal to 10 MiB: at 96 % used, (100 - 96) × 10 leaves
    // 40 MiB free.
    const auto drive = [&](const char* name, qint64 usedPercent) {
        return std::optional<maintenance::DriveSpace>(
            maintenance::DriveSpace{QString::fromLatin1(name), 1000 * mib, (100 - usedPercent) * 10 * mib});
    };
    // The inputs are two measured drives, either of which may be missing; the flags say whether a
    // warning comes, whether it offers the detail question, and which drives it describes.
    struct Case {
        const char* name;
        std::optional<maintenance::DriveSpace> program, backup;
        bool warns, detail, programLines, backupLines;
    };
    // The first two rows sit on either side of the limit: 96 % warns, exactly 95 % does not. When
    // both paths lie on one drive it is described once, under the program. An unmeasured program
    // drive gives no warning even though the backup drive is at 99 %.
    const Case cases[] = {
        {"one drive 96 %", drive("/", 96), drive("/", 96), true, true, true, false},
        {"one drive 95 %", drive("/", 95), drive("/", 95), false, false, false, false},
        {"program drive 97 %, backups with room", drive("/", 97), drive("/yedek", 40), true, false, true, false},
        {"backup drive full", drive("/", 50), drive("/yedek", 99), true, true, false, true},
        {"program drive not measured", std::nullopt, drive("/", 99), false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto warning = maintenance::diskFullnessWarning(c.program, c.backup);
        ASSERT_EQ(warning.has_value(), c.warns);
        // Rows that expect no warning end here, as there is no message to read.
        if (!warning)
            continue;
        EXPECT_EQ(warning->message.title, QStringLiteral("ÖNEMLİ BİLGİLENDİRME"));
        // The buttons follow the question: with the detail question the box can be answered Yes,
        // without it there is just Ok.
        EXPECT_EQ(warning->message.buttons, c.detail ? ui::Buttons::YesNoCancel : ui::Buttons::Ok);
        EXPECT_EQ(warning->message.text.contains(QStringLiteral("Detaylı Teknik Bilgi Almak İster Misiniz ?")),
                  c.detail);
        EXPECT_EQ(warning->message.text.contains(QStringLiteral("Programın ÇALIŞTIĞI disk biriminde;")),
                  c.programLines);
        EXPECT_EQ(warning->message.text.contains(QStringLiteral("Programın YEDEKLENDİĞİ disk biriminde;")),
                  c.backupLines);
    }
    EXPECT_TRUE(maintenance::diskFullnessWarning(drive("/", 96), drive("/", 96))
                    ->message.text.contains(QStringLiteral("Bilgisayarım > / Diski Doluluk Durumu: %96")));

    // Yes on the detail question opens the thinning advice.
    int advice = 0;
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("ÖNEMLİ BİLGİLENDİRME")});
    // The meter answers 97 % on the same drive for both paths, which is the case that offers the
    // detail question. The last argument runs on Yes, and counting its calls shows that it runs
    // exactly once.
    maintenance::disk_doluluk_uyarisi(
        QStringLiteral("/veri"), QStringLiteral("/veri/yedek"), [&](const QString&) { return drive("/", 97); },
        [&] { ++advice; });
    EXPECT_EQ(advice, 1);
}
