#pragma once

// Data-aware lookup combo: the field holds a key of a list dataset (a code table); the list shows
// one of its fields. Choosing an item writes the item's key into the field (when focus leaves or
// before a command posts or moves). A key that is not in the list shows an empty choice. The list
// is read again when the list dataset changes.

#include <QComboBox>
#include <QPointer>

#include "ui/field_link.h"
#include "ui/pending_value.h"

namespace ui {

class DbLookupCombo : public QComboBox, public PendingValue {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget* parent = nullptr);

    void bind(db::DataSource* source, const QString& fieldName);
    FieldLink& link() { return link_; }
    void setReadOnlyControl(bool readOnly);

    // The list: keyField gives the stored value, listField the text shown.
    void setList(db::DataSet* list, const QString& keyField, const QString& listField);
    void refillList();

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
    void userChose(int index);
    int indexOfKey(const QVariant& key) const;

    FieldLink link_;
    QPointer<db::DataSet> list_;
    QString keyField_;
    QString listField_;
    QMetaObject::Connection listConnection_;
    bool modified_ = false;
    bool loading_ = false;
    bool committing_ = false;
    bool readOnly_ = false;
};

} // namespace ui
