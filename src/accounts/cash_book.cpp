/*
 * Builds the filters that pick cash movements and adds the picked rows up by currency and kind.
 * cashBookCarryOver gives the filter for cashCarryOver, whose groups go into cashBookTotals as the
 * opening amounts; writeCashGroups stores a list of groups in a table. Rows are read by walk,
 * turned into a Row by rowOf and summed in Groups, so carry-over and listing follow the same rules
 * for kind, amount and side. Both must be given the same amounts mode and own symbol, or their
 * groups will not match.
 */
#include "accounts/cash_book.h"

#include <QStringList>

#include "accounts/balance_arithmetic.h"
#include "accounts/field_names.h"
#include "db/database.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"

namespace accounts {

namespace {

// Dates and times reach the filter texts from QDate/QTime only, never as typed.
QString dateText(const QDate& d)
{
    return QLatin1Char('\'') + d.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
}

QString timeText(const QTime& t)
{
    return QLatin1Char('\'') + t.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('\'');
}

// A collected document (cash on its due date and collection time) and its complement.
const QString kCollected = QStringLiteral("(LOGICAL1=True AND ISL_TUR<>'Nakit')");

// The window's test on one pair of date and time fields; empty when it has no bound.
QString windowOn(const QString& date, const QString& time, const CashWindow& w)
{
    // Date and time sit in separate fields, so a bound with a time needs two cases: a start at
    // 14:00 takes later days whole and the start day from 14:00:00 on. A start time without a
    // start date adds no test, while an end time without an end date is tested alone, on whatever
    // day.
    QStringList parts;
    if (w.startDate) {
        if (w.startTime)
            parts << QStringLiteral("(%1>%2 OR (%1=%2 AND %3>=%4))")
                         .arg(date, dateText(*w.startDate), time, timeText(*w.startTime));
        else
            parts << QStringLiteral("%1>=%2").arg(date, dateText(*w.startDate));
    }
    if (w.endDate) {
        if (w.endTime)
            parts << QStringLiteral("(%1<%2 OR (%1=%2 AND %3<=%4))")
                         .arg(date, dateText(*w.endDate), time, timeText(*w.endTime));
        else
            parts << QStringLiteral("%1<=%2").arg(date, dateText(*w.endDate));
    } else if (w.endTime) {
        parts << QStringLiteral("%1<=%2").arg(time, timeText(*w.endTime));
    }
    return parts.join(QStringLiteral(" AND "));
}

QString beforeStart(const QString& date, const QString& time, const CashWindow& w)
{
    // Mirrors the start bound of windowOn: that one includes the start moment with >=, this one
    // excludes it with <, so no movement is both carried over and listed. The start date must be
    // set, which cashBookCarryOver checks first.
    if (w.startTime)
        return QStringLiteral("(%1<%2 OR (%1=%2 AND %3<%4))")
            .arg(date, dateText(*w.startDate), time, timeText(*w.startTime));
    return QStringLiteral("%1<%2").arg(date, dateText(*w.startDate));
}

// Both forms of the cash date: the collected document's and every other movement's.
QString byCashMoment(const QString& onDue, const QString& onTransaction)
{
    return QStringLiteral("((%1 AND %2) OR (NOT %1 AND %3))").arg(kCollected, onDue, onTransaction);
}

struct Row {
    qint64 key = 0;
    QString symbol;
    QString kind;
    bool accountDebit = false;
    double amount = 0;
    bool counts = false;
};

QStringList walkedColumns()
{
    // rowOf reads these columns by position, so the order here and the field numbers there must
    // change together.
    return {QStringLiteral("AUTO_CHAREKETNO"), QLatin1String(fields::kCollected),    QStringLiteral("ISL_TUR"),
            QStringLiteral("TUTAR_TUR"),       QStringLiteral("H_TUTAR"),     QStringLiteral("H_PARABIRIMI"),
            QStringLiteral("KPB_TUTAR"),       QStringLiteral("DOVIZ_TUTAR"), QStringLiteral("DOVIZ_SIMGE")};
}

// The group and amount of one movement by the mode's rule.
Row rowOf(db::Query& q, CashAmounts amounts, const QString& ownSymbol)
{
    Row r;
    r.key = q.field(0).value().toLongLong();
    r.kind = q.field(1).asBoolean() ? QStringLiteral("Nakit") : q.field(2).asString();
    r.accountDebit = q.field(3).asBoolean();
    // In this mode a row counts even with amount 0. In the other, the own-currency amount wins
    // when positive, then the foreign one: KPB_TUTAR 0 and DOVIZ_TUTAR 50 give 50 under
    // DOVIZ_SIMGE. With neither positive, `counts` stays false and callers skip the row.
    if (amounts == CashAmounts::AccountCurrency) {
        r.symbol = q.field(5).asString();
        r.amount = q.field(4).asFloat();
        r.counts = true;
    } else if (q.field(6).asFloat() > 0) {
        r.symbol = ownSymbol;
        r.amount = q.field(6).asFloat();
        r.counts = true;
    } else if (q.field(7).asFloat() > 0) {
        r.symbol = q.field(8).asString();
        r.amount = q.field(7).asFloat();
        r.counts = true;
    }
    return r;
}

// Groups in the order first met; the own-currency "Nakit" row always first.
class Groups {
public:
    explicit Groups(const QString& ownSymbol) { at(ownSymbol, QStringLiteral("Nakit")); }
    // Keeps the seed's order and adds no own-currency row. The position is taken before push_back,
    // when size() is still the index of the new group.
    explicit Groups(std::vector<CashGroup> seed)
    {
        for (CashGroup& g : seed) {
            index_.insert(keyOf(g.symbol, g.kind), groups_.size());
            groups_.push_back(std::move(g));
        }
    }
    // Finds or creates the group. The reference holds only until another group is created, since
    // the vector may then move its elements.
    CashGroup& at(const QString& symbol, const QString& kind)
    {
        const QString key = keyOf(symbol, kind);
        auto it = index_.find(key);
        if (it == index_.end()) {
            it = index_.insert(key, groups_.size());
            groups_.push_back({symbol, kind, 0, 0});
        }
        return groups_[*it];
    }
    void add(const Row& r)
    {
        CashGroup& g = at(r.symbol, r.kind);
        // An account debit is a cash credit.
        (r.accountDebit ? g.credit : g.debit) += r.amount;
    }
    const CashGroup* find(const QString& symbol, const QString& kind) const
    {
        auto it = index_.find(keyOf(symbol, kind));
        return it == index_.end() ? nullptr : &groups_[*it];
    }
    std::vector<CashGroup>& groups() { return groups_; }

private:
    static QString keyOf(const QString& symbol, const QString& kind)
    {
        // Upper case makes groups match regardless of case, while the group keeps the spelling met
        // first. The separator keeps "AB" with "C" apart from "A" with "BC".
        return symbol.toUpper() + QChar(0x1f) + kind.toUpper();
    }
    std::vector<CashGroup> groups_;
    QHash<QString, std::size_t> index_;
};

// Walks the rows of the view's table that a condition picks, in the given order.
template <typename Visit>
void walk(db::Table& view, const db::SqlCondition& where, const QString& orderBy, CashAmounts amounts,
          const QString& ownSymbol, Visit visit)
{
    // Reads through a query of its own, so the view's current row is not moved.
    QStringList cols;
    for (const QString& c : walkedColumns())
        cols << db::quotedName(c);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(cols.join(QStringLiteral(", ")), db::quotedTableName(view), where.sql);
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    db::Query q(view.database(), sql);
    for (const QVariant& v : where.binds)
        q.addBindValue(v);
    q.open();
    for (q.first(); !q.eof(); q.next())
        visit(rowOf(q, amounts, ownSymbol));
    q.close();
}

} // namespace

db::Filter cashBookCountedRows()
{
    return db::Filter::parse(
        QStringLiteral("NOT ((ISLENDIGI_YER='T' AND ISL_TUR='Taksit') OR (ISLENDIGI_YER='F' AND ISL_TUR='Fatura'))"));
}

db::Filter cashBookLinkedWindow(const CashWindow& window)
{
    // Both date forms get the same window, so when this one has no bound the other has none
    // either.
    const QString onDue = windowOn(QStringLiteral("VADE_TRH"), QString::fromLatin1(fields::kCollectedAt), window);
    if (onDue.isEmpty())
        return {};
    return db::Filter::parse(
        byCashMoment(onDue, windowOn(QStringLiteral("ISL_TRH"), QStringLiteral("ISL_SAAT"), window)));
}

db::Filter cashBookCarryOver(const CashWindow& window, bool linked)
{
    if (!window.startDate)
        return {};
    const QString onTransaction = beforeStart(QStringLiteral("ISL_TRH"), QStringLiteral("ISL_SAAT"), window);
    const QString text = linked
        ? byCashMoment(beforeStart(QStringLiteral("VADE_TRH"), QString::fromLatin1(fields::kCollectedAt), window),
                       onTransaction)
        : onTransaction;
    // The counted-rows filter is joined in here because cashCarryOver uses only the filter it is
    // given, not the view's own.
    return db::Filter::conjunction({cashBookCountedRows(), db::Filter::parse(text)});
}

std::vector<CashGroup> cashCarryOver(db::Table& view, const db::Filter& carryOver, CashAmounts amounts,
                                     const QString& ownSymbol)
{
    // An empty filter stands for no start date. Returning here gives no groups at all, not even
    // the own "Nakit" row.
    if (carryOver.isEmpty())
        return {};
    Groups groups(ownSymbol);
    walk(view, view.conditionOf(carryOver), {}, amounts, ownSymbol, [&](const Row& r) {
        if (r.counts)
            groups.add(r);
    });
    return std::move(groups.groups());
}

CashBookTotals cashBookTotals(db::Table& view, std::vector<CashGroup> carryOver, CashAmounts amounts,
                              const QString& ownSymbol)
{
    CashBookTotals totals;
    totals.carryOver = std::move(carryOver);
    Groups carried(totals.carryOver);
    Groups general(ownSymbol);
    // The opening amounts are assigned, not added, so the carry-over must hold each group once.
    // Groups it has beyond own "Nakit" follow in its order.
    for (const CashGroup& g : totals.carryOver) {
        CashGroup& seeded = general.at(g.symbol, g.kind);
        seeded.debit = g.debit;
        seeded.credit = g.credit;
    }
    if (view.isActive()) {
        walk(view, view.filterCondition(), view.orderClause(), amounts, ownSymbol, [&](const Row& r) {
            if (!r.counts)
                return;
            // The movement is added before its balance is taken, so the running balance includes
            // it and find cannot return null. With 100 carried as debit, an account debit of 30
            // raises the credit to 30 and the balance is taken of 100 and 30.
            general.add(r);
            const CashGroup& g = *general.find(r.symbol, r.kind);
            const Balance b = balanceOf(g.debit, g.credit);
            const QString letter = b.word == QStringLiteral("SIFIR")
                ? QStringLiteral("S")
                : (b.word == QStringLiteral("ALACAK") ? QStringLiteral("A") : QStringLiteral("B"));
            totals.running.insert(r.key, {b.amount, letter});
        });
    }
    totals.general = general.groups();
    // A debit of 150 with 100 carried over is listed as 50. A group with no listed movement stays
    // in the list with zeros.
    for (const CashGroup& g : totals.general) {
        CashGroup listed = g;
        if (const CashGroup* c = carried.find(g.symbol, g.kind)) {
            listed.debit -= c->debit;
            listed.credit -= c->credit;
        }
        totals.list.push_back(listed);
    }
    return totals;
}

void writeCashGroups(db::Table& target, const std::vector<CashGroup>& groups, const QString& marker)
{
    if (!target.isActive())
        target.open();
    // The table may be shared by views that show other rows: only this view's rows go.
    if (target.isFiltered() && !target.filter().isEmpty()) {
        const db::SqlCondition where = target.filterCondition();
        db::Query q(target.database(),
                    QStringLiteral("DELETE FROM %1 WHERE %2").arg(db::quotedTableName(target), where.sql));
        for (const QVariant& v : where.binds)
            q.addBindValue(v);
        q.exec();
    } else {
        target.emptyTable();
    }
    // The rows may have been deleted by a separate statement, so the open table is read again
    // before new ones are appended.
    target.refresh();
    for (const CashGroup& g : groups) {
        target.append();
        target.fieldByName("HESAP").setValue(g.symbol);
        target.fieldByName(fields::kReportKind).setValue(g.kind);
        // If the table is filtered by its marker, this value must fit that filter, or the next
        // call will not delete these rows.
        if (!marker.isEmpty())
            target.fieldByName(fields::kReportMarker).setValue(marker);
        target.fieldByName("TOPLAMBORC").setValue(g.debit);
        target.fieldByName("TOPLAMALACAK").setValue(g.credit);
        const Balance b = balanceOf(g.debit, g.credit);
        target.fieldByName("TOPLAMBAKIYE").setValue(b.amount);
        target.fieldByName("BAKIYETUR").setValue(b.word);
        target.post();
    }
    target.first();
}

} // namespace accounts
