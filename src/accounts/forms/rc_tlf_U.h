#pragma once

// The phone book Trc_tlf_F ("TELEFON FİHRİSTİ") over Data.cari_2: every account with its phone
// numbers, positioned by the chosen criterion, and "GELEN TELEFONA GÖRE ARA": the accounts whose
// home, work or mobile number contains the typed digits ("FİLTRELE", Enter in the phone box; F12
// clears it and lists every account again; F9 clears the position box). "&Adres - Etiket" prints the
// highlighted account's address label.

#include <functional>

#include "accounts/forms/contact_list_screen.h"

class Trc_tlf_F : public accounts::ContactListScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> accountCard;  // the account card on the current account of Data.cari
        std::function<void()> addressLabel; // the address label of the current account of Data.cari
    };
    Trc_tlf_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr);
    ~Trc_tlf_F() override;

    QLineEdit* phoneEdit() const { return phone_; }
    QPushButton* phoneFilterButton() const { return phoneFilter_; }

    // oxButton_filtreleClick, F12, F9, SpeedButton_ae_yazdirClick.
    void filterByPhone();
    void clearPhone();
    void clearPosition();
    void printAddressLabel();

private:
    Hooks hooks_;
    QLineEdit* phone_ = nullptr;
    QPushButton* phoneFilter_ = nullptr;
    QPushButton* label_ = nullptr;
};
