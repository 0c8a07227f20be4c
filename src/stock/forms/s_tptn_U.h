#pragma once

// The wholesalers form (s_tptnc): the names of the card's "Toptancısı" list.
// The shared behaviour is CodeTableForm's.

#include "stock/forms/code_table_form.h"

class Ts_tptn_F : public stock::CodeTableForm {
public:
    explicit Ts_tptn_F(core::TData& data, QWidget* parent = nullptr);
};
