#pragma once

// The rights-system switches Tyetki_F ("Yetkilendirme") on `g_ayar`: LOGICAL1 (the rights system)
// and LOGICAL2 (the administrator sees the users' activity). A navigator posts or cancels; the screen
// has no keyboard shortcuts; it closes without a question, leaving an unposted change pending.

#include "ui/screen.h"

namespace core {
class TData;
}
namespace ui {
class DbCheckBox;
class Navigator;
} // namespace ui

class Tyetki_F : public ui::Screen {
    Q_OBJECT

public:
    explicit Tyetki_F(core::TData& data, QWidget* parent = nullptr);

    ui::DbCheckBox* rightsBox() const { return rights_; }
    ui::DbCheckBox* activityBox() const { return activity_; }
    ui::Navigator* navigator() const { return navigator_; }

private:
    ui::DbCheckBox* rights_ = nullptr;
    ui::DbCheckBox* activity_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
};
