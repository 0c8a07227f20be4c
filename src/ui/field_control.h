#pragma once

// What the data-aware edit controls share: the link to their field, the control's own read-only
// switch and the typed value that waits until focus leaves (or a command writes it first). A
// refused value is reported, the field stays as it was and the control takes the focus back; it
// shows the field's value again (or, when keepsRefusedValue, keeps what was typed).

#include <QVariant>
#include <functional>

#include "ui/field_link.h"
#include "ui/pending_value.h"

class QWidget;

namespace ui {

// The caption a user sees for a control: the text of the label whose buddy it is, else of the
// label before it in its row (a form, grid or box layout); mnemonics and rich text taken out.
// Empty when there is none.
QString controlCaption(const QWidget* control);

class FieldControl : public PendingValue {
public:
    // `widget` is the control itself; it shows the field again whenever the link asks.
    explicit FieldControl(QWidget* widget);

    void bind(db::DataSource* source, const QString& fieldName);
    FieldLink& link() { return link_; }
    void setReadOnlyControl(bool readOnly);

    bool hasPendingValue() const override { return modified_; }
    bool commitValue() override;

    // Shows the field's value (and read-only state) in the control.
    virtual void loadValue() = 0;

protected:
    // The write of what the control shows, taken before the write begins; it throws to refuse.
    virtual std::function<void(db::Field&)> assignment() = 0;
    // Gives the focus back after a refused value (queued, once the focus has moved on).
    virtual void takeFocusBack();
    // Whether a refused value stays in the control to be mended (a long text) rather than the
    // field's value being shown again.
    virtual bool keepsRefusedValue() const { return false; }

    // A write of `value`, a blank field for an invalid one.
    static std::function<void(db::Field&)> valueOrBlank(const QVariant& value);

    // Puts the dataset into edit unless the control is read-only; false when refused.
    bool startEdit();
    // True when the dataset is not in edit and cannot be put into it (the control's first change
    // is then refused).
    bool editRefused() { return !link_.isEditing() && !startEdit(); }
    // The user changed the value without a key press the control checked first (a choice, a
    // paste): begins the edit when needed and marks the value pending. Beginning the edit shows
    // the record again, so `keepChange` puts the change back; a refused edit shows the field.
    void takeUserChange(const std::function<void()>& keepChange);
    // Writes the pending value as focus leaves (not when it only went to a popup or another
    // window); false when the value was refused and the focus is coming back.
    bool commitOnLeave(Qt::FocusReason reason);

    FieldLink link_;
    bool modified_ = false;
    bool loading_ = false;
    bool committing_ = false;
    bool readOnly_ = false;

private:
    QWidget* widget_;
};

} // namespace ui
