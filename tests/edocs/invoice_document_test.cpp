// The e-invoice builder over stored invoices: the official schema and GİB's business rules over
// every fixture invoice (one run of each tool), amounts against the stored totals, one golden
// envelope per case, the wrapper's removal rules, and the refusals.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>
#include <string_view>

#include "../support/external_tool.h"
#include "../support/ubl_arithmetic.h"
#include "edoc_fixture.h"
#include "edocs/ubl_texts.h"
#include "platform/xml_document.h"

using namespace kvtest;
namespace x = platform::xml;

namespace {

// Builds e-invoice envelopes from invoices stored in the fixture and checks each result from
// several sides. The flow starts in cases(), whose invoices are stored one at a time, built
// through EdocBuildTest::build() and parsed back, so the checks read the XML itself. Amounts, line
// notes and the golden file are checked per case inside the loop, which also saves a standalone
// copy of the invoice. Those copies collect in a temporary folder, and xmllint and Saxon read them
// in one run each after the loop. The creation time is a constant handed to the builder, since a
// moving clock could change the envelope text between runs.
const QDateTime kCreated(QDate(2026, 3, 2), QTime(7, 30, 0), Qt::UTC);

// The envelope and its parsed form travel together because invoice is a pugixml handle into doc:
// it owns nothing, and is usable only while doc lives.
struct Built {
    edocs::BuiltEnvelope envelope;
    pugi::xml_document doc;
    // A null node when the request has neither of the two shapes build() looks for, so test it
    // before use.
    pugi::xml_node invoice;
};

double amountOf(const pugi::xml_node& node)
{
    return x::text(node).toDouble();
}

// The descendants of `node` whose local names follow `path` ("TaxTotal/TaxAmount").
std::vector<pugi::xml_node> find(const pugi::xml_node& node, const QString& path)
{
    // Holds the nodes matched so far, beginning with the start node. A step swaps the set for the
    // matching direct children, so "InvoiceLine/Note" on an invoice with three lines of one note
    // each goes from 1 node to 3 lines to 3 notes. A match deeper than its step is not found, and
    // the result keeps document order.
    std::vector<pugi::xml_node> now{node};
    for (const QString& step : path.split(QLatin1Char('/'))) {
        std::vector<pugi::xml_node> next;
        for (const pugi::xml_node& n : now)
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element && x::localName(c) == step)
                    next.push_back(c);
        // Once a step matches nothing the set stays empty for the remaining steps, and the caller
        // gets an empty vector.
        now = std::move(next);
    }
    return now;
}

pugi::xml_node one(const pugi::xml_node& node, const QString& path)
{
    const std::vector<pugi::xml_node> found = find(node, path);
    // With several matches the first in document order wins. With none the null node tests false,
    // which build() relies on to try its second path.
    return found.empty() ? pugi::xml_node() : found.front();
}

class EdocBuildTest : public EdocTest {
protected:
    // Takes the key of an invoice already stored, and reads the company's settings along with it,
    // so both setCompany() and addInvoice() must come first.
    Built build(double fatno)
    {
        Built b;
        const edocs::EInvoiceRecords records = edocs::readEInvoiceRecords(company(), root(), fatno);
        // The template is picked from the company's records, so the name has to be worked out
        // after reading them. It also goes to buildEnvelope() beside the file's bytes.
        const QString name = edocs::templateFileName(records.company);
        QFile file(QStringLiteral(KALVEROS_EDOC_TEMPLATES "/") + name);
        // EXPECT and not ASSERT, because GoogleTest's fatal checks can stand only in functions
        // returning void, and this one returns the result.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        b.envelope = edocs::buildEnvelope(records, file.readAll(), name, kCreated);
        // Parses the finished bytes again, so the checks see what would be sent and not the
        // builder's inner state.
        x::loadBytes(b.doc, b.envelope.xml);
        b.invoice = one(b.doc.document_element(), QStringLiteral("Body/SendInvoice/invoices/InvoiceInfo/Invoice"));
        // The invoice sits under SendInvoice or under SaveAsDraft, depending on the request that
        // was built. When both lookups fail the node stays null, and the test stops on its
        // ASSERT_TRUE(b.invoice).
        if (!b.invoice)
            b.invoice = one(b.doc.document_element(), QStringLiteral("Body/SaveAsDraft/invoices/InvoiceInfo/Invoice"));
        return b;
    }

