#pragma once

// Ts_siparisler_F ("ÜRÜNE AİT SİPARİŞ BİLGİLERİ"): the open order lines of the card current in
// Data.stok, read-only, with the total ordered by customers and the total ordered from suppliers.

#include "ui/screen.h"

class QLineEdit;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
}

class Ts_siparisler_F : public ui::Screen {
    Q_OBJECT

public:
    explicit Ts_siparisler_F(core::TData& data, QWidget* parent = nullptr);
    ~Ts_siparisler_F() override;

    ui::DbGrid* grid() const { return grid_; }
    QLineEdit* customersTotal() const { return customers_; }
    QLineEdit* suppliersTotal() const { return suppliers_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fill();

    core::TData& data_;
    ui::DbGrid* grid_ = nullptr;
    QLineEdit* customers_ = nullptr;
    QLineEdit* suppliers_ = nullptr;
    bool filled_ = false;
};
