// The rules of a stock movement post: what each step refuses, rights and the origin guard,
// defaults, counter-values and the rates of a movement.

#include <QDate>
#include <QTime>
#include <cmath>
#include <functional>

#include "core/rule_context.h"
#include "db/errors.h"
#include "platform/app_state.h"
#include "platform/scoped_value.h"
#include "stock/counter_value.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"
#include "stock_test_support.h"

namespace kvtest {
namespace {

using platform::appState;

// Adds nothing to the base fixture; it gives the posting tests a common name, and the last test of
// this file uses it as well.
class MovementPosting : public StockTest { };

// An insert starts with defaults that would pass, so each case spoils just the fields it is about
// and the message can be tied to one rule.
TEST_F(MovementPosting, EachStepOfThePostRefusesWithItsMessageAndWritesNothing)
{
    // USD exists as a currency but has no rates: the checks ask whether the symbol is known, not
    // whether it has a rate.
    addCurrency("USD");
    const double card = makeCard("Vida");
    struct Case {
        const char* what;
        std::function<void(db::Table&)> set;
        QString message;
    };
    const std::vector<Case> cases = {
        {"foreign price, no symbol",
         [](db::Table& t) {
             // ISLEM false makes the foreign price lead. Then a price other than zero needs a
             // symbol that exists.
             t.fieldByName("ISLEM").setAsBoolean(false);
             t.fieldByName("DVZ_FIYATI").setAsFloat(5);
         },
         "Döviz Simgesini Girmediniz! "},
        {"foreign price, unknown symbol",
         [](db::Table& t) {
             t.fieldByName("DVZ_SIMGESI").setAsString("XYZ");
             t.fieldByName("ISLEM").setAsBoolean(false);
             t.fieldByName("DVZ_FIYATI").setAsFloat(5);
         },
         "Belirttiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! "},
        {"held in foreign, no symbol", [](db::Table& t) { t.fieldByName("HESAP").setAsBoolean(true); },
         "Tutarın Döviz Hesabına İşlenebilmesi İçin Döviz Simgesini Giriniz! "},
        {"held in foreign, unknown symbol",
         [](db::Table& t) {
             // Lower case on purpose: usd doesn't match the stored USD and counts as unknown.
             t.fieldByName("DVZ_SIMGESI").setAsString("usd");
             t.fieldByName("HESAP").setAsBoolean(true);
         },
         "Tutarın Döviz Hesabına İşlenebilmesi İçin,\rDöviz Kayıtlarınızda Varolan Bir Döviz Simgesi Seçiniz! "},
        {"no kind", [](db::Table& t) { t.fieldByName("ISL_TUR").clear(); }, "Hareketin İşlem Türünü Girmediniz! "},
        {"no date", [](db::Table& t) { t.fieldByName("ISL_TRH").clear(); }, "Hareketin İşlem Tarihini Girmediniz! "},
        {"no time", [](db::Table& t) { t.fieldByName("ISL_SAAT").clear(); }, "Hareketin İşlem Saatini Girmediniz! "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Repeated for each case, so that every insert belongs to the card whatever the previous
        // case did to the position.
        standOn(card);
        db::Table& t = data().s_hrkt();
        t.insert();
        c.set(t);
        boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = c.message, .icon = ui::Icon::Warning});
        EXPECT_THROW(t.post(), db::Abort);
        // A refused post leaves the row in insert mode with its values, so the user can correct
        // it. The test must therefore cancel before going on.
        EXPECT_EQ(t.state(), db::DataSetState::Insert);
        t.cancel();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt"), 0);
        // The balances are checked as well, since a refusal after they had been updated would
        // leave a variant row without its movement.
        EXPECT_EQ(balanceRowCount(card), 0);
    }
    // A zero foreign price without a symbol passes.
    post(card, {.miktar = 2});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt"), 1);
}

// Covers three guards in turn: the user's rights, the origin of the row and the confirmation of a
// delete. A refusal always arrives as a message followed by db::Abort.
TEST_F(MovementPosting, RightsAndTheOriginGuardRefuseWithTheirMessages)
{
    const double card = makeCard("Somun");
    // One row is posted while nothing is restricted, so that the edit and delete guards have
    // something to refuse.
    const qint64 key = post(card, {.miktar = 3});
    db::Table& t = data().s_hrkt();

    stock::setRightCheck([](stock::StockRight r) { return r != stock::StockRight::AddMovement; });
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = "YETKİNİZ YOK!", .text = "Stok Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz."});
    EXPECT_THROW(t.insert(), db::Abort);
    {
        // The permit holds for inserts and for the length of the block, while the right check
        // stays in place.
        db::WritePermit documentInsert(t, db::Write::Insert);
        t.insert(); // a document posting inserts without the add right
        t.cancel();
    }
    // Each new check replaces the one before, so one right at a time is missing and the message
    // belongs to that right.
    stock::setRightCheck([](stock::StockRight r) { return r != stock::StockRight::EditMovement; });
    boxes->expectMessage(ui::Answer::Ok, {.text = "Stok Hareketi Düzenleme İşlemi İçin Yetkilendirilmemişsiniz."});
    EXPECT_THROW(t.edit(), db::Abort);
    stock::setRightCheck([](stock::StockRight r) { return r != stock::StockRight::DeleteMovement; });
    boxes->expectMessage(ui::Answer::Ok, {.text = "Stok Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz."});
    EXPECT_THROW(t.remove(), db::Abort);
    // An empty check lifts the last restriction, so the refusals below can't come from the rights.
    stock::setRightCheck({});

    // A row written by a document is read-only while the movement form is showing.
    db::Query mark(database(), "UPDATE s_hrkt SET ISLENDIGI_YER = 'Ü' WHERE AUTO_STOKHAREKETNO = ?");
    // The origin mark is written by SQL, past the posting rules; the refresh then brings it into
    // the open table, where the guard reads it.
    mark.addBindValue(key);
    mark.exec();
    t.refresh();
    {
        // The flag holds until the end of the block. The same edit is refused inside it and passes
        // right after it, which shows that the guard depends on the form being open.
        const platform::ScopedValue form(stock::ruleContext().movementForm, true);
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = "Bilgi",
                              .text = "Bu Hareket Üretimden İşlenmiştir.\r\rVerilerde Tutarsızlık "
                                      "Olmaması İçin Düzenleme ve \rSilme İşleminizi Üretim "
                                      "Bölümünden Yapmalısınız.",
                              .icon = ui::Icon::Information});
        EXPECT_THROW(t.edit(), db::Abort);
    }
    // Without the form the document edits its row freely; a delete asks for confirmation.
    t.edit();
    t.cancel();
    // Answering No aborts the delete like a refusal and keeps the row; the Yes that follows
    // removes it.
    boxes->expectMessage(ui::Answer::No, {.title = "Onayla", .text = "Kaydı Silmek İstediğinizden Emin Misiniz?"});
    EXPECT_THROW(t.remove(), db::Abort);
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"});
    t.remove();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt"), 0);
    // Deleting the entry of 3 takes it out of the card again, back to 0.
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), 0);
}

