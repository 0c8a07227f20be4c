/*
 * Offers the search criteria for a cheque list, opens the list sorted by the chosen one and finds
 * a row by the start of its text. A criterion is known by its position in one table, which ties
 * caption, field and sort order together, so callers must keep the order of the captions.
 */
#include "accounts/cheque_picker.h"

#include "core/catalogue/datasets.h"
#include "db/query.h"
#include "db/turkish.h"

namespace accounts {

namespace {

struct Criterion {
    const char* caption;
    const char* field;
    const char* order;
};

constexpr Criterion kCriteria[] = {
    {"Adı Soyadı", "CARIADISOYADI", " ORDER BY C1.CARIADISOYADI, C1.CARITICUNVANI, C1.VADE_TRH"},
    {"Ticari Ünvanı", "CARITICUNVANI", " ORDER BY C1.CARITICUNVANI, C1.CARIADISOYADI, C1.VADE_TRH"},
    {"Evrak Numarası", "EVRAKNO", " ORDER BY C1.EVRAKNO, C1.CARIADISOYADI"},
    {"Özel Kodu", "OZELKODU", " ORDER BY C1.OZELKODU, C1.CARIADISOYADI"},
};

constexpr int kCount = int(std::size(kCriteria));

} // namespace

QStringList chequeCriterionCaptions()
{
    QStringList captions;
    for (const Criterion& c : kCriteria)
        captions << QString::fromUtf8(c.caption);
    return captions;
}

QString chequeCriterionField(int position)
{
    return position >= 0 && position < kCount ? QLatin1String(kCriteria[position].field) : QString();
}

void openChequeQuery(db::Query& query, const QString& word, int position)
{
    const core::catalogue::QueryDef* stored = core::catalogue::findQuery(QStringLiteral("ceksenet_sorgu_Q"));
    // A position outside the table falls back to the stored order. The fixed orders use the alias
    // C1, which the stored statement has to define.
    const QString order = position >= 0 && position < kCount ? QLatin1String(kCriteria[position].order)
                                                             : QStringLiteral(" ") + stored->orderBy;
    query.setSql(stored->sql + order);
    query.bindValue(QStringLiteral("belge"), word);
    query.open();
}

// Rows are counted from 1 and the first match wins. Both texts are folded alike before comparing.
// Without a match the query stays on its current row.
bool locateChequePrefix(db::Query& query, int position, const QString& text)
{
    const QString name = chequeCriterionField(position);
    if (name.isEmpty() || !query.isActive())
        return false;
    const int column = query.fieldByName(name).index();
    const QString wanted = db::turkish::fold(text);
    const int rows = query.recordCount();
    for (int row = 1; row <= rows; ++row) {
        if (db::turkish::fold(query.valueAt(row, column).toString()).startsWith(wanted)) {
            query.moveTo(row);
            return true;
        }
    }
    return false;
}

} // namespace accounts
