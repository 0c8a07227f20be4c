#pragma once

// The stock qualities form (s_kalite): the names of the card's "Kalitesi" list.
// The shared behaviour is CodeTableForm's.

#include "stock/forms/code_table_form.h"

class Ts_klt_F : public stock::CodeTableForm {
public:
    explicit Ts_klt_F(core::TData& data, QWidget* parent = nullptr);
};
