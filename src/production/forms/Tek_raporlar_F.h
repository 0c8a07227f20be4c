#pragma once

// The order completion report Tek_raporlar_F ("Siparişi Verilen Üretimlerin, Gelen ve Kalan Miktar
// Bilgileri"): the rows of the work table `table_2` that siparis_sonuclarini_hazirla wrote (one per
// subcontractor, product and order number), narrowed by the received percentage ("GELEN ORANI (%)":
// "Hepsi", "Üstündekiler" above the percentage, "Altındakiler" below it; the percentage a bound
// value), with the spreadsheet export. The choice and the percentage are kept for the next showing.

#include <QString>

#include "platform/sheet.h"
#include "ui/screen.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace core {
class TData;
}

namespace ui {
class DbGrid;
}

class Tek_raporlar_F : public ui::Screen {
    Q_OBJECT
public:
    enum class Range { All, Above, Below };

    explicit Tek_raporlar_F(core::TData& data, QWidget* parent = nullptr);
    ~Tek_raporlar_F() override;

    void setTitle(const QString& title);
    QString title() const;
    void setRange(Range range, int percent);
    Range range() const;
    int percent() const;
    ui::DbGrid* grid() const { return grid_; }
    QPushButton* exportButton() const { return export_; }

    void sorgula(); // applies the percentage choice to the listed rows
    // "Excele Gönder": the listed rows in the common form, today's date in H1 and the time in I1.
    void exportList();
    platform::Sheet exportSheet();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    core::TData& data_;
    QLabel* title_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    QRadioButton* all_ = nullptr;
    QRadioButton* above_ = nullptr;
    QRadioButton* below_ = nullptr;
    QSpinBox* percent_ = nullptr;
    QPushButton* export_ = nullptr;
};

namespace production {

// "Sipariş Teslimat Sonuçları": fills the work table from the productions (the configured order
// word), shows the report modally and empties the table again. When the rows cannot be worked out
// or written it says so and shows nothing (never a part of the rows as if they were all).
void siparis_sonuclarini_goster(core::TData& data, QWidget* parent);

// The filling alone: true when the table holds every row; otherwise the reason was shown and the
// table is empty.
bool siparis_sonuclarini_hazirla(core::TData& data);

} // namespace production
