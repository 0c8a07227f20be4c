// The production hand-offs reached from the main menu of the program started through its
// composition, offscreen. The order picker: a split picked is refused and leaves nothing behind; an
// order picked opens the production screen on it, which starts a partial production of that order a
// moment later. A production opened from the list or the inputs report opens the production screen
// standing on it; the screen's "Üretim Listesi" opens the list standing on the screen's production.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "../support/program_folder_fixture.h"
#include "../support/screen_test_support.h"
#include "../support/scripted_messages_scope.h"
#include "app/program/program.h"
#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "core/startup/globals.h"
#include "db/query.h"
#include "db/table.h"
#include "platform/app_state.h"
#include "production/forms/Tru_hrk_F.h"
#include "production/forms/Tru_lst_F.h"
#include "production/forms/Tu_sts_F.h"
#include "production/production_flags.h"
#include "program_start.h"

namespace {

class OrderPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::settingsSaved(folder);
        program = std::make_unique<app::Program>(folder.programFolder());
        ASSERT_EQ(program->mainForm().runStartup(), core::ShowEnd::Completed);
        exec("INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, BIRIMI) VALUES (1, 'MASA', 'Masa', 'Adet')");
        order = insertOrder(true);
        split = insertOrder(false);
    }

    void exec(const QString& sql)
    {
        db::Query q(folder.companyDatabase(), sql);
        q.exec();
    }

    // An order of the table (a production, or a split), saved as it lies in the file.
    double insertOrder(bool production)
    {
        db::Query q(folder.companyDatabase(),
                    "INSERT INTO uretim (UR_TURU, HESAP, UR_EVRAKNO, UR_STOKAUTONO, UR_STOKCINSI, UR_STOKBIRIMI, "
                    "UR_STOKMIKTARI, UR_TARIHI, UR_SAATI, DEPONO) "
                    "VALUES (?, 'Sipariş', 'SP-1', 1, 'Masa', 'Adet', 10, '2026-03-02', '10:00:00', 'Depo1')");
        q.addBindValue(production);
        q.exec();
        return double(q.lastInsertId());
    }

    // Runs `drive` on the first modal screen of type T once it shows (polled, as a modal screen
    // opened by the router after another one closed shows only later).
    template <class T> void whenShown(std::function<void(T&)> drive, bool* driven)
    {
        auto* poll = new QTimer;
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, [poll, tries, drive, driven] {
            if (auto* screen = qobject_cast<T*>(QApplication::activeModalWidget())) {
                poll->stop();
                poll->deleteLater();
                *driven = true;
                kvtest::showActive(*screen);
                drive(*screen);
                return;
            }
            if (++*tries > 400) { // 8 s
                poll->stop();
                poll->deleteLater();
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();
            }
        });
        poll->start(20);
    }

    // The picker on the record `urno`, its open button clicked.
    std::function<void(Tru_lst_F&)> pick(double urno, bool refused)
    {
        return [this, urno, refused](Tru_lst_F& list) {
            EXPECT_EQ(list.title(), QStringLiteral("ÜRETİM SİPARİŞİNİ SEÇİNİZ.."));
            list.edit(QStringLiteral("Edit_urno"))->setText(QString::number(urno));
            list.filterClicked();
            if (refused)
                boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı")});
            list.openButton()->click();
            EXPECT_EQ(list.isVisible(), refused);
            if (list.isVisible())
                list.done(0);
        };
    }

    // The production list (orders shown) on the record `urno`, its open button clicked.
    static void openFromList(Tru_lst_F& list, double urno)
    {
        list.hideOrdersBox()->setChecked(false);
        list.edit(QStringLiteral("Edit_urno"))->setText(QString::number(urno));
        list.filterClicked();
        list.openButton()->click();
    }

    kvtest::ProgramFolderFixture folder;
    kvtest::ScriptedMessagesScope boxes;
    std::unique_ptr<app::Program> program;
    double order = 0, split = 0;
};

TEST_F(OrderPicker, ASplitPickedIsRefusedAndLeavesNoRequestBehind)
{
    bool listed = false;
    whenShown<Tru_lst_F>(pick(split, true), &listed);
    program->mainForm().runItem(QStringLiteral("ParalretimOlutur1"));
    EXPECT_TRUE(listed);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no production screen opened";
}

