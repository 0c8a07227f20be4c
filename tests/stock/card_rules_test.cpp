// Rules of the stock card, its code tables, barcodes and report buffers.

#include "core/helpers/percent_range.h"
#include "db/errors.h"
#include "platform/app_state.h"
#include "platform/local_clock.h"
#include "platform/scoped_value.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"
#include "stock_test_support.h"

namespace kvtest {
namespace {

// Checks the rules that the stock tables apply by themselves when a field is set or a row is
// inserted, posted or removed. A test stores a card, stands on it, and works on the shared tables
// as a form would, with the expected boxes and answers registered beforehand. A refusal shows up
// as db::Abort and leaves a pending edit open, so several tests correct the field and post again.
// Results are read from the open row for effects at typing time, and from the database for what a
// post or delete left behind.
class CardRules : public StockTest { };

// Before any post: a carried-over quantity typed shows the remaining quantity, an emptied price
// or discount is 0.
TEST_F(CardRules, ATypedCarriedQuantityAndAnEmptiedPriceShowAtOnce)
{
    const double card = makeCard("Kalem");
    // Written to the stored row before standOn, so that the table picks the movements up when it
    // moves to the card.
    updateCard(card, QStringLiteral("HRKT_GIREN = 5, HRKT_CIKAN = 3, KPB_ALIS = 7.5, S_ISK = 2"), {});
    standOn(card);
    db::Table& c = data().stok();
    c.edit();
    c.fieldByName("DEV_MIKTAR").setAsFloat(10);
    // Typed 10 plus 5 in minus 3 out gives 12, with no post yet.
    EXPECT_EQ(c.fieldByName("KALAN_MIKTAR").asFloat(), 12);
    c.fieldByName("DEV_MIKTAR").clear();
    EXPECT_FALSE(c.fieldByName("DEV_MIKTAR").isNull());
    // The cleared quantity turns into 0 rather than null, so the sum is 0 + 5 - 3 = 2.
    EXPECT_EQ(c.fieldByName("KALAN_MIKTAR").asFloat(), 2);
    // The first two held 7.5 and 2 before the clearing, while DOVIZ_SATIS_4 was not set by this
    // test; all three must end as 0 and not as null.
    for (const char* price : {"KPB_ALIS", "S_ISK", "DOVIZ_SATIS_4"}) {
        SCOPED_TRACE(price);
        c.fieldByName(price).clear();
        EXPECT_FALSE(c.fieldByName(price).isNull());
        EXPECT_EQ(c.fieldByName(price).asFloat(), 0);
    }
    c.cancel();
}

TEST_F(CardRules, DefaultsDerivedQuantitiesQuotesAndTheCurrencyCheck)
{
    const double card = makeCard("Kol'a");
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), 0);
    EXPECT_EQ(cardValue(card, "FIYATLARA_KDV_DHL_HRC"), 1);
    // The apostrophe typed in "Kol'a" is stored as a space.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stok WHERE CINSI = 'Kol a'"), 1);
    standOn(card);
    db::Table& c = data().stok();
    c.edit();
    c.fieldByName("DEV_MIKTAR").setAsFloat(10);
    c.fieldByName("HRKT_GIREN").setAsFloat(5);
    c.fieldByName("HRKT_CIKAN").setAsFloat(3);
    c.fieldByName("LOGICAL2").setAsBoolean(true);
    // With LOGICAL2 on, a 0 here is raised to 1 by the post, as the check on the stored value
    // below shows.
    c.fieldByName("NUMBER2").setAsFloat(0);
    c.post();
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), 12);
    EXPECT_EQ(cardValue(card, "NUMBER2"), 1);

    c.edit();
    c.fieldByName("DOVIZFIYATLARINI_KULLAN").setAsBoolean(true);
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = "Uyarı", .text = "Döviz Fiyatlarını Kullanacaksanız, Döviz Simgesini Belirtmelisiniz."});
    // The refused post leaves the row in edit, so the symbol can be set next without another edit
    // call.
    EXPECT_THROW(c.post(), db::Abort);
    // A symbol alone is not enough: it must also exist among the currency records, which is why
    // the second post is refused as well.
    c.fieldByName("DOVIZ_PARASIMGE").setAsString("USD");
    boxes->expectMessage(ui::Answer::Ok, {.text = "Belittiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! "});
    EXPECT_THROW(c.post(), db::Abort);
    addCurrency("USD");
    // The same pending edit now goes through; nothing on the card changed, only the currency
    // record was added.
    c.post();
}

