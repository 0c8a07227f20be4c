/*
 * Passes a dataset's events on to detail tables and, as Qt signals, to widgets. The dataset keeps
 * a list of its sources; for each event it calls dataSetEvent, which tells the details, and then,
 * unless controls are disabled, forward, which emits the signal. Re-pointing the source or
 * switching it on or off makes the details follow first and emits the signals after. Details are
 * told from copies of the list, because one may leave while another is being told.
 */
#include "db/data_source.h"

#include <QVarLengthArray>
#include <algorithm>

#include "db/table.h"

namespace db {

DataSource::DataSource(DataSet* dataSet, QObject* parent) : QObject(parent)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    // Unregistering comes first, so the dataset no longer reaches this source while its details
    // are told that it is going.
    if (dataSet_)
        dataSet_->unregisterSource(this);
    const std::vector<Table*> details = details_;
    for (Table* detail : details)
        detail->masterSourceGone();
}

void DataSource::setDataSet(DataSet* dataSet)
{
    // The same dataset again changes nothing and emits nothing. A null dataset is accepted: the
    // source is then inactive and its details are still told to follow.
    if (dataSet_ == dataSet)
        return;
    if (dataSet_)
        dataSet_->unregisterSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->registerSource(this);
    detailsFollow();
    emit stateChanged();
    emit dataSetChanged();
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    // The source stays registered while switched off, and dataSetEvent still reaches the details;
    // only forward tests the flag. The signals are therefore emitted here directly, as forward
    // would swallow the news of switching off.
    enabled_ = enabled;
    detailsFollow();
    emit stateChanged();
    emit dataSetChanged();
}

bool DataSource::isActive() const
{
    return enabled_ && dataSet_ && dataSet_->isActive();
}

DataSetState DataSource::state() const
{
    return isActive() ? dataSet_->state() : DataSetState::Inactive;
}

void DataSource::addDetail(Table* detail)
{
    if (std::find(details_.begin(), details_.end(), detail) == details_.end()) {
        details_.push_back(detail);
        // Moves only for a real addition; adding a detail twice leaves both list and counter
        // alone.
        ++detailChanges_;
    }
}

void DataSource::removeDetail(Table* detail)
{
    details_.erase(std::remove(details_.begin(), details_.end(), detail), details_.end());
    ++detailChanges_;
}

void DataSource::dataSetEvent(DataEvent event, Field* field, bool controlsDisabled)
{
    // A lone detail is told directly; several from a snapshot, as one may go while another is told.
    if (details_.size() <= 1) {
        if (!details_.empty())
            details_.front()->masterChanged(event, field, controlsDisabled);
        return;
    }
    // Each is looked for in the list again only once a detail came or went while others were told.
    const QVarLengthArray<Table*, 8> details(details_.begin(), details_.end());
    // With three details A, B and C added, the counter is 3. If A's handling removes B, it becomes
    // 4: B is no longer found and is skipped, while C is found and told. A detail added meanwhile
    // is not in the copy and does not get this event.
    const std::uint64_t changes = detailChanges_;
    for (Table* detail : details)
        if (detailChanges_ == changes || std::find(details_.begin(), details_.end(), detail) != details_.end())
            detail->masterChanged(event, field, controlsDisabled);
}

void DataSource::forward(DataEvent event, Field* field)
{
    if (!enabled_ || !heard_)
        return;
    switch (event) {
    case DataEvent::StateChanged: emit stateChanged(); break;
    case DataEvent::DataSetChanged: emit dataSetChanged(); break;
    case DataEvent::Scrolled: emit scrolled(); break;
    case DataEvent::RecordChanged: emit recordChanged(nullptr); break;
    case DataEvent::FieldChanged: emit recordChanged(field); break;
    }
}

void DataSource::connectNotify(const QMetaMethod& signal)
{
    heard_ = true;
    QObject::connectNotify(signal);
}

void DataSource::dataSetDestroyed()
{
    // Cleared before the details are told, so isActive() is already false for them and the
    // destructor will not unregister from a dataset that is gone.
    dataSet_ = nullptr;
    // Called from the dataset's destructor: the details follow without posting or throwing (a
    // pending edit of a detail is dropped).
    const std::vector<Table*> details = details_;
    for (Table* detail : details) {
        if (std::find(details_.begin(), details_.end(), detail) == details_.end())
            continue;
        try {
            if (detail->isEditing())
                detail->cancel();
            detail->masterChanged(DataEvent::DataSetChanged, nullptr, false);
        } catch (...) {
            // Closing is the last resort for a detail that could not follow. An error here is
            // dropped too, so the remaining details still get their turn.
            try {
                detail->close();
            } catch (...) {
            }
        }
    }
    emit stateChanged();
    emit dataSetChanged();
}

// Also called by the dataset when its last disableControls is undone, which is why the details are
// told here that controls are not disabled.
void DataSource::detailsFollow()
{
    const std::vector<Table*> details = details_;
    for (Table* detail : details)
        if (std::find(details_.begin(), details_.end(), detail) != details_.end())
            detail->masterChanged(DataEvent::DataSetChanged, nullptr, false);
}

} // namespace db
