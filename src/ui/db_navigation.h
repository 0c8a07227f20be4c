#pragma once

// Binding of a Navigator to a data source: the buttons run first, prior, next, last, insert, edit,
// post, cancel and delete on the dataset (editing only on a table) and follow its state.

#include <functional>

namespace db {
class DataSource;
}

namespace ui {

class Navigator;

// Binds the navigator to the source (nullptr unbinds). The navigator follows the source's
// signals for as long as both live.
void bindNavigator(Navigator& navigator, db::DataSource* source);

// Whether the record of the source is still the new one the navigator's insert (F4) made, as its
// insert rules filled it, nothing typed or changed since: a screen's close cancels it without
// asking to save it (EditedSource::nothingToKeep). A new record made another way is never taken
// for untouched.
std::function<bool()> untouchedInsert(Navigator& navigator, db::DataSource* source);

} // namespace ui
