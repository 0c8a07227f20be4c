// The sales invoices of a web shop's transfer file, made by the sales invoice screen in its
// automatic mode: one per invoice element, none for a code that is there, the lines priced from
// the local stock cards.

#include <gtest/gtest.h>

#include <QTimer>
#include <pugixml.hpp>

#include "invoices/automatic_invoice.h"
#include "invoices/forms/F_sts_U.h"
#include "transfer/transfer_merge.h"
#include "transfer_fixture.h"

namespace kvtest {
namespace {

class ShopInvoices : public TransferTest { };

const char* const kShopFile =
    "<son_gon>"
    "<row_cari><carikodu>Ayşe Yılmaz</carikodu></row_cari>"
    "<row_fatura><fat_kodu>WEB-1</fat_kodu><carikodu>Ayşe Yılmaz</carikodu><fat_tar>05.03.2026</fat_tar>"
    "<fat_saat>10:30:00</fat_saat>"
    "<row_f_hrktWEB-1><s_kodu>Çay</s_kodu><miktar>2</miktar><kpb_fiyati>999</kpb_fiyati><aciklama>mavi kutu</aciklama>"
    "</row_f_hrktWEB-1>"
    "<row_f_hrktWEB-1><s_kodu>Şeker</s_kodu><miktar>1</miktar></row_f_hrktWEB-1></row_fatura>"
    "<row_fatura><fat_kodu>FT-ESKİ</fat_kodu><carikodu>Ayşe Yılmaz</carikodu>"
    "<row_f_hrktFT-ESKİ><s_kodu>Çay</s_kodu><miktar>50</miktar></row_f_hrktFT-ESKİ></row_fatura>"
    // A shop's order code as wide as FAT_KODU.
    "<row_fatura><fat_kodu>WEB-2-SIPARIS-000012</fat_kodu><carikodu>YOK</carikodu><fat_tar>06.03.2026</"
    "fat_tar>"
    "<fat_saat>11:00:00</fat_saat></row_fatura>"
    "</son_gon>";

TEST_F(ShopInvoices, TheSalesScreenMakesEachNewInvoiceOfTheFileFromTheLocalCardsAndClosesItself)
{
    noAutomaticNewInvoice(data());
    const double carino = addAccount("Ayşe Yılmaz");
    Card tea{"Çay", 118};
    tea.pricesIncludeVat = true;
    tea.sKdv = 18;
    addCard(tea);
    Card sugar{"Şeker", 100};
    sugar.pricesIncludeVat = false;
    sugar.sKdv = 18;
    addCard(sugar);
    Invoice old;
    old.carino = carino;
    exec("UPDATE fatura SET FAT_KODU = 'FT-ESKİ' WHERE AUTO_FATNO = ?", {saveInvoice(old)});

    const auto shown = screenShown();
    pugi::xml_document file;
    ASSERT_TRUE(file.load_string(kShopFile));
    invoices::AutomaticInvoiceQueue& queue = invoices::automaticInvoices();
    queue.invoices = transfer::shopInvoicesOf(file.document_element().child("row_fatura"));
    queue.withLines = true;
    ASSERT_EQ(queue.invoices.size(), 3u);
    EXPECT_EQ(queue.invoices.front().lines.size(), 2u);
    EXPECT_FALSE(queue.invoices.front().header.contains("row_f_hrktWEB-1"));

    // The invoice of an account this company does not have is saved without its account movement,
    // as the invoice rules say.
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı")});
    int made = -1;
    {
        invoices::TF_sts_F screen(data(), {}, nullptr, documents::Purpose::Automatic);
        QTimer::singleShot(30000, &screen, [&screen] { screen.close(); }); // never hangs the suite
        screen.exec();
        made = screen.automaticMade();
    }
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(queue.invoices.empty());

    EXPECT_EQ(rows("SELECT COUNT(*) FROM fatura WHERE FAT_KODU = 'FT-ESKİ'"), 1);
    EXPECT_EQ(
        rows("SELECT COUNT(*) FROM f_hrkt h JOIN fatura f ON f.AUTO_FATNO = h.FATNO WHERE f.FAT_KODU = 'FT-ESKİ'"), 0);
    EXPECT_EQ(number("SELECT CARINO FROM fatura WHERE FAT_KODU = 'WEB-1'"), carino);
    EXPECT_EQ(text("SELECT FAT_TAR FROM fatura WHERE FAT_KODU = 'WEB-1'"), "05.03.2026");
    EXPECT_EQ(number("SELECT FAT_TURU FROM fatura WHERE FAT_KODU = 'WEB-1'"), 1);
    // The file's price does not survive: each line is priced from its card's purchase price, the
    // card's 118 with VAT and the other card's 100 without VAT coming to the same 100 without VAT;
    // the invoice totals 3 × 118.
    EXPECT_DOUBLE_EQ(number("SELECT h.KPB_FIYATI FROM f_hrkt h JOIN fatura f ON f.AUTO_FATNO = h.FATNO "
                            "WHERE f.FAT_KODU = 'WEB-1' AND h.S_KODU = 'Çay'"),
                     100);
    EXPECT_DOUBLE_EQ(number("SELECT h.KPB_FIYATI FROM f_hrkt h JOIN fatura f ON f.AUTO_FATNO = h.FATNO "
                            "WHERE f.FAT_KODU = 'WEB-1' AND h.S_KODU = 'Şeker'"),
                     100);
    EXPECT_EQ(text("SELECT h.ACIKLAMA FROM f_hrkt h JOIN fatura f ON f.AUTO_FATNO = h.FATNO "
                   "WHERE f.FAT_KODU = 'WEB-1' AND h.S_KODU = 'Çay'"),
              "mavi kutu");
    EXPECT_DOUBLE_EQ(number("SELECT KPB_GENTOP FROM fatura WHERE FAT_KODU = 'WEB-1'"), 3 * 118);
    EXPECT_DOUBLE_EQ(number("SELECT HRKT_CIKAN FROM stok WHERE STOKKODU = 'Çay'"), 2);
    // An account code that is not here: the invoice keeps the code, without an account.
    EXPECT_EQ(text("SELECT CARIKODU FROM fatura WHERE FAT_KODU LIKE 'WEB-2%'"), "YOK");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fatura WHERE FAT_KODU LIKE 'WEB-2%' AND COALESCE(CARINO, 0) > 0"), 0);
    expectBalancesMatchMovements();

    // The same file again makes nothing.
    queue.invoices = transfer::shopInvoicesOf(file.document_element().child("row_fatura"));
    {
        invoices::TF_sts_F screen(data(), {}, nullptr, documents::Purpose::Automatic);
        QTimer::singleShot(30000, &screen, [&screen] { screen.close(); });
        screen.exec();
        EXPECT_EQ(screen.automaticMade(), 0);
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fatura"), 3);
}

// Two web orders whose codes run past FAT_KODU's width and differ only there: cut, the second
// would find the first's invoice and be dropped as made. Each is refused with a text naming its
// code, the field and the width; the order whose code fits is made.
TEST_F(ShopInvoices, OrdersWhoseCodesRunPastTheFieldAreRefusedAndTheOneThatFitsIsMade)
{
    noAutomaticNewInvoice(data());
    addAccount("Ayşe Yılmaz");
    addCard(Card{"Çay", 118});
    const int width = data().fatura().fieldByName("FAT_KODU").size();
    ASSERT_GT(width, 0);
    const QString base = QStringLiteral("WEB-SİPARİŞ-").leftJustified(width, QLatin1Char('0'));
    const QString first = base + QStringLiteral("0001"), second = base + QStringLiteral("0002");
    const auto order = [](const QString& code) {
        return "<row_fatura><fat_kodu>" + code.toUtf8() + "</fat_kodu><carikodu>Ayşe Yılmaz</carikodu>"
            + "<fat_tar>05.03.2026</fat_tar><row_f_hrkt" + code.toUtf8() + "><s_kodu>Çay</s_kodu><miktar>1</miktar>"
            + "</row_f_hrkt" + code.toUtf8() + "></row_fatura>";
    };
    pugi::xml_document file;
    ASSERT_TRUE(file.load_string(("<son_gon>" + order(first) + order(second) + order(base) + "</son_gon>").constData()));
    const auto shown = screenShown();
    invoices::AutomaticInvoiceQueue& queue = invoices::automaticInvoices();
    queue.invoices = transfer::shopInvoicesOf(file.document_element().child("row_fatura"));
    queue.withLines = true;
    ASSERT_EQ(queue.invoices.size(), 3u);

    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Hata")});
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Hata")});
    int made = -1;
    {
        invoices::TF_sts_F screen(data(), {}, nullptr, documents::Purpose::Automatic);
        QTimer::singleShot(30000, &screen, [&screen] { screen.close(); }); // never hangs the suite
        screen.exec();
        made = screen.automaticMade();
    }
    EXPECT_EQ(made, 1);
    ASSERT_EQ(boxes->shown().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const QString said = boxes->shown()[i].message.text;
        const QString code = i == 0 ? first : second;
        EXPECT_TRUE(said.contains(QStringLiteral("\"%1\"").arg(code))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("fat_kodu"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("en çok %1 karakter").arg(width))) << said.toStdString();
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fatura"), 1);
    EXPECT_EQ(text("SELECT FAT_KODU FROM fatura"), base);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM f_hrkt"), 1);
    expectBalancesMatchMovements();
}

} // namespace
} // namespace kvtest
