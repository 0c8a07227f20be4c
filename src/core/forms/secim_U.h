#pragma once

// The company chooser Tsecim_F ("ÇALIŞILACAK İŞYERİ SEÇİMİ"): a read-only grid of the companies,
// the active company's name, "&TAMAM" (Enter, or a double click on the grid) makes the highlighted
// company active with its own repair-and-upgrade loop, "&İPTAL" (Esc) closes. It cannot be left
// without an active company (core/company/company_chooser.h has the steps).

#include "core/company/company_chooser.h"
#include "ui/screen.h"

class QPushButton;

namespace core {
class TData;
class TData2;
} // namespace core
namespace ui {
class DbGrid;
}

class Tsecim_F : public ui::Screen {
    Q_OBJECT

public:
    Tsecim_F(core::TData& data, core::TData2& data2, core::ChooserEnvironment environment, QWidget* parent = nullptr);

    // "&TAMAM" (tamamClick): the highlighted company; the chooser closes when it is chosen.
    core::ChoiceResult tamamClick();

    ui::DbGrid* grid() const { return grid_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    core::TData& data_;
    core::TData2& data2_;
    core::ChooserEnvironment environment_;
    ui::DbGrid* grid_ = nullptr;
    bool chosen_ = false;
};
