// What the stock card form and the barcodes form decide without their widgets: the case button,
// the button and currency rules, the barcode rows and their descriptions, the variant-row commands.

#include "core/users/users_globals.h"
#include "db/errors.h"
#include "platform/app_state.h"
#include "stock/barcode_entry.h"
#include "core/forms/record_screen.h"
#include "core/helpers/currency_symbols.h"
#include "stock/card_form_rules.h"
#include "stock/forms/s_kart_U.h"
#include "stock/name_case.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"
#include "stock/variant_row_commands.h"
#include "stock_test_support.h"

namespace kvtest {
namespace {

// The caption names the case the next press applies, not the one the name is in now. A step
// returns the converted name together with the caption to show next, and the function keeps
// nothing between presses.
TEST(NameCase, TheButtonCyclesThroughUpperLowerAndTitleCaseWithTheTurkishLetters)
{
    // One press: the caption and name before it, then the name and caption after it.
    struct Case {
        const char* caption;
        const char* name;
        const char* result;
        const char* next;
    };
    // The pairs i/İ and ı/I are kept apart, as Turkish needs. Title case lowers the rest of each
    // word, so "iĞNE" becomes "İğne", keeps both blanks, and leaves "5kg" as it is because a digit
    // has no capital. An empty name still moves the caption on.
    const Case cases[] = {
        {"A", "iyi ılık", "İYİ ILIK", "a"},
        {"a", "İYİ ILIK", "iyi ılık", "-"},
        {"-", "iyi ılık", "İyi Ilık", "A"},
        {"A", "şeker çağlar ödül üzüm", "ŞEKER ÇAĞLAR ÖDÜL ÜZÜM", "a"},
        {"a", "IŞIK İĞNE", "ışık iğne", "-"},
        {"-", "IŞIK  iĞNE 5kg", "Işık  İğne 5kg", "A"}, // two blanks, a word beginning with a digit
        {"-", "", "", "A"},
    };
    for (const Case& c : cases) {
        const stock::NameCaseStep step = stock::nameCaseStep(QString::fromUtf8(c.caption), QString::fromUtf8(c.name));
        EXPECT_EQ(step.name, QString::fromUtf8(c.result)) << c.caption << " " << c.name;
        EXPECT_EQ(step.nextCaption, QString::fromUtf8(c.next)) << c.caption;
    }
    // Three presses from the first caption come back to it.
    QString caption = QStringLiteral("A");
    QString name = QStringLiteral("iyi ılık");
    QStringList seen;
    // Name and caption are carried from press to press, so each step works on the result of the
    // one before it, as on the form.
    for (int i = 0; i < 3; ++i) {
        const stock::NameCaseStep step = stock::nameCaseStep(caption, name);
        name = step.name;
        caption = step.nextCaption;
        seen << name;
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("İYİ ILIK"), QStringLiteral("iyi ılık"), QStringLiteral("İyi Ilık")}));
    EXPECT_EQ(caption, QStringLiteral("A"));
}

// The typed text first becomes a field choice, and the choice then picks values out of the
// variant. Which words occur decides what is shown; their order does not.
TEST(BarcodeDescription, FieldsInTheFixedOrderWhateverTheOrderOfTheWords)
{
    const stock::Variant v{.depono = "Depo1", .partino = "P7", .renk = "Kırmızı", .renkkodu = "K01", .bedenno = "42"};
    struct Case {
        const char* typed;
        const char* choice;
        const char* description;
    };
    // Nothing or one blank gives the default "BEDEN, RENK". Each word found adds " - " and its
    // value, in the order size, colour, depot, colour code, lot; so "RENK, BEDEN" still gives " -
    // 42 - Kırmızı". PARTI is understood with either capital I.
    const Case cases[] = {
        {"", "BEDEN, RENK", " - 42 - Kırmızı"},
        {" ", "BEDEN, RENK", " - 42 - Kırmızı"},
        {"RENK, BEDEN", "RENK, BEDEN", " - 42 - Kırmızı"},
        {"BEDEN, RENK, DEPO, KODU, PARTİ", "BEDEN, RENK, DEPO, KODU, PARTİ", " - 42 - Kırmızı - Depo1 - K01 - P7"},
        {"PARTI, DEPO", "PARTI, DEPO", " - Depo1 - P7"},
        {"DEPO", "DEPO", " - Depo1"},
        {"beden, renk", "beden, renk", ""}, // the words are case-sensitive
        {"  ", "  ", ""},                   // only a single blank counts as empty
    };
    for (const Case& c : cases) {
        // The choice is checked by itself too, because it is stored with the barcode next to the
        // description.
        const QString choice = stock::barcodeFieldChoice(QString::fromUtf8(c.typed));
        EXPECT_EQ(choice, QString::fromUtf8(c.choice)) << c.typed;
        EXPECT_EQ(stock::variantBarcodeDescription(choice, v), QString::fromUtf8(c.description)) << c.typed;
    }
}

