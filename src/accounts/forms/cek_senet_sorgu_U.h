#pragma once

// The cheque and bond picker Tcek_senet_sorgu_F ("Verilebilecek Çekler" / "Verilebilecek Senetler"):
// the received documents of one kind that are still in hand, over all accounts. The typed text
// positions the list by the chosen criterion ("Adı Soyadı", "Ticari Ünvanı", "Evrak Numarası",
// "Özel Kodu"; starting on the position stored in dty_ayar.C_BUL_DEFAULTINDEXI, a choice made here
// is not kept). "&TAMAM" (Enter, a double click) copies the document into the movement being
// entered on the movement screen (not posted); "İ&PTAL" (Esc) leaves without a change.

#include "ui/screen.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
}

class Tcek_senet_sorgu_F : public ui::Screen {
    Q_OBJECT

public:
    // `word`: "ÇEK" or "SENET".
    Tcek_senet_sorgu_F(core::TData& data, const QString& word, QWidget* parent = nullptr);
    ~Tcek_senet_sorgu_F() override;

    QLabel* heading() const { return heading_; }
    QLineEdit* searchEdit() const { return search_; }
    ui::DbGrid* grid() const { return grid_; }
    int criterion() const;
    void setCriterion(int position);

    // DBRadioGroup1Change, konumlan, SpeedButtonTAMAMClick.
    void reorder();
    void konumlan();
    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();

    core::TData& data_;
    QString word_;
    QLabel* heading_ = nullptr;
    QLineEdit* search_ = nullptr;
    QButtonGroup* criteria_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
};
