// The wrapper's removal rules, the parties' person blocks, the refusals and the prepared file.

#include <QFile>

#include "edoc_fixture.h"
#include "edocs/integrator_service.h"
#include "edocs/ubl_texts.h"
#include "platform/xml_document.h"

using namespace kvtest;
namespace x = platform::xml;

namespace {

// Gives the tests a round trip: invoice() supplies a valid invoice to alter, addInvoice stores it,
// build() reads it back from the databases and makes the envelope, and wrapper() steps down to the
// part under test.
class EnvelopeRules : public EdocTest {
protected:
    // A complete invoice with one line, 2 pieces at 50, so 100 before 20 % VAT. Each test changes
    // only what it is about, which lets a refusal be traced to that change.
    EdocInvoice invoice()
    {
        EdocInvoice inv;
        inv.eId = QStringLiteral("KLV2026000000101");
        inv.uuid = QStringLiteral("1B2C3D4E-0000-4000-8000-000000000101");
        inv.lines = {{.name = QStringLiteral("Kalem"), .quantity = 2, .price = 50, .vat = 20}};
        return inv;
    }

    // Builds from the given template text, or from the sales template on disk when the text is
    // empty; an empty template therefore cannot be tried through this helper. A BuildError passes
    // on to the caller.
    edocs::BuiltEnvelope build(double fatno, const QByteArray& templateText = {})
    {
        const edocs::EInvoiceRecords records = edocs::readEInvoiceRecords(company(), root(), fatno);
        QByteArray text = templateText;
        if (text.isEmpty()) {
            QFile file(QStringLiteral(KALVEROS_EDOC_TEMPLATES "/efatura_sablonu.xml"));
            // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
            // must return an envelope.
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            text = file.readAll();
        }
        // A fixed UTC moment keeps the result independent of the clock. The file name is passed
        // along because the message about an unreadable template has to name it.
        return edocs::buildEnvelope(records, text, QStringLiteral("efatura_sablonu.xml"),
                                    QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC));
    }

    // The wrapper (InvoiceInfo) of a built envelope.
    static pugi::xml_node wrapper(pugi::xml_document& doc, const edocs::BuiltEnvelope& built)
    {
        // The caller owns doc and must keep it alive as long as it uses the returned node, since
        // pugixml nodes only point into their document.
        x::loadBytes(doc, built.xml);
        // Goes by position, counting from 0: the root's second child (the header is the first),
        // that one's first child, then the second, then the first. A template with another element
        // order would lead to the wrong node.
        return x::childAt(x::childAt(x::childAt(x::childAt(doc.document_element(), 1), 0), 1), 0);
    }

    // Lists the children in document order without their prefixes, so one comparison covers
    // presence, absence and order.
    static QStringList childNames(const pugi::xml_node& node)
    {
        QStringList names;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
            names << x::localName(c);
        return names;
    }
};

} // namespace

