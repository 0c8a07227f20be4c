#include "db/dataset.h"

#include <algorithm>

#include "db/data_source.h"
#include "db/errors.h"
#include "db/table.h"

namespace db {

DataSet::DataSet(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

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

Field* DataSet::findField(const QString& name) const
{
    for (const auto& field : fields_)
        if (field->name().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

Field& DataSet::fieldByName(const QString& name) const
{
    if (Field* field = findField(name))
        return *field;
    throw FieldNotFoundError(name_, name);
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
    const std::vector<DataSource*> sources = sources_;
    for (DataSource* source : sources)
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end())
            source->dataSetEvent(event, field, disableCount_ > 0);
    if (disableCount_ > 0) {
        pendingNotify_ = true;
        return;
    }
    emit dataEvent(event, field);
    for (DataSource* source : sources)
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end())
            source->forward(event, field);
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
    const std::vector<DataSource*> sources = sources_;
    for (DataSource* source : sources) {
        if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
            continue;
        const std::vector<Table*> details = source->details_;
        for (Table* detail : details)
            if (detail->isActive())
                detail->checkBrowseMode();
    }
}

} // namespace db
