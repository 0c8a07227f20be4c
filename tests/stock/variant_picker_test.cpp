// The variant picker: its filter, the open order quantities and lines, what TAMAM gives to each
// receiver, label mode, and the menu commands that reach it through the finder (movement entry
// and transfer) or the stock card (its movement buttons open the movement report); the old
// movements list the stock chosen for them.

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "core/settings/program_options.h"
#include "core/forms/Menu_U.h"
#include "db/query.h"
#include "db/table.h"
#include "screen_test_support.h"
#include "stock/forms/StokDetay_U.h"
#include "stock/forms/rs_hrk_U.h"
#include "stock/forms/s_kart_U.h"
#include "stock/forms/s_bul_U.h"
#include "stock/forms/s_hrkt_U.h"
#include "stock/forms/s_virman_U.h"
#include "stock/forms/stock_screens.h"
#include "stock/stock_state.h"
#include "stock/variant_picker.h"
#include "stock_test_support.h"
#include "ui/db_grid.h"

namespace kvtest {
namespace {

using platform::appState;
using stock::Variant;

// Each case pins the exact filter text. Set terms are joined with AND, a prefix becomes a quoted
// value ending in *, and a field left empty adds no term, which is why default criteria give an
// empty string.
TEST(VariantPickerFilter, TermsQuotingAndTheLimit)
{
    stock::VariantPickerCriteria c;
    c.prefixes.renk = "K";
    c.hideZero = true;
    EXPECT_EQ(stock::variantPickerFilterText(c), "RENK='K*' AND KALAN_MIKTAR<>'0'");

    // Assigning {} drops the colour and the zero switch of the previous case; without it their
    // terms would appear in the next expected text as well.
    c = {};
    c.prefixes.depono = "D'1"; // a quote is data
    c.prefixes.bedenno = "38";
    EXPECT_EQ(stock::variantPickerFilterText(c), "DEPONO='D''1*' AND BEDENNO='38*'");

    // The scrap switch adds five exclusions without any prefix being set. FİRE, Fire and fire are
    // separate terms, and the comparison is on the whole string, so a changed order or spelling
    // fails here.
    c = {};
    c.hideScrapDepots = true;
    EXPECT_EQ(stock::variantPickerFilterText(c),
              "DEPONO<>'F-*' AND DEPONO<>'FR-*' AND DEPONO<>'FİRE*' AND "
              "DEPONO<>'Fire*' AND DEPONO<>'fire*'");
    EXPECT_EQ(stock::variantPickerFilterText({}), "");
}

// The notice has three outcomes: a plain one at zero, a longer one naming the negative quantity
// below zero, and an empty string above zero, which means there is nothing to tell.
TEST(VariantPickerNotice, RemainingQuantities)
{
    EXPECT_EQ(stock::remainingQuantityNotice(0, "Adet"),
              "Stok Miktar Alt Grubundaki, Kalan Miktar : 0 Adet\n\nBilginiz Olsun..");
    EXPECT_EQ(stock::remainingQuantityNotice(-3, "Kg"),
              "Stok Miktar Alt Grubundaki, Kalan Miktar Eksi(-)ye Düşmüş.\n\n"
              "Kalan Miktar : -3 Kg\n\nBilginiz Olsun..");
    EXPECT_EQ(stock::remainingQuantityNotice(2, "Adet"), "");
    // In doubles 0.1 + 0.2 is slightly above 0.3, so the difference is about -5.6e-17. A bare
    // comparison with zero would take it for a negative quantity and give the "Eksi(-)" text.
    EXPECT_EQ(stock::remainingQuantityNotice(0.3 - (0.1 + 0.2), "Adet"), stock::remainingQuantityNotice(0, "Adet"))
        << "zero but for rounding is zero";
}

// Fixture that writes variant rows and document lines straight into the tables, so a test decides
// the remaining quantities and orders itself instead of getting them through the forms. The menu
// tests further down build on it too.
class VariantPicker : public StockTest {
protected:
    // Inserts one variant row of a stock and returns its generated key, which number() takes to
    // read the row back. NUMBER4 starts at 9, a deliberately stale value that shows whether a
    // later write really replaces it.
    qint64 row(double stockNo, const Variant& v, double remaining = 0)
    {
        db::Query q(database(),
                    "INSERT INTO sh_bky (STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO, KALAN_MIKTAR, "
                    "BIRIMI, NUMBER4) VALUES (?, ?, ?, ?, ?, ?, ?, 'Adet', 9)");
        q.addBindValue(stockNo);
        // Placeholders are filled by position: stock number, the variant's values, then the
        // remaining quantity. variantValues() therefore has to yield five values in the column
        // order DEPONO, PARTINO, RENK, RENKKODU, BEDENNO; the insert in line() depends on the same
        // order.
        for (const QVariant& value : stock::variantValues(v))
            q.addBindValue(value);
        q.addBindValue(remaining);
        q.exec();
        return q.lastInsertId();
    }
    // An order (LOGICAL5) or plain line of a sales (true) or purchase document.
    void line(double stockNo, const Variant& v, double quantity, bool sales, bool order = true)
    {
        // Each line gets a document header of its own, and the header has to be inserted first
        // because its generated key becomes the line's FATNO. The name stored here is what the
        // order list later shows as "Ali Veli".
        db::Query h(database(), "INSERT INTO fatura (TICUNV, ADI, SOYADI) VALUES ('Ticaret', 'Ali', 'Veli')");
        h.exec();
        db::Query q(database(),
                    "INSERT INTO f_hrkt (FATNO, STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO, MIKTAR, "
                    "FAT_TURU, LOGICAL5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        q.addBindValue(h.lastInsertId());
        q.addBindValue(stockNo);
        for (const QVariant& value : stock::variantValues(v))
            q.addBindValue(value);
        q.addBindValue(quantity);
        q.addBindValue(sales);
        q.addBindValue(order);
        q.exec();
    }
    double number(qint64 key, const char* field)
    {
        // A column name cannot be bound as a parameter, so the field is put into the SQL text and
        // only the key is bound. Pass literal column names here.
        return scalar(QStringLiteral("SELECT %1 FROM sh_bky WHERE AUTO_SH_AYRINTINO = ?").arg(field), {key});
    }
};

TEST_F(VariantPicker, OpenOrdersAreSummedPerVariantAndClosedOnesReset)
{
    const double shirt = makeCard("Gömlek");
    // Variants are written positionally in this file: depot, lot (partino), colour, colour code,
    // size. Two variants are the same only if all five agree, so the "40" line below does not
    // count towards this one.
    const Variant red{"Depo1", "", "Kırmızı", "", "38"};
    const Variant blue{"Depo1", "", "Mavi", "", "38"};
    const qint64 redRow = row(shirt, red);
    const qint64 blueRow = row(shirt, blue); // NUMBER4 9 from an earlier showing, no open order now
    line(shirt, red, 5, true);
    line(shirt, red, 3, true);
    line(shirt, red, 4, false);
    line(shirt, red, 7, true, false);                                // not an order
    line(shirt, Variant{"Depo1", "", "Kırmızı", "", "40"}, 6, true); // another size
    standOn(shirt);

    // For the red row the sales orders give 5 + 3 = 8 in NUMBER4 and the purchase order gives 4 in
    // NUMBER5. The line of 7 is no order and the line of 6 belongs to size 40, so neither is
    // added. The blue row has no order and must go from 9 to 0.
    stock::writeOpenOrderQuantities(data(), qint64(shirt));
    EXPECT_EQ(number(redRow, "NUMBER4"), 8);
    EXPECT_EQ(number(redRow, "NUMBER5"), 4);
    EXPECT_EQ(number(blueRow, "NUMBER4"), 0);
    EXPECT_EQ(number(blueRow, "NUMBER5"), 0);
    // The application-wide flag must be down again once the call has returned.
    EXPECT_FALSE(appState().flag(stock::siparis_miktarlari_yaziliyor));

    // Unlike the quantities above, this list covers the whole stock, whatever the variant: the
    // lines of 5, 3, 4 and 6 make four records. Customers are therefore 5 + 3 + 6 = 14, with size
    // 40 included, and suppliers 4.
    db::Query& lines = data().genel_sorgu_Q();
    stock::openOrderLines(lines, qint64(shirt));
    EXPECT_EQ(lines.recordCount(), 4);
    EXPECT_EQ(lines.fieldByName("Ad_Soyad").asString(), "Ali Veli");
    const stock::OpenOrderTotals totals = stock::openOrderTotals(lines);
    EXPECT_EQ(totals.customers, 14);
    EXPECT_EQ(totals.suppliers, 4);
    // The query belongs to the shared data module, so it is closed here rather than left open on
    // this test's result.
    lines.close();
}

TEST_F(VariantPicker, TamamGivesTheVariantToEachWaitingReceiver)
{
    const double shirt = makeCard("Gömlek");
    const Variant red{"Depo1", "P1", "Kırmızı", "K01", "38"};
    // The negative remainder is there for the shortage notice in the last part of this test, whose
    // expected text is built from the same -3.
    row(shirt, red, -3);
    standOn(shirt);
    data().sh_bky().refresh();
    ASSERT_FALSE(data().sh_bky().isEmpty());

    // Small receivers on the line buffer's table, put behind the data sources the picker writes to.
    struct Receiver {
        const char* source;
        ui::ScreenName open;
        bool producedStock;
        bool browsing; // a browsing receiver is put into edit
    };
    // Each entry pairs a data source with the screen that has to be registered as shown for it.
    // The production screen appears twice, since the header and the part rows go to different
    // sources, and producedStock tells which of them the picker serves.
    const std::vector<Receiver> receivers = {
        {"f_hrkt_S", stock::satis_faturasi_ekrani, false, false},
        {"f_hrkt_S", stock::alis_faturasi_ekrani, false, true},
        {"uretim_S", stock::uretim_formu_ekrani, true, false},
        {"u_hrkt_S", stock::uretim_formu_ekrani, false, true},
    };
    for (const Receiver& r : receivers) {
        SCOPED_TRACE(r.source);
        // A fresh table object stands in for the document's own. insert() leaves it in an editing
        // state; posting the new row puts it back to browsing, so both starting states are
        // covered.
        db::Table target(database(), "fh_tmp");
        target.open();
        target.insert();
        if (r.browsing)
            target.post();
        db::DataSource& source = data().source(QLatin1String(r.source));
        db::DataSet* previous = source.dataSet();
        source.setDataSet(&target);
        // Registers the screen as shown for this pass of the loop. It has to exist before Return
        // is pressed, because the picker hands its variant over while that key is handled.
        const ui::ShownScreen open(r.open);
        TStokDetay_F picker(data(), {}, nullptr, TStokDetay_F::Purpose::Documents,
                            r.producedStock ? stock::ProductionRow::Header : stock::ProductionRow::Part);
        showActive(picker);
        press(picker, Qt::Key_Return);
        // The original data set goes back before the checks. target is destroyed at the end of
        // this pass, and an ASSERT that leaves early would otherwise keep the shared source
        // pointing at a dead table.
        source.setDataSet(previous);
        EXPECT_FALSE(picker.isVisible());
        ASSERT_TRUE(picker.chosen().has_value());
        EXPECT_EQ(*picker.chosen(), red);
        // The variant is checked twice, as the picker's own result and as the fields of the
        // receiving row, since a choice could be reported without being delivered.
        EXPECT_EQ(stock::variantOf(target), red);
        target.cancel();
    }

    // The notice with the option on and a sales invoice open; a receiver that cannot be edited (here:
    // not open) gets nothing.
    db::Table closed(database(), "fh_tmp");
    db::DataSource& lines = data().source("f_hrkt_S");
    db::DataSet* previous = lines.dataSet();
    lines.setDataSet(&closed);
    // The option is changed on a copy, and the guard puts the previous options back at the end of
    // the scope, so other tests do not see the notice switched on.
    core::ProgramOptions warning = core::programOptions();
    warning.switches.warnVariantShortage = true;
    const platform::ValueGuard<core::ProgramOptions> notice(core::program_options, warning);
    const ui::ShownScreen sales(stock::satis_faturasi_ekrani);
    // Message boxes have to be announced before the action that raises them; this one comes up
    // inside tamam().
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi", .text = stock::remainingQuantityNotice(-3, "Adet")});
    {
        TStokDetay_F picker(data());
        showActive(picker);
        picker.tamam();
        EXPECT_EQ(*picker.chosen(), red);
    }
    lines.setDataSet(previous);
    // The choice itself still succeeds, and delivery must not open the closed table in order to
    // write to it.
    EXPECT_FALSE(closed.isActive());
}

TEST_F(VariantPicker, OnlyTheReceiversTheCallerNamesGetTheVariant)
{
    const Variant blue{"Depo2", "P2", "Mavi", "M01", "40"};
    db::Table target(database(), "fh_tmp");
    target.open();
    db::DataSource& lines = data().source("f_hrkt_S");
    db::DataSet* previous = lines.dataSet();
    lines.setDataSet(&target);
    // A screen left registered does not make a receiver of a screen the caller did not name.
    const ui::ShownScreen purchaseShown(stock::alis_faturasi_ekrani);
    struct Case {
        stock::VariantReceivers receivers;
        bool written;
    };
    // The first case names no receiver although the purchase screen is registered, so nothing may
    // be written. The other two each name one invoice, and both reach the same f_hrkt_S source.
    for (const Case& c : {Case{{}, false}, Case{{.purchaseInvoice = true}, true}, Case{{.salesInvoice = true}, true}}) {
        // Every case starts on a new blank row and cancels it afterwards, so a variant written in
        // one case cannot make the next one pass.
        target.insert();
        stock::deliverVariantToDocuments(data(), c.receivers, blue, true, 1, QStringLiteral("Adet"));
        EXPECT_EQ(stock::variantOf(target) == blue, c.written);
        target.cancel();
    }
    lines.setDataSet(previous);
}

TEST_F(VariantPicker, CombosFilterAndCloseLeavesTheRowsUnfiltered)
{
    const double shirt = makeCard("Gömlek");
    row(shirt, {"Depo1", "", "Kırmızı", "", "38"}, 2);
    row(shirt, {"Depo1", "", "Kahve", "", "40"}, 0);
    row(shirt, {"F-Depo", "", "Mavi", "", "38"}, 1);
    standOn(shirt);
    data().sh_bky().refresh();
    {
        TStokDetay_F picker(data());
        showActive(picker);
        // The lists hold distinct values: three colours, but two depots for three rows because
        // Depo1 occurs twice. The counts also show that no blank entry is added.
        EXPECT_EQ(picker.combo("ComboBox_renk")->count(), 3);
        EXPECT_EQ(picker.combo("ComboBox_depono")->count(), 2);
        EXPECT_EQ(data().sh_bky().recordCount(), 3);
        // The filters narrow step by step. "K" keeps Kırmızı and Kahve (2 rows), and hiding zero
        // quantities drops Kahve (1 row). Clearing the colour brings Mavi back, and hiding scrap
        // depots removes it again because it lies in F-Depo, which leaves Kırmızı.
        picker.combo("ComboBox_renk")->setEditText("K");
        EXPECT_EQ(data().sh_bky().recordCount(), 2);
        picker.zeroBox()->setChecked(true);
        EXPECT_EQ(data().sh_bky().recordCount(), 1);
        picker.combo("ComboBox_renk")->setEditText("");
        picker.scrapBox()->setChecked(true);
        EXPECT_EQ(data().sh_bky().recordCount(), 1);
        EXPECT_EQ(data().sh_bky().fieldByName("RENK").asString(), "Kırmızı");
        picker.zeroBox()->setChecked(false);
        picker.scrapBox()->setChecked(false);
        press(picker, Qt::Key_Escape);
        EXPECT_FALSE(picker.chosen().has_value());
    }
    // The picker filters the shared table itself, so a filter surviving it would hide rows from
    // whatever uses the table next. The check comes after the block so that the picker is already
    // destroyed.
    EXPECT_TRUE(data().sh_bky().filter().isEmpty());
    EXPECT_EQ(data().sh_bky().recordCount(), 3);
}

TEST_F(VariantPicker, LabelModeTakesTheGeneralBarcodeWhenTheVariantHasNone)
{
    const double shirt = makeCard("Gömlek");
    row(shirt, {"Depo1", "", "Kırmızı", "", "38"}, 4.6);
    // This barcode row names the stock but no colour or size. A search for Kırmızı and 38
    // therefore finds nothing of its own and falls back to this one, after the message announced
    // below.
    db::Query(database(),
              QStringLiteral("INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1) VALUES (%1, '869', -1)")
                  .arg(shirt))
        .exec();
    standOn(shirt);
    data().sh_bky().refresh();
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilgi",
                          .text = "Seçilen renk(Kırmızı) ve Seçilen Bedene(38) özel bir "
                                  "barkod bulunamadı.\nBu yüzden ürüne ait genel barkod getiriliyor."});
    TStokDetay_F picker(data(), {}, nullptr, TStokDetay_F::Purpose::Label);
    showActive(picker);
    picker.tamam();
    ASSERT_TRUE(picker.chosenLabel().has_value());
    EXPECT_EQ(picker.chosenLabel()->barcode, "869");
    // The remaining 4.6 is rounded to the nearest whole number; cutting it off would give 4.
    EXPECT_EQ(picker.chosenLabel()->remaining, 5);
    EXPECT_EQ(picker.chosenLabel()->colour, "Kırmızı");
}

// The menu: "Stok Hareket Kaydı" goes through the finder to the movement form; "Stok Virmanı Yap"
// chooses its stock in the finder and a side's variant in the picker.
class StockMenuCommands : public VariantPicker {
protected:
    // The last step of a menu test. Closing raises a confirmation, so the answer is registered
    // before close() is called.
    void closeMenu(Tmenu_F& menu)
    {
        boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"}); // the exit question
        menu.close();
    }
};

TEST_F(StockMenuCommands, MovementEntryRefusesWithoutCardsThenOpensTheFormOnTheChosenCard)
{
    Tmenu_F menu;
    stock::installStockScreens(menu);
    ASSERT_TRUE(menu.action("StokHrktKayd1")->isEnabled());
    ASSERT_TRUE(menu.action("StokVirmanYap1")->isEnabled());

    // No card: told, and the stock card opens instead.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi"});
    bool cardShown = false;
    // runItem() does not return while a modal window is open. The check is queued beforehand and
    // runs from that window's event loop; queued afterwards it would never get the chance to close
    // the window.
    QTimer::singleShot(0, [&] {
        cardShown = ui::isShown(stock::stok_karti_ekrani);
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    menu.runItem("StokHrktKayd1");
    EXPECT_TRUE(cardShown);
    // The stock card can leave a record in edit when it is closed this way. It is cancelled before
    // the cards of the next part are made.
    if (data().stok().isEditing())
        data().stok().cancel();

    makeCard("Birinci");
    const double second = makeCard("İkinci");
    // The finder works on stok_2, which has to be reloaded before locate() can find cards inserted
    // after it was read.
    data().stok_2().refresh();
    // Stays 0 if the inner callback never runs, becomes -1 if some other window came up, and
    // otherwise holds the card the movement form stands on.
    double formOn = 0;
    QTimer::singleShot(0, [&] {
        auto* finder = qobject_cast<Ts_bul_F*>(QApplication::activeModalWidget());
        ASSERT_TRUE(finder);
        ASSERT_TRUE(data().stok_2().locate("AUTO_STOKNO", {second}));
        // Queued before tamam() closes the finder, so it runs once the movement form has its own
        // event loop. An ASSERT inside these callbacks leaves only the callback, so the outcome is
        // checked again after runItem().
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<Ts_hrkt_F*>(QApplication::activeModalWidget());
            formOn = form ? data().stok().fieldByName("AUTO_STOKNO").asFloat() : -1;
            if (form) {
                if (data().s_hrkt().isEditing())
                    data().s_hrkt().cancel();
                form->close();
            }
        });
        finder->tamam();
    });
    menu.runItem("StokHrktKayd1");
    EXPECT_EQ(formOn, second);
    closeMenu(menu);
}

TEST_F(StockMenuCommands, TheTransferTakesItsStockFromTheFinderAndASideFromThePicker)
{
    const double shirt = makeCard("Gömlek");
    row(shirt, {"Depo1", "P1", "Kırmızı", "K01", "38"}, 2);
    data().stok_2().refresh();
    Tmenu_F menu;
    stock::installStockScreens(menu);
    QString exitDepot, exitColour, name;
    // -1 means the exit side never received Depo1, 0 that the entry side changed along with it,
    // and 1 that the exit side alone was filled.
    int pickerTarget = -1;
    QTimer::singleShot(0, [&] {
        auto* transfer = qobject_cast<Ts_virman_F*>(QApplication::activeModalWidget());
        ASSERT_TRUE(transfer);
        // The finder comes up at once.
        QTimer::singleShot(0, [&, transfer] {
            auto* finder = qobject_cast<Ts_bul_F*>(QApplication::activeModalWidget());
            ASSERT_TRUE(finder);
            ASSERT_TRUE(data().stok_2().locate("AUTO_STOKNO", {shirt}));
            finder->tamam();
            QTimer::singleShot(0, [&, transfer] {
                name = transfer->nameLabel()->text();
                // pickVariant(1) blocks while the picker is open, so the callback that answers the
                // picker is queued just before it.
                QTimer::singleShot(0, [&] {
                    auto* picker = qobject_cast<TStokDetay_F*>(QApplication::activeModalWidget());
                    ASSERT_TRUE(picker);
                    picker->tamam();
                });
                const QString entryBefore = transfer->entrySide().depono->currentText();
                transfer->pickVariant(1);
                exitDepot = transfer->exitSide().depono->currentText();
                exitColour = transfer->exitSide().renk->currentText();
                // The side the picker's choice went to: the exit side, the entry side untouched.
                if (exitDepot == "Depo1")
                    pickerTarget = transfer->entrySide().depono->currentText() == entryBefore ? 1 : 0;
                transfer->close();
            });
        });
    });
    menu.runItem("StokVirmanYap1");
    EXPECT_EQ(name, "Gömlek");
    EXPECT_EQ(pickerTarget, 1);
    EXPECT_EQ(exitDepot, "Depo1");
    EXPECT_EQ(exitColour, "Kırmızı");
    closeMenu(menu);
}

// "Stok Virmanı Yap": the transfer's result decides what follows. A completed transfer is followed
// by the movement report on the transferred stock (its stock criterion read-only), a transfer
// closed without one by nothing; "Depodan Depoya Transfer" opens no report after a completed one.
// The card's "Fire Hareketlerini Göster" opens the report on the card's scrap movements.
TEST_F(StockMenuCommands, TheTransfersResultAndTheCardsScrapButtonOpenTheMovementReportOnTheirStock)
{
    const double shirt = makeCard("Gömlek");
    const double other = makeCard("Pantolon");
    const qint64 shirtIn = post(shirt, {.miktar = 5, .variant = {.depono = "A"}});
    const qint64 shirtScrap = post(shirt, {.out = true, .miktar = 1, .variant = {.depono = "A"}, .scrap = true});
    post(other, {.miktar = 2, .variant = {.depono = "A"}});
    data().stok_2().refresh();
    db::Query own(database(), "UPDATE i_ayar SET KPBSIMGE = 'TL'"); // the transfer's currency
    own.exec();
    // The update went straight to the database, so the settings table in the data module is
    // reloaded to see it.
    data().i_ayar().refresh();
    Tmenu_F menu;
    stock::installStockScreens(menu);

    struct Shown {
        bool opened = false;
        QString title, stockNo;
        bool readOnly = false;
        int scrapChoice = -1;
        std::vector<qint64> listed;
    };
    Shown shown;
    // Any movement report that comes up is read and closed.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* report = qobject_cast<Trs_hrk_F*>(QApplication::activeModalWidget());
        if (!report || !report->isVisible())
            return;
        // The whole struct is replaced for each report, so nothing from an earlier one remains.
        // The keys are sorted afterwards, which makes the comparisons independent of the grid's
        // order.
        shown = {.opened = true,
                 .title = report->findChild<QLabel*>("Label_baslik")->text(),
                 .stockNo = report->edit("Edit_stokno")->text(),
                 .readOnly = report->edit("Edit_stokno")->isReadOnly(),
                 .scrapChoice = report->scrapChoice(),
                 .listed = {}};
        for (const QVariant& k : report->listedKeys("AUTO_STOKHAREKETNO"))
            shown.listed.push_back(k.toLongLong());
        std::sort(shown.listed.begin(), shown.listed.end());
        report->done(0);
    });
    watch.start();

    // The finder that the transfer opens at once chooses the shirt; then the transfer is completed
    // from depot A to depot B, or closed without it. Before completing, "Stok &Bul" is run again and
    // its finder left without a choice: the report still lists the transferred stock.
    int driven = 0;
    // Only registers the handlers, so it has to be called before menu.runItem(). complete is
    // captured by value because the handlers run after this lambda has returned. A transfer left
    // incomplete adds 2 to driven (finder, transfer); a completed one adds 3, the second finder
    // included.
    const auto transferTheShirt = [&](bool complete) {
        whenShown<Ts_bul_F>(
            [&, complete](Ts_bul_F& finder) {
                ASSERT_TRUE(data().stok_2().locate("AUTO_STOKNO", {shirt}));
                whenShown<Ts_virman_F>(
                    [&, complete](Ts_virman_F& transfer) {
                        if (!complete)
                            return;
                        whenShown<Ts_bul_F>([](Ts_bul_F&) {}, driven);
                        QTest::mouseClick(transfer.button("Button_stok_bul"), Qt::LeftButton);
                        EXPECT_EQ(transfer.nameLabel()->text(), "Gömlek");
                        transfer.exitSide().depono->setCurrentText("A");
                        transfer.entrySide().depono->setCurrentText("B");
                        transfer.quantityEdit()->setText("2");
                        boxes->expectMessage(ui::Answer::Ok, {.title = "Stok Virmanı Tamamlandı"});
                        QTest::mouseClick(transfer.button("Button_tamamla"), Qt::LeftButton);
                    },
                    driven);
                finder.tamam();
            },
            driven);
    };
    // Reads the transfer rows from the database at each call, so the same lambda gives two keys
    // after the first completed transfer and four after the second.
    const auto transferRows = [&] {
        std::vector<qint64> keys;
        db::Query q(database(), "SELECT AUTO_STOKHAREKETNO FROM s_hrkt WHERE ISL_TUR = 'Virman' ORDER BY 1");
        q.open();
        for (q.first(); !q.eof(); q.next())
            keys.push_back(q.field(0).asInteger());
        return keys;
    };

    transferTheShirt(false);
    menu.runItem("StokVirmanYap1");
    EXPECT_EQ(driven, 2);
    EXPECT_FALSE(shown.opened) << "no transfer, no report";

    transferTheShirt(true);
    menu.runItem("StokVirmanYap1");
    EXPECT_EQ(driven, 5);
    ASSERT_TRUE(shown.opened);
    EXPECT_EQ(shown.title, "Stok Eski Hareketleri");
    EXPECT_EQ(shown.stockNo, QString::number(qint64(shirt)));
    EXPECT_TRUE(shown.readOnly);
    // The report should list the shirt's receipt, its scrap issue and both rows of the transfer,
    // out of A and into B. The Pantolon movement must be missing.
    std::vector<qint64> shirtRows{shirtIn, shirtScrap};
    for (qint64 k : transferRows())
        shirtRows.push_back(k);
    std::sort(shirtRows.begin(), shirtRows.end());
    EXPECT_EQ(transferRows().size(), 2u);
    EXPECT_EQ(shown.listed, shirtRows);

    // Cleared so that opened can become true only through a report raised by the next command.
    shown = {};
    transferTheShirt(true);
    menu.runItem("DepodanDepoyaTransfer1");
    EXPECT_EQ(driven, 8);
    EXPECT_EQ(transferRows().size(), 4u) << "the second transfer was made";
    EXPECT_TRUE(shown.opened) << "\"Depodan Depoya Transfer\" runs \"Stok Virmanı Yap\", its report included";
    EXPECT_EQ(shown.stockNo, QString::number(qint64(shirt)));

    // The card's scrap button: one stock, "Sadece Fireliler", its scrap movement only.
    standOn(shirt);
    whenShown<Ts_kart_F>(
        [&](Ts_kart_F& card) {
            card.pages()->setCurrentIndex(Ts_kart_F::QuantityPage);
            QTest::mouseClick(card.findChild<QPushButton*>("Button_fire_hareketleri"), Qt::LeftButton);
        },
        driven);
    menu.runItem("StokKartKaydi1");
    // Only the stock card adds to driven here, from 8 to 9; the report is read and closed by the
    // timer, which does not count.
    EXPECT_EQ(driven, 9);
    ASSERT_TRUE(shown.opened);
    EXPECT_EQ(shown.stockNo, QString::number(qint64(shirt)));
    EXPECT_EQ(shown.scrapChoice, 2);
    EXPECT_EQ(shown.listed, std::vector<qint64>{shirtScrap});
    watch.stop();
    closeMenu(menu);
}

