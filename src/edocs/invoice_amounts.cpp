#include "edocs/invoice_amounts.h"

#include <QRegularExpression>
#include <cmath>
#include <map>
#include <optional>

#include "edocs/ubl_texts.h"

namespace edocs {

namespace {

// Quantities, unit prices and factors go out with up to this many decimals: more than any price
// the program keeps, few enough that a computed net price does not carry binary noise.
constexpr int kKeptDecimals = 8;

double keptValue(double value)
{
    return plainNumber(value, kKeptDecimals).toDouble();
}

// The withholding percentage of a stored rate text: "50", "%50", "5/10", "9,5" …; nullopt when it
// cannot be read.
std::optional<double> withholdingPercentOf(const QString& stored)
{
    QString t = stored.simplified();
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('%'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    if (const qsizetype slash = t.indexOf(QLatin1Char('/')); slash >= 0) {
        bool okDenominator = false;
        const double numerator = t.left(slash).toDouble(&ok);
        const double denominator = t.mid(slash + 1).toDouble(&okDenominator);
        if (!ok || !okDenominator || denominator == 0.0)
            return std::nullopt;
        return numerator * 100.0 / denominator;
    }
    const double value = t.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString isoCurrencyOf(const QString& symbol)
{
    const QString upper = symbol.trimmed().toUpper();
    if (upper == QLatin1String("TL") || upper == QLatin1String("TRL"))
        return QStringLiteral("TRY");
    return upper;
}

} // namespace

qint64 toKurus(double amount)
{
    return std::llround(Tutar_Noktali(amount).toDouble() * 100.0);
}

QString kurusText(qint64 kurus)
{
    return Tutar_Noktali(double(kurus) / 100.0);
}

WithholdingType withholdingTypeFor(const QString& percentText)
{
    // The invoice keeps only the withholding percentage; each percentage goes out under a type
    // GİB's list allows at that rate ("Diğer Hizmetler" for 5/10, "Diğer Teslimler" for 2/10, the
    // type of GİB's own sample for 9/10).
    static const std::map<int, WithholdingType> kTypes = {
        {20, {"626", "Diğer Teslimler"}},
        {30, {"625", "Ticari Reklam Hizmetleri"}},
        {40, {"601", "Yapım İşleri ile Bu İşlerle Birlikte İfa Edilen Mühendislik-Mimarlık ve Etüt-Proje Hizmetleri"}},
        {50, {"616", "Diğer Hizmetler"}},
        {70, {"603", "Makine, Teçhizat, Demirbaş ve Taşıtlara Ait Tadil, Bakım ve Onarım Hizmetleri"}},
        {90, {"606", "İşgücü Temin Hizmetleri"}},
    };
    bool ok = false;
    const double p = percentText.toDouble(&ok);
    if (!ok || p != std::round(p))
        return {"", ""};
    const auto it = kTypes.find(int(p));
    return it == kTypes.end() ? WithholdingType{"", ""} : it->second;
}

DocumentAmounts computeDocumentAmounts(const EInvoiceRecords& r, const QString& ownCurrency)
{
    const Record& inv = r.invoice;
    DocumentAmounts d;
    d.currency = ownCurrency;

    // A document priced in a currency goes out in that currency with its rate to TRY.
    const QString symbol = inv.text("DVZ_SMG").trimmed();
    if (inv.flag("DVZ_FYTLNDRMS") && !symbol.isEmpty() && isoCurrencyOf(symbol) != ownCurrency) {
        const QString code = isoCurrencyOf(symbol);
        static const QRegularExpression iso(QStringLiteral("^[A-Z]{3}$"));
        if (!iso.match(code).hasMatch())
            throw BuildError(QStringLiteral("Faturanın döviz cinsi \"%1\" uluslararası para kodu (USD, EUR gibi) "
                                            "değil: e-belge bu dövizle oluşturulamaz. Lütfen döviz kartındaki "
                                            "simgeyi üç harfli para koduyla düzeltiniz.")
                                 .arg(symbol));
        double rate = inv.number("ALIS_KURU");
        if (rate <= 0)
            rate = inv.number("SATIS_KURU");
        if (rate <= 0)
            throw BuildError(QStringLiteral("%1 cinsinden faturanın döviz kuru (ALIS_KURU, SATIS_KURU) boş: e-belge "
                                            "kur bilgisi olmadan oluşturulamaz. Lütfen faturaya kuru giriniz.")
                                 .arg(code));
        d.currency = code;
        d.foreign = true;
        d.exchangeRate = plainNumber(rate, 6).toDouble();
    }

    const bool included = inv.text("KDV_DHL_HRC") == QLatin1String("Dahil");
    // The footer discount as a share of each line's amount after its own discount: the invoice
    // spreads it so (its VAT shrinks by the same factor), whichever base its percentage took.
    double footerShare = 0;
    if (inv.flag("FAT_ALTI_ISK")) {
        const double afterLineDiscounts = inv.number("KPB_ARATOPLAM") - inv.number("KPB_URUNISK");
        if (afterLineDiscounts != 0.0)
            footerShare = inv.number("KPB_FATALTIISK") / afterLineDiscounts;
    }
    const QString footerFactor = plainNumber(footerShare, kKeptDecimals);
    footerShare = footerFactor.toDouble();

    std::map<QString, std::size_t> groupOfRate;
    for (const Record& l : r.lines) {
        LineAmounts a;
        a.rate = l.number("KDV_YUZDE");
        const double quantity = keptValue(l.number("MIKTAR"));
        double price = d.foreign ? l.number("DVZ_FIYATI") : l.number("KPB_FIYATI");
        if (included)
            price = price / ((100.0 + a.rate) / 100.0);
        price = keptValue(price);
        a.quantityText = plainNumber(quantity, kKeptDecimals);
        a.priceText = plainNumber(price, kKeptDecimals);
        a.base = toKurus(quantity * price);
        const double discount = l.number("ISK_YUZDE") / 100.0;
        a.lineDiscountFactor = plainNumber(discount, kKeptDecimals);
        a.lineDiscount = toKurus(double(a.base) / 100.0 * a.lineDiscountFactor.toDouble());
        a.footerBase = a.base - a.lineDiscount;
        if (footerShare != 0.0) {
            a.footerFactor = footerFactor;
            a.footerDiscount = toKurus(double(a.footerBase) / 100.0 * footerShare);
        }
        a.amount = a.footerBase - a.footerDiscount;
        a.vat = toKurus(double(a.amount) * a.rate / 10000.0);

        const QString key = plainNumber(a.rate);
        auto [it, added] = groupOfRate.emplace(key, d.taxes.size());
        if (added) {
            TaxGroup g;
            g.rate = a.rate;
            d.taxes.push_back(g);
        }
        TaxGroup& g = d.taxes[it->second];
        g.taxable += a.amount;
        if (a.rate == 0.0 && g.exemptionCode.isEmpty() && !l.text("E_VERGI_KODU").isEmpty()) {
            g.exemptionCode = l.text("E_VERGI_KODU");
            g.exemptionReason = l.text("E_VERGI_ACIKLAMA");
        }
        d.lineTotal += a.amount;
        d.allowanceTotal += a.lineDiscount + a.footerDiscount;
        d.lines.push_back(a);
    }
    for (TaxGroup& g : d.taxes) {
        g.vat = toKurus(double(g.taxable) * g.rate / 10000.0);
        d.taxTotal += g.vat;
    }
    d.taxExclusive = d.lineTotal;
    d.taxInclusive = d.taxExclusive + d.taxTotal;
    d.payable = d.taxInclusive;

    if (inv.flag("LOGICAL2") && inv.number("NUMBER8") != 0.0) {
        const std::optional<double> percent = withholdingPercentOf(inv.text("ALPHA6"));
        const QString percentText = percent ? plainNumber(*percent, 2) : inv.text("ALPHA6");
        const WithholdingType type = withholdingTypeFor(percentText);
        if (!percent || QLatin1String(type.code).isEmpty())
            throw BuildError(QStringLiteral("KDV tevkifat oranı \"%1\" için GİB'in tevkifat türü listesinde genel bir "
                                            "tür yok (2/10, 3/10, 4/10, 5/10, 7/10 ve 9/10 gönderilebilir): "
                                            "e-belge oluşturulamadı. Bu fatura için tevkifat oranını düzeltiniz "
                                            "ya da faturayı entegratörün portalından kesiniz.")
                                 .arg(inv.text("ALPHA6")));
        d.withheld = true;
        d.withholding.percentText = percentText;
        d.withholding.typeCode = QString::fromLatin1(type.code);
        d.withholding.typeName = QString::fromUtf8(type.name);
        d.withholding.taxable = d.taxTotal;
        d.withholding.amount = toKurus(double(d.taxTotal) * *percent / 10000.0);
        d.payable = d.taxInclusive - d.withholding.amount;
    }
    return d;
}

} // namespace edocs
