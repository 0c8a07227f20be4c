#pragma once

// The state box of the production list: a typed text stands for the first state word it equals
// with the letters a to z upper-cased on both sides, tried in the order open, closed, instalment,
// cancelled, order, quote, completed; the word goes into the filter as the state-word file spells
// it. Any other text (the return word too) stands for nothing.

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace production {

inline constexpr std::initializer_list<int> kListStateKeys = {1, 2, 5, 6, 4, 3, 66};

QString listStateWord(const QString& typed);

// What the state box offers: the words of keys 1 to 7, then the completed word.
QStringList listStateItems();

} // namespace production
