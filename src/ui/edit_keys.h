#pragma once

class QKeyEvent;

namespace ui {

// True for a key press that changes the text of an edit: a printable character, Backspace,
// Delete, and the cut, paste, delete-word and undo/redo shortcuts.
bool changesText(const QKeyEvent* event);

} // namespace ui
