/*
 * Turns the catalogue's definitions into live tables, queries and data sources, and finds them
 * again by name. The constructor does all the building: it first creates the objects of its
 * module, then gives the tables their fields, lookups and master links, which may point to one
 * another or into another module. While doing so it gathers the float fields that need a number
 * format. A definition that names something unknown throws db::Error, so no half-linked module
 * comes into being.
 */
#include "core/data/data_module.h"

#include "core/catalogue/catalogue.h"
#include "db/errors.h"

namespace core {

namespace {

// The one form in which names enter and are looked up in the hashes. QString::toLower ignores the
// system locale, so "I" becomes "i" on a Turkish system too. Names that differ just in case
// collide, and the later insert wins.
QString key(const QString& name)
{
    return name.toLower();
}

bool isFloatType(db::FieldType type)
{
    return type == db::FieldType::Number || type == db::FieldType::Money || type == db::FieldType::Bcd;
}

bool isFormatTag(int tag)
{
    return tag == 10 || tag == 20 || tag == 30 || tag == 40;
}

// Returns a pointer into the catalogue's own list, or nullptr when the name is not a calculated or
// lookup field of this dataset.
const catalogue::ExtraFieldDef* extraField(const QString& dataset, const QString& name)
{
    for (const catalogue::ExtraFieldDef& extra : catalogue::allExtraFields())
        if (extra.dataset.compare(dataset, Qt::CaseInsensitive) == 0
            && extra.name.compare(name, Qt::CaseInsensitive) == 0)
            return &extra;
    return nullptr;
}

} // namespace

// The tables may keep pointers to datasets and sources of `other`, so `other` has to outlive this
// module.
DataModule::DataModule(catalogue::Module module, const DataModule* other) : module_(module)
{
    build(other);
}

DataModule::~DataModule() = default;

QString DataModule::moduleName() const
{
    return module_ == catalogue::Module::Data ? QStringLiteral("Data") : QStringLiteral("Data2");
}

// A name that is not in the hash gives nullptr; table() is the variant that throws. Queries and
// sources follow the same pattern.
db::Table* DataModule::findTable(const QString& name) const
{
    return tablesByName_.value(key(name));
}

db::Query* DataModule::findQuery(const QString& name) const
{
    return queriesByName_.value(key(name));
}

db::DataSource* DataModule::findSource(const QString& name) const
{
    return sourcesByName_.value(key(name));
}

db::Table& DataModule::table(const QString& name) const
{
    if (db::Table* t = findTable(name))
        return *t;
    throw db::Error(QStringLiteral("%1: no dataset '%2'").arg(moduleName(), name));
}

db::Query& DataModule::query(const QString& name) const
{
    if (db::Query* q = findQuery(name))
        return *q;
    throw db::Error(QStringLiteral("%1: no query '%2'").arg(moduleName(), name));
}

db::DataSource& DataModule::source(const QString& name) const
{
    if (db::DataSource* s = findSource(name))
        return *s;
    throw db::Error(QStringLiteral("%1: no data source '%2'").arg(moduleName(), name));
}

// Looked up by address, not by name: a table of another module throws even when its name also
// exists here.
const catalogue::DatasetDef& DataModule::definitionOf(const db::Table& table) const
{
    const catalogue::DatasetDef* def = definitions_.value(&table);
    if (!def)
        throw db::Error(QStringLiteral("%1: '%2' is not a dataset of this module").arg(moduleName(), table.name()));
    return *def;
}

// The module's own table comes first, so a name found in both modules means the local one.
db::Table* DataModule::resolveTable(const QString& name, const DataModule* other) const
{
    if (db::Table* t = findTable(name))
        return t;
    return other ? other->findTable(name) : nullptr;
}

db::DataSource* DataModule::resolveSource(const QString& name, const DataModule* other) const
{
    if (db::DataSource* s = findSource(name))
        return s;
    return other ? other->findSource(name) : nullptr;
}

// Works out the field list in two steps: first the names and their order, then a definition for
// each name. For a table with columns A and B and an extra field C, an empty dataset list gives A,
// B, C; a list of C, A gives just those two, in that order.
std::vector<db::FieldDef> DataModule::fieldDefsOf(const catalogue::DatasetDef& dataset, const DataModule* other) const
{
    const db::TableDef* table = catalogue::findTable(dataset.tableFile);
    if (!table)
        throw db::Error(QStringLiteral("%1: dataset '%2' stands on an unknown table '%3'")
                            .arg(moduleName(), dataset.name, dataset.tableFile));
    const QString tableName = table->name();

    // The field names in the dataset's order, with the labels it gives.
    std::vector<catalogue::DatasetField> names = dataset.fields;
    if (names.empty())
        for (const db::ColumnDef& column : table->columns)
            names.push_back({column.name, QString()});
    // Calculated and lookup fields the list does not place come after it.
    for (const catalogue::ExtraFieldDef& extra : catalogue::allExtraFields()) {
        if (extra.dataset.compare(dataset.name, Qt::CaseInsensitive) != 0)
            continue;
        // An extra field the dataset lists itself keeps its place there and must not be added
        // twice.
        const bool listed = std::any_of(names.begin(), names.end(), [&](const catalogue::DatasetField& f) {
            return f.name.compare(extra.name, Qt::CaseInsensitive) == 0;
        });
        if (!listed)
            names.push_back({extra.name, QString()});
    }

    std::vector<db::FieldDef> defs;
    defs.reserve(names.size());
    for (const catalogue::DatasetField& name : names) {
        db::FieldDef def;
        // Extra fields are tried first, so one that shares its name with a table column hides that
        // column.
        if (const catalogue::ExtraFieldDef* extra = extraField(dataset.name, name.name)) {
            def.name = extra->name;
            def.kind =
                extra->kind == catalogue::ExtraFieldKind::Lookup ? db::FieldKind::Lookup : db::FieldKind::Calculated;
            def.type = extra->type;
            def.size = extra->size;
            def.tag = extra->tag;
            def.displayValues = extra->displayValues;
            if (extra->kind == catalogue::ExtraFieldKind::Lookup) {
                // The looked-up table must already exist, which is why build() creates all tables
                // before it asks for field definitions.
                def.lookupDataSet = resolveTable(extra->lookupDataset, other);
                if (!def.lookupDataSet)
                    throw db::Error(QStringLiteral("%1: lookup field '%2' of '%3' looks into an unknown dataset '%4'")
                                        .arg(moduleName(), extra->name, dataset.name, extra->lookupDataset));
                // Several key fields travel as one text: "A" and "B" become "A;B".
                def.lookupKeyFields = extra->lookupKeyFields.join(QLatin1Char(';'));
                def.lookupResultField = extra->resultField;
                def.keyFields = extra->keyFields.join(QLatin1Char(';'));
            }
        } else {
            // The column's own spelling replaces the dataset's, and the metadata is searched with
            // it. A name the table does not know is kept as listed.
            const db::ColumnDef* column = catalogue::findColumn(*table, name.name);
            def.name = column ? column->name : name.name;
            if (const catalogue::ColumnMeta* meta = catalogue::findColumnMeta(tableName, def.name)) {
                def.tag = meta->tag;
                def.displayFormat = meta->displayFormat;
                def.editFormat = meta->editFormat;
                def.displayValues = meta->displayValues;
                def.editMask = meta->editMask;
                def.displayLabel = meta->displayLabel;
            }
        }
        // Comes after the metadata so that the dataset's label wins; an empty one leaves the
        // metadata's label in place.
        if (!name.label.isEmpty())
            def.displayLabel = name.label;
        defs.push_back(std::move(def));
    }
    return defs;
}

void DataModule::build(const DataModule* other)
{
    // Every view and query first, so that lookups and master links can name any of them.
    std::vector<const catalogue::DatasetDef*> datasets;
    // The hashes and order lists hold plain pointers. They stay valid when the unique_ptr moves
    // into its owning vector, because the table itself does not move.
    for (const catalogue::DatasetDef& d : catalogue::allDatasets()) {
        if (d.module != module_)
            continue;
        auto table = std::make_unique<db::Table>(d.name);
        table->setObjectName(d.name);
        table->setTableName(d.tableFile);
        table->setTag(d.tag);
        table->setIndexName(d.indexName);
        table->setFilterCaseInsensitive(d.filterCaseInsensitive);
        table->setFiltered(d.filtered);
        tablesByName_.insert(key(d.name), table.get());
        // Keeps the address of the catalogue entry, not a copy, so the catalogue must stay
        // unchanged while the module lives.
        definitions_.insert(table.get(), &d);
        tableOrder_.push_back(table.get());
        tablesOwned_.push_back(std::move(table));
        datasets.push_back(&d);
    }
    for (const catalogue::QueryDef& q : catalogue::allQueries()) {
        if (q.module != module_)
            continue;
        auto query = std::make_unique<db::Query>(q.name);
        query->setObjectName(q.name);
        query->setTag(q.tag);
        query->setSql(q.sql);
        queriesByName_.insert(key(q.name), query.get());
        queryOrder_.push_back(query.get());
        queriesOwned_.push_back(std::move(query));
        if (!q.dataSource.isEmpty()) {
            auto source = std::make_unique<db::DataSource>(queryOrder_.back());
            source->setObjectName(q.dataSource);
            sourcesByName_.insert(key(q.dataSource), source.get());
            sourcesOwned_.push_back(std::move(source));
        }
    }
    // Sources of datasets are created after those of the queries. All of them exist before the
    // next loop resolves master links, so a dataset may name a master that comes later in the
    // catalogue.
    for (const catalogue::DatasetDef* d : datasets) {
        if (d->dataSource.isEmpty())
            continue;
        auto source = std::make_unique<db::DataSource>(findTable(d->name));
        source->setObjectName(d->dataSource);
        source->setEnabled(d->dataSourceEnabled);
        sourcesByName_.insert(key(d->dataSource), source.get());
        sourcesOwned_.push_back(std::move(source));
    }

    // Persistent fields and master links.
    for (const catalogue::DatasetDef* d : datasets) {
        db::Table& view = *findTable(d->name);
        view.setFieldDefs(fieldDefsOf(*d, other));
        if (!d->masterSource.isEmpty()) {
            // A master may belong to the other module; an unknown one stops the construction
            // instead of leaving a detail table unlinked.
            db::DataSource* master = resolveSource(d->masterSource, other);
            if (!master)
                throw db::Error(QStringLiteral("%1: the master source '%2' of '%3' does not exist")
                                    .arg(moduleName(), d->masterSource, d->name));
            view.setMasterSource(master);
            view.setMasterFields(d->masterFields.join(QLatin1Char(';')));
        }
        // Cannot be null here: fieldDefsOf has already thrown for an unknown table file.
        const db::TableDef* table = catalogue::findTable(d->tableFile);
        for (int i = 0; i < view.fieldCount(); ++i) {
            db::Field& field = view.field(i);
            if (!isFormatTag(field.tag()))
                continue;
            // A calculated or lookup field carries its type in its definition. For a data field
            // fieldDefsOf sets none, so the type is taken from the table's column.
            std::optional<db::FieldType> type = field.definition().type;
            if (field.kind() == db::FieldKind::Data) {
                const db::ColumnDef* column = catalogue::findColumn(*table, field.name());
                // No column means no type, and the field is passed over.
                type = column ? std::optional(column->type) : std::nullopt;
            }
            // The tag alone is not enough: tag 20 on a money column is recorded, the same tag on a
            // text column is not.
            if (type && isFloatType(*type))
                floatFields_.push_back({&view, &field, field.tag()});
        }
    }
}

} // namespace core
