/*
 * Shows a field's value as one checked radio button and writes the checked button's value back.
 * Both directions go through valueOf: loadValue searches for the first item whose value equals the
 * field's, and assignment takes the value of the checked item. Since the focus sits on the buttons
 * and not on the group, leaving is detected from the application's focus signal.
 */
#include "ui/db_radio_group.h"

#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "db/field.h"

namespace ui {

namespace {

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return false;
    // If either side is a bool, both are read as bools, so true matches a stored 1.
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    bool okA = false;
    bool okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    // An Int 1 equals a Double 1.0, but if either side is a string the texts decide, so "01" does
    // not match 1.
    if (okA && okB && a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString)
        return x == y;
    return a.toString() == b.toString();
}

bool isWholeNumber(db::FieldType t)
{
    return t == db::FieldType::Short || t == db::FieldType::Long || t == db::FieldType::AutoInc
        || t == db::FieldType::Number || t == db::FieldType::Money || t == db::FieldType::Bcd;
}

} // namespace

DbRadioGroup::DbRadioGroup(QWidget* parent) : DbRadioGroup(QString(), parent)
{
}

DbRadioGroup::DbRadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), FieldControl(this), group_(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    connect(group_, &QButtonGroup::idClicked, this, &DbRadioGroup::userClicked);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &DbRadioGroup::focusMoved);
}

// The program-wide focus signal is let go first: the widget's own destructor may move the focus
// while this group's members are already gone.
DbRadioGroup::~DbRadioGroup()
{
    disconnect(focusWatch_);
}

void DbRadioGroup::setItems(const QStringList& captions)
{
    // Runs over a copy of the button list, so removing buttons inside the loop is allowed.
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    captions_ = captions;
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i], this);
        group_->addButton(radio, i);
        layout()->addWidget(radio);
    }
    loadValue();
}

void DbRadioGroup::setValues(const QVariantList& values)
{
    values_ = values;
    loadValue();
}

QRadioButton* DbRadioGroup::item(int index) const
{
    return qobject_cast<QRadioButton*>(group_->button(index));
}

int DbRadioGroup::checkedIndex() const
{
    return group_->checkedId();
}

QVariant DbRadioGroup::valueOf(int index, const db::Field& field) const
{
    if (index < 0)
        return QVariant();
    // Given values win; items beyond the end of a shorter list fall back to the defaults below.
    if (index < values_.size())
        return values_[index];
    // A third or later item of a logical field gets a null value, which sameValue never matches.
    if (field.type() == db::FieldType::Logical)
        return index == 0 ? QVariant(true) : index == 1 ? QVariant(false) : QVariant();
    if (isWholeNumber(field.type()))
        return index;
    return index < captions_.size() ? QVariant(captions_[index]) : QVariant();
}

void DbRadioGroup::check(int index)
{
    loading_ = true;
    if (index < 0) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while all are cleared.
        group_->setExclusive(false);
        for (QAbstractButton* b : group_->buttons())
            b->setChecked(false);
        group_->setExclusive(true);
    } else if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
    }
    loading_ = false;
}

void DbRadioGroup::loadValue()
{
    const db::Field* f = link_.field();
    int found = -1;
    if (f && !f->isNull()) {
        const QVariant v = f->value();
        for (int i = 0; i < captions_.size(); ++i) {
            if (sameValue(valueOf(i, *f), v)) {
                found = i;
                break;
            }
        }
    }
    check(found);
    modified_ = false;
}

void DbRadioGroup::userClicked(int index)
{
    takeUserChange([this, index] { check(index); });
}

std::function<void(db::Field&)> DbRadioGroup::assignment()
{
    // Without a field there is nothing to write (the link refuses the write).
    const db::Field* f = link_.field();
    return valueOrBlank(f ? valueOf(checkedIndex(), *f) : QVariant());
}

void DbRadioGroup::focusMoved(QWidget* from, QWidget* to)
{
    const bool wasInside = from && isAncestorOf(from);
    const bool isInside = to && isAncestorOf(to);
    // Only a move to another widget of the same window commits here. When the window loses the
    // focus to another one, the choice stays pending. After a refused commit the focus returns
    // through a queued call, once the present focus change is over.
    if (wasInside && !isInside && modified_ && !committing_ && to && to->window() == window() && !commitValue())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // loadValue may have left no item checked, and then the focus stays where it went.
                if (QAbstractButton* b = group_->checkedButton())
                    b->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
}

} // namespace ui
