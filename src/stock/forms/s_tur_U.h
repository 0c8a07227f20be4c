#pragma once

// The stock types form (s_tur): the names of the card's "Türü" list.
// The shared behaviour is CodeTableForm's.

#include "stock/forms/code_table_form.h"

class Ts_tur_F : public stock::CodeTableForm {
public:
    explicit Ts_tur_F(core::TData& data, QWidget* parent = nullptr);
};