// Adds variant balances that no movement stands behind, which the cases need for rows that posting
// would not produce.
class CardFormRules : public StockTest {
protected:
    // Colour and size are fixed to Mavi and M, so rows of one card are told apart by depot. The
    // remaining quantity is carried + in - out: 5 in and 5 out gives 0.
    void setVariantRow(double stockNo, const char* depot, double in, double out, double carried = 0)
    {
        db::Query q(database(),
                    "INSERT INTO sh_bky (STOKNO, DEPONO, RENK, BEDENNO, TOPGIREN, TOPCIKAN, DEV_MIKTAR, "
                    "KALAN_MIKTAR) VALUES (?, ?, 'Mavi', 'M', ?, ?, ?, ?)");
        q.addBindValue(stockNo);
        q.addBindValue(QString::fromUtf8(depot));
        q.addBindValue(in);
        q.addBindValue(out);
        q.addBindValue(carried);
        q.addBindValue(carried + in - out);
        q.exec();
        // The row was inserted with SQL, so the view has to be re-read before a case can locate
        // it.
        data().sh_bky().refresh();
    }
};

// The button rule is a plain function of two facts, whether cards exist and whether such a screen
// is open. The second half covers how the first fact is found.
TEST_F(CardFormRules, ButtonStatesAsATableOfCardStates)
{
    struct Case {
        bool cards;
        const char* openScreen; // a production or instalment screen, or none
        bool commands, barcodeLabel, hidden;
    };
    // The commands follow the cards alone and the hiding follows the screen alone; the barcode
    // label is enabled when there are cards and no such screen is open.
    const Case cases[] = {
        {false, nullptr, false, false, false},
        {true, nullptr, true, true, false},
        {true, "uretim_formu_ekrani", true, false, true},
        {true, "taksit_hareket_raporu_ekrani", true, false, true},
        {false, "taksitli_satis_ekrani", false, false, true},
    };
    for (const Case& c : cases) {
        // Made anew for every case; the second argument is false when the case names no screen.
        const ui::ShownScreen shown(ui::ScreenName{c.openScreen ? c.openScreen : ""}, c.openScreen != nullptr);
        // Whether cards exist is passed in from the table of cases, so it need not match the
        // database, which holds no card at this point.
        const stock::CardButtonStates states =
            stock::cardButtonStates(c.cards, stock::productionOrInstalmentScreenOpen());
        EXPECT_EQ(states.commands, c.commands) << c.cards << (c.openScreen ? c.openScreen : "");
        EXPECT_EQ(states.barcodeLabel, c.barcodeLabel) << c.cards << (c.openScreen ? c.openScreen : "");
        EXPECT_EQ(states.barcodeLabelHidden, c.hidden) << c.cards << (c.openScreen ? c.openScreen : "");
    }
    EXPECT_FALSE(stock::cardsExist(data()));
    data().stok().insert();
    EXPECT_FALSE(stock::cardsExist(data())); // a card being inserted is not stored yet
    data().stok().cancel();
    makeCard("Kalem");
    EXPECT_TRUE(stock::cardsExist(data()));
}

