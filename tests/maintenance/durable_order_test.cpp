#include <QDateTime>
#include <QDir>
#include <gtest/gtest.h>
#include <optional>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "../syscalls/fs_call_log.h"
#include "db/table.h"
#include "maintenance/backup/backup_engine.h"
#include "maintenance/backup/restore_preparation.h"

// Every rename that makes data live is on the disk before the step that relies on it: the folder
// of each renamed entry is flushed after the rename, before the next rename that makes it reachable
// (the restore's swap file, the backup's publish) and before the backup's date is stored. The calls
// are recorded as the C library gets them.

namespace {

const QDate kToday(2025, 3, 15);

struct Step {
    kvtest::FsCall::Kind kind;
    QString path;
    QString to = {};
};

QString shown(const kvtest::FsCall& c)
{
    return (c.kind == kvtest::FsCall::Rename ? QStringLiteral("rename ") + c.path + QStringLiteral(" -> ") + c.to
                                             : QStringLiteral("flush  ") + (c.path.isEmpty() ? QStringLiteral(".") : c.path));
}

// The steps must come in this order among the recorded calls (other calls, such as the engine's
// own flushes, may come between them).
void expectInOrder(const std::vector<kvtest::FsCall>& calls, const std::vector<Step>& steps)
{
    QStringList recorded;
    for (const kvtest::FsCall& c : calls)
        recorded << shown(c);
    std::size_t at = 0;
    for (const Step& step : steps) {
        const kvtest::FsCall wanted{step.kind, step.path, step.to};
        while (at < calls.size()
               && !(calls[at].kind == step.kind && calls[at].path == step.path && calls[at].to == step.to))
            ++at;
        ASSERT_LT(at, calls.size()) << "missing in order: " << shown(wanted).toStdString() << "\nrecorded:\n"
                                    << recorded.join(QLatin1Char('\n')).toStdString();
        ++at;
    }
}

constexpr auto kRename = kvtest::FsCall::Rename;
constexpr auto kFlush = kvtest::FsCall::FlushFolder;

class DurableOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        backups = QDir(program.programFolder()).filePath(QStringLiteral("yedekler"));
        QDir().mkpath(backups);
        db::Table& settings = program.data().g_ayar();
        settings.append();
        settings.fieldByName(QStringLiteral("YEDEKLENECEKDIZIN")).setAsString(backups);
        settings.fieldByName(QStringLiteral("TUMUNUYEDEKLE")).setAsBoolean(true);
        settings.post();
        hooks.today = [] { return kToday; };
        hooks.meter = [](const QString&) {
            return std::optional<maintenance::DriveSpace>(
                maintenance::DriveSpace{QStringLiteral("/"), 100LL << 30, 50LL << 30});
        };
    }

    void backUp()
    {
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yedekleme İşlemi Yapıldı.")});
        maintenance::BackupEngine(program.data(), hooks).isyeri_yedekle(program.dataRoot(), backups);
    }

    kvtest::ProgramFolderFixture program; // FIRMA1, active
    QString backups;
    maintenance::BackupHooks hooks;
};

} // namespace

TEST_F(DurableOrder, TheBackupIsOnTheDiskBeforeItsDateIsStored)
{
    kvtest::FsCallLog log;
    // The moment the date is stored: what the disk has been told by then.
    std::optional<std::vector<kvtest::FsCall>> atDate;
    db::Table& settings = program.data().g_ayar();
    const auto rule = settings.beforePost;
    settings.beforePost = [&](db::Table& t) {
        if (rule)
            rule(t);
        atDate = log.under(backups);
    };
    backUp();
    settings.beforePost = rule;

    ASSERT_TRUE(atDate.has_value()) << "the date was stored";
    const QString staged = QStringLiteral("20250315.yedekleniyor");
    const QString database = QStringLiteral("tablolar.sqlite");
    expectInOrder(*atDate, {
                               {kRename, staged + "/" + database + ".yedekleniyor", staged + "/" + database},
                               {kFlush, staged},
                               {kRename, staged + "/FIRMA1/" + database + ".yedekleniyor", staged + "/FIRMA1/" + database},
                               {kFlush, staged + "/FIRMA1"},
                               {kFlush, staged},
                               {kRename, staged, QStringLiteral("20250315")},
                               {kFlush, QString()},
                           });
}

TEST_F(DurableOrder, TheRestoredCopyIsOnTheDiskBeforeItsSwapFile)
{
    backUp();
    const QString backup = QDir(backups).filePath(QStringLiteral("20250315"));
    kvtest::FsCallLog log;
    const auto prepared = maintenance::prepareRestore(program.programFolder(), backup, QDateTime(kToday, QTime(12, 0)));
    ASSERT_TRUE(std::holds_alternative<maintenance::RestorePlan>(prepared)) << std::get<QString>(prepared).toStdString();

    const QString copy = std::get<maintenance::RestorePlan>(prepared).restoredName;
    const QString database = QStringLiteral("tablolar.sqlite");
    expectInOrder(log.under(program.programFolder()),
                  {
                      {kRename, copy + "/" + database + ".yedekleniyor", copy + "/" + database},
                      {kFlush, copy},
                      {kRename, copy + "/FIRMA1/" + database + ".yedekleniyor", copy + "/FIRMA1/" + database},
                      {kFlush, copy + "/FIRMA1"},
                      {kFlush, copy},
                      {kRename, QStringLiteral("yedektenal.txt.yaziliyor"), QStringLiteral("yedektenal.txt")},
                      {kFlush, QString()},
                  });
}
