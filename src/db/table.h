#pragma once

// db::Table: a view (dataset) on one table of a folder's database, with the dataset behaviour the
// rules of the program are written against: states, navigation, editing with events in the order
// of the old desktop datasets, index switching, filters, ranges, key searches, locate/lookup,
// master/detail, calculated and lookup fields. Several views may stand on one table, each with its
// own cursor, index, filter, master link and handlers. See src/db/README.md for the semantics.

#include <QFlags>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "db/database.h"
#include "db/dataset.h"
#include "db/field.h"
#include "db/filter.h"
#include "db/record_window.h"
#include "db/view_sql.h"
#include "db/write_permit.h"

namespace db {

namespace detail {
class Connection;
struct TableInfo;
struct IndexInfo;
class Statement;
} // namespace detail

} // namespace db

struct sqlite3_value;

namespace db {

enum class LocateOption {
    CaseInsensitive = 0x1, // text compared with Turkish case folding
    PartialKey = 0x2,      // text fields match when they begin with the value
};
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// A position in a view: the row it stands on.
struct Bookmark {
    qint64 rowid = 0;
    bool valid = false;
    explicit operator bool() const { return valid; }
    bool operator==(const Bookmark&) const = default;
};

class Table : public DataSet {
    Q_OBJECT

public:
    explicit Table(const QString& name = {}, QObject* parent = nullptr);
    Table(const Database& database, const QString& tableName, const QString& name = {}, QObject* parent = nullptr);
    ~Table() override;

    // Where the view stands; changed only while it is closed.
    void setDatabase(const Database& database);
    const Database& database() const { return database_; }
    void setTableName(const QString& tableName); // "c_hrkt.DB" or "c_hrkt"
    const QString& tableName() const { return tableName_; }
    // Persistent fields; without them the view has every column of the table, in table order.
    void setFieldDefs(std::vector<FieldDef> defs);
    const std::vector<FieldDef>& fieldDefs() const { return fieldDefs_; }
    bool hasPersistentFields() const { return persistent_; }

    // Opening checks every persistent data field against the table: a missing one throws
    // FieldNotFoundError "<view>: Field '<FIELD>' not found". A missing index throws
    // "<view>: Index does not exist. Index: <name>".
    void open() override;
    void close() override;

    // Navigation. Moving off a modified record posts it, off an unmodified one cancels it.
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    int moveBy(int distance) override;
    bool isEmpty() override;
    int recordCount() override;
    // A count below the limit is kept as the view's count (recordCount() then reads nothing).
    int countUpTo(int limit) override;
    bool isCountKnown() override;
    int recNo() override;
    void moveTo(int recNo) override;
    QVariant valueAt(int recNo, int fieldIndex) override;

    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark& bookmark);
    void gotoBookmark(const Bookmark& bookmark); // throws "<view>: Record not found" when gone

