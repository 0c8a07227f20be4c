#pragma once

// The login log and user control list Tr_kull_F ("KULLANICI KONTROL PANELİ") on the report screen:
// the rows of `kontrol` (one per login) narrowed by name, surname, user code, special code and the
// registration date, login date and login time ranges; "&K.Kartını Aç" opens the user record of
// the current row, "Si&l" (F6) deletes exactly the listed rows after the question (the
// administrator only), the spreadsheet export and the print Ty_kull_F.

#include <functional>

#include "ui/report_screen.h"

class QPushButton;

namespace core {
class TData;
}

class Tr_kull_F : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> userCard;           // opens TKllnc_F on the positioned user
        std::function<bool()> administratorCheck; // asks the administrator's password
    };
    Tr_kull_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Tr_kull_F() override;

    QPushButton* cardButton() const { return card_; }
    QPushButton* deleteButton() const { return delete_; }

    void buton_gorunurlukleri();
    void openUserCard(); // "&K.Kartını Aç"
    void deleteListed(); // "Si&l" / F6
    void exportList();   // "Excele Gönder"
    void printList();    // "Yazdır"

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildCriteria();
    void criteria(ui::CriteriaBuilder& b) const;
    bool userOfRowExists();

    core::TData& data_;
    Hooks hooks_;
    QPushButton* card_ = nullptr;
    QPushButton* delete_ = nullptr;
    bool wasOpen_ = false;
    // The card button's scroll rule rests while the listed rows are deleted or printed.
    bool scrollRuleRests_ = false;
};
