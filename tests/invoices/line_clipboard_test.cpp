// Copying the lines of one invoice into another, cloning a line, and what a paste does when the
// clipboard holds nothing readable.

#include "core/record_guard/record_clipboard.h"
#include "invoice_fixture.h"
#include "invoices/invoice_editor.h"
#include "invoices/invoice_flags.h"
#include "invoices/line_clipboard.h"
#include "platform/app_state.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

// Lines typed through the editor land in the table behind lines(), travel through the shared
// record clipboard and come back by a paste or a clone. That clipboard is reached through a global
// accessor and not owned by the fixture, so it is cleared on the way in and on the way out;
// otherwise one test's copy could be pasted by the next.
class LineClipboard : public InvoiceTest {
protected:
    LineClipboard() : editor(data()) { core::recordClipboard().clear(); }
    ~LineClipboard() override { core::recordClipboard().clear(); }

    db::Table& lines() { return data().fh_tmp(); }
    QString lineText(const char* field) { return lines().fieldByName(QLatin1String(field)).asString(); }

    // The line is posted at the end, so it is the current, stored line when the helper returns.
    // LOGICAL1 is true only for the name "İade", which gives the copy test one row with that flag
    // set. A failed ASSERT leaves only this helper, and the calling test carries on.
    void typeLine(double stokno, const QString& name, double quantity, double price, double discount = 0)
    {
        ASSERT_TRUE(editor.addLine());
        lines().fieldByName("STOKNO").setAsFloat(stokno);
        lines().fieldByName("CINSI").setAsString(name);
        lines().fieldByName("MIKTAR").setAsFloat(quantity);
        lines().fieldByName("ISK_YUZDE").setAsFloat(discount);
        lines().fieldByName("KPB_FIYATI").setAsFloat(price);
        lines().fieldByName("LOGICAL1").setAsBoolean(name == "İade");
        lines().post();
    }

    // The values a copied line must keep, in line order.
    QStringList linesAsText()
    {
        QStringList rows;
        for (lines().first(); !lines().eof(); lines().next())
            rows << QStringList{lineText("STOKNO"),     lineText("CINSI"),       lineText("MIKTAR"),
                                lineText("KPB_FIYATI"), lineText("DVZ_FIYATI"),  lineText("ISK_YUZDE"),
                                lineText("KDV_YUZDE"),  lineText("KPB_STR_TOP"), lineText("LOGICAL1")}
                        .join('|');
        return rows;
    }

    invoices::InvoiceEditor editor;
};

TEST_F(LineClipboard, LinesCopiedFromASaleArePastedIntoAPurchase)
{
    const double customer = addAccount("Ali Bakkal");
    const double supplier = addAccount("Toptancı");
    const double vida = addCard("Vida");
    const double somun = addCard("Somun");
    QStringList copied;
    {
        kvtest::InvoiceScreenShown sales{invoices::Side::Sales};
        ASSERT_TRUE(editor.startNew());
        data().f_tmp().fieldByName("CARINO").setAsFloat(customer);
        typeLine(vida, "Vida", 2, 12.5, 10);
        // Quotes, an ampersand and angle brackets would break marked-up clipboard text if they
        // were not escaped, and 1.25 checks that a fraction survives.
        typeLine(somun, "Somun, \"büyük\" & <ağır>", 1.25, 3.3);
        typeLine(vida, "İade", 1, 7);
        // The expected rows are taken from the sale before it is saved, and the paste is later
        // compared with them.
        copied = linesAsText();
        ASSERT_TRUE(invoices::copyInvoiceContent(data()));
        ASSERT_TRUE(editor.save());
    }
    const double saleKey = scalar("SELECT MAX(AUTO_FATNO) FROM fatura");

    kvtest::InvoiceScreenShown purchases{invoices::Side::Purchase};
    ASSERT_TRUE(editor.startNew());
    data().f_tmp().fieldByName("CARINO").setAsFloat(supplier);
    // No message is expected: the new purchase has no lines yet, so there is nothing to ask about
    // replacing.
    invoices::pasteInvoiceContent(data());
    EXPECT_EQ(linesAsText(), copied);
    EXPECT_EQ(count("SELECT COUNT(*) FROM fh_tmp WHERE AUTO_FHNO IS NULL AND FATNO IS NULL AND CARINO IS NULL"), 3)
        << "the pasted lines are the new invoice's own";
    EXPECT_EQ(lines().fieldByName("DVZ_FIYATI").asFloat(), 0) << "a foreign price of 0 is not taken";
    // The total is compared with the stored sale and not with a literal, so discount, return line
    // and rounding must come out the same on both sides.
    EXPECT_EQ(data().f_tmp().fieldByName("KPB_GENTOP").asFloat(),
              scalar("SELECT KPB_GENTOP FROM fatura WHERE AUTO_FATNO = ?", {saleKey}));
    ASSERT_TRUE(editor.save());
    const double purchaseKey = scalar("SELECT MAX(AUTO_FATNO) FROM fatura");
    // Both invoices own three lines after the second save, so the paste added lines and did not
    // move those of the sale.
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ? AND CARINO = ?", {purchaseKey, supplier}), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ? AND CARINO = ?", {saleKey, customer}), 3);
}

