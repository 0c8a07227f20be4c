#pragma once

// Data-aware memo: several lines of a text or memo field; Enter is a line break in it. It puts the
// dataset into edit on the first keystroke and writes its text when focus leaves it or before a
// command posts or moves. A refused text stays in the memo to be mended.

#include <QPlainTextEdit>

#include "ui/field_control.h"

namespace ui {

class DbMemo : public QPlainTextEdit, public FieldControl {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

public slots:
    void loadValue() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    std::function<void(db::Field&)> assignment() override;
    bool keepsRefusedValue() const override { return true; }
};

} // namespace ui
