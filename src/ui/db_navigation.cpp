#include "ui/db_navigation.h"

#include <QPointer>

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
    auto* binding = new QObject(&navigator);
    navigator.setProperty(kBindingProperty, QVariant::fromValue<QObject*>(binding));
    QPointer<db::DataSource> src = source;

    Navigator::Target target;
    target.state = [src] {
        Navigator::State s;
        if (!src || !src->isActive())
            return s;
        db::DataSet* d = src->dataSet();
        s.active = true;
        s.bof = d->bof();
        s.eof = d->eof();
        s.editing = d->isEditing();
        s.canModify = qobject_cast<db::Table*>(d) != nullptr;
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
    QObject::connect(source, &QObject::destroyed, binding, [nav] { nav->updateState(); });
}

} // namespace ui
