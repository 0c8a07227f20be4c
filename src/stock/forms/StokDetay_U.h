#pragma once

// The variant picker TStokDetay_F ("STOK MİKTAR ALT GRUBU BİLGİLERİ"): the variant rows of the
// card current in Data.stok, narrowed by five combo boxes (begins-with), "Kalan Miktarı 0 Olanları
// Gösterme" and "Fire Depolarını Gösterme"; "Siparişleri Göster" writes and shows the open sales
// and purchase order quantities per variant, "Sipariş Verenler ?" lists the order lines. TAMAM
// (Enter, double click) gives the chosen row to the screens that wait for it (stock/variant_picker.h)
// and leaves it in chosen(); İPTAL (Esc) gives nothing.

#include <QString>
#include <functional>
#include <optional>

#include "stock/movement_report.h"
#include "stock/variant.h"
#include "stock/variant_picker.h"
#include "ui/screen.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
}

class TStokDetay_F : public ui::Screen {
    Q_OBJECT

public:
    struct Hooks {
        // The stock movement report on the picker's stock, and variant for "Sadece Seçili &Grubun
        // Hareketleri" (the picker's two movement buttons): the variant of the movement it handed
        // back, none when it closed otherwise; empty: the buttons are disabled.
        std::function<std::optional<stock::Variant>(const stock::PickerMovements&)> movementReport;
    };

    // Documents: TAMAM gives the variant to the document screens that wait for it; Label: TAMAM
    // also takes the variant's label choice (a single barcode label is being written).
    // `productionRow`: the row of a waiting production screen that takes the variant (its header
    // while the screen is choosing its produced stock, else its current part row).
    enum class Purpose { Documents, Label };
    explicit TStokDetay_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr,
                          Purpose purpose = Purpose::Documents,
                          stock::ProductionRow productionRow = stock::ProductionRow::Part);
    ~TStokDetay_F() override;

    // The variant chosen at TAMAM.
    const std::optional<stock::Variant>& chosen() const { return chosen_; }
    // The label choice taken at TAMAM (Label purpose only).
    const std::optional<stock::LabelVariant>& chosenLabel() const { return chosenLabel_; }

    QComboBox* combo(const QString& objectName) const;
    QCheckBox* zeroBox() const { return zero_; }
    QCheckBox* scrapBox() const { return scrap_; }
    QPushButton* button(const QString& objectName) const;
    ui::DbGrid* grid() const { return grid_; }

    void filtrele();
    void tamam();
    // "Siparişleri Göster" / "Siparişleri Gizle".
    void toggleOrders();
    // "Stoğa Ait &Tüm Hareketler" (false) and "Sadece Seçili &Grubun Hareketleri" (true).
    void movements(bool ofSelectedVariant);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void prepare();
    void showOrderColumns(bool shown);

    core::TData& data_;
    Hooks hooks_;
    QComboBox* renk_ = nullptr;
    QComboBox* bedenno_ = nullptr;
    QComboBox* depono_ = nullptr;
    QComboBox* renkkodu_ = nullptr;
    QComboBox* partino_ = nullptr;
    QCheckBox* zero_ = nullptr;
    QCheckBox* scrap_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QWidget* bottom_ = nullptr;
    std::optional<stock::Variant> chosen_;
    std::optional<stock::LabelVariant> chosenLabel_;
    Purpose purpose_ = Purpose::Documents;
    stock::ProductionRow productionRow_ = stock::ProductionRow::Part;
    bool wasFiltered_ = false;
    bool ordersShown_ = false;
    bool prepared_ = false;
};
