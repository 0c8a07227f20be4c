// db::Table: the master link of a detail view.
#include "db/data_source.h"

#include <algorithm>

#include "db/errors.h"
#include "db/table.h"

namespace db {

namespace {

// QVariant's equality, without its general dispatch for the usual numbers and texts of one type
// (for those it compares with the type's own ==, as here).
bool sameValue(const QVariant& a, const QVariant& b)
{
    const int type = a.typeId();
    if (type == b.typeId()) {
        switch (type) {
        case QMetaType::Double:
            return *static_cast<const double*>(a.constData()) == *static_cast<const double*>(b.constData());
        case QMetaType::LongLong:
            return *static_cast<const qlonglong*>(a.constData()) == *static_cast<const qlonglong*>(b.constData());
        case QMetaType::QString:
            return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
        default: break;
        }
    }
    return a == b;
}

bool sameValue(const detail::Value& a, const QVariant& b)
{
    switch (a.kind()) {
    case detail::Value::Kind::Number:
        if (b.typeId() == QMetaType::Double)
            return *a.number() == *static_cast<const double*>(b.constData());
        break;
    case detail::Value::Kind::Whole:
        if (b.typeId() == QMetaType::LongLong)
            return *a.whole() == *static_cast<const qlonglong*>(b.constData());
        break;
    case detail::Value::Kind::Text:
        if (b.typeId() == QMetaType::QString)
            return *a.text() == *static_cast<const QString*>(b.constData());
        break;
    default: break;
    }
    return sameValue(a.toVariant(), b);
}

} // namespace

void Table::setMasterSource(DataSource* source)
{
    if (masterSource_ == source)
        return;
    if (masterSource_)
        masterSource_->removeDetail(this);
    masterSource_ = source;
    if (masterSource_)
        masterSource_->addDetail(this);
    if (isActive())
        syncLink();
}

void Table::setMasterFields(const QString& fields)
{
    if (masterFields_ == fields)
        return;
    masterFields_ = fields;
    masterFieldsBlank_ = fields.trimmed().isEmpty();
    masterFieldNames_.clear();
    for (const QString& name : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        masterFieldNames_ << name.trimmed();
    masterFieldsFoundIn_ = 0;
    if (isActive())
        syncLink();
}

void Table::masterSourceGone()
{
    // Runs while the master's source is being destroyed: nothing may be posted or thrown from
    // there. A pending edit is dropped (screens ask about theirs before they close).
    masterSource_ = nullptr;
    try {
        if (isEditing())
            cancel();
        if (isActive())
            syncLink();
    } catch (...) {
        try {
            close();
        } catch (...) {
        }
    }
}

bool Table::computeLink(bool& active, QVariantList& values) const
{
    active = false;
    values.clear();
    if (!masterSource_ || masterFieldsBlank_ || !masterSource_->isActive())
        return false;
    const DataSet& master = *masterSource_->dataSet();
    std::vector<const Field*> fields;
    fields.reserve(std::size_t(masterFieldNames_.size()));
    for (const QString& name : masterFieldNames_)
        fields.push_back(&master.fieldByName(name));
    if (fields.size() > sql_.keys.size())
        fail(QStringLiteral("The index has fewer fields than the master fields '%1'").arg(masterFields_));
    for (const Field* field : fields)
        values << field->value();
    active = true;
    return true;
}

bool Table::linkUnchanged() const
{
    // What computeLink would give, compared in place without building it: most notifications of
    // a master (an edit begun, a post of the same key, a record re-read) leave the link as it is.
    // Anything unusual (a field not found, too few index fields) is left to computeLink.
    if (!masterSource_ || masterFieldsBlank_ || !masterSource_->isActive())
        return !linkActive_;
    if (!linkActive_ || linkValues_.size() != masterFieldNames_.size()
        || std::size_t(masterFieldNames_.size()) > sql_.keys.size())
        return false;
    const DataSet& master = *masterSource_->dataSet();
    if (masterFieldsFoundIn_ != master.fieldsGeneration()) {
        masterFieldsFound_.clear();
        for (const QString& name : masterFieldNames_)
            masterFieldsFound_.push_back(master.findField(name));
        masterFieldsFoundIn_ = master.fieldsGeneration();
    }
    for (qsizetype i = 0; i < masterFieldNames_.size(); ++i) {
        const Field* field = masterFieldsFound_[std::size_t(i)];
        if (!field)
            return false;
        std::optional<detail::Value> copy;
        if (!sameValue(field->current(copy), linkValues_.at(i)))
            return false;
    }
    return true;
}

// Whether a field of the master is one the link reads: the fields found for the link's names while
// the master's field list is the one they were found in, else by name.
bool Table::isLinkField(const Field& field) const
{
    if (masterFieldsFoundIn_ == field.dataSet().fieldsGeneration())
        return std::find(masterFieldsFound_.begin(), masterFieldsFound_.end(), &field) != masterFieldsFound_.end();
    // Names of another length never match (case folding keeps the length of these names).
    const QString& changed = field.name();
    return std::any_of(masterFieldNames_.begin(), masterFieldNames_.end(), [&](const QString& name) {
        return name.size() == changed.size() && name.compare(changed, Qt::CaseInsensitive) == 0;
    });
}

void Table::masterChanged(DataEvent event, Field* field, bool controlsDisabled)
{
    if (!isActive())
        return;
    if (event == DataEvent::FieldChanged) {
        if (!field)
            return;
        if (!isLinkField(*field))
            return;
    }
    if (controlsDisabled) {
        linkStale_ = true;
        return;
    }
    syncLink();
}

void Table::ensureLinked()
{
    // Every read, move, search and edit begins here: a detail whose master moved while it held its
    // controls follows it, and a view marked by refreshLater (or left to read its first row when
    // used, below) re-reads.
    if (linkStale_)
        syncLink();
    settleStale();
}

void Table::syncLink()
{
    // Owed since the master moved with its controls held (a follow at the next use, or when the
    // master gives its controls back): nothing has read the view for the new master yet.
    const bool owed = linkStale_;
    linkStale_ = false;
    if (!isActive())
        return;
    checkBrowseMode();
    if (linkUnchanged())
        return;
    bool active = false;
    QVariantList values;
    computeLink(active, values);
    if (active == linkActive_ && (!active || values == linkValues_))
        return;
    linkActive_ = active;
    linkValues_ = values;
    if (!owed || beforeScroll || afterScroll) {
        applyConditions();
        return;
    }
    // With no scroll handler to run, the new conditions now and the first row when the view is
    // read: stale and empty, its re-read stands on the first row. An insert or a locate, which
    // replace the window anyway, read nothing for it (startEdit, locate), so a detail whose master
    // moves over many rows (a document's lines over their cards) no longer reads a row of it at
    // every move only to drop it.
    sql_.base = buildBase();
    invalidateCaches();
    standEmpty();
    stale_ = true;
    notify(DataEvent::DataSetChanged);
}

} // namespace db