// A code name typed in other letter case is the table's name (Turkish I/İ folding): nothing is asked
// and the card takes the table's spelling; a truly new name is still offered.
TEST_F(CardRules, ACodeNameInOtherLetterCaseIsTheTablesName)
{
    db::Query(database(), "INSERT INTO s_tur (ADI) VALUES ('Ürün'), ('Islak İş'), ('Yarı Mamul')").exec();
    const double card = makeCard("Vida");
    standOn(card);
    db::Table& c = data().stok();
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"ürün", "Ürün"},
        {"ÜRÜN", "Ürün"},
        {"ıslak iş", "Islak İş"},
        {"ISLAK İŞ", "Islak İş"},
        {"YARI MAMUL", "Yarı Mamul"},
        {"Ürün", "Ürün"},
    };
    for (const auto& k : cases) {
        c.edit();
        c.fieldByName("TURU").setAsString(QString::fromUtf8(k.typed));
        EXPECT_EQ(c.fieldByName("TURU").asString(), QString::fromUtf8(k.kept)) << k.typed;
        c.post();
    }
    // Still the three seeded names: a match in another letter case must not add a second spelling.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_tur"), 3);

    // "islak iş" (dotted small i) is another word than "Islak İş" for a Turkish reader: offered.
    c.edit();
    boxes->expectMessage(ui::Answer::No, {.title = "Soru",
                                          .text = "Bu Stok Türü, Stok Tür Kayıtlarınızda Mevcut Değil!\rŞimdi "
                                                  "Eklemek İster Misiniz?"});
    c.fieldByName("TURU").setAsString(QStringLiteral("islak iş"));
    // Answering No keeps the typed name on the card and leaves the code table as it was.
    EXPECT_EQ(c.fieldByName("TURU").asString(), QStringLiteral("islak iş"));
    c.cancel();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_tur"), 3);
}

// The change moment (DATE1, TIME1) only moves forward: a post stamps the day and the second of the
// moment over an older stamp (also one of the same day) and leaves a later stamp as it is.
TEST_F(CardRules, RatesOutsideZeroToHundredAreRefusedAndTheFieldKeepsItsValue)
{
    const double card = makeCard("Vida");
    standOn(card);
    db::Table& c = data().stok();
    c.edit();
    struct Case {
        const char* field;
        const char* caption;
        double value;
        bool refused;
    };
    // Both ends of the range belong to it or border it closely here: 100 is accepted while 100.01
    // and -1 are refused. The accepted rows come last, on fields that were refused earlier, to
    // show that a refusal does not block a later good value.
    const Case cases[] = {
        {"S_KDV", "Satış Kdvsi %", 118, true},        {"A_KDV", "Alış Kdvsi %", -1, true},
        {"S_ISK", "Satış Faturası İsk.%", 150, true}, {"A_ISK", "Alış Faturası İsk.%", 100.01, true},
        {"S_KDV", "Satış Kdvsi %", 20, false},        {"S_ISK", "Satış Faturası İsk.%", 100, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field);
        db::Field& f = c.fieldByName(k.field);
        const double before = f.asFloat();
        if (k.refused) {
            // The expected text comes from the same helper that words the refusal, and it is
            // dereferenced, so the helper must give a text for each value marked as refused.
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = "Uyarı", .text = *core::percentRefusal(QString::fromUtf8(k.caption), k.value)});
            // The check runs at the assignment, not at the post, so the bad value does not get
            // into the row.
            EXPECT_THROW(f.setAsFloat(k.value), db::Abort);
            EXPECT_EQ(f.asFloat(), before);
        } else {
            f.setAsFloat(k.value);
            EXPECT_EQ(f.asFloat(), k.value);
        }
    }
    // One edit has lasted through all the cases; after four refusals it still posts the accepted
    // rates.
    c.post();
    EXPECT_EQ(cardValue(card, "S_ISK"), 100);
    EXPECT_EQ(cardValue(card, "S_KDV"), 20);
}

