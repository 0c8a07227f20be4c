/*
 * Drives the start-up loop that repairs the tables, reads the error this raises, runs the upgrade
 * step belonging to it and tries again. The services are fakes: the repair throws a chosen
 * message, and the other callbacks record which steps ran, what was closed and what the help form
 * got. The tests then compare these records with the end, pass count and code that the loop
 * returns. Boxes the loop shows itself are announced beforehand through ScriptedMessagesScope.
 */
#include <gtest/gtest.h>

#include "../support/scripted_messages_scope.h"
#include "core/startup/upgrade_loop.h"
#include "db/errors.h"

#include <QStringList>

using core::LoopEnd;
using core::LoopKind;
using core::UpgradeStep;

namespace {

const QString kNotice = QStringLiteral("YENİ ALANLAR EKLENECEK");

// A loop whose repair raises the given message until `healAfter` steps have run (never: -1).
struct FakeLoop {
    explicit FakeLoop(QString m, int heal = -1) : message(std::move(m)), healAfter(heal) { }

    QString message;
    // Counted in steps run, not in passes: with 2 the repair throws while 0 or 1 steps are
    // recorded and succeeds once there are 2.
    int healAfter = -1;
    std::vector<UpgradeStep> steps;
    QStringList closed;
    int closedAll = 0;
    QStringList helpForm;

    // The records add up over calls and are not reset here, so each case builds its own FakeLoop.
    core::LoopResult run(LoopKind kind)
    {
        core::LoopServices s;
        s.repair = [this] {
            if (healAfter < 0 || int(steps.size()) < healAfter)
                throw db::Error(message);
        };
        s.runStep = [this](UpgradeStep step) { steps.push_back(step); };
        s.closeDataset = [this](const QString& name) { closed << name; };
        s.closeAllTables = [this] { ++closedAll; };
        s.databaseErrorForm = [this](const QString& text) { helpForm << text; };
        return core::runRepairAndUpgradeLoop(kind, s);
    }
};

} // namespace

TEST(UpgradeLoop, MissingFieldsRunTheirStepUpToTheRowLimitThenShowTheCode)
{
    struct Case {
        LoopKind kind;
        QString message;
        UpgradeStep step;
        // Also the number of steps run and, where closedFirst is set, of closings, because the
        // fake error comes back unchanged on each pass.
        int passes;
        // Empty when the passes run out without a code being shown; the end is then PassesUsed
        // instead of CodeShown.
        std::optional<int> code;
        QString closedFirst;
        bool notices; // before and after each step
    };
    const std::vector<Case> cases = {
        {LoopKind::Startup, QStringLiteral("c_hrkt: Field 'CEKSENETNO' not found"), UpgradeStep::CHrkt305, 9, 6543,
         QStringLiteral("c_hrkt"), false},
        // Compared lower-cased, for equality.
        {LoopKind::Startup, QStringLiteral("C_HRKT: FIELD 'ceksenetno' NOT FOUND"), UpgradeStep::CHrkt305, 9, 6543,
         QStringLiteral("c_hrkt"), false},
        {LoopKind::Startup, QStringLiteral("uretim: Field 'FASONCU_HESAP_DVZ' not found"), UpgradeStep::Uretim309, 9,
         6548, QStringLiteral("uretim"), false},
        {LoopKind::Startup, QStringLiteral("f_tmp: Field 'GIRIS_TURU' not found"), UpgradeStep::FTmp307, 9, 6685,
         QStringLiteral("f_tmp"), false},
        {LoopKind::Startup, QStringLiteral("isyeri: Field 'E_FATURA_KULLAN' not found"), UpgradeStep::EIslemler1_309, 9,
         6887, QStringLiteral("isyeri"), true},
        {LoopKind::Startup, QStringLiteral("fatura: Field 'HESAP_PRM' not found"), UpgradeStep::HesapAlaniniGuncelle, 5,
         6667, QString(), true},
        {LoopKind::Startup, QStringLiteral("f_hrkt: Field 'HESAP_PRM' not found"), UpgradeStep::HesapPrmAlanlariniEkle,
         5, 6667, QString(), true},
        {LoopKind::Startup, QStringLiteral("s_grup: Index does not exist. Index: i_sgrup_adi."),
         UpgradeStep::NameIndexes, 5, 6667, QString(), false},
        // The chooser: at most six passes; rows 1 to 13 never show their code there.
        {LoopKind::Chooser, QStringLiteral("c_hrkt: Field 'CEKSENETNO' not found"), UpgradeStep::CHrkt305, 6,
         std::nullopt, QStringLiteral("c_hrkt"), false},
        {LoopKind::Chooser, QStringLiteral("f_tmp: Field 'GIRIS_TURU' not found"), UpgradeStep::FTmp307, 6,
         std::nullopt, QStringLiteral("f_tmp"), false},
        {LoopKind::Chooser, QStringLiteral("cari: Field 'E_ULKE' not found"), UpgradeStep::EIslemCalIsyeri1_309, 5,
         6648, QStringLiteral("cari"), true},
        {LoopKind::Chooser, QStringLiteral("isyeri: Field 'E_FATURA_KULLAN' not found"), UpgradeStep::EIslemler1_309, 5,
         6548, QStringLiteral("isyeri"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        kvtest::ScriptedMessagesScope boxes;
        // One round for each pass, in the order the boxes come. The isyeri case at startup has 9
        // passes with two notices each, so 18 notices precede the box with code 6887. For the two
        // HESAP_PRM steps only the titled notice is expected, which makes 5 notices for their 5
        // passes.
        for (int pass = 0; pass < c.passes; ++pass) {
            if (c.notices) {
                boxes->expectMessage(ui::Answer::Ok, {.title = kNotice, .icon = ui::Icon::Information});
                if (c.step != UpgradeStep::HesapAlaniniGuncelle && c.step != UpgradeStep::HesapPrmAlanlariniEkle)
                    boxes->expectMessage(ui::Answer::Ok, {.icon = ui::Icon::Information});
            }
        }
        // The code box comes once, after the notices of all passes, with the number put into the
        // text, such as "HATA KODU:6543".
        if (c.code)
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = QString(),
                 .text = QStringLiteral("HATA KODU:%1 - Güncellemeye devam etmek için; PROGRAMI KAPATIP AÇINIZ..")
                             .arg(*c.code)});
        FakeLoop loop(c.message);
        const core::LoopResult result = loop.run(c.kind);
        EXPECT_EQ(result.passes, c.passes);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.end, c.code ? LoopEnd::CodeShown : LoopEnd::PassesUsed);
        // The same step must run on every pass: 9 passes of the first case mean CHrkt305 nine
        // times, with no other step in between.
        EXPECT_EQ(loop.steps, std::vector<UpgradeStep>(std::size_t(c.passes), c.step));
        // The dataset is closed by its lower-case name once a pass, even when the message has it
        // in capitals. Cases with an empty closedFirst must close nothing.
        EXPECT_EQ(loop.closed,
                  c.closedFirst.isEmpty() ? QStringList() : QStringList(QVector<QString>(c.passes, c.closedFirst)));
        // Closing all tables is kept for errors the loop does not know; running out of passes must
        // not cause it.
        EXPECT_EQ(loop.closedAll, 0);
    }
}

