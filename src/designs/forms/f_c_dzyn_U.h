#pragma once

// The active design chooser Tf_c_dzyn_F: the designs of the kind that f_dzyn lists (its kind
// selector set by the caller) in a list; "&TAMAM" (Enter, double click) makes the chosen one the
// kind's active design, "İ&PTAL" (Esc) closes without a change.

#include "ui/screen.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace core {
class TData;
}

namespace designs {

class Tf_c_dzyn_F : public ui::Screen {
    Q_OBJECT
public:
    Tf_c_dzyn_F(core::TData& data, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    QLabel* activeName() const { return activeName_; }
    QPushButton* okButton() const { return ok_; }

    void tamamClick();

private:
    core::TData& data_;
    QListWidget* list_ = nullptr;
    QLabel* activeName_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Opens the chooser over the designs of `kind` (selected on f_dzyn for the time it is open).
void chooseActiveDesign(core::TData& data, int kind, QWidget* parent);

} // namespace designs
