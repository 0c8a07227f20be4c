#pragma once

// The production group screen Tu_grup_F ("Üretim Grupları") over u_grup, whose names fill the
// production screen's "Üretim Grubu " list: the page "Grup &Kaydı" with the group's name and
// description and a navigator, the page "&Tüm Gruplar" with every group and the count. F4 new, F2
// save, F3 cancel, Ctrl+F3 delete (after the table's question), Esc close (asking about a group
// being added or changed). The screen opens the table when it is closed, and closes it again
// unless the production tables are open (the production screen's list stays filled).

#include "ui/screen.h"

class QLabel;
class QTabWidget;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
class Navigator;
}

namespace production {

class Tu_grup_F : public ui::Screen {
    Q_OBJECT
public:
    explicit Tu_grup_F(core::TData& data, QWidget* parent = nullptr);
    ~Tu_grup_F() override;

    QTabWidget* pages() const { return pages_; }
    ui::DbGrid* grid() const { return grid_; }
    ui::Navigator* navigator() const { return navigator_; }
    QLabel* countLabel() const { return count_; }
    QWidget* nameEdit() const { return name_; }

    // "Listelenen Kayıt Sayısı =" and the number of groups.
    void updateCount();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    core::TData& data_;
    QTabWidget* pages_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
    QLabel* count_ = nullptr;
    QWidget* name_ = nullptr;
    bool prepared_ = false;
};

} // namespace production