// Follows one row from insert to post: what is filled at the start, what is worked out while
// typing and what is added by the post.
TEST_F(MovementPosting, DefaultsCardCopiesAmountsAndTheCodeCounter)
{
    const double card = makeCard("Pul");
    // Next number 7, filled up to three digits and prefixed with SH, gives SH007. The prepared
    // code is stored beside the number, so both have to be set to match.
    db::Query settings(database(),
                       "UPDATE i_ayar SET SH_KODUNUOTOMATIKVER = 1, SH_VERILMEYEHAZIRNO = 7, "
                       "SH_BASAMAGATAMAMLA = 3, SH_BASAEKLE = 'SH', SH_VERILECEKKOD = 'SH007'");
    settings.exec();
    // The settings were changed by SQL; without the refresh the open table would still hold the
    // old ones.
    data().i_ayar().refresh();
    // The name set here has to reappear in ALPHA1 after the post.
    appState().setValue(core::kullanici_adi, QStringLiteral("ayse"));
    standOn(card);
    db::Table& t = data().s_hrkt();
    t.insert();
    EXPECT_TRUE(t.fieldByName("TUTAR_TUR").asBoolean());
    EXPECT_EQ(t.fieldByName("ISL_TUR").asString(), "Nakit");
    EXPECT_EQ(t.fieldByName("MIKTAR").asFloat(), 1.0);
    EXPECT_EQ(t.fieldByName("BIRIM").asString(), "Adet");
    EXPECT_EQ(t.fieldByName("HRKT_KODU").asString(), "SH007");
    // The rest of the start is stored filled, as the quantity's handler leaves it with no price.
    for (const char* name : {"KPB_TUTARI", "DVZ_TUTARI", "BIRIM2_MIKTARI", "DVZ_ALIS", "DVZ_SATIS"}) {
        EXPECT_FALSE(t.fieldByName(name).isNull()) << name;
        EXPECT_EQ(t.fieldByName(name).asFloat(), 0.0) << name;
    }
    EXPECT_TRUE(t.fieldByName("ISLEM").asBoolean());
    for (const char* name : {"HESAP", "LOGICAL1"}) {
        EXPECT_FALSE(t.fieldByName(name).isNull()) << name;
        EXPECT_FALSE(t.fieldByName(name).asBoolean()) << name;
    }
    t.fieldByName("MIKTAR").setAsFloat(4);
    t.fieldByName("KPB_FIYATI").setAsFloat(2.5);
    // 4 x 2.5 = 10 stands in the row before the post, so the amount follows the fields as they
    // change.
    EXPECT_EQ(t.fieldByName("KPB_TUTARI").asFloat(), 10.0);
    t.post();
    EXPECT_EQ(t.fieldByName("STOKCINSI").asString(), "Pul");
    EXPECT_EQ(t.fieldByName("ALPHA1").asString(), "ayse");
    EXPECT_EQ(t.fieldByName("H_TUTARI").asFloat(), 10.0);
    // The counter moves from 7 to 8 when the row is saved, and the next code is prepared as SH008,
    // in the database and in the open settings alike.
    EXPECT_EQ(scalar("SELECT SH_VERILMEYEHAZIRNO FROM i_ayar"), 8);
    EXPECT_EQ(data().i_ayar().fieldByName("SH_VERILECEKKOD").asString(), "SH008");
    {
        // With the branch transfer flag set, a post must leave the counter alone, or imported rows
        // would use up codes of this database.
        const platform::ScopedValue branchImport(core::ruleContext().branchTransfer, true);
        post(card, {});
    }
    EXPECT_EQ(scalar("SELECT SH_VERILMEYEHAZIRNO FROM i_ayar"), 8) << "a branch import advances no counter";
}

