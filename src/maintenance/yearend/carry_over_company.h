#pragma once

// The first part of the year-end carry-over: the new company's folder name checked and the new
// company made (its folder, a copy of the active company's folder, and its row in `isyeri`) as one
// unit that can be undone. The carry-over of balances, stock and movements into it is not part of
// this file.

#include <QString>
#include <functional>
#include <optional>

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

// Removes a company made by makeCarryOverCompany: its row (by key) and its folder.
void removeCarryOverCompany(const QString& dataRoot, const QString& code, qint64 key);

} // namespace maintenance
