/*
 * Decides whether a stored sales invoice may go on to the e-document screen and, if not, which
 * Turkish message refuses it. sendRefusal loads the lines, the invoice row, the seller's number
 * and the amounts, and returns at the first check that fails, so the order of the checks decides
 * which message the user sees. The content, seller and amounts checks work only on the values
 * passed to them and need no database. An empty optional means "passed" throughout.
 * readInvoiceEDocFields stands apart from the checks and just loads fields of the same invoice
 * row.
 */
#include "edocs/send_checks.h"

#include <QStringList>
#include <QVariantMap>

#include "db/row_walk.h"
#include "edocs/field_names.h"
#include "edocs/invoice_amounts.h"
#include "edocs/invoice_document.h"
#include "edocs/ubl_texts.h"

namespace edocs {

namespace {

// Returns the invoice's columns keyed by column name. When no row has this number the map stays
// empty; lookups then give empty texts, so contentRefusal stops such an invoice at the tax number
// check at the latest.
QVariantMap header(const db::Database& company, double fatno)
{
    static const char* const kColumns[] = {"VNUMARA",
                                           "TICUNV",
                                           "SAHIS_FIRMA",
                                           "ADI",
                                           "SOYADI",
                                           "GIRIS_TURU",
                                           "E_INTSATIS_ODEMETARIHI",
                                           "E_INTSATIS_ODEMETIPI",
                                           "E_INTSATIS_WEBADRES",
                                           "E_UUID",
                                           "HESAP",
                                           fields::kWithholding,
                                           "E_SONUCU"};
    // Position of fields::kWithholding in kColumns, counted from 0. It must move with that entry
    // when columns are added or reordered before it, or another column would be read as the
    // boolean.
    constexpr int kWithholdingColumn = 11;
    QStringList columns;
    for (const char* column : kColumns)
        columns << QString::fromLatin1(column);
    QVariantMap h;
    db::walkRows(company,
                 QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                     + QStringLiteral(" FROM fatura WHERE AUTO_FATNO = ?"),
                 {fatno}, [&](const db::RowReader& r) {
                     for (int i = 0; i < columns.size(); ++i)
                         h.insert(columns[i], r.text(i));
                     // Replaces the text the loop just stored under the same key, so that
                     // sendRefusal's toBool() works on a real boolean and not on the column's text
                     // form.
                     h.insert(columns[kWithholdingColumn], r.boolean(kWithholdingColumn));
                 });
    return h;
}

} // namespace

std::optional<SendRefusal> contentRefusal(const QVariantMap& h, const QStringList& units, const QStringList& unitNames)
{
    const QString warning = QStringLiteral("UYARI");
    if (units.isEmpty())
        return SendRefusal{warning, QStringLiteral("Fatura Satırları Boş Görünüyor..")};
    // `units` and `unitNames` run in parallel, one entry per invoice line. The index of the first
    // line without a code goes into the refusal so the screen can make that line current; value(i)
    // gives an empty name if the second list is shorter.
    for (int i = 0; i < units.size(); ++i)
        if (units[i].isEmpty())
            return SendRefusal{
                QStringLiteral("E-Birimi ALANI DOLU OLMALIDIR"),
                QStringLiteral("Fatura satırlarında E-Birimi Alanı boş olan kayıt var..\r\rE-Birimi alanını; GIB Ölçü "
                               "Birimi Kodlarına uygun olarak doldurunuz.\r\r\r( AnaMenü > Parametreler > Stok "
                               "Parametreleri > Stok Birimleri formunda da ")
                    + unitNames.value(i)
                    + QStringLiteral(" E - Birim Kodunu tanımlarsanız, her defasında yazmak zorunda kalmazsınız )"),
                i};
    auto text = [&](const char* f) { return h.value(QString::fromLatin1(f)).toString(); };
    // Only the length is tested: 8 characters are refused, while 10 or 11 pass whatever they
    // contain. An empty or absent number has length 0 and is refused here too.
    if (text("VNUMARA").size() < 9)
        return SendRefusal{warning, QStringLiteral("Vergi Numarası Alanı Dolu Olmalıdır..")};
    // A party marked "Şahıs" may lack a trade title but needs both first and last name; any other
    // party, including one with a blank mark, needs the title.
    const bool person = text("SAHIS_FIRMA") == QStringLiteral("Şahıs");
    if (text("TICUNV").isEmpty() && !person)
        return SendRefusal{warning, QStringLiteral("Şirket veya Kurumun Ticari Ünvan Bilgisi Girilmelidir")};
    if (person && (text("ADI").isEmpty() || text("SOYADI").isEmpty()))
        return SendRefusal{warning,
                           QStringLiteral("Bu Cari \"Şahıs\" olarak işaretlenmiş..\r\rŞahıs ise ADI ve SOYADI "
                                          "Bilgisi Girilmelidir")};
    const QString entry = text("GIRIS_TURU");
    if (entry == QStringLiteral("E - Fatura İnt. Satışı") || entry == QStringLiteral("E - Arşiv İnt. Satışı")) {
        const QString t = QStringLiteral(
            "İnternet Satışı Yapılacak Faturalarda, Fatura Formunun Üst Kısmında (Özel Bölümündeki) İnternet Satış "
            "Bilgileri doldurulmalıdır:\r\rÖdeme Tipi \rÖdeme Aracısı \rÖdemeTarihi\rWeb Adresi\r\r(Ürünü Gönderici "
            "(Kargo) Bilgileri de Doldurulmalıdır.)");
        const std::pair<const char*, const char*> internet[] = {
            {"E_INTSATIS_ODEMETARIHI", "Ödeme Tarihi Girilmememiş..\r\r"},
            {"E_INTSATIS_ODEMETIPI", "Ödeme Tipi Girilmememiş..\r\r"},
            {"E_INTSATIS_WEBADRES", "Web Adres Girilmememiş..\r\r"},
        };
        // The table's order is the order of the messages: with both the payment date and the web
        // address empty, the date is reported. The refusal has no title and no line (-1), and its
        // last member asks the screen to show the internet-sale fields.
        for (const auto& [field, message] : internet)
            if (text(field).isEmpty())
                return SendRefusal{QString(), QString::fromUtf8(message) + t, -1, true};
    }
    return std::nullopt;
}

std::optional<QString> sellerRefusal(const QString& sellerTaxNumber)
{
    // A number made only of blanks counts as missing. The digits themselves are not examined.
    if (!sellerTaxNumber.trimmed().isEmpty())
        return std::nullopt;
    return QStringLiteral("İşyeri bilgilerinin \"E - Bilgiler\" bölümündeki \"Vergi No / TC Kimlik No\" alanı boş. "
                          "E-belgede satıcının (işyerinizin) vergi numarası veya TC kimlik numarası bulunmalıdır: "
                          "e-belge oluşturulmadı ve gönderilmedi.\r\rLütfen İşyeri Kartının \"E - Bilgiler\" "
                          "bölümünü doldurunuz.");
}

std::optional<SendRefusal> sendRefusal(const db::Database& company, const db::Database& root, double fatno,
                                       const QString& cancelledWord)
{
    const QString warning = QStringLiteral("UYARI");
    QStringList units, unitNames;
    // The sort by AUTO_FHNO gives the line index in a refusal its meaning: it counts the lines in
    // this order from 0, so a caller has to show them in the same order to mark the right one.
    db::walkRows(company, QStringLiteral("SELECT E_BIRIM_KOD, BIRIM FROM f_hrkt WHERE FATNO = ? ORDER BY AUTO_FHNO"),
                 {fatno}, [&](const db::RowReader& r) {
                     units << r.text(0);
                     unitNames << r.text(1);
                 });
    const QVariantMap h = header(company, fatno);
    if (std::optional<SendRefusal> refusal = contentRefusal(h, units, unitNames))
        return refusal;
    // Stays empty when there is no active company or its row is not found, and sellerRefusal then
    // refuses as it does for a blank number.
    QString sellerTaxNumber;
    db::walkRows(root,
                 QStringLiteral("SELECT E_VERGINO FROM isyeri WHERE AUTO_ISYERINO = "
                                "(SELECT AKTIFISYERINO FROM aktif LIMIT 1)"),
                 {}, [&](const db::RowReader& r) { sellerTaxNumber = r.text(0); });
    if (const std::optional<QString> refused = sellerRefusal(sellerTaxNumber))
        return SendRefusal{warning, *refused};
    auto text = [&](const char* f) { return h.value(QString::fromLatin1(f)).toString(); };
    if (text("E_UUID").isEmpty())
        return SendRefusal{warning,
                           QStringLiteral("Fatura UUID (EETN) değeri boş görünüyor.\r\rUUID (EETN) değerinin "
                                          "dolu olması için; faturayı düzenleme yapıp tekrar kaydetmeniz "
                                          "yeterlidir..")};
    // The test for an empty word comes first because an invoice with a blank HESAP would otherwise
    // equal an empty `cancelledWord` and be refused as cancelled.
    if (!cancelledWord.isEmpty() && text("HESAP") == cancelledWord)
        return SendRefusal{warning,
                           QStringLiteral("Yukarıdaki Hesap alanında \"İptal\" işaretlenmiş.. İptal faturaları "
                                          "şu an e-fatura sistemine gönderilemez.\r\r ( İleriki sürümlerde "
                                          "buna benzer çalışmalar yapılabilecektir. ) \r\rİşleminizi PORTAL "
                                          "üzerinden yapmayı deneyebilirsiniz.")};
    if (h.value(QString::fromLatin1(fields::kWithholding)).toBool())
        return SendRefusal{warning,
                           QStringLiteral("Tevkifatlı faturalar şu an e-fatura sisteminden gönderilemez.\r\r "
                                          "( İleriki sürümlerde buna benzer çalışmalar yapılabilecektir. ) "
                                          "\r\rİşleminizi PORTAL üzerinden yapmayı deneyebilirsiniz.")};
    // Reading the records and computing the amounts may both end in a BuildError, whose message
    // becomes the refusal text. Other exceptions pass through to the caller.
    try {
        const EInvoiceRecords records = readEInvoiceAmountRecords(company, fatno);
        const DocumentAmounts amounts = computeDocumentAmounts(records, documentCurrencyCode(records.ownSymbol));
        if (const std::optional<QString> refused = amountsRefusal(amounts))
            return SendRefusal{warning, *refused};
    } catch (const BuildError& e) {
        return SendRefusal{warning, e.message()};
    }
    return std::nullopt;
}

std::optional<QString> amountsRefusal(const DocumentAmounts& amounts)
{
    for (const TaxGroup& g : amounts.taxes) {
        // Groups at rate 0 may have no VAT, so they are skipped. A base of 0,40 at 1% gives 0,004,
        // which is 0,00 at the kuruş, and such a group is refused; the first one found ends the
        // search.
        if (g.rate == 0.0 || g.vat != 0)
            continue;
        // "%%1" keeps one percent sign before the inserted rate, so 18 reads "%18" as Turkish
        // writes it. The point becomes a comma in the rate and the base, and %2, the currency, is
        // filled in at both its places.
        return QStringLiteral("Faturada KDV oranı %%1 olan satırların KDV tutarı kuruşa yuvarlandığında 0,00 %2 "
                              "oluyor (bu orandaki matrah %3 %2). GİB, KDV tutarı 0 olan bir KDV oranını istisna "
                              "sebebi olmadan kabul etmez: e-belge oluşturulmadı ve gönderilmedi.\r\rBu orandaki "
                              "satırların tutarını artırınız ya da KDV oranlarını 0 yapıp vergi istisna kodunu ve "
                              "açıklamasını (E_VERGI_KODU, E_VERGI_ACIKLAMA) giriniz.")
            .arg(plainNumber(g.rate).replace(QLatin1Char('.'), QLatin1Char(',')), amounts.currency,
                 kurusText(g.taxable).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    return std::nullopt;
}

InvoiceEDocFields readInvoiceEDocFields(const db::Database& company, double fatno)
{
    // `found` turns true only inside the row callback, so a caller can tell an unknown invoice
    // number from an invoice whose fields are blank.
    InvoiceEDocFields f;
    f.fatno = fatno;
    db::walkRows(company,
                 QStringLiteral("SELECT VNUMARA, GIRIS_TURU, E_UUID, E_SONUCU FROM fatura WHERE AUTO_FATNO = ?"),
                 {fatno}, [&](const db::RowReader& r) {
                     f.taxNumber = r.text(0);
                     f.entryType = r.text(1);
                     f.uuid = r.text(2);
                     f.result = r.text(3);
                     f.found = true;
                 });
    return f;
}

} // namespace edocs