// The cases expect a Notification for an e-archive invoice with an e-mail, a TargetCustomer for an
// e-invoice whose e-mail has five characters but not four, InternetSalesInfo for the internet sale
// type, and ShipmentInfo only for a shipping date after 1 January 1910.
TEST_F(EnvelopeRules, WrapperKeepsOrRemovesTheCustomerInternetSaleShipmentAndNotification)
{
    // The account's address differs from every e-mail in the table, so the check of Alias below
    // shows which of the two was used.
    const double account = addAccount({{"TICARIUNVANI", "Alıcı"}, {"E_EMAIL", "urn:mail:alici@ornek.com"}});
    // The pairs around a limit differ in one value only: "abcd" and "abcde" for the e-mail, 1 and
    // 2 January 1910 for the shipping date.
    const struct {
        const char* entry;
        const char* email;
        QDate shipped;
        QStringList wrapperChildren;
        QStringList saleChildren; // of EArchiveInvoiceInfo/InternetSalesInfo; empty when no internet sale
        const char* mailTo;
    } cases[] = {
        {"E - Arşiv",
         "a@b.cd",
         {},
         {"Invoice", "EArchiveInvoiceInfo", "Scenario", "Notification", "CreateDateUtc"},
         {},
         "a@b.cd"},
        {"E - Arşiv", "", {}, {"Invoice", "EArchiveInvoiceInfo", "Scenario", "CreateDateUtc"}, {}, nullptr},
        {"E - Fatura", "abcd", {}, {"Invoice", "EArchiveInvoiceInfo", "Scenario", "CreateDateUtc"}, {}, nullptr},
        {"E - Fatura",
         "abcde",
         {},
         {"Invoice", "TargetCustomer", "EArchiveInvoiceInfo", "Scenario", "CreateDateUtc"},
         {},
         nullptr},
        {"E - Fatura İnt. Satışı",
         "",
         QDate(1910, 1, 1),
         {"Invoice", "EArchiveInvoiceInfo", "Scenario", "CreateDateUtc"},
         {"WebAddress", "PaymentMidierName", "PaymentType", "PaymentDate"},
         nullptr},
        {"E - Fatura İnt. Satışı",
         "",
         QDate(1910, 1, 2),
         {"Invoice", "EArchiveInvoiceInfo", "Scenario", "CreateDateUtc"},
         {"WebAddress", "PaymentMidierName", "PaymentType", "PaymentDate", "ShipmentInfo"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " / " + c.email);
        EdocInvoice inv = invoice();
        inv.entryType = QString::fromUtf8(c.entry);
        inv.email = QString::fromUtf8(c.email);
        inv.account = account;
        // Payment and carrier fields are given in every case, so a missing InternetSalesInfo comes
        // from the entry type and not from missing data. An empty shipping date is dropped by
        // addInvoice and stays NULL.
        inv.extra = {{"E_INTSATIS_ODEMETARIHI", QDate(2026, 3, 1)},
                     {"E_INTSATIS_KARGOTARIHI", c.shipped},
                     {"E_INTSATIS_KARGOVKN", "1111111111"},
                     {"E_INTSATIS_KARGOADI", "Kargo"}};
        pugi::xml_document doc;
        const pugi::xml_node info = wrapper(doc, build(addInvoice(inv)));
        EXPECT_EQ(childNames(info), c.wrapperChildren);
        const pugi::xml_node archive = x::childByLocalName(info, QStringLiteral("EArchiveInvoiceInfo"));
        EXPECT_EQ(x::attribute(archive, QStringLiteral("DeliveryType")), QStringLiteral("Electronic"));
        const pugi::xml_node sale = x::childByLocalName(archive, QStringLiteral("InternetSalesInfo"));
        // An absent element counts as an empty list, which is what the table holds for invoices
        // that are not internet sales.
        EXPECT_EQ(sale ? childNames(sale) : QStringList(), c.saleChildren);
        if (sale) {
            // Index 3 is PaymentDate in the expected order; a stored date is sent with midnight as
            // its time.
            EXPECT_EQ(x::text(x::childAt(sale, 3)), QStringLiteral("2026-03-01T00:00:00"));
            // Five children means the case with ShipmentInfo, which is then the last one, at index
            // 4.
            if (c.saleChildren.size() == 5) {
                const pugi::xml_node shipment = x::childAt(sale, 4);
                EXPECT_EQ(x::text(x::childAt(shipment, 0)), QStringLiteral("1910-01-02T00:00:00"));
                EXPECT_EQ(x::attribute(x::childAt(shipment, 1), QStringLiteral("SenderName")), QStringLiteral("Kargo"));
            }
        }
        if (const pugi::xml_node customer = x::childByLocalName(info, QStringLiteral("TargetCustomer"))) {
            // The alias is the account's e-invoice address; the decision was the invoice's e-mail.
            EXPECT_EQ(x::attribute(customer, QStringLiteral("Alias")), QStringLiteral("urn:mail:alici@ornek.com"));
            EXPECT_EQ(x::attribute(customer, QStringLiteral("VknTckn")), inv.taxNumber);
        }
        const pugi::xml_node notification = x::childByLocalName(info, QStringLiteral("Notification"));
        // mailTo is null where the table expects no Notification, so the recipient is compared
        // only when there is one.
        if (c.mailTo) {
            EXPECT_EQ(x::attribute(x::childAt(notification, 0), QStringLiteral("To")), QString::fromUtf8(c.mailTo));
        }
        EXPECT_EQ(x::text(x::childByLocalName(info, QStringLiteral("Scenario"))), QStringLiteral("Automated"));
    }
}

// Seller and buyer are judged separately: the company is stored as "Şahıs" and gets a Person block
// with TCKN, while the buyer's lower-case spelling does not match and leaves it with VKN and no
// Person.
TEST_F(EnvelopeRules, PersonBlocksFollowEachPartyAndAMissingAccountLeavesItsValuesEmpty)
{
    // Replaces the constructor's "Şirket" and its tax number; the address fields set there stay in
    // force.
    setCompany({{"SAHIS_FIRMA", "Şahıs"}, {"E_ADI", "Mehmet"}, {"E_SOYADI", "Öztürk"}, {"E_VERGINO", "12345678901"}});
    EdocInvoice inv = invoice();
    inv.person = QStringLiteral("şahıs"); // another letter case: not a person
    inv.email = QStringLiteral("alici@ornek.com");
    inv.account = 999; // no such account
    pugi::xml_document doc;
    const pugi::xml_node info = wrapper(doc, build(addInvoice(inv)));
    const pugi::xml_node invoiceElement = x::childAt(info, 0);

    const pugi::xml_node seller =
        x::childAt(x::childNamed(invoiceElement, QStringLiteral("AccountingSupplierParty")), 0);
    const pugi::xml_node sellerId = x::childAt(x::childAt(seller, 0), 0);
    EXPECT_EQ(x::attribute(sellerId, QStringLiteral("schemeID")), QStringLiteral("TCKN"));
    const pugi::xml_node person = x::childByLocalName(seller, QStringLiteral("Person"));
    // The name checks below read this node's children, so a missing block ends the test here.
    ASSERT_TRUE(person);
    EXPECT_EQ(x::text(x::childAt(person, 0)), QStringLiteral("Mehmet"));
    EXPECT_EQ(x::text(x::childAt(person, 1)), QStringLiteral("Öztürk"));

    const pugi::xml_node buyer =
        x::childAt(x::childNamed(invoiceElement, QStringLiteral("AccountingCustomerParty")), 0);
    EXPECT_FALSE(x::childByLocalName(buyer, QStringLiteral("Person")));
    EXPECT_EQ(x::attribute(x::childAt(x::childByLocalName(buyer, QStringLiteral("PartyIdentification")), 0),
                           QStringLiteral("schemeID")),
              QStringLiteral("VKN"));
    // The account's values are empty: their elements are left out, never written empty.
    EXPECT_FALSE(x::childByLocalName(buyer, QStringLiteral("WebsiteURI")));
    EXPECT_FALSE(x::childByLocalName(buyer, QStringLiteral("Contact")));
    // The invoice has an e-mail of its own, yet the alias is looked up in the account, and account
    // 999 does not exist.
    EXPECT_EQ(x::attribute(x::childByLocalName(info, QStringLiteral("TargetCustomer")), QStringLiteral("Alias")),
              QString());
}

// Each refusal must name its cause, so the tests look for the field, the element or the file name
// in the message instead of only expecting an exception.
TEST_F(EnvelopeRules, RefusesAnEmptyInvoiceDateOrPaymentDateAndATemplateWithoutItsNotes)
{
    EdocInvoice noDate = invoice();
    // addInvoice drops an invalid date, so FAT_TAR stays NULL in the stored header.
    noDate.date = QDate();
    const double a = addInvoice(noDate);
    EdocInvoice noPayment = invoice();
    // An internet sale needs a payment date, and no E_INTSATIS_ODEMETARIHI is stored for this one.
    noPayment.entryType = QStringLiteral("E - Arşiv İnt. Satışı");
    const double b = addInvoice(noPayment);
    // The valid invoice is used for all the template variants, so a refusal there can only come
    // from the template. The call with the unchanged template further down confirms that it
    // builds.
    const double c = addInvoice(invoice());

    // Returns the message of a BuildError, or an empty text when the envelope was built. An
    // exception of another type is not caught and fails the test.
    const auto refusal = [&](double fatno, const QByteArray& text = {}) {
        try {
            build(fatno, text);
        } catch (const edocs::BuildError& e) {
            return e.message();
        }
        return QString();
    };
    const QString date = refusal(a);
    EXPECT_TRUE(date.contains(QStringLiteral("Fatura Tarihi"))) << date.toStdString();
    const QString payment = refusal(b);
    EXPECT_TRUE(payment.contains(QStringLiteral("Ödeme Tarihi"))) << payment.toStdString();

    QFile file(QStringLiteral(KALVEROS_EDOC_TEMPLATES "/efatura_sablonu.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray full = file.readAll();
    QByteArray noNotes = full;
    // replace() removes every match, so all the empty notes go at once.
    noNotes.replace("<Note xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\"/>\n", "");
    // Had the searched text not matched the template exactly, nothing would have been removed and
    // the next check would run on the full template.
    ASSERT_NE(noNotes, full);
    const QString notes = refusal(c, noNotes);
    EXPECT_TRUE(notes.contains(QStringLiteral("Note"))) << notes.toStdString();
    QByteArray fiveNotes = full;
    // Cuts out the first note together with its line break. If it starts at 100 and the line ends
    // at 190, the length is 190 + 1 - 100 = 91 bytes. One note fewer must be refused just like
    // none.
    fiveNotes.replace(fiveNotes.indexOf("<Note "),
                      fiveNotes.indexOf("\n", fiveNotes.indexOf("<Note ")) + 1 - fiveNotes.indexOf("<Note "), "");
    EXPECT_TRUE(refusal(c, fiveNotes).contains(QStringLiteral("Note")));
    // This text is not well-formed XML, so the message has to point to the template file.
    EXPECT_TRUE(refusal(c, "<bozuk").contains(QStringLiteral("efatura_sablonu.xml")));
    EXPECT_TRUE(refusal(c).isEmpty());

    // An invoice without a time sends no issue time (an empty one is not a time).
    EdocInvoice noTime = invoice();
    // addInvoice drops the invalid time, which leaves FAT_SAAT NULL.
    noTime.time = QTime();
    const QString text = QString::fromUtf8(build(addInvoice(noTime)).xml);
    EXPECT_FALSE(text.contains(QStringLiteral("IssueTime"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1899")));
}

// Covers two ways to treat missing data: an incomplete waybill is left out and the invoice is
// still built, whereas a missing number or missing lines stop it.
TEST_F(EnvelopeRules, HeaderRefusesAnInvoiceWithoutNumberDropsAWaybillWithoutDateAndRefusesAnInvoiceWithoutLines)
{
    EdocInvoice inv = invoice();
    inv.waybillNo = QStringLiteral("IRS2026000000099"); // a number without its date
    const QString text = QString::fromUtf8(build(addInvoice(inv)).xml);
    EXPECT_TRUE(text.contains(QStringLiteral(">KLV2026000000101</ID>"))) << text.toStdString();
    // This is the number in the template; finding it would mean that the invoice's own number had
    // not replaced it.
    EXPECT_FALSE(text.contains(QStringLiteral("KLV2020000000001")));
    EXPECT_FALSE(text.contains(QStringLiteral("DespatchDocumentReference")));
    EXPECT_FALSE(text.contains(QStringLiteral("IRS2026000000099")));
    EXPECT_FALSE(text.contains(QStringLiteral("OrderReference"))); // the company's switch is off

    // Never sent under the template's sample number.
    EdocInvoice unnumbered = invoice();
    // eId fills both FAT_NO and E_ID, so clearing it leaves the two columns NULL.
    unnumbered.eId.clear();
    EXPECT_THROW(build(addInvoice(unnumbered)), edocs::BuildError);

    EdocInvoice empty = invoice();
    // Only the header is stored, and its totals come from a footer computed over no lines.
    empty.lines.clear();
    try {
        build(addInvoice(empty));
        // Without this a successful build would go unnoticed, since the check on the message sits
        // in the catch block. EXPECT_THROW would not give access to the message.
        ADD_FAILURE() << "an invoice without lines was built";
    } catch (const edocs::BuildError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("satır"))) << e.message().toStdString();
    }
}

// The codes run 351, 350, 351. The conflict is reported once, not per differing line, and 351 is
// sent as the first in line order although 350 is the smaller.
TEST_F(EnvelopeRules, ZeroRateLinesWithDifferentCodesAreToldAboutAndTheFirstCodeIsSent)
{
    EdocInvoice inv = invoice();
    inv.lines = {{.name = QStringLiteral("A"),
                  .price = 10,
                  .vat = 0,
                  .exemptionCode = QStringLiteral("351"),
                  .exemptionReason = QStringLiteral("Birinci")},
                 {.name = QStringLiteral("B"),
                  .price = 10,
                  .vat = 0,
                  .exemptionCode = QStringLiteral("350"),
                  .exemptionReason = QStringLiteral("İkinci")},
                 {.name = QStringLiteral("C"),
                  .price = 10,
                  .vat = 0,
                  .exemptionCode = QStringLiteral("351"),
                  .exemptionReason = QStringLiteral("Birinci")}};
    const edocs::BuiltEnvelope built = build(addInvoice(inv));
    EXPECT_EQ(built.notices, QStringList{edocs::conflictingExemptionNotice()});
    // The document's tax total (its tax scheme unprefixed, as the template has it) carries the first code.
    const QString text = QString::fromUtf8(built.xml).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("<cbc:TaxExemptionReasonCode>351</cbc:TaxExemptionReasonCode> "
                                             "<cbc:TaxExemptionReason>Birinci</cbc:TaxExemptionReason> <TaxScheme>")))
        << text.toStdString();

    // A zero-rate line with no code at all is refused, unlike the conflict above, which only gives
    // a notice.
    EdocInvoice uncoded = invoice();
    uncoded.lines = {{.name = QStringLiteral("Kodsuz"), .price = 10, .vat = 0}};
    EXPECT_THROW(build(addInvoice(uncoded)), edocs::BuildError);
}

// Goes through prepareEnvelope instead of build(): it is given the program's folders rather than a
// template text, and it writes the result to disk.
TEST_F(EnvelopeRules, PreparedFileIsWrittenFromTheDraftTemplateWhenTheCompanySavesDrafts)
{
    // The constructor sets this switch to false, so it has to be turned on before the envelope is
    // prepared.
    setCompany({{"E_EK_BOOL_4", true}});
    const double fatno = addInvoice(invoice());
    const edocs::PreparedEnvelope p = edocs::prepareEnvelope(program.folders(), company(), root(), fatno);
    EXPECT_EQ(p.path, program.programFolder() + QStringLiteral("/e_islemler/02_HAZIRLANAN/eFatura/efatura_hazir.xml"));
    EXPECT_EQ(p.soapAction, QStringLiteral("SaveAsDraft"));
    QFile file(p.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The file is decoded as UTF-8 and must equal the returned text, so a wrong encoding of the
    // Turkish letters would show up here.
    EXPECT_EQ(text, p.text);
    EXPECT_TRUE(text.contains(QStringLiteral("<tem:SaveAsDraft>")));
    EXPECT_TRUE(text.contains(QStringLiteral(R"(<tem:userInfo Username="Tarvolen" Password="Tarvolen" />)")));
    EXPECT_TRUE(text.contains(QStringLiteral(">KLV2026000000101</ID>")));
}

// An empty note keeps its element, so each note stays at its own position: with only the first and
// third set, the third still arrives at index 2. The sixth begins with "YALNIZ : " in both cases.
TEST_F(EnvelopeRules, TheSixNotesStayAlsoEmptyAndTheHeaderCarriesTheSoftwareIdentifierSlot)
{
    const struct {
        const char* what;
        QVariantMap notes;
        QStringList sent; // the six notes' texts ("YALNIZ : …" checked by its start)
    } cases[] = {
        {"no notes",
         {{QStringLiteral("E_NOTU_1"), QString()},
          {QStringLiteral("E_NOTU_2"), QString()},
          {QStringLiteral("E_NOTU_3"), QString()},
          {QStringLiteral("E_NOTU_4"), QString()}},
         {QString(), QString(), QString(), QString(), QString(), QStringLiteral("YALNIZ : ")}},
        {"the first and the third",
         {{QStringLiteral("E_NOTU_1"), QStringLiteral("Birinci")},
          {QStringLiteral("E_NOTU_2"), QString()},
          {QStringLiteral("E_NOTU_3"), QStringLiteral("Üçüncü")},
          {QStringLiteral("E_NOTU_4"), QString()}},
         {QStringLiteral("Birinci"), QString(), QStringLiteral("Üçüncü"), QString(), QString(),
          QStringLiteral("YALNIZ : ")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EdocInvoice inv = invoice();
        // Replaces the default first note of the fixture. The empty texts are dropped on storing,
        // so those columns are NULL.
        inv.extra = c.notes;
        const edocs::BuiltEnvelope built = build(addInvoice(inv));
        pugi::xml_document doc;
        // wrapper() also loads the envelope into doc, which the header checks further down rely
        // on.
        const pugi::xml_node invoiceNode = x::childByLocalName(wrapper(doc, built), QStringLiteral("Invoice"));
        QStringList notes;
        // Visits only the direct children of the invoice, so notes nested inside its lines would
        // not be counted.
        for (pugi::xml_node n = invoiceNode.first_child(); n; n = n.next_sibling())
            if (x::localName(n) == QLatin1String("Note"))
                notes << x::text(n);
        // The checks below index up to notes[5], so the count has to be certain first.
        ASSERT_EQ(notes.size(), 6);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(notes[i], c.sent[i]) << i;
        EXPECT_TRUE(notes[5].startsWith(c.sent[5]));
        // The header's empty slot, filled only by a live send.
        const pugi::xml_node header = x::childAt(doc.document_element(), 0);
        const pugi::xml_node slot = x::childByLocalName(header, QStringLiteral("SoftwareDefinitionId"));
        ASSERT_TRUE(slot);
        EXPECT_EQ(x::namespaceOf(slot), QStringLiteral("IntegrationClient"));
        EXPECT_TRUE(x::text(slot).isEmpty());
        pugi::xml_document live;
        // Works on the bytes of the built envelope and returns new ones, so the empty slot and the
        // filled one can be compared from a single build.
        x::loadBytes(live, edocs::withLiveCredentials(built.xml, {QStringLiteral("kullanici"), QStringLiteral("s")}));
        EXPECT_EQ(x::text(x::childByLocalName(x::childAt(live.document_element(), 0),
                                              QStringLiteral("SoftwareDefinitionId"))),
                  QString::fromLatin1(edocs::kSoftwareIdentifier));
    }
}
