#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <iostream>
#include <QRegularExpression>
#include <QPointer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "../support/screen_test_support.h"
#include "core/data/table_walk.h"
#include "core/startup/restore_swap.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "maintenance/backup/backup_engine.h"
#include "maintenance/backup/restore_preparation.h"
#include "maintenance/backup/thinning_examples.h"
#include "core/startup/globals.h"
#include "maintenance/forms/dir_bul_U.h"
#include "maintenance/forms/hata_cozumu_U.h"
#include "maintenance/forms/oto_ydk_U.h"
#include "maintenance/forms/restore_from_backup.h"
#include "maintenance/forms/sistem_U.h"
#include "maintenance/forms/y_ayar_U.h"
#include "maintenance/forms/yedek_sil_U.h"
#include "maintenance/sysinfo/system_information.h"
#include "platform/file_opener.h"
#include "ui/db_check_box.h"

// The backup screens driven through their widgets, on a real program folder.

namespace {

const QDate kToday(2025, 3, 15);

std::optional<maintenance::DriveSpace> roomyDrive(const QString&)
{
    return maintenance::DriveSpace{QStringLiteral("/"), 100LL << 30, 50LL << 30};
}

class BackupScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        backupFolder = QDir(program.programFolder()).filePath(QStringLiteral("backups"));
        externalFolder = QDir(program.programFolder()).filePath(QStringLiteral("harici"));
        QDir().mkpath(backupFolder);
        QDir().mkpath(externalFolder);
        db::Table& settings = program.data().g_ayar();
        settings.append();
        settings.fieldByName(QStringLiteral("YEDEKLENECEKDIZIN")).setAsString(backupFolder);
        settings.fieldByName(QStringLiteral("TUMUNUYEDEKLE")).setAsBoolean(true);
        settings.fieldByName(QStringLiteral("AYNITARIHLIYEDEKTEUYAR")).setAsBoolean(true);
        settings.fieldByName(QStringLiteral("OTOMATIKYEDEKLEME_AKTIF")).setAsBoolean(true);
        settings.fieldByName(QStringLiteral("YEDEKLEMEARALIGI")).setAsInteger(1);
        settings.post();
        hooks.today = [] { return kToday; };
        hooks.meter = roomyDrive;
    }

    db::Field& setting(const char* name) { return program.data().g_ayar().fieldByName(QLatin1String(name)); }
    void set(const char* name, const QVariant& value)
    {
        program.data().g_ayar().edit();
        setting(name).setValue(value);
        program.data().g_ayar().post();
    }

    kvtest::ProgramFolderFixture program;
    QString backupFolder;
    QString externalFolder;
    maintenance::BackupHooks hooks;
};

// The account codes of a company database, read by a connection of the test's own.
QStringList accountCodes(const QString& file)
{
    QStringList codes;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT CARIKODU FROM cari ORDER BY CARIKODU", -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                codes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return codes;
}

