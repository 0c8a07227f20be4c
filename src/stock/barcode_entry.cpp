#include "stock/barcode_entry.h"

#include "core/data/data_modules.h"
#include "db/errors.h"
#include "stock/field_names.h"
#include "ui/messages.h"

namespace stock {

namespace {

// A row with `number` added after the card's last barcode; `fill` writes the rest. A pending row
// is posted first. An empty number gives a row with an empty barcode, as the table's rules let it
// (the duplicate check passes it; a scan is never empty, so never finds it). False when a rule
// refused.
template <typename Fill> bool addBarcode(core::TData& data, const QString& number, Fill fill)
{
    db::Table& barcodes = data.s_barkod();
    try {
        if (barcodes.isEditing())
            barcodes.post();
        barcodes.last();
        barcodes.insert();
        barcodes.fieldByName("BARKOD_NUMARASI").setAsString(number);
        fill(barcodes);
        barcodes.post();
    } catch (const db::Abort&) {
        return false;
    }
    return true;
}

} // namespace

QString barcodeFieldChoice(const QString& typed)
{
    if (typed.isEmpty() || typed == QLatin1String(" "))
        return QStringLiteral("BEDEN, RENK");
    return typed;
}

namespace {

// The variant fields a field choice names: each word is found as a case-sensitive part of it.
struct NamedFields {
    bool bedenno, renk, depono, renkkodu, partino;
};

NamedFields namedFields(const QString& choice)
{
    return {choice.contains(QLatin1String("BEDEN")), choice.contains(QLatin1String("RENK")),
            choice.contains(QLatin1String("DEPO")), choice.contains(QLatin1String("KODU")),
            choice.contains(QLatin1String("PARTI")) || choice.contains(QStringLiteral("PARTİ"))};
}

} // namespace

QString variantBarcodeDescription(const QString& fieldChoice, const Variant& variant)
{
    const QString separator = QStringLiteral(" - ");
    const NamedFields named = namedFields(fieldChoice);
    QString description;
    if (named.bedenno)
        description += separator + variant.bedenno;
    if (named.renk)
        description += separator + variant.renk;
    if (named.depono)
        description += separator + variant.depono;
    if (named.renkkodu)
        description += separator + variant.renkkodu;
    if (named.partino)
        description += separator + variant.partino;
    return description;
}

Variant scannedVariant(const QString& storedChoice, const Variant& row)
{
    const NamedFields named = namedFields(barcodeFieldChoice(storedChoice));
    Variant values;
    if (named.renk)
        values.renk = row.renk;
    if (named.bedenno)
        values.bedenno = row.bedenno;
    if (named.renkkodu)
        values.renkkodu = row.renkkodu;
    if (named.partino)
        values.partino = row.partino;
    if (named.depono)
        values.depono = row.depono;
    return values;
}

bool addGeneralBarcode(core::TData& data, const QString& number)
{
    return addBarcode(data, number, [](db::Table& barcode) {
        barcode.fieldByName(fields::kBarcodeVariantRow).setAsFloat(-1);
        barcode.fieldByName(fields::kBarcodeVariantFields).clear();
        barcode.fieldByName(fields::kBarcodeDescription).setAsString(QStringLiteral("GENEL BARKOD"));
    });
}

bool addVariantBarcode(core::TData& data, const QString& number, const QString& typedChoice)
{
    db::Table& rows = data.sh_bky();
    if (!rows.isActive() || rows.isEmpty())
        return false;
    const double rowKey = rows.fieldByName("AUTO_SH_AYRINTINO").asFloat();
    const Variant variant = variantOf(rows);
    const QString choice = barcodeFieldChoice(typedChoice);
    return addBarcode(data, number, [&](db::Table& barcode) {
        barcode.fieldByName(fields::kBarcodeVariantRow).setAsFloat(rowKey);
        barcode.fieldByName(fields::kBarcodeVariantFields).setAsString(choice);
        barcode.fieldByName(fields::kBarcodeDescription).setAsString(variantBarcodeDescription(choice, variant));
    });
}

} // namespace stock
