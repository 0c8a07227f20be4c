#pragma once

// Data-aware combo box over a text field: a list of items given by the screen or filled from a
// code table, and (editable, the default) free typing up to the field's size. Typing, choosing an
// item or opening the list puts the dataset into edit; the text is written when focus leaves or
// before a command posts or moves.

#include <QComboBox>

#include "ui/field_link.h"
#include "ui/pending_value.h"

namespace ui {

class DbComboBox : public QComboBox, public PendingValue {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);

    void bind(db::DataSource* source, const QString& fieldName);
    FieldLink& link() { return link_; }
    void setReadOnlyControl(bool readOnly);

    void setItems(const QStringList& items);
    // The texts of one field of every record of a (small) code table, in its order.
    void setItemsFrom(db::DataSet& codes, const QString& fieldName);

    bool hasPendingValue() const override { return modified_; }
    bool commitValue() override;

    void showPopup() override;

public slots:
    void loadValue();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool startEdit();
    void userChose();

    FieldLink link_;
    bool modified_ = false;
    bool loading_ = false;
    bool committing_ = false;
    bool readOnly_ = false;
};

} // namespace ui
