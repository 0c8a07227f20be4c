#pragma once

// The transfer between accounts Tc_Virman_F ("CARİLER ARASI VİRMAN İŞLEMİ"): an amount moved from
// the source account ("ALACAKLANDIRILAN HESAP (ÇIKIŞ)", credited) to the target account
// ("BORÇLANDIRILAN HESAP (GİRİŞ)", debited) as two movements written together by
// accounts::writeAccountTransfer. Each side's account is chosen through the account finder ("&Cari
// Seç" / "Cari &Seç" or a click on "Cariyi Seçiniz.."). "&VİRMAN İŞLEMİNİ TAMAMLA" checks and
// writes and closes accepted; "KAPAT" (Esc) closes without writing anything.

#include <functional>

#include "accounts/account_transfer.h"
#include "ui/screen.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class TData;
}

class Tc_Virman_F : public ui::Screen {
    Q_OBJECT

public:
    // `finder`: the account finder; true when an account was chosen (the current row of cari_2).
    explicit Tc_Virman_F(core::TData& data, std::function<bool()> finder = {}, QWidget* parent = nullptr);
    ~Tc_Virman_F() override;

    // The controls of one side.
    struct Side {
        QLabel* accountNo = nullptr; // hidden, "0" until chosen
        QLabel* choose = nullptr;    // "Cariyi Seçiniz.."
        QPushButton* pick = nullptr;
        QLineEdit* title = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* hrktKodu = nullptr;
        QLineEdit* ozelKodu = nullptr;
        QLineEdit* islemKodu = nullptr;
        QLineEdit* aciklama = nullptr;
    };

    const Side& sourceSide() const { return source_; }
    const Side& targetSide() const { return target_; }
    QLineEdit* amountEdit() const { return amount_; }
    QComboBox* currencyCombo() const { return currency_; }
    QDateEdit* dateEdit() const { return date_; }
    QLineEdit* timeEdit() const { return time_; }
    QDateEdit* dueEdit() const { return due_; }
    QLineEdit* documentEdit() const { return document_; }
    QComboBox* kindCombo() const { return kind_; }
    QPushButton* button(const QString& objectName) const;

    // The transfer as the controls hold it (an unreadable amount reads as 0).
    accounts::AccountTransfer transfer() const;

    // ToolButtonCARIBUL_CikisClick (source = true) and ToolButtonCARIBUL_GirisClick.
    void chooseAccount(bool source);
    // Fills a side from an account (what the finder's choice does).
    void takeAccount(bool source, double accountNo, const QString& title, const QString& name);
    // SpeedButton_Virmani_TamamlaClick.
    void complete();
    // True once the transfer was written (the screen's result for its opener).
    bool transferMade() const { return made_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildSide(Side& side, bool source);

    core::TData& data_;
    std::function<bool()> finder_;
    Side source_, target_;
    QLineEdit* amount_ = nullptr;
    QComboBox* currency_ = nullptr;
    QDateEdit* date_ = nullptr;
    QLineEdit* time_ = nullptr;
    QDateEdit* due_ = nullptr;
    QLineEdit* document_ = nullptr;
    QComboBox* kind_ = nullptr;
    bool prepared_ = false;
    bool made_ = false;
};