TEST_F(CardRules, TheChangeMomentOnlyMovesForward)
{
    const double card = makeCard("Kalem");
    // Reads the stamp with its own query, so it sees what was stored and not what the open table
    // holds.
    const auto stamp = [&] {
        db::Query q(database(), QStringLiteral("SELECT DATE1, TIME1 FROM stok WHERE AUTO_STOKNO = ?"));
        q.addBindValue(card);
        q.open();
        return std::pair{q.field(0).asDate(), q.field(1).asTime()};
    };
    // Plants a stamp in the stored row, then posts a real change. Raising USTLIMIT by 1 makes the
    // value differ each time, so the post has something to write.
    const auto postWithStamp = [&](const QString& date, const QString& time) {
        updateCard(card, QStringLiteral("DATE1 = ?, TIME1 = ?"), {date, time});
        standOn(card);
        db::Table& c = data().stok();
        c.edit();
        c.fieldByName("USTLIMIT").setAsFloat(c.fieldByName("USTLIMIT").asFloat() + 1);
        c.post();
    };
    const auto stampedNow = [&](const platform::LocalMoment& before, const platform::LocalMoment& after) {
        const auto [date, time] = stamp();
        const QDateTime at(date, time);
        // The stamp has whole seconds, so the lower bound is cut down to them too. A post at
        // 10:15:30.7 is stamped 10:15:30, which would otherwise seem earlier than the moment taken
        // just before it.
        const QDateTime from(before.date, QTime(before.time.hour(), before.time.minute(), before.time.second()));
        EXPECT_LE(from, at);
        EXPECT_LE(at, QDateTime(after.date, after.time));
        EXPECT_EQ(time.msec(), 0);
    };

    for (const QString& older :
         {QStringLiteral("2001-02-03"), QDate::currentDate().addDays(-1).toString(Qt::ISODate)}) {
        SCOPED_TRACE(older.toStdString());
        const platform::LocalMoment before = platform::localNow();
        // 23:59:59 is late in the day on purpose: an older date must lose even when its time of
        // day is later than now, so date and time have to be compared together.
        postWithStamp(older, QStringLiteral("23:59:59"));
        stampedNow(before, platform::localNow());
    }
    // Earlier the same day: the time moves on.
    const platform::LocalMoment before = platform::localNow();
    // In the first second of the day a 00:00:00 stamp is not older than the moment, so there would
    // be nothing to move forward.
    if (before.time >= QTime(0, 0, 1)) {
        postWithStamp(before.date.toString(Qt::ISODate), QStringLiteral("00:00:00"));
        stampedNow(before, platform::localNow());
    }
    // A stamp after the moment stays.
    postWithStamp(QStringLiteral("2999-12-31"), QStringLiteral("08:30:00"));
    EXPECT_EQ(stamp(), std::pair(QDate(2999, 12, 31), QTime(8, 30)));
}

TEST_F(CardRules, RightsAndDeleteTakesRowsAndBarcodesWithIt)
{
    // Denies the right to add cards and grants the others.
    stock::setRightCheck([](stock::StockRight r) { return r != stock::StockRight::AddCard; });
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "YETKİNİZ YOK!", .text = "Stok Ekleme İşlemi İçin Yetkilendirilmemişsiniz."});
    EXPECT_THROW(data().stok().insert(), db::Abort);
    // The check was set through a free function and outlasts this block, so it is cleared before
    // the test goes on to make a card.
    stock::setRightCheck({});

    const double card = makeCard("Silinecek");
    db::Query rows(database(), "INSERT INTO sh_bky (STOKNO, DEPONO) VALUES (?1, 'A'); ");
    // Gives the card a balance row and, below, a barcode, so that the delete has dependent rows to
    // take along.
    rows.addBindValue(card);
    rows.exec();
    db::Query codes(database(), "INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI) VALUES (?, '869')");
    codes.addBindValue(card);
    codes.exec();
    standOn(card);
    boxes->expectMessage(ui::Answer::No, {.title = "Onayla"});
    // Answering No ends in an abort, and the card is still there for the second try.
    EXPECT_THROW(data().stok().remove(), db::Abort);
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"});
    data().stok().remove();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stok WHERE AUTO_STOKNO = ?", {card}), 0);
    EXPECT_EQ(balanceRowCount(card), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_barkod"), 0);
}

