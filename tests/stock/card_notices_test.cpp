// What a card's post tells and goes on with: quantity and expiry warnings, the same-name and
// same-code notices of the card form, the stock list's insert refusal and the S code counter.

#include <functional>
#include <optional>

#include "core/rule_context.h"
#include "db/errors.h"
#include "platform/app_state.h"
#include "platform/scoped_value.h"
#include "stock/card_post_notices.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"
#include "stock_test_support.h"

namespace kvtest {
namespace {

// Edits and posts stock cards and checks which message boxes come up on the way, whether the
// change still goes through, and what becomes of the settings. A test stores a card, stands on it
// or inserts a new one, sets fields through the shared stok table and posts. The boxes it awaits
// must be registered before the call that raises them. Which notices apply depends on shared
// rule-context flags, so the tests raise those with scoped values that fall back when their block
// ends.
class CardNotices : public StockTest { };

TEST_F(CardNotices, WarningsOfQuantityLimitsAndExpiryLetThePostGoOn)
{
    const QDate today = QDate::currentDate();
    struct Case {
        const char* name;
        std::function<void(db::Table&)> set;
        QStringList warnings;
        platform::Flag quiet = {""};
        bool carryOver = false; // the year-end carry-over runs
    };
    const auto f = [](db::Table& c, const char* name) -> db::Field& { return c.fieldByName(QLatin1String(name)); };
    // Dates are counted from today so the cases hold on whatever day they run. NUMBER2 is the
    // warning window in days: 3 days ahead with a window of 5 warns, 6 days ahead does not. For a
    // date 4 days past, expiredWarning picks the text: off tells the number of days, on tells just
    // that the date has passed.
    const auto expiry = [&](db::Table& c, int days, double warnDays, bool expiredWarning) {
        f(c, "SONKULTARIHI").setAsDate(today.addDays(days));
        f(c, "LOGICAL2").setAsBoolean(true);
        f(c, "NUMBER2").setAsFloat(warnDays);
        f(c, "SONKULLANMATARIH_UYARISI").setAsBoolean(expiredWarning);
    };
    const Case cases[] = {
        {"Eksi",
         [&](db::Table& c) {
             // The quantity must go below zero to warn: -2 does, while the next case leaves the
             // new card's quantity untouched with the same switch on and expects silence.
             f(c, "EKSIYEDUSME_UYARISI").setAsBoolean(true);
             f(c, "DEV_MIKTAR").setAsFloat(-2);
         },
         {"Ürününün,  Stokta Bulunan Miktarı Eksi(-) ye Düştü!"}},
        {"Sıfır", [&](db::Table& c) { f(c, "EKSIYEDUSME_UYARISI").setAsBoolean(true); }, {}},
        {"AltLimit",
         [&](db::Table& c) {
             f(c, "LIMITSINIRLARI_UYARISI").setAsBoolean(true);
             f(c, "ALTLIMIT").setAsFloat(5);
             // 4 is under the minimum of 5, so the lower-limit text is due.
             f(c, "DEV_MIKTAR").setAsFloat(4);
         },
         {"Ürününün, Stokta Bulunan Miktarı Bulunması Gereken Min.Miktarın Altına Düştü!"}},
        {"ÜstLimit",
         [&](db::Table& c) {
             f(c, "LIMITSINIRLARI_UYARISI").setAsBoolean(true);
             f(c, "USTLIMIT").setAsFloat(10);
             f(c, "DEV_MIKTAR").setAsFloat(11);
         },
         {"Ürününün, Stokta Bulunan Miktarı Bulunması Gereken Max.Miktarın Üstünde!"}},
        {"Limitsiz",
         [&](db::Table& c) {
             f(c, "LIMITSINIRLARI_UYARISI").setAsBoolean(true);
             // The limit switch is on but neither limit was entered, so there is nothing to
             // compare -1 with. The negative-quantity switch is off, so that text stays away too.
             f(c, "DEV_MIKTAR").setAsFloat(-1);
         },
         {}},
        {"ÜçGün", [&](db::Table& c) { expiry(c, 3, 5, false); }, {"Ürününün, Son Kullanma Tarihine 3 Gün Kaldı!"}},
        {"AltıGün", [&](db::Table& c) { expiry(c, 6, 5, false); }, {}},
        {"Bugün", [&](db::Table& c) { expiry(c, 0, 1, true); }, {"Ürününün, Son Kullanma Tarihi Bugün Doluyor!"}},
        {"DörtGünÖnce",
         [&](db::Table& c) { expiry(c, -4, 1, false); },
         {"Ürününün, Son Kullanma Tarihi 4 Gün Önce Bitti!"}},
        {"Geçmiş", [&](db::Table& c) { expiry(c, -4, 1, true); }, {"Ürününün, Son Kullanma Tarihi Geçmiş"}},
        {"Tarihsiz",
         [&](db::Table& c) {
             // Both expiry switches are on, but without a date there are no days to count.
             f(c, "LOGICAL2").setAsBoolean(true);
             f(c, "SONKULLANMATARIH_UYARISI").setAsBoolean(true);
         },
         {}},
        {"Hepsi",
         [&](db::Table& c) {
             f(c, "EKSIYEDUSME_UYARISI").setAsBoolean(true);
             f(c, "LIMITSINIRLARI_UYARISI").setAsBoolean(true);
             // A typed 0 is a real minimum, unlike the limit left unset in "Limitsiz": -3 is below
             // it, so this card earns both the negative text and the lower-limit text.
             f(c, "ALTLIMIT").setAsFloat(0);
             f(c, "DEV_MIKTAR").setAsFloat(-3);
             expiry(c, 2, 0, false); // NUMBER2 0 is stored as 1: two days ahead is outside it
         },
         {"Ürününün,  Stokta Bulunan Miktarı Eksi(-) ye Düştü!",
          "Ürününün, Stokta Bulunan Miktarı Bulunması Gereken Min.Miktarın Altına Düştü!"}},
        {"Devir",
         [&](db::Table& c) {
             // Same card state as "Eksi"; the carryOver flag alone is what silences it.
             f(c, "EKSIYEDUSME_UYARISI").setAsBoolean(true);
             f(c, "DEV_MIKTAR").setAsFloat(-2);
         },
         {},
         {""},
         true},
        {"TopluFiyat", [&](db::Table& c) { expiry(c, -4, 1, true); }, {}, stock::toplu_fiyat_guncelleniyor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new card per case keeps switches and limits of one case from leaking into the next.
        // The case name is also the card name, which opens the expected message text.
        const double card = makeCard(QString::fromUtf8(c.name));
        standOn(card);
        db::Table& stok = data().stok();
        stok.edit();
        c.set(stok);
        for (const QString& text : c.warnings)
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = "Uyarı", .text = QString::fromUtf8(c.name) + "\r" + text, .icon = ui::Icon::Warning});
        {
            // The optional lets a case go without a guard. It lives in the inner block so that the
            // flag is still up during the post and is down again before the next case.
            std::optional<platform::FlagGuard> quiet;
            if (*c.quiet.name)
                quiet.emplace(c.quiet);
            const platform::ScopedValue carryOver(stock::ruleContext().carryOver, c.carryOver);
            stok.post();
        }
        // Back in Browse means the post completed: these warnings inform and do not abort.
        EXPECT_EQ(stok.state(), db::DataSetState::Browse);
    }
}

TEST_F(CardNotices, SameNameAndCodeNoticesOnTheCardFormOnly)
{
    makeCard("İpek"); // code "İpek" too
    makeCard("IPEK");
    // Held in an optional so that the flag can be dropped halfway through the test, before the
    // block ends.
    std::optional<platform::ScopedValue<bool>> cardForm(std::in_place, stock::ruleContext().cardForm, true);
    db::Table& stok = data().stok();
    stok.insert();
    stok.fieldByName("CINSI").setAsString("ipek");
    stok.fieldByName("STOKKODU").setAsString("İPEK");
    EXPECT_EQ(stock::cardsWithSameName(stok), 1) << "İpek only: ipek folds to İPEK, not to IPEK";
    EXPECT_EQ(stock::cardsWithSameCode(stok), 1);
    // Name and code are checked separately, so one post brings two boxes. The new row is not
    // stored yet, and the count of 1 is the first card alone.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilginiz Olsun",
                          .text = "Adı/Cinsi Aynı Olan 1 Adet Daha Stok Kaydınız Var!",
                          .icon = ui::Icon::Information});
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilginiz Olsun",
                          .text = "STOK KODU Aynı Olan 1 Adet Daha Stok Kaydınız Var!",
                          .icon = ui::Icon::Information});
    stok.post();

    // A stored card being edited leaves itself out; texts are bound values.
    cardForm.reset();
    stok.edit();
    // If this text were pasted into the SQL, its OR 1=1 could match other cards; the expected
    // count of 0 shows it is compared as plain text.
    stok.fieldByName("STOKKODU").setAsString("O'Neil' OR 1=1");
    EXPECT_EQ(stock::cardsWithSameName(stok), 1);
    EXPECT_EQ(stock::cardsWithSameCode(stok), 0);
    stok.fieldByName("CINSI").setAsString("İPEK");
    EXPECT_EQ(stock::cardsWithSameName(stok), 1) << "İpek; the card's own stored name does not count";
    stok.post();

    // Away from the card form nothing is told.
    makeCard("IPEK");
    // The two are the card from the start of the test and the one just made, so the repeated name
    // was stored with no box awaited.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stok WHERE CINSI = 'IPEK'"), 2);
}

