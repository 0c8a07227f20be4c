#pragma once

// Data-aware memo: several lines of a text or memo field; Enter is a line break in it. It puts the
// dataset into edit on the first keystroke and writes its text when focus leaves it or before a
// command posts or moves.

#include <QPlainTextEdit>

#include "ui/field_link.h"
#include "ui/pending_value.h"

namespace ui {

class DbMemo : public QPlainTextEdit, public PendingValue {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

    void bind(db::DataSource* source, const QString& fieldName);
    FieldLink& link() { return link_; }
    void setReadOnlyControl(bool readOnly);

    bool hasPendingValue() const override { return modified_; }
    bool commitValue() override;

public slots:
    void loadValue();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool startEdit();

    FieldLink link_;
    bool modified_ = false;
    bool loading_ = false;
    bool committing_ = false;
    bool readOnly_ = false;
};

} // namespace ui
