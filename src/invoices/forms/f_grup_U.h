#pragma once

// The invoice group screen Tf_grup_F ("Fatura Grupları") over f_grup: the group screen of
// core/forms/group_screen.h. The table is opened by the screen and closed again when it closes.

#include "core/forms/group_screen.h"

namespace invoices {

class Tf_grup_F : public core::GroupScreen {
    Q_OBJECT
public:
    explicit Tf_grup_F(core::TData& data, QWidget* parent = nullptr);
};

} // namespace invoices
