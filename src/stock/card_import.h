#pragma once

// Stock cards from a spreadsheet: the creation pass and the update pass of the card form's import
// mode. The user maps spreadsheet columns to card fields; every row is written through Data.stok
// (and its barcode through Data.s_barkod) with the ordinary card rules, so defaults, the automatic
// code, checks and copies behave as for a card typed by hand. Every card written gets the opening's
// batch number in NUMBER5, so the stock list can find the batch.
//
// Rows are committed in batches (core::runImport): a failing row is cancelled, the rows before it
// stay, and the message names the spreadsheet row and column.

#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "core/helpers/sheet_import.h"

namespace core {
class TData;
}

namespace stock {

// A card field the import can read, in the order the passes write them.
struct CardImportField {
    const char* field;   // field of stok; "BARKOD_NUMARASI" is the barcode (s_barkod)
    const char* caption; // the caption beside its column box
    core::CellKind kind;
    int page; // the card page it sits on: 0 general, 1 private, 2 prices
};

inline constexpr const char* kBarcodeField = "BARKOD_NUMARASI";

// The 33 fields, in the order the passes write them.
const std::vector<CardImportField>& cardImportFields();

// The update pass's key kinds and their key words.
enum class CardImportKey { StockCode, Barcode, Name, SpecialCode1, SpecialCode2 };
QString cardImportKeyWord(CardImportKey key); // "STOKKODU", "BARKODNO", "CINSI", "OZKOD1", "OZKOD2"
std::optional<CardImportKey> cardImportKeyOf(const QString& word);
const char* cardImportKeyField(CardImportKey key); // the mapped field that holds the key

struct CardImportSettings {
    // Field name -> spreadsheet column number (from 1). A field not in the map is not read.
    std::map<QString, int> columns;
    int firstRow = 1;
    int lastRow = 0;
    int batchNumber = 0;
    // Update pass only.
    CardImportKey key = CardImportKey::StockCode;
    bool addMissing = true;  // a row whose key no card has is added
    bool addEmptyKey = true; // a row whose key cell is empty is added
    int transactionRows = 500;
};

// The key words the update pass offers for the mapped fields, in their order.
QStringList cardImportKeyWords(const std::map<QString, int>& columns);

// Runs the creation pass (every row a new card) or the update pass (cards found by the key are
// edited, the rest added as the two boxes say). `progress` gets the rows done and may cancel. The
// rows are read as they are written.
core::ImportOutcome importCards(core::TData& data, platform::SpreadsheetRowReader& sheet,
                                const CardImportSettings& settings, bool update,
                                const std::function<bool(int done)>& progress = {});
// The same over a sheet in memory.
inline core::ImportOutcome importCards(core::TData& data, const platform::SpreadsheetTable& sheet,
                                       const CardImportSettings& settings, bool update,
                                       const std::function<bool(int done)>& progress = {})
{
    platform::SpreadsheetTableRows rows(sheet);
    return importCards(data, rows, settings, update, progress);
}

} // namespace stock
