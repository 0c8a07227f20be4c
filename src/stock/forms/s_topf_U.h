#pragma once

// The bulk overwrite form Ts_topf_F ("Stok Toplu İşlem Formu") of the stock list: every card field
// it offers has an apply box beside its editor (a Boolean field a second box holding the value);
// "Görüntülenen Tüm Stoklara, İşaretlenen Değerleri Aktar" writes the applied fields on every listed
// card (stock/bulk_overwrite.h) and the form stays open.

#include <QHash>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "stock/bulk_overwrite.h"
#include "ui/screen.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace core {
class TData;
}

class Ts_topf_F : public ui::Screen {
    Q_OBJECT
public:
    // `listedKeys`: the snapshot of the listed cards (AUTO_STOKNO).
    Ts_topf_F(core::TData& data, std::function<std::vector<QVariant>()> listedKeys, QWidget* parent = nullptr);

    void FormShow();       // the lists of qualities, wholesalers and currency symbols
    void oxButton1Click(); // "Görüntülenen Tüm Stoklara, İşaretlenen Değerleri Aktar"

    // The chosen fields as the form holds them; nullopt with a warning when a date cannot be read.
    std::optional<stock::CardOverwrite> chosen() const;

    // The apply box of a field, its editor (line edit or combo) and a Boolean field's value box.
    QCheckBox* applyBox(const QString& field) const { return apply_.value(field); }
    QLineEdit* edit(const QString& field) const;
    QComboBox* combo(const QString& field) const;
    QCheckBox* valueBox(const QString& field) const { return values_.value(field); }
    QCheckBox* barcodeBox() const { return barcode_; }
    QPushButton* applyButton() const { return apply1_; }
    QTabWidget* tabs() const { return tabs_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Kind { Amount1, Amount2, Date, Text, Combo, Boolean };
    void addField(QGridLayout* grid, int row, int column, const QString& field, const QString& caption, Kind kind,
                  int maxLength = 0);

    core::TData& data_;
    std::function<std::vector<QVariant>()> listedKeys_;
    QTabWidget* tabs_ = nullptr;
    QHash<QString, QCheckBox*> apply_;
    QHash<QString, QWidget*> editors_;
    QHash<QString, QCheckBox*> values_;
    QHash<QString, Kind> kinds_;
    std::vector<QString> order_;
    QCheckBox* barcode_ = nullptr;
    QPushButton* apply1_ = nullptr;
    bool shown_ = false;
};
