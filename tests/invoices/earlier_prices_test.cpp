// The price tools of the invoice screens: the price an earlier line gives the current line (a table
// of VAT inclusions and currencies), the earlier lines of the line's stock for the account, newest
// first, and the copy into a shown invoice with its questions.

#include <QPushButton>
#include <gtest/gtest.h>

#include "../support/screen_test_support.h"
#include "db/query.h"
#include "db/table.h"
#include "invoice_fixture.h"
#include "invoices/earlier_prices.h"
#include "invoices/forms/F_sts_U.h"
#include "ui/db_grid.h"

namespace kvtest {
namespace {

TEST(EarlierPrices, ThePriceFollowsTheVatInclusionAndTheCurrencyOfBothInvoices)
{
    const struct {
        const char* what;
        invoices::EarlierPrice earlier;
        invoices::PriceTarget invoice;
        const char* field;
        double price;
    } cases[] = {
        {"both with VAT", {true, false, {}, 118, 0, 18}, {true, false, {}}, "KPB_FIYATI", 118},
        {"with VAT into without", {true, false, {}, 118, 0, 18}, {false, false, {}}, "KPB_FIYATI", 100},
        {"without VAT into with", {false, false, {}, 100, 0, 18}, {true, false, {}}, "KPB_FIYATI", 118},
        {"both without VAT", {false, false, {}, 100, 0, 8}, {false, false, {}}, "KPB_FIYATI", 100},
        {"VAT rate 0", {true, false, {}, 50, 0, 0}, {false, false, {}}, "KPB_FIYATI", 50},
        {"both priced in USD", {false, true, "USD", 300, 10, 18}, {false, true, "USD"}, "DVZ_FIYATI", 10},
        {"USD into EUR", {false, true, "USD", 300, 10, 18}, {false, true, "EUR"}, "KPB_FIYATI", 300},
        {"USD into own currency", {false, true, "USD", 300, 10, 18}, {false, false, {}}, "KPB_FIYATI", 300},
        {"own currency into USD", {false, false, {}, 300, 10, 18}, {false, true, "USD"}, "KPB_FIYATI", 300},
        {"USD with VAT into USD without", {true, true, "USD", 354, 11.8, 18}, {false, true, "USD"}, "DVZ_FIYATI", 10},
    };
    for (const auto& c : cases) {
        const invoices::CopiedPrice copied = invoices::copiedPrice(c.earlier, c.invoice);
        EXPECT_EQ(copied.field, QLatin1String(c.field)) << c.what;
        EXPECT_NEAR(copied.price, c.price, 1e-9) << c.what;
    }
}

class EarlierPricesScreen : public InvoiceTest { };

TEST_F(EarlierPricesScreen, AnEarlierPriceWithVatComesIntoAnInvoiceWithoutAsThePriceWithoutVat)
{
    const double account = addAccount("Çağlar Yapı Ltd. Şti.");
    const double other = addAccount("Başka Cari");
    const double vida = addCard("Vida");
    const double pul = addCard("Pul");
    Invoice earlier;
    earlier.carino = account;
    earlier.date = QDate(2026, 3, 1);
    earlier.kdvMode = QStringLiteral("Dahil");
    earlier.lines = {{.stokno = vida,
                      .miktar = 2,
                      .price = 118,
                      .kdv = 18,
                      .isk = 5,
                      .cinsi = QStringLiteral("Vida"),
                      .variant = {QStringLiteral("D1"), QStringLiteral("P7"), QStringLiteral("Kırmızı"),
                                  QStringLiteral("K1"), QStringLiteral("42")}},
                     {.stokno = pul, .miktar = 1, .price = 3, .cinsi = QStringLiteral("Pul")}};
    saveInvoice(earlier);
    Invoice elsewhere = earlier;
    elsewhere.carino = other;
    elsewhere.lines = {{.stokno = vida, .miktar = 1, .price = 200, .cinsi = QStringLiteral("Vida")}};
    saveInvoice(elsewhere);
    Invoice shown;
    shown.carino = account;
    shown.date = QDate(2026, 3, 5);
    shown.kdvMode = QStringLiteral("Hariç");
    shown.lines = {{.stokno = vida, .miktar = 4, .price = 50, .kdv = 18, .cinsi = QStringLiteral("Vida")}};
    const double fatno = saveInvoice(shown);
    noAutomaticNewInvoice(data());
    ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));

