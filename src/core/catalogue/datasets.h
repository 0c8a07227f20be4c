#pragma once

// The datasets (views) of the two data modules over the tables of the catalogue, with their
// index, master link, filter options, table group and data source; their calculated and lookup
// fields; and the queries of the modules.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/catalogue/catalogue.h"

namespace core::catalogue {

enum class Module { Data, Data2 };

// Dataset Tag: decides the folder and whether the walk over all tables opens it.
namespace DatasetTag {
inline constexpr int RootOpen = 10;
inline constexpr int RootClosed = 102596;
inline constexpr int CompanyOnDemand = 2596;
inline constexpr int CompanyOpen = 0;
} // namespace DatasetTag

struct DatasetField {
    QString name;
    QString label;
};

// One dataset (view) over a table: its own index, master link, filter switch and data source.
struct DatasetDef {
    Module module = Module::Data;
    QString name;      // "c_hrkt_2"
    QString tableFile; // "c_hrkt.DB"
    int tag = DatasetTag::CompanyOpen;
    QString indexName;        // empty: natural (key) order
    QString masterSource;     // data source of the master: "cari_S"
    QStringList masterFields; // fields of the master: AUTO_CARINO
    QStringList detailFields; // fields of this dataset they match, in the index: CARINO
    bool filtered = false;
    bool filterCaseInsensitive = false;
    QString groupWord;  // on-demand table group: "ÜRETİM", "TAKSİT", "BC_YAZDIR"
    QString dataSource; // its data source: "c_hrkt_2_S"; empty when it has none
    bool dataSourceEnabled = true;
    // The persistent fields of a view that carries only some columns or carries them in an order
    // of its own (with the label a field shows, where it has one); empty: every column of the
    // table in table order.
    std::vector<DatasetField> fields;
};

// Every dataset of both modules, in component order (Data first, then Data2).
const std::vector<DatasetDef>& allDatasets();
const DatasetDef* findDataset(const QString& name);

// Calculated and lookup fields of a dataset.
enum class ExtraFieldKind { Calculated, Lookup };
struct ExtraFieldDef {
    QString dataset;
    QString name;
    ExtraFieldKind kind = ExtraFieldKind::Calculated;
    db::FieldType type = db::FieldType::Number;
    int size = 0;
    int tag = 0;
    QString displayValues;
    // Lookup fields: the key fields of this dataset, the dataset looked into, its key fields and
    // the field it gives.
    QStringList keyFields;
    QString lookupDataset;
    QStringList lookupKeyFields;
    QString resultField;
};
const std::vector<ExtraFieldDef>& allExtraFields();

// A query of the data module: pointed at a folder by its Tag and never opened by the walk. The
// stored text, where it has one, is SQLite SQL with named parameters for every value it needs.
struct QueryDef {
    Module module = Module::Data;
    QString name;
    int tag = DatasetTag::CompanyOnDemand;
    QString dataSource;     // empty when the query has none
    QString sql;            // empty: the user sets the text
    QStringList parameters; // the named parameters of `sql`, in order of first use
    QString orderBy;        // the default order a screen appends to `sql`, if any
};
const std::vector<QueryDef>& allQueries();
const QueryDef* findQuery(const QString& name);

// Where a table lives, by the Tag of its first dataset: the data root shared by all companies
// (Tag 10 or 102596) or each company's folder.
enum class Folder { DataRoot, Company };
Folder folderOf(const db::TableDef& table);

// Buffer and report tables whose content is thrown away: the automatic repair replaces them by
// the template's empty copies (file names ending in "tmp", and rt_hrkt and sg_hrkt).
bool isReplacedByRepair(const db::TableDef& table);

} // namespace core::catalogue
