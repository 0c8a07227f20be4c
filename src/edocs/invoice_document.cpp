/*
 * Turns a stored invoice into a filled UBL-TR envelope ready to post. prepareEnvelope() reads the
 * invoice, its lines, the active workplace, the account and a possibly returned invoice from two
 * databases, then hands them with the template's bytes to a Builder and saves the result. The
 * Builder first refuses what cannot be sent, then works out the amounts, and after that changes
 * the parsed template in place, finding elements partly by name and partly by position, so empty
 * elements may be removed only at the end. Problems that stop the build are thrown as BuildError;
 * differences the user should merely know of travel along as notices.
 */
#include "edocs/invoice_document.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cmath>

#include "db/database.h"
#include "db/field.h"
#include "db/query.h"
#include "edocs/field_names.h"
#include "edocs/invoice_amounts.h"
#include "edocs/send_checks.h"
#include "edocs/ubl_texts.h"
#include "platform/xml_document.h"

namespace edocs {

namespace x = platform::xml;

namespace {

const QString kCac = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2");
const QString kCbc = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2");

QString field(const char* name)
{
    // Latin-1 is enough for the column and element names used here, which are plain ASCII; a name
    // with a Turkish letter in a UTF-8 source would come out wrong.
    return QString::fromLatin1(name);
}

// ---- reading ------------------------------------------------------------------------------------

std::vector<Record> readRows(const db::Database& database, const QString& sql, const QVariantList& values)
{
    // The values are bound in the order of the question marks in the SQL, so a caller's list must
    // follow that order.
    db::Query q(database, sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.open();
    std::vector<Record> rows;
    for (q.first(); !q.eof(); q.next()) {
        QVariantMap map;
        for (int i = 0; i < q.fieldCount(); ++i) {
            const db::Field& f = q.field(i);
            // A NULL column is left out of the map, so the Record accessors treat it like a column
            // that was not selected: empty text, 0, false or an invalid date.
            if (!f.isNull())
                map.insert(f.name(), f.value());
        }
        rows.emplace_back(std::move(map));
    }
    q.close();
    return rows;
}

// ---- building -----------------------------------------------------------------------------------

class Builder {
public:
    // The records are held by reference and must outlive the Builder. The currency set here is the
    // company's own; build() replaces it with the document's currency before the first amount is
    // written.
    Builder(const EInvoiceRecords& records, const QString& templateName)
        : r_(records), inv_(records.invoice), company_(records.company), templateName_(templateName)
    {
        currency_ = documentCurrencyCode(records.ownSymbol);
    }

    BuiltEnvelope build(const QByteArray& templateText, const QDateTime& createdUtc);

private:
    // Refusals before anything is written: what GİB's rules or the document's meaning need.
    void check() const;

    pugi::xml_node at(const pugi::xml_node& node, int index) const { return x::childAt(node, index); }
    // `Dugum_Sec`: the first child of the invoice element named exactly `name`; a block the build
    // must find stops it.
    pugi::xml_node block(const char* name) const
    {
        pugi::xml_node n = x::childNamed(invoice_, field(name));
        if (!n)
            throw BuildError(
                QStringLiteral("E-fatura şablonunda (%1) %2 elemanı bulunamadı.").arg(templateName_, field(name)));
        return n;
    }
    // `Dugum_Deger_Yaz`: writes the text of the first child named `name`; nothing when missing.
    void write(const char* name, const QString& value)
    {
        if (pugi::xml_node n = x::childNamed(invoice_, field(name)))
            x::setText(n, value);
    }
    // An amount in kuruş, its currency as the element's first attribute.
    void amount(pugi::xml_node element, qint64 kurus)
    {
        x::setText(element, kurusText(kurus));
        x::setAttributeAt(element, 0, currency_);
    }
    static pugi::xml_node leaf(pugi::xml_node parent, const char* name, const QString& text = {})
    {
        return x::appendElement(parent, kCbc, field(name), text);
    }
    static pugi::xml_node aggregate(pugi::xml_node parent, const char* name)
    {
        return x::appendElement(parent, kCac, field(name));
    }
    pugi::xml_node money(pugi::xml_node parent, const char* name, qint64 kurus)
    {
        // The element is new and has no attributes yet, so the currency goes in by name. amount()
        // is for elements of the template, where the currency already has its place as first
        // attribute.
        pugi::xml_node e = leaf(parent, name, kurusText(kurus));
        x::setAttribute(e, QStringLiteral("currencyID"), currency_);
        return e;
    }
    static void remove(pugi::xml_node node) { node.parent().remove_child(node); }

    void header();
    void notes();
    void references();
    void signature();
    void address(pugi::xml_node address, const Record& source);
    void parties();
    void taxTotal();
    void withholding();
    void monetaryTotal();
    void exchangeRate();
    void dropEmptyElements();
    void payableNotice();
    // The payable in words: the invoice's own text in the company's currency, the payable in the
    // document's currency for a foreign one.
    QString payableInWords() const
    {
        return a_.foreign ? amountInWordsIn(a_.payable, a_.currency) : inv_.text("YAZIYLA_GENTOP");
    }
    void wrapper(const QDateTime& createdUtc);
    void lines();
    void line(const Record& line, const LineAmounts& amounts, int number);

    QString profile() const
    {
        // The entry type and the two profile settings of the company choose the profile. The
        // return rule touches just the commercial profile: a return under EARSIVFATURA keeps it.
        // wrapper() asks here too, so the invoice and the data around it agree on the profile.
        const QString p = ProfilID_Dondur(inv_.text("GIRIS_TURU"), company_.text("E_FATURA_PROFILI"),
                                          company_.text("E_ARSIV_PROFILI"));
        // GİB takes a return only as a basic invoice: a commercial-invoice company sends it so.
        if (isReturn() && p == QLatin1String("TICARIFATURA"))
            return QStringLiteral("TEMELFATURA");
        return p;
    }
    QString typeCode() const
    {
        // An empty type counts as SATIS before the withholding rule is applied, so an untyped
        // invoice with withheld VAT becomes TEVKIFAT. A type other than SATIS is kept as stored,
        // also with withholding: IADE stays IADE and is still seen as a return by isReturn().
        QString type = inv_.text("E_TIPI");
        if (type.isEmpty())
            type = QStringLiteral("SATIS");
        // An invoice whose VAT is partly withheld is sent as a withholding invoice (GİB takes the
        // withheld part only on that type).
        if (withholdingOn() && type == QLatin1String("SATIS"))
            type = QStringLiteral("TEVKIFAT");
        return type;
    }
    // The same condition by which computeDocumentAmounts() sets `withheld`. The two must change
    // together, or the type code would say TEVKIFAT without a withholding block, or the reverse.
    bool withholdingOn() const { return inv_.flag(fields::kWithholding) && inv_.number(fields::kWithheld) != 0.0; }
    bool isReturn() const
    {
        const QString t = typeCode();
        return t == QLatin1String("IADE") || t == QLatin1String("TEVKIFATIADE");
    }

    const EInvoiceRecords& r_;
    const Record& inv_;
    const Record& company_;
    QString templateName_;
    QString currency_;
    pugi::xml_document doc_;
    // A handle into doc_, set by build() once the template is loaded. It owns nothing and is good
    // only as long as doc_ is not loaded again; the helpers that search the invoice need it set.
    pugi::xml_node invoice_;
    QStringList notices_;
    DocumentAmounts a_;
};

void Builder::check() const
{
    // The checks run from the seller to the lines and stop at the first that fails, so the user is
    // told one problem at a time. They come before the amounts and the template, and later steps
    // rely on them instead of testing again.
    if (const std::optional<QString> refused = sellerRefusal(company_.text("E_VERGINO")))
        throw BuildError(*refused);
    if (!inv_.date("FAT_TAR").isValid())
        throw BuildError(QStringLiteral("Fatura Tarihi (FAT_TAR) boş: e-belge oluşturulamadı. Lütfen faturanın "
                                        "tarihini giriniz."));
    // wrapper() writes the payment date of an internet sale without a test of its own, so it has
    // to be valid here. The shipping date is optional and is tested there.
    if (isInternetSale(inv_.text("GIRIS_TURU")) && !inv_.date("E_INTSATIS_ODEMETARIHI").isValid())
        throw BuildError(QStringLiteral("İnternet satışının Ödeme Tarihi (E_INTSATIS_ODEMETARIHI) boş: e-belge "
                                        "oluşturulamadı. Lütfen ödeme tarihini giriniz."));
    // The e-document number is the invoice's own: an invoice without one is never sent under the
    // template's sample number.
    if (inv_.text("E_ID").trimmed().isEmpty())
        throw BuildError(QStringLiteral("Faturanın e-belge numarası (E_ID) boş: e-belge oluşturulamadı. Lütfen "
                                        "faturaya e-belge numarasını veriniz."));
    if (r_.lines.empty())
        throw BuildError(QStringLiteral("Faturada satır yok: satırı olmayan e-belge gönderilemez."));
    // Counted from 1, as lines() numbers the lines of the document, so the message names the line
    // the user sees. Both code and reason are required: an empty one would be written as an empty
    // element and then removed by dropEmptyElements(). A NULL rate reads as 0 and falls under this
    // rule too.
    int n = 0;
    for (const Record& l : r_.lines) {
        ++n;
        if (l.number("KDV_YUZDE") == 0.0 && (l.text("E_VERGI_KODU").isEmpty() || l.text("E_VERGI_ACIKLAMA").isEmpty()))
            throw BuildError(QStringLiteral("%1. satırın KDV oranı %0: vergi istisna kodu ve açıklaması "
                                            "(E_VERGI_KODU, E_VERGI_ACIKLAMA) girilmeden e-belge oluşturulamaz.")
                                 .arg(n));
    }
    // references() dereferences returnedInvoice for a return without testing it; this block is
    // what guarantees that it is there and has a date.
    if (isReturn()) {
        if (inv_.text("EVRAK_NO").isEmpty())
            throw BuildError(QStringLiteral("İade faturasında iade edilen faturanın e-belge numarası (Evrak No, "
                                            "EVRAK_NO) boş: e-belge oluşturulamadı."));
        if (!r_.returnedInvoice || !r_.returnedInvoice->date("FAT_TAR").isValid())
            throw BuildError(QStringLiteral("İade edilen fatura (e-belge numarası %1) bulunamadı: e-belge "
                                            "oluşturulamadı.")
                                 .arg(inv_.text("EVRAK_NO")));
    }
}

BuiltEnvelope Builder::build(const QByteArray& templateText, const QDateTime& createdUtc)
{
    check();
    // The amounts need checked records, and everything below needs the amounts: the currency, the
    // notice and each total come from a_. A currency, rate or withholding that cannot be written
    // therefore stops the build before the template is even parsed.
    a_ = computeDocumentAmounts(r_, documentCurrencyCode(r_.ownSymbol));
    if (const std::optional<QString> refused = amountsRefusal(a_))
        throw BuildError(*refused);
    // From here on amount() and money() stamp the document's currency. An invoice priced in USD by
    // a company that keeps TRY gets currencyID USD on its totals, lines and prices alike.
    currency_ = a_.currency;
    payableNotice();
    try {
        x::loadBytes(doc_, templateText, templateName_);
        // Credentials: the root's second child is the body, its first the operation, whose first is
        // the user information and whose second holds the wrapper with the invoice first in it.
        const pugi::xml_node operation = at(at(doc_.document_element(), 1), 0);
        pugi::xml_node user = at(operation, 0);
        // The envelope is prepared with the test account's constants, whatever the company's own
        // account is; no credential of the company is read here. withLiveCredentials() is the
        // declared place where a live send exchanges them.
        x::setAttribute(user, QStringLiteral("Username"), QString::fromLatin1(kTestAccountUser));
        x::setAttribute(user, QStringLiteral("Password"), QString::fromLatin1(kTestAccountPassword));
        invoice_ = at(at(at(operation, 1), 0), 0);
        if (x::localName(invoice_) != QLatin1String("Invoice"))
            throw BuildError(QStringLiteral("E-fatura şablonunda (%1) Invoice elemanı beklenen yerde değil (%2).")
                                 .arg(templateName_, x::pathOf(invoice_)));

        // Most steps may trade places, but two may not. The element clean-up has to come last,
        // because the steps before it address children by index and a removed empty element would
        // shift them. invoice_ has to be found before any of them.
        header();
        notes();
        write("DocumentCurrencyCode", a_.currency);
        write("PricingCurrencyCode", a_.currency);
        write("LineCountNumeric", QString::number(r_.lines.size()));
        references();
        signature();
        parties();
        exchangeRate();
        taxTotal();
        withholding();
        monetaryTotal();
        wrapper(createdUtc);
        lines();
        dropEmptyElements();
    } catch (const x::XmlError& e) {
        throw BuildError(QStringLiteral("E-fatura şablonu (%1) kullanılamadı: %2").arg(templateName_, e.message()));
    }
    // The flag that templateFileName() reads as well, so a draft template goes with SaveAsDraft
    // and the normal one with SendInvoice.
    const bool draft = company_.flag("E_EK_BOOL_4");
    return {x::toBytes(doc_), draft ? QStringLiteral("SaveAsDraft") : QStringLiteral("SendInvoice"), notices_};
}

void Builder::payableNotice()
{
    // The invoice's totals come from the same kuruş arithmetic as the document, so its total is
    // the document's payable (in the document's currency). The notice stays as a guard for an
    // invoice whose stored total was computed otherwise (saved by an older version, changed by hand).
    const double screen = a_.foreign ? inv_.number("DVZ_GENTOP") : inv_.number("KPB_GENTOP");
    // Both sides are compared in whole kuruş. A stored total of 118.004 becomes 11800 and matches
    // a payable of 11800, while 118.01 becomes 11801 and gives the notice. The build goes on
    // either way, and the document keeps its own payable.
    if (toKurus(screen) != a_.payable)
        notices_ << payableDifferenceNotice(kurusText(a_.payable), Tutar_Noktali(screen), a_.currency);
}

void Builder::header()
{
    write("ProfileID", profile());
    if (!inv_.text("E_ID").isEmpty())
        write("ID", inv_.text("E_ID"));
    write("CopyIndicator", QStringLiteral("false"));
    write("UUID", inv_.text("E_UUID"));
    write("IssueDate", dateText(inv_.date("FAT_TAR")));
    // The issue time is optional in UBL but must be a time when present: an invoice without one
    // sends none rather than an empty element.
    if (inv_.time("FAT_SAAT").isValid())
        write("IssueTime", timeText(inv_.time("FAT_SAAT")));
    else if (pugi::xml_node time = x::childNamed(invoice_, QStringLiteral("IssueTime")))
        remove(time);
    write("InvoiceTypeCode", typeCode());
}

void Builder::notes()
{
    // Six notes in a row: the first found by name, the five after it by position. A template whose
    // six are not all there is refused rather than written over other elements.
    const pugi::xml_node first = x::childNamed(invoice_, QStringLiteral("Note"));
    if (!first)
        throw BuildError(
            QStringLiteral("E-fatura şablonunda (%1) Note elemanı bulunamadı: notlar yazılamaz.").arg(templateName_));
    const QStringList values = {inv_.text("E_NOTU_1"),
                                inv_.text("E_NOTU_2"),
                                inv_.text("E_NOTU_3"),
                                inv_.text("E_NOTU_4"),
                                QString(),
                                QStringLiteral("YALNIZ : ") + payableInWords()};
    // next_sibling() steps over nothing, so a different element between two notes ends the walk
    // with an error. The fifth value is empty on purpose of position: it clears the template's
    // text there and keeps the amount in words in the sixth note.
    pugi::xml_node n = first;
    for (const QString& value : values) {
        if (!n || x::name(n) != QLatin1String("Note"))
            throw BuildError(
                QStringLiteral("E-fatura şablonunda (%1) art arda altı Note elemanı yok: notlar yazılamaz.")
                    .arg(templateName_));
        x::setText(n, value);
        n = n.next_sibling();
    }
}

void Builder::references()
{
    pugi::xml_node order = block("OrderReference");
    if (company_.flag("E_EK_BOOL_3")) {
        // The number is stored as a double. QString::number on a double keeps six significant
        // digits, so 1234567 would come out as 1.23457e+06; rounding to an integer first writes
        // all its digits.
        x::setText(at(order, 0), QString::number(qint64(std::llround(inv_.number("AUTO_FATNO")))));
        x::setText(at(order, 1), dateText(inv_.date("FAT_TAR")));
    } else {
        remove(order);
    }

    if (pugi::xml_node billing = x::childNamed(invoice_, QStringLiteral("BillingReference"))) {
        if (isReturn()) {
            const pugi::xml_node ref = at(billing, 0);
            x::setText(at(ref, 0), inv_.text("EVRAK_NO"));
            // The date is that of the returned invoice, not of this one. check() has refused a
            // return for which no such invoice was read, so the dereference holds.
            x::setText(at(ref, 1), dateText(r_.returnedInvoice->date("FAT_TAR")));
        } else {
            remove(billing);
        }
    }

    pugi::xml_node despatch = block("DespatchDocumentReference");
    x::setText(at(despatch, 0), inv_.text("IRS_NO"));
    x::setText(at(despatch, 1), dateText(inv_.date("IRS_TAR")));
    x::setText(at(despatch, 2), QStringLiteral("Irsaliye"));
    // The date decides: a despatch number without a valid date sends no reference at all. The
    // removal comes after the filling, while the block's own positions are still needed.
    if (!inv_.date("IRS_TAR").isValid())
        remove(despatch);
}

void Builder::signature()
{
    const pugi::xml_node sig = x::childNamed(invoice_, QStringLiteral("Signature"));
    if (!sig)
        return;
    x::setText(at(sig, 0), company_.text("E_VERGINO"));
    const pugi::xml_node party = at(sig, 1);
    pugi::xml_node id = at(at(party, 0), 0);
    x::setText(id, company_.text("E_VERGINO"));
    // For a sole trader the first attribute of the identifier is changed to TCKN; for a company
    // the template's value stays. The same test is repeated for both parties in parties().
    if (company_.text("SAHIS_FIRMA") == QStringLiteral("Şahıs"))
        x::setAttributeAt(id, 0, QStringLiteral("TCKN"));
    const pugi::xml_node address = at(party, 1);
    x::setText(at(address, 0), company_.text("E_ILCE"));
    x::setText(at(address, 1), company_.text("E_IL"));
    x::setText(at(at(address, 2), 0), company_.text("E_ULKE"));
}

void Builder::address(pugi::xml_node a, const Record& s)
{
    // The order is the order of the children in the template's address, not that of a printed
    // address, and the loop's 9 is the length of this list. The workplace and invoice tables share
    // these column names, so one list serves seller and buyer. The country follows as child 9, one
    // level deeper.
    static const char* const kFields[] = {"E_ICKAPINO", "E_CADDE", "E_BLOKADI",   "E_BINAADI", "E_DISKAPINO",
                                          "E_ILCE",     "E_IL",    "E_POSTAKODU", "E_MAHALLE"};
    for (int i = 0; i < 9; ++i)
        x::setText(at(a, i), s.text(kFields[i]));
    x::setText(at(at(a, 9), 0), s.text("E_ULKE"));
}

void Builder::parties()
{
    const QString person = QStringLiteral("Şahıs");
    {
        // The seller's data comes from the active workplace. The name block, child 6, is removed
        // last when the seller is not a person, so the indexes before it stay those of the
        // template.
        const pugi::xml_node party = at(block("AccountingSupplierParty"), 0);
        pugi::xml_node id = at(at(party, 0), 0);
        x::setText(id, company_.text("E_VERGINO"));
        if (company_.text("SAHIS_FIRMA") == person)
            x::setAttributeAt(id, 0, QStringLiteral("TCKN"));
        x::setText(at(at(party, 1), 0), company_.text("E_MERSIS_NO"));
        x::setText(at(at(party, 2), 0), company_.text("E_TICARET_SICILNO"));
        x::setText(at(at(party, 3), 0), company_.text("E_TICARI_UNVAN"));
        address(at(party, 4), company_);
        x::setText(at(at(at(party, 5), 0), 0), company_.text("E_VERGI_DAIRESI"));
        const pugi::xml_node who = at(party, 6);
        if (company_.text("SAHIS_FIRMA") == person) {
            x::setText(at(who, 0), company_.text("E_ADI"));
            x::setText(at(who, 1), company_.text("E_SOYADI"));
            x::setText(at(who, 2), company_.text("E_TICARI_UNVAN"));
        } else {
            remove(who);
        }
    }
    {
        // An invoice whose account is gone is still built: the empty record gives empty texts, and
        // dropEmptyElements() clears the elements they leave. The buyer's identity and address
        // come from the invoice itself; just the web address, telephone, fax and mail are the
        // account's.
        const Record none;
        const Record& account = r_.account ? *r_.account : none;
        const pugi::xml_node party = at(block("AccountingCustomerParty"), 0);
        // The buyer's party begins with the web address, so the identifier, title and address
        // stand one place later than in the seller's party.
        x::setText(at(party, 0), account.text("WEB"));
        pugi::xml_node id = at(at(party, 1), 0);
        x::setText(id, inv_.text("VNUMARA"));
        if (inv_.text("SAHIS_FIRMA") == person)
            x::setAttributeAt(id, 0, QStringLiteral("TCKN"));
        x::setText(at(at(party, 2), 0), inv_.text("TICUNV"));
        address(at(party, 3), inv_);
        x::setText(at(at(at(party, 4), 0), 0), inv_.text("VDAIRE"));
        const pugi::xml_node contact = at(party, 5);
        x::setText(at(contact, 0), account.text("ISTEL"));
        x::setText(at(contact, 1), account.text("FAX"));
        x::setText(at(contact, 2), account.text("MAIL"));
        const pugi::xml_node who = at(party, 6);
        if (inv_.text("SAHIS_FIRMA") == person) {
            x::setText(at(who, 0), inv_.text("ADI"));
            x::setText(at(who, 1), inv_.text("SOYADI"));
            x::setText(at(who, 2), inv_.text("TICUNV"));
        } else {
            remove(who);
        }
    }
}

void Builder::taxTotal()
{
    const pugi::xml_node total = block("TaxTotal");
    amount(at(total, 0), a_.taxTotal);
    // One subtotal per VAT rate of the lines, each with its taxable amount; the template's sample
    // subtotals go.
    while (pugi::xml_node sample = x::childByLocalName(total, QStringLiteral("TaxSubtotal")))
        remove(sample);

    // The exemption of the zero rate is the first coded zero-rate line's; a line with another code
    // is told about once per line.
    QString code;
    // The code kept here follows the same choice as TaxGroup::exemptionCode in
    // computeDocumentAmounts(). Zero-rate lines coded A, B, B keep A for the document and add two
    // notices. Each line still states its own code in line().
    for (const Record& l : r_.lines) {
        if (l.number("KDV_YUZDE") != 0.0 || l.text("E_VERGI_KODU").isEmpty())
            continue;
        if (code.isEmpty() || code == l.text("E_VERGI_KODU"))
            code = l.text("E_VERGI_KODU");
        else
            notices_ << conflictingExemptionNotice();
    }

    // Two lines of 100.00 at 20 % and 50.00 at 10 % give a subtotal of 100 with VAT 20 and one of
    // 50 with VAT 5, under a total of 25. The VAT figures are sums of the lines' rounded VAT and
    // are not worked out again from the taxable amount, so they add up to the total written above.
    for (const TaxGroup& g : a_.taxes) {
        pugi::xml_node sub = x::appendElement(total, kCac, QStringLiteral("TaxSubtotal"));
        money(sub, "TaxableAmount", g.taxable);
        money(sub, "TaxAmount", g.vat);
        leaf(sub, "Percent", plainNumber(g.rate));
        pugi::xml_node category = x::appendElement(sub, kCac, QStringLiteral("TaxCategory"));
        if (g.rate == 0.0) {
            leaf(category, "TaxExemptionReasonCode", g.exemptionCode);
            leaf(category, "TaxExemptionReason", g.exemptionReason);
        }
        pugi::xml_node scheme = x::appendElement(category, kCac, QStringLiteral("TaxScheme"));
        leaf(scheme, "Name", QStringLiteral("KDV"));
        leaf(scheme, "TaxTypeCode", QStringLiteral("0015"));
    }
}

void Builder::withholding()
{
    const pugi::xml_node total = x::childNamed(invoice_, QStringLiteral("WithholdingTaxTotal"));
    if (!a_.withheld) {
        // Without withholding the template's sample block has to go, or its sample figures would
        // be sent. A template without the block is fine in that case.
        if (total)
            remove(total);
        return;
    }
    if (!total)
        throw BuildError(QStringLiteral("E-fatura şablonunda (%1) WithholdingTaxTotal elemanı bulunamadı: tevkifatlı "
                                        "fatura yazılamaz.")
                             .arg(templateName_));
    // As GİB's withholding sample: the full VAT stays in the tax total, the withheld part is told
    // here under the withholding type's own code.
    const Withholding& w = a_.withholding;
    amount(at(total, 0), w.amount);
    while (pugi::xml_node sample = x::childByLocalName(total, QStringLiteral("TaxSubtotal")))
        remove(sample);
    pugi::xml_node sub = x::appendElement(total, kCac, QStringLiteral("TaxSubtotal"));
    // The taxable amount of a withholding is the invoice's VAT, not its net amount. A stored rate
    // of 5/10 is read as 5 × 100 / 10 = 50, goes out as percent 50 and selects type 616.
    money(sub, "TaxableAmount", w.taxable);
    money(sub, "TaxAmount", w.amount);
    leaf(sub, "Percent", w.percentText);
    pugi::xml_node scheme =
        x::appendElement(x::appendElement(sub, kCac, QStringLiteral("TaxCategory")), kCac, QStringLiteral("TaxScheme"));
    leaf(scheme, "Name", w.typeName);
    leaf(scheme, "TaxTypeCode", w.typeCode);
}

void Builder::monetaryTotal()
{
    const pugi::xml_node total = block("LegalMonetaryTotal");
    // Unlike write(), a missing total is an error here, since a document without one of its totals
    // would no longer add up.
    const auto put = [&](const char* name, qint64 value) {
        const pugi::xml_node n = x::childByLocalName(total, field(name));
        if (!n)
            throw BuildError(QStringLiteral("E-fatura şablonunda (%1) LegalMonetaryTotal/%2 elemanı bulunamadı.")
                                 .arg(templateName_, field(name)));
        amount(n, value);
    };
    // The line total stands before discounts. One line with base 100.00, a discount of 10.00 and
    // 20 % VAT gives line total 100, allowances 10, amount without VAT 90, amount with VAT 108 and
    // payable 108.
    put("LineExtensionAmount", a_.lineTotal);
    put("TaxExclusiveAmount", a_.taxExclusive);
    put("TaxInclusiveAmount", a_.taxInclusive);
    put("AllowanceTotalAmount", a_.allowanceTotal);
    put("PayableAmount", a_.payable);
    if (a_.chargeTotal != 0) {
        // UBL orders the charge total after the allowance total, before the payable.
        const pugi::xml_node payable = x::childByLocalName(total, field("PayableAmount"));
        // Made only for an invoice with a surcharge, so it is inserted instead of filled like the
        // others. A surcharge of 20.00 is kept as chargeTotal 2000 and written as 20, without a
        // sign.
        const pugi::xml_node charges =
            x::insertElementBefore(total, payable, kCbc, field("ChargeTotalAmount"), kurusText(a_.chargeTotal));
        x::setAttribute(charges, QStringLiteral("currencyID"), currency_);
    }
}

void Builder::exchangeRate()
{
    if (!a_.foreign)
        return;
    // The rate of the document's currency to the lira, before the tax total as UBL orders it.
    const pugi::xml_node before = block("TaxTotal");
    const pugi::xml_node rate = x::insertElementBefore(invoice_, before, kCac, QStringLiteral("PricingExchangeRate"));
    // The rate is lira for one unit of the document's currency: a USD invoice with ALIS_KURU 32.5
    // states source USD, target TRY, rate 32.5. SATIS_KURU is used when ALIS_KURU is zero or less,
    // and a foreign invoice with neither was refused while the amounts were worked out.
    leaf(rate, "SourceCurrencyCode", a_.currency);
    leaf(rate, "TargetCurrencyCode", QStringLiteral("TRY"));
    leaf(rate, "CalculationRate", plainNumber(a_.exchangeRate, 6));
    leaf(rate, "Date", dateText(inv_.date("FAT_TAR")));
}

void Builder::wrapper(const QDateTime& createdUtc)
{
    // The wrapper holds the invoice as child 0, then the customer, the archive data, the scenario
    // and the notification as children 1 to 4. The nodes of this level are reached by index, so
    // none of them may be removed before the later ones have been fetched.
    const pugi::xml_node info = invoice_.parent();
    const QString email = inv_.text("E_EMAIL");
    const bool archive = profile() == QLatin1String("EARSIVFATURA");

    pugi::xml_node customer = at(info, 1);
    x::setAttributeAt(customer, 0, inv_.text("VNUMARA"));
    // This address is the account's, while the notification and the tests below use the invoice's
    // own E_EMAIL. Without an account the attribute is emptied so that the template's sample does
    // not remain.
    x::setAttributeAt(customer, 1, r_.account ? r_.account->text("E_EMAIL") : QString());
    x::setAttributeAt(customer, 2, inv_.text("TICUNV"));

    const pugi::xml_node archiveInfo = at(info, 2);
    x::setAttributeAt(archiveInfo, 0, QStringLiteral("Electronic"));
    const pugi::xml_node sale = at(archiveInfo, 0);
    if (!isInternetSale(inv_.text("GIRIS_TURU"))) {
        remove(sale);
    } else {
        // The service takes these dates as date and time.
        const auto moment = [](const QDate& d) { return dateText(d) + QStringLiteral("T00:00:00"); };
        x::setText(at(sale, 0), inv_.text("E_INTSATIS_WEBADRES"));
        x::setText(at(sale, 1), inv_.text("E_INTSATIS_ODEMEARACISI"));
        x::setText(at(sale, 2), inv_.text("E_INTSATIS_ODEMETIPI"));
        x::setText(at(sale, 3), moment(inv_.date("E_INTSATIS_ODEMETARIHI")));
        const QDate shipped = inv_.date("E_INTSATIS_KARGOTARIHI");
        const pugi::xml_node shipment = at(sale, 4);
        // A date up to 1 January 1910 is taken as no shipment, just like an invalid one, and the
        // shipment block with its carrier is removed.
        if (shipped.isValid() && shipped > QDate(1910, 1, 1)) {
            x::setText(at(shipment, 0), moment(shipped));
            const pugi::xml_node carrier = at(shipment, 1);
            x::setAttributeAt(carrier, 0, inv_.text("E_INTSATIS_KARGOVKN"));
            x::setAttributeAt(carrier, 1, inv_.text("E_INTSATIS_KARGOADI"));
        } else {
            remove(shipment);
        }
    }

    x::setText(at(info, 3), QStringLiteral("Automated"));

    // The notification (child 4) goes before the customer block (child 1), so both positions are
    // the template's.
    const pugi::xml_node notification = at(info, 4);
    if (archive && !email.isEmpty())
        x::setAttribute(at(notification, 0), QStringLiteral("To"), email);
    else
        remove(notification);
    if (archive || email.size() < 5)
        remove(customer);

    // Optional in the template. The time is converted to UTC and written without a zone mark; the
    // element's name says which time it is.
    if (pugi::xml_node created = x::childByLocalName(info, QStringLiteral("CreateDateUtc")))
        x::setText(created, createdUtc.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
}

void Builder::lines()
{
    // The template's sample line is taken out and the real ones are appended to the end of the
    // invoice element, which leaves them behind the totals, where UBL expects them.
    // computeDocumentAmounts() adds one LineAmounts per record in the same order, so one index
    // serves both lists.
    remove(block("InvoiceLine"));
    for (std::size_t i = 0; i < r_.lines.size(); ++i)
        line(r_.lines[i], a_.lines[i], int(i) + 1);
}

void Builder::line(const Record& l, const LineAmounts& a, int number)
{
    // UBL fixes the order of a line's children, and each call appends at the end, so the order of
    // these statements is the order in the document. Texts may be empty here, because
    // dropEmptyElements() removes what stays blank.
    pugi::xml_node line = aggregate(invoice_, "InvoiceLine");
    leaf(line, "ID", QString::number(number));
    leaf(line, "Note", l.text("ACIKLAMA"));
    pugi::xml_node quantity = leaf(line, "InvoicedQuantity", a.quantityText);
    x::setAttribute(quantity, QStringLiteral("unitCode"), l.text("E_BIRIM_KOD"));
    // The amount after both discounts, unlike the document's total of the same name, which is the
    // sum before them.
    money(line, "LineExtensionAmount", a.amount);

    // The line's own discount, and its share of the footer discount: quantity × price less both
    // is the line amount. A negative discount goes out as a charge of the same size.
    const auto allowanceOrCharge = [&](const QString& factor, qint64 kurus, qint64 base, const QString& reason) {
        // The sign moves into the indicator. A line discount of -10 % on 200.00 arrives as factor
        // -0.1 and -2000 kuruş, and goes out as a charge with factor 0.1, amount 20 and base 200;
        // the line amount is then 220.
        const bool charge = kurus < 0;
        pugi::xml_node ac = aggregate(line, "AllowanceCharge");
        leaf(ac, "ChargeIndicator", charge ? QStringLiteral("true") : QStringLiteral("false"));
        leaf(ac, "AllowanceChargeReason", reason);
        leaf(ac, "MultiplierFactorNumeric", charge && factor.startsWith(QLatin1Char('-')) ? factor.mid(1) : factor);
        money(ac, "Amount", charge ? -kurus : kurus);
        money(ac, "BaseAmount", base);
    };
    // Written for a line without a discount too, with amount 0.
    allowanceOrCharge(a.lineDiscountFactor, a.lineDiscount, a.base, QString());
    // The factor is set only when the line's share of the footer discount is not zero. Its base is
    // what the line discount leaves: base 100.00 less 10.00 gives 90.00, and a footer discount of
    // 5 % takes 4.50 of it, so the line amount is 85.50.
    if (!a.footerFactor.isEmpty())
        allowanceOrCharge(a.footerFactor, a.footerDiscount, a.footerBase, QStringLiteral("Fatura altı iskonto"));

    pugi::xml_node taxTotal = aggregate(line, "TaxTotal");
    // The line's VAT as computed, not amount × rate worked out here: with prices that include VAT
    // it is the remainder of the split and may differ by a kuruş.
    money(taxTotal, "TaxAmount", a.vat);
    pugi::xml_node sub = aggregate(taxTotal, "TaxSubtotal");
    money(sub, "TaxableAmount", a.amount);
    money(sub, "TaxAmount", a.vat);
    leaf(sub, "Percent", plainNumber(a.rate));
    pugi::xml_node category = aggregate(sub, "TaxCategory");
    leaf(category, "TaxExemptionReasonCode", l.text("E_VERGI_KODU"));
    leaf(category, "TaxExemptionReason", l.text("E_VERGI_ACIKLAMA"));
    pugi::xml_node scheme = aggregate(category, "TaxScheme");
    leaf(scheme, "Name", QStringLiteral("KDV"));
    leaf(scheme, "TaxTypeCode", QStringLiteral("0015"));

    pugi::xml_node item = aggregate(line, "Item");
    // Description, BrandName and ModelName get no text, so the clean-up removes them again. An
    // identification block whose ID is empty goes the same way, one round after its ID.
    leaf(item, "Description");
    leaf(item, "Name", l.text("CINSI"));
    leaf(item, "BrandName");
    leaf(item, "ModelName");
    leaf(aggregate(item, "BuyersItemIdentification"), "ID", l.text("E_ALICI_ID"));
    leaf(aggregate(item, "SellersItemIdentification"), "ID", l.text("E_SATICI_ID"));
    leaf(aggregate(item, "ManufacturersItemIdentification"), "ID", l.text("E_URETICI_ID"));

    // money() is not used because it would cut the price to kuruş. 1000 pieces at 0.0125 make
    // 12.50, but a price written as 0.01 would make 10.00.
    pugi::xml_node price = leaf(aggregate(line, "Price"), "PriceAmount", a.priceText);
    x::setAttribute(price, QStringLiteral("currencyID"), currency_);
}

void Builder::dropEmptyElements()
{
    // An element without text and without child elements says nothing, and the official samples
    // carry none: it goes, and so does a block it leaves empty (the notes excepted).
    bool removed = true;
    // Removing an element can leave its parent empty, so the walk is repeated until a round
    // removes nothing. An empty ID inside an identification block goes in the first round and the
    // block itself in the second. The walk starts at the invoice, so the wrapper around it is not
    // touched.
    while (removed) {
        removed = false;
        std::vector<pugi::xml_node> empty;
        std::vector<pugi::xml_node> stack{invoice_};
        while (!stack.empty()) {
            const pugi::xml_node n = stack.back();
            stack.pop_back();
            bool hasElement = false;
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element) {
                    hasElement = true;
                    stack.push_back(c);
                }
            // The extension content is the slot the integrator signs into: it stays, empty. The
            // invoice's six notes and each line's note stay too, an empty one as an empty element.
            const bool keptNote = x::localName(n) == QLatin1String("Note")
                && (n.parent() == invoice_ || x::localName(n.parent()) == QLatin1String("InvoiceLine"));
            // Attributes do not save an element: a quantity with a unit code but no text goes as
            // well. Nodes are collected first and removed after the walk, as removing them during
            // it would spoil the sibling chain. None of them has a child element, so no collected
            // node lies inside another.
            if (n != invoice_ && !hasElement && x::text(n).trimmed().isEmpty()
                && x::localName(n) != QLatin1String("ExtensionContent") && !keptNote)
                empty.push_back(n);
        }
        for (const pugi::xml_node& n : empty) {
            remove(n);
            removed = true;
        }
    }
}

} // namespace

// The text is stored as UTF-8, so what() has to be read back with QString::fromUtf8 for the
// Turkish letters to survive.
BuildError::BuildError(const QString& message) : std::runtime_error(message.toStdString())
{
}

QString Record::text(const char* f) const
{
    const QVariant v = values_.value(field(f));
    if (!v.isValid())
        return {};
    return v.toString();
}

double Record::number(const char* f) const
{
    // Missing, NULL and unreadable values all give 0, so a caller that must tell them from a
    // stored 0 has to look at the text instead.
    return values_.value(field(f)).toDouble();
}

bool Record::flag(const char* f) const
{
    // Follows QVariant: a number is true when it is not 0, and a text is false when it is empty,
    // "0" or "false" in any case.
    return values_.value(field(f)).toBool();
}

QDate Record::date(const char* f) const
{
    // Takes a date value or a text of the form 2024-03-31. Another type, a date with time
    // included, gives an invalid date, which check() refuses for the invoice date.
    const QVariant v = values_.value(field(f));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return v.typeId() == QMetaType::QString ? QDate::fromString(v.toString(), QStringLiteral("yyyy-MM-dd")) : QDate();
}

QTime Record::time(const char* f) const
{
    const QVariant v = values_.value(field(f));
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    // The text needs its seconds: 14:30:00 is read, 14:30 is not, and header() then sends no issue
    // time.
    return v.typeId() == QMetaType::QString ? QTime::fromString(v.toString(), QStringLiteral("HH:mm:ss")) : QTime();
}

EInvoiceRecords readEInvoiceAmountRecords(const db::Database& company, double fatno)
{
    // Reads what computeDocumentAmounts() needs and no more: invoice, lines and the company's
    // currency symbol. The company, account and returned invoice stay unset, so this result alone
    // is not enough for buildEnvelope().
    EInvoiceRecords r;
    std::vector<Record> invoice =
        readRows(company, QStringLiteral("SELECT * FROM fatura WHERE AUTO_FATNO = ?"), {fatno});
    if (invoice.empty())
        throw BuildError(QStringLiteral("E-belgesi oluşturulacak fatura bulunamadı."));
    r.invoice = std::move(invoice.front());
    // The order fixes the line numbers in the document and in the messages of check(), and also
    // which zero-rate line gives its exemption code.
    r.lines = readRows(company, QStringLiteral("SELECT * FROM f_hrkt WHERE FATNO = ? ORDER BY AUTO_FHNO"), {fatno});
    std::vector<Record> settings = readRows(company, QStringLiteral("SELECT KPBSIMGE FROM i_ayar LIMIT 1"), {});
    if (!settings.empty())
        r.ownSymbol = settings.front().text("KPBSIMGE");
    return r;
}

EInvoiceRecords readEInvoiceRecords(const db::Database& company, const db::Database& root, double fatno)
{
    EInvoiceRecords r = readEInvoiceAmountRecords(company, fatno);

    std::vector<Record> active = readRows(root, QStringLiteral("SELECT AKTIFISYERINO FROM aktif LIMIT 1"), {});
    std::vector<Record> isyeri;
    if (!active.empty())
        isyeri = readRows(root, QStringLiteral("SELECT * FROM isyeri WHERE AUTO_ISYERINO = ?"),
                          {active.front().number("AKTIFISYERINO")});
    // Reached both when no workplace is marked active and when the marked one has no row. There is
    // no document without a seller, whereas a missing account below is accepted.
    if (isyeri.empty())
        throw BuildError(QStringLiteral("Aktif işyeri bulunamadı: e-belge oluşturulamadı."));
    r.company = std::move(isyeri.front());

    std::vector<Record> account =
        readRows(company, QStringLiteral("SELECT * FROM cari WHERE AUTO_CARINO = ?"), {r.invoice.number("CARINO")});
    if (!account.empty())
        r.account = std::move(account.front());

    // A return names the invoice it returns by that invoice's e-document number.
    if (!r.invoice.text("EVRAK_NO").isEmpty()) {
        // Looked up for any invoice with an EVRAK_NO, but only a return is refused when nothing is
        // found. The second condition keeps an invoice that carries its own number there from
        // being found as the one it returns; among duplicates the lowest AUTO_FATNO is taken.
        std::vector<Record> returned =
            readRows(company,
                     QStringLiteral("SELECT AUTO_FATNO, FAT_TAR, E_ID FROM fatura WHERE E_ID = ? AND AUTO_FATNO <> ? "
                                    "ORDER BY AUTO_FATNO LIMIT 1"),
                     {r.invoice.text("EVRAK_NO"), fatno});
        if (!returned.empty())
            r.returnedInvoice = std::move(returned.front());
    }
    return r;
}

QString conflictingExemptionNotice()
{
    return QStringLiteral("Kdv %0 olup, farklı vergi kodu girilen kayıt var. TaxTotal de sadece ilk vergi kodu dikkate "
                          "alınacaktır. Bu tür durumlar için doğrudan portaldan fatura kesmenizi öneririz.");
}

QString payableDifferenceNotice(const QString& documentPayable, const QString& invoiceTotal, const QString& currency)
{
    return QStringLiteral("E-faturanın ödenecek tutarı %1 %3, faturanın genel toplamı %2 %3. E-faturada her satırın "
                          "tutarı ve KDV'si kuruşa yuvarlandığından aradaki fark kuruş yuvarlamasıdır; alıcıya "
                          "e-faturadaki tutar bildirilir.")
        .arg(documentPayable, invoiceTotal, currency);
}

QString templateFileName(const Record& company)
{
    return company.flag("E_EK_BOOL_4") ? QStringLiteral("efatura_taslak.xml") : QStringLiteral("efatura_sablonu.xml");
}

BuiltEnvelope buildEnvelope(const EInvoiceRecords& records, const QByteArray& templateText, const QString& templateName,
                            const QDateTime& createdUtc)
{
    // A new Builder for each document: build() fills the parsed template and adds to the notices,
    // so a second run on the same object would carry over the first one's notices.
    Builder builder(records, templateName);
    return builder.build(templateText, createdUtc);
}

QString templateFolder(const core::ProgramFolders& folders)
{
    return folders.program_klasoru + QStringLiteral("/e_islemler/01_SABLONLAR");
}

QString preparedFolder(const core::ProgramFolders& folders)
{
    return folders.program_klasoru + QStringLiteral("/e_islemler/02_HAZIRLANAN/eFatura");
}

QString preparedFilePath(const core::ProgramFolders& folders)
{
    // One fixed name, so each prepared invoice replaces the one before it. The file shows the
    // latest preparation, not a history.
    return preparedFolder(folders) + QStringLiteral("/efatura_hazir.xml");
}

PreparedEnvelope prepareEnvelope(const core::ProgramFolders& folders, const db::Database& company,
                                 const db::Database& root, double fatno)
{
    // Reading and building come before anything is written, so an invoice that is refused leaves
    // the previously prepared file as it was.
    const EInvoiceRecords records = readEInvoiceRecords(company, root, fatno);
    const QString name = templateFileName(records.company);
    const QString templatePath = templateFolder(folders) + QLatin1Char('/') + name;
    QFile file(templatePath);
    if (!file.open(QIODevice::ReadOnly))
        throw BuildError(QStringLiteral("E-fatura şablonu okunamadı: %1 (%2)").arg(templatePath, file.errorString()));
    const BuiltEnvelope built = buildEnvelope(records, file.readAll(), name, QDateTime::currentDateTimeUtc());

    if (!QDir().mkpath(preparedFolder(folders)))
        throw BuildError(QStringLiteral("E-fatura klasörü oluşturulamadı: %1").arg(preparedFolder(folders)));
    const QString path = preparedFilePath(folders);
    // QSaveFile writes to a temporary file and puts it in place at commit(). After a short write
    // or a full disk the old file is still whole, and no half-written envelope can be picked up.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(built.xml) != built.xml.size() || !out.commit())
        throw BuildError(QStringLiteral("E-fatura dosyası yazılamadı: %1 (%2)").arg(path, out.errorString()));
    return {path, built.soapAction, QString::fromUtf8(built.xml), built.notices};
}

} // namespace edocs
