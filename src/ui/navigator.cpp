/*
 * Builds one QAction and one tool button per operation and routes clicks and shortcut keys alike
 * through trigger(). That method refreshes the state, commits typed values, runs the target's
 * operation, refreshes again and emits triggered(). Nothing here watches the source, so whoever
 * changes it from outside must call updateState(). Enabling combines the allowed_ flag with
 * enabledIn(); visibility is separate, so the action of a hidden button can still run.
 */
#include "ui/navigator.h"

#include <QAction>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <exception>

#include "ui/errors.h"
#include "ui/keys.h"
#include "ui/pending_value.h"

namespace ui {

namespace {

struct Defaults {
    const char* caption;
    const char* hint;
    QStyle::StandardPixmap icon; // SP_CustomBase: none
};

// Indexed by the numeric value of Button, so the rows must stay in the order of the enum. An empty
// caption goes with a standard icon, and SP_CustomBase marks a button that shows its text.
const Defaults kDefaults[Navigator::kButtonCount] = {
    {"", "İlk Kayıt", QStyle::SP_MediaSkipBackward},
    {"", "Önceki Kayıt", QStyle::SP_MediaSeekBackward},
    {"Yeni Kayıt (F4)", "Yeni Kayıt Ekle (F4)", QStyle::SP_CustomBase},
    {"Kaydet (F2)", "Değişikliği Kaydet (F2)", QStyle::SP_CustomBase},
    {"İptal Et", "Son Yapılan İşlemi İptal Et (F3)", QStyle::SP_CustomBase},
    {"Düzenle", "Kaydı Düzenle", QStyle::SP_CustomBase},
    {"Kaydı Sil", "Görüntülenen Kaydı Sil (Ctrl+F3)", QStyle::SP_CustomBase},
    {"", "Sonraki Kayıt", QStyle::SP_MediaSeekForward},
    {"", "Son Kayıt", QStyle::SP_MediaSkipForward},
};

// Decides from the state alone; allowed_ is applied in updateState(). An open, empty source that
// can be changed, with bof and eof true and no edit under way, enables only Insert: there is no
// row to move to, edit or delete. Insert and Delete stay enabled during an edit, while Edit does
// not.
bool enabledIn(Navigator::Button b, const Navigator::State& s)
{
    using B = Navigator::Button;
    if (!s.active)
        return false;
    switch (b) {
    case B::First:
    case B::Prior: return !s.bof;
    case B::Next:
    case B::Last: return !s.eof;
    case B::Insert: return s.canModify;
    case B::Edit: return s.canModify && !s.editing && !s.empty;
    case B::Post:
    case B::Cancel: return s.editing;
    case B::Delete: return s.canModify && !s.empty;
    }
    return false;
}

} // namespace

Navigator::Navigator(QWidget* parent) : QWidget(parent)
{
    // Must come before the updateState() at the end, since the array starts out all false and
    // would disable every button.
    allowed_.fill(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int i = 0; i < kButtonCount; ++i) {
        const Button b = static_cast<Button>(i);
        auto* a = new QAction(this);
        a->setText(QString::fromUtf8(kDefaults[i].caption));
        a->setToolTip(QString::fromUtf8(kDefaults[i].hint));
        if (kDefaults[i].icon != QStyle::SP_CustomBase)
            a->setIcon(style()->standardIcon(kDefaults[i].icon));
        // The action is the single entry point: the tool button and any shortcut both fire it, so
        // the checks in trigger() cover both.
        connect(a, &QAction::triggered, this, [this, b] { trigger(b); });
        actions_[static_cast<size_t>(i)] = a;

        auto* button = new QToolButton(this);
        button->setDefaultAction(a);
        // Reads the icon from the action, so the icon has to be set before this point.
        button->setToolButtonStyle(a->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        // A click leaves the focus in the field being edited, whose typed value may therefore
        // still be pending; trigger() commits it.
        button->setFocusPolicy(Qt::NoFocus);
        if (b == Button::Prior || b == Button::Next) {
            button->setAutoRepeat(true);
            button->setAutoRepeatDelay(500);
            button->setAutoRepeatInterval(100);
        }
        buttons_[static_cast<size_t>(i)] = button;
        layout->addWidget(button);
    }
    // Edit starts hidden; a screen that wants it calls setVisibleButtons() or setButtonVisible().
    button(Button::Edit)->setVisible(false);
    updateState();
}

void Navigator::setTarget(Target target)
{
    target_ = std::move(target);
    updateState();
}

void Navigator::setVisibleButtons(std::initializer_list<Button> visible)
{
    for (int i = 0; i < kButtonCount; ++i)
        buttons_[static_cast<size_t>(i)]->setVisible(false);
    for (Button b : visible)
        button(b)->setVisible(true);
}

void Navigator::setButtonVisible(Button b, bool visible)
{
    button(b)->setVisible(visible);
}

bool Navigator::isButtonVisible(Button b) const
{
    // Asks for the button's own hidden flag, not isVisible(), which would be false for every
    // button until the window is on the screen.
    return !button(b)->isHidden();
}

void Navigator::setCaption(Button b, const QString& text)
{
    action(b)->setText(text);
    // An empty text switches to icon only, so it suits just the buttons that have an icon.
    button(b)->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
}

void Navigator::setHint(Button b, const QString& text)
{
    action(b)->setToolTip(text);
}

void Navigator::setAllowed(Button b, bool allowed)
{
    allowed_[static_cast<size_t>(index(b))] = allowed;
    updateState();
}

void Navigator::bindKeys(QWidget* host)
{
    if (!host)
        host = window();
    // The host must already be the right one: with a null argument window() is resolved now, and a
    // navigator not yet placed in its screen is its own window.
    const std::pair<Button, QKeyCombination> keyed[] = {
        {Button::Insert, keys::kAdd},
        {Button::Post, keys::kSave},
        {Button::Cancel, keys::kCancel},
        {Button::Delete, keys::kDelete},
    };
    for (const auto& [b, key] : keyed) {
        QAction* a = action(b);
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the host as well ties the shortcut to a widget that stays shown
        // when the navigator or its button is hidden.
        host->addAction(a);
    }
}

void Navigator::trigger(Button b)
{
    // The source may have changed since the last refresh, so the enabled check below must not rely
    // on an old state.
    updateState();
    if (!action(b)->isEnabled() || !target_.run)
        return;
    // Typed values reach their fields before a post or a move; cancel and delete drop them.
    if (b != Button::Cancel && b != Button::Delete && !commitPendingValues())
        return;
    try {
        target_.run(b);
    } catch (const std::exception& e) {
        // A failed operation still goes on to the refresh and the signal, so listeners of
        // triggered() can't take it as proof of success. A refused commit above returns before
        // both.
        reportError(e);
    }
    updateState();
    emit triggered(b);
}

void Navigator::updateState()
{
    // Without a state function the default State is inactive, which disables all the buttons.
    const State s = target_.state ? target_.state() : State{};
    for (int i = 0; i < kButtonCount; ++i)
        actions_[static_cast<size_t>(i)]->setEnabled(allowed_[static_cast<size_t>(i)]
                                                     && enabledIn(static_cast<Button>(i), s));
}

} // namespace ui
