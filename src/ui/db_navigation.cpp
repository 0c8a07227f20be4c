/*
 * Connects a navigator to a data source through two closures, one reading the dataset's state for
 * the buttons and one running the pressed button on it. The source's signals make the navigator
 * read that state again. A separate snapshot of a freshly inserted record tells whether it was
 * changed since.
 */
#include "ui/db_navigation.h"

#include <QPointer>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "db/data_source.h"
#include "db/table.h"
#include "ui/navigator.h"

namespace ui {

namespace {

const char* const kBindingProperty = "kvNavigatorBinding";

} // namespace

void bindNavigator(Navigator& navigator, db::DataSource* source)
{
    // One binding at a time: the previous one's connections go with its context object.
    if (auto* old = navigator.property(kBindingProperty).value<QObject*>())
        delete old;
    navigator.setProperty(kBindingProperty, QVariant());
    if (!source) {
        navigator.setTarget({});
        return;
    }
    // The connections below use this object as their context, so deleting it, by a new binding or
    // with the navigator, ends them all.
    auto* binding = new QObject(&navigator);
    navigator.setProperty(kBindingProperty, QVariant::fromValue<QObject*>(binding));
    QPointer<db::DataSource> src = source;

    Navigator::Target target;
    target.state = [src] {
        Navigator::State s;
        // The closures may outlive the source. A source that is gone or inactive yields the
        // default state.
        if (!src || !src->isActive())
            return s;
        db::DataSet* d = src->dataSet();
        s.active = true;
        s.bof = d->bof();
        s.eof = d->eof();
        s.editing = d->isEditing();
        s.canModify = qobject_cast<db::Table*>(d) != nullptr;
        // While the first record of an empty table is being inserted, the navigator is not told
        // that the table is empty.
        s.empty = d->isEmpty() && d->state() != db::DataSetState::Insert;
        return s;
    };
    target.run = [src](Navigator::Button b) {
        if (!src || !src->isActive())
            return;
        db::DataSet* d = src->dataSet();
        auto* t = qobject_cast<db::Table*>(d);
        using B = Navigator::Button;
        switch (b) {
        case B::First: d->first(); break;
        case B::Prior: d->prior(); break;
        case B::Next: d->next(); break;
        case B::Last: d->last(); break;
        case B::Insert:
            if (t)
                t->insert();
            break;
        case B::Edit:
            if (t)
                t->edit();
            break;
        case B::Post:
            if (t)
                t->post();
            break;
        case B::Cancel:
            if (t)
                t->cancel();
            break;
        case B::Delete:
            if (t)
                t->remove();
            break;
        }
    };
    navigator.setTarget(std::move(target));
    Navigator* nav = &navigator;
    QObject::connect(source, &db::DataSource::stateChanged, binding, [nav] { nav->updateState(); });
    QObject::connect(source, &db::DataSource::dataSetChanged, binding, [nav] { nav->updateState(); });
    QObject::connect(source, &db::DataSource::scrolled, binding, [nav] { nav->updateState(); });
    // QPointer is already null when destroyed is emitted, so this update reads the default state.
    QObject::connect(source, &QObject::destroyed, binding, [nav] { nav->updateState(); });
}

namespace {

std::vector<QVariant> recordValues(const db::Table& t)
{
    std::vector<QVariant> values;
    values.reserve(std::size_t(t.fieldCount()));
    for (int i = 0; i < t.fieldCount(); ++i)
        values.push_back(t.field(i).value());
    return values;
}

} // namespace

// The snapshot is shared by both handlers and the returned closure, and lives as long as one of
// them does.
std::function<bool()> untouchedInsert(Navigator& navigator, db::DataSource* source)
{
    // The new record as the insert left it; forgotten as soon as the source leaves the insert.
    auto inserted = std::make_shared<std::optional<std::vector<QVariant>>>();
    QPointer<db::DataSource> src = source;
    const auto table = [src]() -> db::Table* {
        return src && src->isActive() ? qobject_cast<db::Table*>(src->dataSet()) : nullptr;
    };
    // The snapshot must be taken after the insert has run, so that it includes the values the
    // insert rules filled in.
    QObject::connect(&navigator, &Navigator::triggered, source, [inserted, table](Navigator::Button b) {
        if (b != Navigator::Button::Insert)
            return;
        db::Table* t = table();
        if (t && t->state() == db::DataSetState::Insert)
            *inserted = recordValues(*t);
        else
            inserted->reset();
    });
    QObject::connect(source, &db::DataSource::stateChanged, source, [inserted, table] {
        const db::Table* t = table();
        if (!t || t->state() != db::DataSetState::Insert)
            inserted->reset();
    });
    return [inserted, table] {
        const db::Table* t = table();
        // Compares values, not keystrokes: a record inserted as {12, null} is touched once it
        // reads {12, "A"}, and untouched again if the null is put back.
        return t && t->state() == db::DataSetState::Insert && inserted->has_value()
            && **inserted == recordValues(*t);
    };
}

} // namespace ui
