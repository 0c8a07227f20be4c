#pragma once

// Data-aware check box over a Boolean field. A blank field shows unchecked, or grayed with
// setShowBlankAsGrayed(true); a click toggles between checked and unchecked (never back to
// blank) after putting the dataset into edit. The value is written when focus leaves or before a
// command posts or moves.

#include <QCheckBox>

#include "ui/field_control.h"

namespace ui {

class DbCheckBox : public QCheckBox, public FieldControl {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    explicit DbCheckBox(const QString& text, QWidget* parent = nullptr);

    void setShowBlankAsGrayed(bool grayed);

public slots:
    void loadValue() override;

protected:
    void nextCheckState() override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void(db::Field&)> assignment() override;

    bool grayed_ = false;
};

} // namespace ui
