#pragma once

// One data module built from the catalogue: a view (db::Table) per dataset with its table, Tag,
// index, filter options, persistent fields (column metadata, calculated and lookup fields) and
// master link; a data source per dataset; the queries. Everything is closed and has no folder
// until the walk over all tables points it (table_walk.h). Names are matched without regard to
// case, as component names are.

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "core/catalogue/datasets.h"
#include "db/data_source.h"
#include "db/query.h"
#include "db/table.h"

namespace core {

class DataModule {
public:
    // `other` is the module whose data sources and datasets may serve as masters and lookups
    // of this one (the rights of Data2 follow Data's users).
    explicit DataModule(catalogue::Module module, const DataModule* other = nullptr);
    virtual ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    catalogue::Module module() const { return module_; }
    QString moduleName() const;

    // Throws db::Error naming the module when there is no such dataset, query or source.
    db::Table& table(const QString& name) const;
    db::Query& query(const QString& name) const;
    db::DataSource& source(const QString& name) const;
    db::Table* findTable(const QString& name) const;
    db::Query* findQuery(const QString& name) const;
    db::DataSource* findSource(const QString& name) const;

    // In component (creation) order.
    const std::vector<db::Table*>& tables() const { return tableOrder_; }
    const std::vector<db::Query*>& queries() const { return queryOrder_; }

    const catalogue::DatasetDef& definitionOf(const db::Table& table) const;

    // The float fields whose Tag chooses their number formats (10, 20, 30, 40), in component
    // order of their datasets.
    struct FloatField {
        db::Table* table = nullptr;
        db::Field* field = nullptr;
        int tag = 0;
    };
    const std::vector<FloatField>& floatFields() const { return floatFields_; }

private:
    void build(const DataModule* other);
    std::vector<db::FieldDef> fieldDefsOf(const catalogue::DatasetDef& dataset, const DataModule* other) const;
    db::Table* resolveTable(const QString& name, const DataModule* other) const;
    db::DataSource* resolveSource(const QString& name, const DataModule* other) const;

    catalogue::Module module_;
    // Destroyed in reverse order: sources first (their detail views drop the link), then the
    // queries and views.
    std::vector<std::unique_ptr<db::Table>> tablesOwned_;
    std::vector<std::unique_ptr<db::Query>> queriesOwned_;
    std::vector<std::unique_ptr<db::DataSource>> sourcesOwned_;
    std::vector<db::Table*> tableOrder_;
    std::vector<db::Query*> queryOrder_;
    QHash<QString, db::Table*> tablesByName_;
    QHash<QString, db::Query*> queriesByName_;
    QHash<QString, db::DataSource*> sourcesByName_;
    QHash<const db::Table*, const catalogue::DatasetDef*> definitions_;
    std::vector<FloatField> floatFields_;
};

} // namespace core
