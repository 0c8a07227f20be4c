#pragma once

// The first part of the year-end carry-over: the new company's folder name checked and the new
// company made (its folder, a copy of the active company's folder, and its row in `isyeri`) as one
// unit that can be undone. The carry-over of balances, stock and movements into it is not part of
// this file.

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace maintenance {

// Why a typed name cannot be the new company's folder: empty, longer than 8 characters, or
// anything the typed backup folder names refuse (separators, a drive or absolute path, "." or
// "..", wildcards, control characters, < > : " |). nullopt when it can.
std::optional<QString> carryOverFolderRefusal(const QString& name);

struct NewCompanyRequest {
    QString dataRoot;   // DATA
    QString oldCode;    // the active company's folder name
    QString newCode;    // the new folder name, becomes `KODU`
    QString newName;    // `ADI`, at most 50 characters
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

// The whole carry-over without criteria (the old company's balances already refreshed from its
// movements): the new company made as above and, in its folder, every account balance row turned
// into its opening value (DEVIR = the netted totals, HAREKET 0, the three balances and their words
// again; an all-zero foreign row without limit use removed), stock cards and variant rows with their
// remaining quantities as opening quantities and the movement counters 0; account and stock
// movements, invoices and their lines, instalment plans and instalments, productions and their
// parts, exchange rates and ch_tmp emptied (the counters of invoices, invoice lines, stock and
// account movements restarted). Then, in one transaction of the data root: the new row, the old
// row's marker (ALPHA5) and `aktif` naming the new company. Returns the new row's key.
qint64 carryOverWithoutCriteria(const NewCompanyRequest& request, const CarryOverStepProbe& probe = {});

inline constexpr const char* kCarryOverMarker = "HESAP DEVİR YAPILDI. Silme Düzenleme YAPMAYINIZ !";

// Removes a company made by makeCarryOverCompany: its row (by key) and its folder.
void removeCarryOverCompany(const QString& dataRoot, const QString& code, qint64 key);

} // namespace maintenance
