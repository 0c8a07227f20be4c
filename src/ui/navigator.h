#pragma once

// The record navigator: first, prior, insert, post, cancel, edit, delete, next, last on one data
// source. Buttons can be hidden and given captions and hints; prior and next repeat while held
// (after 500 ms, every 100 ms). bindKeys() puts F4 insert, F2 post, F3 cancel and Ctrl+F3 delete on
// the screen (they work while the navigator is hidden too). Buttons and keys follow the state of the
// source: moves need rows before or after, post and cancel an edit, insert, edit and delete a
// source that can be changed.
//
// Before a post or a move the typed values not yet in their fields are written
// (commitPendingValues). The navigator drives a Target; setDataSource() (ui/db_navigation.h) makes one of a
// db::DataSource. An exception from an operation is reported by ui::reportError (a silent abort
// shows nothing) and leaves the source as the operation left it.

#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QToolButton;

namespace ui {

class Navigator : public QWidget {
    Q_OBJECT
public:
    enum class Button { First, Prior, Insert, Post, Cancel, Edit, Delete, Next, Last };
    static constexpr int kButtonCount = 9;

    struct State {
        bool active = false;    // the source is open
        bool bof = true;        // on the first row (or none)
        bool eof = true;        // on the last row (or none)
        bool editing = false;   // in edit or insert state
        bool canModify = false; // rows may be added, changed and deleted
        bool empty = true;
    };
    struct Target {
        std::function<State()> state;
        std::function<void(Button)> run;
    };

    explicit Navigator(QWidget* parent = nullptr);

    void setTarget(Target target);
    // Shows the given buttons only, in the fixed order.
    void setVisibleButtons(std::initializer_list<Button> buttons);
    void setButtonVisible(Button b, bool visible);
    bool isButtonVisible(Button b) const;
    void setCaption(Button b, const QString& text);
    void setHint(Button b, const QString& text);
    // A button (and its key) that is not allowed stays disabled whatever the state.
    void setAllowed(Button b, bool allowed);

    // F4, F2, F3 and Ctrl+F3 on the host window (default: the navigator's window).
    void bindKeys(QWidget* host = nullptr);

    QToolButton* button(Button b) const { return buttons_[index(b)]; }
    QAction* action(Button b) const { return actions_[index(b)]; }

    // Runs a button's operation as a click does (nothing when the button is disabled).
    void trigger(Button b);

public slots:
    // Re-reads the target's state into the buttons' enabled state.
    void updateState();

signals:
    // After a button's operation ran (also when it failed).
    void triggered(ui::Navigator::Button button);

private:
    static int index(Button b) { return static_cast<int>(b); }

    std::array<QToolButton*, kButtonCount> buttons_{};
    std::array<QAction*, kButtonCount> actions_{};
    std::array<bool, kButtonCount> allowed_{};
    Target target_;
};

} // namespace ui
