#pragma once

// The stock list's floating repricing panel (Panel_Fiyat_Artir_Azalt): change kind, value and
// direction ("Fiyatı"), source and target price ("Kaynak", "Hedef"), rounding ("Küsürat
// Hassasiyeti :"), the example over the sample price 100, and the buttons "Önce Önizleme Oluştur ",
// "İşlemi Tamamla" (in Panel_islemi_tamamla, shown once a preview exists) and "X". The user drags it
// by pressing the left mouse button on it. The formula and the passes are stock/repricing.h's.

#include <QFrame>
#include <QPoint>
#include <functional>
#include <vector>

#include "stock/repricing.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class TData;
}

class RepricingPanel : public QFrame {
    Q_OBJECT
public:
    // What the panel needs of the list it floats on.
    struct Host {
        std::function<std::vector<QVariant>()> listedKeys;                   // the snapshot of the listed cards
        std::function<void(const QString& title, bool shown)> plannedColumn; // the NUMBER4 column
        std::function<void()> editableGrid;                                  // the grid stops being read-only
        std::function<void()> afterWrite;                                    // the list shows the new values
    };
    RepricingPanel(core::TData& data, Host host, QWidget* parent);

    void SpeedButton_toplufiyatlandirClick(); // "Toplu Fiyatlandır": opens or closes the panel
    void RadioGroup_Fiyat_KaynakClick();      // any change on the panel: the example
    void oxbutton_Onizleme_OlusturClick();    // "Önce Önizleme Oluştur "
    void oxButton_islemi_tamamlaClick();      // "İşlemi Tamamla"
    void SpeedButton3Click();                 // "X"
    // A filter run: the preview no longer matches the list.
    void hideFinishing();

    stock::Repricing settings() const;
    QWidget* finishingPanel() const { return finishing_; }
    QPushButton* previewButton() const { return preview_; }
    QPushButton* finishButton() const { return finish_; }
    QLabel* exampleResult() const { return exampleResult_; }
    QLineEdit* valueEdit() const { return value_; }
    QComboBox* combo(const QString& objectName) const;
    void setChoice(const QString& groupName, int item); // a radio group's item, as a click

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QButtonGroup* radioGroup(const QString& name, const QStringList& items, int checked, QWidget* into);

    core::TData& data_;
    Host host_;
    QComboBox* kind_ = nullptr;
    QLineEdit* value_ = nullptr;
    double value4_ = 0; // the change value as typed, to four decimals
    QButtonGroup* direction_ = nullptr;
    QButtonGroup* source_ = nullptr;
    QComboBox* sourceSale_ = nullptr;
    QButtonGroup* target_ = nullptr;
    QComboBox* targetSale_ = nullptr;
    QComboBox* rounding_ = nullptr;
    QLabel* exampleSource_ = nullptr;
    QLabel* exampleTargetCaption_ = nullptr;
    QLabel* exampleResult_ = nullptr;
    QPushButton* preview_ = nullptr;
    QWidget* finishing_ = nullptr;
    QPushButton* finish_ = nullptr;
    QPoint dragFrom_;
    bool zeroPrice_ = false; // the last preview planned a price of 0
};
