#pragma once

// The black list Tr_kara_F ("KARA LİSTE") over Data.cari_2: the accounts whose black-list flag
// (LOGICAL1) is set, with the note of the highlighted one, positioned by the chosen criterion.
// "&Cari Kartını Aç" (F10), "&Bky.Kartını Aç " (Alt+B), "Excele Gönder" and "Yazdır" need a listed
// account.

#include <functional>

#include "accounts/forms/contact_list_screen.h"

namespace ui {
class DbMemo;
}

class Tr_kara_F : public accounts::ContactListScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> accountCard; // the account card on the current account of Data.cari
        std::function<void()> balanceCard; // the balance card of the current account of Data.cari
    };
    Tr_kara_F(core::TData& data, Hooks hooks = {}, QWidget* parent = nullptr);
    ~Tr_kara_F() override;

    ui::DbMemo* note() const { return note_; }
    QPushButton* balanceButton() const { return balance_; }

    // buton_gorunurlukleri, bakiyekartini_acClick.
    void buton_gorunurlukleri(bool hasRows);
    void openBalanceCard();

private:
    Hooks hooks_;
    ui::DbMemo* note_ = nullptr;
    QPushButton* balance_ = nullptr;
};
