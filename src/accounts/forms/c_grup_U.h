#pragma once

// The name-list screen Tc_grup_F over Data.c_grup: one of the six lists kept in that table, chosen
// by the opener's mode flag (bank, depot, scrap depot, size, colour; none: account groups). A record
// page with the name (and for groups and banks the description) and a list page with the grid of
// the list; F4 new, F2 save, F3 cancel, Ctrl+F3 delete, Esc close.

#include "ui/screen.h"

class QLabel;
class QTabWidget;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
class Navigator;
} // namespace ui

class Tc_grup_F : public ui::Screen {
    Q_OBJECT

public:
    enum class Mode { Groups, Banks, Depots, ScrapDepots, Sizes, Colours };

    explicit Tc_grup_F(core::TData& data, QWidget* parent = nullptr);
    ~Tc_grup_F() override;

    // The list the mode flags choose, in the order bank, depot, scrap depot, size, colour.
    static Mode modeOfFlags();

    Mode mode() const { return mode_; }
    QString title() const;
    QTabWidget* pages() const { return pages_; }
    ui::DbGrid* grid() const { return grid_; }
    ui::Navigator* navigator() const { return navigator_; }
    QLabel* countLabel() const { return count_; }
    QWidget* nameEdit() const { return nameEdit_; }

    void updateCount();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();

    core::TData& data_;
    Mode mode_;
    QTabWidget* pages_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
    QLabel* count_ = nullptr;
    QWidget* nameEdit_ = nullptr;
    bool prepared_ = false;
};
