#pragma once

// The column of command buttons "Panel_komutlar" at the right of a document's rows: at most 112
// pixels wide, its buttons 2 pixels apart, ending with " ÇIKIŞ " ("Formu Kapat..          (Esc)"),
// which closes the screen through its close questions.

class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;

namespace documents {

class CommandColumn {
public:
    CommandColumn();

    QWidget* widget() const { return column_; }
    QVBoxLayout* layout() const { return layout_; }

    // A command button (ui::newCommandButton) added below the others, enabled or not.
    QPushButton* add(const char* name, const QString& caption, const QString& hint, bool enabled);
    // " ÇIKIŞ " added, closing `screen`; the stretch below it keeps the column at the top.
    QPushButton* addExit(QWidget* screen);

private:
    QWidget* column_;
    QVBoxLayout* layout_;
};

} // namespace documents
