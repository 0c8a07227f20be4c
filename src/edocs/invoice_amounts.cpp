#include "edocs/invoice_amounts.h"

#include <QRegularExpression>
#include <cmath>
#include <map>
#include <optional>

#include "documents/kurus_amounts.h"
#include "edocs/field_names.h"
#include "edocs/ubl_texts.h"

namespace edocs {

namespace {

// Quantities, unit prices and factors go out with up to this many decimals: more than any price
// the program keeps, few enough that a computed net price does not carry binary noise.
constexpr int kKeptDecimals = 8;
// A line's share of the footer discount as a factor of its base: enough decimals that the factor
// gives the share to the kuruş on a line of any size.
constexpr int kFooterFactorDecimals = 12;

double keptValue(double value)
{
    return plainNumber(value, kKeptDecimals).toDouble();
}

// The factor an allowance states: its nominal one when base × factor is the allowance to the
// kuruş, else the line's own (the spreading of a footer discount, or a line split from its amount
// with VAT, may give a line a kuruş more or less than its base × the nominal factor).
QString allowanceFactor(const QString& nominal, qint64 allowance, qint64 base)
{
    if (base == 0 || toKurus(double(base) / 100.0 * nominal.toDouble()) == allowance)
        return nominal;
    return plainNumber(double(allowance) / double(base), kFooterFactorDecimals);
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
    return documents::toKurus(amount, kDocumentDecimals);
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
    // The lines to the kuruş, the same arithmetic that gave the invoice's totals: the document
    // states what the account was charged.
    std::vector<documents::KurusLineInput> inputs;
    inputs.reserve(r.lines.size());
    for (const Record& l : r.lines)
        inputs.push_back({d.foreign ? l.number("DVZ_TUTARI") : l.number("KPB_TUTARI"), l.number("ISK_YUZDE"),
                          l.number("KDV_YUZDE")});
    const documents::KurusTotals kurus = documents::kurusTotals(
        inputs, included,
        {inv.flag("FAT_ALTI_ISK"), inv.number("FAT_ALTI_ISK_YUZDE"), inv.flag(fields::kDiscountOnGross)},
        kDocumentDecimals);

    // The footer discount's percentage is of the lines it is spread over, unless it was taken of
    // the gross subtotal: then its share of what the line discounts leave.
    const qint64 spreadOver = kurus.gross - kurus.lineDiscount;
    const QString footerFactor = !inv.flag(fields::kDiscountOnGross)
        ? plainNumber(inv.number("FAT_ALTI_ISK_YUZDE") / 100.0, kKeptDecimals)
        : spreadOver == 0 ? QString()
                          : plainNumber(double(kurus.footerDiscount) / double(spreadOver), kKeptDecimals);
    std::map<QString, std::size_t> groupOfRate;
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        const Record& l = r.lines[i];
        const documents::KurusLine& k = kurus.lines[i];
        LineAmounts a;
        a.rate = l.number("KDV_YUZDE");
        const double quantity = keptValue(l.number("MIKTAR"));
        double price = d.foreign ? l.number("DVZ_FIYATI") : l.number("KPB_FIYATI");
        if (included) {
            // The price net of VAT, unless quantity × that price misses the line's base (split
            // from its amount with VAT rounded to the kuruş) by more than the half kuruş of
            // rounding: then the base over the quantity.
            price = keptValue(price / ((100.0 + a.rate) / 100.0));
            if (quantity != 0.0 && std::fabs(quantity * price * 100.0 - double(k.base)) > 0.5)
                price = double(k.base) / 100.0 / quantity;
        }
        price = keptValue(price);
        a.quantityText = plainNumber(quantity, kKeptDecimals);
        a.priceText = plainNumber(price, kKeptDecimals);
        a.base = k.base;
        a.lineDiscountFactor =
            allowanceFactor(plainNumber(l.number("ISK_YUZDE") / 100.0, kKeptDecimals), k.lineDiscount, k.base);
        a.lineDiscount = k.lineDiscount;
        a.footerBase = k.footerBase;
        if (k.footerDiscount != 0) {
            a.footerFactor = allowanceFactor(footerFactor, k.footerDiscount, k.footerBase);
            a.footerDiscount = k.footerDiscount;
        }
        a.amount = k.amount;
        a.vat = k.vat;

        const QString key = plainNumber(a.rate);
        auto [it, added] = groupOfRate.emplace(key, d.taxes.size());
        if (added) {
            TaxGroup g;
            g.rate = a.rate;
            d.taxes.push_back(g);
        }
        TaxGroup& g = d.taxes[it->second];
        g.taxable += a.amount;
        g.vat += a.vat;
        if (a.rate == 0.0 && g.exemptionCode.isEmpty() && !l.text("E_VERGI_KODU").isEmpty()) {
            g.exemptionCode = l.text("E_VERGI_KODU");
            g.exemptionReason = l.text("E_VERGI_ACIKLAMA");
        }
        // A negative discount is a surcharge: it goes out as a charge.
        for (const qint64 off : {a.lineDiscount, a.footerDiscount}) {
            if (off >= 0)
                d.allowanceTotal += off;
            else
                d.chargeTotal -= off;
        }
        d.lines.push_back(a);
    }
    for (const TaxGroup& g : d.taxes)
        d.taxTotal += g.vat;
    // GİB's way: the line total is the lines before their discounts, the discounts and charges
    // stand beside it, and line total − allowances + charges = the amount without VAT.
    d.lineTotal = kurus.gross;
    d.taxExclusive = kurus.net;
    d.taxInclusive = d.taxExclusive + d.taxTotal;
    d.payable = d.taxInclusive;

    if (inv.flag(fields::kWithholding) && inv.number(fields::kWithheld) != 0.0) {
        const std::optional<double> percent = withholdingPercentOf(inv.text(fields::kWithholdingRate));
        const QString percentText = percent ? plainNumber(*percent, 2) : inv.text(fields::kWithholdingRate);
        const WithholdingType type = withholdingTypeFor(percentText);
        if (!percent || QLatin1String(type.code).isEmpty())
            throw BuildError(QStringLiteral("KDV tevkifat oranı \"%1\" için GİB'in tevkifat türü listesinde genel bir "
                                            "tür yok (2/10, 3/10, 4/10, 5/10, 7/10 ve 9/10 gönderilebilir): "
                                            "e-belge oluşturulamadı. Bu fatura için tevkifat oranını düzeltiniz "
                                            "ya da faturayı entegratörün portalından kesiniz.")
                                 .arg(inv.text(fields::kWithholdingRate)));
        d.withheld = true;
        d.withholding.percentText = percentText;
        d.withholding.typeCode = QString::fromLatin1(type.code);
        d.withholding.typeName = QString::fromUtf8(type.name);
        d.withholding.taxable = d.taxTotal;
        d.withholding.amount = documents::withheldKurus(d.taxTotal, *percent, kDocumentDecimals);
        d.payable = d.taxInclusive - d.withholding.amount;
    }
    return d;
}

} // namespace edocs
