// The figures an e-invoice carries, read back from the built document: prices with VAT taken net,
// kept precision, discounts shown on the lines, withholding by GİB's sample, foreign currency, and
// what is refused before anything is sent.

#include <QFile>
#include <functional>
#include <tuple>

#include "../support/ubl_arithmetic.h"
#include "edoc_fixture.h"
#include "edocs/invoice_amounts.h"
#include "edocs/ubl_texts.h"
#include "platform/xml_document.h"

using namespace kvtest;
namespace x = platform::xml;

namespace {

// Stores an invoice, reads its records back, builds the envelope from the template and compares
// the resulting XML with figures worked out by hand. Tests go through build(), which also runs the
// arithmetic checker on each document, or through refusal(), which turns a BuildError into its
// message. at() then fetches single figures as text, so number formatting is checked along with
// value. The books' side comes from invoiceValue(), looked up by the key that addInvoice()
// returned. Any node taken from a document is usable only while that pugi::xml_document lives.
class DocumentFigures : public EdocTest {
protected:
    // Builds invoice `inv` and returns the Invoice element of the envelope kept in `doc`; the stored
    // invoice's key through `fatno`.
    pugi::xml_node build(const EdocInvoice& inv, pugi::xml_document& doc, QStringList* notices = nullptr,
                         double* fatno = nullptr)
    {
        // The invoice goes through storage instead of straight to the builder, so the figures
        // tested are those that survive being saved and read back.
        const double stored = addInvoice(inv);
        if (fatno)
            *fatno = stored;
        const edocs::EInvoiceRecords records = edocs::readEInvoiceRecords(company(), root(), stored);
        QFile file(QStringLiteral(KALVEROS_EDOC_TEMPLATES "/efatura_sablonu.xml"));
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns a node.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // The build time is a constant in UTC, so it does not vary with the clock or time zone of
        // the machine running the tests.
        const edocs::BuiltEnvelope built = edocs::buildEnvelope(records, file.readAll(), QStringLiteral("efatura_sablonu.xml"),
                                                                QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC));
        if (notices)
            *notices = built.notices;
        // The caller owns doc because the returned node is only a handle into it; a document local
        // to this function would leave the caller with a dangling node.
        x::loadBytes(doc, built.xml);
        // The Invoice is reached by position, not by name: child 1 of the root, then 0, 1, 0, 0. A
        // change in the template's nesting moves it and makes the figures below come out wrong or
        // absent.
        const pugi::xml_node invoice =
            x::childAt(x::childAt(x::childAt(x::childAt(x::childAt(doc.document_element(), 1), 0), 1), 0), 0);
        // Every document built through here must add up, so a test that looks at just one or two
        // figures still fails when the others disagree.
        const QStringList failures = testsupport::ublArithmeticFailures(invoice);
        EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
        return invoice;
    }

    // Returns the message of the BuildError that stopped the build, or an empty string when the
    // document was built. Other exception types are not caught and fail the test.
    QString refusal(const EdocInvoice& inv)
    {
        pugi::xml_document doc;
        try {
            // Storing, reading the records and building all lie inside the try, so the message is
            // caught whichever of these steps raises it. The returned node is dropped, as only the
            // outcome matters.
            build(inv, doc);
        } catch (const edocs::BuildError& e) {
            return e.message();
        }
        return QString();
    }

    // Every invoice made here has the same number and uuid, so within a test the stored ones are
    // told apart only by the key from addInvoice(). Tests set currency, withholding and VAT mode
    // on the returned copy.
    static EdocInvoice invoice(std::vector<EdocLine> lines)
    {
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000201");
        inv.uuid = QStringLiteral("2C3D4E5F-0000-4000-8000-000000000201");
        inv.lines = std::move(lines);
        return inv;
    }
};