// 20,000 stock cards of some 250 bytes each in one transaction.
void addBulkStock(const db::Database& company)
{
    db::Transaction bulk(company);
    db::Query stock(company, QStringLiteral("INSERT INTO stok (STOKKODU, CINSI, FOTO_YOLU) VALUES (?, ?, ?)"));
    for (int i = 0; i < 20000; ++i) {
        stock.addBindValue(QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0')));
        stock.addBindValue(QStringLiteral("Çeşitli Ürün %1").arg(i));
        stock.addBindValue(QString(200, QLatin1Char('x')));
        stock.exec();
    }
    bulk.commit();
}

template <typename T> T* child(QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

// The automatic panel follows the check box; clearing it keeps the stored interval and same-day
// choice. A cancelled picker changes nothing and starts no backup; a confirmed one stores the folder.
TEST_F(BackupScreens, SettingsFormPanelAndFolderPicker)
{
    kvtest::ScriptedMessagesScope boxes;
    std::function<void(Tdir_bul_F&)> answer;
    Ty_ayar_F form(program.data(), {.backup = hooks, .showPicker = [&](Tdir_bul_F& picker) { answer(picker); }});
    kvtest::showActive(form);
    // The exit button stands 300 px from the top with the panel and 200 without it, clear of the
    // other controls.
    const auto exitClear = [&] {
        const QRect exit = form.exitButton()->geometry();
        for (QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != form.exitButton() && w->isVisible() && w->geometry().intersects(exit)) {
                ADD_FAILURE() << w->metaObject()->className() << " " << w->objectName().toStdString() << " at "
                              << w->geometry().x() << "," << w->geometry().y() << " " << w->width() << "x"
                              << w->height() << " meets the exit button at " << exit.x() << "," << exit.y();
                return false;
            }
        return exit.bottom() < form.height() && exit.right() < form.width();
    };
    EXPECT_EQ(form.height(), 556);
    EXPECT_TRUE(form.automaticPanel()->isVisible());
    EXPECT_EQ(form.exitButton()->y(), 300);
    EXPECT_TRUE(exitClear());
    auto* automatic = form.findChild<ui::DbCheckBox*>(QStringLiteral("DBCheckBox_otomatik"));
    ASSERT_NE(automatic, nullptr);
    automatic->click();
    EXPECT_EQ(form.height(), 400);
    EXPECT_FALSE(form.automaticPanel()->isVisible());
    EXPECT_EQ(form.exitButton()->y(), 200);
    EXPECT_TRUE(exitClear());
    EXPECT_EQ(setting("YEDEKLEMEARALIGI").asInteger(), 1);

    // A stored folder that is gone: the picker stays in its own folder; cancelling changes nothing.
    set("YEDEKLENECEKDIZIN", backupFolder + QStringLiteral("/yok"));
    QString startedIn;
    answer = [&](Tdir_bul_F& picker) {
        startedIn = picker.currentFolder();
        picker.reject();
    };
    form.chooseBackupFolder();
    EXPECT_NE(startedIn, backupFolder + QStringLiteral("/yok"));
    EXPECT_EQ(QDir(startedIn), QDir(QCoreApplication::applicationDirPath())) << "the program's folder, never /";
    EXPECT_EQ(setting("YEDEKLENECEKDIZIN").asString(), backupFolder + QStringLiteral("/yok"));
    form.backUpToExternalDisk();
    EXPECT_TRUE(setting("ALPHA20").isNull());
    EXPECT_TRUE(QDir(externalFolder).isEmpty()) << "no backup after a cancelled picker";

    answer = [&](Tdir_bul_F& picker) {
        picker.startIn(backupFolder);
        picker.accept();
    };
    form.chooseBackupFolder();
    EXPECT_EQ(QDir(setting("YEDEKLENECEKDIZIN").asString()), QDir(backupFolder));

    // "Şimdi Yedekle" takes a backup on request; the external disk button stores its folder first.
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yedekleme İşlemi Yapıldı.")});
    child<QPushButton>(form, "BitBtn_simdi_yedekle")->click();
    EXPECT_TRUE(QFileInfo::exists(QDir(backupFolder).filePath(QStringLiteral("20250315/tablolar.sqlite"))));
    answer = [&](Tdir_bul_F& picker) {
        EXPECT_FALSE(picker.findChild<QWidget*>(QStringLiteral("DBCheckBox_harici"))->isHidden());
        picker.startIn(externalFolder);
        picker.accept();
    };
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yedekleme İşlemi Yapıldı.")});
    child<QPushButton>(form, "BitBtn_harici")->click();
    EXPECT_EQ(QDir(setting("ALPHA20").asString()), QDir(externalFolder));
    EXPECT_TRUE(QFileInfo::exists(QDir(externalFolder).filePath(QStringLiteral("20250315/FIRMA1/tablolar.sqlite"))));

    // A choice left in edit is posted when the form closes, without a question.
    program.data().g_ayar().edit();
    setting("TUMUNUYEDEKLE").setAsBoolean(false);
    form.close();
    EXPECT_FALSE(program.data().g_ayar().isEditing());
    EXPECT_FALSE(setting("TUMUNUYEDEKLE").asBoolean());
}

// The folder tree opens on the folder it starts in, in view (down and across) and focused, whatever
// its depth and wherever the test's temporary folder lies; not on the top of the disk.
TEST_F(BackupScreens, TheFolderPickerOpensOnItsFolderInView)
{
    const QString deep = QDir(backupFolder).filePath(QStringLiteral("a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p"));
    ASSERT_TRUE(QDir().mkpath(deep));
    for (const QString& start : {deep, backupFolder}) {
        Tdir_bul_F picker(program.data());
        picker.resize(460, 300);
        picker.startIn(start);
        kvtest::showActive(picker);
        auto* tree = child<QTreeView>(picker, "DirectoryListBox1");
        ASSERT_NE(tree, nullptr);
        QElapsedTimer waited;
        waited.start();
        // The start of the folder's name is in the view.
        const auto inView = [&] {
            const QRect shown = tree->visualRect(tree->currentIndex());
            return shown.isValid()
                && tree->viewport()->rect().contains(QPoint(shown.left() + 4, shown.center().y()));
        };
        while (!inView() && waited.elapsed() < 3000)
            QTest::qWait(20);
        EXPECT_TRUE(inView()) << start.toStdString();
        EXPECT_EQ(QDir(picker.currentFolder()), QDir(start));
        EXPECT_EQ(QApplication::focusWidget(), tree);
        picker.reject();
    }
}

// The automatic window runs the backup once shown, offers the external disk when it is set up,
// and closes itself by its timer once everything is done.
TEST_F(BackupScreens, AutomaticWindowBacksUpAsksForTheExternalDiskAndClosesItself)
{
    set("LOGICAL3", true);
    set("ALPHA20", externalFolder);
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Yes,
                         {.title = QStringLiteral("HARİCİ DİSKE YEDEKLEME"),
                          .text = QStringLiteral("Otomatik Yedekleme Yapıldı.\r\rHarici Diske de Yedek Alınsın Mı?"),
                          .buttons = ui::Buttons::YesNoCancel});
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yedekleme İşlemi Yapıldı.")});
    Toto_ydk_F window(program.data(), hooks);
    const auto started = std::chrono::steady_clock::now();
    window.exec();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(window.runDone());
    EXPECT_TRUE(window.gaugeMoved());
    EXPECT_EQ(window.gauge()->value(), window.gauge()->maximum());
    EXPECT_FALSE(window.externalPanel()->isVisible());
    EXPECT_TRUE(window.gauge()->styleSheet().contains(Toto_ydk_F::barColour().name()));
    EXPECT_EQ(setting("SONYEDEKTARIHI").asDate(), kToday);
    EXPECT_TRUE(QFileInfo::exists(QDir(backupFolder).filePath(QStringLiteral("20250315/FIRMA1/tablolar.sqlite"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(externalFolder).filePath(QStringLiteral("20250315/FIRMA1/tablolar.sqlite"))));
}

// The window goes as soon as its run is done, with the day's backup in place: the user does not
// wait for a later tick of its closing timer (up to its interval) looking at a finished gauge.
TEST_F(BackupScreens, TheAutomaticWindowClosesAsSoonAsItsRunIsDone)
{
    kvtest::ScriptedMessagesScope boxes;
    Toto_ydk_F window(program.data(), hooks);
    bool shownAtTheEnd = true;
    QObject::connect(&window, &Toto_ydk_F::runFinished, &window, [&] {
        // Queued behind the run's end: no tick of the closing timer can come in between.
        QMetaObject::invokeMethod(&window, [&] { shownAtTheEnd = window.isVisible(); }, Qt::QueuedConnection);
    });
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.runDone() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(window.runDone());
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(shownAtTheEnd) << "closed at the end of its run";
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.closingTimer()->isActive());
    EXPECT_EQ(setting("SONYEDEKTARIHI").asDate(), kToday);
    EXPECT_TRUE(QFileInfo::exists(QDir(backupFolder).filePath(QStringLiteral("20250315/FIRMA1/tablolar.sqlite"))));
    EXPECT_TRUE(boxes->shown().empty());
}

// The example lists on 15 March: two months kept; the middle list keeps the 1st and the 15th; the
// old years keep the 1st. A missing backup folder is reported by its text.
TEST_F(BackupScreens, ThinningAdviceListsAndTheMissingFolder)
{
    const maintenance::ThinningExamples examples = maintenance::thinningExamples(kToday);
    ASSERT_EQ(examples.lastTwoMonths.size(), 61);
    ASSERT_EQ(examples.lastYear.size(), 60);
    ASSERT_EQ(examples.olderYears.size(), 101);
    EXPECT_EQ(examples.lastTwoMonths.first().dayName, QStringLiteral("20250315"));
    EXPECT_EQ(examples.lastYear.first().dayName, QStringLiteral("20250113"));
    for (const auto& example : examples.lastYear)
        EXPECT_EQ(example.keep,
                  example.dayName.endsWith(QLatin1String("01")) || example.dayName.endsWith(QLatin1String("15")))
            << example.dayName.toStdString();
    for (const auto& example : examples.olderYears)
        EXPECT_EQ(example.keep, example.dayName.endsWith(QLatin1String("01"))) << example.dayName.toStdString();

    Tyedek_sil_F advice(program.data(), [] { return kToday; });
    kvtest::showActive(advice);
    EXPECT_EQ(advice.list(1)->count(), 60);
    EXPECT_EQ(advice.list(1)->item(0)->text(), QStringLiteral("20250113"));
    set("YEDEKLENECEKDIZIN", QStringLiteral("/yok/yedekler"));
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Hata"),
                          .text = QStringLiteral("/yok/yedekler Dosyası Bulunamadı.."),
                          .icon = ui::Icon::Warning});
    child<QPushButton>(advice, "BitBtn_klasor")->click();
}