    // Editing.
    void insert();
    void append();
    // The row being inserted came by append(): a grid shows it after the last row (an insert()
    // shows it where the cursor stood).
    bool newRowAtEnd() const override { return appending_; }
    void edit(); // on an empty view: insert()
    void post();
    // The same post with `then` run after the after-post rules, inside the same transaction level:
    // a failure of `then` rolls the write back too and leaves the record in edit as it was. `then`
    // runs only when the record was written (not when a before-post rule ended the edit).
    void post(const std::function<void()>& then);
    void cancel();
    // Delete; in insert state it cancels. `question` None: the program deletes for the user and
    // the delete's rules ask nothing (deletesAsking).
    void remove(DeleteQuestion question = DeleteQuestion::Ask);
    // Inside a delete's events: whether the delete running lets its rules ask the user.
    bool deletesAsking() const { return deleteQuestion_ == DeleteQuestion::Ask; }
    // Whether a WritePermit for the operation is held on this view (db/write_permit.h).
    bool permits(Write operation) const { return permits_[int(operation)] > 0; }
    bool isModified() const { return modified_; }
    // Posts a modified record, cancels an unmodified one (and makes the detail views do the same).
    void checkBrowseMode();
    // Re-reads the view and stands on the same record (the next one when it is gone).
    void refresh();
    // The same re-read, made at the view's next use: the widgets and detail views are told now
    // (DataSetChanged) and the first read of a field, move, count, search, grid access, eof/bof,
    // bookmark or edit re-reads as refresh() would have. A view no one reads again costs nothing.
    // For rules that write a table through one view and keep the other views on it current. A
    // view in edit or insert is refreshed at once (its record is posted or cancelled first).
    void refreshLater();
    // Computes the calculated and lookup fields of the rows the view holds again, for a change of
    // what they are computed from outside the rows (a screen's figures), and tells the widgets;
    // the rows are not read again and the count and positions stay known. Nothing in edit or
    // insert (the record is posted or cancelled first).
    void recalculate();
    // Makes the record under the cursor the row as stored now, for rules that read it and write it
    // beside the view: read again unless it was read, or given by rowWritten, inside the running
    // transaction and not written since (the other rows the view holds are dropped then). The
    // widgets hear of a re-read. Nothing in edit or insert.
    void refreshRecord();
    // A row of the view's table written beside the view by one statement of the rules (an UPDATE
    // by rowid, db::updateRowBeside): the table counts as written, and the view's cached copy of
    // the row takes the stored values given for its fields, as a read of the row would give them;
    // its other cached rows and counts stay valid. A view under a filter, range or record check,
    // or whose order the values could change, reads again at its next use instead. A view in edit
    // or insert keeps its buffer and reads the row after it. A value given without a field (one
    // for a column the view has no field for) only counts as written.
    void rowWritten(qint64 rowid, std::span<const std::pair<const Field*, QVariant>> stored);
    void rowWritten(qint64 rowid, std::initializer_list<std::pair<const Field*, QVariant>> stored)
    {
        rowWritten(rowid, std::span(stored.begin(), stored.size()));
    }
    // A row of the view's table deleted beside the view by one statement of the rules (a DELETE by
    // rowid, db::deleteRowBeside): the table counts as written, and the view reads again at its next
    // use, standing near where it stood when that was the row. A view in edit or insert keeps its
    // buffer.
    void rowDeleted();
    // Deletes every row of the table without events; the AutoInc counter is kept.
    void emptyTable();

    // Reads only these fields' columns (with the order keys) for the rows that moving forward
    // brings (and a delete's move to the rows after it), for long walks that read a few fields of
    // many rows (reports, a document's lines deleted one after another). Reading any other field
    // of such a row reads the whole row first, so every read stays right. Empty: whole rows again.
    // On a view with lookup fields the rows also carry the lookups' key fields and every derived
    // field is computed on them; a view with calculated fields reads so only once it was told what
    // onCalcFields reads (setCalcReadFields), and whole rows otherwise.
    void setReadFields(const QStringList& names);
    const QStringList& readFields() const { return readFieldNames_; }
    // The data fields onCalcFields reads, read with the fields a walk chooses (setReadFields) so
    // that the calculated fields are computed on the rows it reads. A field the handler reads
    // beyond them reads the whole row first (still right, only slower). nullopt: not known.
    void setCalcReadFields(std::optional<QStringList> names);

    // Index: a named index of the table, or empty for the primary order (the key, else rowid).
    void setIndexName(const QString& index);
    const QString& indexName() const { return indexName_; }
    QStringList indexFieldNames() const; // of the open view
    QStringList indexNames() const;      // of the open view's table