TEST_F(OrderPicker, AnOrderPickedOpensTheProductionScreenWhichStartsItsPartialProduction)
{
    bool listed = false, produced = false;
    whenShown<Tru_lst_F>(pick(order, false), &listed);
    whenShown<production::Tu_sts_F>(
        [this](production::Tu_sts_F& screen) {
            boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Parçalı Üretim Yap")});
            // The screen starts the partial production once it is shown; its message ends it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return boxes->pending() == 0; }, 5000));
            EXPECT_TRUE(screen.editing()) << "a new partial production of the order";
            db::Table& header = core::Data().u_tmp();
            EXPECT_EQ(header.fieldByName("UR_EVRAKNO").asString(), QStringLiteral("SP-1"));
            EXPECT_EQ(header.fieldByName("UR_STOKAUTONO").asFloat(), 1.0);
            boxes->expectMessage(ui::Answer::No,
                                 {.text = QStringLiteral("Üretim Üzerindeki Değişiklikleri Kaydetmek İster Misiniz?")});
            screen.done(0);
        },
        &produced);
    program->mainForm().runItem(QStringLiteral("ParalretimOlutur1"));
    EXPECT_TRUE(listed);
    EXPECT_TRUE(produced);
    db::Query q(folder.companyDatabase(), "SELECT COUNT(*) FROM uretim");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2) << "nothing saved";
}

// A production opened from a list row: the production screen the router opens stands on it.
TEST_F(OrderPicker, AProductionOpenedFromAListRowOpensTheProductionScreenOnIt)
{
    // A second production after the order, so that standing on the order is not the screen's own
    // choice (it shows the last one); a part row of the order for the inputs report.
    insertOrder(true);
    db::Query part(folder.companyDatabase(), "INSERT INTO u_hrkt (UR_TURU, URNO, STOKNO) VALUES (1, ?, 1)");
    part.addBindValue(order);
    part.exec();
    // Each opener's screen, once shown, opens the record `order`.
    const struct {
        const char* item;
        std::function<void(bool* shown)> opensTheOrder;
    } cases[] = {
        {"retimListesi1",
         [this](bool* shown) {
             whenShown<Tru_lst_F>(
                 [this](Tru_lst_F& list) { openFromList(list, order); },
                 shown);
         }},
        {"retimHareketRaporu1",
         [this](bool* shown) {
             whenShown<Tru_hrk_F>(
                 [this](Tru_hrk_F& report) {
                     report.edit(QStringLiteral("Edit_urno"))->setText(QString::number(order));
                     report.filterClicked();
                     report.productionButton()->click();
                 },
                 shown);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        bool listed = false, produced = false;
        double standsOn = 0;
        c.opensTheOrder(&listed);
        whenShown<production::Tu_sts_F>(
            [&standsOn](production::Tu_sts_F& screen) {
                EXPECT_FALSE(screen.editing());
                standsOn = core::Data().uretim().fieldByName("AUTO_URNO").asFloat();
                screen.done(0);
            },
            &produced);
        program->mainForm().runItem(QString::fromLatin1(c.item));
        EXPECT_TRUE(listed);
        EXPECT_TRUE(produced);
        EXPECT_EQ(standsOn, order) << "the production screen stands on the production handed over";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The production screen's "Üretim Listesi": the list the router opens stands on the screen's
// production (an order, so listed with the orders shown), and is filled though the company's lists
// open empty; opened again from the menu, it stands on nothing handed over. The production screen
// is reached from the list, as the user goes there and back.
TEST_F(OrderPicker, TheProductionScreensListButtonOpensTheListOnItsProduction)
{
    db::Table& settings = core::Data().i_ayar();
    settings.edit();
    settings.fieldByName(QStringLiteral("LOGICAL12")).setValue(true); // "Açılışında İçeriği Boş Gelsin"
    settings.post();
    bool listed = false, screenShown = false, listedAgain = false;
    double onScreen = 0, onList = 0;
    bool ordersHidden = true, filled = false;
    whenShown<Tru_lst_F>(
        [this](Tru_lst_F& list) { openFromList(list, order); },
        &listed);
    whenShown<production::Tu_sts_F>(
        [&](production::Tu_sts_F& screen) {
            onScreen = core::Data().uretim().fieldByName("AUTO_URNO").asFloat();
            whenShown<Tru_lst_F>(
                [&](Tru_lst_F& list) {
                    onList = core::Data().uretim().fieldByName("AUTO_URNO").asFloat();
                    ordersHidden = list.hideOrdersBox()->isChecked();
                    filled = list.source().isEnabled();
                    list.done(0);
                },
                &listedAgain);
            screen.button(QStringLiteral("SpeedButton_uretim_listesi"))->click();
        },
        &screenShown);
    program->mainForm().runItem(QStringLiteral("retimListesi1"));
    ASSERT_TRUE(listed);
    ASSERT_TRUE(screenShown);
    ASSERT_TRUE(listedAgain);
    EXPECT_EQ(onScreen, order);
    EXPECT_EQ(onList, order);
    EXPECT_FALSE(ordersHidden);
    EXPECT_TRUE(filled) << "filled at once";

    listed = false;
    whenShown<Tru_lst_F>(
        [&](Tru_lst_F& list) {
            filled = list.source().isEnabled();
            list.done(0);
        },
        &listed);
    program->mainForm().runItem(QStringLiteral("retimListesi1"));
    ASSERT_TRUE(listed);
    EXPECT_FALSE(filled) << "opened from the menu the list opens empty, as the company asks";
}

} // namespace
