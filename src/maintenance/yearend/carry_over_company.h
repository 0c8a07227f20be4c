#pragma once

// The year-end carry-over: the new company's folder name checked, the new company made (its
// folder, a copy of the active company's folder, and its row in `isyeri`) and its balances, stock
// and movements carried over, with the keeping criteria and the optional change of the own
// currency, as one unit that can be undone. The progress window (ui::progress()) follows the run.

#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace db {
class Database;
}

namespace maintenance {

// Why a typed name cannot be the new company's folder: empty, longer than 8 characters, or
// anything the typed backup folder names refuse (separators, a drive or absolute path, "." or
// "..", wildcards, control characters, < > : " |). nullopt when it can.
std::optional<QString> carryOverFolderRefusal(const QString& name);

struct NewCompanyRequest {
    QString dataRoot; // DATA
    QString oldCode;  // the active company's folder name
    QString newCode;  // the new folder name, becomes `KODU`
    QString newName;  // `ADI`, at most 50 characters
};

// Test seam: called after each step ("folder", "balances", "stock", "currency", "fill", "row"); an
// exception thrown there counts as a failure of that step. Called once more ("committed") after the
// data root's transaction, before the folder takes its name: what stops there is finished by
// settleInterruptedCarryOvers.
using CarryOverStepProbe = std::function<void(const char* step)>;

// Makes the new company: a copy of the old company's folder (its database copied through the
// engine) is built and filled in a staging folder of the data root; then, in one transaction of the
// data root, the `isyeri` row (KODU, ADI) is inserted; last, the staging folder takes the new name.
// A crash before the row leaves only the staging folder, a crash after it a whole company whose
// folder has not yet taken its name: settleInterruptedCarryOvers (run at every start and before
// every carry-over) removes the one and finishes the other. When a step fails, the staging folder
// (and a row already written) are removed and the error is raised again; the old company's folder
// and row are only read. Refuses (db::Error with the user's text) a bad folder name, an existing
// folder or company row of that code ("Belirttiğiniz Klasör Adı Kullanılıyor.Lütfen Farklı Bir İsim
// Giriniz.") and a missing old folder. Returns the new row's AUTO_ISYERINO.
qint64 makeCarryOverCompany(const NewCompanyRequest& request, const CarryOverStepProbe& probe = {});

// What makeCarryOverCompany does in the new (staging) folder before the company row is written: runs
// in one transaction of the new folder's database; a failure removes the folder with it.
using NewFolderFill = std::function<void(const db::Database& newFolder)>;
qint64 makeCarryOverCompany(const NewCompanyRequest& request, const NewFolderFill& fill,
                            const CarryOverStepProbe& probe);

// What is kept as movements in the new company ("Devir İşleminde Kriter Belirlemek İstiyorum").
struct CarryOverCriteria {
    // "Çek - Senet Hareketlerim Devrettirilmesin": account movements whose ISL_TUR begins with
    // "Çek" or "Senet" stay movements, out of the opening balances.
    bool keepChequesAndBonds = false;
    // "Taksitlendirme Bilgilerim Devrettirilmesin": instalment plans and instalments stay, and so do
    // the account movements instalments wrote (ISLENDIGI_YER "T").
    bool keepInstalments = false;
    bool keepsMovements() const { return keepChequesAndBonds || keepInstalments; }
};

// "KPB (Kendi Para Birimi) Simgesini Değiştirmek İstiyorum": the own currency gets a new symbol and
// every own-currency amount is multiplied by the ratio (one old unit = `ratio` new units).
struct OwnCurrencyChange {
    QString symbol;      // the new KPBSIMGE (4)
    QString smallSymbol; // the new ALPHA5 of i_ayar (15)
    double ratio = 1.0;
};

// Why a currency change cannot be made: the box's message (an empty symbol, an empty small symbol,
// a ratio that is not above 0); nullopt when it can.
enum class CurrencyBox { Symbol, SmallSymbol, Ratio };
std::optional<std::pair<CurrencyBox, QString>> ownCurrencyChangeRefusal(const OwnCurrencyChange& change);

// A new own-currency symbol that a currency of the company already uses (a currency card's SIMGESI
// or a balance row's PARASIMGE, the own symbol apart) would put two currencies under one symbol:
// the message saying so, nullopt when the symbol is free.
std::optional<QString> ownCurrencySymbolClash(const db::Database& company, const QString& newSymbol);

struct CarryOverOptions {
    CarryOverCriteria criteria;
    std::optional<OwnCurrencyChange> currency;
};

// The whole carry-over (the old company's balances already refreshed from its movements): the
// new company made as above, its database built from the old one's snapshot by copying only what
// survives, the columns that change taking their new values as they are copied; then, with a
// keeping criterion or a currency change, in one transaction of the new company's database, the
// account balance rows that need more than their copy:
// - accounts, without a keeping criterion: every balance row turned into its opening value as it is
//   copied (DEVIR = the totals netted to one side, HAREKET 0, the balances and their words again; a
//   foreign row left at zero without limit use not copied); no account movement is copied, their
//   numbers start again. With a keeping criterion: per account and currency the movements carried
//   (those not kept) are summed; their difference goes onto the opening side it favours, the
//   movement columns fall by both sums (a remainder within a millionth of zero is 0), the opening
//   pair is netted and the totals follow; of the accounts of `cari` only the kept movements are
//   copied, with their numbers. A currency carried without a balance row gets one (its movements
//   would otherwise vanish from the books);
// - stock cards and variant rows: the remaining quantities become the opening quantities, the
//   movement sums (quantities and amounts) 0; stock movements, invoices and their lines start
//   empty, numbers restarted;
// - instalment plans and instalments empty unless kept; productions and their parts, exchange
//   rates and ch_tmp empty;
// - with a currency change: account movements (own amounts and rates; their own-currency amounts
//   and symbol), own-currency balance rows (also their limits), stock card prices, instalment
//   plans and instalments in the old symbol, and the company settings' symbols.
// A currency change that ownCurrencyChangeRefusal or ownCurrencySymbolClash refuses is refused
// (db::Error with the message) before anything is made.
// Then, in one transaction of the data root: the new row, the old row's marker (ALPHA5) and
// `aktif` naming the new company; last the folder's rename. Returns the new row's key. The old
// company is only read.
qint64 carryOver(const NewCompanyRequest& request, const CarryOverOptions& options,
                 const CarryOverStepProbe& probe = {});

// The carry-over without criteria and without a currency change: carryOver(request, {}, probe).
qint64 carryOverWithoutCriteria(const NewCompanyRequest& request, const CarryOverStepProbe& probe = {});

inline constexpr const char* kCarryOverMarker = "HESAP DEVİR YAPILDI. Silme Düzenleme YAPMAYINIZ !";

// Removes a company made by makeCarryOverCompany: its row (by key) and its folder.
void removeCarryOverCompany(const QString& dataRoot, const QString& code, qint64 key);

} // namespace maintenance