TEST_F(CardRules, AMissingCodeNameIsAddedOnlyOnYes)
{
    const double card = makeCard("Masa");
    standOn(card);
    db::Table& c = data().stok();
    c.edit();
    boxes->expectMessage(ui::Answer::No,
                         {.title = "Soru",
                          .text = "Bu Stok Grubu, Stok Grup Kayıtlarınızda Mevcut "
                                  "Değil!\rŞimdi Eklemek İster Misiniz?"});
    c.fieldByName("GRUBU").setAsString("Mobilya");
    // After No the group table is still empty, yet the edit goes on and the field can be set
    // again.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_grup"), 0);
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru"});
    // The quote and the SQL words must be stored as a plain name, in the code table as well as on
    // the card.
    c.fieldByName("GRUBU").setAsString("Mobilya'); DROP TABLE stok; --");
    c.fieldByName("BIRIM2").clear();           // clearing asks nothing
    c.fieldByName("BIRIMI").setAsString("Kg"); // known: asks nothing
    c.post();
    // The doubled quote inside the literal stands for the single one in the name. That this query
    // still finds its row shows the text was not run as a statement.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_grup WHERE ADI = 'Mobilya''); DROP TABLE stok; --'"), 1);
    EXPECT_EQ(c.fieldByName("GRUBU").asString(), "Mobilya'); DROP TABLE stok; --");
}

TEST_F(CardRules, ABarcodeOfAnotherCardIsANoticeElsewhereAndRefusedOnTheBarcodesForm)
{
    const double first = makeCard("Süt");
    const double second = makeCard("Ayran");
    // No card number is set on the barcode rows below; they belong to the card the stok table
    // stands on, so the position must be right before the insert.
    standOn(first);
    db::Table& b = data().s_barkod();
    b.insert();
    EXPECT_EQ(b.fieldByName("ALPHA3").asString(), "GENEL BARKOD");
    b.fieldByName("BARKOD_NUMARASI").setAsString("8690001'");
    b.post();
    b.insert();
    b.fieldByName("BARKOD_NUMARASI").setAsString("8690001'");
    b.post(); // the card's own barcode again: no notice

    standOn(second);
    b.insert();
    b.fieldByName("BARKOD_NUMARASI").setAsString("8690001'");
    // The count is of barcode rows, not cards: Süt holds the number twice, so the text says 2
    // although one other card is involved.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "BU BARKOD BAŞKA ÜRÜNDE DE KULLANILIYOR!",
                          .text = "BARKODU Aynı Olan 2 Adet Daha Stok Kaydınız Var!\r\rÖrneğin: Süt isimli stokta da "
                                  "aynı barkod kullanılıyor."});
    b.post(); // an import stores it after the notice
    b.insert();
    b.fieldByName("BARKOD_NUMARASI").setAsString("8690001'");
    {
        // On the barcodes form the same clash brings a second box and an abort instead of a mere
        // notice.
        const platform::ScopedValue form(stock::ruleContext().barcodeForm, true);
        boxes->expectMessage(ui::Answer::Ok, {.title = "BU BARKOD BAŞKA ÜRÜNDE DE KULLANILIYOR!"});
        boxes->expectMessage(ui::Answer::Ok, {.title = "KAYIT BAŞARISIZ!"});
        EXPECT_THROW(b.post(), db::Abort);
    }
    // The refused row is still pending and has to be dropped before the count.
    b.cancel();
    // Two rows of the first card and one of the second; the refused one is not among them.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_barkod"), 3);
}

TEST_F(CardRules, CodeTableDeletesAskAndReportBuffersStartAtZero)
{
    db::Table& units = data().s_birim();
    // The table may already be open from the fixture; it is given a database and opened only when
    // it is not.
    if (!units.isActive()) {
        units.setDatabase(database());
        units.open();
    }
    // The delete question needs a row to stand on, so an empty table stops the test here.
    ASSERT_FALSE(units.isEmpty());
    boxes->expectMessage(ui::Answer::Cancel, {.title = "Onayla", .text = "Kaydı Silmek İstediğinizden Emin Misiniz?"});
    // Cancel counts as a refusal, just as No does for a card.
    EXPECT_THROW(units.remove(), db::Abort);
    db::Table& buffer = data().sh_tmp();
    if (!buffer.isActive()) {
        buffer.setDatabase(database());
        buffer.open();
    }
    buffer.insert();
    // The totals start as a real 0 on insert, so a report can add to them without meeting a null.
    EXPECT_FALSE(buffer.fieldByName("GIRENTUTARLARTOPLAMI").isNull());
    EXPECT_EQ(buffer.fieldByName("TOPGIREN").asFloat(), 0);
    buffer.cancel();
}

} // namespace
} // namespace kvtest
