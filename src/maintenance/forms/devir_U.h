#pragma once

// Tdevir_F, "İŞYERİ HESAP DEVİR FORMU" (İşyeri > İşyeri Hesap Devri): the active company continued
// in a new company. The run checks the boxes, shows the short description and the duration question,
// refreshes the old company's balances from its movements, then makes the new company and carries
// the balances and stock over (yearend/carry_over_company.h), with the criteria and the own-currency
// change chosen on the form, as one unit under the progress window: a failure removes the new row
// and folder and leaves the old company as it was. On success the program ends (the next start
// opens the new company).

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tmenu_F;

namespace core {
class TData;
}

namespace maintenance {

class Tdevir_F : public QDialog {
    Q_OBJECT

public:
    // `endProgram` closes the main form without its question (the menu's installation gives it).
    Tdevir_F(core::TData& data, std::function<void()> endProgram, QWidget* parent = nullptr);

    QLineEdit* oldFolderBox() const { return oldFolder_; }
    QLineEdit* oldNameBox() const { return oldName_; }
    QLineEdit* newNameBox() const { return newName_; }
    QLineEdit* newFolderBox() const { return newFolder_; }
    QCheckBox* criteriaBox() const { return criteria_; }
    QCheckBox* keepChequesBox() const { return keepCheques_; }
    QCheckBox* keepInstalmentsBox() const { return keepInstalments_; }
    QCheckBox* currencyChangeBox() const { return currencyChange_; }
    QWidget* criteriaPanel() const { return criteriaPanel_; }
    QWidget* currencyPanel() const { return currencyPanel_; }
    QLineEdit* oldSymbolBox() const { return oldSymbol_; }
    QLineEdit* oldSmallSymbolBox() const { return oldSmallSymbol_; }
    QLineEdit* newSymbolBox() const { return newSymbol_; }
    QLineEdit* newSmallSymbolBox() const { return newSmallSymbol_; }
    QLineEdit* ratioBox() const { return ratio_; }
    QLabel* ratioLine() const { return ratioLine_; }
    // The ratio typed (',' or '.' as the decimal sign); 0 when it is no number.
    double ratio() const;

    // "Bilgi..": the short description.
    void kisaBilgi();
    // "&HESAP DEVİR İŞLEMİNİ GERÇEKLEŞTİR". True when the carry-over was made.
    bool devriYap();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void criteriaClicked(bool on);       // CheckBox_kriterClick
    void currencyChangeClicked(bool on); // CheckBox_kpbdegistirClick
    void echoRatio();

    core::TData& data_;
    std::function<void()> endProgram_;
    QLineEdit* oldFolder_ = nullptr;
    QLineEdit* oldName_ = nullptr;
    QLineEdit* newName_ = nullptr;
    QLineEdit* newFolder_ = nullptr;
    QCheckBox* criteria_ = nullptr;
    QCheckBox* keepCheques_ = nullptr;
    QCheckBox* keepInstalments_ = nullptr;
    QCheckBox* currencyChange_ = nullptr;
    QWidget* criteriaPanel_ = nullptr;
    QWidget* currencyPanel_ = nullptr;
    QLineEdit* oldSymbol_ = nullptr;
    QLineEdit* oldSmallSymbol_ = nullptr;
    QLineEdit* newSymbol_ = nullptr;
    QLineEdit* newSmallSymbol_ = nullptr;
    QLineEdit* ratio_ = nullptr;
    QLabel* ratioLine_ = nullptr;
};

// "İşyeri Hesap Devri" (yeriHesapDevri1).
void installCarryOverScreen(Tmenu_F& menu);

} // namespace maintenance
