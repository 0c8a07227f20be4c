#pragma once

// The rate report Trd_kur_F ("DÖVİZ KUR RAPORU") on the report screen: every rate of every
// currency (`dvz_dty_2`) narrowed by symbol and name (prefixes) and by date and time ranges;
// "&Dvz.Kartını Aç" positions the currency and the rate of the row and opens the rate form on it
// (or, when the report was opened from the rate form, closes back to it); the spreadsheet export
// and the print Tyd_kur_F.

#include <functional>

#include "ui/report_screen.h"

class QComboBox;
class QPushButton;

namespace core {
class TData;
}

class Trd_kur_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> rateForm; // Td_kur_F on the positioned currency and rate
    };
    Trd_kur_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Trd_kur_F() override;

    QComboBox* symbolCombo() const { return symbol_; }
    QPushButton* cardButton() const { return card_; }

    void openRate();   // "&Dvz.Kartını Aç"
    void exportList(); // "Excele Gönder"
    void printList();  // "Yazdır"

private:
    void buildCriteria();
    void criteria(ui::CriteriaBuilder& b) const;
    void fillSymbols();
    bool positionRate();

    core::TData& data_;
    Hooks hooks_;
    QComboBox* symbol_ = nullptr;
    QPushButton* card_ = nullptr;
};