// "Stok Eski Hareketleri" lists the stock chosen in its finder at every activation: a stock chosen
// in the finder of the stock card opened from the report is the card's, and the report stays on
// its own; a stock chosen with the report's own F5 is the listed one from then on.
TEST_F(StockMenuCommands, TheOldMovementsListTheStockChosenForThemAtEveryActivation)
{
    const double shirt = makeCard("Gömlek");
    const double other = makeCard("Pantolon");
    const qint64 shirtIn = post(shirt, {.miktar = 5});
    const qint64 otherIn = post(other, {.miktar = 2});
    data().stok_2().refresh();
    Tmenu_F menu;
    stock::installStockScreens(menu);

    const auto listed = [](Trs_hrk_F& report) {
        std::vector<qint64> keys;
        for (const QVariant& k : report.listedKeys("AUTO_STOKHAREKETNO"))
            keys.push_back(k.toLongLong());
        return keys;
    };
    // Arms the next finder to pick the given card, so each call has to come before the action that
    // opens that finder. card is copied because the handler runs later, while driven is passed on
    // by reference and must outlive it.
    const auto chooseIn = [this](double card, int& driven) {
        whenShown<Ts_bul_F>(
            [this, card](Ts_bul_F& finder) {
                ASSERT_TRUE(data().stok_2().locate("AUTO_STOKNO", {card}));
                finder.tamam();
            },
            driven);
    };
    int driven = 0;
    std::vector<qint64> first, afterCard, afterOwnChoice;
    double cardStoodOn = 0;
    chooseIn(shirt, driven);
    whenShown<Trs_hrk_F>(
        [&](Trs_hrk_F& report) {
            first = listed(report);
            // The card's handler and the answer to the question are both registered before the
            // button is clicked, since the click returns only after the card has been dealt with.
            whenShown<Ts_kart_F>(
                [&](Ts_kart_F& card) {
                    chooseIn(other, driven);
                    press(card, Qt::Key_F5);
                    cardStoodOn = data().stok().fieldByName("AUTO_STOKNO").asFloat();
                },
                driven);
            boxes->expectMessage(ui::Answer::No, {.title = "Soru"}); // refresh the subtotals?
            QTest::mouseClick(report.findChild<QPushButton*>("stok_kartini_ac"), Qt::LeftButton);
            // Activating the report is what makes it list again. The first time it must still show
            // the shirt although the shared stock table now stands on Pantolon; after its own F5
            // it must show Pantolon.
            showActive(report);
            afterCard = listed(report);
            chooseIn(other, driven);
            press(report, Qt::Key_F5);
            showActive(report);
            afterOwnChoice = listed(report);
        },
        driven);
    menu.runItem("EskiStokHareketleri1");
    // Five windows are driven: the finder at the start, the report, the stock card, the card's
    // finder and the finder of the report's own F5.
    EXPECT_EQ(driven, 5);
    EXPECT_EQ(first, std::vector<qint64>{shirtIn});
    EXPECT_EQ(cardStoodOn, other);
    EXPECT_EQ(afterCard, std::vector<qint64>{shirtIn}) << "the card's choice is the card's";
    EXPECT_EQ(afterOwnChoice, std::vector<qint64>{otherIn});
    closeMenu(menu);
}

