#pragma once

// A program folder in a temporary directory, as the program finds it after its first start:
// the template folder freedb made from the catalogue, the data root DATA made from it, one company
// (by default "FIRMA1") with its folder made from the template and made active, the data modules
// Data and Data2 created and every table opened by its folder rule. Everything goes away with the
// fixture; the program-wide state is cleared before and after.
//
//   kvtest::ProgramFolderFixture program;                 // ready, tables open
//   program.data().c_hrkt().append();  ...
//   kvtest::ProgramFolderFixture bare({.company = false}); // DATA without companies, tables closed

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "db/database.h"

namespace kvtest {

class ProgramFolderFixture {
public:
    struct Options {
        bool dataRoot = true; // make DATA from the template
        bool company = true;  // add a company, make it active
        QString companyCode = QStringLiteral("FIRMA1");
        QString companyName = QStringLiteral("Deneme İşyeri");
        bool openTables = true; // run the walk over all tables for it
    };

    ProgramFolderFixture();
    explicit ProgramFolderFixture(const Options& options);
    ~ProgramFolderFixture();
    ProgramFolderFixture(const ProgramFolderFixture&) = delete;
    ProgramFolderFixture& operator=(const ProgramFolderFixture&) = delete;

    const core::ProgramFolders& folders() const { return folders_; }
    QString programFolder() const { return folders_.program_klasoru; }
    QString dataRoot() const { return folders_.data_klasoru; }
    QString templateFolder() const { return folders_.freedb_klasoru; }
    QString companyFolder(const QString& code = {}) const;

    core::TData& data() { return modules_->data(); }
    core::TData2& data2() { return modules_->data2(); }

    db::Database rootDatabase() const;
    db::Database companyDatabase(const QString& code = {}) const;

    // Opens `aktif` and `isyeri` at the data root (when closed), adds a company row, makes its
    // folder from the template and, when asked, makes it the active company.
    void addCompany(const QString& code, const QString& name, bool makeActive);
    // Walks all tables for the active company.
    void openTables();

    // A copy of the catalogue's template database in `folder` (made once per test program, then
    // copied with the backup API), with the layout templates the program installs beside it.
    static void makeTemplate(const QString& folder);
    // Rebuilds a table of a database without one of its columns (an older company folder).
    static void removeColumn(const db::Database& database, const QString& table, const QString& column);

private:
    QTemporaryDir dir_;
    core::ProgramFolders folders_;
    core::ProgramFolders previous_;
    QString companyCode_;
    std::unique_ptr<core::DataModules> modules_;
};

} // namespace kvtest