TEST(SystemInformation, BackupAgeAndDiskDisplay)
{
    const QDate today(2025, 3, 15);
    const std::pair<QDate, const char*> ages[] = {
        {today, " (Bugün)"},
        {today.addDays(-1), " (Dün)"},
        {today.addDays(-10), " (10 Gün Önce )"},
        {today.addDays(1), " - TARİH SORUNLU"},
        {QDate(), ""},
    };
    for (const auto& [date, text] : ages)
        EXPECT_EQ(maintenance::backupAgeText(date, today), QString::fromUtf8(text)) << text;

    const qint64 mib = 1024 * 1024;
    const auto used = [&](qint64 percent) {
        return maintenance::diskDisplay(
            maintenance::DriveSpace{QStringLiteral("/"), 1000 * mib, (100 - percent) * 10 * mib});
    };
    EXPECT_TRUE(used(86)->red);
    EXPECT_FALSE(used(85)->red);
    EXPECT_EQ(used(86)->caption, QStringLiteral("/ Diski Doluluk Durumu: "));
    EXPECT_EQ(used(86)->position, 860);
    EXPECT_FALSE(maintenance::diskDisplay(maintenance::DriveSpace{QStringLiteral("/"), 0, 0}));
}

// The staged fill: names, folders and the backup's age, then counts by COUNT(*) (a filtered
// view stays as the report left it; a large count shows red), the action panel, and the online
// test; offline, the support button shows the hint, which goes at the ninth tick after.
TEST_F(BackupScreens, SystemInformationFillsStepByStep)
{
    set("SONYEDEKTARIHI", kToday.addDays(-10));
    {
        db::Database company = program.companyDatabase();
        db::Query(company, QStringLiteral("BEGIN")).exec();
        db::Query(company,
                  QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30001) "
                                 "INSERT INTO s_hrkt (STOKKODU) SELECT 'S' FROM n"))
            .exec();
        db::Query(company, QStringLiteral("COMMIT")).exec();
        db::Query(company, QStringLiteral("INSERT INTO cari (CARIKODU) VALUES ('A'), ('B')")).exec();
    }
    db::Table& accounts = program.data().cari();
    accounts.setFilter(QStringLiteral("CARIKODU='A'"));
    accounts.setFiltered(true);
    const int filteredCount = accounts.recordCount();

    bool online = false;
    int supportOpened = 0;
    Tsistem_F form(program.data(),
                   {.repair = {},
                    .databaseRepair = {},
                    .onlineSupport = [&] { ++supportOpened; },
                    .online = [&] { return online; },
                    .meter = roomyDrive,
                    .today = [] { return kToday; }});
    form.timer()->stop();
    form.Timer_siralaTimer();
    EXPECT_EQ(form.box(QStringLiteral("Edit_program_adi"))->text(), QStringLiteral("KALVEROS PROGRAMI"));
    EXPECT_EQ(form.box(QStringLiteral("Edit_versiyon_yili"))->text(), QStringLiteral("Mart 2025"));
    form.Timer_siralaTimer();
    EXPECT_EQ(form.box(QStringLiteral("Edit_son_yedek"))->text(), QStringLiteral("05.03.2025"));
    EXPECT_EQ(form.box(QStringLiteral("Edit_son_yedek_gun"))->text(), QStringLiteral(" (10 Gün Önce )"));
    EXPECT_EQ(form.box(QStringLiteral("Edit_isyeri_kodu"))->text(), QStringLiteral("FIRMA1"));
    EXPECT_EQ(form.box(QStringLiteral("Edit_isyeri_adi"))->text(), QStringLiteral("( Deneme İşyeri )"));
    EXPECT_EQ(form.label(QStringLiteral("Label_calistigi_yuzde"))->text(), QStringLiteral("%50"));
    EXPECT_EQ(form.label(QStringLiteral("Label_yedek_yuzde"))->text(), QStringLiteral("%50"));
    form.Timer_siralaTimer();
    EXPECT_EQ(form.box(QStringLiteral("Edit_s_hrkt_sayisi"))->text(), QStringLiteral(" 30001"));
    EXPECT_TRUE(form.box(QStringLiteral("Edit_s_hrkt_sayisi"))->styleSheet().contains(QLatin1String("red")));
    EXPECT_EQ(form.box(QStringLiteral("Edit_cari_sayisi"))->text(), QStringLiteral(" 2"));
    EXPECT_TRUE(form.box(QStringLiteral("Edit_cari_sayisi"))->styleSheet().isEmpty());
    EXPECT_EQ(form.box(QStringLiteral("Edit_isyeri_sayisi"))->text(), QStringLiteral(" 1"));
    EXPECT_TRUE(accounts.isFiltered()) << "the report's filter stays";
    EXPECT_EQ(accounts.recordCount(), filteredCount);
    form.Timer_siralaTimer();
    EXPECT_TRUE(form.actionPanel()->isHidden());
    form.Timer_siralaTimer();
    EXPECT_FALSE(form.actionPanel()->isHidden());
    form.Timer_siralaTimer();
    EXPECT_EQ(form.timer()->interval(), 1500);
    EXPECT_EQ(form.onlineLabel()->text(), QStringLiteral("internet bağlantısı yok"));
    EXPECT_FALSE(form.onlineLabel()->isHidden());

    form.oxButton_onlinedestekpaneliClick();
    EXPECT_EQ(supportOpened, 1);
    EXPECT_FALSE(form.hintLabel()->isHidden());
    for (int tick = 1; tick <= 8; ++tick)
        form.Timer_siralaTimer();
    EXPECT_FALSE(form.hintLabel()->isHidden());
    form.Timer_siralaTimer();
    EXPECT_TRUE(form.hintLabel()->isHidden());
    online = true;
    form.Timer_siralaTimer();
    EXPECT_EQ(form.onlineLabel()->text(), QStringLiteral("internet bağlantınız geldi"));
}

