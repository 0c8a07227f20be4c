#pragma once

// Data-aware radio group. Each item stands for a value of the field: by default the first item is
// true and the second false for a Boolean field, item i is i for a whole-number field, and the
// caption for a text field; setValues() gives other values. A value no item stands for (or a
// blank field) checks no item. A click puts the dataset into edit; the value is written when
// focus leaves the group or before a command posts or moves.

#include <QGroupBox>
#include <QVariantList>

#include "ui/field_control.h"

class QButtonGroup;
class QRadioButton;

namespace ui {

class DbRadioGroup : public QGroupBox, public FieldControl {
    Q_OBJECT
public:
    explicit DbRadioGroup(QWidget* parent = nullptr);
    explicit DbRadioGroup(const QString& title, QWidget* parent = nullptr);
    ~DbRadioGroup() override;

    void setItems(const QStringList& captions);
    void setValues(const QVariantList& values);
    // -1 when no item is checked.
    int checkedIndex() const;
    QRadioButton* item(int index) const;

public slots:
    void loadValue() override;

private:
    std::function<void(db::Field&)> assignment() override;
    QVariant valueOf(int index, const db::Field& field) const;
    void check(int index);
    void userClicked(int index);
    void focusMoved(QWidget* from, QWidget* to);

    QButtonGroup* group_;
    QStringList captions_;
    QVariantList values_;
    QMetaObject::Connection focusWatch_;
};

} // namespace ui
