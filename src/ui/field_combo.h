#pragma once

// What the two data-aware combo boxes share: opening the list puts the dataset into edit (a
// refused edit keeps it closed), the wheel never changes the record, and leaving writes the
// pending value.

#include <QComboBox>

#include "ui/field_control.h"

namespace ui {

class FieldCombo : public QComboBox, public FieldControl {
    Q_OBJECT
public:
    explicit FieldCombo(QWidget* parent = nullptr);

    void showPopup() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace ui
