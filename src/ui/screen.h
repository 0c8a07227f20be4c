#pragma once

// The base of every modal screen. Its opener creates it, shows it with exec() and deletes it.
//   - Enter moves to the next control; a memo keeps it (a line break), a grid handles it itself
//     (next column), a push button is clicked. A widget with the property "kvKeepsEnter" set to
//     true keeps it too. A dialog may have Enter run its default button instead
//     (setEnterRunsDefaultButton).
//   - Esc closes; every way of closing (Esc, the title bar, reject(), accept(), done()) goes through
//     the close protocol: typed values not yet in their fields are written (a refused one keeps the
//     screen open), then every edited source
//     still in edit or insert state is asked about in the order it was added:
//     "Değişiklikleri Kaydetmek İster Misiniz?" titled "Soru" with Yes, No and Cancel (or Yes and
//     No only). Yes posts (a refused post keeps the screen open), No cancels, Cancel keeps the
//     screen open. A source whose pending edit holds nothing worth keeping (nothingToKeep) is
//     cancelled without the question.
//   - Function keys are bound with bindKey (ui/keys.h names the shared ones).
//   - A click on a control that takes no focus (a tool button) first writes the typed values not
//     yet in their fields, as leaving the focused control would; a refused value stops the click.
//   - The title is the program caption (setProgramCaption), as the main form has it.
//   - The screen's name in the registry of shown screens (setShownName, ui/shown_screens.h), and
//     the rule-context fields the screen fills (whileShown), are set while the screen is shown and
//     withdrawn when it hides or goes away, also when an exception passes.
//   - Stored layouts: parts (grids, named values) are restored when the screen is shown and
//     written only by saveLayout().
//   - Size: a screen that would leave only slivers of the main window around itself (less than
//     40 px a side, as at 1024 x 768) covers the main window when shown; a larger main window keeps
//     it at its own size, centred. A screen shown maximised takes the screen's working area also
//     without a window manager.

#include <QDialog>
#include <QKeySequence>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/app_state.h"
#include "platform/scoped_value.h"
#include "ui/messages.h"
#include "ui/shown_screens.h"

class QAction;

namespace ui {

class LayoutStore;

// The caption every screen takes as its title (the main form's caption).
void setProgramCaption(const QString& caption);
QString programCaption();

// Marks a control of the main window that a screen centred over it must not cover in part (the
// main form's clock): the screen moves sideways off it where the main window has room.
void keepWholeUnderScreens(QWidget& control);

// What the close protocol needs of an edited source.
struct EditedSource {
    std::function<bool()> pending; // in edit or insert state
    std::function<void()> post;    // throws when refused
    std::function<void()> cancel;
    QString question; // empty: "Değişiklikleri Kaydetmek İster Misiniz?"
    // True when the pending edit holds nothing worth keeping: it is cancelled without the question.
    std::function<bool()> nothingToKeep;
};

class Screen : public QDialog {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);
    ~Screen() override;

    // Binds a key to an action of this screen (active while the screen is the active window).
    // Unless told otherwise the typed values not yet in their fields are written first
    // (commitPendingValues); the action does not run when one is refused.
    enum class Commit { First, No };
    QAction* bindKey(const QKeySequence& key, std::function<void()> action, Commit commit = Commit::First);
    // A key of the screen that the text fields would otherwise keep for themselves (Ctrl+Right
    // moves a caret by a word): while one of them has the focus, the screen's command takes it.
    void takeKeyFromTextFields(const QKeySequence& key) { keysTakenFromFields_.push_back(key); }
    // Enter on a field runs the screen's default button (a dialog's "TAMAM") instead of moving to
    // the next control; controls that keep Enter (memos, grids, buttons) still keep it.
    void setEnterRunsDefaultButton(bool runs) { enterRunsDefault_ = runs; }

    void addEditedSource(EditedSource source);
    // YesNoCancel (the default) or YesNo.
    void setCloseButtons(Buttons buttons) { closeButtons_ = buttons; }
    // Runs the close protocol without closing; true when the screen may close.
    bool confirmClose();

    // The name the screen is registered by while it is shown (ui::isShown asks for it).
    void setShownName(ScreenName name) { shownName_ = name; }
    // A field of a rule context this screen fills: set while the screen is shown, given back its
    // previous value when it hides or goes away (a rule then knows the work comes from here).
    void whileShown(bool& contextField) { shownContext_.push_back(&contextField); }

    // Layout storage of this screen (group = objectName(), set it before the screen is shown).
    LayoutStore& layoutStore();
    void addLayoutPart(std::function<void(LayoutStore&)> restore, std::function<void(LayoutStore&)> save);
    void restoreLayout();
    void saveLayout();

    static QString defaultCloseQuestion();

    void done(int result) override;

protected:
    // Covers the main window where the screen would leave only slivers of it around itself (done
    // when the screen is shown; a screen that sets its own size later calls it again).
    void fitToMainWindow();
    // Resizes the screen to `wanted`, no larger than the room its screen offers, then fits it as
    // above: for screens whose panels, shown while they are prepared, widen them past their size.
    void resizeWithinScreen(QSize wanted);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool keepsEnter(QWidget* widget) const;
    std::vector<QKeySequence> keysTakenFromFields_;
    bool enterRunsDefault_ = false;

    std::vector<EditedSource> sources_;
    Buttons closeButtons_ = Buttons::YesNoCancel;
    std::optional<ScreenName> shownName_;
    std::optional<ShownScreen> shownGuard_;
    std::vector<bool*> shownContext_;
    std::vector<std::unique_ptr<platform::ScopedValue<bool>>> shownContextGuards_;
    std::unique_ptr<LayoutStore> layout_;
    struct LayoutPart {
        std::function<void(LayoutStore&)> restore;
        std::function<void(LayoutStore&)> save;
    };
    std::vector<LayoutPart> layoutParts_;
    bool layoutRestored_ = false;
    bool closing_ = false;
};

} // namespace ui
