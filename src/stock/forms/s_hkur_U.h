#pragma once

// The rate window Ts_hkur_F of the stock movement form: the rate window (core/forms/rate_screen.h) over the current
// stock movement (Data.s_hrkt).

#include <functional>

#include "core/forms/rate_screen.h"

class Ts_hkur_F : public core::RateScreen {
    Q_OBJECT

public:
    // `currencyCard`: the main menu's currency card; empty leaves "&Yeni Kur Girişi" disabled.
    Ts_hkur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent = nullptr);
};