    // Filter text (Filtered switches it and onFilterRecord on and off together).
    void setFilter(const QString& text); // a text that does not parse throws; the old one stays
    // A filter built from typed terms (Filter::allOf); filter() gives its text. A term that does
    // not fit its field throws; the old filter stays.
    void setFilter(const Filter& filter);
    // The condition the view adds to its SELECT for the current filter (without the record filter
    // and the master link), for set-based work over the listed rows; "1" when unfiltered.
    SqlCondition filterCondition() const;
    // The condition of every row the view lists by its filter and record check (not its range or
    // master link): filterCondition() and, while filtered, the record check as the SQL function
    // that runs it. Usable in statements on the view's table alone (it names `rowid` and the
    // columns unqualified), on the view's database, while the view is open.
    SqlCondition listedCondition() const;
    // The ORDER BY terms of the open view (its index fields with their collations, then rowid), so
    // that set-based work over the listed rows meets them in the order the view shows them.
    QString orderClause() const;
    // The condition a filter would give on this open view, without applying it (set-based work
    // over rows the view does not list). Throws FilterError when a field is unknown.
    SqlCondition conditionOf(const Filter& filter) const;
    const QString& filter() const { return filterText_; }
    void setFiltered(bool filtered);
    bool isFiltered() const { return filtered_; }
    void setFilterCaseInsensitive(bool caseInsensitive);
    bool filterCaseInsensitive() const { return filterCaseInsensitive_; }
    // The record check (OnFilterRecord). It runs inside SQLite, as a condition of the view's SQL
    // (a registered function handed the row's columns), so counts, first/last, jumps and grid
    // blocks are single statements that never bring the table into the program. `readFields`
    // names the fields it reads: only those columns are handed to it (reading another field reads
    // the whole row first, so a short list is never wrong, only slower); without a list it is
    // handed every column of the view. A check reads the row and the program's state; it must not
    // write, and what it throws reaches the caller of the read.
    void setOnFilterRecord(std::function<bool(Table&)> accept, const QStringList& readFields = {});
    // A record check stated as what SQL can say and, only for the rest, a function: `condition`
    // (a filter, also with a field against another field: Filter::compareFields) becomes a term of
    // the view's SQL, so SQLite tests it as it reads the rows (an index may serve it) and the
    // program is never called for a row it refuses; `rest`, when given, runs on the rows the
    // condition lets through and is handed only `restFields`. Text compares exactly (TR). Both
    // apply while the view is filtered, like setOnFilterRecord, which this replaces (and which
    // clears the condition). A condition naming an unknown field throws FilterError when set on an
    // open view (or at open); the old check then stays.
    void setRecordCheck(const Filter& condition, std::function<bool(Table&)> rest = {},
                        const QStringList& restFields = {});
    // A record check is set (a function, a condition or both).
    bool hasOnFilterRecord() const { return bool(onFilterRecord_) || !checkCondition_.isEmpty(); }

    // Range on the current index fields, both ends included; fewer values than index fields
    // bound only the leading fields; a blank value leaves that end open from there on.
    void setRange(const QVariantList& start, const QVariantList& end);
    void cancelRange();
    bool hasRange() const { return range_.has_value(); }

    // Searches on the current index fields: FindKey equal on the given leading fields,
    // FindNearest on the first record at or after the values (else the last record).
    bool findKey(const QVariantList& values);
    void findNearest(const QVariantList& values);
    // First visible record (in view order) whose fields ("A;B") equal the values.
    bool locate(const QString& fields, const QVariantList& values, LocateOptions options = {});
    // Whether locate would find the view where it stands: in browse, with nothing left to re-read,
    // on the one row that these values of a one-row key (the AutoInc column, a unique index) name.
    // A caller that is there already needs no search and no scroll events.
    bool standsOn(const QString& fields, const QVariantList& values);
    // The result fields ("X" gives the value, "X;Y" a QVariantList) of that record, without
    // moving; an invalid QVariant when there is none.
    QVariant lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultFields);

    // Master/detail: the view shows the rows whose leading index fields equal the master fields of
    // the source's current record, and a new row takes them. A disabled source or a closed master
    // drops the link (all rows).
    void setMasterSource(DataSource* source);
    DataSource* masterSource() const { return masterSource_; }
    void setMasterFields(const QString& fields); // "AUTO_STOKNO" or "A;B"
    const QString& masterFields() const { return masterFields_; }

    // Events, in the order of the old desktop datasets (README). A Before handler may throw
    // db::Abort to stop the operation with nothing written.
    std::function<void(Table&)> beforeOpen, afterOpen, beforeClose, afterClose;
    std::function<void(Table&)> beforeInsert, onNewRecord, afterInsert;
    std::function<void(Table&)> beforeEdit, afterEdit;
    std::function<void(Table&)> beforePost, afterPost;
    std::function<void(Table&)> beforeCancel, afterCancel;
    std::function<void(Table&)> beforeDelete, afterDelete;
    std::function<void(Table&)> beforeScroll, afterScroll;
    std::function<void(Table&)> onCalcFields;

    // Values every new record starts with (Insert and Append), in place before onNewRecord and
    // afterInsert run. As a column's default they run no OnValidate or OnChange, and the views hear
    // of them with the new record. Each value is normalized to its field once a view is open (its
    // fields then have their columns' types).
    void setNewRecordDefaults(std::initializer_list<std::pair<const char*, QVariant>> defaults);

    // Called by the connection after a rollback, in two passes over every view: first every pending
    // edit begun inside the rolled-back level is dropped without events, then each view re-reads
    // and tells its listeners. Dropping all before telling any keeps a listener (a detail view
    // following its master) from posting a rolled-back edit outside the transaction. Never throw.
    void dropEditAfterRollback() noexcept;
    void rereadAfterRollback() noexcept;