// Asking whether the currency controls are shown may itself change the card: without a currency
// the switch is cleared. Each case therefore checks the answer, the switch, the table state and
// that nothing temporary is left behind.
TEST_F(CardFormRules, CurrencyControlsAsATableOfCardStates)
{
    const double card = makeCard("Saat");
    struct Case {
        bool foreignPrices;
        bool currencyExists;
        bool shown;
        bool switchAfter;
        db::DataSetState stateAfter;
    };
    const Case cases[] = {
        {false, false, false, false, db::DataSetState::Browse},
        {false, true, false, false, db::DataSetState::Browse},
        {true, true, true, true, db::DataSetState::Browse},
        // No currency card: the switch is cleared by the program and the card left unsaved.
        {true, false, false, false, db::DataSetState::Edit},
    };
    for (const Case& c : cases) {
        // Every case starts without a currency card and adds USD only if it needs one; otherwise
        // the last case would still find the USD of the one before it.
        db::Query(database(), "DELETE FROM dvz_brm").exec();
        if (c.currencyExists)
            addCurrency("USD");
        // The symbol is USD throughout, so whether it is known depends on dvz_brm alone. SQL can
        // store the switch without a matching currency, which the last case needs.
        db::Query set(database(),
                      "UPDATE stok SET DOVIZFIYATLARINI_KULLAN = ?, DOVIZ_PARASIMGE = 'USD' WHERE AUTO_STOKNO = ?");
        set.addBindValue(c.foreignPrices ? 1 : 0);
        set.addBindValue(card);
        set.exec();
        data().stok().refresh();
        // No edit right: the program's own edit is not refused.
        stock::setRightCheck([](stock::StockRight r) { return r != stock::StockRight::EditCard; });
        EXPECT_EQ(stock::currencyControlsShown(data()), c.shown) << c.foreignPrices << c.currencyExists;
        // The right check is set through a free function and outlives this scope, so it is taken
        // back before anything else runs.
        stock::setRightCheck({});
        EXPECT_EQ(data().stok().fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean(), c.switchAfter);
        EXPECT_EQ(data().stok().state(), c.stateAfter);
        // The flag must be down after the call, whether or not the switch had to be cleared.
        EXPECT_FALSE(platform::appState().flag(stock::doviz_gorunumu_ayarlaniyor));
        // The call gets past the missing edit right for its own change; that permission must not
        // remain for later edits.
        EXPECT_FALSE(data().stok().permits(db::Write::Edit));
        // The last case leaves its cleared switch unsaved, and that edit is dropped here.
        if (data().stok().isEditing())
            data().stok().cancel();
        // Ticking the switch needs a currency card when there is none; unticking it does not,
        // whatever dvz_brm holds.
        EXPECT_EQ(stock::currencyCardNeededForTick(data(), true), !c.currencyExists);
        EXPECT_FALSE(stock::currencyCardNeededForTick(data(), false));
    }
}

// The two guards are tried in both directions. Where no box is queued, the guard has to let the
// caller go on without a message.
TEST_F(CardFormRules, UnsavedCardAndEmptyTableRefusals)
{
    EXPECT_FALSE(stock::refusedWhileCardUnsaved(data()));
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilgi",
                          .text = "Hiç Stok Kaydınız Yok! Lütfen Önce Stok Kaydınızı Yapınız.",
                          .icon = ui::Icon::Warning});
    EXPECT_TRUE(stock::refusedWithoutCards(data()));
    // The insert is left pending on purpose: an unsaved new card is enough for the refusal, though
    // nothing has been edited in it.
    data().stok().insert();
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı",
                          .text = "Stok Kartındaki İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin.",
                          .icon = ui::Icon::Warning});
    EXPECT_TRUE(stock::refusedWhileCardUnsaved(data()));
    // The pending insert has to go before a card is stored in the usual way.
    data().stok().cancel();
    makeCard("Defter");
    EXPECT_FALSE(stock::refusedWithoutCards(data()));
}

// Three conditions must hold together: both settings and the administrator's name. The first case
// has them all, and each of the others lacks one.
TEST_F(CardFormRules, UserStampsShowOnlyToTheAdministratorWithBothSettingsOn)
{
    // The UPDATE below has no WHERE and creates nothing, so without a settings row the cases would
    // change nothing.
    db::Table& g = data().g_ayar();
    if (g.isEmpty()) {
        g.insert();
        g.post();
    }
    // Taken from the settings table itself, so that the UPDATE reaches the database this table
    // reads from.
    const db::Database root = g.database();
    struct Case {
        bool stamps, login;
        const char* user;
        bool shown;
    };
    const Case cases[] = {{true, true, "Yönetici", true},
                          {true, true, "ayse", false},
                          {false, true, "Yönetici", false},
                          {true, false, "Yönetici", false}};
    for (const Case& c : cases) {
        // Written as the settings screen would, without its password checks.
        db::Query set(root, "UPDATE g_ayar SET LOGICAL2 = ?, ACILISTA_SIFRELEMEAKTIF = ?");
        set.addBindValue(c.stamps ? 1 : 0);
        set.addBindValue(c.login ? 1 : 0);
        set.exec();
        // The rule reads the settings through the table, which does not see the SQL change until
        // it is re-read.
        g.refresh();
        platform::appState().setValue(core::kullanici_adi, QString::fromUtf8(c.user));
        EXPECT_EQ(core::userStampsShown(data()), c.shown) << c.stamps << c.login << c.user;
    }
}

