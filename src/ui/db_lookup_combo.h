#pragma once

// Data-aware lookup combo: the field holds a key of a list dataset (a code table); the list shows
// one of its fields. Choosing an item writes the item's key into the field (when focus leaves or
// before a command posts or moves). A key that is not in the list shows an empty choice. The list
// is read again when the list dataset changes.

#include <QPointer>

#include "ui/field_combo.h"

namespace ui {

class DbLookupCombo : public FieldCombo {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget* parent = nullptr);

    // The list: keyField gives the stored value, listField the text shown.
    void setList(db::DataSet* list, const QString& keyField, const QString& listField);
    void refillList();

public slots:
    void loadValue() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(db::Field&)> assignment() override;
    void userChose(int index);
    int indexOfKey(const QVariant& key) const;

    QPointer<db::DataSet> list_;
    QString keyField_;
    QString listField_;
    QMetaObject::Connection listConnection_;
};

} // namespace ui
