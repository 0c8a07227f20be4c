/*
 * Drives the running main form by menu item name and checks what opens, what the windows hand to
 * each other and what is left behind once they close. A handler for a window type is registered
 * with whenShown before the action that opens that window, and the expectations about the window
 * run inside it. Hand-overs nest these handlers, so the inner one is armed while the outer window
 * is still up. The instalment table from core::Data() is shared by the tests and the screens, so
 * its cursor and filter show which plan a screen stands on.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "program_start.h"
#include "../support/program_folder_fixture.h"
#include "../support/screen_test_support.h"
#include "../support/scripted_messages_scope.h"
#include "app/program/program.h"
#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "core/startup/globals.h"
#include "db/query.h"
#include "db/table.h"
#include "instalments/forms/Tt_grup_F.h"
#include "instalments/forms/instalment_screen.h"
#include "instalments/forms/rt_hrk_U.h"
#include "instalments/forms/rt_kfl_U.h"
#include "instalments/forms/rt_lst_U.h"
#include "instalments/instalment_flags.h"
#include "platform/app_state.h"
#include "program_start.h"
#include "stock/stock_state.h"

// The instalment reports and the instalment group screen reached from the main menu of the program
// started through its composition, and the hand-overs between the reports and the instalment
// screens through the menu's router.

namespace {

class InstalmentReportsMenu : public kvtest::StartedProgram {
protected:
    // Writes the plan straight into the company database, then refreshes the shared table, which
    // was not part of that insert, so that a later locate can find the row. The highest plan
    // number is read back as the new plan's key, which holds as long as nothing else inserts
    // between the two queries.
    double addPlan(const QString& customer, bool sale)
    {
        db::Query q(folder.companyDatabase(),
                    "INSERT INTO taksit (CARIADI_SOYADI, TAKSIT_TURU, TAKSITLER_PARA_BIRIMI, TOPLAM_TAKSITLENEN_TUTAR, "
                    "ISL_TRH) VALUES (?, ?, 'TL', 100, '2024-01-01')");
        q.addBindValue(customer);
        q.addBindValue(sale);
        q.exec();
        db::Query last(folder.companyDatabase(), "SELECT MAX(AUTO_TAKSIT_NO) FROM taksit");
        last.open();
        core::Data().taksit().refresh();
        return last.field(0).asFloat();
    }

    // Reads the row the table's cursor stands on, so the result changes with every move made by a
    // screen or by locate.
    double current(db::Table& t, const char* field) { return t.fieldByName(QLatin1String(field)).asFloat(); }
};

// The plan followed is the second of three, so a screen that merely stood on the first or last
// plan entered would not match its number. The third plan is not a sale: a list still limited to
// sales would count 2 records instead of 3.
TEST_F(InstalmentReportsMenu, ThePlanGoesFromTheListToItsScreenAndBack)
{
    addPlan(QStringLiteral("Ali Veli"), true);
    const double sale = addPlan(QStringLiteral("Berk Su"), true);
    addPlan(QStringLiteral("Cem Ak"), false);
    // From the list: the plan's side's screen, standing on it.
    whenShown<instalments::Trt_lst_F>([&](instalments::Trt_lst_F& list) {
        EXPECT_TRUE(ui::isShown(stock::taksit_listesi_ekrani));
        ASSERT_TRUE(core::Data().taksit().locate("AUTO_TAKSIT_NO", {sale}));
        // Must be registered before planButton is clicked below, just as the handler for the
        // returning list comes before its own click.
        whenShown<instalments::InstalmentScreen>([&](instalments::InstalmentScreen& screen) {
            EXPECT_TRUE(screen.sales());
            EXPECT_DOUBLE_EQ(current(core::Data().taksit(), "AUTO_TAKSIT_NO"), sale);
            // "Taksit Listesi" back to the list, standing on the same plan.
            whenShown<instalments::Trt_lst_F>([&](instalments::Trt_lst_F&) {
                EXPECT_DOUBLE_EQ(current(core::Data().taksit(), "AUTO_TAKSIT_NO"), sale);
                EXPECT_EQ(core::Data().taksit().recordCount(), 3) << "every plan, not the sale screen's";
            });
            screen.button(QStringLiteral("SpeedButton_taksitlist"))->click();
        });
        list.planButton()->click();
    });
    program->mainForm().runItem(QStringLiteral("aksitListesi1"));
    // Lets the event loop run a little before the count is read.
    QTest::qWait(50);
    // List, instalment screen, list again: three windows handled.
    EXPECT_EQ(driven, 3);
    EXPECT_FALSE(ui::isShown(stock::taksit_listesi_ekrani));
    // A filter left on the shared table would hide plans from whatever uses it next.
    EXPECT_TRUE(core::Data().taksit().filter().isEmpty());
}

TEST_F(InstalmentReportsMenu, TheUnpaidReportAndTheOtherReportsOpenFromTheMenu)
{
    whenShown<instalments::Trt_hrk_F>([&](instalments::Trt_hrk_F& report) {
        QTest::qWait(10);
        EXPECT_EQ(report.findChild<QLabel*>("Label_baslik")->text(), QStringLiteral("Ödenmeyenler Listesi"));
        EXPECT_TRUE(ui::isShown(stock::taksit_hareket_raporu_ekrani));
    });
    program->mainForm().runItem(QStringLiteral("denmeyenTaksitHareketleri1"));
    // The same form type serves both menu items, so the caption is what tells this report from the
    // unpaid list.
    whenShown<instalments::Trt_hrk_F>([&](instalments::Trt_hrk_F& report) {
        EXPECT_EQ(report.findChild<QLabel*>("Label_baslik")->text(), QStringLiteral("TAKSİT HAREKET RAPORU"));
    });
    program->mainForm().runItem(QStringLiteral("aksitHrktRaporu1"));
    whenShown<instalments::Trt_kfl_F>(
        [&](instalments::Trt_kfl_F& report) { EXPECT_EQ(report.title(), QStringLiteral("KEFİL RAPORU")); });
    program->mainForm().runItem(QStringLiteral("KefilRaporu1"));
    // The expectations above sit inside handlers and would be skipped silently if a window never
    // opened; the count rules that out.
    EXPECT_EQ(driven, 3);
}

TEST_F(InstalmentReportsMenu, AGroupTypedOnTheGroupScreenIsKeptWhenTheCloseQuestionIsAnsweredYes)
{
    // Each case types a different name, so the stored count of one cannot be affected by another.
    // Cancel keeps the window open with nothing stored, No closes it with nothing stored, and Yes
    // closes it with one row.
    const struct {
        ui::Answer answer;
        const char* name;
        int stored;
        bool stays;
    } cases[] = {
        {ui::Answer::Cancel, "Peşin", 0, true},
        {ui::Answer::No, "Vadeli", 0, false},
        {ui::Answer::Yes, "Kampanya", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        whenShown<instalments::Tt_grup_F>([&](instalments::Tt_grup_F& groups) {
            EXPECT_TRUE(ui::isShown(instalments::taksit_grup_ekrani));
            EXPECT_EQ(groups.countLabel()->text(), QStringLiteral("Listelenen Kayıt Sayısı=")
                                                       + QString::number(core::Data().t_grup().recordCount()));
            kvtest::press(groups, Qt::Key_F4);
            kvtest::keys(groups.nameEdit(), QString::fromUtf8(c.name));
            // Scripted before Escape is pressed, because the question comes up while that key is
            // being handled.
            boxes->expectMessage(
                c.answer,
                {.title = QStringLiteral("Soru"), .text = QStringLiteral("Değişiklikleri Kaydetmek İster Misiniz?")});
            kvtest::press(groups, Qt::Key_Escape);
            EXPECT_EQ(groups.isVisible(), c.stays);
            // Only the Cancel case gets here. After F3 the second Escape has to close the window
            // without another question, as no further answer is scripted.
            if (groups.isVisible()) {
                kvtest::press(groups, Qt::Key_F3);
                kvtest::press(groups, Qt::Key_Escape);
                EXPECT_FALSE(groups.isVisible());
            }
        });
        program->mainForm().runItem(QStringLiteral("TaksitGruplari1"));
        EXPECT_FALSE(ui::isShown(instalments::taksit_grup_ekrani));
        // Counts in the database itself rather than in the screen's table, so an entry that was
        // typed but not saved is not counted.
        db::Query q(folder.companyDatabase(), "SELECT COUNT(*) FROM t_grup WHERE GRUPADI = ?");
        q.addBindValue(QString::fromUtf8(c.name));
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), c.stored);
    }
}

} // namespace