// The symbols are read from the database and not from an open view, so they are current and leave
// the user's position alone.
TEST_F(CardFormRules, CurrencySymbolsComeFromTheStoreInCardOrderWithoutMovingAView)
{
    db::Query(database(), "DELETE FROM dvz_brm").exec();
    // The keys are inserted out of order, with one empty symbol and one NULL. By key they run 3
    // USD, 4 STG, 7 EUR; keys 5 and 9 must be left out.
    db::Query(database(), "INSERT INTO dvz_brm (AUTO_DVZ_BRMNO, SIMGESI) VALUES (7, 'EUR'), (3, 'USD'), (5, ''), "
                          "(9, NULL), (4, 'STG')")
        .exec();
    db::Table& view = data().dvz_brm_2();
    view.refresh();
    // Moves off the first record, so that a reading which moved the view would be noticed in the
    // comparison below.
    view.last();
    const QVariant stoodOn = view.fieldByName("AUTO_DVZ_BRMNO").value();
    // A card the views have not seen yet counts too.
    db::Query(database(), "INSERT INTO dvz_brm (AUTO_DVZ_BRMNO, SIMGESI) VALUES (8, 'CHF')").exec();
    // CHF has key 8 and so comes after EUR with key 7.
    const QStringList expected{"USD", "STG", "EUR", "CHF"};
    // The overload for the data module and the one for the database must give the same list.
    EXPECT_EQ(core::currencySymbols(data()), expected);
    EXPECT_EQ(core::currencySymbols(database()), expected);
    EXPECT_EQ(view.fieldByName("AUTO_DVZ_BRMNO").value(), stoodOn);
    // With its currency table closed, the data module's overload gives an empty list, although the
    // rows are still stored.
    data().dvz_brm().close();
    EXPECT_TRUE(core::currencySymbols(data()).isEmpty());
}

TEST_F(CardFormRules, CodeNamesAreReadInTheTableOrderAndTheTableIsClosedAfterwards)
{
    // Inserted out of order. In Turkish order Ç comes right after C, giving Cam, Çay, Zeytin; by
    // character code Çay would come last.
    db::Query(database(), "INSERT INTO s_grup (ADI) VALUES ('Zeytin'), ('Çay'), ('Cam')").exec();
    db::Table& groups = data().s_grup();
    // Opened beforehand to show that the table ends up closed even if the caller had it open.
    groups.open();
    EXPECT_EQ(stock::codeNames(groups), (QStringList{"Cam", "Çay", "Zeytin"}));
    EXPECT_FALSE(groups.isActive());
    // This table is not opened here, so the function has to open it itself.
    EXPECT_EQ(stock::codeNames(data().s_birim()), (QStringList{"Adet", "Kg"}));
}

