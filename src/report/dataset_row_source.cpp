#include "report/dataset_row_source.h"

#include "db/dataset.h"
#include "db/field.h"
#include "db/table.h"

namespace report {

DataSetRowSource::DataSetRowSource(db::DataSet& dataSet) : dataSet_(dataSet)
{
}

DataSetRowSource::~DataSetRowSource()
{
    if (narrowed_)
        if (auto* table = qobject_cast<db::Table*>(&dataSet_))
            table->setReadFields({});
    if (holding_)
        dataSet_.enableControls();
}

void DataSetRowSource::alsoRead(const QStringList& fields)
{
    alsoRead_ += fields;
}

void DataSetRowSource::willRead(const QStringList& fields)
{
    auto* table = qobject_cast<db::Table*>(&dataSet_);
    if (!table)
        return;
    table->setReadFields(fields + alsoRead_);
    narrowed_ = true;
    told_ = true;
}

// The fields asked for so far become the ones the view reads for the rows still to come.
void DataSetRowSource::readOnlyAsked() const
{
    auto* table = qobject_cast<db::Table*>(&dataSet_);
    if (told_ || !table || fields_.empty() || (!narrowed_ && !table->readFields().isEmpty()))
        return;
    QStringList names = alsoRead_;
    for (const Known& known : fields_)
        names << known.field->name();
    table->setReadFields(names);
    narrowed_ = true;
}

db::Field& DataSetRowSource::field(const QString& name) const
{
    // A layout asks for the same few names, row after row, through the same strings and in the
    // same order: the name after the last one asked for is tried first, by the text's address (a
    // kept name shares its text, so an equal address is the same name).
    if (nextKnown_ < fields_.size()) {
        const Known& known = fields_[nextKnown_];
        if (known.name.constData() == name.constData() && known.name.size() == name.size()) {
            nextKnown_ = nextKnown_ + 1 == fields_.size() ? 0 : nextKnown_ + 1;
            return *known.field;
        }
    }
    return findField(name);
}

// The other names known, by the text's address first, then by the text; else the view's field,
// kept.
db::Field& DataSetRowSource::findField(const QString& name) const
{
    const auto found = [this](std::size_t i) -> db::Field& {
        nextKnown_ = i + 1 == fields_.size() ? 0 : i + 1;
        return *fields_[i].field;
    };
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.constData() == name.constData() && fields_[i].name.size() == name.size())
            return found(i);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name)
            return found(i);
    db::Field& f = dataSet_.fieldByName(name);
    if (fields_.size() < kKnownFields) {
        fields_.push_back({name, &f});
        nextKnown_ = 0; // the next row asks for the first name again
        // A field first asked for after the first row joins the fields read.
        if (narrowed_ && !told_)
            readOnlyAsked();
    }
    return f;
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
    fields_.clear(); // fields are looked up again on each walk (a view made afresh has new ones)
    nextKnown_ = 0;
    dataSet_.first();
}

void DataSetRowSource::next()
{
    holdControls();
    if (!narrowed_)
        readOnlyAsked();
    dataSet_.next();
}

bool DataSetRowSource::eof() const
{
    return !dataSet_.isActive() || dataSet_.eof();
}

QString DataSetRowSource::displayText(const QString& field) const
{
    return this->field(field).displayText();
}

QVariant DataSetRowSource::value(const QString& field) const
{
    return this->field(field).value();
}

RowSource* DataSetRowSource::child(const QString& name)
{
    const auto found = children_.find(name.toUpper());
    return found == children_.end() ? nullptr : found.value().get();
}

} // namespace report
