#include "stock/variant.h"

#include <QVariant>

#include "db/dataset.h"
#include "db/field.h"
#include "stock/field_slot.h"

namespace stock {

Variant variantOf(const db::DataSet& d)
{
    return {F<"DEPONO">(d).asString(), F<"PARTINO">(d).asString(), F<"RENK">(d).asString(), F<"RENKKODU">(d).asString(),
            F<"BEDENNO">(d).asString()};
}

void writeVariant(db::DataSet& d, const Variant& v)
{
    F<"DEPONO">(d).setAsString(v.depono);
    F<"PARTINO">(d).setAsString(v.partino);
    F<"RENK">(d).setAsString(v.renk);
    F<"RENKKODU">(d).setAsString(v.renkkodu);
    F<"BEDENNO">(d).setAsString(v.bedenno);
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
