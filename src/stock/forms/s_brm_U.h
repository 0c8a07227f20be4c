#pragma once

// The stock units form (s_birim): the names of the card's unit lists, with the unit code and name
// that electronic documents carry.
// The shared behaviour is CodeTableForm's.

#include "stock/forms/code_table_form.h"

class Ts_brm_F : public stock::CodeTableForm {
public:
    explicit Ts_brm_F(core::TData& data, QWidget* parent = nullptr);
};
