#pragma once

// The stock groups form (s_grup): the names of the card's "Grubu" list, with a remark and the group's
// category number in the web shop.
// The shared behaviour is CodeTableForm's.

#include "stock/forms/code_table_form.h"

class Ts_grup_F : public stock::CodeTableForm {
public:
    explicit Ts_grup_F(core::TData& data, QWidget* parent = nullptr);
};
