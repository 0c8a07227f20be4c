#pragma once

// The rate window Tc_hkur_F of the account movement screen: the rate window (core/forms/rate_screen.h) over the
// current account movement (Data.c_hrkt). Its opener makes sure the movement has a known currency,
// a date and a time.

#include <functional>

#include "core/forms/rate_screen.h"

class Tc_hkur_F : public core::RateScreen {
    Q_OBJECT

public:
    // `currencyCard`: the main menu's currency card; empty leaves "&Yeni Kur Girişi" disabled.
    Tc_hkur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent = nullptr);
};
