#pragma once

// A program folder in a temporary directory with one active company, for the benchmarks that work
// on a company: the template folder, the data root, the company folder made from the template and
// made active, and the data modules. The caller fills the company's tables by SQL (fast, no rules)
// and then opens every table by the start-up walk.
//
//   BenchCompany company("BENCH", [](const db::Database& d) { ... INSERT ... });
//   company.openTables();

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_walk.h"
#include "core/data/template_folder.h"
#include "db/database.h"

class BenchCompany {
public:
    template <class Fill>
    BenchCompany(const QString& code, Fill fill)
    {
        folders_ = core::ProgramFolders::forProgramFolder(dir_.path());
        core::setProgramFolders(folders_);
        core::buildTemplateDatabase(folders_.freedb_klasoru);
        core::ensureDataRoot(folders_.data_klasoru, folders_.freedb_klasoru);
        modules_ = std::make_unique<core::DataModules>();
        core::TData& d = modules_->data();
        const db::Database root = db::Database::open(folders_.data_klasoru);
        for (db::Table* t : {&d.aktif(), &d.isyeri()}) {
            t->setDatabase(root);
            t->open();
        }
        d.isyeri().append();
        d.isyeri().fieldByName(QStringLiteral("KODU")).setAsString(code);
        d.isyeri().fieldByName(QStringLiteral("ADI")).setAsString(code);
        d.isyeri().post();
        core::isyeri_klasoru_olustur(folders_.data_klasoru, folders_.freedb_klasoru, code);
        core::isyerini_aktif_yap(d);
        database_ = db::Database::open(folders_.companyFolder(code));
        fill(database_);
    }

    // The walk over all tables, as the program opens a company.
    void openTables() { core::tablolari_isyerine_gore_ac(modules_->data(), modules_->data2()); }

    core::TData& data() { return modules_->data(); }
    core::TData2& data2() { return modules_->data2(); }
    const db::Database& database() const { return database_; }

private:
    QTemporaryDir dir_;
    core::ProgramFolders folders_;
    std::unique_ptr<core::DataModules> modules_;
    db::Database database_;
};
