#include "db/dataset.h"

#include <atomic>

#include <QVarLengthArray>

#include <algorithm>

#include "db/data_source.h"
#include "db/errors.h"
#include "db/table.h"

namespace db {

DataSet::DataSet(const QString& name, QObject* parent) : QObject(parent), name_(name)
{
}

std::uint64_t DataSet::newFieldsGeneration() noexcept
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void DataSet::fieldsRedefined() noexcept
{
    fieldsGeneration_ = newFieldsGeneration();
}

DataSet::~DataSet()
{
    const std::vector<DataSource*> sources = sources_;
    for (DataSource* source : sources)
        source->dataSetDestroyed();
}

void DataSet::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

void DataSet::fail(const QString& message) const
{
    throw Error(QStringLiteral("%1: %2").arg(name_, message));
}

void DataSet::checkActive() const
{
    if (state_ == DataSetState::Inactive)
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

Field& DataSet::field(int index) const
{
    if (index < 0 || index >= int(fields_.size()))
        fail(QStringLiteral("Field index out of range"));
    return *fields_[std::size_t(index)];
}

namespace {

template <class Text> bool sameName(const QString& fieldName, Text name)
{
    return fieldName == name || fieldName.compare(name, Qt::CaseInsensitive) == 0;
}

template <class Text> int scanFields(const std::vector<std::unique_ptr<Field>>& fields, Text name)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i]->name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

template <class Key> void remember(QHash<Key, int>& cache, const Key& key, int index)
{
    if (cache.size() > 1024)
        cache.clear();
    cache.insert(key, index);
}

// The field's name written exactly so (the usual case), without the general comparison.
bool exactName(const QString& fieldName, QLatin1String name)
{
    if (fieldName.size() != name.size())
        return false;
    const QChar* own = fieldName.constData();
    for (qsizetype i = 0; i < name.size(); ++i)
        if (own[i].unicode() != static_cast<unsigned char>(name.data()[i]))
            return false;
    return true;
}

bool exactName(const QString& fieldName, const QString& name)
{
    return fieldName == name;
}

} // namespace

// By the exact name first, else by a scan without regard to case.
template <class Text> int DataSet::fieldIndexOf(Text name) const
{
    fieldsByExactName_.follow(fields_, fieldsGeneration_);
    const int index = fieldsByExactName_.find(name);
    return index >= 0 ? index : scanFields(fields_, name);
}

template <class Text> Field* DataSet::rememberedField(const void* address, Text name) const
{
    fieldsByExactName_.follow(fields_, fieldsGeneration_);
    const int* index = fieldsByText_.find(address, [&](int i) { return fieldsByExactName_.names(i, name); });
    return index ? fields_[std::size_t(*index)].get() : nullptr;
}

// Only a name written exactly as the field's is remembered by its address (the entries are
// checked by exact comparison).
void DataSet::rememberField(const void* address, const Field* field) const
{
    fieldsByText_.remember(address, field->index());
}

Field* DataSet::findField(const QString& name) const
{
    if (Field* field = rememberedField(name.constData(), name))
        return field;
    int index = -1;
    const auto known = fieldIndexByName_.constFind(name);
    if (known != fieldIndexByName_.cend() && std::size_t(*known) < fields_.size()
        && sameName(fields_[std::size_t(*known)]->name(), name)) {
        index = *known;
    } else {
        index = fieldIndexOf<const QString&>(name);
        if (index < 0)
            return nullptr;
        remember(fieldIndexByName_, name, index);
    }
    Field* field = fields_[std::size_t(index)].get();
    if (exactName(field->name(), name))
        rememberField(name.constData(), field);
    return field;
}

Field* DataSet::findField(QLatin1String name) const
{
    if (Field* field = rememberedField(name.data(), name))
        return field;
    const int index = fieldIndexOf(name);
    if (index < 0)
        return nullptr;
    Field* field = fields_[std::size_t(index)].get();
    if (exactName(field->name(), name))
        rememberField(name.data(), field);
    return field;
}

// The way of a name not remembered by its address (or remembered for another text).
Field* DataSet::findFieldByText(const char* name) const
{
    // A name in ASCII is the same text read as Latin-1; any other is read as UTF-8.
    const char* end = name;
    bool ascii = true;
    for (; *end; ++end)
        ascii = ascii && static_cast<unsigned char>(*end) < 0x80;
    if (ascii)
        return findField(QLatin1String(name, end));
    return findField(QString::fromUtf8(name, end - name));
}

const detail::Value* DataSet::storedValue(const Field&) const
{
    return nullptr;
}

Field& DataSet::fieldByName(const QString& name) const
{
    if (Field* field = findField(name))
        return *field;
    throw FieldNotFoundError(name_, name);
}

Field& DataSet::fieldByName(QLatin1String name) const
{
    if (Field* field = findField(name))
        return *field;
    throw FieldNotFoundError(name_, name);
}

void DataSet::failFieldNotFound(const char* name) const
{
    throw FieldNotFoundError(name_, QString::fromUtf8(name));
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const auto& field : fields_)
        names << field->name();
    return names;
}

