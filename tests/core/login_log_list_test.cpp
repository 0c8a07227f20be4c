// The login log list Tr_kull_F: its criteria over `kontrol`, the card button, the deletion of
// exactly the listed rows (the administrator only), its print.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "core/forms/r_kull_U.h"
#include "core/forms/y_kull_U.h"
#include "core/users/login_log.h"
#include "core/users/session.h"
#include "db/table.h"
#include "report/output.h"
#include "../support/external_tool.h"
#include "users_test_support.h"

namespace {

// Fills the login log with the five rows that the expected counts rest on. Two of them meet the
// criteria of januaryMornings(): 5 January 09:15 and 20 January 11:59:59. The row of 3 January
// 08:30 is too early in the day, 21 January 12:00:01 is one second too late, and 1 February is
// outside the dates. A row added or changed here shifts the 5, 2 and 3 the tests expect.
struct LogFixture : kvtest::UsersFixture {
    LogFixture()
    {
        // QSettings::setPath() acts on the whole process, and only on QSettings objects made
        // afterwards, so it comes before a screen is built. User INI settings then land in the
        // temporary folder instead of the developer's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        ali = addUser(QStringLiteral("ali"), QStringLiteral("Parola1"));
        db::Table& log = data().kontrol();
        if (!log.isActive())
            log.open();
        // (user key, name, date, time)
        add(0, QStringLiteral("Yönetici"), {2024, 1, 3}, {8, 30});
        add(ali, QStringLiteral("Ali"), {2024, 1, 5}, {9, 15});
        add(ali, QStringLiteral("Ali"), {2024, 1, 20}, {11, 59, 59});
        add(ali, QStringLiteral("Ali"), {2024, 1, 21}, {12, 0, 1});
        add(ali, QStringLiteral("Ali"), {2024, 2, 1}, {10, 0});
        // The table is left closed so that a test can see the screen open it and close it again.
        log.close();
    }

    // Needs the log open. A key of 0 leaves KLLNCNO unset, so the administrator's login points to
    // no user.
    void add(qint64 key, const QString& name, QDate date, QTime time)
    {
        db::Table& log = data().kontrol();
        log.append();
        if (key > 0)
            log.fieldByName(QStringLiteral("KLLNCNO")).setValue(key);
        log.fieldByName(QStringLiteral("ADI")).setValue(name);
        log.fieldByName(QStringLiteral("TARIH")).setValue(date);
        log.fieldByName(QStringLiteral("SAAT")).setValue(time);
        log.post();
    }

    // The caller owns the screen. It is built on the fixture's data, so the tests declare the
    // fixture first and the screen is destroyed before it.
    std::unique_ptr<Tr_kull_F> open(Tr_kull_F::Hooks hooks = {})
    {
        auto screen = std::make_unique<Tr_kull_F>(data(), std::move(hooks));
        screen->show();
        return screen;
    }

    void januaryMornings(Tr_kull_F& s)
    {
        s.edit(QStringLiteral("DateEdit_giris1"))->setText(QStringLiteral("01.01.2024"));
        s.edit(QStringLiteral("DateEdit_giris2"))->setText(QStringLiteral("31.01.2024"));
        s.edit(QStringLiteral("MaskEdit_saat1"))->setText(QStringLiteral("09:00:00"));
        s.edit(QStringLiteral("MaskEdit_saat2"))->setText(QStringLiteral("12:00:00"));
        s.filterClicked();
    }

    QTemporaryDir layouts;
    qint64 ali = 0;
};

const ui::Expect kDeleteQuestion{QStringLiteral("Soru"),
                                 QStringLiteral("Görüntülenen Kayıtları Silmek İstediğinizden Emin Misiniz?"),
                                 ui::Icon::Question};
const ui::Expect kRefused{QStringLiteral("YETKİNİZ YOK!"), core::kLoginLogDeleteRefused, ui::Icon::Warning};

} // namespace

TEST(LoginLogList, JanuaryLoginsBetweenNineAndTwelve)
{
    LogFixture f;
    auto s = f.open();
    EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 5"));
    EXPECT_EQ(s->edit(QStringLiteral("DateEdit_giris1"))->displayText(), ui::kEmptyDateMask);
    EXPECT_EQ(s->edit(QStringLiteral("MaskEdit_saat1"))->displayText(), ui::kEmptyTimeMask);
    EXPECT_EQ(f.data().kontrol().indexName(), QStringLiteral("i_tarih"));
    f.januaryMornings(*s);
    EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 2"));
    s->close();
    EXPECT_FALSE(f.data().kontrol().isActive()); // closed again, as it was
}