TEST_F(CardNotices, TheStockListAddsNoCardAndTheSCounterRisesAtPost)
{
    {
        const platform::ScopedValue list(stock::ruleContext().stockList, true);
        boxes->expectMessage(
            ui::Answer::Ok,
            {.title = "Bilgi", .text = "Bu ekrandan yeni stok eklenemez", .icon = ui::Icon::Information});
        // The refusal comes at the insert itself, before a field can be filled.
        EXPECT_THROW(data().stok().insert(), db::Abort);
        // With both flags up the card form prevails and the insert is let through. The cancel then
        // drops the row, so no card is left behind.
        const platform::ScopedValue cardForm(stock::ruleContext().cardForm, true);
        data().stok().insert();
        data().stok().cancel();
    }

    db::Query settings(database(),
                       "UPDATE i_ayar SET S_KODUNUOTOMATIKVER = 1, S_VERILMEYEHAZIRNO = 7, "
                       "S_BASAMAGATAMAMLA = 3, S_BASAEKLE = 'S', S_VERILECEKKOD = 'S007'");
    settings.exec();
    // The settings were changed by a direct query, so the open table must be reread before the
    // insert takes its code from it.
    data().i_ayar().refresh();
    db::Table& stok = data().stok();
    stok.insert();
    EXPECT_EQ(stok.fieldByName("STOKKODU").asString(), "S007");
    EXPECT_EQ(scalar("SELECT S_VERILMEYEHAZIRNO FROM i_ayar"), 7) << "the number rises only at the post";
    stok.fieldByName("CINSI").setAsString("Yeni");
    stok.post();
    EXPECT_EQ(scalar("SELECT S_VERILMEYEHAZIRNO FROM i_ayar"), 8);
    // The post moves the ready code along with the number: prefix S, then 8 filled up to 3 digits,
    // gives S008.
    EXPECT_EQ(data().i_ayar().fieldByName("S_VERILECEKKOD").asString(), "S008");

    // A card arriving by branch transfer keeps its own code: it takes none and raises nothing.
    const platform::ScopedValue transfer(core::ruleContext().branchTransfer, true);
    stok.insert();
    // The code stays null instead of taking S008, which remains for the next ordinary card.
    EXPECT_TRUE(stok.fieldByName("STOKKODU").isNull());
    stok.fieldByName("CINSI").setAsString("Şubeden");
    stok.post();
    EXPECT_EQ(scalar("SELECT S_VERILMEYEHAZIRNO FROM i_ayar"), 8);
}

} // namespace
} // namespace kvtest
