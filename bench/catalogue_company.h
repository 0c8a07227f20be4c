#pragma once

// A company database with every table of the catalogue in a temporary folder, without the program
// folders around it, for the benchmarks that fill it by plain SQL on its handle and then open only
// the views they time:
//
//   auto* company = new CatalogueCompany;
//   ... fill company->database.handle() ...
//   company->openViews([](core::TData& d) { return std::vector<db::Table*>{&d.cari(), &d.c_hrkt()}; });

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/data/data_modules.h"
#include "db/database.h"
#include "db/table.h"
#include "db/transaction.h"

struct CatalogueCompany {
    QTemporaryDir dir;
    db::Database database;
    std::unique_ptr<core::DataModules> modules;

    CatalogueCompany()
    {
        database = db::Database::create(dir.path());
        db::Transaction t(database);
        for (const db::TableDef& def : core::catalogue::allTables())
            database.createTable(def);
        t.commit();
    }

    // The data modules made and the views `pick` chooses opened on the database.
    template <class Pick> void openViews(Pick pick)
    {
        modules = std::make_unique<core::DataModules>();
        for (db::Table* view : pick(modules->data())) {
            view->setDatabase(database);
            view->open();
        }
    }
};
