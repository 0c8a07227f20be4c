#pragma once

// The scrap-depot screen Ts_fire_F ("STOK FİRE ALT GRUP MİKTAR BİLGİLERİ"): the balance rows of the
// card current in Data.stok that lie in scrap depots (Data.sh_bky in its scrap-only mode), with the
// grid's pop-up (recompute the current row or all rows, delete an empty row, store the layout), the
// spreadsheet export and " ÇIKIŞ " (Esc). The layout (columns and window position) is stored at
// every close; closing puts the view back into the mode the stock card uses (scrap rows hidden).

#include "ui/screen.h"

class QAction;
class QMenu;
class QPushButton;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
}

class Ts_fire_F : public ui::Screen {
    Q_OBJECT

public:
    explicit Ts_fire_F(core::TData& data, QWidget* parent = nullptr);
    ~Ts_fire_F() override;

    ui::DbGrid* grid() const { return grid_; }
    QMenu* gridMenu() const { return menu_; }
    QAction* action(const QString& objectName) const;
    QPushButton* exportButton() const { return export_; }

    // "Excele Gönder": the sheet of the listed rows, opened in the spreadsheet program.
    void exportRows();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();

    core::TData& data_;
    ui::DbGrid* grid_ = nullptr;
    QMenu* menu_ = nullptr;
    QPushButton* export_ = nullptr;
    bool prepared_ = false;
};
