// The transfer between accounts: the two rows it writes in either currency, the refusals before
// anything is written, a target row refused while writing (both accounts unchanged, a retry writes
// one credit), and the screen's own steps.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "../support/screen_test_support.h"
#include "accounts/account_flags.h"
#include "accounts/account_transfer.h"
#include "accounts/forms/c_Virman_U.h"
#include "accounts/store.h"
#include "accounts_fixture.h"
#include "core/rights/rights.h"
#include "db/query.h"

namespace kvtest {
namespace {

using platform::appState;

// Holds one movement row as rows() reads it. rows() fills it by position, so the members must stay
// in the order of the SELECT columns there; a member moved alone would silently take another
// column's value.
struct Stored {
    double carino = 0;
    bool debit = false;
    double kpb = 0, doviz = 0, alis = 0;
    // symbol is DOVIZ_SIMGE, the currency written on the movement, while balanceSymbol is
    // H_PARABIRIMI, the balance it counts in. A transfer in own currency is expected to show "TL"
    // in the second.
    QString symbol, balanceSymbol, kind, document, description, hrktKodu;
    bool hesap = false;
};

// GoogleTest builds a new object for each TEST_F, so each test starts with its own company, two
// accounts and no movements.
class AccountTransferTest : public ::testing::Test, public AccountsFixture {
protected:
    // The AccountsFixture base is built first, so the currencies exist before the accounts are
    // added. Adding b last leaves cari standing on b; the transfers name their accounts by number
    // instead.
    AccountTransferTest()
    {
        a = addAccount("Ali Ticaret");
        b = addAccount("Veli Gıda");
    }

    // Builds a transfer that passes the checks, so a test changes only the part it is about. The
    // moment, 10 March 2026 at 14:30, matters to the foreign test, which places one rate before it
    // and one after it.
    accounts::AccountTransfer transfer(double amount, const QString& currency = "TL")
    {
        accounts::AccountTransfer t;
        t.amount = amount;
        t.currency = currency;
        t.date = QDate(2026, 3, 10);
        t.timeText = "14:30:00";
        t.documentNo = "V-1";
        // Each side's description names the other side. The contact part is empty here, which is
        // why the stored text "Virman: Veli Gıda " ends in a space.
        t.source = {a, "Ali Ticaret", "", "H1", "Ö1", "İ1", accounts::transferDescriptionOf("Veli Gıda", "")};
        t.target = {b, "Veli Gıda", "", "H2", "Ö2", "İ2", accounts::transferDescriptionOf("Ali Ticaret", "")};
        return t;
    }

    // Reads the movements with a separate query on the company database, so the result covers both
    // accounts and does not depend on where the c_hrkt view stands.
    std::vector<Stored> rows()
    {
        // Ordering by the movement number gives the order of writing, which lets the tests take
        // row 0 as the source and row 1 as the target.
        db::Query q(program.companyDatabase(),
                    "SELECT CARINO, TUTAR_TUR, KPB_TUTAR, DOVIZ_TUTAR, DVZ_ALIS, DOVIZ_SIMGE, H_PARABIRIMI, ISL_TUR, "
                    "EVRAKNO, ACIKLAMA, HRKT_KODU, HESAP FROM c_hrkt ORDER BY AUTO_CHAREKETNO");
        q.open();
        std::vector<Stored> result;
        for (; !q.eof(); q.next())
            result.push_back({q.field(0).asFloat(), q.field(1).asBoolean(), q.field(2).asFloat(), q.field(3).asFloat(),
                              q.field(4).asFloat(), q.field(5).asString(), q.field(6).asString(), q.field(7).asString(),
                              q.field(8).asString(), q.field(9).asString(), q.field(10).asString(),
                              q.field(11).asBoolean()});
        return result;
    }