TEST(UpgradeLoop, ThePassAfterTheLastStepOpensTheTablesWithoutACode)
{
    kvtest::ScriptedMessagesScope boxes;
    FakeLoop loop(QStringLiteral("stok: Field 'BIRIM2' not found"), 2);
    const core::LoopResult result = loop.run(LoopKind::Startup);
    EXPECT_EQ(result.end, LoopEnd::Opened);
    // The pass that succeeds counts too: error and step, error and step, then success makes 3
    // passes for 2 steps.
    EXPECT_EQ(result.passes, 3);
    EXPECT_FALSE(result.code);
    EXPECT_EQ(loop.steps.size(), 2u);
}

TEST(UpgradeLoop, AnyOtherErrorClosesAllTablesAndShowsTheHelpForm)
{
    // Near misses matter here: the second text differs from a known one only by its final full
    // stop, and because messages are compared for equality that is enough to make it unknown.
    for (const QString& message :
         {QStringLiteral("c_hrkt: Field 'YENI_ALAN' not found"),
          QStringLiteral("c_hrkt: Field 'CEKSENETNO' not found."),
          QStringLiteral("stok: Index does not exist. Index: i_cinsi."), QStringLiteral("disk I/O error")}) {
        SCOPED_TRACE(message.toStdString());
        kvtest::ScriptedMessagesScope boxes;
        FakeLoop loop(message);
        const core::LoopResult result = loop.run(LoopKind::Startup);
        EXPECT_EQ(result.end, LoopEnd::Aborted);
        EXPECT_EQ(result.passes, 1);
        // No step may run for an unknown error, since there is none that belongs to it; the loop
        // gives up on the first pass.
        EXPECT_TRUE(loop.steps.empty());
        EXPECT_EQ(loop.closedAll, 1);
        // The help form gets the original message together with the class of the error, parted by
        // two carriage returns.
        EXPECT_EQ(
            loop.helpForm,
            QStringList{QStringLiteral("Hata Mesajı : ") + message + QStringLiteral("\r\rHata Sınıfı : db::Error")});
    }
}

TEST(UpgradeLoop, AStepThatFailsIsNotCaughtByTheLoop)
{
    core::LoopServices s;
    // A typed error takes the place of the plain one with a written text; the step below is
    // reached only if the loop recognises it as the absent CEKSENETNO field.
    s.repair = [] { throw db::FieldNotFoundError(QStringLiteral("c_hrkt"), QStringLiteral("CEKSENETNO")); };
    s.runStep = [](UpgradeStep) { throw std::runtime_error("ALTER TABLE failed"); };
    s.closeDataset = [](const QString&) {};
    // FAIL marks the test as failed if the loop treats the step's exception like a repair error.
    s.closeAllTables = [] { FAIL() << "the step's error is not the loop's to handle"; };
    s.databaseErrorForm = [](const QString&) { FAIL() << "no help form for a failing step"; };
    EXPECT_THROW(core::runRepairAndUpgradeLoop(LoopKind::Startup, s), std::runtime_error);
}