// A general barcode belongs to the whole card and has NUMBER1 = -1; a variant barcode holds the
// key of the current sh_bky row there. The case goes from a card without variant rows to one with
// a row, then to a number used by another card.
TEST_F(CardFormRules, GeneralAndVariantBarcodes)
{
    const double card = makeCard("Gömlek");
    const double other = makeCard("Pantolon");
    // The functions take no card key: the barcode goes to the card the stock table stands on.
    standOn(card);
    // An empty number gives a general barcode row with an empty number, without a message.
    EXPECT_TRUE(stock::addGeneralBarcode(data(), QString()));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_barkod WHERE BARKOD_STOKNO = ? AND NUMBER1 = -1 "
                     "AND ALPHA3 = 'GENEL BARKOD' AND COALESCE(BARKOD_NUMARASI, '') = ''",
                     {card}),
              1);
    EXPECT_FALSE(stock::addVariantBarcode(data(), "8690009", QString())); // no variant rows: nothing happens
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_barkod"), 1);

    // More general barcodes for one card are allowed.
    EXPECT_TRUE(stock::addGeneralBarcode(data(), "8690001"));
    EXPECT_TRUE(stock::addGeneralBarcode(data(), "8690002"));
    // The three are the empty number and the two real ones. General rows record no field choice,
    // so ALPHA2 stays NULL.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM s_barkod WHERE BARKOD_STOKNO = ? AND NUMBER1 = -1 AND ALPHA3 = 'GENEL BARKOD' "
               "AND ALPHA2 IS NULL",
               {card}),
        3);
    // Without variant rows nothing is tied to a variant.
    EXPECT_FALSE(stock::addVariantBarcode(data(), "8690003", "BEDEN"));

    // From here on the card has a variant row, which the variant barcodes need; the calls before
    // this were refused for lack of one.
    setVariantRow(card, "Depo1", 5, 0);
    ASSERT_FALSE(data().sh_bky().isEmpty());
    // This key is what ties a barcode to its variant row, through NUMBER1.
    const double rowKey = data().sh_bky().fieldByName("AUTO_SH_AYRINTINO").asFloat();
    // An empty number tied to the variant is a row as well.
    EXPECT_TRUE(stock::addVariantBarcode(data(), QString(), QString()));
    // The field text was empty, so the default choice is what gets stored, not the empty text.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_barkod WHERE NUMBER1 = ? AND COALESCE(BARKOD_NUMARASI, '') = '' "
                     "AND ALPHA2 = 'BEDEN, RENK'",
                     {rowKey}),
              1);
    EXPECT_TRUE(stock::addVariantBarcode(data(), "8690003", QString()));
    EXPECT_EQ(scalar("SELECT NUMBER1 FROM s_barkod WHERE BARKOD_NUMARASI = '8690003'"), rowKey);
    db::Query stored(database(), "SELECT ALPHA2, ALPHA3 FROM s_barkod WHERE BARKOD_NUMARASI = '8690003'");
    stored.open();
    EXPECT_EQ(stored.fieldByName("ALPHA2").asString(), QStringLiteral("BEDEN, RENK"));
    // Size before colour, read from the row that setVariantRow wrote with M and Mavi.
    EXPECT_EQ(stored.fieldByName("ALPHA3").asString(), QStringLiteral(" - M - Mavi"));

    // A barcode of another card is refused while the barcodes form shows; the row stays unsaved.
    standOn(other);
    // The rule context is shared between calls, so this flag decides how the save below treats a
    // number in use; it is put back at the end of the case.
    stock::ruleContext().barcodeForm = true;
    // Two boxes in this order: first the reason, then the failed save.
    boxes->expectMessage(ui::Answer::Ok, {.title = "BU BARKOD BAŞKA ÜRÜNDE DE KULLANILIYOR!"});
    boxes->expectMessage(ui::Answer::Ok, {.title = "KAYIT BAŞARISIZ!"});
    EXPECT_FALSE(stock::addGeneralBarcode(data(), "8690001"));
    // The refused row stays in insert state with its number, so it could be corrected; here it has
    // to be cancelled by hand.
    EXPECT_EQ(data().s_barkod().state(), db::DataSetState::Insert);
    data().s_barkod().cancel();
    stock::ruleContext().barcodeForm = false;
}

