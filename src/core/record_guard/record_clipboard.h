#pragma once

// The record clipboard of the record-changed guard. A copy turns the current record of one of the
// four tables (and, for a stock card, on request its bill of materials) into an XML document —
// root named by the table key, one "row_tablomuz" element per row, one child element per data
// field named by the field name in lower case holding the value as text — and keeps it in memory
// for the paste, which inserts it as a new record through the table's own rules.
//
// Text forms: numbers with the decimal comma in their shortest exact form ("1234,5"), dates
// "dd.mm.yyyy", times "hh:mm:ss", Booleans "True"/"False", blobs in Base64, a blank field empty.

#include <QByteArray>
#include <QString>
#include <optional>

namespace db {
class Table;
class Field;
} // namespace db

namespace core {

// The dataset of a table key ("STOK" Data.stok, "CARI" Data.cari, "S_HRKT" Data.s_hrkt, "C_HRKT"
// Data.c_hrkt); nullptr for any other key.
db::Table* recordGuardTable(const QString& key);

// The root word of the bill-of-materials document.
inline const QString kUretimPlaniKey = QStringLiteral("ur_plan");

// The XML text of the current row (allRows false) or of every row from the first (allRows true).
QByteArray recordsToXml(const QString& root, db::Table& view, bool allRows);

// The value's clipboard text, and the value written back from such a text.
QString clipboardText(const db::Field& field);
void setFromClipboardText(db::Field& field, const QString& text);

// How the paste treats a field of the table with that key: left alone (keys, links, card totals),
// a Boolean only from a non-empty text, a foreign price/amount only from a text that is neither
// empty nor "0", anything else from the text (an empty text clears it).
enum class PasteRule { Skip, BooleanIfGiven, UnlessEmptyOrZero, Text };
PasteRule pasteRule(const QString& key, const db::Field& field);

// Writes the rows of a clipboard document into the view by the paste rules of `key`: the first
// row into the record the view is editing (or a new record inserted for it) and posts it; with
// allRows every following row too, each inserted and posted. Gives the number of rows written;
// a text that is no such document throws db::Error.
int pasteXml(const QString& key, db::Table& view, const QByteArray& xml, bool allRows);

// The documents of the last copies, by key (lower case file word: "stok", "ur_plan" ...).
class RecordClipboard {
public:
    void put(const QString& key, QByteArray xml);
    std::optional<QByteArray> get(const QString& key) const;
    void clear();
};
RecordClipboard& recordClipboard();

// Copies the current record of the keyed table (normally in edit state, with the edited values) to
// the clipboard; for "STOK" asks whether the bill of materials comes too. Gives 1 when copied,
// 0 otherwise: an empty table ("kayıt içeriğinde kopyalanacak satır bulunamadı."), an unknown key,
// or a failure, which is reported to the user. The clipboard keeps its earlier contents then.
int tablo_kopyalaXml(const QString& key);

// Inserts the clipboard record into the keyed table as a new record and posts it through the
// table's rules; for "STOK" with uretim_plani_da_kopyalandi also the bill-of-materials rows under
// the new card. Errors of the rules (a refused right, a failed check) pass to the caller.
void tablo_yapistirXml(const QString& key);

} // namespace core
