#pragma once

// Data-aware check box over a Boolean field. A blank field shows unchecked, or grayed with
// setShowBlankAsGrayed(true); a click toggles between checked and unchecked (never back to
// blank) after putting the dataset into edit. The value is written when focus leaves or before a
// command posts or moves.

#include <QCheckBox>

#include "ui/field_link.h"
#include "ui/pending_value.h"

namespace ui {

class DbCheckBox : public QCheckBox, public PendingValue {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    explicit DbCheckBox(const QString& text, QWidget* parent = nullptr);

    void bind(db::DataSource* source, const QString& fieldName);
    FieldLink& link() { return link_; }
    void setReadOnlyControl(bool readOnly);
    void setShowBlankAsGrayed(bool grayed);

    bool hasPendingValue() const override { return modified_; }
    bool commitValue() override;

public slots:
    void loadValue();

protected:
    void nextCheckState() override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    FieldLink link_;
    bool modified_ = false;
    bool committing_ = false;
    bool readOnly_ = false;
    bool grayed_ = false;
};

} // namespace ui