// The text at a path of local names below `node` ("InvoiceLine/Price/PriceAmount"), the first match.
QString at(const pugi::xml_node& node, const QString& path, int nth = 0)
{
    // Handles in pugixml may be null, and a step that finds nothing leaves n null. That ends the
    // loop early and leads to the "(yok)" text.
    pugi::xml_node n = node;
    const QStringList steps = path.split(QLatin1Char('/'));
    for (qsizetype s = 0; s < steps.size() && n; ++s) {
        // nth applies to the first step only and counts from 0; later steps take their first
        // match. "InvoiceLine/InvoicedQuantity" with nth 1 is therefore the second line's
        // quantity, not a second quantity in the first line.
        int skip = s == 0 ? nth : 0;
        pugi::xml_node found;
        // The order of the && terms matters: skip is decremented only for an element whose name
        // matches. With skip 1 the first match compares 1 with 0 and is passed over, and the
        // second compares 0 with 0 and is taken.
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element && x::localName(c) == steps[s] && skip-- == 0) {
                found = c;
                break;
            }
        n = found;
    }
    // A missing element gives "(yok)" and an empty one gives empty text, so a failed comparison
    // shows which of the two it was.
    return n ? x::text(n) : QStringLiteral("(yok)");
}

// Lines named "Kalem 1" … of (quantity, price, VAT %, discount %) rows; a 0 % line carries an
// exemption code.
std::vector<EdocLine> numberedLines(std::initializer_list<std::tuple<double, double, double, double>> rows)
{
    std::vector<EdocLine> out;
    // Incremented before use, so the first row is named "Kalem 1".
    int n = 0;
    for (const auto& [quantity, price, vat, discount] : rows)
        out.push_back({.name = QStringLiteral("Kalem %1").arg(++n),
                       .quantity = quantity,
                       .price = price,
                       .vat = vat,
                       .discount = discount,
                       .exemptionCode = vat == 0 ? QStringLiteral("351") : QString(),
                       .exemptionReason = vat == 0 ? QStringLiteral("KDV - İstisna Olmayan Diğer") : QString()});
    return out;
}

} // namespace

