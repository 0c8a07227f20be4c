#pragma once

// Accounts and account movements from a spreadsheet: the account card's import mode (add, or
// update by a key and add the missing) and the movement screen's import mode (each row finds or
// adds its account and adds up to two movements, one from the debit column and one from the
// credit column). Every row is written through Data.cari / Data.c_hrkt with the ordinary rules
// (defaults, codes, checks, the balance), and every account or movement written gets the opening's
// batch number in NUMBER5, so the account list and the movement report can find the batch.
//
// Rows are committed in batches (core::runImport): a failing row is cancelled, the rows before it
// stay, and the message names the spreadsheet row and column.

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "core/helpers/sheet_import.h"

namespace core {
class TData;
}

namespace accounts {

struct AccountImportField {
    const char* field;   // field of cari
    const char* caption; // the caption beside its column box
    core::CellKind kind;
    int page; // 0 "&GENEL BİLGİLER", 1 "Ö&ZEL BİLGİLER", 2 "&HESAP BİLGİLERİ"
};

// The account card's 31 fields, in the order they are written.
const std::vector<AccountImportField>& accountImportFields();

// The update key words and the fields they match: "CARIKODU", "TICARIUNVANI", "KIMLIKNO" (ALPHA3),
// "VERGINO".
QStringList accountImportKeyWords();
QString accountImportKeyField(const QString& keyWord); // empty for an unknown word
// The key words whose field is mapped, in their order.
QStringList accountImportKeyWords(const std::map<QString, int>& columns);

struct AccountImportSettings {
    std::map<QString, int> columns; // field of cari -> column number (from 1)
    int firstRow = 1;
    int lastRow = 0;
    int batchNumber = 0;
    QString keyWord; // update pass
    bool addMissing = true;
    bool addEmptyKey = true;
    int transactionRows = 500;
};

// The rows are read as they are written; the overloads over a sheet in memory do the same.
core::ImportOutcome importAccounts(core::TData& data, platform::SpreadsheetRowReader& sheet,
                                   const AccountImportSettings& settings, bool update,
                                   const std::function<bool(int done)>& progress = {});
inline core::ImportOutcome importAccounts(core::TData& data, const platform::SpreadsheetTable& sheet,
                                          const AccountImportSettings& settings, bool update,
                                          const std::function<bool(int done)>& progress = {})
{
    platform::SpreadsheetTableRows rows(sheet);
    return importAccounts(data, rows, settings, update, progress);
}

// The movement import.
struct MovementImportField {
    const char* field; // field of cari or c_hrkt; "BORC" and "ALACAK" are the two amounts
    const char* caption;
    core::CellKind kind;
    bool account; // a field of the account part
};
const std::vector<MovementImportField>& movementImportFields();

// How a row's account is found: by its code, by its tax number, or never (every row adds one).
enum class MovementAccountKey { Code, TaxNumber, None };

struct MovementImportSettings {
    std::map<QString, int> columns; // field -> column number (from 1)
    int firstRow = 1;
    int lastRow = 0;
    int batchNumber = 0;
    MovementAccountKey accountKey = MovementAccountKey::Code;
    bool updateAccounts = false; // "Cari Kartındaki Alanları, Excelden Güncelle"
    int transactionRows = 500;
};

// The refusal of a movement run before it starts (empty: it may start): no account column, or the
// account key's own column box empty.
QString movementImportRefusal(const MovementImportSettings& settings);

core::ImportOutcome importMovements(core::TData& data, platform::SpreadsheetRowReader& sheet,
                                    const MovementImportSettings& settings,
                                    const std::function<bool(int done)>& progress = {});
inline core::ImportOutcome importMovements(core::TData& data, const platform::SpreadsheetTable& sheet,
                                           const MovementImportSettings& settings,
                                           const std::function<bool(int done)>& progress = {})
{
    platform::SpreadsheetTableRows rows(sheet);
    return importMovements(data, rows, settings, progress);
}

} // namespace accounts
