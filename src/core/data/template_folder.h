#pragma once

// The template folder `freedb` and the data folders made from it. The template's database holds
// every table of the catalogue, empty. The data root `DATA` is made from its root tables (the
// companies, the active company, program settings, users, logins, rights, action log) and each
// company folder from its company tables. Copies are taken with SQLite's backup API, never by
// copying a database file.

#include <QString>
#include <stdexcept>

namespace core {

class FolderError : public std::runtime_error {
public:
    explicit FolderError(const QString& message) : std::runtime_error(message.toStdString()) { }
    QString message() const { return QString::fromUtf8(what()); }
};

// Makes the template database in `folder` (the folder is made when missing): every table of the
// catalogue with its key and indexes. Refuses a folder that already holds a database.
void buildTemplateDatabase(const QString& folder);

enum class FolderKind { DataRoot, Company };

// Makes `targetFolder` (which must not exist) with a copy of the template database holding the
// tables of that kind only. All or nothing: on failure the new folder is removed again.
void copyTemplateInto(const QString& templateFolder, const QString& targetFolder, FolderKind kind);

// The data root at the first start: when the data root does not exist, or exists and is empty,
// it is made from the template's root tables. True when it was made. A data root that holds
// anything (a database, company folders, files) is never touched. Raises FolderError when the
// data root has to be made and the template folder has no database.
bool ensureDataRoot(const QString& dataRoot, const QString& templateFolder);

// A company folder from the template (isyeri_klasoru_olustur): when the data root joined with the
// code exists, nothing happens; otherwise the folder is made with the template's company tables.
// The code must be a plain folder name.
void isyeri_klasoru_olustur(const QString& dataRoot, const QString& templateFolder, const QString& kodu);
// The same in the folders of this run.
void isyeri_klasoru_olustur(const QString& kodu);

} // namespace core
