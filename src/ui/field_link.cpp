/*
 * Turns a data source's signals into one reload signal for the control, and carries edits and
 * writes the other way. The field is looked up afresh at each request, so no field pointer is kept
 * while the source is re-pointed or its dataset closed. Standard exceptions from starting an edit
 * or from an assignment end here: they are reported and become false.
 */
#include "ui/field_link.h"

#include <exception>

#include "db/data_source.h"
#include "db/errors.h"
#include "db/field.h"
#include "db/table.h"
#include "ui/errors.h"

namespace ui {

void assignOrKeep(db::Field& field, const std::function<void(db::Field&)>& assign)
{
    const QVariant before = field.value();
    try {
        assign(field);
    } catch (...) {
        const QVariant after = field.value();
        // Only a value that really changed is put back. If 5 became 8 before a handler threw, 5 is
        // assigned again; if the refusal came before storing, or both values are blank, nothing is
        // assigned and no handler runs a second time.
        if (after.isValid() != before.isValid() || (before.isValid() && after != before)) {
            try {
                field.setValue(before);
            } catch (const std::exception&) {
                // The earlier value was refused too: the refusal of the new one is the one told.
            }
        }
        throw;
    }
}

FieldLink::FieldLink(QObject* parent) : QObject(parent)
{
}

FieldLink::~FieldLink()
{
    disconnectSource();
}

void FieldLink::setDataSource(db::DataSource* source)
{
    if (source_ == source)
        return;
    // The old source's connections must go before source_ changes, or its signals would go on
    // reloading this control.
    disconnectSource();
    source_ = source;
    connectSource();
    emit reload();
}

void FieldLink::setFieldName(const QString& name)
{
    if (fieldName_ == name)
        return;
    fieldName_ = name;
    emit reload();
}

void FieldLink::connectSource()
{
    if (!source_)
        return;
    db::DataSource* s = source_;
    connections_.push_back(connect(s, &db::DataSource::stateChanged, this, &FieldLink::reload));
    connections_.push_back(connect(s, &db::DataSource::dataSetChanged, this, &FieldLink::reload));
    connections_.push_back(connect(s, &db::DataSource::scrolled, this, &FieldLink::reload));
    connections_.push_back(connect(s, &db::DataSource::recordChanged, this, [this](db::Field* changed) {
        // A null field stands for a change not tied to one field; a change of some other field
        // leaves this control alone.
        if (!changed || changed == field())
            emit reload();
    }));
    // QPointer is already null when destroyed is emitted, so the reload finds no field.
    connections_.push_back(connect(s, &QObject::destroyed, this, [this] {
        connections_.clear();
        emit reload();
    }));
}

void FieldLink::disconnectSource()
{
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
}

db::DataSet* FieldLink::dataSet() const
{
    return source_ ? source_->dataSet() : nullptr;
}

db::Table* FieldLink::table() const
{
    return qobject_cast<db::Table*>(dataSet());
}

db::Field* FieldLink::field() const
{
    if (!source_ || !source_->isActive() || fieldName_.isEmpty())
        return nullptr;
    db::Field* f = source_->dataSet()->findField(fieldName_);
    if (!f)
        qWarning("ui: dataset '%s' has no field '%s' for its control", qPrintable(source_->dataSet()->name()),
                 qPrintable(fieldName_));
    return f;
}

bool FieldLink::isEditing() const
{
    const db::DataSet* d = source_ && source_->isActive() ? source_->dataSet() : nullptr;
    return d && d->isEditing();
}

bool FieldLink::canModify() const
{
    const db::Field* f = field();
    return f && table() && !f->isReadOnly();
}

bool FieldLink::edit()
{
    if (!canModify())
        return false;
    db::Table* t = table();
    if (t->isEditing())
        return true;
    try {
        t->edit();
    } catch (const std::exception& e) {
        reportError(e);
        return false;
    }
    // The state is asked again, since a return without an exception does not prove that the edit
    // began.
    return t->isEditing();
}

bool FieldLink::write(const std::function<void(db::Field&)>& assign, const std::function<QString()>& caption)
{
    db::Field* f = field();
    if (!f || !edit())
        return false;
    try {
        assignOrKeep(*f, assign);
    } catch (const db::ValueError& e) {
        // A handler of the change may refuse a different field; this control's caption would then
        // name the wrong one, so the error keeps its own wording. The caption is looked up only on
        // such a refusal, never for a successful write.
        const QString shown = caption && e.field() == f->name() ? caption() : QString();
        if (shown.isEmpty())
            reportError(e);
        else
            reportError(db::ValueError(e.field(), e.messageWith(shown)));
        return false;
    } catch (const std::exception& e) {
        reportError(e);
        return false;
    }
    return true;
}

} // namespace ui
