// The movement form's price derivations, rights, price picks and rates, and the stock transfer:
// its checks in order, the two rows it writes and the rollback when either row fails.

#include <QDate>
#include <QTime>
#include <cmath>
#include <functional>

#include "db/errors.h"
#include "platform/app_state.h"
#include "stock/movement_entry.h"
#include "stock/stock_state.h"
#include "stock/transfer.h"
#include "stock_test_support.h"

namespace kvtest {
namespace {

using stock::TypedPrice;

// These functions work on plain values, so the table runs without the database fixture. An empty
// result means the other price must be left alone, whereas 0 means it is to be overwritten with
// zero; the cases keep the two apart.
TEST(MovementEntryPrices, TypedPricesAndRadioClicksAsATable)
{
    // Goes through the same text reader for every case, so the table covers the parsing of a
    // half-typed number along with the arithmetic.
    const auto typed = [](const char* text) { return stock::readTypedPrice(QString::fromUtf8(text)); };
    struct Case {
        const char* what;
        std::optional<double> actual;
        std::optional<double> expected;
    };
    // Traced: 93 / 31 = 3 and 15,5 / 31 = 0.5 divide by the selling rate, 2 x 30 = 60 multiplies
    // by the buying rate. A zero selling rate yields 0 instead of a division by zero, and an
    // unknown currency counts as having no rate.
    const std::vector<Case> cases = {
        // own price typed: foreign = own / selling rate
        {"own 100, known, selling 31", stock::foreignFromTypedOwn(typed("93"), true, 31), 3.0},
        {"own 100, selling 0", stock::foreignFromTypedOwn(typed("100"), true, 0), 0.0},
        {"own 100, unknown currency", stock::foreignFromTypedOwn(typed("100"), false, 31), 0.0},
        {"own empty", stock::foreignFromTypedOwn(typed(""), true, 31), 0.0},
        {"own lone minus: no value yet", stock::foreignFromTypedOwn(typed("-"), true, 31), std::nullopt},
        {"own lone comma: no value yet", stock::foreignFromTypedOwn(typed(","), true, 31), std::nullopt},
        {"own with decimal comma", stock::foreignFromTypedOwn(typed("15,5"), true, 31), 0.5},
        // foreign price typed: own = foreign x buying rate
        {"foreign 2, buying 30", stock::ownFromTypedForeign(typed("2"), true, 30), 60.0},
        {"foreign 2, buying 0", stock::ownFromTypedForeign(typed("2"), true, 0), 0.0},
        {"foreign 2, unknown currency", stock::ownFromTypedForeign(typed("2"), false, 30), 0.0},
        {"foreign empty", stock::ownFromTypedForeign(typed(""), true, 30), 0.0},
        {"foreign lone minus", stock::ownFromTypedForeign(typed("-"), true, 30), std::nullopt},
        {"foreign lone comma", stock::ownFromTypedForeign(typed(","), true, 30), std::nullopt},
        // radio: entered in foreign -> x buying rate; entered in own -> x selling rate
        {"radio Dvz", stock::ownAfterRadio(false, 2.0, true, 30, 31), 60.0},
        {"radio Kpb", stock::ownAfterRadio(true, 2.0, true, 30, 31), 62.0},
        {"radio Dvz, blank foreign", stock::ownAfterRadio(false, std::nullopt, true, 30, 31), 0.0},
        {"radio Kpb, blank foreign: unchanged", stock::ownAfterRadio(true, std::nullopt, true, 30, 31), std::nullopt},
        {"radio Dvz, unknown currency", stock::ownAfterRadio(false, 2.0, false, 30, 31), 0.0},
        {"radio Kpb, unknown currency: unchanged", stock::ownAfterRadio(true, 2.0, false, 30, 31), std::nullopt},
        {"radio Kpb, zero rates", stock::ownAfterRadio(true, 2.0, true, 0, 0), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Presence is asserted first because reading an empty optional is undefined; a mismatch
        // ends the test before the values are compared.
        ASSERT_EQ(c.actual.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_NEAR(*c.actual, *c.expected, 1e-9);
        }
    }
    // A minus followed by a comma is still no number, so it ranks with the lone signs; a blank
    // counts as an empty field, which sets the other price to zero.
    EXPECT_EQ(typed("-,").kind, TypedPrice::Unfinished);
    EXPECT_EQ(typed(" ").kind, TypedPrice::Empty);
    // The flag stands for a foreign price being wanted: false offers the KPB_ fields, true the
    // DOVIZ_ fields, and neither offers the other's.
    EXPECT_TRUE(stock::cardPriceOffered("KPB_ALIS", false));
    EXPECT_FALSE(stock::cardPriceOffered("KPB_ALIS", true));
    EXPECT_TRUE(stock::cardPriceOffered("DOVIZ_SATIS_3", true));
    EXPECT_FALSE(stock::cardPriceOffered("DOVIZ_SATIS_3", false));
    EXPECT_EQ(stock::accountLinkText("Kaya Ltd.", "Ali", "Kaya"), "Kaya Ltd.( Ali Kaya )");
}

// Fixture for the form's handlers, which act on the current row of the movements table. The
// helpers read that same row, so a value can be checked while the row is still unposted.
class MovementEntry : public StockTest {
protected:
    db::Table& movements() { return data().s_hrkt(); }
    double field(const char* name) { return movements().fieldByName(name).asFloat(); }
};

// Runs the derivations of the table above through the live row, to show that each handler takes
// rates and flags from the row and writes the opposite price back.
TEST_F(MovementEntry, TypingOnTheRowWritesTheOtherSideAndTheRadioRecomputesIt)
{
    addCurrency("USD");
    const double card = makeCard("Cıvata");
    standOn(card);
    db::Table& t = movements();
    t.insert();
    // The symbol goes in before the rates, because setting it makes the row look up the rates of
    // its moment. No rate is stored here, so the opposite order would leave both at 0.
    t.fieldByName("DVZ_SIMGESI").setAsString("USD");
    t.fieldByName("DVZ_ALIS").setAsFloat(30);
    t.fieldByName("DVZ_SATIS").setAsFloat(31);
    // With ISLEM false the foreign price leads, so typing 2 gives 2 x 30 = 60 in the own price.
    t.fieldByName("ISLEM").setAsBoolean(false);
    stock::foreignPriceTyped(data(), "2");
    EXPECT_DOUBLE_EQ(field("KPB_FIYATI"), 60);
    stock::foreignPriceTyped(data(), "-"); // unfinished: the own price stays
    EXPECT_DOUBLE_EQ(field("KPB_FIYATI"), 60);
    // The radio handler works from the foreign price held in the row. With ISLEM turned to true it
    // uses the selling rate, 2 x 31 = 62, where typing gave 60.
    t.fieldByName("DVZ_FIYATI").setAsFloat(2);
    t.fieldByName("ISLEM").setAsBoolean(true);
    stock::priceRadioClicked(data());
    EXPECT_DOUBLE_EQ(field("KPB_FIYATI"), 62);
    stock::ownPriceTyped(data(), "93");
    EXPECT_DOUBLE_EQ(field("DVZ_FIYATI"), 3);
    // With no selling rate the foreign price drops to 0; the division is not attempted.
    t.fieldByName("DVZ_SATIS").setAsFloat(0);
    stock::ownPriceTyped(data(), "100");
    EXPECT_DOUBLE_EQ(field("DVZ_FIYATI"), 0);
    stock::ownPriceTyped(data(), ","); // no conversion error, nothing changes
    EXPECT_DOUBLE_EQ(field("DVZ_FIYATI"), 0);
    t.fieldByName("DOVIZLI_ISLEM").setAsBoolean(false);
    // Both flags are set opposite to what the handler should leave, so the two checks can't pass
    // by default: unticking makes the own price lead again and takes the amount out of the foreign
    // account.
    t.fieldByName("HESAP").setAsBoolean(true);
    t.fieldByName("ISLEM").setAsBoolean(false);
    stock::foreignDealingUnticked(data());
    EXPECT_TRUE(t.fieldByName("ISLEM").asBoolean());
    EXPECT_FALSE(t.fieldByName("HESAP").asBoolean());
    // The row was never meant to be posted; cancelling drops it and leaves the table out of edit
    // mode.
    t.cancel();
}

// The right is tested by the price handlers themselves and not just when a row enters edit mode,
// since a row may already be in edit mode for another reason.
TEST_F(MovementEntry, PriceHandlersRefuseAUserWithoutTheEditRightOutsideAnInsert)
{
    const double card = makeCard("Pul");
    post(card, {.miktar = 1, .kpbFiyati = 5});
    // Set after the post above, so the check applies to the steps under test.
    stock::setRightCheck([](stock::StockRight r) { return r != stock::StockRight::EditMovement; });
    {
        // The program put the row into edit (a price pick); typing is still refused.
        db::WritePermit program(movements(), db::Write::Edit);
        // The permit covers entering edit mode and ends with the block, but the row stays in edit.
        // The refusal that follows therefore comes from the typing handler.
        movements().edit();
    }
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "YETKİNİZ YOK!",
                          .text = "Stok Hareket Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.",
                          .icon = ui::Icon::Warning});
    EXPECT_THROW(stock::ownPriceTyped(data(), "7"), db::Abort);
    // Leaves the edit state first, so that the next call starts from a fresh insert.
    movements().cancel();
    movements().insert(); // a new row may be priced without the edit right
    stock::ownPriceTyped(data(), "7");
    movements().cancel();
}

// Two rate rows surround the movement's date, so a wrong choice of row shows in the numbers.
TEST_F(MovementEntry, CardPricePicksAndTheRatesOfAMoment)
{
    addCurrency("EUR");
    addRate("EUR", QDate(2024, 1, 10), QTime(9, 0), 35, 36);
    addRate("EUR", QDate(2024, 3, 1), QTime(9, 0), 40, 41);
    const double card = makeCard("Somun");
    db::Table& c = data().stok();
    c.edit();
    c.fieldByName("KPB_ALIS").setAsFloat(72);
    c.fieldByName("DOVIZ_SATIS_2").setAsFloat(3);
    c.post();
    standOn(card);
    db::Table& t = movements();
    t.insert();
    t.fieldByName("DVZ_SIMGESI").setAsString("EUR");
    // 1 February lies between the two rate rows: the January one holds, as the latest not after
    // the movement's moment.
    t.fieldByName("ISL_TRH").setAsDate(QDate(2024, 2, 1));
    t.fieldByName("ISL_SAAT").setAsTime(QTime(12, 0));
    stock::takeRatesOfMovement(data());
    EXPECT_DOUBLE_EQ(field("DVZ_ALIS"), 35);
    EXPECT_DOUBLE_EQ(field("DVZ_SATIS"), 36);
    // An own price picked from the card is converted at once: 72 / 36 = 2.
    stock::pickCardPrice(data(), "KPB_ALIS");
    EXPECT_DOUBLE_EQ(field("KPB_FIYATI"), 72);
    EXPECT_DOUBLE_EQ(field("DVZ_FIYATI"), 2);
    // 8:00 on 2 March takes the 9:00 rate of 1 March. Date and time must be compared together;
    // comparing the hour alone would rule that row out.
    stock::takeRatesAt(data(), QDate(2024, 3, 2), QTime(8, 0));
    EXPECT_DOUBLE_EQ(field("DVZ_ALIS"), 40);
    // A foreign price goes the other way, at the buying rate: 3 x 40 = 120.
    stock::pickCardPrice(data(), "DOVIZ_SATIS_2");
    EXPECT_DOUBLE_EQ(field("DVZ_FIYATI"), 3);
    EXPECT_DOUBLE_EQ(field("KPB_FIYATI"), 120);
    // A moment before the first rate row overwrites both rates with 0, so the rates of the
    // previous call don't linger.
    stock::takeRatesAt(data(), QDate(2023, 1, 1), QTime(8, 0)); // no rate yet
    EXPECT_DOUBLE_EQ(field("DVZ_ALIS"), 0);
    EXPECT_DOUBLE_EQ(field("DVZ_SATIS"), 0);
    t.cancel();
}

// Pins the order of the refusals: while several things are missing, the one reported is the first
// in the list.
TEST_F(MovementEntry, TheRateButtonRefusesInOrder)
{
    addCurrency("USD");
    standOn(makeCard("Kablo"));
    db::Table& t = movements();
    t.insert();
    struct Step {
        std::function<void()> change;
        std::optional<stock::RateRefusal> refusal;
    };
    // The steps build on each other, each filling one gap and uncovering the next, so they must
    // not be reordered. The first one also clears the date and time, so that those gaps exist
    // later. A lower-case usd is unknown: symbols are matched with their case.
    const std::vector<Step> steps = {
        {[&] {
             t.fieldByName("ISL_TRH").clear();
             t.fieldByName("ISL_SAAT").clear();
         },
         stock::RateRefusal::NoCurrency},
        {[&] { t.fieldByName("DVZ_SIMGESI").setAsString("usd"); }, stock::RateRefusal::UnknownCurrency},
        {[&] { t.fieldByName("DVZ_SIMGESI").setAsString("USD"); }, stock::RateRefusal::NoDate},
        {[&] { t.fieldByName("ISL_TRH").setAsDate(QDate(2024, 1, 1)); }, stock::RateRefusal::NoTime},
        {[&] { t.fieldByName("ISL_SAAT").setAsTime(QTime(10, 0)); }, std::nullopt},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(stock::rateWindowRefusal(t), s.refusal);
    }
    t.cancel();
    // Four flags decide whether showing the form starts an insert. In these cases a false first or
    // fourth flag rules it out, and a true second flag needs the third to be true as well.
    EXPECT_TRUE(stock::insertsAtShow(true, false, false, true));
    EXPECT_TRUE(stock::insertsAtShow(true, true, true, true));
    EXPECT_FALSE(stock::insertsAtShow(true, true, false, true));
    EXPECT_FALSE(stock::insertsAtShow(true, false, true, false));
    EXPECT_FALSE(stock::insertsAtShow(false, false, true, true));
}

// ---- Transfer ------------------------------------------------------------------------------------

class StockTransfer : public StockTest {
protected:
    // A transfer that passes the checks once the own symbol is TL: 4 Adet at 10 from depot A to
    // depot B. Tests spoil or change single fields of it, so whatever fails is due to that change.
    stock::Transfer transfer(double card)
    {
        stock::Transfer t;
        t.stockNo = qint64(card);
        t.quantity = 4;
        t.unit = "Adet";
        t.unitPrice = 10;
        t.currency = "TL";
        t.date = QDate(2024, 5, 6);
        t.timeText = "10:30:00";
        t.exit.depono = "A";
        t.entry.depono = "B";
        return t;
    }
    // Makes TL the own currency, which needs no currency card. A test that keeps the default
    // currency of the transfer must call this first.
    void setOwnSymbol()
    {
        db::Query own(database(), "UPDATE i_ayar SET KPBSIMGE = 'TL'");
        own.exec();
        data().i_ayar().refresh(); // the settings view is where the rules read the own symbol
    }
    double movementCount() { return scalar("SELECT COUNT(*) FROM s_hrkt"); }
};

TEST_F(StockTransfer, DescriptionsListTheDifferingTextsColourFirst)
{
    // Each pair that differs adds its exit text, a >, its entry text and a separator, in a fixed
    // order and not in the order of assignment. A side without text still counts: P1 against
    // nothing gives P1>. Equal pairs are skipped, so two identical sides give an empty text.
    stock::TransferSide exit, entry;
    exit.depono = "A";
    entry.depono = "B";
    EXPECT_EQ(stock::transferDescription(exit, entry), "A>B | ");
    exit.renk = "Kırmızı";
    entry.renk = "Mavi";
    exit.partino = "P1";
    EXPECT_EQ(stock::transferDescription(exit, entry), "Kırmızı>Mavi | A>B | P1> | ");
    EXPECT_EQ(stock::transferDescription(exit, exit), "");
}

// The transfer starts with everything wrong at once and is mended step by step, so each refusal
// also proves that it comes before those still waiting.
TEST_F(StockTransfer, ChecksRefuseInTheirOrderAndWriteNothing)
{
    setOwnSymbol();
    const double card = makeCard("Vida");
    bool mayAdd = false;
    // The flag is captured by reference, so a later step can grant the right without installing a
    // new check.
    stock::setRightCheck([&mayAdd](stock::StockRight r) { return r != stock::StockRight::AddMovement || mayAdd; });
    stock::Transfer t = transfer(card);
    t.stockNo = 0;
    t.currency.clear();
    // Copies the whole side, so both are depot B and the transfer would move nothing.
    t.exit = t.entry;
    t.timeText = "25:99:00";
    struct Step {
        std::function<void()> mend;
        std::optional<stock::TransferRefusal> refusal;
        QString title, text;
    };
    // The steps share one transfer and depend on their order. Differing in ozelKodu alone is
    // enough to make the sides distinct. The last two show that an impossible time and an unfilled
    // input mask are refused alike.
    const std::vector<Step> steps = {
        {[] {}, stock::TransferRefusal::NoStock, "Uyarı", "Lütfen, Hareket Edecek Ürünü Seçiniz."},
        {[&] { t.stockNo = qint64(card); }, stock::TransferRefusal::NoCurrency, "Uyarı",
         "Lütfen, Parabirimini seçiniz.."},
        // no currency cards at all: a foreign symbol is refused, the own one needs none
        {[&] { t.currency = "USD"; }, stock::TransferRefusal::UnknownCurrency, "Uyarı",
         "Lütfen, Programda Olan Bir Parabirimi seçiniz.."},
        {[&] { t.currency = "TL"; }, stock::TransferRefusal::SidesEqual, "Uyarı",
         "Çıkış ve Giriş Bilgileri Aynı.\r\rLütfen, öncelikle virman yapma kriterini belirtiniz"},
        {[&] { t.entry.ozelKodu = "X"; }, stock::TransferRefusal::NoRight, "YETKİNİZ YOK",
         "Stok Hareket Ekleme Yetkiniz Bulunmuyor."},
        {[&] { mayAdd = true; }, stock::TransferRefusal::BadTime, "Uyarı", "'25:99:00' geçerli bir saat değil."},
        {[&] { t.timeText = "__:__:__"; }, stock::TransferRefusal::BadTime, "Uyarı",
         "'__:__:__' geçerli bir saat değil."},
    };
    for (const Step& s : steps) {
        s.mend();
        EXPECT_EQ(stock::checkTransfer(t), s.refusal);
        // The box is expected between the two calls: checkTransfer returns the reason, while
        // writeTransfer runs the same checks and shows the message.
        boxes->expectMessage(ui::Answer::Ok, {.title = s.title, .text = s.text});
        EXPECT_FALSE(stock::writeTransfer(data(), t));
        EXPECT_EQ(movementCount(), 0);
    }
    // An hour with a leading blank, as a time mask may leave it, is accepted.
    t.timeText = " 9:05:00";
    EXPECT_EQ(stock::checkTransfer(t), std::nullopt);
}

TEST_F(StockTransfer, TwoRowsMoveTheQuantityFromOneVariantToTheOther)
{
    setOwnSymbol();
    addCurrency("USD");
    addRate("USD", QDate(2024, 1, 1), QTime(0, 0), 30, 31);
    const double card = makeCard("Vida");
    // Gives depot A 10 pieces, from which the transfer then takes 4.
    post(card, {.miktar = 10, .variant = {.depono = "A"}});
    stock::Transfer t = transfer(card);
    t.currency = "USD";
    t.exit.hrktKodu = "VR1";
    // The text is composed by the caller and put on both sides; writing the rows stores it as
    // given.
    t.exit.aciklama = t.entry.aciklama = stock::transferDescription(t.exit, t.entry);
    ASSERT_TRUE(stock::writeTransfer(data(), t));
    // 10 - 4 = 6 in A and 4 in B, while the card as a whole keeps its 10: a transfer must not
    // change the total.
    EXPECT_DOUBLE_EQ(balance(card, {.depono = "A"}, "KALAN_MIKTAR"), 6);
    EXPECT_DOUBLE_EQ(balance(card, {.depono = "B"}, "KALAN_MIKTAR"), 4);
    EXPECT_DOUBLE_EQ(cardValue(card, "KALAN_MIKTAR"), 10);
    // The filter on Virman leaves out the opening entry, which also lies in depot A. Sorting by
    // the key puts the exit row first, as the loop relies on.
    db::Query q(database(),
                "SELECT TUTAR_TUR, ISL_TUR, ISL_TRH, ISL_SAAT, ACIKLAMA, HRKT_KODU, DVZ_SIMGESI, DVZ_FIYATI, "
                "KPB_FIYATI, HESAP, ISLEM, DOVIZLI_ISLEM FROM s_hrkt WHERE DEPONO IN ('A','B') AND ISL_TUR = 'Virman' "
                "ORDER BY AUTO_STOKHAREKETNO");
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    const auto v = [&q](const char* name) { return q.fieldByName(name).value(); };
    // Counts from 1 to 0 in step with the query, so out is both the expected direction and the
    // choice between exit and entry values.
    for (int out = 1; out >= 0; --out, q.next()) {
        SCOPED_TRACE(out ? "exit row" : "entry row");
        EXPECT_EQ(v("TUTAR_TUR").toBool(), bool(out));
        EXPECT_EQ(v("ISL_TRH").toDate(), QDate(2024, 5, 6));
        EXPECT_EQ(v("ISL_SAAT").toTime(), QTime(10, 30));
        EXPECT_EQ(v("ACIKLAMA").toString(), "A>B | ");
        // an empty movement code replaces the automatic one
        EXPECT_EQ(v("HRKT_KODU").toString(), out ? "VR1" : "");
        EXPECT_EQ(v("DVZ_SIMGESI").toString(), "USD");
        EXPECT_DOUBLE_EQ(v("DVZ_FIYATI").toDouble(), 10);
        // 10 x 30 = 300: the January rate still applies on the transfer's date in May.
        EXPECT_DOUBLE_EQ(v("KPB_FIYATI").toDouble(), 300); // foreign price x buying rate of the moment
        EXPECT_TRUE(v("HESAP").toBool());
        EXPECT_FALSE(v("ISLEM").toBool());
        EXPECT_TRUE(v("DOVIZLI_ISLEM").toBool());
    }
}

// The exit row is posted before the entry row, so a failure of the second must also undo the first
// together with its balances. Two failures are tried: an exception while posting and a refused
// insert.
TEST_F(StockTransfer, AnEntryRowThatFailsLeavesNeitherRowAndBothBalancesUnchanged)
{
    setOwnSymbol();
    const double card = makeCard("Vida");
    post(card, {.miktar = 10, .variant = {.depono = "A"}});
    const double before = movementCount();
    // The entry row is refused by the movement rules when it is posted.
    db::Table& movements = data().s_hrkt();
    auto rulesPost = movements.beforePost;
    // The real rules run first, so the row fails only after passing them. TUTAR_TUR false marks
    // the entry row, hence the exit row gets through and there is something to undo.
    movements.beforePost = [rulesPost](db::Table& t) {
        rulesPost(t);
        if (!t.fieldByName("TUTAR_TUR").asBoolean())
            throw db::Error("disk I/O error");
    };
    stock::Transfer t = transfer(card);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Hata",
                          .text = "disk I/O error\r\rStok virmanı tamamlanamadı; "
                                  "çıkış ve giriş hareketlerinden hiçbiri kaydedilmedi."});
    EXPECT_FALSE(stock::writeTransfer(data(), t));
    EXPECT_EQ(movementCount(), before);
    EXPECT_DOUBLE_EQ(balance(card, {.depono = "A"}, "KALAN_MIKTAR"), 10);
    // NaN stands for no balance row at all: the rollback leaves no empty row for depot B behind.
    EXPECT_TRUE(std::isnan(balance(card, {.depono = "B"}, "KALAN_MIKTAR")));
    EXPECT_DOUBLE_EQ(cardValue(card, "KALAN_MIKTAR"), 10);
    EXPECT_FALSE(movements.isEditing());
    // The open card table must show the old quantity too, not only the database; otherwise the
    // screen would keep the figure of the undone exit.
    EXPECT_DOUBLE_EQ(data().stok().fieldByName("KALAN_MIKTAR").asFloat(), 10);

    // A refusal of the entry row (the add right withdrawn after the exit row) rolls back alike.
    movements.beforePost = rulesPost;
    int inserts = 0;
    // Only questions about the add right raise the counter, because the left side of the or ends
    // the test for other rights. The third question, for the entry row, is refused.
    stock::setRightCheck([&inserts](stock::StockRight r) {
        return r != stock::StockRight::AddMovement || ++inserts <= 2; // the check, then the exit row
    });
    // Two boxes come in this order: the refusal of the insert itself, then the notice that nothing
    // was saved.
    boxes->expectMessage(ui::Answer::Ok, {.title = "YETKİNİZ YOK!"});
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı",
                          .text = "Stok virmanı tamamlanamadı; çıkış ve giriş "
                                  "hareketlerinden hiçbiri kaydedilmedi."});
    EXPECT_FALSE(stock::writeTransfer(data(), t));
    EXPECT_EQ(movementCount(), before);
    EXPECT_DOUBLE_EQ(balance(card, {.depono = "A"}, "KALAN_MIKTAR"), 10);
}

} // namespace
} // namespace kvtest
