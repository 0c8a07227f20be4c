#include "report/dataset_row_source.h"

#include "db/dataset.h"
#include "db/field.h"

namespace report {

DataSetRowSource::DataSetRowSource(db::DataSet& dataSet)
    : dataSet_(dataSet)
{
}

DataSetRowSource::~DataSetRowSource()
{
    if (holding_)
        dataSet_.enableControls();
}

DataSetRowSource& DataSetRowSource::addChild(const QString& name, db::DataSet& detail)
{
    auto child = std::make_shared<DataSetRowSource>(detail);
    children_.insert(name.toUpper(), child);
    return *child;
}

void DataSetRowSource::holdControls()
{
    if (holding_)
        return;
    dataSet_.disableControls();
    holding_ = true;
}

void DataSetRowSource::first()
{
    holdControls();
    dataSet_.first();
}

void DataSetRowSource::next()
{
    holdControls();
    dataSet_.next();
}

bool DataSetRowSource::eof() const
{
    return !dataSet_.isActive() || dataSet_.eof();
}

QString DataSetRowSource::displayText(const QString& field) const
{
    return dataSet_.fieldByName(field).displayText();
}

QVariant DataSetRowSource::value(const QString& field) const
{
    return dataSet_.fieldByName(field).value();
}

RowSource* DataSetRowSource::child(const QString& name)
{
    const auto found = children_.find(name.toUpper());
    return found == children_.end() ? nullptr : found.value().get();
}

} // namespace report