// Emptied fields are filled on every post, not only on the posts of document writers: a blank
// direction is stored as out (never counted as an entry), a blank ISLEM keeps the own price.
TEST_F(MovementPosting, EmptiedFieldsAreFilledOnEveryPost)
{
    // No currency is involved, so the amounts below rest on the own price alone.
    const double card = makeCard("Somun");
    standOn(card);
    db::Table& t = data().s_hrkt();
    t.insert();
    t.fieldByName("MIKTAR").setAsFloat(3);
    t.fieldByName("KPB_FIYATI").setAsFloat(10);
    // Clears values the insert had filled, to show that the post fills them again by itself.
    for (const char* name : {"TUTAR_TUR", "ISLEM", "HESAP"})
        t.fieldByName(name).clear();
    t.post();
    EXPECT_EQ(scalar("SELECT TUTAR_TUR FROM s_hrkt"), 1.0);
    EXPECT_EQ(scalar("SELECT ISLEM FROM s_hrkt"), 1.0);
    EXPECT_EQ(scalar("SELECT HESAP FROM s_hrkt"), 0.0);
    EXPECT_EQ(scalar("SELECT KPB_FIYATI FROM s_hrkt"), 10.0) << "the own price leads";
    // 3 x 10 = 30: emptying ISLEM must not let the blank foreign price take over and turn the own
    // price into 0.
    EXPECT_EQ(scalar("SELECT KPB_TUTARI FROM s_hrkt"), 30.0);
    // Shows the effect on stock of a blank direction: the 3 pieces are booked as out, and the
    // entries stay at 0.
    EXPECT_EQ(cardValue(card, "HRKT_CIKAN"), 3.0);
    EXPECT_EQ(cardValue(card, "HRKT_GIREN"), 0.0);
}

