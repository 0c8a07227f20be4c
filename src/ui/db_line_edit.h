#pragma once

// Data-aware one-line edit. It shows the field of the current record (the display text, or the
// edit text while it has focus), takes its maximum length from a text field's size, puts the
// dataset into edit on the first keystroke (a refused edit swallows the key), and writes the typed
// text when focus leaves it or before a command posts or moves (commitPendingValues). A refused
// value is reported, the field keeps its value, which the edit shows again, and the focus goes back
// to the edit with its text selected. Read-only when the
// field or the dataset cannot be changed, or when setReadOnlyControl(true).

#include <QLineEdit>

#include "ui/field_control.h"

namespace ui {

class DbLineEdit : public QLineEdit, public FieldControl {
    Q_OBJECT
public:
    explicit DbLineEdit(QWidget* parent = nullptr);

public slots:
    void loadValue() override;

protected:
    // The text shown for the field; `editing` while the edit has focus and may change the field.
    virtual QString fieldText(const db::Field& field, bool editing) const;
    // Writes the typed text; throws to refuse it.
    virtual void writeText(db::Field& field);
    // Maximum length and alignment from the field.
    virtual void applyField(const db::Field* field);

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void(db::Field&)> assignment() override;
    void takeFocusBack() override;
    void userEdited();
    bool editingText() const;
};

// Date edit "dd.mm.yyyy"; the empty mask "  .  .    " is a blank date.
class DbDateEdit : public DbLineEdit {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);

protected:
    QString fieldText(const db::Field& field, bool editing) const override;
    void writeText(db::Field& field) override;
    void applyField(const db::Field* field) override;
};

// Time edit "hh:mm:ss"; the empty mask "  :  :  " is a blank time.
class DbTimeEdit : public DbLineEdit {
    Q_OBJECT
public:
    explicit DbTimeEdit(QWidget* parent = nullptr);

protected:
    QString fieldText(const db::Field& field, bool editing) const override;
    void writeText(db::Field& field) override;
    void applyField(const db::Field* field) override;
};

// Amount edit: right-aligned, the field's display format when shown, its edit format while
// typed (the plain number when it has none); accepts digits, separators and a minus sign; an empty
// text is a blank amount. Entered by a key, a shortcut, a screen's command or a click, it selects
// what it holds, so that typing replaces the amount (a "0,00" does not become "0,005.000"); a
// drag of the mouse selects as usual, and coming back from a pop-up or another window keeps the
// caret where it was.
class DbCurrencyEdit : public DbLineEdit {
    Q_OBJECT
public:
    explicit DbCurrencyEdit(QWidget* parent = nullptr);

protected:
    QString fieldText(const db::Field& field, bool editing) const override;
    void writeText(db::Field& field) override;
    void applyField(const db::Field* field) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool selectOnRelease_ = false; // entered by a click: the release selects the whole amount
};

} // namespace ui
