#pragma once

// The production group screen Tu_grup_F ("Üretim Grupları") over u_grup, whose names fill the
// production screen's "Üretim Grubu " list: the group screen of core/forms/group_screen.h. The
// screen opens the table when it is closed, and closes it again unless the production tables are
// open (the production screen's list stays filled).

#include "core/forms/group_screen.h"

namespace production {

class Tu_grup_F : public core::GroupScreen {
    Q_OBJECT
public:
    explicit Tu_grup_F(core::TData& data, QWidget* parent = nullptr);
};

} // namespace production
