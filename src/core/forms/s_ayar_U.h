#pragma once

// The opening-password settings Ts_ayar_F (" ŞİFRELEME AYARLARI") on `g_ayar`: login at start, the
// administrator password and its repetition, the recovery question and answer (typed in lower
// case). Navigator post (F2) and cancel (F3); " ÇIKIŞ " and Esc close with the question about
// pending changes. While it shows core::ruleContext().passwordSettings is set (the checks of
// `g_ayar`'s post need it) and so is sifre_ayarlari_ekrani (its post locks the main form when login
// at start is on).

#include "ui/screen.h"

namespace core {
class TData;
}
namespace ui {
class DbCheckBox;
class DbLineEdit;
class Navigator;
} // namespace ui

class Ts_ayar_F : public ui::Screen {
    Q_OBJECT

public:
    explicit Ts_ayar_F(core::TData& data, QWidget* parent = nullptr);
    ~Ts_ayar_F() override;

    ui::DbCheckBox* loginBox() const { return login_; }
    ui::DbLineEdit* edit(const QString& field) const;
    ui::Navigator* navigator() const { return navigator_; }

private:
    ui::DbCheckBox* login_ = nullptr;
    QList<ui::DbLineEdit*> edits_;
    ui::Navigator* navigator_ = nullptr;
};
