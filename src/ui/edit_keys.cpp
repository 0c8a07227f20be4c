/*
 * Decides from a key press alone whether it would alter text, testing shortcuts before plain
 * characters.
 */
#include "ui/edit_keys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace ui {

bool changesText(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        return true;
    // Tested before the modifiers, since the Ctrl check below would turn Ctrl+V away.
    for (QKeySequence::StandardKey k :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::DeleteEndOfWord,
          QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine}) {
        if (e->matches(k))
            return true;
    }
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    const auto mods = e->modifiers();
    // AltGr arrives as Ctrl+Alt on some systems and types characters ('@' on a Turkish keyboard).
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
        return false;
    if (mods & Qt::MetaModifier)
        return false;
    // Tab, Enter and Esc carry control characters and so do not count.
    return text.at(0).isPrint();
}

} // namespace ui
