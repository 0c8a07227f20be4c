// db::Table: configuration, opening and closing, the SQL of the view, field access.
#include "db/table.h"

#include <QDir>
#include <algorithm>
#include <atomic>
#include <optional>

#include "db/connection.h"
#include "db/data_source.h"
#include "db/errors.h"
#include "db/rowid_sets.h"
#include "db/schema_sql.h"

namespace db {

using detail::quoteIdentifier;

namespace {

// Every view has its own number for the record check function of its connection; never reused.
qint64 nextViewId()
{
    // Atomic, so views made on different threads still get different numbers. The first one is 1.
    static std::atomic<qint64> last{0};
    return ++last;
}

} // namespace

Table::Table(const QString& name, QObject* parent) : DataSet(name, parent), viewId_(nextViewId())
{
}

Table::Table(const Database& database, const QString& tableName, const QString& name, QObject* parent)
    : DataSet(name.isEmpty() ? Database::tableNameOf(tableName) : name, parent), database_(database),
      tableName_(tableName), viewId_(nextViewId())
{
}

Table::~Table()
{
    // The connection was given this pointer by registerView(), so it has to be taken back before
    // the object goes; the master source is told likewise. close() is not called here, so its
    // handlers do not run.
    if (connection_)
        connection_->unregisterView(this);
    if (masterSource_)
        masterSource_->removeDetail(this);
}

void Table::checkNotActive(const char* what) const
{
    if (isActive())
        fail(QStringLiteral("Cannot change %1 of an open dataset").arg(QLatin1String(what)));
}

void Table::setDatabase(const Database& database)
{
    // The comparison comes before the check, so assigning the same database to an open view is
    // accepted; a different one fails.
    if (database_ == database)
        return;
    checkNotActive("the database");
    database_ = database;
}

void Table::setTableName(const QString& tableName)
{
    if (tableName_ == tableName)
        return;
    checkNotActive("the table name");
    tableName_ = tableName;
}

void Table::setFieldDefs(std::vector<FieldDef> defs)
{
    checkNotActive("the fields");
    // The whole list is checked before fieldDefs_ is touched, so a refused list leaves the old
    // fields in place. Names are compared without regard to case: Tutar and TUTAR are duplicates.
    for (std::size_t i = 0; i < defs.size(); ++i) {
        if (defs[i].name.isEmpty())
            fail(QStringLiteral("A field without a name"));
        for (std::size_t j = 0; j < i; ++j)
            if (defs[j].name.compare(defs[i].name, Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("Duplicate field name '%1'").arg(defs[i].name));
        // A Data field may leave its type out because bindFields() takes it from the table's
        // column; the other kinds have no column to take it from.
        if (defs[i].kind != FieldKind::Data && !defs[i].type)
            fail(QStringLiteral("Field '%1' needs a type").arg(defs[i].name));
    }
    fieldDefs_ = std::move(defs);
    // An empty list switches back to fields made from the table's columns at each open and dropped
    // again at close.
    persistent_ = !fieldDefs_.empty();
    fields_.clear();
    for (std::size_t i = 0; i < fieldDefs_.size(); ++i)
        fields_.push_back(std::make_unique<Field>(*this, int(i), fieldDefs_[i]));
    fieldsRedefined();
}

quint64 Table::version() const
{
    // Adds the connection's count to this table's own, so a step in either one changes the result.
    // It needs an open view: connection_ is empty after close().
    return connection_->allWritten() + *generation_;
}

void Table::invalidateCaches()
{
    // rebuildSql() and close() both end up here, because counts, positions and kept rows belong to
    // the condition and order they were read under. -1 marks the count as unknown.
    count_ = -1;
    recNo_ = 0;
    gridBlocks_.clear();
    anchors_.clear();
    lookupMemos_.clear();
    windowVersion_ = 0;
    keptRows_.clear();
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

void Table::bindFields()
{
    const detail::TableInfo& info = *info_;
    if (persistent_) {
        for (auto& field : fields_) {
            const FieldDef& def = field->definition();
            if (def.kind == FieldKind::Data) {
                // Columns are found by name, so the definitions may be in another order than the
                // table or leave columns out. A defined column that the table lacks stops the
                // open.
                const int column = info.columnIndex(def.name);
                if (column < 0)
                    throw FieldNotFoundError(name(), def.name);
                const detail::ColumnInfo& c = info.columns[std::size_t(column)];
                field->bindColumn(c.type, c.size, column);
            } else {
                // -1 marks a field without a column; rebuildSql() and narrowRead() leave such
                // fields out of the select list.
                field->bindColumn(*def.type, def.size, -1);
                if (def.kind == FieldKind::Lookup
                    && (!def.lookupDataSet || def.lookupKeyFields.isEmpty() || def.lookupResultField.isEmpty()
                        || def.keyFields.isEmpty()))
                    fail(QStringLiteral("Lookup field '%1' is not complete").arg(def.name));
            }
        }
    } else {
        // Without definitions the fields are made anew from the table, so Field pointers from an
        // earlier open no longer hold. Here field number and column number are the same.
        fields_.clear();
        for (std::size_t i = 0; i < info.columns.size(); ++i) {
            const detail::ColumnInfo& c = info.columns[i];
            FieldDef def;
            def.name = c.name;
            def.type = c.type;
            def.size = c.size;
            fields_.push_back(std::make_unique<Field>(*this, int(i), def));
            fields_.back()->bindColumn(c.type, c.size, int(i));
        }
        fieldsRedefined();
    }
    hasDerived_ =
        std::any_of(fields_.begin(), fields_.end(), [](const auto& f) { return f->kind() != FieldKind::Data; });
    bindNewRecordDefaults();
}

void Table::resolveIndex()
{
    const detail::TableInfo& info = *info_;
    // A named index must exist; without a name the primary key's index is taken. With neither,
    // sql_.keys stays empty and conditionBesidesFilter() leaves out any range.
    index_ = nullptr;
    if (!indexName_.isEmpty()) {
        index_ = info.index(indexName_);
        if (!index_)
            fail(QStringLiteral("Index does not exist. Index: %1.").arg(indexName_));
    } else if (info.primary) {
        index_ = &*info.primary;
    }
    sql_.keys.clear();
    indexColumns_.clear();
    sql_.lastKeyIsRowid = false;
    if (!index_)
        return;
    for (const detail::IndexColumn& column : index_->columns) {
        const detail::ColumnInfo& c = info.columns[std::size_t(column.column)];
        detail::OrderKey key;
        key.column = c.quoted;
        key.collation = detail::collationFor(c.type, column.caseInsensitive);
        key.descending = column.descending;
        key.type = c.type;
        sql_.keys.push_back(key);
        indexColumns_.push_back(column.column);
    }
    // The AutoInc column is the table's INTEGER PRIMARY KEY and thus its rowid. An index that ends
    // in it therefore has a last key that already differs for each row.
    sql_.lastKeyIsRowid = !indexColumns_.empty() && indexColumns_.back() == info.autoIncColumn;
}

void Table::rebuildSql()
{
    sql_.from = quoteIdentifier(info_->name);
    // A row is laid out as the rowid, the index keys, then the fields' columns. With two keys the
    // first field is at position 3. selected_ describes the last part alone, and a key column that
    // is also a field is read twice. narrowRead() builds the same layout, so a change to one
    // belongs in the other.
    QStringList select{QStringLiteral("rowid")};
    for (const detail::OrderKey& key : sql_.keys)
        select << key.column;
    selected_.clear();
    for (const auto& field : fields_) {
        if (field->column_ >= 0) {
            select << info_->columns[std::size_t(field->column_)].quoted;
            selected_.push_back({std::size_t(field->index()), field->type()});
        }
    }
    sql_.selectList = select.join(QLatin1String(", "));
    // Has to come before buildBase(): it also makes checkColumnList_, which recordCheckTerm() puts
    // into the base condition.
    buildNarrowRead();
    sql_.base = buildBase();
    invalidateCaches();
}

void Table::setReadFields(const QStringList& names)
{
    readFieldNames_ = names;
    // On a closed view the names are just kept; rebuildSql() uses them at the next open.
    if (info_)
        buildNarrowRead();
}

void Table::setCalcReadFields(std::optional<QStringList> names)
{
    calcReadFieldNames_ = std::move(names);
    if (info_)
        buildNarrowRead();
}

Table::NarrowRead Table::narrowRead(const QStringList& names, bool counting) const
{
    // Returned as it stands, without a mask, this means that no narrowed read is possible or asked
    // for; buildCheckColumns() tests the mask for that.
    NarrowRead narrow;
    if (names.isEmpty())
        return narrow;
    // A walk's rows carry their derived fields, computed on what they read: the lookups' keys and
    // what onCalcFields reads are read too. Rows handed to a record check have none computed.
    const bool derived = hasDerived_ && !counting;
    QStringList chosen = names;
    if (derived) {
        for (const auto& field : fields_) {
            if (field->kind() == FieldKind::Calculated && !calcReadFieldNames_)
                return narrow; // what the handler reads is not known
            if (field->kind() == FieldKind::Lookup)
                chosen += field->definition().keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
        if (calcReadFieldNames_)
            chosen += *calcReadFieldNames_;
    } else {
        // A calculated or lookup field among the names has no column to hand over, so the
        // narrowing is given up.
        for (const QString& name : names)
            if (const Field* field = findField(name); field && field->kind() != FieldKind::Data)
                return narrow;
    }
    // One entry per field, 1 for a field that is read. Names that match no field are passed over.
    auto mask = std::make_shared<std::vector<char>>(fields_.size(), 0);
    for (const QString& name : chosen)
        if (const Field* field = findField(name.trimmed()))
            (*mask)[std::size_t(field->index())] = 1;
    QStringList select{QStringLiteral("rowid")};
    for (const detail::OrderKey& key : sql_.keys)
        select << key.column;
    for (const auto& field : fields_) {
        const std::size_t i = std::size_t(field->index());
        // Derived fields count as read because they are computed on the row, though they add no
        // column to the select list.
        if (derived && field->kind() != FieldKind::Data)
            (*mask)[i] = 1;
        if (!(*mask)[i])
            continue;
        // The width ends just after the last marked field. Of five fields with 0 and 3 marked,
        // width goes from 1 to 4 and unread becomes 1 and 2; field 4 lies beyond the width and is
        // not listed.
        narrow.width = std::max(narrow.width, i + 1);
        if (field->column_ >= 0) {
            select << info_->columns[std::size_t(field->column_)].quoted;
            narrow.selected.push_back({i, field->type()});
        }
    }
    for (std::size_t i = 0; i < narrow.width; ++i)
        if (!(*mask)[i])
            narrow.unread.push_back(i);
    narrow.selectList = select.join(QLatin1String(", "));
    narrow.mask = std::move(mask);
    return narrow;
}

void Table::buildNarrowRead()
{
    narrow_ = narrowRead(readFieldNames_);
    buildCheckColumns();
}

void Table::buildCheckColumns()
{
    // Cleared before the test of info_, so a closed view keeps no columns from an earlier table.
    checkColumns_.clear();
    checkMask_.reset();
    checkColumnList_.clear();
    checkRecord_ = {};
    if (!info_)
        return;
    // The fields the check names; every column when it names none, or when calculated and lookup
    // fields (which may read any field) are computed for it; a table too wide for one function
    // call hands over none, and the check's reads then read the row.
    const NarrowRead narrow = narrowRead(filterReadFieldNames_, true);
    if (narrow.mask) {
        checkColumns_ = narrow.selected;
        checkMask_ = narrow.mask;
    } else if (selected_.size() <= std::size_t(detail::Connection::kRecordCheckMaxColumns)) {
        checkColumns_ = selected_;
    } else {
        checkMask_ = std::make_shared<const std::vector<char>>(fields_.size(), 0);
    }
    QStringList columns{QStringLiteral("rowid")};
    for (const SelectedColumn& column : checkColumns_)
        columns << info_->columns[std::size_t(fields_[column.field]->column_)].quoted;
    checkColumnList_ = columns.join(QLatin1String(", "));
}

detail::SqlPart Table::recordCheckTerm() const
{
    // The function receives the view's number, the rowid and then the columns of checkColumns_ in
    // order. The number is bound to the single question mark, and it tells the function, which the
    // views of a connection share, whose check is meant.
    return {QStringLiteral("%1(?, %2)").arg(QLatin1String(detail::Connection::kRecordCheckFunction), checkColumnList_),
            {viewId_}};
}

FilterColumnResolver Table::filterResolver() const
{
    // The resolver holds its own share of the table's description, so it still works after close()
    // has dropped info_. It has to be made while info_ is set.
    std::shared_ptr<const detail::TableInfo> info = info_;
    return [info](const QString& fieldName) -> std::optional<FilterColumn> {
        const int column = info->columnIndex(fieldName);
        if (column < 0)
            return std::nullopt;
        const detail::ColumnInfo& c = info->columns[std::size_t(column)];
        return FilterColumn{quoteIdentifier(c.name), c.type};
    };
}

SqlCondition Table::filterCondition() const
{
    if (filtered_ && !filter_.isEmpty())
        return filterSql_;
    // The condition 1 is true for every row, so callers can join it with AND without a special
    // case.
    return SqlCondition{QStringLiteral("1"), {}};
}

SqlCondition Table::listedCondition() const
{
    SqlCondition condition = filterCondition();
    // checkConditionSql_ is made in open(), hence the test for an active view; on a closed one the
    // filter's condition is returned alone. Binds are added in the order in which their question
    // marks stand in the text.
    if (isActive() && filtered_ && !checkCondition_.isEmpty()) {
        condition.sql = QStringLiteral("(%1) AND (%2)").arg(condition.sql, checkConditionSql_.sql);
        condition.binds += checkConditionSql_.binds;
    }
    if (!isActive() || !recordFiltered())
        return condition;
    const detail::SqlPart check = recordCheckTerm();
    condition.sql = QStringLiteral("(%1) AND %2").arg(condition.sql, check.sql);
    condition.binds += check.binds;
    return condition;
}

QString Table::orderClause() const
{
    return sql_.orderBy(false);
}

SqlCondition Table::conditionOf(const Filter& filter) const
{
    if (filter.isEmpty())
        return SqlCondition{QStringLiteral("1"), {}};
    return filter.toSql(filterResolver(), filterCaseInsensitive_);
}

detail::SqlPart Table::buildBase()
{
    // Calculated even when there is a filter, since range, link and record check apply in both
    // cases.
    const detail::SqlPart besides = conditionBesidesFilter();
    if (!filtered_ || filter_.isEmpty())
        return besides;
    // The parentheses keep an OR within the filter together once other terms follow with AND. The
    // filter's binds come first because its text does.
    detail::SqlPart base{QLatin1Char('(') + filterSql_.sql + QLatin1Char(')'), filterSql_.binds};
    if (besides.sql != QLatin1String("1")) {
        base.sql += QLatin1String(" AND ") + besides.sql;
        base.binds += besides.binds;
    }
    return base;
}

detail::SqlPart Table::countingBase()
{
    if (!filtered_ || filter_.isEmpty())
        return sql_.base;
    // The filter is handed over as separate terms, so that each can be read from its own index.
    // When rowidSetCondition() gives nullopt, the ordinary base is used, which holds the same
    // rows.
    const std::vector<SqlConjunct> conjuncts = filter_.toSqlConjuncts(filterResolver(), filterCaseInsensitive_);
    return detail::rowidSetCondition(*connection_, sql_.from, conjuncts, conditionBesidesFilter()).value_or(sql_.base);
}

detail::SqlPart Table::conditionBesidesFilter()
{
    QStringList terms;
    QVariantList binds;
    if (range_ && !sql_.keys.empty()) {
        auto bound = [&](const QVariantList& values, bool lower) {
            QStringList columns;
            QStringList marks;
            // Values pair with the index keys by position, and values beyond the last key are
            // ignored. The first one without a valid storage value ends the bound: if the second
            // of three is invalid, just the first key is compared.
            for (qsizetype i = 0; i < values.size() && std::size_t(i) < sql_.keys.size(); ++i) {
                const QVariant value = storageValue(values.at(i), sql_.keys[std::size_t(i)].type);
                if (!value.isValid())
                    break;
                columns << sql_.keyExpression(std::size_t(i));
                marks << QStringLiteral("?");
                binds << value;
            }
            if (columns.isEmpty())
                return;
            // In index order the start comes first; a descending index runs from high to low.
            const bool greater = lower != sql_.keys.front().descending;
            // Several keys are compared as one row value: with (A, B) >= (5, 2) a row passes when
            // A is above 5, or when A is 5 and B is at least 2. On a descending index, lower
            // equals descending for the start, so a range from 20 to 10 becomes <= 20 and >= 10.
            // The first key's direction decides for all of them.
            terms << QStringLiteral("(%1) %2 (%3)")
                         .arg(columns.join(QLatin1String(", ")), greater ? QStringLiteral(">=") : QStringLiteral("<="),
                              marks.join(QLatin1String(", ")));
        };
        bound(range_->start, true);
        bound(range_->end, false);
    }
    if (linkActive_) {
        // Link values pair with the leading index keys by position, so there must not be more of
        // them than keys.
        for (qsizetype i = 0; i < linkValues_.size(); ++i) {
            const std::size_t key = std::size_t(i);
            const detail::SqlPart eq = sql_.keyEquals(key, storageValue(linkValues_.at(i), sql_.keys[key].type));
            terms << eq.sql;
            binds += eq.binds;
        }
    }
    // The record check's condition, then its function last, so that SQLite calls the function only
    // on rows the other terms let through.
    if (filtered_ && !checkCondition_.isEmpty()) {
        terms << QLatin1Char('(') + checkConditionSql_.sql + QLatin1Char(')');
        binds += checkConditionSql_.binds;
    }
    if (recordFiltered()) {
        const detail::SqlPart check = recordCheckTerm();
        terms << check.sql;
        binds += check.binds;
    }
    if (terms.isEmpty())
        return {QStringLiteral("1"), {}};
    return {terms.join(QLatin1String(" AND ")), binds};
}

void Table::open()
{
    if (isActive())
        return;
    // Runs before the database and table name are checked, so the handler can still set both.
    if (beforeOpen)
        beforeOpen(*this);
    if (!database_.isValid())
        fail(QStringLiteral("No database folder is set"));
    connection_ = database_.connection();
    // The schema and the first row in one read transaction, unless handlers run on rows read.
    std::optional<detail::Connection::ReadScope> scope(std::in_place, *connection_);
    try {
        const QString table = Database::tableNameOf(tableName_);
        if (table.isEmpty())
            fail(QStringLiteral("No table name is set"));
        info_ = connection_->findTableInfo(table);
        if (!info_)
            fail(QStringLiteral("Table '%1' does not exist in folder '%2'")
                     .arg(table, QDir::toNativeSeparators(connection_->folder())));
        tableKey_ = detail::tableKey(info_->name);
        generation_ = connection_->tableGeneration(tableKey_);
        insertSql_ = {};
        updateSql_ = {};
        locateKey_ = {};
        matchMemo_ = {};
        // The order matters: resolveIndex() fills the keys that the range and link terms use, and
        // rebuildSql() reads the filter, check condition and link, so it comes last.
        bindFields();
        resolveIndex();
        filterSql_ = {};
        if (filtered_ && !filter_.isEmpty()) {
            try {
                filterSql_ = filter_.toSql(filterResolver(), filterCaseInsensitive_);
            } catch (const FilterError& e) {
                // A filter that does not fit the table is reported as an error of this dataset,
                // with the filter's own message.
                fail(QString::fromUtf8(e.what()));
            }
        }
        checkConditionSql_ = {};
        if (!checkCondition_.isEmpty()) {
            try {
                checkConditionSql_ = checkCondition_.toSql(filterResolver(), false);
            } catch (const FilterError& e) {
                fail(QString::fromUtf8(e.what()));
            }
        }
        computeLink(linkActive_, linkValues_);
        linkStale_ = false;
        rebuildSql();
    } catch (...) {
        // The read scope works on the connection, so it ends before the connection is let go. The
        // view is not registered yet and its state is unchanged, so dropping these two is enough
        // to leave it closed.
        scope.reset();
        info_.reset();
        connection_.reset();
        throw;
    }
    // Registered after the SQL is complete, so a failure above has nothing to unregister.
    connection_->registerView(this);
    stale_ = false;
    window_.clear();
    current_ = -1;
    // Set before loadFirst(), which is why the handler below has to put Inactive back.
    state_ = DataSetState::Browse;
    if (hasDerived_ || recordFiltered())
        scope.reset();
    try {
        loadFirst();
        scope.reset();
    } catch (...) {
        scope.reset();
        state_ = DataSetState::Inactive;
        // Unregistering needs the connection, so connection_ is released after it.
        connection_->unregisterView(this);
        connection_.reset();
        info_.reset();
        throw;
    }
    bof_ = true;
    // Sent once the first rows are loaded and bof_ is set, so a listener that reads fields finds
    // the view in place.
    notify(DataEvent::StateChanged);
    notify(DataEvent::DataSetChanged);
    if (afterOpen)
        afterOpen(*this);
    // An empty result has no record to arrive at, so afterScroll is left out.
    if (!window_.empty() && afterScroll)
        afterScroll(*this);
}

void Table::close()
{
    if (!isActive())
        return;
    if (beforeClose)
        beforeClose(*this);
    // Set first, so that whatever runs during the rest of the close, such as listeners and
    // afterClose, finds the view inactive.
    state_ = DataSetState::Inactive;
    stale_ = false;
    modified_ = false;
    window_.release();
    current_ = -1;
    eof_ = bof_ = true;
    invalidateCaches();
    edit_ = {};
    original_ = {};
    if (connection_)
        connection_->unregisterView(this);
    connection_.reset();
    // index_ points into the description held by info_ (its primary index, for one), so it is
    // cleared before info_ is released.
    index_ = nullptr;
    info_.reset();
    linkActive_ = false;
    // Fields made from the table go with it; defined ones stay, along with the handlers set on
    // them.
    if (!persistent_) {
        fields_.clear();
        fieldsRedefined();
    }
    notify(DataEvent::StateChanged);
    notify(DataEvent::DataSetChanged);
    if (afterClose)
        afterClose(*this);
}

QStringList Table::indexFieldNames() const
{
    QStringList names;
    if (info_)
        for (int column : indexColumns_)
            names << info_->columns[std::size_t(column)].name;
    return names;
}

QStringList Table::indexNames() const
{
    QStringList names;
    if (info_)
        for (const detail::IndexInfo& index : info_->indexes)
            names << index.name;
    return names;
}

// ---------------------------------------------------------------------------------------------
// Field access

const Table::Record* Table::current() const
{
    // Covers an empty window as well as current_ at -1, the value set before the first rows are
    // loaded.
    if (current_ < 0 || current_ >= int(window_.size()))
        return nullptr;
    return &window_[std::size_t(current_)];
}

Table::Record* Table::current()
{
    if (current_ < 0 || current_ >= int(window_.size()))
        return nullptr;
    return &window_[std::size_t(current_)];
}

QVariant Table::readField(const Field& field) const
{
    return storedValue(field)->toVariant();
}

namespace {

// What a field reads where the view holds no record (at namespace scope: a local static would be
// guarded at every read).
const detail::Value blank;

} // namespace

const detail::Value* Table::storedValue(const Field& field) const
{
    // Every field read of the view comes here: the usual states first.
    if (linkStale_ || stale_) [[unlikely]]
        const_cast<Table*>(this)->ensureLinked();
    // Chosen after ensureLinked() has run, so the pointer is not taken from rows that the call may
    // replace.
    const Record* record = nullptr;
    if (state_ == DataSetState::Browse) {
        record = current();
        if (!record)
            return &blank;
    } else if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        // While editing, reads come from the edit buffer, so values assigned but not yet posted
        // are seen at once.
        record = &edit_;
    } else if (state_ == DataSetState::CalcFields || state_ == DataSetState::Filter) {
        // Handlers that calculate or filter see the record being worked on, which need not be the
        // current one.
        record = calcRecord_;
        if (!record)
            return &blank;
    } else {
        return &blank;
    }
    const std::size_t i = std::size_t(field.index());
    // readOnly is the mask of the fields that were read, not a write lock. A field outside a
    // narrowed read has 0 there, and completeRecord() fills the record in before its value is
    // returned.
    if (record->readOnly && !(*record->readOnly)[i]) [[unlikely]]
        const_cast<Table*>(this)->completeRecord(*const_cast<Record*>(record));
    // The result points into the record itself, or to the shared blank, so it should be used
    // before the view moves or the record changes.
    return i < record->values.size() ? &record->values[i] : &blank;
}

QVariant Table::readOldField(const Field& field) const
{
    // An edit answers from the copy kept in original_, and a new record has no old values. In the
    // other states the old value is the present one.
    if (state_ == DataSetState::Edit) {
        if (std::size_t(field.index()) < original_.values.size())
            return original_.values[std::size_t(field.index())].toVariant();
        return {};
    }
    if (state_ == DataSetState::Insert)
        return {};
    return readField(field);
}

void Table::writeField(Field& field, detail::Value value)
{
    const std::size_t i = std::size_t(field.index());
    // A derived field is stored straight into the record being computed, without edit mode,
    // validation or events. A Data field does not take this path and has to pass the editing check
    // below.
    if (state_ == DataSetState::CalcFields && field.kind() != FieldKind::Data && calcRecord_) {
        const_cast<Record*>(calcRecord_)->values[i] = std::move(value);
        return;
    }
    if (!isEditing())
        fail(QStringLiteral("Dataset not in edit or insert mode"));
    if (field.isReadOnly())
        fail(QStringLiteral("Field '%1' cannot be modified").arg(field.name()));
    if (field.onValidate) {
        // Points at the local value so that the handler can look at it before it is stored. It is
        // cleared on both ways out because the value ends with this call.
        field.validating_ = &value;
        try {
            field.onValidate(field);
        } catch (...) {
            field.validating_ = nullptr;
            throw;
        }
        field.validating_ = nullptr;
        // The handler may have ended the edit itself; the value then has no record to go to and is
        // dropped.
        if (!isEditing())
            return;
    }
    edit_.values[i] = std::move(value);
    if (field.kind() == FieldKind::Data) {
        // Marks this field as assigned and the record as changed; derived fields set neither.
        assigned_[i] = 1;
        modified_ = true;
        // Recomputed before the event and onChange below, so both find calculated and lookup
        // fields that match the new value.
        if (hasDerived_)
            computeDerived(edit_);
    }
    notify(DataEvent::FieldChanged, &field);
    if (field.onChange)
        field.onChange(field);
}

} // namespace db
