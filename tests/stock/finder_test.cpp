// The stock finder: the weighed-barcode split, the scanner lookup with variant barcodes, and the
// dialog's list, filter, choice and settings, driven through its widgets.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/forms/Menu_U.h"
#include "core/settings/program_options.h"
#include "screen_test_support.h"
#include "stock/finder.h"
#include "stock/forms/br_bul_U.h"
#include "stock/forms/s_bul_U.h"
#include "stock/forms/stock_screens.h"
#include "stock/forms/uyari_U.h"
#include "stock/stock_state.h"
#include "stock_test_support.h"
#include "ui/db_check_box.h"
#include "ui/db_grid.h"
#include "ui/db_radio_group.h"

namespace kvtest {
namespace {

using platform::appState;
using stock::WeighedBarcodeSettings;

// --- The weighed-barcode split ----------------------------------------------------------------

TEST(WeighedBarcodeSplit, ModesPrefixesAndQuantities)
{
    // Positions count from 1 and include both ends. In 2812345012503, characters 3 to 7 are 12345,
    // characters 8 to 12 are 01250, and the last character belongs to neither range. 01250 divided
    // by 1000 gives 1.25.
    WeighedBarcodeSettings all{.inUse = true,
                               .allWeighed = true,
                               .prefix = "28",
                               .productFirst = 3,
                               .productLast = 7,
                               .quantityFirst = 8,
                               .quantityLast = 12,
                               .divisor = 1000};
    // The two copies differ from the first settings in one switch each, so a different result
    // comes from that switch alone.
    WeighedBarcodeSettings prefixed = all;
    prefixed.allWeighed = false;
    WeighedBarcodeSettings off = all;
    off.inUse = false;

    // The quantity column counts only when the row is both weighed and readable; in the other rows
    // its 0 is a filler that is not compared.
    struct Case {
        const char* name;
        WeighedBarcodeSettings settings;
        QString text;
        QString code;
        bool weighed;
        double quantity;
        bool readable;
    };
    // The refused quantities fail for different reasons: 281234500A123 has 00A12 in places 8 to
    // 12, while 2812345 ends at place 7. Both still count as weighed and still give their short
    // code. With divisor 0, 2812345000073 reads 00007 and gives 7.
    const std::vector<Case> cases = {
        {"off: unchanged", off, "2812345012503", "2812345012503", false, 0, true},
        {"all weighed: first seven, 01250/1000", all, "2812345012503", "2812345", true, 1.25, true},
        {"all weighed, any beginning", all, "2912345005003", "2912345", true, 0.5, true},
        {"prefix: prefix and characters 3..7", prefixed, "2812345012503", "2812345", true, 1.25, true},
        {"prefix differs: unchanged, not weighed", prefixed, "2912345012503", "2912345012503", false, 0, true},
        {"prefix is case-sensitive", WeighedBarcodeSettings{prefixed.inUse, false, "AB", 3, 7, 8, 12, 1000},
         "ab12345012503", "ab12345012503", false, 0, true},
        {"bad quantity digits", all, "281234500A123", "2812345", true, 0, false},
        {"quantity beyond the text", all, "2812345", "2812345", true, 0, false},
        {"zero divisor reads as 1", WeighedBarcodeSettings{true, true, "", 3, 7, 8, 12, 0}, "2812345000073", "2812345",
         true, 7, true},
    };
    for (const Case& c : cases) {
        const stock::WeighedSplit split = stock::splitWeighedBarcode(c.text, c.settings);
        EXPECT_EQ(split.code, c.code) << c.name;
        EXPECT_EQ(split.weighed, c.weighed) << c.name;
        EXPECT_EQ(split.quantityReadable, c.readable) << c.name;
        // An unreadable quantity has no agreed value, so it is left out of the comparison.
        if (c.weighed && c.readable) {
            EXPECT_DOUBLE_EQ(split.quantity, c.quantity) << c.name;
        }
    }
}

// --- The scanner lookup -----------------------------------------------------------------------

class FinderTest : public StockTest {
protected:
    // A variant row of the card written straight into sh_bky; its key.
    qint64 variantRow(double stockNo, const stock::Variant& v)
    {
        // The stock number is bound first, so the values from variantValues must come in the order
        // of the remaining columns: depot, lot, colour, colour code, size.
        db::Query q(database(),
                    "INSERT INTO sh_bky (STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO) "
                    "VALUES (?, ?, ?, ?, ?, ?)");
        q.addBindValue(stockNo);
        for (const QVariant& value : stock::variantValues(v))
            q.addBindValue(value);
        q.exec();
        // This key is what a barcode row stores in NUMBER1 to point at its variant.
        return q.lastInsertId();
    }
    // With the defaults this writes a general barcode: key -1 names no variant row. A key with an
    // empty field list is a different case, a variant barcode that sets colour and size.
    void barcode(double stockNo, const QString& number, qint64 variantKey = -1, const QString& fields = {})
    {
        db::Query q(database(),
                    "INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1, ALPHA2) "
                    "VALUES (?, ?, ?, ?)");
        q.addBindValue(stockNo);
        q.addBindValue(number);
        q.addBindValue(variantKey);
        // An empty list is stored as NULL, not as an empty text.
        q.addBindValue(fields.isEmpty() ? QVariant() : QVariant(fields));
        q.exec();
    }
    void reread()
    {
        // The helpers above insert by SQL, so the table objects used by the lookup must be read
        // again. Call this after the last insert and before the first scan.
        for (db::Table* t : {&data().s_barkod_2(), &data().stok_2(), &data().sh_bky()})
            t->refresh();
    }
    void weighedSettings(bool allWeighed, const QString& prefix)
    {
        // Writes the same layout as the split test: product in places 3 to 7, quantity in 8 to 12,
        // divisor 1000. It goes through the table object itself with edit and post, so no refresh
        // has to follow.
        db::Table& s = data().i_ayar();
        s.edit();
        s.fieldByName("LOGICAL8").setAsBoolean(true);
        s.fieldByName("LOGICAL9").setAsBoolean(allWeighed);
        s.fieldByName("ALPHA6").setAsString(prefix);
        s.fieldByName("NUMBER7").setAsFloat(3);
        s.fieldByName("NUMBER8").setAsFloat(7);
        s.fieldByName("NUMBER9").setAsFloat(8);
        s.fieldByName("NUMBER10").setAsFloat(12);
        s.fieldByName("NUMBER11").setAsFloat(1000);
        s.post();
    }
    // The tests take the card found by a scan or picked in the dialog from the current row of
    // stok_2, so read it before anything else moves that table.
    double chosenCard() { return data().stok_2().fieldByName("AUTO_STOKNO").asFloat(); }
};

// All five barcodes belong to one card, so the card found is the same each time and only the
// variant part of the result can differ.
TEST_F(FinderTest, VariantBarcodesSetOnlyTheirFieldsAndAStaleRowIsAPlainBarcode)
{
    const double shirt = makeCard("Gömlek");
    const stock::Variant red{"Depo1", "P7", "Kırmızı", "K01", "38"};
    const qint64 row = variantRow(shirt, red);
    barcode(shirt, "111");          // general
    barcode(shirt, "222", row, {}); // empty list: colour and size
    barcode(shirt, "333", row, "DEPO, PARTI");
    barcode(shirt, "444", row, "RENK KODU");
    // No sh_bky row has this key. The scan must still find the card, but without a variant,
    // although the barcode lists a field.
    barcode(shirt, "555", 999999, "DEPO"); // its variant row is gone
    reread();

    struct Case {
        QString scanned;
        std::optional<stock::Variant> variant;
    };
    // The order matters: 333 follows a scan that set colour and size, and the two barcodes without
    // a variant follow scans that had one, so values left over from an earlier scan would show.
    const std::vector<Case> cases = {
        {"222", stock::Variant{"", "", "Kırmızı", "", "38"}},
        {"333", stock::Variant{"Depo1", "P7", "", "", ""}}, // colour and size of the previous scan are gone
        {"444", stock::Variant{"", "", "Kırmızı", "K01", ""}},
        {"555", std::nullopt},
        {"111", std::nullopt},
    };
    // The outcome is asserted first, because the current card and the variant mean something only
    // after a barcode was found.
    for (const Case& c : cases) {
        const stock::ScanResult result = stock::lookUpBarcode(data(), c.scanned);
        ASSERT_EQ(result.outcome, stock::ScanOutcome::Found) << c.scanned.toStdString();
        EXPECT_EQ(chosenCard(), shirt);
        EXPECT_EQ(result.variant, c.variant) << c.scanned.toStdString();
        EXPECT_FALSE(result.weighedQuantity());
    }
    // 11 is the beginning of the stored 111, so a lookup by partial key would wrongly find the
    // shirt.
    EXPECT_EQ(stock::lookUpBarcode(data(), "11").outcome, stock::ScanOutcome::Unknown); // exact only
    EXPECT_EQ(stock::lookUpBarcode(data(), "").outcome, stock::ScanOutcome::Empty);
}

TEST_F(FinderTest, WeighedBarcodesAreLookedUpByTheirShortCodeAndBadQuantitiesAreRefused)
{
    const double cheese = makeCard("Peynir");
    const double other = makeCard("Zeytin");
    // The cheese is stored under its seven-character code, the other card under a full
    // thirteen-character one. A scan of the second is found only if the text is left unsplit.
    barcode(cheese, "2812345");
    barcode(other, "2912345012503");
    reread();
    // Weighing by prefix: only texts that begin with 28 are split.
    weighedSettings(false, "28");

    // Split into 2812345 and 01250, so the cheese is found with 1250 / 1000 = 1.25.
    stock::ScanResult r = stock::lookUpBarcode(data(), "2812345012503");
    ASSERT_EQ(r.outcome, stock::ScanOutcome::Found);
    EXPECT_EQ(chosenCard(), cheese);
    ASSERT_TRUE(r.weighedQuantity());
    EXPECT_DOUBLE_EQ(*r.weighedQuantity(), 1.25);

    r = stock::lookUpBarcode(data(), "2912345012503"); // other prefix: a plain barcode
    ASSERT_EQ(r.outcome, stock::ScanOutcome::Found);
    EXPECT_EQ(chosenCard(), other);
    EXPECT_FALSE(r.weighedQuantity());

    // The short code 2812345 does exist, yet the result is BadQuantity and not Found, because
    // 00A12 is no number.
    r = stock::lookUpBarcode(data(), "281234500A123");
    EXPECT_EQ(r.outcome, stock::ScanOutcome::BadQuantity);
    EXPECT_FALSE(r.weighedQuantity());

    // The scanner entry hands the weighed quantity back with its choice.
    {
        // A fresh dialog for each scan, so its choice cannot come from an earlier one.
        Ts_bul_F finder(data());
        const stock::StockPick pick = finder.yalanci_showmodal("2812345012503");
        EXPECT_TRUE(pick.chosen);
        EXPECT_EQ(pick.weighedQuantity, std::optional<double>(1.25));
        EXPECT_FALSE(pick.variant);
    }
    // Checked after the dialog is gone: the table must still stand on the card that was scanned.
    EXPECT_EQ(chosenCard(), cheese);
    // It tells the user of a bad quantity and chooses nothing.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı"});
    {
        // The expected message is registered before this scan because the box is answered while
        // yalanci_showmodal runs.
        Ts_bul_F finder(data());
        const stock::StockPick pick = finder.yalanci_showmodal("281234500A123");
        EXPECT_FALSE(pick.chosen);
        EXPECT_FALSE(pick.weighedQuantity);
        EXPECT_FALSE(finder.choice().chosen);
    }
}

TEST_F(FinderTest, TheScannerEntryChoosesTheCardOrShowsTheUnknownBarcodeNotice)
{
    const double shirt = makeCard("Gömlek");
    makeCard("Pantolon");
    barcode(shirt, "8690001");
    reread();
    QStringList notices;
    // The hook collects the unknown codes in a list, so the test can count the notices and see
    // their text.
    Ts_bul_F::Hooks hooks;
    hooks.unknownBarcode = [&](const QString& code) { notices << code; };
    {
        Ts_bul_F finder(data(), hooks);
        EXPECT_TRUE(finder.yalanci_showmodal("8690001").chosen);
        EXPECT_TRUE(finder.choice().chosen);
        EXPECT_FALSE(finder.choice().returnLine) << "a scan is never a return";
    }
    // The chosen card outlives the dialog, and a barcode that is found must not raise the notice.
    EXPECT_EQ(chosenCard(), shirt);
    EXPECT_TRUE(notices.isEmpty());
    {
        Ts_bul_F finder(data(), hooks);
        EXPECT_FALSE(finder.yalanci_showmodal("999").chosen);
        EXPECT_FALSE(finder.choice().chosen);
    }
    // Exactly one notice, with the code as it was scanned.
    EXPECT_EQ(notices, QStringList{"999"});

    // The notice window is tried on its own here, since the hook took its place above.
    Tuyari_F notice;
    notice.setCode("999");
    EXPECT_EQ(notice.firstLine()->text(), "999 - Bu Barkod Numarası Kayıtlı Değil !");
}

// --- The dialog -------------------------------------------------------------------------------

TEST_F(FinderTest, TypingSeeksInTurkishOrderAndAFilteredChoiceStaysCurrentUnfiltered)
{
    for (const char* name : {"Cam", "Çay", "Dolap", "Ilık Su", "İncir", "Ilgın"})
        makeCard(QString::fromUtf8(name));
    // The dialog lists stok_2, so it is read again after the cards are made.
    data().stok_2().refresh();
    Ts_bul_F finder(data());
    showActive(finder);
    // The default criterion is the name (S_BUL_DEFAULTINDEXI 1).
    EXPECT_EQ(data().stok_2().indexName(), "i_cinsi");
    // Typing moves the current row without filtering; Ç must land on Çay and not stop at Cam.
    type(finder.searchEdit(), "Ç");
    EXPECT_EQ(data().stok_2().fieldByName("CINSI").asString(), "Çay");
    // Cleared first, so the next seek starts from İ alone and not from Çİ.
    finder.searchEdit()->clear();
    type(finder.searchEdit(), "İ");
    EXPECT_EQ(data().stok_2().fieldByName("CINSI").asString(), "İncir");

    // The filter folds i/İ/ı/I: "ıl" finds both names with a dotless I.
    finder.searchEdit()->setText("ıl");
    finder.button("oxButton_filtrele")->click();
    EXPECT_TRUE(data().stok_2().isFiltered());
    // Ilık Su and Ilgın match; İncir does not, as its second letter is n.
    EXPECT_EQ(data().stok_2().recordCount(), 2);
    // Moves off the first match, so that a choice which fell back to the first row would be
    // noticed.
    data().stok_2().last();
    const double chosen = chosenCard();
    press(finder, Qt::Key_Return);
    EXPECT_FALSE(finder.isVisible());
    EXPECT_TRUE(finder.choice().chosen);
    // Choosing removes the filter from the shared table, and that must not move it off the chosen
    // card. The flag checked below has to be cleared too, or other screens would take the filter
    // as still active.
    EXPECT_FALSE(data().stok_2().isFiltered());
    EXPECT_EQ(chosenCard(), chosen);
    EXPECT_FALSE(appState().flag(stock::stok_bul_filtre_aktif));
}

// A search text that matches no card is told and chooses nothing on Enter or TAMAM; a text that
// matches, a card walked to in the list and a filtered list choose. Down moves into the list.
TEST_F(FinderTest, ATextMatchingNoCardIsToldAndChoosesNothing)
{
    for (const char* name : {"Cam", "Çay", "Dolap"})
        makeCard(QString::fromUtf8(name));
    data().stok_2().refresh();
    // The card is null where nothing may be chosen, and the loop reads it only in the other rows.
    struct Case {
        const char* what;
        const char* typed;
        bool byButton;
        bool chosen;
        const char* card;
    };
    const Case cases[] = {
        {"a matching text", "ça", false, true, "Çay"},
        {"no match, Enter", "Zeytin", false, false, nullptr},
        {"no match, TAMAM", "Kapı", true, false, nullptr},
        {"nothing typed", "", false, true, "Cam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each row, though all of them share stok_2 and its current position.
        Ts_bul_F finder(data());
        showActive(finder);
        // Puts the list on Cam, which is why the row with nothing typed expects Cam whatever the
        // row before it left current.
        data().stok_2().first();
        type(finder.searchEdit(), QString::fromUtf8(c.typed));
        // The message is expected only in the refused rows, and before the key or click that
        // brings it up.
        if (!c.chosen)
            boxes->expectMessage(
                ui::Answer::Ok,
                {.title = "STOK BULUNAMADI", .text = stock::finderNoMatchText(QString::fromUtf8(c.typed))});
        if (c.byButton)
            finder.button("oxButton_tamam")->click();
        else
            press(finder, Qt::Key_Return);
        // A refusal leaves the dialog open and a choice closes it, so visible and chosen are
        // opposites here.
        EXPECT_EQ(finder.isVisible(), !c.chosen);
        EXPECT_EQ(finder.choice().chosen, c.chosen);
        if (c.chosen)
            EXPECT_EQ(data().stok_2().fieldByName("CINSI").asString(), QString::fromUtf8(c.card));
        else
            EXPECT_EQ(QApplication::focusWidget(), finder.searchEdit()) << "the text can be typed again";
        // A dialog still open is left by Escape, which must not turn the refused text into a
        // choice.
        if (finder.isVisible()) {
            press(finder, Qt::Key_Escape);
            EXPECT_FALSE(finder.choice().chosen);
        }
    }

    // Down in the search edit moves into the list; Enter there chooses the card walked to.
    Ts_bul_F finder(data());
    showActive(finder);
    // The text matches no card on purpose. Once the user has walked to a row in the list, that row
    // counts and the text no longer blocks the choice.
    type(finder.searchEdit(), "Zeytin");
    press(finder, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(finder.grid()));
    data().stok_2().first();
    press(finder, Qt::Key_Return);
    EXPECT_TRUE(finder.choice().chosen);
    EXPECT_EQ(data().stok_2().fieldByName("CINSI").asString(), "Cam");
}

TEST_F(FinderTest, TheCriterionIsKeptAndTheReturnBoxFollowsTheInvoice)
{
    makeCard("Kalem");
    // The opened screen decides the return box, so the sales invoice is marked as shown before the
    // dialog is built.
    ui::setShown(stock::satis_faturasi_ekrani, true);
    core::setProgramSwitch(&core::ProgramSwitches::showVariantsAutomatically, true);
    // Holds the choice after the dialog is gone; the checks on stored settings below then run with
    // the dialog destroyed.
    stock::StockPick chosen;
    {
        Ts_bul_F finder(data(), {}, nullptr, stock::FinderRequest{.returnDocument = true});
        showActive(finder);
        EXPECT_EQ(finder.returnBox()->text(), "Alış İadesi Yap");
        EXPECT_TRUE(finder.returnBox()->isChecked());
        EXPECT_TRUE(finder.serialPanel()->isVisible());
        EXPECT_TRUE(finder.automaticVariantsBox()->isChecked());
        EXPECT_TRUE(finder.boundZeroBox()->isVisible());
        // The first criterion switches the list to the stock code index, and its position 0 is
        // what must be found in S_BUL_DEFAULTINDEXI afterwards.
        finder.criterionGroup()->item(0)->click();
        EXPECT_EQ(data().stok_2().indexName(), "i_stokkodu");
        // It started checked from the program switch, so unchecking it shows that a change made in
        // the dialog is written back.
        finder.automaticVariantsBox()->setChecked(false);
        finder.button("oxButton_tamam")->click();
        chosen = finder.choice();
    }
    EXPECT_TRUE(chosen.returnLine);
    EXPECT_EQ(data().dty_ayar().fieldByName("S_BUL_DEFAULTINDEXI").asInteger(), 0);
    // The criterion must have been posted, not left in an open edit.
    EXPECT_FALSE(data().dty_ayar().isEditing());
    EXPECT_FALSE(core::programSwitches().showVariantsAutomatically);
    // The switch is checked in memory above and in its stored row here; the table is opened for
    // this one reading and closed again.
    program.data2().prg_ayar().open();
    EXPECT_FALSE(program.data2().prg_ayar().fieldByName("LOGICAL70").asBoolean());
    program.data2().prg_ayar().close();

    // Outside the invoices the box is hidden; İPTAL chooses nothing.
    ui::setShown(stock::satis_faturasi_ekrani, false);
    // The shown mark is global and was taken back just above, so this dialog is built as if opened
    // outside an invoice.
    Ts_bul_F finder(data());
    showActive(finder);
    EXPECT_FALSE(finder.returnBox()->isVisible());
    EXPECT_FALSE(finder.serialPanel()->isVisible());
    press(finder, Qt::Key_Escape);
    EXPECT_FALSE(finder.choice().chosen);
    EXPECT_FALSE(finder.choice().returnLine);
}

// The return box starts as the opener asks, on either invoice side; TAMAM hands the box on.
TEST_F(FinderTest, TheReturnBoxStartsAsItsOpenerAsks)
{
    makeCard("Kalem");
    // Two independent things are crossed: the screen decides the caption and the request decides
    // the tick, so all four pairs are listed.
    struct Case {
        const char* what;
        ui::ScreenName screen;
        bool returnDocument;
        const char* text;
    };
    const Case cases[] = {
        {"a sale", stock::satis_faturasi_ekrani, false, "Alış İadesi Yap"},
        {"a sales-side return", stock::satis_faturasi_ekrani, true, "Alış İadesi Yap"},
        {"a purchase", stock::alis_faturasi_ekrani, false, "Satış İadesi Al"},
        {"a purchase-side return", stock::alis_faturasi_ekrani, true, "Satış İadesi Al"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The screen counts as shown only for this turn of the loop, so the sales rows do not
        // reach into the purchase rows.
        const ui::ShownScreen shown(c.screen);
        Ts_bul_F finder(data(), {}, nullptr, stock::FinderRequest{.returnDocument = c.returnDocument});
        showActive(finder);
        EXPECT_EQ(finder.returnBox()->text(), c.text);
        EXPECT_EQ(finder.returnBox()->isChecked(), c.returnDocument);
        finder.automaticVariantsBox()->setChecked(false); // no variant picker after TAMAM
        // With no search text the current row is chosen, so the list must stand on a card.
        data().stok_2().first();
        finder.button("oxButton_tamam")->click();
        EXPECT_EQ(finder.choice().returnLine, c.returnDocument);
    }
}

TEST_F(FinderTest, TheMenuSearchOpensTheChosenCard)
{
    makeCard("Birinci");
    const double second = makeCard("İkinci");
    data().stok_2().refresh();
    // Registered this early although it is answered only by menu.close at the end.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"}); // the exit question when the menu closes
    Tmenu_F menu;
    stock::installStockScreens(menu);
    // Stays 0 if the inner step never runs and becomes -1 if the card screen was not open, so
    // neither can pass for the second card.
    double cardShownOn = 0;
    // runItem does not return while its modal dialog is open, so the steps are queued beforehand
    // and run inside that dialog's event loop.
    QTimer::singleShot(0, [&] {
        auto* finder = qobject_cast<Ts_bul_F*>(QApplication::activeModalWidget());
        ASSERT_TRUE(finder);
        ASSERT_TRUE(data().stok_2().locate("AUTO_STOKNO", {second}));
        // Queued before tamam is called, so that it runs in the event loop of the card screen
        // which the choice opens. It must close that modal window, or runItem would not come back.
        QTimer::singleShot(0, [&] {
            cardShownOn =
                ui::isShown(stock::stok_karti_ekrani) ? data().stok().fieldByName("AUTO_STOKNO").asFloat() : -1;
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        finder->tamam();
    });
    menu.runItem("StokArama1");
    EXPECT_EQ(cardShownOn, second);
    menu.close();
}

// The two barcodes share a card and differ only in the last digit, so landing on the right row
// depends on the whole text.
TEST_F(FinderTest, TheBarcodeFinderGoesToTheTypedBarcode)
{
    const double shirt = makeCard("Gömlek");
    barcode(shirt, "8690001");
    barcode(shirt, "8690002");
    // No reread is needed: this dialog works on s_barkod_3, which is open once the dialog is shown
    // and closed again when it is left.
    Tbr_bul_F finder(data());
    showActive(finder);
    ASSERT_TRUE(data().s_barkod_3().isActive());
    type(finder.barcodeEdit(), "8690002");
    EXPECT_EQ(data().s_barkod_3().fieldByName("BARKOD_NUMARASI").asString(), "8690002");
    EXPECT_EQ(data().s_barkod_3().fieldByName("STOKADI").asString(), "Gömlek");
    finder.reject();
    EXPECT_FALSE(data().s_barkod_3().isActive());
}

} // namespace
} // namespace kvtest