    double customer()
    {
        // Returns the key of the new account. The test calls this once and the business cases
        // share the account, while the two cases for a person give name and tax number on the
        // invoice itself.
        return addAccount({{"TICARIUNVANI", QStringLiteral("Deneme Ticaret Ltd. Şti.")},
                           {"WEB", "https://deneme.com.tr"},
                           {"ISTEL", "02161234567"},
                           {"FAX", "02161234568"},
                           {"MAIL", "muhasebe@deneme.com.tr"},
                           {"E_EMAIL", "urn:mail:defaultpk@deneme.com.tr"}});
    }
};

// One row of the table: the invoice to store plus the company settings it needs. The defaults let
// a row name just what differs, so {"vat_included", inv} means no order reference and the
// TICARIFATURA profile.
struct Case {
    // Also the file name of the golden envelope and of the standalone copy, so it must be unique
    // and fit for a file name. A repeated name would overwrite the earlier copy, and the report
    // count at the end would fall short.
    const char* name;
    EdocInvoice invoice;
    bool orderReference = false;
    QString profile = QStringLiteral("TICARIFATURA"); // the company's e-invoice profile
};

// The UBL document alone, as GİB's tools read it once the integrator signed it: the request carries
// the invoice as the service's own element with UBL content, so the copy is renamed into UBL's
// Invoice namespace, and a stand-in for the integrator's signature fills the extension content.
void standaloneInvoice(const pugi::xml_node& invoice, pugi::xml_document& alone)
{
    // A deep copy into another document, so renaming it and filling the slot leave the parsed
    // envelope as it was.
    pugi::xml_node copy = alone.append_copy(invoice);
    copy.set_name("Invoice");
    // The new name has no prefix, so this default namespace is what puts the element into UBL's
    // Invoice namespace.
    copy.prepend_attribute("xmlns") = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
    // Searches depth first and compares the end of the name, so the prefix the template uses for
    // the extension elements does not matter.
    pugi::xml_node slot = copy.find_node([](const pugi::xml_node& n) {
        return std::string_view(n.name()).ends_with("ExtensionContent");
    });
    ASSERT_TRUE(slot);
    ASSERT_FALSE(slot.first_child());
    // An element from a namespace of the test's own, declared on the element itself so that the
    // copy stays well formed alone.
    pugi::xml_node signature = slot.append_child("imza:Yer");
    signature.append_attribute("xmlns:imza") = "urn:kalveros:test:imza";
}

// What the invoice screen shows as the amount to pay, in the document's currency.
double screenPayable(const EdocInvoice& inv, double ownTotal, double foreignTotal)
{
    // An empty currency marks an invoice in the company's own currency. The USD and EUR cases are
    // therefore held against the foreign total, DVZ_GENTOP.
    return inv.currency.isEmpty() ? ownTotal : foreignTotal;
}

