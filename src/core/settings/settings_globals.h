#pragma once

// Program-wide flags and values of the company settings, the program settings and the screens that
// edit them.

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/app_state.h"
#include "ui/shown_screens.h"

namespace core {

// The name the opening-password screen (Ts_ayar_F) is registered by while it shows (the screens
// that follow it ask ui::isShown; the checks of `g_ayar`'s post read core/rule_context.h).
KV_SCREEN(sifre_ayarlari_ekrani);

} // namespace core
