/*
 * Decides which numbers a sales document is offered when its entry type changes and how far a
 * counter moves after a save. The functions keep no state: assignNumbers works on copies of the
 * texts it is given, and the advanced... functions return the new counter value, or nothing when
 * it stays, for the caller to store.
 */
#include "invoices/numbering.h"

#include "invoices/state_words.h"

namespace invoices {

namespace {

const QString kWaybill = QStringLiteral("İrsaliye");

} // namespace

bool e_islem_mi(const QString& entryType)
{
    return asciiUpper(entryType).contains(QStringLiteral("E - "));
}

QString eDocumentSeries(const QString& entryType)
{
    struct Series {
        const char* type;
        const char* series;
    };
    static const Series kSeries[] = {
        {"E - Fatura", "E_FATURA"},     {"E - Fatura İnt. Satışı", "E_FATURA"},
        {"E - Arşiv", "E_ARSIV"},       {"E - Arşiv İnt. Satışı", "E_ARSIV_INT"},
        {"E - İrsaliye", "E_IRSALIYE"}, {"E - Müstahsil", "E_MUSTAHSIL"},
    };
    // The match is on the whole trimmed text, so "E - Fatura X" contains "E - " yet has no series.
    const QString typed = asciiUpper(entryType.trimmed());
    for (const Series& s : kSeries)
        if (typed == asciiUpper(QString::fromUtf8(s.type)))
            return QString::fromLatin1(s.series);
    return {};
}

DocumentNumbers assignNumbers(const QString& entryType, const DocumentNumbers& current, const NumberCounters& counters,
                              bool sent)
{
    DocumentNumbers n = current;
    if (e_islem_mi(entryType)) {
        n = {};
        if (!sent && counters.eSeriesAutomatic && !counters.eSeriesNext.isEmpty())
            n.eId = counters.eSeriesNext;
        return n;
    }
    // A number is taken back only where it equals the counter's offer. With nextInvoice "120",
    // changing to a type without "Fatura" clears fatNo "120" but keeps a typed "98".
    n.eId.clear();
    if (entryType.contains(QStringLiteral("Fatura")) && !counters.nextInvoice.isEmpty()) {
        n.fatNo = counters.nextInvoice;
        n.irsNo.clear();
    } else if (!counters.nextInvoice.isEmpty() && n.fatNo == counters.nextInvoice) {
        n.fatNo.clear();
    }
    if (!counters.nextWaybill.isEmpty()) {
        if (entryType != kWaybill) {
            if (n.irsNo == counters.nextWaybill)
                n.irsNo.clear();
        } else {
            if (!counters.nextInvoice.isEmpty() && n.fatNo == counters.nextInvoice)
                n.fatNo.clear();
            n.irsNo = counters.nextWaybill;
        }
    }
    return n;
}

std::optional<qint64> wholeNumber(const QString& number)
{
    bool ok = false;
    const qint64 value = number.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool entryTypeUsesInvoiceNumber(const QString& entryType)
{
    return entryType.trimmed().isEmpty() || entryType.contains(QStringLiteral("Fatura"));
}

std::optional<double> advancedInvoiceCounter(const QString& fatNo, std::optional<double> counter)
{
    const std::optional<qint64> used = wholeNumber(fatNo);
    // With the counter at 100, "105" gives 106, while "99" or "A-7" gives nothing.
    if (!counter || *counter <= 0 || !used || double(*used) < *counter)
        return std::nullopt;
    return double(*used) + 1;
}

std::optional<double> advancedWaybillCounter(const QString& irsNo, std::optional<double> counter)
{
    const std::optional<qint64> used = wholeNumber(irsNo);
    // Unlike the invoice counter, a counter of 0 is accepted here: "5" then gives 6.
    if (!counter || !used || double(*used) < *counter)
        return std::nullopt;
    return double(*used) + 1;
}

bool eSeriesAdvances(const QString& eId, bool automatic, bool runningNumberSet, const QString& seriesNext)
{
    return automatic && runningNumberSet && QString::compare(eId, seriesNext) >= 0;
}

} // namespace invoices
