#pragma once

// The printer settings Tp_ayar_F ("YAZICI AYARLARI"): the top and left margins of the printed lists
// and reports (g_ayar YAZICI_USTBOSLUK, YAZICI_SOLBOSLUK, mm) and one button per printed document
// that opens its designer (the opener given), which the program opens with the designer's printer
// dialog already on screen. Navigator post (F2) and cancel (F3); " ÇIKIŞ " and Esc close
// with the question about pending changes. core::ruleContext().printerSettings is set while it
// shows, so that the settings rules refuse empty margins.

#include <QList>
#include <functional>

#include "ui/screen.h"

class QPushButton;

namespace core {
class TData;
}
namespace ui {
class DbLineEdit;
class Navigator;
} // namespace ui

namespace designs {

class Tp_ayar_F : public ui::Screen {
    Q_OBJECT
public:
    // `openDesigner` opens the designer of a kind as its menu item does.
    Tp_ayar_F(core::TData& data, std::function<void(int kind)> openDesigner, QWidget* parent = nullptr);
    ~Tp_ayar_F() override;

    ui::DbLineEdit* topEdit() const { return top_; }
    ui::DbLineEdit* leftEdit() const { return left_; }
    ui::Navigator* navigator() const { return navigator_; }
    // The buttons in their order: invoice, quote, waybill, receipt, voucher, address label, shelf
    // label, information sheet.
    const QList<QPushButton*>& designerButtons() const { return buttons_; }
    // The kind each button opens, in the same order.
    static QList<int> buttonKinds();

private:
    void openDesigner(int kind);

    std::function<void(int kind)> opener_;
    ui::DbLineEdit* top_ = nullptr;
    ui::DbLineEdit* left_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
    QList<QPushButton*> buttons_;
};

} // namespace designs
