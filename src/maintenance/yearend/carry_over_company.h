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

// Test seam: called after each step ("folder", "row"); an exception thrown there counts as a
// failure of that step.
using CarryOverStepProbe = std::function<void(const char* step)>;

// Makes the new company: the folder is filled under a passing name and takes its name only when
// whole, then the `isyeri` row (KODU, ADI) is inserted in one transaction of the data root. When
// any step fails, the row and the folder made here are removed and the error is raised again;
// the old company's folder and row are only read. Refuses (db::Error with the user's text) a bad
// folder name, an existing folder ("Belirttiğiniz Klasör Adı Kullanılıyor.Lütfen Farklı Bir İsim
// Giriniz.") and a missing old folder. Returns the new row's AUTO_ISYERINO.
qint64 makeCarryOverCompany(const NewCompanyRequest& request, const CarryOverStepProbe& probe = {});

// What makeCarryOverCompany does in the new folder before the company row is written: runs in one
// transaction of the new folder's database; a failure removes the folder with it.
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
// new company made as above and, in its folder, in one transaction:
// - accounts, without a keeping criterion: every balance row turned into its opening value
//   (DEVIR = the totals netted to one side, HAREKET 0, the balances and their words again; a
//   foreign row left at zero without limit use removed) and every account movement deleted, the
//   movement numbers started again. With a keeping criterion: per account and currency the
//   movements carried (those not kept) are summed; their difference goes onto the opening side it
//   favours, the movement columns fall by both sums (a remainder within a millionth of zero is 0),
//   the opening pair is netted and the totals follow; the carried movements of every account of
//   `cari` are deleted and the kept ones stay with their numbers. A currency carried without a
//   balance row gets one (its movements would otherwise vanish from the books);
// - stock cards and variant rows: the remaining quantities become the opening quantities, the
//   movement counters 0; stock movements, invoices and their lines emptied, numbers restarted;
// - instalment plans and instalments emptied unless kept; productions and their parts, exchange
//   rates and ch_tmp emptied;
// - with a currency change, last: account movements (own amounts and rates; their own-currency
//   amounts and symbol), own-currency balance rows (also their limits), stock card prices,
//   instalment plans and instalments in the old symbol, and the company settings' symbols.
// A currency change that ownCurrencyChangeRefusal or ownCurrencySymbolClash refuses is refused
// (db::Error with the message) before anything is made.
// Then, in one transaction of the data root: the new row, the old row's marker (ALPHA5) and
// `aktif` naming the new company. Returns the new row's key. The old company is only read.
qint64 carryOver(const NewCompanyRequest& request, const CarryOverOptions& options,
                 const CarryOverStepProbe& probe = {});

// The carry-over without criteria and without a currency change: carryOver(request, {}, probe).
qint64 carryOverWithoutCriteria(const NewCompanyRequest& request, const CarryOverStepProbe& probe = {});

inline constexpr const char* kCarryOverMarker = "HESAP DEVİR YAPILDI. Silme Düzenleme YAPMAYINIZ !";

// Removes a company made by makeCarryOverCompany: its row (by key) and its folder.
void removeCarryOverCompany(const QString& dataRoot, const QString& code, qint64 key);

} // namespace maintenance