    double a = 0, b = 0;
};

TEST_F(AccountTransferTest, OwnCurrencyCreditsTheSourceAndDebitsTheTarget)
{
    ASSERT_TRUE(accounts::writeAccountTransfer(data(), transfer(1000)));
    const std::vector<Stored> written = rows();
    // This has to be an ASSERT: the lines below index both rows, and going on with fewer would
    // read past the end of the vector.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].carino, a);
    EXPECT_FALSE(written[0].debit);
    EXPECT_EQ(written[1].carino, b);
    EXPECT_TRUE(written[1].debit);
    // Both rows carry the same positive 1000; only the debit flag tells the directions apart.
    // HESAP is false because the amount counts in the own-currency balance.
    for (const Stored& r : written) {
        EXPECT_DOUBLE_EQ(r.kpb, 1000);
        EXPECT_FALSE(r.hesap);
        EXPECT_EQ(r.balanceSymbol, "TL");
        EXPECT_EQ(r.kind, "Virman");
        EXPECT_EQ(r.document, "V-1");
    }
    EXPECT_EQ(written[0].description, "Virman: Veli Gıda ");
    EXPECT_EQ(written[0].hrktKodu, "H1");
    EXPECT_EQ(written[1].hrktKodu, "H2");
    EXPECT_DOUBLE_EQ(balanceRow(a, "TL").hareketAlacak, 1000);
    EXPECT_DOUBLE_EQ(balanceRow(b, "TL").hareketBorc, 1000);
}

TEST_F(AccountTransferTest, AForeignTransferTakesTheRatesOfItsMoment)
{
    // At 14:30 the 09:00 rate is the latest one already in force, so its buying rate 35 applies
    // and the own amount is 100 * 35 = 3500. Taking the day's last rate would give 5000.
    addRate("USD", QDate(2026, 3, 10), QTime(9, 0), 35, 36);
    addRate("USD", QDate(2026, 3, 10), QTime(15, 0), 50, 51); // after the transfer's time
    ASSERT_TRUE(accounts::writeAccountTransfer(data(), transfer(100, "USD")));
    const std::vector<Stored> written = rows();
    ASSERT_EQ(written.size(), 2u);
    for (const Stored& r : written) {
        EXPECT_EQ(r.symbol, "USD");
        EXPECT_TRUE(r.hesap);
        EXPECT_DOUBLE_EQ(r.doviz, 100);
        EXPECT_DOUBLE_EQ(r.alis, 35);
        EXPECT_DOUBLE_EQ(r.kpb, 3500);
    }
    // The USD balances move by the 100 foreign units, not by the 3500 of own currency.
    EXPECT_DOUBLE_EQ(balanceRow(a, "USD").hareketAlacak, 100);
    EXPECT_DOUBLE_EQ(balanceRow(b, "USD").hareketBorc, 100);
}

// Every refusal is told before a row is written.
TEST_F(AccountTransferTest, RefusalsBeforeAnythingIsWritten)
{
    // One refusal: a change that spoils an otherwise valid transfer, and the box that must tell of
    // it. mayAdd is false only where the missing right itself is the cause.
    struct Case {
        const char* what;
        std::function<void(accounts::AccountTransfer&)> change;
        QString title;
        QString text;
        bool mayAdd = true;
    };
    const std::vector<Case> cases = {
        {"amount 0", [](auto& t) { t.amount = 0; }, "Uyarı",
         "Lütfen, Virman Yapmak İstediğiniz İşlem Tutarını Giriniz.."},
        {"no currency", [](auto& t) { t.currency.clear(); }, "Uyarı", "Lütfen, Parabirimini seçiniz.."},
        {"unknown currency", [](auto& t) { t.currency = "GBP"; }, "Uyarı",
         "Lütfen, Programda Olan Bir Parabirimi seçiniz.."},
        {"no source", [](auto& t) { t.source.accountNo = 0; }, "Uyarı",
         "Lütfen, Öncelikle Çıkış Yapılacak (Alacaklandırılacak) Cari Hesabını Seçiniz.."},
        {"no target", [](auto& t) { t.target.accountNo = 0; }, "Uyarı",
         "Lütfen, Giriş Yapılacak (Borçlandırılacak) Cari Hesabını Seçiniz.."},
        {"no right", [](auto&) {}, "YETKİNİZ YOK", "Cari Hareket Ekleme Yetkiniz Bulunmuyor.", false},
        {"bond without number",
         [](auto& t) {
             // A bond needs a document number, and transfer() fills in "V-1", so the kind alone
             // would not bring the refusal.
             t.kind = "Senet";
             t.documentNo.clear();
         },
         "Uyarı", "Çek - Senet Kayıtlarında \"Evrak Numarası\" Alanı Doldurulmalıdır ! "},
        {"bad time", [](auto& t) { t.timeText = "25:99:00"; }, "Uyarı", "'25:99:00' geçerli bir saat değil."},
        {"target gone", [](auto& t) { t.target.accountNo = 9999; }, "Uyarı",
         "Seçilen cari hesaplardan biri artık kayıtlı değil; virman yapılmadı."},
    };
    // The cases share one company, so a row written by one of them would also fail the empty check
    // of those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        accounts::AccountTransfer t = transfer(1000);
        c.change(t);
        // Only the right "CH_E" can be denied; other rights are granted, so no other missing right
        // can be the cause. The scope ends with each pass of the loop.
        core::RightsScope rights([&c](const QString& right) { return right != "CH_E" || c.mayAdd; });
        // The answer has to be scripted before the call, because the box is shown while
        // writeAccountTransfer runs.
        boxes->expectMessage(ui::Answer::Ok, {.title = c.title, .text = c.text});
        EXPECT_FALSE(accounts::writeAccountTransfer(data(), t));
        EXPECT_TRUE(rows().empty());
    }
}

// The target row refused by the movement rules while writing: neither account changes, and once the
// cause is gone a retry writes exactly one credit and one debit.
TEST_F(AccountTransferTest, ARefusedTargetLeavesBothAccountsUnchangedAndARetryWritesOnce)
{
    // Counts the questions for "CH_E" while refuseSecondInsert is true. The first two are granted
    // and the third is refused; once the flag is false, the && stops before the increment and the
    // right is granted.
    int asked = 0;
    bool refuseSecondInsert = true;
    core::RightsScope rights([&](const QString& right) {
        if (right != "CH_E")
            return true;
        // The completion's check, the source's insert, then the target's insert.
        return !(refuseSecondInsert && ++asked == 3);
    });
    // Two boxes come in this order: the refusal by the movement's own rules, then the transfer's
    // message that neither row was kept.
    boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!"});
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = "Uyarı",
         .text = "Cariler arası virman tamamlanamadı; alacak ve borç hareketlerinden hiçbiri kaydedilmedi."});
    EXPECT_FALSE(accounts::writeAccountTransfer(data(), transfer(1000)));
    // Exactly three questions show that the refusal fell on the target's insert and that no
    // further insert was tried after it.
    EXPECT_EQ(asked, 3);
    // The source row had already passed its insert when the target was refused, so an empty table
    // means that row was taken back too, along with its effect on the balance.
    EXPECT_TRUE(rows().empty());
    EXPECT_DOUBLE_EQ(balanceRow(a, "TL").hareketAlacak, 0);
    EXPECT_DOUBLE_EQ(balanceRow(b, "TL").hareketBorc, 0);
    // The view must not be left in the middle of the refused insert, as the retry below appends
    // through it again.
    EXPECT_EQ(c_hrkt().state(), db::DataSetState::Browse);

    refuseSecondInsert = false;
    // The same rights scope is still in force, but with the flag cleared it grants the right. The
    // sums of 1000, not 2000, show that nothing remained of the first try.
    ASSERT_TRUE(accounts::writeAccountTransfer(data(), transfer(1000)));
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_DOUBLE_EQ(balanceRow(a, "TL").hareketAlacak, 1000);
    EXPECT_DOUBLE_EQ(balanceRow(b, "TL").hareketBorc, 1000);
}