// Tests the bare calculation that fills the price which does not lead, without a table.
TEST(CounterValue, BothWaysAndWithZeroRates)
{
    using stock::CounterValueInput;
    // The flag tells which price gets written: true for the foreign one, when the own price leads,
    // false for the own one.
    struct Case {
        CounterValueInput in;
        bool foreign;
        double price;
    };
    // An own price is divided by the selling rate, 100 / 2.5 = 40; a foreign price is multiplied
    // by the buying rate, 10 x 2 = 20. The two rates differ, so a mix-up would show. A missing
    // rate, currency or price gives 0, which is still written.
    const Case cases[] = {
        {{.ownPriceLeads = true, .kpbFiyati = 100, .knownCurrency = true, .dvzAlis = 2, .dvzSatis = 2.5}, true, 40},
        {{.ownPriceLeads = true, .kpbFiyati = 100, .knownCurrency = true, .dvzAlis = 2, .dvzSatis = 0}, true, 0},
        {{.ownPriceLeads = true, .kpbFiyati = 100, .knownCurrency = false, .dvzAlis = 2, .dvzSatis = 2.5}, true, 0},
        {{.ownPriceLeads = true, .kpbFiyati = std::nullopt, .knownCurrency = true, .dvzSatis = 2.5}, true, 0},
        {{.ownPriceLeads = false, .dvzFiyati = 10, .knownCurrency = true, .dvzAlis = 2, .dvzSatis = 3}, false, 20},
        {{.ownPriceLeads = false, .dvzFiyati = 10, .knownCurrency = true, .dvzAlis = 0, .dvzSatis = 3}, false, 0},
        {{.ownPriceLeads = false, .dvzFiyati = 10, .knownCurrency = false, .dvzAlis = 2}, false, 0},
    };
    for (const Case& c : cases) {
        const stock::CounterValue v = stock::counterValue(c.in);
        EXPECT_EQ(v.writesForeign, c.foreign);
        EXPECT_DOUBLE_EQ(v.price, c.price);
    }
}

// Fixture with two currencies that each have one rate row at 9:00 of the same day. The tests work
// later that day, or the day before to find no rate.
class MovementRates : public StockTest {
protected:
    void SetUp() override
    {
        addCurrency("USD");
        addCurrency("EUR");
        // Buying and selling differ within a currency and between the two, so each number read
        // back points to one rate.
        addRate("USD", day, QTime(9, 0), 30, 31);
        addRate("EUR", day, QTime(9, 0), 40, 42);
    }
    QDate day{2026, 3, 2};
};

TEST_F(MovementRates, CounterValuesFollowTheRatesOfTheMomentBothWays)
{
    const double card = makeCard("Kablo");
    standOn(card);
    db::Table& t = data().s_hrkt();
    t.insert();
    // Date and time come before the symbol, because setting the symbol looks up the rates for the
    // moment the row holds then.
    t.fieldByName("ISL_TRH").setAsDate(day);
    t.fieldByName("ISL_SAAT").setAsTime(QTime(10, 0));
    t.fieldByName("KPB_FIYATI").setAsFloat(62);
    t.fieldByName("DVZ_SIMGESI").setAsString("USD");
    EXPECT_EQ(t.fieldByName("DVZ_ALIS").asFloat(), 30);
    EXPECT_EQ(t.fieldByName("DVZ_SATIS").asFloat(), 31);
    // The own price leads by default: 62 / 31 = 2.
    EXPECT_DOUBLE_EQ(t.fieldByName("DVZ_FIYATI").asFloat(), 2.0);
    // Foreign price leads: own price = foreign price x buying rate.
    t.fieldByName("ISLEM").setAsBoolean(false);
    // The foreign price now leads, so the stored own price of 62 gives way to 3 x 30 = 90.
    t.fieldByName("DVZ_FIYATI").setAsFloat(3);
    t.post();
    EXPECT_DOUBLE_EQ(t.fieldByName("KPB_FIYATI").asFloat(), 90.0);
    // Before any rate row of the moment: both rates 0, counter-value 0, no error.
    t.edit();
    t.fieldByName("ISL_TRH").setAsDate(day.addDays(-1));
    // The symbol has to change for a new lookup, as a stored rate outlives a mere change of date.
    // On the day before there is no rate for EUR, so the own price becomes 3 x 0 = 0.
    t.fieldByName("DVZ_SIMGESI").setAsString("EUR");
    EXPECT_EQ(t.fieldByName("DVZ_ALIS").asFloat(), 0);
    EXPECT_EQ(t.fieldByName("DVZ_SATIS").asFloat(), 0);
    EXPECT_EQ(t.fieldByName("KPB_FIYATI").asFloat(), 0);
    t.cancel();
}

