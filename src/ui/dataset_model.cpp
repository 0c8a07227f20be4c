#include "ui/dataset_model.h"

#include <QElapsedTimer>
#include <QFont>

#include <algorithm>
#include <exception>
#include <limits>

#include "db/dataset.h"
#include "db/errors.h"
#include "db/field.h"
#include "db/table.h"
#include "ui/errors.h"
#include "ui/field_link.h"

namespace ui {

namespace {

// A Logical field without words of its own shows as the program's answers do; any non-zero mark is
// true (older data and other programs stored -1 or 1; a text mark "False" or "0" is false).
QString booleanWord(const QVariant& value)
{
    return value.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
}

// The rows counted before the first paint (a grid block: more than a screenful). Under a search that
// few rows pass SQLite reads a hundred rows or more for each one counted: the first paint waits for
// no more than it shows.
constexpr int kFirstRows = 64;
// A count in steps: each turn of the event loop counts on for about kTurnMs. A turn starts with the
// slice the last one ended with (the first with kFirstSlice rows, as what a row costs is not known
// before it is counted) and sizes each next slice by the pace of the one before, within the bounds.
constexpr int kFirstSlice = 64;
constexpr int kMinSlice = 16;
constexpr int kMaxSlice = 1 << 20;
constexpr qint64 kTurnNs = 20'000'000;

// Views whose count may run a record check or a filter over every row: counted in steps.
bool countedInSteps(const db::Table* table)
{
    return table && (table->isFiltered() || table->hasRange());
}

} // namespace

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent), countTimer_(new QTimer(this))
{
    countTimer_->setSingleShot(true);
    countTimer_->setInterval(0);
    // The count after the first paint. A filtered view (a record check may run on every row) is
    // counted in steps, one turn of the event loop at a time (countOn): every turn shows the rows
    // counted so far (the scroll range grows with them) and the view keeps the place where it
    // stopped, which later steps, jumps and row numbers start from. Other views are counted in one
    // statement.
    connect(countTimer_, &QTimer::timeout, this, [this] {
        if (!counting_ || !isActive())
            return;
        if (!countedInSteps(table())) {
            countAll();
            return;
        }
        countOn();
    });
}

DataSetModel::~DataSetModel()
{
    disconnectSource();
}

void DataSetModel::setDataSource(db::DataSource* source)
{
    if (source_ == source)
        return;
    disconnectSource();
    beginResetModel();
    source_ = source;
    if (!defined_)
        columns_.clear();
    rows_ = 0;
    insertRow_ = -1;
    endResetModel();
    connectSource();
    sourceEvent();
}

void DataSetModel::connectSource()
{
    if (!source_)
        return;
    db::DataSource* s = source_;
    connections_.push_back(connect(s, &db::DataSource::dataSetChanged, this, &DataSetModel::sourceEvent));
    connections_.push_back(connect(s, &db::DataSource::stateChanged, this, &DataSetModel::stateChanged));
    connections_.push_back(connect(s, &db::DataSource::scrolled, this, &DataSetModel::scrolled));
    connections_.push_back(connect(s, &db::DataSource::recordChanged, this, &DataSetModel::recordChanged));
    connections_.push_back(connect(s, &QObject::destroyed, this, [this] {
        connections_.clear();
        sourceEvent();
    }));
}

void DataSetModel::disconnectSource()
{
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
}

db::DataSet* DataSetModel::dataSet() const
{
    return source_ ? source_->dataSet() : nullptr;
}

db::Table* DataSetModel::table() const
{
    return qobject_cast<db::Table*>(dataSet());
}

bool DataSetModel::isActive() const
{
    return source_ && source_->isActive();
}

bool DataSetModel::inserting() const
{
    return isActive() && dataSet()->state() == db::DataSetState::Insert;
}

void DataSetModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    defined_ = !columns_.empty();
    if (!defined_ && isActive()) {
        for (const QString& name : dataSet()->fieldNames())
            columns_.push_back(GridColumn{name});
    }
    endResetModel();
    refreshRows();
    emit columnsReset();
}

