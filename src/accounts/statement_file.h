#pragma once

// Where a statement's PDF goes: a folder the user chose (by default "KALVEROS PDF" in the user's
// documents), created when it is missing, and a file name made from the account's title that
// cannot leave that folder.

#include <QString>

namespace accounts {

// The folder offered first: the one chosen last, else the default in the user's documents.
QString defaultPdfFolder();

// The file name of `name` + ".pdf" with every path character (/ \ : * ? " < > |), control character
// and leading dot or blank replaced, so that it names one file inside the folder; an empty name
// gives "fatura".
QString pdfFileName(const QString& name);

// The full path of `name` in `folder`, the folder made when missing. Empty when the folder cannot
// be made or the path would not stay inside it.
QString pdfPathIn(const QString& folder, const QString& name);

} // namespace accounts
