#pragma once

// Tdevir_F, "İŞYERİ HESAP DEVİR FORMU" (İşyeri > İşyeri Hesap Devri): the active company continued
// in a new company. The run checks the boxes, shows the short description and the duration question,
// refreshes the old company's balances from its movements, then makes the new company and carries
// the balances and stock over without criteria (yearend/carry_over_company.h) as one unit: a failure
// removes the new row and folder and leaves the old company as it was. On success the program ends
// (the next start opens the new company).

#include <QDialog>
#include <functional>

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

    // "Bilgi..": the short description.
    void kisaBilgi();
    // "&HESAP DEVİR İŞLEMİNİ GERÇEKLEŞTİR". True when the carry-over was made.
    bool devriYap();

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::TData& data_;
    std::function<void()> endProgram_;
    QLineEdit* oldFolder_ = nullptr;
    QLineEdit* oldName_ = nullptr;
    QLineEdit* newName_ = nullptr;
    QLineEdit* newFolder_ = nullptr;
};

// "İşyeri Hesap Devri" (yeriHesapDevri1).
void installCarryOverScreen(Tmenu_F& menu);

} // namespace maintenance