// Every row of every table of a database file, in rowid order, read by a connection of the test's own.
QStringList tableContents(const QString& file, const std::function<bool(const QString& table, const QString& row)>& skip = {})
{
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open")};
    }
    QStringList tables;
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name",
                       -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    for (const QString& table : tables) {
        sqlite3_stmt* select = nullptr;
        const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &select, nullptr) != SQLITE_OK) {
            rows << table + QStringLiteral(": unreadable");
            continue;
        }
        while (sqlite3_step(select) == SQLITE_ROW) {
            QStringList values;
            for (int c = 0; c < sqlite3_column_count(select); ++c)
                values << (sqlite3_column_type(select, c) == SQLITE_NULL
                               ? QStringLiteral("<null>")
                               : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, c))));
            const QString row = values.join(QLatin1Char('|'));
            if (!skip || !skip(table, row))
                rows << table + QStringLiteral(": ") + row;
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows;
}

// The automatic backup copies beside the user: the window is not modal, the copy runs off the
// screen's thread, and saves go on while it copies. The backup holds one moment of the company
// (every save before it whole, none after it in part) and restores to exactly that company.
TEST_F(BackupScreens, TheAutomaticBackupMadeWhileTheUserSavesRestoresToAnIdenticalCompany)
{
    db::Database company = program.companyDatabase();
    addBulkStock(company); // some bulk, so that the copy takes a while
    // One save of the user: an account and its movement, in one transaction.
    int saved = 0;
    const auto save = [&] {
        ++saved;
        db::Transaction t(company);
        const QString code = QStringLiteral("C%1").arg(saved, 5, 10, QLatin1Char('0'));
        db::Query account(company, QStringLiteral("INSERT INTO cari (CARIKODU, ADI) VALUES (?, 'Müşteri')"));
        account.addBindValue(code);
        account.exec();
        db::Query movement(company, QStringLiteral("INSERT INTO c_hrkt (CARIKODU, ACIKLAMA) VALUES (?, 'Satış')"));
        movement.addBindValue(code);
        movement.exec();
        t.commit();
    };

    kvtest::ScriptedMessagesScope boxes;
    auto* window = new Toto_ydk_F(program.data(), hooks);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Toto_ydk_F> alive(window);
    window->show();
    EXPECT_FALSE(window->isModal());
    int savedWhileCopying = 0;
    qint64 longestSave = 0;
    QElapsedTimer total;
    total.start();
    while (alive && total.elapsed() < 60000) {
        QElapsedTimer one;
        one.start();
        const bool copying = window->copying();
        save();
        if (copying)
            ++savedWhileCopying;
        longestSave = std::max(longestSave, one.elapsed());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed window goes
    }
    ASSERT_FALSE(alive) << "the window closes itself";
    EXPECT_GT(savedWhileCopying, 0) << "the user saved while the backup copied";
    std::cout << "saves: " << saved << ", while copying: " << savedWhileCopying << ", longest: " << longestSave
              << " ms\n";
    EXPECT_EQ(setting("SONYEDEKTARIHI").asDate(), kToday);

    const QString backupFile = QDir(backupFolder).filePath(QStringLiteral("20250315/FIRMA1/tablolar.sqlite"));
    const QStringList backedUp = tableContents(backupFile);
    // The saves the backup holds: a whole prefix, each with both of its rows.
    const qsizetype accounts = backedUp.filter(QRegularExpression(QStringLiteral("^cari: "))).size();
    EXPECT_EQ(backedUp.filter(QRegularExpression(QStringLiteral("^c_hrkt: "))).size(), accounts);
    EXPECT_GT(saved, accounts) << "saves after the backup began are not in it";
    // The company of that moment: the live one without the saves that came after.
    const auto later = [accounts](const QString& table, const QString& row) {
        if (table != QLatin1String("cari") && table != QLatin1String("c_hrkt"))
            return false;
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\bC(\\d{5})\\b")).match(row);
        return m.hasMatch() && m.captured(1).toInt() > accounts;
    };
    const QString liveFile = QDir(program.companyFolder()).filePath(QStringLiteral("tablolar.sqlite"));
    EXPECT_EQ(tableContents(liveFile, later), backedUp);

    // Restored, the company is the backup's.
    const auto prepared = maintenance::prepareRestore(
        program.programFolder(), QDir(backupFolder).filePath(QStringLiteral("20250315")), QDateTime(kToday, QTime(12, 0)));
    ASSERT_TRUE(std::holds_alternative<maintenance::RestorePlan>(prepared)) << std::get<QString>(prepared).toStdString();
    core::tum_tablolari_kapat(program.data(), program.data2());
    company = {};
    const core::RestoreSwapResult swap = core::runPendingRestoreSwap(program.programFolder(), QStringLiteral("DATA"));
    ASSERT_TRUE(swap.swapped) << swap.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tableContents(liveFile), backedUp);
}

