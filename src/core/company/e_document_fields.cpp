/*
 * Builds the next number of a company's electronic documents and writes the starting values of
 * three document kinds. Field names are put together from a kind's prefix and a suffix, so a kind
 * needs columns named that way. The parts are read from the row, joined by nextDocumentNumber and
 * written back to the same row; posting is left to the caller. The defaults overwrite without
 * looking, so eDocumentDefaultsDue has to be asked first.
 */
#include "core/company/e_document_fields.h"

#include <QStringList>
#include <cmath>

#include "db/table.h"

namespace core {

namespace {

// Null gives an empty text and a value that is no number keeps its own text; whole numbers lose
// their decimal part, so 12.0 becomes "12".
QString numberText(const QVariant& number)
{
    if (number.isNull() || !number.isValid())
        return {};
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return number.toString();
    // The bound keeps the cast within the range of qint64, which ends near 9.2e18; larger,
    // fractional and non-finite values take the general format below.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e18)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 17);
}

} // namespace

const QStringList& eDocumentKinds()
{
    static const QStringList kinds = {QStringLiteral("E_FATURA"), QStringLiteral("E_ARSIV"),
                                      QStringLiteral("E_ARSIV_INT"), QStringLiteral("E_IRSALIYE"),
                                      QStringLiteral("E_MUSTAHSIL")};
    return kinds;
}

QString nextDocumentNumber(const QString& seriesYear, const QVariant& number, const QVariant& digits)
{
    QString text = numberText(number);
    if (!digits.isNull() && digits.isValid()) {
        const int width = digits.toInt();
        // With width 9, 1 becomes "000000001", while the ten characters of 1234567890 stay as they
        // are. A width that cannot be read as a number converts to 0 and pads nothing.
        if (width > 0 && text.size() < width)
            text = text.rightJustified(width, QLatin1Char('0'));
    }
    return seriesYear + text;
}

void recomputeNextDocumentNumber(db::Table& isyeri, const QString& kind)
{
    const db::Field& number = isyeri.fieldByName(kind + QStringLiteral("_SIRANO"));
    const db::Field& digits = isyeri.fieldByName(kind + QStringLiteral("_BASAMAK"));
    // A null field is passed on as an empty QVariant, so that nextDocumentNumber recognises it
    // whatever value() returns for null.
    const QString result = nextDocumentNumber(isyeri.fieldByName(kind + QStringLiteral("_SERI_YIL")).asString(),
                                              number.isNull() ? QVariant() : number.value(),
                                              digits.isNull() ? QVariant() : digits.value());
    isyeri.fieldByName(kind + QStringLiteral("_VERILECEKNO")).setAsString(result);
}

// Either field being filled is enough to answer false. The defaults fill E_FATURA_SERI_YIL
// themselves, so once they are written the answer turns false.
bool eDocumentDefaultsDue(const db::Table& isyeri)
{
    return isyeri.fieldByName("E_ENTEGRATOR_KODU").asString().isEmpty()
        && isyeri.fieldByName("E_FATURA_SERI_YIL").asString().isEmpty();
}

void writeEDocumentDefaults(db::Table& isyeri, int year)
{
    struct Kind {
        const char* prefix;
        const char* inUse;
        const char* automatic;
        const char* profile;
    };
    static const Kind kinds[] = {
        {"E_FATURA", "E_FATURA_KULLAN", "E_FATURA_NO_OTOMATIK", "TEMELFATURA"},
        {"E_ARSIV", "E_ARSIV_KULLAN", "E_ARSIV_NO_OTOMATIK", "EARSIVFATURA"},
        {"E_ARSIV_INT", "E_ARSIV_INT_KULLAN", "E_ARSIV_INT_NO_OTOMATIK", "EARSIVFATURA"},
    };
    // E_IRSALIYE and E_MUSTAHSIL are not in the table and keep their values. For 2026 each listed
    // kind ends with the number "---2026000000001".
    for (const Kind& kind : kinds) {
        const QString p = QString::fromLatin1(kind.prefix);
        isyeri.fieldByName(QString::fromLatin1(kind.inUse)).setAsBoolean(false);
        isyeri.fieldByName(QString::fromLatin1(kind.automatic)).setAsBoolean(false);
        isyeri.fieldByName(p + QStringLiteral("_SERI_YIL")).setAsString(QStringLiteral("---") + QString::number(year));
        isyeri.fieldByName(p + QStringLiteral("_SIRANO")).setAsFloat(1);
        isyeri.fieldByName(p + QStringLiteral("_BASAMAK")).setAsInteger(9);
        isyeri.fieldByName(p + QStringLiteral("_PROFILI")).setAsString(QString::fromLatin1(kind.profile));
        isyeri.fieldByName(p + QStringLiteral("_TIP_KODU")).setAsString(QStringLiteral("SATIS"));
        // The field rules recompute the number on each change; this makes it exact without them.
        recomputeNextDocumentNumber(isyeri, p);
    }
}

} // namespace core
