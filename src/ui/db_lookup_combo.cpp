/*
 * Fills a combo from a list dataset, keeping each record's key as item data behind its shown text,
 * and ties the choice to the key held by the field. loadValue finds the item for the field's key,
 * and assignment goes back from the current item to its key. A refill ends in loadValue because
 * clearing the items loses the choice.
 */
#include "ui/db_lookup_combo.h"

#include <QKeyEvent>

#include "db/dataset.h"
#include "db/field.h"

namespace ui {

namespace {

bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return false;
    bool okA = false;
    bool okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    const auto numeric = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt
            || t == QMetaType::ULongLong;
    };
    // Numbers of different types compare as doubles, so an Int 5 finds a Double 5.0. Text keys
    // compare as text, so "05" and "5" stay two keys.
    if (numeric(a) && numeric(b) && okA && okB)
        return x == y;
    return a.toString() == b.toString();
}

} // namespace

DbLookupCombo::DbLookupCombo(QWidget* parent) : FieldCombo(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, &DbLookupCombo::userChose);
    loadValue();
}

void DbLookupCombo::setList(db::DataSet* list, const QString& keyField, const QString& listField)
{
    // Without this, changes in the previous list would still refill the combo.
    disconnect(listConnection_);
    list_ = list;
    keyField_ = keyField;
    listField_ = listField;
    if (list) {
        listConnection_ = connect(list, &db::DataSet::dataEvent, this, [this](db::DataEvent e, db::Field*) {
            if (e == db::DataEvent::DataSetChanged)
                refillList();
        });
    }
    refillList();
}

void DbLookupCombo::refillList()
{
    loading_ = true;
    clear();
    if (list_ && list_->isActive()) {
        db::Field& key = list_->fieldByName(keyField_);
        db::Field& shown = list_->fieldByName(listField_);
        const int n = list_->recordCount();
        for (int r = 1; r <= n; ++r)
            addItem(shown.displayTextOf(list_->valueAt(r, shown.index())), list_->valueAt(r, key.index()));
    }
    loading_ = false;
    loadValue();
}

int DbLookupCombo::indexOfKey(const QVariant& key) const
{
    for (int i = 0; i < count(); ++i)
        if (sameKey(itemData(i), key))
            return i;
    return -1;
}

void DbLookupCombo::loadValue()
{
    // A reload during the write would replace the choice with the field's value.
    if (committing_)
        return;
    loading_ = true;
    const db::Field* f = link_.field();
    setCurrentIndex(f && !f->isNull() ? indexOfKey(f->value()) : -1);
    modified_ = false;
    loading_ = false;
}

void DbLookupCombo::userChose(int index)
{
    takeUserChange([this, index] {
        loading_ = true;
        setCurrentIndex(index);
        loading_ = false;
    });
}

void DbLookupCombo::keyPressEvent(QKeyEvent* event)
{
    // These keys would change the choice, so a refused edit swallows them before QComboBox acts;
    // others, such as Tab, pass through.
    const bool chooses = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down || event->key() == Qt::Key_PageUp
        || event->key() == Qt::Key_PageDown || event->key() == Qt::Key_Home || event->key() == Qt::Key_End
        || (!event->text().isEmpty() && event->text().at(0).isPrint());
    if (chooses && editRefused()) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

std::function<void(db::Field&)> DbLookupCombo::assignment()
{
    return valueOrBlank(currentIndex() >= 0 ? itemData(currentIndex()) : QVariant());
}

} // namespace ui