TEST_F(AccountTransferTest, NegativeAmountsAndQuotesInTheDocumentNumberPass)
{
    // Zero is refused, but a negative amount is accepted: the sign is stored as given on both rows
    // and the sides are not swapped.
    accounts::AccountTransfer t = transfer(-50);
    // The quote and the dashes would break a statement put together from text; they must come back
    // unchanged as plain data.
    t.documentNo = "V'1; --";
    ASSERT_TRUE(accounts::writeAccountTransfer(data(), t));
    const std::vector<Stored> written = rows();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_DOUBLE_EQ(written[0].kpb, -50);
    EXPECT_FALSE(written[0].debit);
    EXPECT_DOUBLE_EQ(written[1].kpb, -50);
    EXPECT_EQ(written[1].document, "V'1; --");
}

// The screen: the descriptions each choice fills, the same-account question and the done box.
TEST_F(AccountTransferTest, TheScreenFillsDescriptionsAsksForTheSameAccountAndReports)
{
    Tc_Virman_F screen(data());
    showActive(screen);
    EXPECT_EQ(screen.currencyCombo()->currentText(), "TL");
    EXPECT_EQ(screen.dateEdit()->date(), QDate::currentDate());
    EXPECT_EQ(screen.kindCombo()->currentText(), "Virman");

    // No account is chosen yet either, but the box speaks of the amount, so the amount is checked
    // before the accounts.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı", .text = "Lütfen, Virman Yapmak İstediğiniz İşlem Tutarını Giriniz.."});
    screen.complete();

    // The flag true chooses the source side. The choice fills the description of the opposite
    // side, so the source's own description stays empty until a target is taken.
    screen.takeAccount(true, a, "Ali Ticaret", "Ali Kaya");
    EXPECT_EQ(screen.targetSide().aciklama->text(), "Virman: Ali Ticaret Ali Kaya");
    EXPECT_TRUE(screen.sourceSide().aciklama->text().isEmpty());
    // A text typed by the user must survive the next choice: taking the target would otherwise
    // fill this field.
    screen.sourceSide().aciklama->setText("Kendi açıklamam");
    screen.takeAccount(false, a, "Ali Ticaret", "Ali Kaya");
    EXPECT_EQ(screen.sourceSide().aciklama->text(), "Kendi açıklamam");
    screen.amountEdit()->setText("250");

    // Both sides now hold the same account, which is asked about rather than refused. Answering No
    // writes nothing and keeps the screen open with its entries.
    boxes->expectMessage(ui::Answer::No,
                         {.title = "Uyarı", .icon = ui::Icon::Warning, .buttons = ui::Buttons::YesNoCancel});
    screen.complete();
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(screen.isVisible());

    // One complete() shows both boxes, the question and then the report, so both are scripted
    // beforehand.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Uyarı"});
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Cariler Arası Virman Tamamlandı",
                          .text = "Ali Ticaret Ali Kaya\r250 TL Alacaklandırıldı.\r"
                                  "----------------------------\rAli Ticaret Ali Kaya\r250 TL Borçlandırıldı."});
    screen.complete();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Accepted) << "the transfer hands back that it was written";
    const std::vector<Stored> written = rows();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].carino, a);
    EXPECT_EQ(written[1].carino, a);
    // The account is credited 250 and debited 250, so its balance ends at 0 although two rows were
    // written.
    EXPECT_DOUBLE_EQ(balanceRow(a, "TL").toplamBakiye, 0);
}

} // namespace
} // namespace kvtest
