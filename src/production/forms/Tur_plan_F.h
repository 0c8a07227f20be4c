#pragma once

// The bill-of-materials editor Tur_plan_F ("ÜRETİM MALZEME PLANLAMASI") of the card current in
// Data.stok: the parts and quantities that make ONE unit of it (ur_plan, which follows the card).
// "Listeye Hammadde Ekle (F5)" (also the grid's "...") adds a part through the stock finder,
// "Listeden Çıkar (F7)" removes one after the table's question; quantities and variants are typed
// into the grid and saved with the navigator (F2 save, F3 cancel, Ctrl+F3 delete).
// "&Fiyat Bilgilerini Göster" works out and shows each part's unit price with VAT, its line cost
// and the bill's total; "&Fiyat Bilgilerini Gizle" hides them. "İ&çerik Bilgilerini Yazdır" asks for
// a planned quantity (1 offered) and previews the material plan. The grid's context command
// "Izgara Şablonunu Kaydet" stores its columns. Esc asks about a row being typed.

#include <functional>

#include "ui/screen.h"

class QLabel;
class QPushButton;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
class Navigator;
} // namespace ui

namespace production {

class Tur_plan_F : public ui::Screen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> stockFinder; // true when a card was chosen (Data.stok_2)
    };

    Tur_plan_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Tur_plan_F() override;

    ui::DbGrid* grid() const { return grid_; }
    QLabel* heading() const { return heading_; }
    QLabel* costTotal() const { return total_; }
    QPushButton* button(const QString& objectName) const;
    bool pricesShown() const { return pricesShown_; }

    void addPart();      // F5, the grid's "..."
    void removePart();   // F7
    void togglePrices(); // "&Fiyat Bilgilerini Göster" / "&Fiyat Bilgilerini Gizle"
    void printPlan();    // "İ&çerik Bilgilerini Yazdır": the material plan for a planned quantity

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showPrices(bool shown);

    core::TData& data_;
    Hooks hooks_;
    ui::DbGrid* grid_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* totalCaption_ = nullptr;
    QLabel* total_ = nullptr;
    bool pricesShown_ = false;
    bool prepared_ = false;
};

} // namespace production