// Each row: an invoice and the figures its document must show.
TEST_F(DocumentFigures, LinesAndTotalsShowTheFiguresOfTheInvoice)
{
    struct Row {
        const char* what;
        EdocInvoice invoice;
        // Paths start below the Invoice, and at() takes the first match at each step:
        // "InvoiceLine/…" reads the first line, while "TaxTotal/…" reads the header's total and
        // not a line's.
        std::vector<std::pair<QString, QString>> figures; // path → text
    };
    // 1188 / 1.20 = 990, which leaves 198 as VAT.
    EdocInvoice included = invoice({{.name = QStringLiteral("Ütü masası"), .quantity = 1, .price = 1188, .vat = 20}});
    included.vatMode = QStringLiteral("Dahil");
    // The footer discount applies to what the line discount leaves: 100 − 10 = 90, then 10 % of 90
    // is 9, giving 81. The second line is 2 × 50 − 10 = 90. The allowances come to 10 + 9 + 10 =
    // 29, the net to 171, and with 34.20 VAT the payable is 205.20.
    EdocInvoice footer = invoice({{.name = QStringLiteral("Dolap"), .quantity = 1, .price = 100, .vat = 20, .discount = 10},
                                  {.name = QStringLiteral("Raf"), .quantity = 2, .price = 50, .vat = 20}});
    footer.footerPercent = 10;
    // 2.125 × 910.4567 = 1934.7204875 is stated as 1934.72 and 1.333 × 3 = 3.999 as 4: the line
    // amounts are rounded to the kuruş while quantity and price stay as entered.
    EdocInvoice precise = invoice({{.name = QStringLiteral("Un"), .quantity = 2.125, .price = 910.4567, .vat = 1},
                                   {.name = QStringLiteral("Tel"), .quantity = 1.333, .price = 3, .vat = 20}});
    // VAT on 12500 is 2500 and half of it, 1250, is withheld: 15000 − 1250 = 13750 payable. The
    // withholding's taxable amount is the VAT itself, 2500, not the net.
    EdocInvoice half = invoice({{.name = QStringLiteral("Temizlik"), .quantity = 1, .price = 12500, .vat = 20}});
    half.withholding = QStringLiteral("50");
    // The rate is given here as a fraction where the case above gives a percentage, so both
    // spellings are covered. 20000 × 18 % = 3600, 90 % of that is 3240, and 23600 − 3240 = 20360.
    EdocInvoice nineTenths = invoice({{.name = QStringLiteral("İşgücü"), .quantity = 1, .price = 20000, .vat = 18}});
    nineTenths.withholding = QStringLiteral("9/10");
    // 3 × 199.99 = 599.97, whose VAT of 119.994 rounds to 119.99, making 719.96. The amounts stay
    // in dollars; the rate is stated but not multiplied in.
    EdocInvoice dollars = invoice({{.name = QStringLiteral("Lisans"), .quantity = 3, .price = 199.99, .vat = 20}});
    dollars.currency = QStringLiteral("USD");
    dollars.rate = 32.4567;

    // Expected values are compared as text, so trailing zeros count: the document must say "205.2"
    // and not "205.20".
    const std::vector<Row> rows = {
        {"a 1,188 price with VAT at 20 % is a 990 line with 198 VAT",
         included,
         {{"InvoiceLine/LineExtensionAmount", "990"},
          {"InvoiceLine/Price/PriceAmount", "990"},
          {"InvoiceLine/TaxTotal/TaxAmount", "198"},
          {"TaxTotal/TaxSubtotal/TaxableAmount", "990"},
          {"LegalMonetaryTotal/TaxExclusiveAmount", "990"},
          {"LegalMonetaryTotal/PayableAmount", "1188"}}},
        {"the footer discount is each line's second allowance and in the header's total",
         footer,
         {{"InvoiceLine/AllowanceCharge/MultiplierFactorNumeric", "0.1"},
          {"InvoiceLine/AllowanceCharge/Amount", "10"},
          {"InvoiceLine/AllowanceCharge/BaseAmount", "100"},
          {"InvoiceLine/LineExtensionAmount", "81"},
          {"LegalMonetaryTotal/AllowanceTotalAmount", "29"},
          {"LegalMonetaryTotal/LineExtensionAmount", "200"},
          {"LegalMonetaryTotal/TaxExclusiveAmount", "171"},
          {"LegalMonetaryTotal/PayableAmount", "205.2"}}},
        {"quantities and prices keep their decimals",
         precise,
         {{"InvoiceLine/InvoicedQuantity", "2.125"},
          {"InvoiceLine/Price/PriceAmount", "910.4567"},
          {"InvoiceLine/LineExtensionAmount", "1934.72"}}},
        {"5/10 withholding: the full VAT in the tax total, type 616",
         half,
         {{"InvoiceTypeCode", "TEVKIFAT"},
          {"TaxTotal/TaxAmount", "2500"},
          {"WithholdingTaxTotal/TaxAmount", "1250"},
          {"WithholdingTaxTotal/TaxSubtotal/TaxableAmount", "2500"},
          {"WithholdingTaxTotal/TaxSubtotal/Percent", "50"},
          {"WithholdingTaxTotal/TaxSubtotal/TaxCategory/TaxScheme/TaxTypeCode", "616"},
          {"LegalMonetaryTotal/TaxInclusiveAmount", "15000"},
          {"LegalMonetaryTotal/PayableAmount", "13750"}}},
        {"9/10 withholding goes under a type GİB's list allows at 90 %",
         nineTenths,
         {{"TaxTotal/TaxAmount", "3600"},
          {"WithholdingTaxTotal/TaxAmount", "3240"},
          {"WithholdingTaxTotal/TaxSubtotal/Percent", "90"},
          {"WithholdingTaxTotal/TaxSubtotal/TaxCategory/TaxScheme/TaxTypeCode", "606"},
          {"LegalMonetaryTotal/PayableAmount", "20360"}}},
        {"a dollar invoice is written in dollars with its rate",
         dollars,
         {{"DocumentCurrencyCode", "USD"},
          {"PricingExchangeRate/SourceCurrencyCode", "USD"},
          {"PricingExchangeRate/TargetCurrencyCode", "TRY"},
          {"PricingExchangeRate/CalculationRate", "32.4567"},
          {"InvoiceLine/Price/PriceAmount", "199.99"},
          {"LegalMonetaryTotal/LineExtensionAmount", "599.97"},
          {"LegalMonetaryTotal/PayableAmount", "719.96"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        pugi::xml_document doc;
        const pugi::xml_node inv = build(row.invoice, doc);
        for (const auto& [path, want] : row.figures)
            EXPECT_EQ(at(inv, path), want) << path.toStdString();
    }

    // The second line of the precise case and the footer case's footer allowance.
    pugi::xml_document doc;
    // Built again because each document of the loop above is gone with its iteration, and the
    // table can express only first matches.
    const pugi::xml_node p = build(precise, doc);
    EXPECT_EQ(at(p, QStringLiteral("InvoiceLine/InvoicedQuantity"), 1), QStringLiteral("1.333"));
    EXPECT_EQ(at(p, QStringLiteral("InvoiceLine/LineExtensionAmount"), 1), QStringLiteral("4"));
    pugi::xml_document doc2;
    const pugi::xml_node f = build(footer, doc2);
    // at() can skip matches only on its first step, so the second allowance of a line is reached
    // by starting from the line itself.
    const pugi::xml_node firstLine = x::childByLocalName(f, QStringLiteral("InvoiceLine"));
    EXPECT_EQ(at(firstLine, QStringLiteral("AllowanceCharge/AllowanceChargeReason"), 1), QStringLiteral("Fatura altı iskonto"));
    EXPECT_EQ(at(firstLine, QStringLiteral("AllowanceCharge/Amount"), 1), QStringLiteral("9"));
    // The footer allowance's base is 90, the amount left after the line's own discount, and not
    // the gross 100.
    EXPECT_EQ(at(firstLine, QStringLiteral("AllowanceCharge/BaseAmount"), 1), QStringLiteral("90"));
}

// The books and the document state one figure: the invoice's stored total (what its account is
// charged and its amount in words say) is the document's payable to the kuruş, with no notice, and
// each rate's VAT on the invoice is the document's subtotal of that rate.
TEST_F(DocumentFigures, TheBooksAndTheDocumentStateOneFigure)
{
    // Lines whose VAT rounds differently one by one than in a sum, with line and footer discounts.
    const std::vector<EdocLine> odd =
        numberedLines({{3, 17.77, 20, 7.5}, {1, 10.03, 18, 0}, {7, 3.33, 10, 2.5}, {2, 1234.567, 20, 12.5}, {1, 99.99, 1, 0}});
    struct Row {
        const char* what;
        EdocInvoice invoice;
    };
    std::vector<Row> rows;
    // The lines are taken by value and then moved, so a call with odd works on a copy and the same
    // list serves the later rows.
    const auto add = [&](const char* what, std::vector<EdocLine> l, const std::function<void(EdocInvoice&)>& set) {
        EdocInvoice inv = invoice(std::move(l));
        set(inv);
        rows.push_back({what, inv});
    };
    add("line discounts", odd, [](EdocInvoice&) {});
    add("line and footer discounts", odd, [](EdocInvoice& i) { i.footerPercent = 7.25; });
    // A negative discount is a surcharge.
    add("a surcharge on a line and on the footer", numberedLines({{1, 100, 20, -10}, {3, 33.33, 20, 0}}),
        [](EdocInvoice& i) { i.footerPercent = -5; });
    // The 0 % line gets its exemption code from numberedLines().
    add("several rates with a 0 % line", numberedLines({{10, 42.55, 20, 0}, {1, 300, 0, 0}, {2.125, 910.01, 1, 0}, {4, 85.05, 10, 0}}),
        [](EdocInvoice&) {});
    add("prices with VAT", odd, [](EdocInvoice& i) {
        i.vatMode = QStringLiteral("Dahil");
        i.footerPercent = 3;
    });
    add("withholding 5/10", odd, [](EdocInvoice& i) { i.withholding = QStringLiteral("50"); });
    add("withholding 9/10 with prices with VAT", odd, [](EdocInvoice& i) {
        i.withholding = QStringLiteral("90");
        i.vatMode = QStringLiteral("Dahil");
    });
    add("dollars", odd, [](EdocInvoice& i) {
        i.currency = QStringLiteral("USD");
        i.rate = 32.4567;
        i.footerPercent = 2;
    });
    add("euros with withholding", odd, [](EdocInvoice& i) {
        i.currency = QStringLiteral("EUR");
        i.rate = 35.1234;
        i.withholding = QStringLiteral("50");
    });

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        pugi::xml_document doc;
        QStringList notices;
        const double fatno = addInvoice(row.invoice);
        const edocs::EInvoiceRecords records = edocs::readEInvoiceRecords(company(), root(), fatno);
        QFile file(QStringLiteral(KALVEROS_EDOC_TEMPLATES "/efatura_sablonu.xml"));
        // Stops the test at once: without the template every row would fail for the same reason.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const edocs::BuiltEnvelope built = edocs::buildEnvelope(records, file.readAll(), QStringLiteral("efatura_sablonu.xml"),
                                                                QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC));
        x::loadBytes(doc, built.xml);
        const pugi::xml_node inv =
            x::childAt(x::childAt(x::childAt(x::childAt(x::childAt(doc.document_element(), 1), 0), 1), 0), 0);
        const QStringList failures = testsupport::ublArithmeticFailures(inv);
        EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(built.notices.isEmpty()) << built.notices.join(QLatin1Char('\n')).toStdString();

        // An empty currency means the invoice is in the books' own currency; this decides which
        // stored total is compared with the document.
        const bool foreign = !row.invoice.currency.isEmpty();
        // The stored double is put through the formatter and compared as text, which avoids
        // comparing floating-point values directly.
        const QString total = edocs::Tutar_Noktali(
            invoiceValue(fatno, foreign ? QStringLiteral("DVZ_GENTOP") : QStringLiteral("KPB_GENTOP")).toDouble());
        EXPECT_EQ(at(inv, QStringLiteral("LegalMonetaryTotal/PayableAmount")), total);
        // Limited to invoices in the own currency, where the stored withheld VAT and the
        // document's amount are in the same unit.
        if (!row.invoice.withholding.isEmpty() && !foreign)
            EXPECT_EQ(at(inv, QStringLiteral("WithholdingTaxTotal/TaxAmount")),
                      edocs::Tutar_Noktali(invoiceValue(fatno, QStringLiteral("NUMBER8")).toDouble()));

        // Each rate's VAT on the invoice (own currency, before withholding) is the subtotal of the
        // document at that rate.
        if (!foreign && row.invoice.withholding.isEmpty()) {
            // The two arrays are parallel: the rate in ALPHA3 belongs to the VAT in NUMBER1, and
            // so on. They must keep the same order and length.
            static const char* const kRates[] = {"ALPHA3", "ALPHA4", "ALPHA5"};
            static const char* const kAmounts[] = {"NUMBER1", "NUMBER2", "NUMBER3"};
            for (int i = 0; i < 3; ++i) {
                const QString rate = invoiceValue(fatno, QLatin1String(kRates[i])).toString();
                // An empty rate means the slot is not in use on this invoice, so there is no
                // subtotal to look for.
                if (rate.isEmpty())
                    continue;
                // Without this flag, a rate that has no subtotal in the document would pass
                // unnoticed, since the comparison inside the loop would never run.
                bool matched = false;
                // Searched among the Invoice's own children, so this is the header's TaxTotal and
                // not one inside a line.
                const pugi::xml_node taxTotal = x::childByLocalName(inv, QStringLiteral("TaxTotal"));
                for (pugi::xml_node sub = taxTotal.first_child(); sub; sub = sub.next_sibling()) {
                    if (x::localName(sub) != QLatin1String("TaxSubtotal")
                        || x::text(x::childByLocalName(sub, QStringLiteral("Percent"))) != edocs::rateTextWithPoint(rate))
                        continue;
                    matched = true;
                    EXPECT_EQ(x::text(x::childByLocalName(sub, QStringLiteral("TaxAmount"))),
                              edocs::Tutar_Noktali(invoiceValue(fatno, QLatin1String(kAmounts[i])).toDouble()))
                        << "rate " << rate.toStdString();
                }
                EXPECT_TRUE(matched) << "rate " << rate.toStdString();
            }
        }
        // The amount in words is the payable's, in the document's currency.
        QString words;
        // An invoice can carry several notes, so the one in words is picked by its prefix. If none
        // has it, words stays empty and the comparison for a foreign invoice fails.
        for (pugi::xml_node n = inv.first_child(); n; n = n.next_sibling())
            if (x::localName(n) == QLatin1String("Note") && x::text(n).startsWith(QStringLiteral("YALNIZ : ")))
                words = x::text(n);
        if (foreign) {
            // The words are made from whole hundredths, so the stored double is converted to an
            // integer first.
            const qint64 payable = edocs::toKurus(invoiceValue(fatno, QStringLiteral("DVZ_GENTOP")).toDouble());
            EXPECT_EQ(words, QStringLiteral("YALNIZ : ") + edocs::amountInWordsIn(payable, row.invoice.currency));
        }
    }
}

