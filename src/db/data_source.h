#pragma once

// The link between a dataset and what follows it: widgets (through the signals) and detail views
// (through Table::setMasterSource). A data source can be re-pointed at another dataset and
// switched off; switched off, its widgets show nothing and its detail views drop the master link.

#include <QObject>
#include <cstdint>
#include <vector>

#include "db/dataset.h"

namespace db {

class Table;

class DataSource : public QObject {
    Q_OBJECT

public:
    explicit DataSource(DataSet* dataSet = nullptr, QObject* parent = nullptr);
    ~DataSource() override;

    DataSet* dataSet() const { return dataSet_; }
    void setDataSet(DataSet* dataSet);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, pointed at a dataset, and that dataset open.
    bool isActive() const;
    DataSetState state() const;

signals:
    void stateChanged();
    void dataSetChanged();
    void scrolled();
    void recordChanged(db::Field* field); // nullptr: the whole record

protected:
    // Marks the source as listened to: until a widget connects, forward() emits nothing.
    void connectNotify(const QMetaMethod& signal) override;

private:
    friend class DataSet;
    friend class Table;
    void addDetail(Table* detail);
    void removeDetail(Table* detail);
    void dataSetEvent(DataEvent event, Field* field, bool controlsDisabled);
    // Nothing follows the source: no detail view and no widget (dataSetEvent and forward do nothing).
    bool quiet() const { return details_.empty() && !heard_; }
    void forward(DataEvent event, Field* field);
    void dataSetDestroyed();
    void detailsFollow();

    DataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    bool heard_ = false; // set for good once anything connected to a signal
    std::vector<Table*> details_;
    std::uint64_t detailChanges_ = 0; // details added or removed so far
};

} // namespace db
