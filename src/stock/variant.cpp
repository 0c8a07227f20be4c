#include "stock/variant.h"

#include <QVariant>

#include "db/dataset.h"
#include "db/field.h"

namespace stock {

Variant variantOf(const db::DataSet& d)
{
    return {d.fieldByName("DEPONO").asString(), d.fieldByName("PARTINO").asString(), d.fieldByName("RENK").asString(),
            d.fieldByName("RENKKODU").asString(), d.fieldByName("BEDENNO").asString()};
}

void writeVariant(db::DataSet& d, const Variant& v)
{
    d.fieldByName("DEPONO").setAsString(v.depono);
    d.fieldByName("PARTINO").setAsString(v.partino);
    d.fieldByName("RENK").setAsString(v.renk);
    d.fieldByName("RENKKODU").setAsString(v.renkkodu);
    d.fieldByName("BEDENNO").setAsString(v.bedenno);
}

QString variantCondition()
{
    // The TR collation is exact (distinct texts never compare equal) and is the collation of the
    // variant index, so the comparison runs as an index seek.
    return QStringLiteral("STOKNO = ? AND DEPONO IS ? COLLATE TR AND PARTINO IS ? COLLATE TR AND "
                          "RENK IS ? COLLATE TR AND RENKKODU IS ? COLLATE TR AND BEDENNO IS ? COLLATE TR");
}

QVariantList variantValues(const Variant& v)
{
    const auto text = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    return {text(v.depono), text(v.partino), text(v.renk), text(v.renkkodu), text(v.bedenno)};
}

} // namespace stock