    invoices::TF_sts_F screen(data());
    showActive(screen);
    ASSERT_FALSE(screen.editor().isEditing());
    ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno})); // the screen stands on the shown invoice
    screen.button(QStringLiteral("Button_mukayese"))->click();
    ASSERT_TRUE(screen.earlierLinesShown());
    EXPECT_TRUE(screen.grid()->isHidden()) << "the earlier lines stand in place of the lines";
    // The account's lines of this stock, newest first: this invoice's own, then the earlier one.
    db::Query& lines = data().sorQ();
    ASSERT_EQ(lines.recordCount(), 2);
    lines.first();
    EXPECT_EQ(lines.fieldByName("FAT_TAR").asDate(), QDate(2026, 3, 5));
    lines.next();
    EXPECT_EQ(lines.fieldByName("FAT_TAR").asDate(), QDate(2026, 3, 1));
    EXPECT_TRUE(lines.fieldByName("Cari_Bilgisi").asString().contains(QStringLiteral("Çağlar Yapı Ltd. Şti.")));
    // The kind and the VAT mode read as the invoice screens word them, in the grid's cells too.
    EXPECT_EQ(lines.fieldByName("FAT_TURU").displayText(), QStringLiteral("Satış"));
    EXPECT_EQ(lines.fieldByName("KDV_DHL_HRC").displayText(), QStringLiteral("Dahil"));
    const ui::DbGrid* earlierGrid = screen.findChild<ui::DbGrid*>(QStringLiteral("DBGrid_oncekiler"));
    ASSERT_NE(earlierGrid, nullptr);
    EXPECT_EQ(earlierGrid->model()->index(0, 0).data().toString(), QStringLiteral("Satış"));
    EXPECT_EQ(earlierGrid->model()->index(0, 10).data().toString(), QStringLiteral("Hariç"));
    EXPECT_EQ(earlierGrid->model()->index(1, 10).data().toString(), QStringLiteral("Dahil"));

    // The VAT stays "Hariç": the price comes without VAT; the discount and rate come; the variant
    // fields only when asked.
    boxes->expectMessage(
        ui::Answer::No,
        {.title = QStringLiteral("SORU"),
         .text = QStringLiteral("Seçtiğiniz faturada kdv \"Dahil\" olarak ayarlanmış\r\r Şu an düzenlediğiniz "
                                "faturada da Kdv yi \"Dahil\" olarak ayarlamak ister Misiniz?")});
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("BİLGİ"),
                          .text = QStringLiteral("Seçtiğiniz faturaya fiyat Kdv \"Hariç\" olarak yansıtılacaktır")});
    boxes->expectMessage(ui::Answer::Yes,
                         {.title = QStringLiteral("SORU"),
                          .text = QStringLiteral("Seçilen kayıttaki Renk,RenkKodu, PartiNo, DepoNo, BedenNo "
                                                 "alanları da getirilsin mi?")});
    // Names the company's lists do not hold yet: the line rules offer to add them.
    for (int list = 0; list < 3; ++list) // size, depot, colour
        boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru"), .buttons = ui::Buttons::YesNoCancel});
    screen.button(QStringLiteral("oxButton_fiyat_bilgilerini_getir"))->click();
    ASSERT_TRUE(screen.editor().isEditing()) << "the invoice is put into edit";
    db::Table& line = data().fh_tmp();
    EXPECT_NEAR(line.fieldByName("KPB_FIYATI").asFloat(), 100, 1e-9);
    EXPECT_EQ(line.fieldByName("ISK_YUZDE").asFloat(), 5);
    EXPECT_EQ(line.fieldByName("KDV_YUZDE").asFloat(), 18);
    EXPECT_EQ(line.fieldByName("RENK").asString(), QStringLiteral("Kırmızı"));
    EXPECT_EQ(line.fieldByName("DEPONO").asString(), QStringLiteral("D1"));
    EXPECT_EQ(data().f_tmp().fieldByName("KDV_DHL_HRC").asString(), QStringLiteral("Hariç"));
    EXPECT_FALSE(screen.earlierLinesShown()) << "back to the lines";
    EXPECT_FALSE(screen.grid()->isHidden());

    // Saved, the line keeps the price.
    ASSERT_TRUE(screen.editor().save());
    EXPECT_NEAR(scalar("SELECT KPB_FIYATI FROM f_hrkt WHERE FATNO = ?", {fatno}), 100, 1e-9);
    screen.close();
}

// On a new invoice without an account or a line every line of the company is listed; an account
// chosen meanwhile lists its own; hidden again, the screen is as it was.
TEST_F(EarlierPricesScreen, OnANewInvoiceThePanelFollowsTheAccountChosen)
{
    const double account = addAccount("Çağlar Yapı Ltd. Şti.");
    Invoice one;
    one.carino = account;
    one.lines = {{.stokno = addCard("Vida"), .miktar = 1, .price = 10, .cinsi = QStringLiteral("Vida")}};
    saveInvoice(one);
    Invoice other;
    other.carino = addAccount("Başka Cari");
    other.lines = {{.stokno = addCard("Pul"), .miktar = 1, .price = 3, .cinsi = QStringLiteral("Pul")},
                   {.stokno = addCard("Somun"), .miktar = 1, .price = 4, .cinsi = QStringLiteral("Somun")}};
    saveInvoice(other);
    noAutomaticNewInvoice(data());

    invoices::TF_sts_F screen(data());
    showActive(screen);
    ASSERT_TRUE(screen.editor().startNew());
    const bool barcode = !screen.barcodePanel()->isHidden();
    screen.button(QStringLiteral("Button_mukayese"))->click();
    EXPECT_TRUE(screen.earlierLinesShown());
    EXPECT_EQ(data().sorQ().recordCount(), 3) << "every line of the company";

    // The account put on the invoice: its lines only.
    db::Table& header = data().f_tmp();
    header.fieldByName("CARINO").setAsFloat(account);
    EXPECT_EQ(data().sorQ().recordCount(), 1);

    screen.button(QStringLiteral("Button_oncekiler_gizle"))->click();
    EXPECT_FALSE(screen.earlierLinesShown());
    EXPECT_FALSE(screen.grid()->isHidden());
    EXPECT_EQ(!screen.barcodePanel()->isHidden(), barcode) << "the barcode panel as it was";
    screen.editor().cancel();
    screen.close();
}

} // namespace
} // namespace kvtest
