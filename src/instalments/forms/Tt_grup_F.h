#pragma once

// The instalment group screen Tt_grup_F ("Taksit Grupları") over t_grup, whose names fill the
// instalment screens' and reports' group lists: the group screen of core/forms/group_screen.h.
// The screen opens the table when it is closed, and closes it again unless the instalment tables
// are open (an instalment screen below it keeps its list).

#include "core/forms/group_screen.h"

namespace instalments {

class Tt_grup_F : public core::GroupScreen {
    Q_OBJECT
public:
    explicit Tt_grup_F(core::TData& data, QWidget* parent = nullptr);
};

} // namespace instalments