// The card's variant picker, reached from "Stok Kart Kaydı", opens the movement report on its
// stock: "Sadece Seçili &Grubun Hareketleri" with the selected variant in the criteria (only that
// variant's movements listed), "Stoğa Ait &Tüm Hareketler" with the variant criteria left empty;
// a report opened afterwards from the menu starts with none of it.
TEST_F(StockMenuCommands, TheCardsPickerOpensTheMovementReportOnItsStockAndVariant)
{
    const Variant red{"Depo1", "P1", "Kırmızı", "K01", "38"};
    const Variant blue{"Depo1", "P2", "Mavi", "M01", "40"};
    const double shirt = makeCard("Gömlek");
    const double other = makeCard("Pantolon");
    // All three shirt movements are kept by key. The Pantolon movement uses the same red variant
    // on purpose, so a report that filtered by variant without the stock would list it too.
    const qint64 redIn = post(shirt, {.miktar = 3, .variant = red});
    const qint64 blueIn = post(shirt, {.miktar = 4, .variant = blue});
    const qint64 redOut = post(shirt, {.out = true, .miktar = 1, .variant = red});
    post(other, {.miktar = 5, .variant = red});
    standOn(shirt);
    Tmenu_F menu;
    stock::installStockScreens(menu);

    struct Shown {
        QString stockNo;
        Variant criteria;
        std::vector<qint64> listed;
    };
    const auto read = [](Trs_hrk_F& report) {
        // The criteria are read in the order of Variant's fields, so they can be compared directly
        // with the variant that was picked, or with an empty one.
        Shown shown{.stockNo = report.edit("Edit_stokno")->text(),
                    .criteria = {report.combo("ComboBox_depono")->currentText(),
                                 report.edit("Edit_partino")->text(), report.combo("ComboBox_renk")->currentText(),
                                 report.edit("Edit_renkkodu")->text(), report.combo("ComboBox_bedenno")->currentText()},
                    .listed = {}};
        for (const QVariant& k : report.listedKeys("AUTO_STOKHAREKETNO"))
            shown.listed.push_back(k.toLongLong());
        std::sort(shown.listed.begin(), shown.listed.end());
        return shown;
    };
    int driven = 0;
    Shown ofVariant, ofStock;
    whenShown<Ts_kart_F>(
        [&](Ts_kart_F& card) {
            whenShown<TStokDetay_F>(
                [&](TStokDetay_F& picker) {
                    // Moves the shared variant table to blue, whichever row the double click on
                    // the card stood on, so the report's criteria must come from the row selected
                    // at the moment of the button press.
                    ASSERT_TRUE(stock::locateVariantRow(data().sh_bky(), blue));
                    whenShown<Trs_hrk_F>([&](Trs_hrk_F& report) { ofVariant = read(report); }, driven);
                    QTest::mouseClick(picker.button("Button_grup_hareketleri"), Qt::LeftButton);
                    // Registered only after the first click has returned, so each result is filled
                    // from the report of its own button.
                    whenShown<Trs_hrk_F>([&](Trs_hrk_F& report) { ofStock = read(report); }, driven);
                    QTest::mouseClick(picker.button("Button_tum_hareketler"), Qt::LeftButton);
                    EXPECT_TRUE(picker.isVisible()) << "closed without a hand-back, the picker stays";
                },
                driven);
            // The page with the grid has to be current before the position of its first row is
            // worked out and clicked.
            card.pages()->setCurrentIndex(Ts_kart_F::QuantityPage);
            const QPoint at = card.variantGrid()->visualRect(card.variantGrid()->model()->index(0, 0)).center();
            QTest::mouseClick(card.variantGrid()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(card.variantGrid()->viewport(), Qt::LeftButton, {}, at);
        },
        driven);
    menu.runItem("StokKartKaydi1");
    // Card, picker and two reports make four. QTRY_COMPARE keeps processing events until the count
    // is reached or it times out, so a handler that finishes late is still counted.
    QTRY_COMPARE(driven, 4);
    EXPECT_EQ(ofVariant.stockNo, QString::number(qint64(shirt)));
    EXPECT_EQ(ofVariant.criteria, blue);
    EXPECT_EQ(ofVariant.listed, (std::vector<qint64>{blueIn}));
    EXPECT_EQ(ofStock.stockNo, QString::number(qint64(shirt)));
    EXPECT_EQ(ofStock.criteria, Variant{});
    // With empty criteria all three shirt movements are listed. They were posted in this order,
    // and read() sorts the keys, so the literal order matches.
    EXPECT_EQ(ofStock.listed, (std::vector<qint64>{redIn, blueIn, redOut}));

    // Opened from the menu after the picker's reports, this one must have neither stock number nor
    // variant, which shows that the earlier criteria are not carried over.
    Shown fromMenu;
    whenShown<Trs_hrk_F>([&](Trs_hrk_F& report) { fromMenu = read(report); }, driven);
    menu.runItem("StokHareketRaporu1");
    QTRY_COMPARE(driven, 5);
    EXPECT_EQ(fromMenu.stockNo, QString());
    EXPECT_EQ(fromMenu.criteria, Variant{});
    closeMenu(menu);
}

} // namespace
} // namespace kvtest