// A saved movement keeps the rates it was made with, so its value doesn't move when the rate table
// is extended later.
TEST_F(MovementRates, StoredRatesComeBackWithTheSymbolAndSurviveADateChange)
{
    const double card = makeCard("Boru");
    standOn(card);
    db::Table& t = data().s_hrkt();
    t.insert();
    t.fieldByName("ISL_TRH").setAsDate(day);
    t.fieldByName("ISL_SAAT").setAsTime(QTime(10, 0));
    t.fieldByName("DVZ_SIMGESI").setAsString("USD");
    t.fieldByName("KPB_FIYATI").setAsFloat(31);
    t.post();
    // The rate table changes later; the movement keeps its own rates.
    addRate("USD", day, QTime(9, 30), 50, 51);

    // At 11:00 a fresh lookup would find the later row with 51. That 31 remains proves that none
    // took place.
    t.edit();
    t.fieldByName("ISL_SAAT").setAsTime(QTime(11, 0));
    EXPECT_EQ(t.fieldByName("DVZ_SATIS").asFloat(), 31) << "a time change keeps the stored rates";
    // Another symbol does cause a lookup, here EUR with 42.
    t.fieldByName("DVZ_SIMGESI").setAsString("EUR");
    EXPECT_EQ(t.fieldByName("DVZ_SATIS").asFloat(), 42);
    // Going back to USD must restore the stored 30 and 31, not the 50 and 51 of the newer row. The
    // own price of 31 then gives 31 / 31 = 1.
    t.fieldByName("DVZ_SIMGESI").setAsString("USD");
    EXPECT_EQ(t.fieldByName("DVZ_ALIS").asFloat(), 30) << "the symbol the edit began with brings its rates back";
    EXPECT_EQ(t.fieldByName("DVZ_SATIS").asFloat(), 31);
    EXPECT_DOUBLE_EQ(t.fieldByName("DVZ_FIYATI").asFloat(), 1.0);

    // A rate typed on the movement form survives a later change of the date.
    {
        const platform::ScopedValue form(stock::ruleContext().movementForm, true);
        // The typed rate recomputes the price, 31 / 62 = 0.5, and both stay when the date moves on
        // a day.
        t.fieldByName("DVZ_SATIS").setAsFloat(62);
        t.fieldByName("ISL_TRH").setAsDate(day.addDays(1));
        EXPECT_EQ(t.fieldByName("DVZ_SATIS").asFloat(), 62);
        EXPECT_DOUBLE_EQ(t.fieldByName("DVZ_FIYATI").asFloat(), 0.5);
    }
    t.cancel();
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

// The view filters on the date range held in the shared rule context, so the range has to be set
// before the filter is switched on.
TEST_F(MovementPosting, TheBranchTransferViewLetsThroughItsDateRangeOnly)
{
    const double card = makeCard("Kalem");
    // One row before the range, one inside it and one on its last day.
    for (int day : {1, 5, 9}) {
        standOn(card);
        db::Table& t = data().s_hrkt();
        t.insert();
        t.fieldByName("ISL_TRH").setAsDate(QDate(2026, 1, day));
        t.post();
    }
    db::Table& view = data().s_hrkt_wtransfer();
    // The view may not be open yet, so it is connected to the test database when needed.
    if (!view.isActive()) {
        view.setDatabase(database());
        view.open();
    }
    // The three values are put in place together and stay until the test ends, so switching the
    // filter off below is the one thing that changes.
    const platform::ScopedValue screen(core::ruleContext().branchTransfer, true);
    const platform::ScopedValue from(core::ruleContext().transferFrom, QDate(2026, 1, 2));
    const platform::ScopedValue to(core::ruleContext().transferTo, QDate(2026, 1, 9));
    view.setFiltered(true);
    // 5 and 9 January pass: the upper bound belongs to the range, and 1 January lies before the
    // lower one.
    EXPECT_EQ(view.recordCount(), 2);
    view.setFiltered(false);
    // With the filter off all three rows are back, although the range is still set.
    EXPECT_EQ(view.recordCount(), 3);
}

} // namespace
} // namespace kvtest