std::vector<Case> cases(double account)
{
    // Pads the case number with zeros to the twelve digits of the last group, so 7 ends in
    // 000000000007. Fixed ids keep the golden files repeatable, and a new case needs a number not
    // used yet.
    const auto uuid = [](int n) {
        return QStringLiteral("6F1C2A3B-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
    };
    std::vector<Case> all;
    {
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000001");
        inv.uuid = uuid(1);
        inv.account = account;
        inv.email = QStringLiteral("muhasebe@deneme.com.tr");
        inv.waybillNo = QStringLiteral("IRS2026000000011");
        inv.waybillDate = QDate(2026, 3, 1);
        inv.lines = {
            {.name = QStringLiteral("Çelik vida M8"),
             .quantity = 250,
             .price = 1.6,
             .vat = 20,
             .note = QStringLiteral("Kutu içinde")},
            {.name = QStringLiteral("Şerit metre 5 m"), .quantity = 3, .price = 149.9, .vat = 20, .discount = 12.5}};
        // The one case with the order reference switched on. Its first line is 250 × 1.6 = 400, a
        // unit price below two units against a large quantity, and it alone carries a note.
        all.push_back({"plain_sale", inv, true});
    }
    {
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000002");
        inv.uuid = uuid(2);
        inv.account = account;
        // Prices here contain the VAT: 1188 at 20 % is 1188 / 1.2 = 990 net, and 540 is 450 net,
        // before the discounts.
        inv.vatMode = QStringLiteral("Dahil");
        inv.footerPercent = 10;
        inv.lines = {
            {.name = QStringLiteral("Ütü masası"), .quantity = 1, .price = 1188, .vat = 20},
            {.name = QStringLiteral("Ekmek kızartma makinesi"), .quantity = 2, .price = 540, .vat = 20, .discount = 5}};
        all.push_back({"vat_included", inv});
    }
    {
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000003");
        inv.uuid = uuid(3);
        inv.account = account;
        // Four rates in one document, 20, 0, 1 and 10.5, so the tax has to be split by rate. The
        // zero-rated line is the one with an exemption code and reason.
        inv.lines = {{.name = QStringLiteral("Defter"), .quantity = 10, .price = 42.5, .vat = 20},
                     {.name = QStringLiteral("Gazete aboneliği"),
                      .quantity = 1,
                      .price = 300,
                      .vat = 0,
                      .unit = QStringLiteral("MON"),
                      .exemptionCode = QStringLiteral("351"),
                      .exemptionReason = QStringLiteral("KDV - İstisna Olmayan Diğer")},
                     {.name = QStringLiteral("Un 50 kg"),
                      .quantity = 2.125,
                      .price = 910,
                      .vat = 1,
                      .unit = QStringLiteral("KGM")},
                     {.name = QStringLiteral("Kitap"),
                      .quantity = 4,
                      .price = 85,
                      .vat = 10.5}}; // a fractional rate, stored "10,5"
        all.push_back({"several_rates", inv});
    }
    {
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000004");
        inv.uuid = uuid(4);
        inv.account = account;
        // The rate is a bare number here, while withholding_9_10 writes it as a fraction, so the
        // two cases cover both spellings of the stored text.
        inv.withholding = QStringLiteral("50");
        inv.lines = {{.name = QStringLiteral("Temizlik hizmeti"), .quantity = 1, .price = 12500, .vat = 20}};
        all.push_back({"withholding", inv});
    }
    {
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000005");
        inv.uuid = uuid(5);
        inv.account = account;
        inv.currency = QStringLiteral("USD");
        // 3 × 199.99 is 599.97 USD, or 19473.046… at this rate. The own-currency figure needs
        // rounding, while the payable is compared in USD.
        inv.rate = 32.4567;
        inv.lines = {{.name = QStringLiteral("Yazılım lisansı"), .quantity = 3, .price = 199.99, .vat = 20}};
        all.push_back({"foreign_currency", inv});
    }
    {
        EdocInvoice inv;
        inv.entryType = QStringLiteral("E - Arşiv İnt. Satışı");
        inv.eId = QStringLiteral("KLA2026000000006");
        inv.uuid = uuid(6);
        // No account is set: the buyer's name comes from the extra columns below, and the tax
        // number has eleven digits.
        inv.person = QStringLiteral("Şahıs");
        inv.taxNumber = QStringLiteral("12345678901");
        inv.email = QStringLiteral("ayse.yilmaz@ornek.com.tr");
        inv.extra = {{"ADI", QStringLiteral("Ayşe")},
                     {"SOYADI", QStringLiteral("Yılmaz")},
                     {"TICUNV", QStringLiteral("Ayşe Yılmaz")},
                     {"E_INTSATIS_WEBADRES", "https://magaza.deneme.com.tr"},
                     {"E_INTSATIS_ODEMEARACISI", QStringLiteral("Deneme Ödeme A.Ş.")},
                     {"E_INTSATIS_ODEMETIPI", "KREDIKARTI/BANKAKARTI"},
                     {"E_INTSATIS_ODEMETARIHI", QDate(2026, 3, 1)},
                     {"E_INTSATIS_KARGOTARIHI", QDate(2026, 3, 3)},
                     {"E_INTSATIS_KARGOVKN", "1111111111"},
                     {"E_INTSATIS_KARGOADI", QStringLiteral("Hızlı Kargo")}};
        inv.lines = {{.name = QStringLiteral("Kulaklık"), .quantity = 1, .price = 899.9, .vat = 20}};
        all.push_back({"earchive_internet_sale", inv});
    }
    {
        EdocInvoice inv;
        inv.type = QStringLiteral("IADE");
        inv.eId = QStringLiteral("KLV2026000000007");
        inv.uuid = uuid(7);
        inv.account = account;
        // Points back at the plain_sale invoice by its number. The line below returns one of the
        // three tape measures sold there, at the same price and discount.
        inv.evrakNo = QStringLiteral("KLV2026000000001");
        inv.date = QDate(2026, 3, 9);
        inv.lines = {
            {.name = QStringLiteral("Şerit metre 5 m"), .quantity = 1, .price = 149.9, .vat = 20, .discount = 12.5}};
        all.push_back({"return", inv});
    }
    {
        // Quantities and prices with three and four decimals, a footer discount over them.
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000008");
        inv.uuid = uuid(8);
        inv.account = account;
        inv.footerPercent = 7.5;
        // The raw products run past the kuruş: 2.125 × 91.3333 = 194.0832625 and 7 × 0.3333 =
        // 2.3331, so both line rounding and the footer discount come into play.
        inv.lines = {
            {.name = QStringLiteral("Pirinç 1 kg"), .quantity = 2.125, .price = 91.3333, .vat = 1, .unit = QStringLiteral("KGM")},
            {.name = QStringLiteral("Kablo"), .quantity = 1.333, .price = 12.4567, .vat = 20, .discount = 3.25, .unit = QStringLiteral("MTR")},
            {.name = QStringLiteral("Boya"), .quantity = 7, .price = 0.3333, .vat = 10}};
        all.push_back({"decimals", inv});
    }
    {
        // A hundred VAT-included lines over three rates: per-line rounding must still add up.
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000009");
        inv.uuid = uuid(9);
        inv.account = account;
        inv.vatMode = QStringLiteral("Dahil");
        static const double kRates[] = {1, 10, 20};
        // Quantity, rate and discount repeat with periods 7, 3 and 4, which mixes them widely but
        // repeatably. For i = 5 the quantity is 6 + 0.25 = 6.25, the price 3.17 + 6.85 = 10.02,
        // the rate 20 and the discount 0. Changing a formula changes the golden file.
        for (int i = 0; i < 100; ++i)
            inv.lines.push_back({.name = QStringLiteral("Ürün %1").arg(i + 1),
                                 .quantity = double(1 + i % 7) + (i % 3) * 0.125,
                                 .price = 3.17 + i * 1.37,
                                 .vat = kRates[i % 3],
                                 .discount = i % 4 == 0 ? 2.5 : 0});
        all.push_back({"hundred_lines", inv});
    }
    {
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000010");
        inv.uuid = uuid(10);
        inv.account = account;
        inv.withholding = QStringLiteral("9/10");
        inv.lines = {{.name = QStringLiteral("İşgücü temini"), .quantity = 1, .price = 20000, .vat = 20},
                     {.name = QStringLiteral("Yol gideri"), .quantity = 3, .price = 123.45, .vat = 20}};
        all.push_back({"withholding_9_10", inv});
    }
    {
        // A euro invoice with VAT-included prices and a line discount.
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000011");
        inv.uuid = uuid(11);
        inv.account = account;
        inv.currency = QStringLiteral("EUR");
        inv.rate = 35.123456;
        inv.vatMode = QStringLiteral("Dahil");
        inv.lines = {{.name = QStringLiteral("Danışmanlık"), .quantity = 2.5, .price = 119.9, .vat = 20, .discount = 10},
                     {.name = QStringLiteral("Kitap"), .quantity = 3, .price = 21.4, .vat = 10}};
        all.push_back({"foreign_eur", inv});
    }
    {
        // A person billed by e-invoice under the basic profile.
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000012");
        inv.uuid = uuid(12);
        inv.person = QStringLiteral("Şahıs");
        inv.taxNumber = QStringLiteral("12345678901");
        inv.extra = {{"ADI", QStringLiteral("Mehmet")},
                     {"SOYADI", QStringLiteral("Öztürk")},
                     {"TICUNV", QStringLiteral("Mehmet Öztürk")}};
        inv.lines = {{.name = QStringLiteral("Masa lambası"), .quantity = 2, .price = 349.95, .vat = 20, .discount = 15}};
        // The one row that replaces the default profile; the false before it is needed just to
        // reach that field.
        all.push_back({"person_basic", inv, false, QStringLiteral("TEMELFATURA")});
    }
    {
        // A surcharge on a line (a negative discount) and on the footer, beside a line discount:
        // the surcharges go out as charges.
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000013");
        inv.uuid = uuid(13);
        inv.account = account;
        inv.footerPercent = -2.5;
        inv.lines = {{.name = QStringLiteral("Acil montaj"), .quantity = 1, .price = 750, .vat = 20, .discount = -10},
                     {.name = QStringLiteral("Vida takımı"), .quantity = 12, .price = 4.37, .vat = 20, .discount = 7.5},
                     {.name = QStringLiteral("Kitapçık"), .quantity = 3, .price = 18.35, .vat = 10}};
        all.push_back({"surcharge", inv});
    }
    {
        // A company that keeps its amounts at four decimals: the document states its lines to the
        // kuruş, as GİB's rules take amounts (prices with VAT, a footer discount).
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000014");
        inv.uuid = uuid(14);
        inv.account = account;
        inv.decimals = 4;
        inv.vatMode = QStringLiteral("Dahil");
        inv.footerPercent = 2.5;
        // Four-decimal amounts that the kuruş cannot hold: 3 × 0.1234 = 0.3702 and 1250 × 0.0137 =
        // 17.125.
        inv.lines = {{.name = QStringLiteral("Somun M6"), .quantity = 3, .price = 0.1234, .vat = 20},
                     {.name = QStringLiteral("Pul"), .quantity = 1250, .price = 0.0137, .vat = 10, .discount = 3}};
        all.push_back({"four_decimals", inv});
    }
    {
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000015");
        inv.uuid = uuid(15);
        inv.account = account;
        inv.decimals = 4;
        inv.currency = QStringLiteral("USD");
        inv.rate = 34.5678;
        // 7 × 0.3125 = 2.1875 USD, so the finer books meet the document's rounding in a foreign
        // currency too.
        inv.lines = {{.name = QStringLiteral("Rulman"), .quantity = 7, .price = 0.3125, .vat = 20}};
        all.push_back({"four_decimals_usd", inv});
    }
    return all;
}

} // namespace

