#pragma once

// The batch invoice: the documents of one account in a date range (typically the waybills of a
// period) gathered into one new sales invoice, their lines summed per product or per product
// group, and the gathered documents marked accounted ("Muhasebelendi") so that they are not
// gathered again. The form (forms/f_toplu_yazdir_U) asks for the criteria and shows the summed
// rows; the sales screen builds and saves the invoice from them through the buffer engine.
//
//  - batchCondition turns the criteria into the condition shared by the document query, the
//    aggregation and the marking: SQL over `fatura f` with bound values, never typed text;
//  - openBatchLines fills the batch query (the data module's scratch query) with the sums; a row
//    whose quantities sum to 0 gets the average price 0 and is flagged (SIFIR_MIKTAR = 1);
//  - buildBatchInvoice adds one line per row (a product whose stock card is gone is left out and
//    named), puts the batch account on the invoice and saves it; it answers the key of the invoice
//    it saved, or -1;
//  - markBatchDocuments marks the documents of the condition; the form calls it only after an
//    invoice was saved by that run.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace core {
class TData;
class TData2;
struct StateWords;
} // namespace core
namespace db {
class Database;
class DataSet;
class Query;
} // namespace db

namespace invoices {

class InvoiceEditor;

// The word of a criteria box that adds no condition.
inline const QString kBatchAllWord = QStringLiteral("-- Tümü --");

struct BatchCriteria {
    double carino = -1; // the chosen account; 0 or below: every account
    QString startText;  // the date boxes as typed ("dd.mm.yyyy"; the empty mask adds nothing)
    QString endText;
    QString accounted; // "Muhasebelenen", "Muhasebelenmeyen"; another text adds nothing
    QString state;     // a state word; another text adds nothing
};

struct BatchCondition {
    QString sql;                 // " AND f.CARINO = ? AND f.FAT_TAR >= ? ..." after "WHERE 1=1"
    QVariantList values;         // its bound values, in order
    bool accountedReset = false; // the accounted box reads no known word: set it back to "-- Tümü --"
    bool stateReset = false;     // the state box reads no state word: the same
};

// A date box's text that is neither empty nor a date raises db::ValueError naming its field
// (DATE1 the start, DATE2 the end) and telling the user in the box's words.
BatchCondition batchCondition(const BatchCriteria& criteria, const core::StateWords& words);

// The documents of the condition: how many, and the non-empty waybill numbers joined by ", ".
struct BatchDocuments {
    int count = 0;
    QString waybills;
};
BatchDocuments findBatchDocuments(const db::Database& database, const BatchCondition& condition);

enum class BatchGrouping { Product = 0, Group = 1 };

// The batch query: the data module's scratch query.
db::Query& batchQuery(core::TData& data);

// Opens the sums of the documents' lines into `query`: per product STOKNO, CINSI, MIKTARI,
// KPB_STR_TOP, ORT_BIRIM_FIYAT, SIFIR_MIKTAR; per group STOK_GRUBU and the same sums.
void openBatchLines(db::Query& query, const BatchCondition& condition, BatchGrouping grouping);
// True when the sums give an invoice: two or more rows, or one whose quantity is not empty.
bool batchHasLines(db::Query& query);

// The current row of the batch query.
struct BatchRow {
    bool perProduct = true;
    double stokno = 0;   // per product
    QString name;        // CINSI per product, STOK_GRUBU per group
    double quantity = 0; // MIKTARI
    double price = 0;    // ORT_BIRIM_FIYAT (0 when the quantities sum to 0)
    bool zeroQuantity = false;
};
BatchRow batchRow(const db::DataSet& query);

// One group line from the current row of the batch query: CINSI and STOK_GRUBU the group, the
// quantity rounded half to even to a whole number, the average own-currency price; no stock.
void grup_satirini_faturaya_ekle(core::TData& data, bool satis);

struct BatchBuild {
    double savedKey = -1;     // the invoice this run saved; -1: none
    QStringList skipped;      // products whose stock card is gone
    QStringList zeroQuantity; // rows priced 0 because their quantities sum to 0
};
// Fills the new invoice open in the buffers from the batch query (when the batch-lines flag is
// set), puts the batch account on it and saves it. Needs the right to add invoice lines. Says what
// was left out or priced 0; a build that adds no line saves nothing.
BatchBuild buildBatchInvoice(core::TData& data, InvoiceEditor& editor);

// Marks every document of the condition accounted; answers the rows changed.
qint64 markBatchDocuments(const db::Database& database, const BatchCondition& condition);

// The form's remembered values (prg_ayar).
struct BatchFormValues {
    QDate start, end;               // DATE1, DATE2
    QString accounted;              // ALPHA15
    QString state;                  // ALPHA16
    QString newState;               // ALPHA17
    int grouping = 0;               // INTEGER1
    bool nextInvoiceNumber = false; // LOGICAL4
    bool nextWaybillNumber = false; // LOGICAL5
    bool markInvoice = false;       // LOGICAL6
    bool markDocuments = false;     // LOGICAL7
};
// As the program options hold them (dates not later than 01.01.1900 read as none).
BatchFormValues rememberedBatchValues();
// Writes them into prg_ayar and reloads the program options from it.
void rememberBatchValues(core::TData2& data2, const BatchFormValues& values);

// The messages of the batch.
QString nothingFoundText(const QString& startText, const QString& endText, const QString& accounted,
                         const QString& state);
QString batchNotesText(const BatchBuild& build);
QString batchFailedText();

} // namespace invoices