TEST_F(LineClipboard, TheCurrentLineIsClonedAtTheEnd)
{
    kvtest::InvoiceScreenShown sales{invoices::Side::Sales};
    const double vida = addCard("Vida");
    ASSERT_TRUE(editor.startNew());
    typeLine(vida, "Vida", 2, 12.5, 10);
    typeLine(vida, "Son", 3, 4);
    // The current line is "Son", the last one posted, so the clone must equal rows[1].
    invoices::cloneCurrentLine(data(), invoices::kSalesLineClipboard);
    const QStringList rows = linesAsText();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2], rows[1]);
    // linesAsText() leaves out the key, so a clone sharing its source's AUTO_FHTMPNO would only
    // show here.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT AUTO_FHTMPNO) FROM fh_tmp"), 3);
    ASSERT_TRUE(editor.cancel());
}

TEST_F(LineClipboard, NothingToCopyAndNothingToPaste)
{
    kvtest::InvoiceScreenShown sales{invoices::Side::Sales};
    const double vida = addCard("Vida");
    ASSERT_TRUE(editor.startNew());

    // No line, or one empty line, cannot be copied.
    boxes->expectMessage(ui::Answer::Ok, {.text = "fatura içeriğinde kopyalanacak satır bulunamadı."});
    EXPECT_FALSE(invoices::copyInvoiceContent(data()));
    ASSERT_TRUE(editor.addLine());
    lines().post();
    boxes->expectMessage(ui::Answer::Ok, {.text = "fatura içeriğinde kopyalanacak satır bulunamadı."});
    EXPECT_FALSE(invoices::copyInvoiceContent(data()));
    // A refused copy must leave the clipboard empty, or a later paste would find content.
    EXPECT_TRUE(invoices::clipboardContent(invoices::kInvoiceContentClipboard).isEmpty());
    ASSERT_TRUE(editor.cancel());

    ASSERT_TRUE(editor.startNew());
    typeLine(vida, "Vida", 2, 10);
    typeLine(vida, "Vida", 3, 10);
    const QStringList before = linesAsText();

    // Nothing copied, or a copy that cannot be read: said so, the lines untouched.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Panoda Yapıştırılacak Satır Bulunamadı."});
    invoices::pasteInvoiceContent(data());
    // The tags are never closed, so there is content but it cannot be parsed, which calls for a
    // different message from an empty clipboard.
    core::recordClipboard().put(invoices::kInvoiceContentClipboard, "<xml_satis_faturasi_pano><row_fhrkt>");
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = "Panodaki Satırlar Okunamadı."});
    invoices::pasteInvoiceContent(data());
    EXPECT_EQ(linesAsText(), before);

    // Replacing the lines is asked once, whatever their number; No keeps them.
    ASSERT_TRUE(invoices::copyInvoiceContent(data()));
    // The clipboard holds two lines and the invoice now three, so the count tells keeping from
    // replacing: No leaves 3, Yes brings back the 2 in before. Appending would give 5.
    typeLine(vida, "Üçüncü", 1, 1);
    boxes->expectMessage(ui::Answer::No, {.title = "Onayla"});
    invoices::pasteInvoiceContent(data());
    EXPECT_EQ(lines().recordCount(), 3);
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"});
    invoices::pasteInvoiceContent(data());
    EXPECT_EQ(linesAsText(), before);
    ASSERT_TRUE(editor.cancel());
}

} // namespace
} // namespace kvtest
