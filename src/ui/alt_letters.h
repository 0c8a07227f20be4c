#pragma once

// The Alt letters (the "&" marks of captions) of sibling commands: the menus of a menu bar, the
// entries of one menu, the tabs of one tab widget. No two siblings share a letter, so Alt with a
// letter always reaches one command. A caption's own mark stays while no earlier sibling holds its
// letter; every other caption gets the first free letter that begins one of its words, else the
// first free letter within it; one with no free letter left takes a letter from an earlier sibling
// that can move to another of its own, so every caption has a letter whenever the letters allow it
// (one that cannot have any is left without a mark). Letters are
// compared as Qt compares mnemonics: the upper case of the letter, so "i" and "ı" are one letter
// ("I") and "İ" another; "İ" never carries a mark, since it needs Shift on a Turkish keyboard. Hidden and disabled siblings count, so a letter does not move when an
// entry is shown or enabled later.

#include <QChar>
#include <QSet>
#include <QString>
#include <QStringList>

class QMenu;
class QMenuBar;
class QTabWidget;
class QWidget;

namespace ui {

// The caption as shown, without its mark ("&&" is one "&").
QString plainCaption(const QString& caption);
// The key of the caption's marked letter as Qt reads it (0 when the caption has no mark).
int altKey(const QString& caption);

// The captions with unique letters (see above); `taken` holds keys that none may get (letters
// already used around the siblings).
QStringList withAltLetters(const QStringList& captions, const QSet<int>& taken = {});

// The menus of the bar and, in each menu and sub-menu, its entries.
void assignAltLetters(QMenuBar& bar);
void assignAltLetters(QMenu& menu);
// The tabs; letters of the other marked buttons, labels, group boxes and tabs of the tab widget's
// window are avoided where the tabs can do without them.
void assignAltLetters(QTabWidget& tabs);

// Alt with a letter that no command took (no mark, no shortcut of the window) does nothing: on the
// application it keeps such a key press from typing its letter into the text field that has the
// focus. Alt with Ctrl passes (AltGr arrives so on some systems and types '@' and the like).
// Installed once by the program's composition; installing again does nothing.
void installUnusedAltLetterGuard();

} // namespace ui