// Three rows of one card are set against each other: Depo1 has a movement behind it, Depo2 is all
// zero, and Depo3 has totals but no movement. Deleting looks at the stored totals, while
// recomputing looks at the movements.
TEST_F(CardFormRules, VariantRowCommands)
{
    const double card = makeCard("Kazak");
    post(card, {.miktar = 4, .variant = {.depono = "Depo1", .renk = "Mavi", .bedenno = "M"}});
    setVariantRow(card, "Depo2", 0, 0); // holds nothing
    setVariantRow(card, "Depo3", 5, 5); // remaining 0, but it had movements
    standOn(card);
    db::Table& rows = data().sh_bky();
    // Counts in the database, so a row merely hidden from the view would still be seen.
    const auto rowsOf = [&](const char* depot) {
        return scalar("SELECT COUNT(*) FROM sh_bky WHERE STOKNO = ? AND DEPONO = ?", {card, QString::fromUtf8(depot)});
    };

    // The commands act on the current row, so a failed locate would try them on another one; hence
    // the assertion.
    ASSERT_TRUE(rows.locate("DEPONO", {"Depo3"}));
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilgi",
                          .text = "Devreden, Giren , Çıkan veya Kalan Miktarı sıfırdan farklı olan alt "
                                  "miktar grubu Silinemez",
                          .icon = ui::Icon::Warning});
    // The remaining quantity of Depo3 is 5 - 5 = 0, yet 5 in and 5 out are not zero, and one total
    // other than zero is enough to refuse.
    EXPECT_FALSE(stock::deleteCurrentVariantRow(data()));
    EXPECT_EQ(rowsOf("Depo3"), 1);

    ASSERT_TRUE(rows.locate("DEPONO", {"Depo2"}));
    boxes->expectMessage(ui::Answer::No,
                         {.title = "Soru", .text = "Bu alt miktarı silmek istediğinizden Emin Misiniz?"});
    EXPECT_FALSE(stock::deleteCurrentVariantRow(data()));
    // The answer No left the row and the position unchanged, so the second call asks about Depo2
    // again.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru"});
    EXPECT_TRUE(stock::deleteCurrentVariantRow(data()));
    EXPECT_EQ(rowsOf("Depo2"), 0);
    // The flag must not stay up once the deletion is over.
    EXPECT_FALSE(platform::appState().flag(stock::alt_miktar_siliniyor));

    // The recomputes rebuild the rows from the movements: Depo3 has none, so it holds nothing and
    // goes as an all-zero row.
    ASSERT_TRUE(rows.locate("DEPONO", {"Depo3"}));
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi", .text = "Alt Kırım Miktar Bilgisi Güncellendi."});
    stock::recomputeCurrentVariantRow(data());
    EXPECT_EQ(rowsOf("Depo3"), 0);

    // A wrong total is written past the rules: the movement says 4, the row now says 99.
    db::Query(database(), "UPDATE sh_bky SET TOPGIREN = 99 WHERE DEPONO = 'Depo1'").exec();
    rows.refresh();
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilgi", .text = "Tüm Alt Kırımların Miktar Bilgileri Güncellendi."});
    stock::recomputeAllVariantRows(data());
    EXPECT_EQ(scalar("SELECT TOPGIREN FROM sh_bky WHERE STOKNO = ? AND DEPONO = 'Depo1'", {card}), 4);
    // The card's own remaining quantity is right as well, not just the row's.
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), 4);
    EXPECT_FALSE(data().sh_bky2().isActive()); // given back its closed state
}

