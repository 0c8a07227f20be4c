#pragma once

// The focus on the pages of a tab widget: a page that comes into view, by a click on its tab, its
// Alt letter or a command, takes the focus on its first field (in the order Tab walks), so that
// what the user types next lands on that page and in sight, not in a field of the page left or in
// the one used last on it.

class QTabWidget;
class QWidget;

namespace ui {

// The first control of `page` that Tab would reach (shown, enabled, taking focus by Tab); none
// when the page has none.
QWidget* firstField(QWidget* page);
// The first of those controls that takes typed text (a writable line edit, a spin box, an editable
// drop-down, a memo), else the first field: where a screen opening on the page puts the cursor,
// so that the first keys typed are kept.
QWidget* firstTypingField(QWidget* page);

void focusFirstFieldOnPageChange(QTabWidget& pages);

} // namespace ui