std::vector<Field*> DataSet::fieldList(const QString& names) const
{
    std::vector<Field*> list;
    for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        list.push_back(&fieldByName(name.trimmed()));
    return list;
}

int DataSet::countUpTo(int limit)
{
    return std::min(recordCount(), limit);
}

QString DataSet::displayTextAt(int recNo, int fieldIndex)
{
    return field(fieldIndex).displayTextOf(valueAt(recNo, fieldIndex));
}

QVariant DataSet::readOldField(const Field& field) const
{
    return readField(field);
}

void DataSet::setState(DataSetState state)
{
    if (state_ == state)
        return;
    state_ = state;
    notify(DataEvent::StateChanged);
}

void DataSet::notify(DataEvent event, Field* field)
{
    // The usual field change of a view no widget or detail follows (a rule's or a batch's
    // write): nothing to tell. Kept apart from the telling, whose snapshot on the stack every
    // call would otherwise set up.
    if (sources_.empty() || (sources_.size() == 1 && sources_.front()->quiet())) {
        if (disableCount_ > 0)
            pendingNotify_ = true;
        else if (heard_)
            emit dataEvent(event, field);
        return;
    }
    // Sources are told from a snapshot, as one may come or go while another is told (on the stack
    // for the usual few); the usual lone source needs none.
    [this, event, field]() __attribute__((noinline)) {
        DataSource* lone = sources_.size() == 1 ? sources_.front() : nullptr;
        QVarLengthArray<DataSource*, 8> snapshot;
        if (!lone)
            snapshot.append(sources_.data(), qsizetype(sources_.size()));
        DataSource* const* const first = lone ? &lone : snapshot.cbegin();
        DataSource* const* const last = lone ? &lone + 1 : snapshot.cend();
        const auto listening = [this](DataSource* source) {
            return std::find(sources_.begin(), sources_.end(), source) != sources_.end();
        };
        for (auto source = first; source != last; ++source)
            if (listening(*source))
                (*source)->dataSetEvent(event, field, disableCount_ > 0);
        if (disableCount_ > 0) {
            pendingNotify_ = true;
            return;
        }
        if (heard_)
            emit dataEvent(event, field);
        for (auto source = first; source != last; ++source)
            if (listening(*source))
                (*source)->forward(event, field);
    }();
}

void DataSet::connectNotify(const QMetaMethod& signal)
{
    heard_ = true;
    QObject::connectNotify(signal);
}

void DataSet::disableControls()
{
    ++disableCount_;
}

void DataSet::enableControls()
{
    if (disableCount_ == 0)
        return;
    if (--disableCount_ > 0)
        return;
    const std::vector<DataSource*> sources = sources_;
    for (DataSource* source : sources)
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end())
            source->detailsFollow();
    if (pendingNotify_) {
        pendingNotify_ = false;
        if (heard_)
            emit dataEvent(DataEvent::DataSetChanged, nullptr);
        for (DataSource* source : sources)
            if (std::find(sources_.begin(), sources_.end(), source) != sources_.end())
                source->forward(DataEvent::DataSetChanged, nullptr);
    }
}

void DataSet::registerSource(DataSource* source)
{
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void DataSet::unregisterSource(DataSource* source)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void DataSet::checkDetailsBrowseMode()
{
    // Most datasets have no detail views: nothing to snapshot.
    if (std::all_of(sources_.begin(), sources_.end(), [](const DataSource* s) { return s->details_.empty(); }))
        return;
    // Snapshots, as a detail's post may add or drop listeners; on the stack for the usual few
    // (every post and every master notification of a detail passes here).
    const QVarLengthArray<DataSource*, 8> sources(sources_.begin(), sources_.end());
    for (DataSource* source : sources) {
        if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
            continue;
        const QVarLengthArray<Table*, 8> details(source->details_.begin(), source->details_.end());
        for (Table* detail : details)
            if (detail->isActive())
                detail->checkBrowseMode();
    }
}

} // namespace db