// Balances are spoiled with SQL and then compared with sums taken straight from the movements, so
// the expected values do not come from the code that recomputes them.
TEST_F(CardFormRules, RecomputesLeaveEveryVariantBalanceEqualToItsMovements)
{
    const double card = makeCard("Gömlek");
    const double other = makeCard("Pantolon");
    // The first two variants differ in size alone, and redM shares the size of blueM, so a
    // recompute that ignored one of the fields would add up the wrong movements.
    const stock::Variant blueM{.depono = "Depo1", .renk = "Mavi", .bedenno = "M"};
    const stock::Variant blueL{.depono = "Depo1", .renk = "Mavi", .bedenno = "L"};
    const stock::Variant redM{.depono = "Depo2", .renk = "Kırmızı", .bedenno = "M"};
    // Remaining quantities after the postings: blueM 10 - 3 = 7, blueL 2.5, redM 7 - 9 = -2,
    // together 7.5 for the card.
    post(card, {.miktar = 10, .variant = blueM});
    post(card, {.out = true, .miktar = 3, .variant = blueM});
    post(card, {.miktar = 2.5, .variant = blueL});
    post(card, {.miktar = 7, .variant = redM});
    post(card, {.out = true, .miktar = 9, .variant = redM}); // below zero: allowed without the warning
    // Another card with the same variant as blueM shows whether the movements and rows are kept
    // apart by card.
    post(other, {.miktar = 4, .variant = blueM});
    // Every balance of the card spoiled by hand, the other card's left alone.
    {
        // The carried quantity is left as it is, because the check below uses it as a given part
        // of the remaining quantity.
        db::Query spoil(database(),
                        "UPDATE sh_bky SET TOPGIREN = 1000, TOPCIKAN = -5, KALAN_MIKTAR = 77 WHERE STOKNO = ?");
        spoil.addBindValue(card);
        spoil.exec();
        // The card's total is spoiled too, so it can only match afterwards if the recompute writes
        // it.
        db::Query total(database(), "UPDATE stok SET KALAN_MIKTAR = 12345 WHERE AUTO_STOKNO = ?");
        total.addBindValue(card);
        total.exec();
    }
    standOn(card);
    data().sh_bky().refresh();

    const auto expectBalancesMatchMovements = [&](const char* step) {
        double remaining = 0;
        for (const stock::Variant* v : {&blueM, &blueL, &redM}) {
            // TUTAR_TUR is true for outgoing movements and false for incoming ones. Without
            // COALESCE the sum would be NULL for blueL, which has no outgoing movement.
            const auto sum = [&](bool out) {
                return scalar(
                    "SELECT COALESCE(SUM(MIKTAR), 0) FROM s_hrkt WHERE STOKNO = ? AND DEPONO = ? AND RENK = ? "
                    "AND BEDENNO = ? AND TUTAR_TUR = ?",
                    {card, v->depono, v->renk, v->bedenno, out});
            };
            const double in = balance(card, *v, "TOPGIREN");
            const double out = balance(card, *v, "TOPCIKAN");
            EXPECT_DOUBLE_EQ(in, sum(false)) << step << " " << v->bedenno.toStdString();
            EXPECT_DOUBLE_EQ(out, sum(true)) << step << " " << v->bedenno.toStdString();
            EXPECT_DOUBLE_EQ(balance(card, *v, "KALAN_MIKTAR"), balance(card, *v, "DEV_MIKTAR") + in - out) << step;
            remaining += balance(card, *v, "KALAN_MIKTAR");
        }
        // The recompute must neither add nor drop a row; redM stays although it is below zero.
        EXPECT_EQ(balanceRowCount(card), 3) << step;
        // The card's total must equal the sum over its variant rows, 7.5 here.
        EXPECT_DOUBLE_EQ(cardValue(card, "KALAN_MIKTAR"), remaining) << step;
    };

    // The current row's recompute mends that row; all of them mends the rest.
    ASSERT_TRUE(data().sh_bky().locate("BEDENNO", {"L"}));
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi", .text = "Alt Kırım Miktar Bilgisi Güncellendi."});
    stock::recomputeCurrentVariantRow(data());
    // Only the incoming total of the row the table stands on is back at 2.5.
    EXPECT_DOUBLE_EQ(balance(card, blueL, "TOPGIREN"), 2.5);
    EXPECT_DOUBLE_EQ(balance(card, blueM, "TOPGIREN"), 1000) << "the other rows wait for their own recompute";

    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilgi", .text = "Tüm Alt Kırımların Miktar Bilgileri Güncellendi."});
    stock::recomputeAllVariantRows(data());
    expectBalancesMatchMovements("all rows");
    EXPECT_DOUBLE_EQ(balance(card, redM, "KALAN_MIKTAR"), -2);
    EXPECT_DOUBLE_EQ(balance(other, blueM, "TOPGIREN"), 4) << "another card's rows are not touched";
}

// The only row lies in a scrap depot and is hidden, so the recompute finds nothing to walk over.
// It still has to end with its message and leave the hidden row alone.
TEST_F(CardFormRules, RecomputingAllRowsOfACardWithOnlyScrapRowsListedNothingStillReports)
{
    const double card = makeCard("Fire Kumaş");
    setVariantRow(card, "FİRE DEPO", 3, 0);
    standOn(card);
    auto& state = platform::appState();
    // The flag hides the scrap depots, but the view leaves them out only once its filter is
    // switched on below.
    state.setFlag(stock::fire_depolarini_gizle, true);
    data().sh_bky().setFiltered(true);
    EXPECT_TRUE(data().sh_bky().isEmpty());
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilgi", .text = "Tüm Alt Kırımların Miktar Bilgileri Güncellendi."});
    stock::recomputeAllVariantRows(data());
    // No movement stands behind the row, so a recompute would not have kept the 3.
    EXPECT_EQ(scalar("SELECT TOPGIREN FROM sh_bky WHERE STOKNO = ?", {card}), 3); // not recomputed
    data().sh_bky().setFiltered(false);
}

} // namespace
} // namespace kvtest
