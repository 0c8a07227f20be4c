#pragma once

// The account list Trc_lst_F ("CARİ LİSTESİ") on the report screen: the account cards of
// `Data.cari` itself (every screen that reads it sees the list while it is open) narrowed by the
// card criteria, the performance and black-list boxes and the date and batch ranges; the account
// card of a row, the export, the print Tyc_lst_F and the letter-case tool over exactly the listed
// accounts.

#include <functional>

#include "ui/report_screen.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace core {
class TData;
}
namespace accounts {
enum class LetterCase;
}

class Trc_lst_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> accountCard; // the account card on the current Data.cari
        std::function<bool()> finder;      // the account finder; true when an account was confirmed
    };
    Trc_lst_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Trc_lst_F() override;

    QCheckBox* blackListCheck() const { return hideBlackList_; }
    QPushButton* cardButton() const { return card_; }

    void openAccountCard();                   // "&Cari Kartını Aç"
    void changeLetters(accounts::LetterCase); // the letter-case tool
    void exportList();                        // "Excele Gönder"
    void printList();                         // "Yazdır"

private:
    void buildCriteria();
    void buildMenu();
    void criteria(ui::CriteriaBuilder& b);

    core::TData& data_;
    Hooks hooks_;
    QCheckBox* hideBlackList_ = nullptr;
    QComboBox* performance_ = nullptr;
    QPushButton* card_ = nullptr;
};
