#pragma once

// The invoice group screen Tf_grup_F ("Fatura Grupları") over f_grup: the page "Grup &Kaydı" with
// the group's name and description and a navigator, the page "&Tüm Gruplar" with every group and
// the count. F4 new, F2 save, F3 cancel, Ctrl+F3 delete (after the table's question), Esc close
// (asking about a group being added or changed). The table is opened by the screen and closed
// again when it closes.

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

namespace invoices {

class Tf_grup_F : public ui::Screen {
    Q_OBJECT
public:
    explicit Tf_grup_F(core::TData& data, QWidget* parent = nullptr);
    ~Tf_grup_F() override;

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

} // namespace invoices
