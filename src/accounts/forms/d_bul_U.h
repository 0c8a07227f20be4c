#pragma once

// The currency finder Td_bul_F ("Döviz Arama") over Data.dvz_brm_2: "&TAMAM", Enter or a double
// click closes it with a choice (chosen()), dvz_brm_2 on the chosen currency; "İ&PTAL" or Esc
// leaves without.

#include <functional>

#include "ui/screen.h"

class QPushButton;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
}

class Td_bul_F : public ui::Screen {
    Q_OBJECT

public:
    explicit Td_bul_F(core::TData& data, QWidget* parent = nullptr);
    ~Td_bul_F() override;

    ui::DbGrid* grid() const { return grid_; }
    QPushButton* button(const QString& objectName) const;
    void confirm();
    // The finder's result: it closed with a currency chosen (the current row of Data.dvz_brm_2)
    // since it was last shown.
    bool chosen() const { return chosen_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    core::TData& data_;
    ui::DbGrid* grid_ = nullptr;
    bool chosen_ = false;
};

namespace accounts {

// "Döviz B&ul" of the currency card and the rate form: the finder through its opener (nothing
// without one), which tells whether a currency was chosen; a chosen currency becomes the current
// one of Data.dvz_brm.
void findCurrency(core::TData& data, const std::function<bool()>& finder);

} // namespace accounts
