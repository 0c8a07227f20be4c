// The checks of the sales invoice's e-document command, first failure first.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/forms/menu_structure.h"
#include "edoc_fixture.h"
#include "edocs/send_checks.h"

namespace {

// The empty derivation only gives these tests a suite name of their own; company(), root(),
// addInvoice() and setCompany() come from the base fixture.
class SendChecksTest : public kvtest::EdocTest { };

// A table of single changes to an invoice that passes. Each row names the start of the refusal it
// must cause, so a check that stops firing, or another one that fires before it, shows up as a
// wrong text.
TEST_F(SendChecksTest, FirstFailingCheckRefuses)
{
    // The same text is handed to sendRefusal as its last argument and stored in HESAP by the
    // "cancelled" case, so both sides of that comparison agree to the letter.
    const QString cancelled = QStringLiteral("İPTAL");
    // The "fit" case proves that this invoice passes unchanged. A refusal in another case
    // therefore comes from what that case changed and not from the starting data.
    auto base = [] {
        kvtest::EdocInvoice inv;
        inv.uuid = QStringLiteral("5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5b");
        inv.lines = {{.name = QStringLiteral("Kalem"), .quantity = 1, .price = 10}};
        return inv;
    };
    struct Case {
        const char* name;
        std::function<void(kvtest::EdocInvoice&)> change;
        QString textStart; // empty: the invoice may go
        // Lines are counted from zero: the case with a faulty second line expects 1. The default
        // of -1 stands for a refusal that points at no line.
        int line = -1;
        bool special = false;
    };
    // The generic lambdas are stored in std::function, which makes their auto& an EdocInvoice&. In
    // the one-kuruş case the VAT is 0.01 x 20 % = 0.002, which rounds to 0.00 although the rate is
    // not zero, and that is what the refusal reports.
    const Case cases[] = {
        {"fit", [](auto&) {}, {}},
        {"no lines", [](auto& i) { i.lines.clear(); }, QStringLiteral("Fatura Satırları Boş Görünüyor..")},
        {"second line without e-unit",
         [](auto& i) { i.lines.push_back({.name = QStringLiteral("Birimsiz"), .price = 5, .unit = QString()}); },
         QStringLiteral("Fatura satırlarında E-Birimi Alanı boş olan kayıt var.."), 1},
        {"short tax number", [](auto& i) { i.taxNumber = QStringLiteral("12345678"); },
         QStringLiteral("Vergi Numarası Alanı Dolu Olmalıdır..")},
        {"company without title", [](auto& i) { i.extra.insert(QStringLiteral("TICUNV"), QString()); },
         QStringLiteral("Şirket veya Kurumun Ticari Ünvan Bilgisi Girilmelidir")},
        {"person without names",
         [](auto& i) {
             // The title is emptied here just as in the company case, but for "Şahıs" another
             // message is expected. The next case fills ADI and SOYADI, leaves the title empty and
             // passes, so a person needs the names in place of the title.
             i.person = QStringLiteral("Şahıs");
             i.extra.insert(QStringLiteral("TICUNV"), QString());
         },
         QStringLiteral("Bu Cari \"Şahıs\" olarak işaretlenmiş..")},
        {"person with names",
         [](auto& i) {
             i.person = QStringLiteral("Şahıs");
             i.extra.insert(QStringLiteral("TICUNV"), QString());
             i.extra.insert(QStringLiteral("ADI"), QStringLiteral("Ayşe"));
             i.extra.insert(QStringLiteral("SOYADI"), QStringLiteral("Yılmaz"));
         },
         {}},
        {"internet sale without payment date",
         [](auto& i) {
             // Payment type and web address are filled in so that the payment date is the field
             // left to complain about. This is the one case that also expects the special panel to
             // be shown.
             i.entryType = QStringLiteral("E - Arşiv İnt. Satışı");
             i.extra.insert(QStringLiteral("E_INTSATIS_ODEMETIPI"), QStringLiteral("KREDIKARTI/BANKAKARTI"));
             i.extra.insert(QStringLiteral("E_INTSATIS_WEBADRES"), QStringLiteral("www.ornek.com.tr"));
         },
         QStringLiteral("Ödeme Tarihi Girilmememiş.."), -1, true},
        {"no UUID", [](auto& i) { i.uuid.clear(); }, QStringLiteral("Fatura UUID (EETN) değeri boş görünüyor.")},
        {"cancelled", [&](auto& i) { i.extra.insert(QStringLiteral("HESAP"), cancelled); },
         QStringLiteral("Yukarıdaki Hesap alanında \"İptal\" işaretlenmiş..")},
        {"withholding", [](auto& i) { i.withholding = QStringLiteral("5/10"); },
         QStringLiteral("Tevkifatlı faturalar şu an e-fatura sisteminden gönderilemez.")},
        {"one kuruş at 20 %",
         [](auto& i) { i.lines = {{.name = QStringLiteral("Kalem"), .quantity = 1, .price = 0.01, .vat = 20}}; },
         QStringLiteral("Faturada KDV oranı %20 olan satırların KDV tutarı kuruşa yuvarlandığında 0,00 TRY oluyor")},
        {"a currency the document cannot be written in",
         [](auto& i) {
             // "$" is a symbol and not an ISO 4217 code such as USD; the expected text quotes it
             // back to the user.
             i.currency = QStringLiteral("$");
             i.rate = 32;
         },
         QStringLiteral("Faturanın döviz cinsi \"$\" uluslararası para kodu")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one case's change out of the next.
        kvtest::EdocInvoice inv = base();
        c.change(inv);
        const std::optional<edocs::SendRefusal> r = edocs::sendRefusal(company(), root(), addInvoice(inv), cancelled);
        if (c.textStart.isEmpty()) {
            // The streamed text is evaluated only when the expectation fails, and then r holds a
            // value, so the dereference cannot hit an empty optional.
            EXPECT_FALSE(r.has_value()) << r->text.toStdString();
            continue;
        }
        // The lines below dereference r, hence ASSERT. It leaves the whole test, so the cases
        // after a missing refusal do not run.
        ASSERT_TRUE(r.has_value());
        // The table holds only the beginning of the longer messages, so the rest of a text may
        // change without touching this test.
        EXPECT_TRUE(r->text.startsWith(c.textStart)) << r->text.toStdString();
        EXPECT_EQ(r->line, c.line);
        EXPECT_EQ(r->showSpecialPanel, c.special);
    }
}

// The missing e-unit message sends the user to the unit list along the main menu's own captions.
TEST_F(SendChecksTest, TheMissingUnitMessageNamesTheMenuPathOfTheUnitList)
{
    kvtest::EdocInvoice inv;
    inv.uuid = QStringLiteral("5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5b");
    inv.lines = {{.name = QStringLiteral("Birimsiz"), .quantity = 1, .price = 5, .unit = QString()}};
    const std::optional<edocs::SendRefusal> r =
        edocs::sendRefusal(company(), root(), addInvoice(inv), QStringLiteral("İPTAL"));
    ASSERT_TRUE(r.has_value());
    // The capture is what stands between "( AnaMenü > " and " formunda da ". Rewording the message
    // around the path makes the match fail at the ASSERT below.
    const QRegularExpressionMatch path =
        QRegularExpression(QStringLiteral(R"(\( AnaMenü > (.+) formunda da )")).match(r->text);
    ASSERT_TRUE(path.hasMatch()) << r->text.toStdString();
    // The message separates the captions with " > " while the menu definitions join them with "|",
    // so the separator is swapped before comparing.
    const QString menuPath = path.captured(1).replace(QStringLiteral(" > "), QStringLiteral("|"));
    bool found = false;
    for (const core::MenuItemDef& item : core::mainMenuItems())
        found = found || QString::fromUtf8(item.path) == menuPath;
    EXPECT_TRUE(found) << menuPath.toStdString();
    // The search proves that the path exists in the menu; this line proves that it is the path of
    // the unit list and not of some other valid entry.
    EXPECT_EQ(menuPath, QStringLiteral("Parametreler|Stok Parametreleri|Stok Birimleri"));
}

} // namespace

// A company whose "E - Bilgiler" hold no tax or identity number is refused by the send checks,
// naming the empty field, and the builder writes nothing for it: every e-invoice names its seller.
TEST_F(SendChecksTest, ASellerWithoutTaxNumberIsRefusedBeforeAnythingIsBuilt)
{
    kvtest::EdocInvoice inv;
    inv.uuid = QStringLiteral("5b3e8a10-2c4d-4e6f-8a9b-0c1d2e3f4a5b");
    inv.eId = QStringLiteral("KLV2026000000099");
    inv.lines = {{.name = QStringLiteral("Kalem"), .quantity = 1, .price = 10}};
    const double fatno = addInvoice(inv);
    // A null string and one of three blanks must be refused alike. The trace prints the size, 0 or
    // 3, because the values themselves would be invisible in a failure.
    for (const QString& empty : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(empty.size());
        setCompany({{"E_VERGINO", empty}});
        const std::optional<edocs::SendRefusal> r = edocs::sendRefusal(company(), root(), fatno, QStringLiteral("İPTAL"));
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->title, QStringLiteral("UYARI"));
        EXPECT_TRUE(r->text.contains(QStringLiteral("\"E - Bilgiler\""))) << r->text.toStdString();
        EXPECT_TRUE(r->text.contains(QStringLiteral("\"Vergi No / TC Kimlik No\" alanı boş"))) << r->text.toStdString();
        // The records are read and built without regard to the refusal above, so the builder has
        // to stop on its own account.
        const edocs::EInvoiceRecords records = edocs::readEInvoiceRecords(company(), root(), fatno);
        // A try block instead of EXPECT_THROW, because the message is compared as well.
        try {
            edocs::buildEnvelope(records, QByteArray(), QStringLiteral("efatura_sablonu.xml"), QDateTime::currentDateTimeUtc());
            ADD_FAILURE() << "built an e-invoice without its seller's number";
        } catch (const edocs::BuildError& e) {
            // Check and builder must tell the user the same thing, so the expected text is taken
            // from sellerRefusal and not repeated here.
            EXPECT_EQ(e.message(), *edocs::sellerRefusal(empty));
        }
    }
    // The same invoice passes once the number is filled in, which shows that the refusals above
    // depended on that field alone.
    setCompany({{"E_VERGINO", QStringLiteral("9876543210")}});
    EXPECT_FALSE(edocs::sendRefusal(company(), root(), fatno, QStringLiteral("İPTAL")).has_value());
}
