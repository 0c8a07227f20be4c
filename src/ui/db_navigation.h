#pragma once

// Binding of a Navigator to a data source: the buttons run first, prior, next, last, insert, edit,
// post, cancel and delete on the dataset (editing only on a table) and follow its state.

namespace db {
class DataSource;
}

namespace ui {

class Navigator;

// Binds the navigator to the source (nullptr unbinds). The navigator follows the source's
// signals for as long as both live.
void bindNavigator(Navigator& navigator, db::DataSource* source);

} // namespace ui
