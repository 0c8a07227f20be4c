#pragma once

// The keys every screen shares. Screens bind further function keys (F5, F6, F9 ...) themselves.

#include <QKeyCombination>

namespace ui::keys {

inline constexpr QKeyCombination kHelp{Qt::Key_F1};
inline constexpr QKeyCombination kSave{Qt::Key_F2};
inline constexpr QKeyCombination kCancel{Qt::Key_F3};
inline constexpr QKeyCombination kAdd{Qt::Key_F4};
inline constexpr QKeyCombination kDelete{Qt::ControlModifier, Qt::Key_F3};

} // namespace ui::keys