// Prices with VAT: the invoice comes to the prices typed (less their discounts, less the withheld
// VAT), to the kuruş, in the books and in the document alike; every figure of the document still
// adds up, its lines' VAT within a kuruş of their amount × rate.
TEST_F(DocumentFigures, PricesWithVatComeToThePricesTyped)
{
    // With VAT these come to 2 × 59 + 10 = 128. The nets are 100 and 8.47, and the VAT 18 + 1.53 =
    // 19.53.
    const std::vector<EdocLine> shop = numberedLines({{2, 59, 18, 0}, {1, 10, 18, 0}});
    struct Row {
        const char* what;
        EdocInvoice invoice;
        const char* inclusive; // TaxInclusiveAmount: what the lines come to
        const char* payable;
    };
    std::vector<Row> rows;
    const auto add = [&](const char* what, std::vector<EdocLine> l, const std::function<void(EdocInvoice&)>& set,
                         const char* inclusive, const char* payable) {
        EdocInvoice inv = invoice(std::move(l));
        // Set before the row's own changes, so every row starts from prices with VAT.
        inv.vatMode = QStringLiteral("Dahil");
        set(inv);
        rows.push_back({what, inv, inclusive, payable});
    };
    add("2 × 59 + 10 at 18 %", shop, [](EdocInvoice&) {}, "128", "128");
    // 59 + 33.33 + 12.99 + 100 + 7.77 = 213.09, with five different rates in one invoice.
    add("several rates", numberedLines({{1, 59, 18, 0}, {3, 11.11, 8, 0}, {1, 12.99, 1, 0}, {1, 100, 20, 0}, {1, 7.77, 10, 0}}),
        [](EdocInvoice&) {}, "213.09", "213.09");
    // 118 less 10 % is 106.20; 33.33 less 7.5 % is 30.83; 7.25 % of 147.03 is 10.66.
    add("line and footer discounts", numberedLines({{1, 118, 18, 10}, {3, 11.11, 20, 7.5}, {1, 10, 8, 0}}),
        [](EdocInvoice& i) { i.footerPercent = 7.25; }, "136.37", "136.37");
    // 100 plus 10 % is 110, and with 33.33 that makes 143.33; 5 % of it is 7.17, giving 150.50.
    add("surcharges on a line and on the footer", numberedLines({{1, 100, 20, -10}, {3, 11.11, 20, 0}}),
        [](EdocInvoice& i) { i.footerPercent = -5; }, "150.5", "150.5");
    // The total is 128 as in the first row: the exchange rate must not alter the dollar figures.
    add("dollars", shop,
        [](EdocInvoice& i) {
            i.currency = QStringLiteral("USD");
            i.rate = 32.4567;
        },
        "128", "128");
    // 1934.7204875 and 3.56625 less 2.5 %: the amounts with VAT are rounded first (1934.72 and
    // 3.57 − 0.09), and quantity × the stated net price still gives each line's base.
    add("quantities and prices with more decimals", numberedLines({{2.125, 910.4567, 1, 0}, {1.125, 3.17, 20, 2.5}}),
        [](EdocInvoice&) {}, "1938.2", "1938.2");
    // The VAT is 19.53, half of it withheld (9.765 → 9.77).
    add("withholding 5/10", shop, [](EdocInvoice& i) { i.withholding = QStringLiteral("50"); }, "128", "118.23");

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        pugi::xml_document doc;
        QStringList notices;
        double fatno = 0;
        // build() also hands back the notices and the stored key, the latter needed to compare the
        // books with the same expected payable.
        const pugi::xml_node inv = build(row.invoice, doc, &notices, &fatno);
        EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(at(inv, QStringLiteral("LegalMonetaryTotal/TaxInclusiveAmount")), QLatin1String(row.inclusive));
        EXPECT_EQ(at(inv, QStringLiteral("LegalMonetaryTotal/PayableAmount")), QLatin1String(row.payable));
        const bool foreign = !row.invoice.currency.isEmpty();
        EXPECT_EQ(edocs::Tutar_Noktali(
                      invoiceValue(fatno, foreign ? QStringLiteral("DVZ_GENTOP") : QStringLiteral("KPB_GENTOP")).toDouble()),
                  QLatin1String(row.payable));
    }
}

