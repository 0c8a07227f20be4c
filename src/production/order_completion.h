#pragma once

// The order completion of productions ordered in parts: per subcontractor, product and order
// number, what was ordered (the records in the order word's state), what came back as finished
// production (every other state; a record with no state is neither) with its scrap, what is still outstanding and the received
// percentage. Splits (UR_TURU false) count neither way.
//
// An order group is (FASONCU_AUTO_NO, UR_STOKAUTONO, UR_EVRAKNO), an empty subcontractor reading
// as 0 and an empty order number as "". A delivery by a subcontractor matches that subcontractor's
// order; an in-house delivery (no subcontractor) matches the first order row of the product and
// order number, whoever its subcontractor. Deliveries without an order are left out.
//
// Quantities keep their decimals; the percentage is received × 100 / ordered rounded to two
// decimals (halves to even), 0 when nothing was ordered. The order word is a bound value.

#include <QString>
#include <vector>

namespace db {
class Database;
class Table;
} // namespace db

namespace production {

struct OrderCompletionRow {
    double subcontractor = 0;  // NUMBER1
    double stock = 0;          // NUMBER2
    QString orderNo;           // ALPHA32
    QString subcontractorName; // ALPHA34: title, name and surname, joined by blanks
    QString stockName;         // ALPHA35
    QString unit;              // ALPHA33
    double ordered = 0;        // NUMBER3
    int orders = 0;            // NUMBER4
    double received = 0;       // NUMBER6
    int deliveries = 0;        // NUMBER7
    double outstanding = 0;    // NUMBER8: ordered − received
    double onHand = 0;         // NUMBER9: the product card's remaining quantity
    double scrap = 0;          // NUMBER10
    double percent = 0;        // NUMBER19
};

// The rows, ordered as the report lists them: by subcontractor name, product name and order
// number. Throws (db::Error) when a query fails.
std::vector<OrderCompletionRow> orderCompletionRows(const db::Database& company, const QString& orderWord);

// Empties the work table and writes the rows, all in one transaction: on a failure it throws and
// the table is as empty as before.
void writeOrderCompletion(db::Table& table_2, const std::vector<OrderCompletionRow>& rows);

// Empties the work table (its rows live only while the report is shown).
void emptyOrderCompletion(db::Table& table_2);

} // namespace production