protected:
    QVariant readField(const Field& field) const override;
    const detail::Value* storedValue(const Field& field) const override;
    QVariant readOldField(const Field& field) const override;
    void writeField(Field& field, detail::Value value) override;

private:
    friend class DataSource;
    friend class WritePermit;
    friend class detail::Connection;
    int permits_[3] = {0, 0, 0};
    DeleteQuestion deleteQuestion_ = DeleteQuestion::Ask;
    using Record = detail::Record;

    // The record check as SQLite runs it (connection.cpp): the row's rowid and the columns of
    // checkColumns_, in order.
    qint64 viewId() const { return viewId_; }
    bool acceptStoredRow(qint64 rowid, int argc, sqlite3_value** argv);
    detail::SqlPart recordCheckTerm() const;

    struct Range {
        QVariantList start;
        QVariantList end;
    };

    // open.cpp
    void bindFields();
    void bindNewRecordDefaults();
    void resolveIndex();
    void rebuildSql();
    void buildNarrowRead();
    void buildCheckColumns();
    detail::SqlPart buildBase();
    // The view's condition besides its filter: range, master link, record check ("1" for none).
    detail::SqlPart conditionBesidesFilter();
    // The view's condition for statements that read rowids alone (counts, the first rowid): the
    // same rows as sql_.base, with the filter's terms that an index serves alone read as sets of
    // rowids from their indexes where that reads fewer rows (rowid_sets.h).
    detail::SqlPart countingBase();
    FilterColumnResolver filterResolver() const;
    void checkNotActive(const char* what) const;
    bool recordFiltered() const { return filtered_ && bool(onFilterRecord_); }
    void loadBlock(int block);
    quint64 version() const;
    void invalidateCaches();

    // cursor.cpp
    struct NarrowRead;
    Record readRecord(detail::Statement& statement, const NarrowRead* narrow = nullptr) const;
    // The same row read into a record that held another row of this view: its values, texts and
    // keys are written over where nothing else shares them, so a walk allocates nothing per row.
    void readRecordInto(detail::Statement& statement, Record& record, const NarrowRead* narrow = nullptr) const;
    void completeRecord(Record& record);
    void computeDerived(Record& record);
    // The record's derived fields are computed on it: a whole row, or one read narrow with them.
    bool holdsDerived(const Record& record) const;
    // The rows read under one read transaction, their derived fields computed after it, onto `out`.
    int keepDerived(std::vector<Record>& raw, std::vector<Record>& out);
    // The rows following an anchor (the anchor's keys and rowid; backward: preceding it, nearest
    // first), up to `limit`, each read into the record `next` gives, under one read transaction;
    // the anchor's keys are read before `next` is first asked. Returns the rows read.
    int readFollowing(const QVariantList& anchorKeys, std::optional<qint64> rowid, bool backward, bool inclusive,
                      int limit, const std::function<Record&()>& next, const detail::SqlPart* extra,
                      const NarrowRead* narrow);
    int fetch(const QVariantList& anchorKeys, std::optional<qint64> rowid, bool backward, bool inclusive, int limit,
              std::vector<Record>& out, const detail::SqlPart* extra = nullptr, const NarrowRead* narrow = nullptr);
    // The rows after the window's last row (backward: before its first) added to it, each read
    // into the slot it takes there (which keeps the buffers of a row let go of), their derived
    // fields computed after the read; on a failure the window is left as it was.
    int fetchIntoWindow(bool backward, int limit, const NarrowRead* narrow);
    int fetchFromEnd(bool backward, int limit, std::vector<Record>& out);
    // The rows after the first `skip` rows that fetch would read from the anchor.
    int fetchSkipping(const QVariantList& anchorKeys, std::optional<qint64> rowid, bool backward, bool inclusive,
                      int skip, int limit, std::vector<Record>& out);
    void syncGridCache();
    void keepAnchor(int index, const Record& record);
    std::optional<Record> readRow(qint64 rowid, bool visibleOnly);
    std::optional<Record> recordAtOffset(int index);
    void loadFirst();
    void loadLast();
    bool stepForward();
    bool stepBackward();
    void ensureFresh();
    void rereadStale() const override;
    void rereadNow();
    void standOn(Record record);
    void keepSpareBuffers(Record& record);
    void standEmpty();
    // Stands on the first row after the anchor (or at it, inclusive), the window holding up to
    // `wanted` rows from there; on the last row when none follows.
    void positionNear(const Record& anchor, bool inclusive, int wanted = 1);
    const Record* current() const;
    Record* current();
    int countBefore(const Record& record);
    void trimWindow();
    void afterScrollEvents();

    // master link (master.cpp)
    void masterChanged(DataEvent event, Field* field, bool controlsDisabled);
    bool isLinkField(const Field& field) const;
    void syncLink();
    void ensureLinked();
    bool computeLink(bool& active, QVariantList& values) const;
    bool linkUnchanged() const;
    void masterSourceGone();

    // editing (editing.cpp)
    void startEdit(bool append);
    bool storedNow(const Record& record) const;
    void finishWrite(Record written, qint64 rowid, bool keepWindow, quint64 versionBefore);
    std::optional<Record> writtenRecord(Record written, qint64 rowid);
    bool passesByLinkAlone(const Record& written) const;
    void discardEdit();
    Field* fieldOfColumn(int column) const;
    void applyConditions();
    void repositionOn(qint64 rowid);

    // searching (search.cpp)
    detail::SqlPart matchCondition(const QString& fields, const QVariantList& values, LocateOptions options);
    std::optional<Record> findFirst(const detail::SqlPart& condition);
    bool standsOnOnlyMatch(const QString& fields, const QVariantList& values);
    // Whether the field list names numbers of a key that allows one row only (kept in locateKey_).
    bool isOneRowKey(const QString& fields);
    // Whether the record holds the values in the fields of that key.
    bool holdsOneRowKey(const Record& record, const QVariantList& values) const;
    // Rows a locate by a one-row key found are kept (keptRows_): whole rows of a view without
    // derived fields, condition or record check, inside a transaction.
    bool keepsLocatedRows() const;
    void keepLocatedRow(const Record& record);
    std::optional<Record> keptRowOf(const QVariantList& values) const;
    QVariant storageValue(const QVariant& value, FieldType type) const;
    void moveToRecord(Record record);

    // configuration
    Database database_;
    QString tableName_;
    std::vector<FieldDef> fieldDefs_;
    bool persistent_ = false;
    QString indexName_;
    QString filterText_;
    Filter filter_;
    bool filtered_ = false;
    bool filterCaseInsensitive_ = false;
    std::function<bool(Table&)> onFilterRecord_;
    Filter checkCondition_;          // the record check's SQL part (setRecordCheck)
    SqlCondition checkConditionSql_; // of the open view
    std::optional<Range> range_;
    DataSource* masterSource_ = nullptr;
    QString masterFields_;
    QStringList masterFieldNames_;  // masterFields_ split
    bool masterFieldsBlank_ = true; // masterFields_ holds nothing but blanks
    // The master's fields of masterFieldNames_ (nullptr where it has none), found in the master's
    // field list of that generation (DataSet::fieldsGeneration; 0: not looked up).
    mutable std::uint64_t masterFieldsFoundIn_ = 0;
    mutable std::vector<const Field*> masterFieldsFound_;

    // while open
    std::shared_ptr<detail::Connection> connection_;
    std::shared_ptr<const detail::TableInfo> info_;
    QString tableKey_;
    quint64* generation_ = nullptr; // the connection's counter of writes to this table (while open)
    // The INSERT and UPDATE texts of the last column set written, kept for the next post of the
    // same columns (an entry form or a rule posts the same fields again and again).
    struct WriteSql {
        std::vector<int> columns;
        QByteArray sql;
        bool made = false;
    };
    WriteSql insertSql_;
    WriteSql updateSql_;
    // A post's written columns and their values, kept from one post to the next so that each post
    // fills them again without allocating (filled and bound with no handler running between).
    std::vector<int> writeColumns_;
    std::vector<const detail::Value*> writeValues_;
    std::vector<char> writeMarks_;     // by column: written from a field
    std::vector<detail::Value> writeLinks_; // link values of columns the view has no field for
    // The field list of the last locate: its fields, whether they hold a unique number key.
    struct LocateKey {
        QString fields;
        std::vector<int> fieldIndexes;
        bool unique = false;
        bool parsed = false;
    };
    LocateKey locateKey_;
    // The rows found by locates of a one-row key, as stored while the table's version is still
    // keptRowsVersion_: read inside the running transaction (its start moves every version) and
    // not written since, but by rowWritten, which writes the stored values into them and moves
    // their version with it. A locate of one of them again takes it instead of reading it (the
    // lines of a document taking turns over a few cards, each card's totals written beside the
    // view).
    std::vector<Record> keptRows_;
    quint64 keptRowsVersion_ = 0;
    // The field list of the last search condition: its columns (-1 for a name the table lacks),
    // and the text of its last condition with the options and the blank values it was made for.
    struct MatchMemo {
        QString fields;
        int names = 0;
        std::vector<int> columns;
        QStringList unknown;
        bool made = false;
        QString sql;
        LocateOptions options;
        std::vector<char> blanks;
        std::vector<char> blanksNow;
        bool sqlMade = false;
    };
    MatchMemo matchMemo_;
    const detail::IndexInfo* index_ = nullptr;
    std::vector<int> indexColumns_; // table columns of the current order keys
    detail::ViewSql sql_;
    struct SelectedColumn {
        std::size_t field;
        FieldType type;
    };
    std::vector<SelectedColumn> selected_; // the data columns of the select list, in order
    // Reading some fields only: while open the select list, columns and field mask of a list of
    // fields (no mask: whole rows).
    struct NarrowRead {
        QString selectList;
        std::vector<SelectedColumn> selected;
        std::shared_ptr<const std::vector<char>> mask;
        std::size_t width = 0; // values a narrow row holds: up to the last chosen field
        std::vector<std::size_t> unread; // the fields below width not chosen
    };
    // `counting`: the columns handed to the record check, which may narrow a view with calculated
    // or lookup fields too when the check names data fields only (the derived ones are then
    // computed only when the check reads a field it did not name).
    NarrowRead narrowRead(const QStringList& names, bool counting = false) const;
    // setReadFields: walks forward; the record check's fields: the columns handed to it.
    QStringList readFieldNames_;
    std::optional<QStringList> calcReadFieldNames_;
    NarrowRead narrow_;
    QStringList filterReadFieldNames_;
    // The columns handed to the record check in SQL and the fields they fill (mask null: all).
    std::vector<SelectedColumn> checkColumns_;
    std::shared_ptr<const std::vector<char>> checkMask_;
    QString checkColumnList_;
    Record checkRecord_;
    int checkDepth_ = 0;
    qint64 viewId_ = 0;
    SqlCondition filterSql_;
    bool linkActive_ = false;
    QVariantList linkValues_;
    bool linkStale_ = false;
    bool editDroppedByRollback_ = false;
    bool hasDerived_ = false;

    // cursor
    detail::RecordWindow window_;
    int current_ = -1;
    bool windowStart_ = false;
    bool windowEnd_ = false;
    quint64 windowVersion_ = 0;
    int fetchSize_ = 4;
    Record edit_;
    Record original_;
    // Buffers handed on instead of allocated again: those a record left in the window gave back,
    // taken by the next new record; the one post() keeps a failed edit in.
    std::vector<detail::Value> spareValues_;
    QVariantList spareKeys_;
    std::vector<std::pair<std::size_t, detail::Value>> spareHeld_;
    std::vector<char> assigned_;
    std::vector<std::pair<QString, QVariant>> newRecordDefaults_;
    std::vector<std::pair<std::size_t, detail::Value>> boundDefaults_; // field index, normalized value
    bool modified_ = false;
    bool appending_ = false; // the row being inserted came by append()
    int editDepth_ = 0;
    const Record* calcRecord_ = nullptr;

    // caches
    int count_ = -1;
    quint64 countVersion_ = 0;
    int recNo_ = 0; // 0: unknown
    quint64 recNoVersion_ = 0;
    std::map<int, std::vector<Record>> gridBlocks_;
    // The last value each lookup field found, with its keys and the source's write count; dropped
    // when the view reads its rows again.
    struct LookupMemo {
        std::vector<std::size_t> keyFields; // the indexes of the field's key fields
        bool keysFound = false;
        QVariantList keys;
        quint64 version = 0;
        detail::Value value;
        bool valid = false;
    };
    std::vector<LookupMemo> lookupMemos_;
    // Positions (0-based) of rows the grid blocks have read and those rows' order keys, kept after
    // their blocks are dropped: a jump seeks from the nearest one instead of counting from the start.
    struct Anchor {
        QVariantList keys;
        qint64 rowid = 0;
    };
    std::map<int, Anchor> anchors_;
    quint64 gridVersion_ = 0;
};

} // namespace db

Q_DECLARE_OPERATORS_FOR_FLAGS(db::LocateOptions)