// Every fixture invoice: the Invoice validates against the official schema and breaks none of
// GİB's business rules (one run of each tool over all of them), its amounts agree with the stored
// totals to the cent, and the whole envelope equals the case's golden file.
TEST_F(EdocBuildTest, FixtureInvoicesPassTheSchemaTheBusinessRulesAndTheirGoldenFiles)
{
    const QString peers = peersFolder();
    // Checked before any work, so a machine without the package gets this message and not a tool's
    // error later.
    ASSERT_TRUE(QFileInfo::exists(peers + QStringLiteral("/ubl-tr/xsdrt/maindoc/UBL-Invoice-2.1.xsd")))
        << "the UBL-TR package is missing: " << peers.toStdString();

    const double account = customer();
    // The folder is deleted when this object goes out of scope, so it has to outlive both tool
    // runs.
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QDir(out.path()).mkpath(QStringLiteral("invoices"));
    // Kept apart from the invoices because Saxon is given whole folders: it reads one and writes
    // its reports into the other.
    QDir(out.path()).mkpath(QStringLiteral("svrl"));
    QStringList files;
    // Being set is enough, whatever the value. The golden files are then rewritten instead of
    // compared, while the other checks still run.
    const bool update = qEnvironmentVariableIsSet("KALVEROS_UPDATE_GOLDEN");

    for (const Case& c : cases(account)) {
        SCOPED_TRACE(c.name);
        // Both settings are written for each case, the defaults included, so that one case's
        // choice does not carry over to the next.
        setCompany({{"E_EK_BOOL_3", c.orderReference}, {"E_FATURA_PROFILI", c.profile}});
        const double fatno = addInvoice(c.invoice);
        Built b = build(fatno);
        ASSERT_TRUE(b.invoice);

        // Every figure adds up, and the amount to pay is the screen's to the kuruş: the notice of a
        // rounding difference is never needed.
        const QStringList arithmetic = testsupport::ublArithmeticFailures(b.invoice);
        EXPECT_TRUE(arithmetic.isEmpty()) << arithmetic.join(QLatin1Char('\n')).toStdString();
        // (A company keeping four decimals states its books finer than the document may: GİB takes
        // amounts to the kuruş, and the notice tells a payable that differs.)
        const double payable = amountOf(one(b.invoice, QStringLiteral("LegalMonetaryTotal/PayableAmount")));
        const double screen = screenPayable(c.invoice, invoiceValue(fatno, QStringLiteral("KPB_GENTOP")).toDouble(),
                                            invoiceValue(fatno, QStringLiteral("DVZ_GENTOP")).toDouble());
        if (c.invoice.decimals == 2) {
            // Compares the formatted amounts, since two doubles reached by different sums may
            // differ in their last bits.
            EXPECT_EQ(edocs::Tutar_Noktali(payable), edocs::Tutar_Noktali(screen));
            EXPECT_TRUE(b.envelope.notices.isEmpty()) << b.envelope.notices.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(int(find(b.invoice, QStringLiteral("InvoiceLine")).size()), int(c.invoice.lines.size()));
        // Each line carries its note, an empty note as an empty element.
        const std::vector<pugi::xml_node> notes = find(b.invoice, QStringLiteral("InvoiceLine/Note"));
        // Fatal, because the loop below indexes the invoice's lines by the position of the note.
        ASSERT_EQ(notes.size(), c.invoice.lines.size());
        for (std::size_t i = 0; i < notes.size(); ++i)
            EXPECT_EQ(x::text(notes[i]), c.invoice.lines[i].note) << "line " << i + 1;

        // The golden envelope.
        const QString golden =
            edocFixtures() + QStringLiteral("/golden/") + QLatin1String(c.name) + QStringLiteral(".xml");
        if (update) {
            QDir().mkpath(edocFixtures() + QStringLiteral("/golden"));
            QFile g(golden);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(b.envelope.xml);
        } else {
            QFile g(golden);
            ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << golden.toStdString();
            // The first line that differs, rather than two whole envelopes.
            const QStringList got = QString::fromUtf8(b.envelope.xml).split(QLatin1Char('\n'));
            const QStringList want = QString::fromUtf8(g.readAll()).split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i) {
                const QString a = i < got.size() ? got[i] : QStringLiteral("(yok)");
                const QString e = i < want.size() ? want[i] : QStringLiteral("(yok)");
                // The comparison keeps the white space that the message trims, so two lines that
                // print alike differ in their indentation or line end.
                if (a != e) {
                    ADD_FAILURE() << golden.toStdString() << ":" << i + 1 << "\n  built:  " << a.trimmed().toStdString()
                                  << "\n  golden: " << e.trimmed().toStdString();
                    break;
                }
            }
        }

        // The Invoice alone, for the outside tools.
        pugi::xml_document alone;
        standaloneInvoice(b.invoice, alone);
        const QString file = out.path() + QStringLiteral("/invoices/") + QLatin1String(c.name) + QStringLiteral(".xml");
        x::saveFile(alone, file);
        files << file;
    }

    const testsupport::ToolResult schema =
        testsupport::runTool(QStringLiteral("xmllint"),
                             QStringList{QStringLiteral("--noout"), QStringLiteral("--schema"),
                                         peers + QStringLiteral("/ubl-tr/xsdrt/maindoc/UBL-Invoice-2.1.xsd")}
                                 + files,
                             180000);
    // Not fatal, so the business rules are still checked when the schema check fails.
    EXPECT_TRUE(schema.ok()) << schema.describe(QStringLiteral("xmllint")).toStdString();

    // GİB's rules take the kind of document as a parameter ("earchive" for e-archive invoices, else
    // e-invoice); a stylesheet of ours over theirs sets it from each document's profile, so one
    // run checks every case.
    const QString stylesheet = out.path() + QStringLiteral("/kurallar.xsl");
    {
        QFile f(stylesheet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A declaration in the importing stylesheet takes precedence over the imported one, which
        // is how this "type" replaces GİB's own. The if/then/else needs XPath 2.0, hence version
        // 2.0 and Saxon. The import is given as a file URL, because href is a URI and not a plain
        // path.
        f.write(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="2.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="%1"/>
  <xsl:param name="type" select="if (/*/*[local-name() = 'ProfileID'] = 'EARSIVFATURA') then 'earchive' else 'efatura'"/>
</xsl:stylesheet>
)")
                    .arg(QUrl::fromLocalFile(peers + QStringLiteral("/ubl-tr/schematron/UBL-TR_Main_Schematron.xslt"))
                             .toString())
                    .toUtf8());
    }
    const testsupport::ToolResult rules = testsupport::runTool(
        QStringLiteral("java"),
        {QStringLiteral("-cp"), QStringLiteral("/usr/share/java/Saxon-HE.jar"),
         QStringLiteral("net.sf.saxon.Transform"), QStringLiteral("-s:") + out.path() + QStringLiteral("/invoices"),
         QStringLiteral("-xsl:") + stylesheet, QStringLiteral("-o:") + out.path() + QStringLiteral("/svrl")},
        300000);
    // Fatal, unlike the schema check: without a finished run there are no reports worth reading.
    ASSERT_TRUE(rules.ok()) << rules.describe(QStringLiteral("java (Saxon-HE)")).toStdString();
    int reports = 0;
    for (const QFileInfo& svrl : QDir(out.path() + QStringLiteral("/svrl")).entryInfoList(QDir::Files)) {
        ++reports;
        QFile f(svrl.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QStringList failures;
        // The lazy .*? ends each match at its own message, so two failed rules give two entries
        // and not one long one. The dot has to match line breaks because an assertion spans
        // several lines.
        static const QRegularExpression failed(
            QStringLiteral("<svrl:failed-assert[^>]*>.*?<svrl:text>(.*?)</svrl:text>"),
            QRegularExpression::DotMatchesEverythingOption);
        for (auto it = failed.globalMatch(text); it.hasNext();)
            failures << it.next().captured(1).simplified();
        EXPECT_TRUE(failures.isEmpty()) << svrl.fileName().toStdString() << ":\n"
                                        << failures.join(QLatin1Char('\n')).toStdString();
    }
    // A folder without reports would pass the loop above without a single check, so the number of
    // reports must equal the number of invoices written.
    EXPECT_EQ(reports, int(files.size()));
}
