/*
 * Gives RowSource its do-nothing defaults and implements the in-memory source as a cursor over a
 * vector of rows. first() rewinds current_, next() advances it until it equals the row count, and
 * the field and child lookups read the row it stands on. Each child source has its own cursor, so
 * walking one leaves the parent's position alone.
 */
#include "report/row_source.h"

namespace report {

void RowSource::willRead(const QStringList&)
{
}

RowSource* RowSource::child(const QString&)
{
    return nullptr;
}

MemoryRowSource::MemoryRowSource(QStringList fields) : fields_(std::move(fields))
{
}

void MemoryRowSource::addRow(const QStringList& displayTexts, const QVariantList& values)
{
    Row row;
    row.texts = displayTexts;
    // Texts stand in only for an empty list; a shorter list is kept as given, and its missing
    // columns read as invalid variants.
    if (values.isEmpty())
        for (const QString& t : displayTexts)
            row.values << t;
    else
        row.values = values;
    rows_.push_back(std::move(row));
}

MemoryRowSource& MemoryRowSource::childOf(int row, const QString& name, const QStringList& fields)
{
    // at() throws std::out_of_range for a row that does not exist.
    auto& children = rows_.at(static_cast<std::size_t>(row)).children;
    const QString key = name.toUpper();
    auto found = children.find(key);
    // The field list counts only on creation; later calls under the same name, in any case, ignore
    // it.
    if (found == children.end())
        found = children.insert(key, std::make_shared<MemoryRowSource>(fields));
    return *found.value();
}

void MemoryRowSource::first()
{
    current_ = 0;
}

void MemoryRowSource::next()
{
    if (current_ < rowCount())
        ++current_;
}

bool MemoryRowSource::eof() const
{
    return current_ >= rowCount();
}

int MemoryRowSource::column(const QString& field) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString MemoryRowSource::displayText(const QString& field) const
{
    const int c = column(field);
    if (eof() || c < 0)
        return {};
    return rows_[static_cast<std::size_t>(current_)].texts.value(c);
}

QVariant MemoryRowSource::value(const QString& field) const
{
    const int c = column(field);
    if (eof() || c < 0)
        return {};
    return rows_[static_cast<std::size_t>(current_)].values.value(c);
}

RowSource* MemoryRowSource::child(const QString& name)
{
    if (eof())
        return nullptr;
    const auto& children = rows_[static_cast<std::size_t>(current_)].children;
    const auto found = children.find(name.toUpper());
    return found == children.end() ? nullptr : found.value().get();
}

} // namespace report