// A restore round trip: a backup is taken, the company changes afterwards, the user restores the
// backup; at the next start the swap puts it in place and the company opens with the rows it had
// at the moment of the backup. The data replaced are kept under their new name.
TEST_F(BackupScreens, RestoreRoundTripThroughTheStartUpSwap)
{
    db::Database company = program.companyDatabase();
    db::Query(company, QStringLiteral("INSERT INTO cari (CARIKODU) VALUES ('YEDEKTE')")).exec();
    {
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yedekleme İşlemi Yapıldı.")});
        maintenance::BackupEngine(program.data(), hooks).isyeri_yedekle(program.dataRoot(), backupFolder);
    }
    db::Query(company, QStringLiteral("INSERT INTO cari (CARIKODU) VALUES ('SONRADAN')")).exec();

    const auto prepared =
        maintenance::prepareRestore(program.programFolder(), QDir(backupFolder).filePath(QStringLiteral("20250315")),
                                    QDateTime(kToday, QTime(10, 30)));
    ASSERT_TRUE(std::holds_alternative<maintenance::RestorePlan>(prepared))
        << std::get<QString>(prepared).toStdString();
    const maintenance::RestorePlan plan = std::get<maintenance::RestorePlan>(prepared);
    EXPECT_EQ(plan.restoredName, QStringLiteral("DATA_YEDEKTEN_20250315_103000"));

    // The program closes; at its next start the swap runs before any table opens.
    core::tum_tablolari_kapat(program.data(), program.data2());
    company = {};
    const core::RestoreSwapResult swap = core::runPendingRestoreSwap(program.programFolder(), QStringLiteral("DATA"));
    ASSERT_TRUE(swap.swapped) << swap.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(accountCodes(QDir(program.dataRoot()).filePath(QStringLiteral("FIRMA1/tablolar.sqlite"))),
              QStringList{QStringLiteral("YEDEKTE")});
    EXPECT_EQ(accountCodes(
                  QDir(program.programFolder()).filePath(plan.oldDataName + QStringLiteral("/FIRMA1/tablolar.sqlite"))),
              (QStringList{QStringLiteral("SONRADAN"), QStringLiteral("YEDEKTE")}));

    // A folder without a data root is refused and leaves no swap file.
    const auto refused =
        maintenance::prepareRestore(program.programFolder(), backupFolder, QDateTime(kToday, QTime(11, 0)));
    ASSERT_TRUE(std::holds_alternative<QString>(refused));
    EXPECT_FALSE(QFileInfo::exists(QDir(program.programFolder()).filePath(QStringLiteral("yedektenal.txt"))));
}

