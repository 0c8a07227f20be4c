/*
 * Translates between the text a field stores and the text the list shows. loadValue() goes from
 * field to list through indexOfStored(), assignment() goes back through storedOf(), and a text
 * that no item stands for passes through unchanged in an editable box. loading_ is raised around
 * changes made in code, so that the editTextChanged handler does not take them for typing.
 */
#include "ui/db_combo_box.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

#include "db/dataset.h"
#include "db/field.h"
#include "ui/edit_keys.h"

namespace ui {

DbComboBox::DbComboBox(QWidget* parent) : FieldCombo(parent)
{
    setEditable(true);
    // With the default policy Enter would add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    // Names are compared exactly: typed text is completed, and matched to an item when focus
    // leaves, only by an item of the same case.
    if (completer())
        completer()->setCaseSensitivity(Qt::CaseSensitive);
    connect(this, &QComboBox::activated, this, &DbComboBox::userChose);
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!loading_ && link_.isEditing())
            modified_ = true;
    });
    loadValue();
}

void DbComboBox::setItems(const QStringList& items)
{
    loading_ = true;
    const QString shown = currentText();
    clear();
    addItems(items);
    if (isEditable())
        setEditText(shown);
    loading_ = false;
    loadValue();
}

void DbComboBox::setChoices(const std::vector<Choice>& choices)
{
    loading_ = true;
    clear();
    for (const Choice& c : choices)
        addItem(c.shown, c.stored);
    loading_ = false;
    loadValue();
}

// Stored texts are searched before shown ones. An item found by its shown text but storing another
// does not count: with "Yes" stored as "Y", a field holding "Yes" gives -1.
int DbComboBox::indexOfStored(const QString& value) const
{
    for (int i = 0; i < count(); ++i) {
        const QVariant stored = itemData(i);
        if (stored.isValid() && stored.toString() == value)
            return i;
    }
    const int i = findText(value, Qt::MatchExactly);
    return i >= 0 && itemData(i).isValid() && itemData(i).toString() != value ? -1 : i;
}

QString DbComboBox::storedOf(const QString& shown) const
{
    const int i = findText(shown, Qt::MatchExactly);
    return i >= 0 && itemData(i).isValid() ? itemData(i).toString() : shown;
}

void DbComboBox::setItemsFrom(db::DataSet& codes, const QString& fieldName)
{
    QStringList items;
    // A closed table gives an empty list, which clears the earlier items.
    if (codes.isActive()) {
        db::Field& f = codes.fieldByName(fieldName);
        const int n = codes.recordCount();
        items.reserve(n);
        for (int r = 1; r <= n; ++r)
            items << f.textOf(codes.valueAt(r, f.index()));
    }
    setItems(items);
}

void DbComboBox::loadValue()
{
    loading_ = true;
    const db::Field* f = link_.field();
    const QString value = f ? f->asString() : QString();
    // Setting the length again would drop the user's selection (the line edit re-sets its text),
    // so that typing over a selected value would append to it.
    const int maxLength = f && f->isTextual() && f->size() > 0 ? f->size() : 32767;
    if (lineEdit() && lineEdit()->maxLength() != maxLength)
        lineEdit()->setMaxLength(maxLength);
    const int i = value.isEmpty() ? -1 : indexOfStored(value);
    if (isEditable()) {
        // Index and text are set only where they differ, so a reload that changes nothing keeps
        // the caret and the selection.
        if (currentIndex() != i)
            setCurrentIndex(i);
        const QString shown = i >= 0 ? itemText(i) : value;
        if (currentText() != shown)
            setEditText(shown);
    } else {
        setCurrentIndex(i);
    }
    const bool locked = readOnly_ || !link_.canModify();
    if (lineEdit())
        lineEdit()->setReadOnly(locked);
    modified_ = false;
    loading_ = false;
}

void DbComboBox::userChose()
{
    // The choice is captured as text first, so that it can be put back even if the box has been
    // reloaded from the field by then.
    takeUserChange([this, chosen = currentText()] {
        loading_ = true;
        const int i = findText(chosen, Qt::MatchExactly);
        if (i >= 0)
            setCurrentIndex(i);
        if (isEditable())
            setEditText(chosen);
        loading_ = false;
    });
}

void DbComboBox::keyPressEvent(QKeyEvent* event)
{
    // Home and End only move the caret in an editable box; without a line edit they change the
    // item, so they need the edit too.
    const bool moves = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down || event->key() == Qt::Key_PageUp
        || event->key() == Qt::Key_PageDown
        || (!isEditable() && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End));
    if ((moves || changesText(event)) && editRefused()) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

std::function<void(db::Field&)> DbComboBox::assignment()
{
    // Resolved here, not when the function runs: with "Yes" stored as "Y", a typed "Yes" writes
    // "Y", while "yes" is written as typed.
    return [text = storedOf(currentText())](db::Field& f) { f.setAsString(text); };
}

} // namespace ui
