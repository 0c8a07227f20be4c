#pragma once

// Program-wide flags and values of the company settings, the program settings and the screens that
// edit them.

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/app_state.h"

namespace core {

// The opening-password screen (Ts_ayar_F) is showing (the screens that follow it read it; the
// checks of `g_ayar`'s post read core/rule_context.h).
KV_FLAG(sifre_ayarlari_acik);

} // namespace core