void DataSetModel::setColumnTitle(int column, const QString& title)
{
    if (column < 0 || column >= int(columns_.size()))
        return;
    columns_[std::size_t(column)].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DataSetModel::setColumnVisible(int column, bool visible)
{
    if (column >= 0 && column < int(columns_.size()))
        columns_[std::size_t(column)].visible = visible;
}

void DataSetModel::setColumnReadOnly(int column, bool readOnly)
{
    if (column < 0 || column >= int(columns_.size()) || columns_[std::size_t(column)].readOnly == readOnly)
        return;
    columns_[std::size_t(column)].readOnly = readOnly;
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void DataSetModel::takeDefaultColumns()
{
    QStringList wanted;
    if (isActive())
        wanted = dataSet()->fieldNames();
    QStringList have;
    for (const GridColumn& c : columns_)
        have << c.field;
    if (wanted == have)
        return;
    beginResetModel();
    columns_.clear();
    for (const QString& name : wanted)
        columns_.push_back(GridColumn{name});
    rows_ = 0;
    insertRow_ = -1;
    endResetModel();
    emit columnsReset();
}

db::Field* DataSetModel::fieldAt(int column) const
{
    if (!isActive() || column < 0 || column >= int(columns_.size()))
        return nullptr;
    return dataSet()->findField(columns_[std::size_t(column)].field);
}

int DataSetModel::currentRow() const
{
    if (!isActive())
        return -1;
    if (inserting())
        return insertRow_;
    try {
        const int recNo = dataSet()->recNo();
        return recNo > 0 ? recNo - 1 : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

int DataSetModel::recNoOfRow(int row) const
{
    if (insertRow_ >= 0) {
        if (row == insertRow_)
            return -1;
        return row < insertRow_ ? row + 1 : row;
    }
    return row + 1;
}

void DataSetModel::refreshRows()
{
    int stored = 0;
    bool counting = false;
    if (isActive()) {
        try {
            db::DataSet* data = dataSet();
            if (data->isCountKnown()) {
                stored = data->recordCount();
            } else {
                // The first rows (and the cursor's row) now, the count after the first paint. Only
                // the rows known to be there show meanwhile: after a filter or a write the view
                // may list fewer rows than the grid showed, and a row beyond them would read blank.
                const int wanted = std::max(kFirstRows, currentRow() + 1 + kFirstRows);
                stored = data->countUpTo(wanted);
                counting = stored >= wanted;
            }
        } catch (const std::exception&) {
            stored = 0;
            counting = false;
        }
    }
    slice_ = kFirstSlice;
    showRows(stored, counting);
    if (rows_ > 0 && !columns_.empty())
        emit dataChanged(index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
}

void DataSetModel::showRows(int stored, bool counting)
{
    int n = stored;
    int insertAt = -1;
    if (inserting()) {
        insertAt = dataSet()->newRowAtEnd() ? n : std::clamp(lastRow_, 0, n);
        ++n;
    }
    insertRow_ = insertAt;
    counting_ = counting;
    if (counting_)
        countTimer_->start();
    else
        countTimer_->stop();
    if (n > rows_) {
        beginInsertRows(QModelIndex(), rows_, n - 1);
        rows_ = n;
        endInsertRows();
    } else if (n < rows_) {
        beginRemoveRows(QModelIndex(), n, rows_ - 1);
        rows_ = n;
        endRemoveRows();
    }
}

void DataSetModel::countAll()
{
    if (!counting_)
        return;
    int stored = 0;
    try {
        if (isActive())
            stored = dataSet()->recordCount();
    } catch (const std::exception&) {
        stored = 0;
    }
    showRows(stored, false);
    emit countFinished();
}

void DataSetModel::countThrough(int row)
{
    if (!counting_ || !isActive() || row < rows_)
        return;
    const int shown = rows_ - (insertRow_ >= 0 ? 1 : 0);
    const int wanted = std::max(shown, row + 1);
    int stored = shown;
    if (countStep(wanted, stored))
        showRows(stored, true);
}

bool DataSetModel::countStep(int wanted, int& stored)
{
    try {
        stored = std::max(stored, dataSet()->countUpTo(wanted));
    } catch (const std::exception&) {
        showRows(stored, false); // a failing count stops; the rows shown stay
        emit countFinished();
        return false;
    }
    if (stored < wanted) {
        showRows(stored, false);
        emit countFinished();
        return false;
    }
    return true;
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && counting_;
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !counting_ || !isActive())
        return;
    countOn();
}

void DataSetModel::countOn()
{
    const int shown = rows_ - (insertRow_ >= 0 ? 1 : 0);
    int stored = shown;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int wanted =
            stored > std::numeric_limits<int>::max() - slice_ ? std::numeric_limits<int>::max() : stored + slice_;
        const qint64 before = clock.nsecsElapsed();
        if (!countStep(wanted, stored))
            return;
        // The next slice: as many rows as the rest of the turn holds at this slice's pace (a whole
        // turn's worth once the turn is over, for the next one).
        const qint64 now = clock.nsecsElapsed();
        const qint64 took = std::max<qint64>(1, now - before);
        const qint64 left = kTurnNs - now;
        const double pace = double(slice_) / double(took);
        slice_ = int(std::clamp(pace * double(left > 0 ? left : kTurnNs), double(kMinSlice), double(kMaxSlice)));
        if (left <= 0)
            break;
    }
    showRows(stored, true);
}

void DataSetModel::sourceEvent()
{
    if (!defined_)
        takeDefaultColumns();
    if (!inserting()) {
        const int row = currentRow();
        if (row >= 0)
            lastRow_ = row;
    }
    refreshRows();
    emit cursorMoved(currentRow());
}

void DataSetModel::stateChanged()
{
    sourceEvent();
}

void DataSetModel::scrolled()
{
    const int row = currentRow();
    if (counting_ && row >= rows_)
        countAll(); // the cursor went beyond the rows counted so far (counted on from the steps' last place)
    if (!inserting() && row >= 0)
        lastRow_ = row;
    emit cursorMoved(row);
}

void DataSetModel::recordChanged(db::Field*)
{
    const int row = currentRow();
    if (row >= 0 && row < rows_ && !columns_.empty())
        emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_ || index.column() >= int(columns_.size()))
        return {};
    const GridColumn& column = columns_[std::size_t(index.column())];
    db::Field* field = fieldAt(index.column());
    if (role == Qt::TextAlignmentRole) {
        Qt::Alignment a = column.alignment;
        if (!(a & Qt::AlignHorizontal_Mask))
            a |= field && field->isNumeric() ? Qt::AlignRight : Qt::AlignLeft;
        if (!(a & Qt::AlignVertical_Mask))
            a |= Qt::AlignVCenter;
        return QVariant::fromValue(a);
    }
    if (role == Qt::FontRole) {
        if (!column.bold)
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::BackgroundRole)
        return column.tint.isValid() ? QVariant(column.tint) : QVariant();
    if (!field || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    try {
        const int recNo = recNoOfRow(index.row());
        QVariant value;
        if (column.value && recNo >= 0) {
            const db::Field* key = dataSet()->findField(column.keyField);
            value = key ? column.value(dataSet()->valueAt(recNo, key->index())) : QVariant();
            if (value.typeId() == QMetaType::QString)
                return value;
        } else {
            value = recNo < 0 ? field->value() : dataSet()->valueAt(recNo, field->index());
        }
        if (role == Qt::DisplayRole && field->type() == db::FieldType::Logical && field->displayValues().isEmpty()
            && !value.isNull())
            return booleanWord(value); // never the engine's "True", "False" or a stored -1
        return role == Qt::DisplayRole ? field->displayTextOf(value) : field->textOf(value);
    } catch (const std::exception&) {
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= int(columns_.size()))
        return {};
    const GridColumn& column = columns_[std::size_t(section)];
    if (!column.title.isEmpty())
        return column.title;
    const db::Field* field = fieldAt(section);
    return field ? field->displayLabel() : column.field;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const db::Field* field = fieldAt(index.column());
    if (!readOnly_ && table() && field && !field->isReadOnly() && !columns_[std::size_t(index.column())].readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::moveCursorTo(int row)
{
    if (!isActive() || row < 0 || row >= rows_)
        return false;
    if (row == currentRow())
        return true;
    const int target = recNoOfRow(row);
    try {
        dataSet()->moveTo(target);
    } catch (const std::exception& e) {
        reportError(e);
        emit cursorMoved(currentRow());
        return false;
    }
    return true;
}

bool DataSetModel::beginEdit(int row, int column)
{
    if (!(flags(index(row, column)) & Qt::ItemIsEditable))
        return false;
    if (!moveCursorTo(row))
        return false;
    db::Table* t = table();
    try {
        if (!t->isEditing())
            t->edit();
    } catch (const std::exception& e) {
        reportError(e);
        return false;
    }
    return t->isEditing();
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    db::Field* field = fieldAt(index.column());
    if (!field)
        return false;
    const QString text = value.toString();
    const bool sameRow = index.row() == currentRow();
    if (sameRow && dataSet()->isEditing() && text == field->textOf(field->value()))
        return true; // nothing typed
    if (!beginEdit(index.row(), index.column()))
        return false;
    field = fieldAt(index.column());
    try {
        assignOrKeep(*field, [&text](db::Field& f) { f.setAsString(text); });
    } catch (const db::ValueError& e) {
        // Told with the title of the refused field's column (the cell's own, or the column of an
        // amount that followed from it), the caption the user sees.
        QString title;
        for (int c = 0; c < columnCount() && title.isEmpty(); ++c)
            if (const db::Field* shown = fieldAt(c);
                shown && shown->name().compare(e.field(), Qt::CaseInsensitive) == 0)
                title = headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().simplified();
        if (title.isEmpty())
            reportError(e);
        else
            reportError(db::ValueError(e.field(), e.messageWith(title)));
        return false;
    } catch (const std::exception& e) {
        reportError(e);
        return false;
    }
    return true;
}

} // namespace ui
