#pragma once

// The Alt letters (the "&" marks of captions) of sibling commands: the menus of a menu bar, the
// entries of one menu, the tabs of one tab widget. No two siblings share a letter, so Alt with a
// letter always reaches one command. A caption's own mark stays while no earlier sibling holds its
// letter; every other caption gets the first free letter that begins one of its words, else the
// first free letter within it; one with no free letter left takes a letter from an earlier sibling
// that can move to another of its own, so every caption has a letter whenever the letters allow it
// (one that cannot have any is left without a mark). Letters are
// compared as Qt compares mnemonics, the upper case of the letter ("i" and "ı" are one letter, "I"),
// and a Turkish letter as its Latin base, which is all a US keyboard has ("Ş" is S, "Ö" is O, "İ"
// is I); "İ" carries a mark only where the "i" key reaches it (below), since Qt reads it as
// Alt+Shift+i. Hidden and disabled siblings count, so a letter does not move when an entry
// is shown or enabled later.

#include <QChar>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class QMenu;
class QObject;
class QMenuBar;
class QTabWidget;
class QWidget;

namespace ui {

// The caption as shown, without its mark ("&&" is one "&").
QString plainCaption(const QString& caption);
// The key of the caption's marked letter as Qt reads it (0 when the caption has no mark).
int altKey(const QString& caption);

// Whether "İ" may carry a mark: never (the default: Qt reads it as Alt+Shift+i), or as the key "I",
// for siblings that also answer Alt with the "i" key alone (the menus of a menu bar).
enum class DottedCapitalI { NeverMarked, ReachedByTheIKey };

// The captions with unique letters (see above); `taken` holds keys that none may get (letters
// already used around the siblings).
QStringList withAltLetters(const QStringList& captions, const QSet<int>& taken = {},
                           DottedCapitalI dotted = DottedCapitalI::NeverMarked);

// The menus of the bar and, in each menu and sub-menu, its entries. A menu of the bar may keep a
// mark on "İ" ("&İşyeri"): Alt with the "i" key opens it (as Alt+Shift+i does), so no other menu
// of the bar takes "I".
void assignAltLetters(QMenuBar& bar);
void assignAltLetters(QMenu& menu);
// The tabs; letters of the other marked buttons, labels, group boxes and tabs of the tab widget's
// window, and the keys of `alsoAvoid`, are avoided where the tabs can do without them.
void assignAltLetters(QTabWidget& tabs, const QSet<int>& alsoAvoid = {});
// The keys of the menus of a window's menu bars (the main form's "Fatura" gives F): a screen over
// it avoids them where it can, so that a letter means one thing across the program.
QSet<int> menuBarKeys(const QWidget* window);

// One letter, one control, on a whole window: the controls that answer an Alt letter through
// their caption (buttons, labels with a buddy, group boxes, the tabs of each tab widget, the
// menus of the window's menu bars) and the window's own Alt shortcuts (actions with Alt and one
// key). A control whose letter an earlier one already holds (the window's shortcuts first, then
// the menus of its menu bars, then the others in the order they were made) takes a free letter of
// its caption, or none when none is free. Controls on different pages of one tab widget or
// stack never show together and may share a letter. Hidden and disabled controls count.
void settleAltLetters(QWidget& window);
// The controls of the window that share a letter as above, each pair as "first / second" (the
// captions without their marks, an Alt shortcut as its key text).
QStringList altLetterClashes(QWidget& window);

// A letter a window shows now: the marked letter of a visible, enabled control's caption and the
// object its Alt key reaches (the control; for a tab its tab bar; for a menu of the bar marked on
// "İ" the bar's shortcut of the "i" key).
struct ShownAltLetter {
    QString caption; // without its mark
    QChar letter;
    QObject* receiver = nullptr;
};
std::vector<ShownAltLetter> shownAltLetters(QWidget& window);

// The keys of Alt letters on the application, installed once by the program's composition
// (installing again does nothing):
//   - Alt with a Latin letter that no shortcut took reaches the control shown marked on a Turkish
//     letter of that base ("&Şimdi Yedekle" answers Alt+S as well as Alt+Ş), the only key a US
//     keyboard has for it. Letters compare so: no two controls shown together share S and Ş. In an
//     open menu the letter alone does the same ("&Çalışılan İşyeri" answers c as well as ç).
//   - Alt with a letter that no command took (no mark, no shortcut of the window) does nothing: it
//     never types its letter into the text field that has the focus. Alt with Ctrl passes (AltGr
//     arrives so on some systems and types '@' and the like).
void installUnusedAltLetterGuard();

} // namespace ui