// Without the outside restore tool, the help form's restore button runs the program's own restore;
// when it is ready, the tables close and the program ends without the exit question. A restore the
// user gives up leaves the form open.
// The restore picker opens in the backup folder of the settings, or in the program's folder when
// that folder is gone; a cancelled picker restores nothing.
TEST_F(BackupScreens, TheRestorePickerOpensInTheBackupFolderOrTheProgramFolder)
{
    struct Case {
        const char* what;
        QString setting;
        QString expected;
    };
    const Case cases[] = {
        {"the backup folder", backupFolder, backupFolder},
        {"a backup folder that is gone", backupFolder + QStringLiteral("/yok"), program.programFolder()},
        {"no backup folder", QString(), program.programFolder()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set("YEDEKLENECEKDIZIN", c.setting);
        QString startedIn;
        const bool restored = maintenance::restoreFromPickedBackup(
            program.data(), program.programFolder(), program.dataRoot(), nullptr, [&](Tdir_bul_F& picker) {
                startedIn = picker.currentFolder();
                picker.reject();
            });
        EXPECT_FALSE(restored);
        EXPECT_EQ(QDir(startedIn), QDir(c.expected));
    }
}

TEST_F(BackupScreens, TheHelpFormsRestoreButtonRestoresFromAPickedBackupWithoutTheOutsideTool)
{
    for (const bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        platform::appState().setFlag(core::programdan_cikis_onaylandi, false);
        QStringList calls;
        maintenance::HelpFormEnvironment environment;
        environment.programFolder = program.programFolder();
        environment.dataRoot = program.dataRoot();
        environment.closeAllTables = [&] { calls << QStringLiteral("close tables"); };
        environment.closeMainForm = [&] { calls << QStringLiteral("close main form"); };
        environment.restoreFromBackup = [&](QWidget*) {
            calls << QStringLiteral("restore");
            return ready;
        };
        Thata_cozumu_F form(environment);
        form.setRestoreMode();
        kvtest::showActive(form);
        child<QPushButton>(form, "Button_yedekten_al")->click();
        if (ready) {
            EXPECT_EQ(calls,
                      (QStringList{QStringLiteral("restore"), QStringLiteral("close tables"),
                                   QStringLiteral("close main form")}));
            EXPECT_TRUE(platform::appState().flag(core::programdan_cikis_onaylandi));
            EXPECT_FALSE(form.isVisible());
        } else {
            EXPECT_EQ(calls, QStringList{QStringLiteral("restore")});
            EXPECT_TRUE(form.isVisible());
        }
    }
    platform::appState().setFlag(core::programdan_cikis_onaylandi, false);
}

// Closing the program while the automatic backup copies: the close waits for the run, the window
// saying so; the day's backup is put in place whole (no staging folder stays behind), its date is
// stored, and the external disk question is not asked of a program that is closing.
TEST_F(BackupScreens, ClosingTheProgramDuringTheAutomaticBackupWaitsForItsEnd)
{
    addBulkStock(program.companyDatabase());
    set("LOGICAL3", true);
    set("ALPHA20", externalFolder);
    kvtest::ScriptedMessagesScope boxes;
    auto* window = new Toto_ydk_F(program.data(), hooks);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Toto_ydk_F> alive(window);
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (alive && !window->copying() && !window->runDone() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(alive && window->copying()) << "the close comes in the middle of the copy";

    window->finishBeforeExit();

    ASSERT_TRUE(alive);
    EXPECT_TRUE(window->runDone());
    EXPECT_FALSE(window->copying());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Panel_durum"))->text(), Toto_ydk_F::closingNotice());
    EXPECT_EQ(setting("SONYEDEKTARIHI").asDate(), kToday);
    const QString day = QDir(backupFolder).filePath(QStringLiteral("20250315"));
    EXPECT_FALSE(core::restoredFolderRefusal(day).has_value());
    EXPECT_FALSE(QFileInfo::exists(day + QLatin1String(core::kUnfinishedBackupSuffix)));
    EXPECT_FALSE(QFileInfo::exists(QDir(externalFolder).filePath(QStringLiteral("20250315"))));
    EXPECT_TRUE(boxes->shown().empty());
    delete window;
}

// Esc queued before the automatic backup's copy starts (pressed while the window comes up): the
// window stays until its run is done, the screen's thread never waits for the copy, the backup is
// made and its date stored, and the window goes away by itself.
TEST_F(BackupScreens, EscBeforeTheAutomaticCopyStartsNeitherFreezesNorLosesTheBackup)
{
    addBulkStock(program.companyDatabase());
    kvtest::ScriptedMessagesScope boxes;
    auto* window = new Toto_ydk_F(program.data(), hooks);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Toto_ydk_F> alive(window);
    window->show();
    // The key comes before the run's start, which waits in the queue behind it.
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    qint64 longestStep = 0;
    bool copied = false;
    QElapsedTimer total;
    total.start();
    while (alive && total.elapsed() < 60000) {
        QElapsedTimer step;
        step.start();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        longestStep = std::max(longestStep, step.elapsed());
        if (alive && window->copying())
            copied = true;
        QThread::msleep(5);
    }
    ASSERT_FALSE(alive) << "the window closes itself once its run is done";
    EXPECT_TRUE(copied);
    EXPECT_LT(longestStep, 1000) << "the screen's thread never waits for the copy";
    EXPECT_EQ(setting("SONYEDEKTARIHI").asDate(), kToday);
    EXPECT_FALSE(core::restoredFolderRefusal(QDir(backupFolder).filePath(QStringLiteral("20250315"))).has_value());
    EXPECT_TRUE(boxes->shown().empty());
}