TEST(AmountInWords, AForeignPayableIsSaidInItsCurrency)
{
    // The cases cover both parts spoken, whole units with no cent part, a negative amount with its
    // sign word in front, and an amount below one unit with no unit part. 123405 hundredths are
    // 1234 units and 5 cents.
    const struct {
        qint64 hundredths;
        const char* code;
        const char* says;
    } cases[] = {
        {123405, "USD", "#BİNİKİYÜZOTUZDÖRT USD BEŞ CENT#"},
        {100000, "EUR", "#BİN EUR#"},
        {-1999, "USD", "#EKSİONDOKUZ USD DOKSANDOKUZ CENT#"},
        {10, "USD", "#ON CENT#"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edocs::amountInWordsIn(c.hundredths, QString::fromLatin1(c.code)), QString::fromUtf8(c.says));
}

// The note of a foreign payable under one unit says its cents alone, with no "USD" part.
TEST_F(DocumentFigures, APayableUnderOneUnitIsSaidInItsSmallUnitInTheNote)
{
    // 0.50 plus 20 % VAT is 0.60, hence sixty cents.
    EdocInvoice inv = invoice({{.name = QStringLiteral("Kalem"), .quantity = 1, .price = 0.5, .vat = 20}});
    inv.currency = QStringLiteral("USD");
    inv.rate = 34.5678;
    pugi::xml_document doc;
    const pugi::xml_node built = build(inv, doc);
    QStringList notes;
    // All notes are collected, so that a failure prints what the document said instead.
    for (pugi::xml_node n = built.first_child(); n; n = n.next_sibling())
        if (x::localName(n) == QLatin1String("Note"))
            notes << x::text(n);
    EXPECT_TRUE(notes.contains(QStringLiteral("YALNIZ : #ALTMIŞ CENT#"))) << notes.join(QLatin1Char('|')).toStdString();
}

// The arithmetic checker holds GİB's own commercial invoice sample to the totals identity it
// states, and finds the identity broken when the allowance total is not the discounts'.
TEST(UblArithmetic, GibsSampleHoldsTheTotalsIdentity)
{
    QFile file(peersFolder() + QStringLiteral("/ubl-tr/samples/TicariFaturaOrnegi.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray sample = file.readAll();
    // Keeps only the failures whose text names one of the three totals in the identity; whatever
    // else the checker reports about the sample does not count here.
    const auto identityFailures = [](const QByteArray& xml) {
        pugi::xml_document doc;
        x::loadBytes(doc, xml);
        QStringList found;
        // The checker is given the document's root element directly, since the sample is an
        // invoice without an envelope around it.
        for (const QString& f : testsupport::ublArithmeticFailures(doc.document_element()))
            if (f.contains(QStringLiteral("LineExtensionAmount")) || f.contains(QStringLiteral("AllowanceTotalAmount"))
                || f.contains(QStringLiteral("TaxExclusiveAmount")))
                found << f;
        return found;
    };
    EXPECT_TRUE(identityFailures(sample).isEmpty()) << identityFailures(sample).join(QLatin1Char('\n')).toStdString();
    QByteArray broken = sample;
    // The search text must match the sample byte for byte, including the space before the closing
    // tag.
    broken.replace("786.90 </cbc:AllowanceTotalAmount>", "0</cbc:AllowanceTotalAmount>");
    // A replace that finds nothing leaves the bytes as they were. This stops the test there,
    // instead of letting the next check fail for a misleading reason.
    ASSERT_NE(broken, sample);
    EXPECT_FALSE(identityFailures(broken).isEmpty());
}

TEST_F(DocumentFigures, WhatCannotBeWrittenRightIsRefusedInTurkishBeforeAnythingIsSent)
{
    // A plain line that is in order by itself, so each invoice below is refused for the one thing
    // changed in it.
    const std::vector<EdocLine> one = {{.name = QStringLiteral("Kalem"), .quantity = 1, .price = 10, .vat = 20}};
    EdocInvoice noNumber = invoice(one);
    noNumber.eId.clear();
    EdocInvoice symbol = invoice(one);
    symbol.currency = QStringLiteral("$");
    // A rate is given so that the currency code is the only thing left to object to.
    symbol.rate = 32;
    EdocInvoice noRate = invoice(one);
    noRate.currency = QStringLiteral("EUR");
    noRate.rate = 0;
    EdocInvoice sixTenths = invoice(one);
    sixTenths.withholding = QStringLiteral("6/10");
    // One kuruş (or two) at 20 % has no VAT at the kuruş: its subtotal would state TaxAmount 0 without
    // an exemption reason, which GİB's rules refuse; a line that is otherwise fine beside it does
    // not save it, three kuruş (VAT 0,006 → 0,01) go.
    EdocInvoice oneKurus = invoice({{.name = QStringLiteral("Kalem"), .quantity = 1, .price = 0.01, .vat = 20}});
    // 2 × 0.01 = 0.02, whose 20 % is 0.004 and rounds to 0.00. The expected message names that
    // 0.02 base, not the 10.00 of the line beside it.
    EdocInvoice twoKurusBeside = invoice({{.name = QStringLiteral("Kalem"), .quantity = 1, .price = 10, .vat = 10},
                                          {.name = QStringLiteral("Pul"), .quantity = 2, .price = 0.01, .vat = 20}});
    EdocInvoice threeKurus = invoice({{.name = QStringLiteral("Kalem"), .quantity = 3, .price = 0.01, .vat = 20}});

    const struct {
        const char* what;
        EdocInvoice invoice;
        // A fragment the message must contain; an empty one means the invoice must be accepted.
        const char* says;
    } cases[] = {
        {"no e-number", noNumber, "e-belge numarası (E_ID) boş"},
        {"a currency symbol that is no ISO code", symbol, "uluslararası para kodu"},
        {"a foreign invoice without its rate", noRate, "döviz kuru"},
        {"a withholding rate GİB has no general type for", sixTenths, "tevkifat türü"},
        {"one kuruş at 20 %", oneKurus, "KDV oranı %20 olan satırların KDV tutarı kuruşa yuvarlandığında 0,00 TRY"},
        {"two kuruş at 20 % beside a line at 10 %", twoKurusBeside, "(bu orandaki matrah 0,02 TRY)"},
        {"three kuruş at 20 %", threeKurus, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = refusal(c.invoice);
        // Acceptance needs its own branch, because contains() is true for an empty fragment
        // whatever the text. In the other branch an invoice that was wrongly accepted gives empty
        // text and so fails.
        if (*c.says == 0)
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        else
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
    }
}
