#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <gtest/gtest.h>
#include <iostream>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "app/program/program.h"
#include "core/data/table_walk.h"
#include "core/forms/Menu_U.h"
#include "core/startup/globals.h"
#include "core/startup/startup.h"
#include "platform/app_state.h"
#include "db/query.h"
#include "db/transaction.h"
#include "maintenance/forms/oto_ydk_U.h"
#include "program_start.h"

// The first start of the day with the automatic backup due: the start-up ends and the main form is
// free at once; the backup's window comes afterwards, beside the main form (not modal), copies
// off the screen's thread and closes itself, with the day's backup in place.
namespace {

// A company big enough that its backup copies for a while; every table closed, as before a start.
void bigCompany(kvtest::ProgramFolderFixture& folder)
{
    kvtest::settingsSaved(folder);
    {
        const db::Database company = folder.companyDatabase();
        db::Transaction bulk(company);
        db::Query stock(company, QStringLiteral("INSERT INTO stok (STOKKODU, CINSI, FOTO_YOLU) VALUES (?, ?, ?)"));
        for (int i = 0; i < 50000; ++i) {
            stock.addBindValue(QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0')));
            stock.addBindValue(QStringLiteral("Çeşitli Ürün %1").arg(i));
            stock.addBindValue(QString(200, QLatin1Char('x')));
            stock.exec();
        }
        bulk.commit();
    }
    core::tum_tablolari_kapat(folder.data(), folder.data2());
}

} // namespace

TEST(AutomaticBackupAtStart, TheMainFormIsFreeBeforeTheBackupCopies)
{
    kvtest::ProgramFolderFixture folder;
    bigCompany(folder);
    const QString dayFolder =
        QDir(folder.programFolder()).filePath(QStringLiteral("backups/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));

    kvtest::ScriptedMessagesScope boxes;
    app::Program program(folder.programFolder());
    QElapsedTimer started;
    started.start();
    ASSERT_EQ(program.mainForm().runStartup(), core::ShowEnd::Completed);
    const qint64 startMs = started.elapsed();
    EXPECT_FALSE(QFileInfo::exists(QDir(dayFolder).filePath(QStringLiteral("FIRMA1"))))
        << "nothing was copied on the start's path";

    QPointer<Toto_ydk_F> window;
    QElapsedTimer waited;
    waited.start();
    while (!window && waited.elapsed() < 5000) {
        QCoreApplication::processEvents();
        window = program.mainForm().findChild<Toto_ydk_F*>();
    }
    ASSERT_TRUE(window) << "the backup's window comes once the main form is idle";
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing holds the main form";
    const qint64 idleMs = started.elapsed();
    while (window && waited.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed window goes
    }
    const qint64 backupMs = started.elapsed();
    ASSERT_FALSE(window) << "the window closes itself";
    std::cout << "start-up: " << startMs << " ms, window shown: " << idleMs << " ms, backup done: " << backupMs
              << " ms\n";
    EXPECT_TRUE(QFileInfo::exists(QDir(dayFolder).filePath(QStringLiteral("FIRMA1/tablolar.sqlite"))));
    db::Query last(folder.rootDatabase(), QStringLiteral("SELECT SONYEDEKTARIHI FROM g_ayar"));
    last.open();
    EXPECT_EQ(last.field(0).asDate(), QDate::currentDate());
}

// The program closed (the exit confirmed) while the automatic backup copies: the close waits for
// the backup, whose window says so, and the program ends with the day's backup in place and its
// date stored; no staging folder stays behind.
TEST(AutomaticBackupAtStart, ClosingTheProgramMeanwhileWaitsForTheBackup)
{
    kvtest::ProgramFolderFixture folder;
    bigCompany(folder);
    const QString backups = QDir(folder.programFolder()).filePath(QStringLiteral("backups"));
    const QString dayFolder = QDir(backups).filePath(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));

    kvtest::ScriptedMessagesScope boxes;
    app::Program program(folder.programFolder());
    ASSERT_EQ(program.mainForm().runStartup(), core::ShowEnd::Completed);
    QPointer<Toto_ydk_F> window;
    QElapsedTimer waited;
    waited.start();
    while (!(window && window->copying()) && waited.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        window = program.mainForm().findChild<Toto_ydk_F*>();
    }
    ASSERT_TRUE(window && window->copying());

    platform::appState().setFlag(core::programdan_cikis_onaylandi, true);
    EXPECT_TRUE(program.mainForm().close());

    EXPECT_TRUE(QFileInfo::exists(QDir(dayFolder).filePath(QStringLiteral("FIRMA1/tablolar.sqlite"))));
    EXPECT_TRUE(QDir(backups).entryList({QStringLiteral("*.yedekleniyor")}, QDir::AllEntries).isEmpty());
    db::Query last(folder.rootDatabase(), QStringLiteral("SELECT SONYEDEKTARIHI FROM g_ayar"));
    last.open();
    EXPECT_EQ(last.field(0).asDate(), QDate::currentDate());
    EXPECT_TRUE(boxes->shown().empty());
    platform::appState().setFlag(core::programdan_cikis_onaylandi, false);
}