TEST(LoginLogList, TheCardButtonOnlyForAnExistingUser)
{
    LogFixture f;
    auto s = f.open();
    db::Table& log = f.data().kontrol();
    log.first(); // the administrator's login (sorted by date)
    EXPECT_FALSE(s->cardButton()->isEnabled());
    // The next date is 5 January, Ali's row, whose key belongs to a user the fixture added.
    log.next();
    EXPECT_TRUE(s->cardButton()->isEnabled());
}

TEST(LoginLogList, TheAdministratorDeletesExactlyTheListedRows)
{
    LogFixture f;
    f.logIn(QStringLiteral("Yönetici"), 0);
    auto s = f.open();
    f.januaryMornings(*s);
    f.boxes->expectMessage(ui::Answer::Yes, kDeleteQuestion);
    s->deleteListed();
    EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 0"));
    // Of five rows the two listed ones are gone, so lifting the criteria must show the other
    // three.
    s->showAll();
    EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 3"));

    // After TÜMÜ it empties the log; No keeps it.
    f.boxes->expectMessage(ui::Answer::No, kDeleteQuestion);
    s->deleteListed();
    EXPECT_EQ(f.data().kontrol().recordCount(), 3);
    f.boxes->expectMessage(ui::Answer::Yes, kDeleteQuestion);
    s->deleteListed();
    EXPECT_EQ(f.data().kontrol().recordCount(), 0);
    EXPECT_FALSE(s->deleteButton()->isEnabled());
}

TEST(LoginLogList, DeletingIsRefusedToOthers)
{
    struct Case {
        const char* what;
        QString loggedIn;
        bool administratorCheck; // the password check's answer (nobody logged in)
        bool deletes;
    };
    // The first case would pass the password check, so the deletion would go through if a
    // logged-in user were asked for it.
    const std::vector<Case> cases = {
        {"another user", QStringLiteral("ali"), true, false},
        {"nobody logged in, wrong administrator password", QString(), false, false},
        {"nobody logged in, the administrator's password", QString(), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogFixture f;
        if (!c.loggedIn.isEmpty())
            f.logIn(c.loggedIn, f.ali);
        else
            core::clearLoggedInUser();
        bool asked = false;
        // The second hook answers the password check and notes that it was asked. It refers to
        // locals, which outlive the screen because they are declared before it.
        auto s = f.open({{}, [&] {
                             asked = true;
                             return c.administratorCheck;
                         }});
        if (c.deletes)
            f.boxes->expectMessage(ui::Answer::Yes, kDeleteQuestion);
        else
            f.boxes->expectMessage(ui::Answer::Ok, kRefused);
        s->deleteListed();
        EXPECT_EQ(asked, c.loggedIn.isEmpty());
        // No criteria are set here, so the listed rows are the whole log: either all five go or
        // none.
        EXPECT_EQ(f.data().kontrol().recordCount(), c.deletes ? 0 : 5);
    }
}

TEST(LoginLogList, ThePrintListsTheListedLogins)
{
    LogFixture f;
    auto s = f.open();
    f.januaryMornings(*s);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kontrol.pdf"));
    {
        // The layout gets the data and not the screen, so the rows it prints depend on the
        // criteria the open screen has put on the log. The block ends the layout before the file
        // is read.
        Ty_kull_F layout(f.data());
        report::exportPdf(layout.report(), pdf);
    }
    const testsupport::ToolResult text = testsupport::pdfText(pdf);
    ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
    const QString out = QString::fromUtf8(text.out);
    EXPECT_TRUE(out.contains(QStringLiteral("KULLANICI KONTROL RAPORU")));
    EXPECT_TRUE(out.contains(QStringLiteral("05.01.2024")));
    EXPECT_TRUE(out.contains(QStringLiteral("20.01.2024")));
    // Inside the dates but after 12:00:00, so its absence shows that the time criterion reaches
    // the print too.
    EXPECT_FALSE(out.contains(QStringLiteral("21.01.2024")));
    EXPECT_FALSE(out.contains(QStringLiteral("Sayfa")));
}
