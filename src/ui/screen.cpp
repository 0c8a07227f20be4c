#include "ui/screen.h"

#include <QMainWindow>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextEdit>
#include <algorithm>
#include <exception>

#include "ui/alt_letters.h"
#include "ui/errors.h"
#include "ui/layout_store.h"
#include "ui/pending_value.h"

namespace ui {

namespace {

constexpr platform::Slot<QString> kProgramCaption{"program_caption"};

bool isEnter(const QKeyEvent* e)
{
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

} // namespace

void setProgramCaption(const QString& caption)
{
    platform::appState().setValue(kProgramCaption, caption);
}

QString programCaption()
{
    return platform::appState().value(kProgramCaption);
}

namespace {

// Narrower margins than this around a screen would only show slivers of the main window behind it
// (cut letters of its side panel).
constexpr int kSliver = 40;

// The program's main window: the first visible top-level main window besides the screen itself.
QMainWindow* visibleMainWindow(const QWidget& besides)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &besides && top->isVisible())
            if (auto* main = qobject_cast<QMainWindow*>(top))
                return main;
    return nullptr;
}

const char* const kKeptWholeProperty = "kvKeptWhole";

// The frame moved sideways, within `area`, off each control of the main window marked to be kept
// whole that it would cover in part (the clock, whose hours a screen over it would cut off, leaving
// minutes and seconds that read as a time); a frame that cannot leave it whole stays where it is.
QRect clearOfKeptWhole(QRect frame, const QMainWindow& main, const QRect& area)
{
    constexpr int gap = 4;
    for (const QWidget* w : main.findChildren<QWidget*>()) {
        if (!w->property(kKeptWholeProperty).toBool() || !w->isVisible())
            continue;
        const QRect kept(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!frame.intersects(kept) || frame.contains(kept))
            continue;
        QRect left = frame;
        left.moveRight(kept.left() - gap);
        QRect right = frame;
        right.moveLeft(kept.right() + gap);
        // The nearer side that the main window has room for.
        const bool leftFits = left.left() >= area.left();
        const bool rightFits = right.right() <= area.right();
        const int toLeft = frame.left() - left.left();
        const int toRight = right.left() - frame.left();
        if (leftFits && (!rightFits || toLeft <= toRight))
            frame = left;
        else if (rightFits)
            frame = right;
    }
    return frame;
}

} // namespace

void keepWholeUnderScreens(QWidget& control)
{
    control.setProperty(kKeptWholeProperty, true);
}

Screen::Screen(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(programCaption());
    qApp->installEventFilter(this);
}

Screen::~Screen()
{
    qApp->removeEventFilter(this);
}

QString Screen::defaultCloseQuestion()
{
    return QStringLiteral("Değişiklikleri Kaydetmek İster Misiniz?");
}

QAction* Screen::bindKey(const QKeySequence& key, std::function<void()> action, Commit commit)
{
    auto* a = new QAction(this);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [fn = std::move(action), commit] {
        if (commit == Commit::First && !commitPendingValues())
            return;
        try {
            fn();
        } catch (const std::exception& e) {
            reportError(e);
        }
    });
    addAction(a);
    return a;
}

void Screen::addEditedSource(EditedSource source)
{
    sources_.push_back(std::move(source));
}

bool Screen::confirmClose()
{
    if (!commitPendingValues())
        return false;
    for (EditedSource& source : sources_) {
        if (!source.pending || !source.pending())
            continue;
        if (source.nothingToKeep && source.nothingToKeep()) {
            source.cancel();
            continue;
        }
        const QString text = source.question.isEmpty() ? defaultCloseQuestion() : source.question;
        const Answer answer = messages().question(QStringLiteral("Soru"), text, closeButtons_);
        if (answer == Answer::Cancel)
            return false;
        if (answer == Answer::No) {
            source.cancel();
            continue;
        }
        try {
            source.post();
        } catch (const std::exception& e) {
            reportError(e);
            return false;
        }
        if (source.pending())
            return false;
    }
    return true;
}

void Screen::done(int result)
{
    if (closing_)
        return;
    closing_ = true;
    bool mayClose = false;
    try {
        mayClose = confirmClose();
    } catch (...) {
        closing_ = false;
        throw;
    }
    closing_ = false;
    if (mayClose)
        QDialog::done(result);
}

LayoutStore& Screen::layoutStore()
{
    if (!layout_ || layout_->formName() != objectName())
        layout_ = std::make_unique<LayoutStore>(objectName());
    return *layout_;
}

void Screen::addLayoutPart(std::function<void(LayoutStore&)> restore, std::function<void(LayoutStore&)> save)
{
    layoutParts_.push_back({std::move(restore), std::move(save)});
}

void Screen::restoreLayout()
{
    if (layoutParts_.empty())
        return;
    LayoutStore& store = layoutStore();
    for (LayoutPart& part : layoutParts_)
        if (part.restore)
            part.restore(store);
}

void Screen::saveLayout()
{
    LayoutStore& store = layoutStore();
    for (LayoutPart& part : layoutParts_)
        if (part.save)
            part.save(store);
    store.sync();
}

void Screen::resizeWithinScreen(QSize wanted)
{
    const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(std::min(wanted.width(), room.width()), std::min(wanted.height(), room.height()));
    fitToMainWindow();
}

void Screen::fitToMainWindow()
{
    QMainWindow* main = visibleMainWindow(*this);
    if (!main)
        return;
    if (windowState() & Qt::WindowMaximized) {
        // Also where no window manager carries out the maximised state.
        if (QScreen* screen = main->screen())
            setGeometry(screen->availableGeometry());
        return;
    }
    const QRect area = main->frameGeometry();
    const QSize own = frameGeometry().size().expandedTo(size());
    if (own.width() + 2 * kSliver < area.width() && own.height() + 2 * kSliver < area.height()) {
        // A dialog with the main window clearly around it: centred over the window it belongs to
        // (its parent's, else the main window), not where the window system or an estimate of the
        // frames puts it, which may leave the main window's menu bar cut above it. A position its
        // opener chose is kept, and so is the one of a screen shown again.
        if (!testAttribute(Qt::WA_Moved)) {
            const QWidget* over = parentWidget() ? parentWidget()->window() : main;
            QRect frame = frameGeometry();
            frame.moveCenter(over->frameGeometry().center());
            move(clearOfKeptWhole(frame, *main, area).topLeft());
        }
        return;
    }
    // The main window's size; a screen that cannot take it (a fixed size) stays centred over it.
    const QSize wanted = main->size().expandedTo(minimumSizeHint()).boundedTo(maximumSize());
    resize(wanted);
    const QSize decoration = area.size() - main->size();
    QRect frame(QPoint(), wanted + decoration);
    frame.moveCenter(area.center());
    move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

void Screen::showEvent(QShowEvent* event)
{
    if (shownName_ && !shownGuard_)
        shownGuard_.emplace(*shownName_);
    if (shownContextGuards_.empty())
        for (bool* field : shownContext_)
            shownContextGuards_.push_back(std::make_unique<platform::ScopedValue<bool>>(*field, true));
    if (!layoutRestored_) {
        layoutRestored_ = true;
        restoreLayout();
        // Built whole by now: no two of its controls answer the same Alt letter.
        settleAltLetters(*this);
    }
    // After the stored layout, which may hold the screen's size.
    if (!event->spontaneous())
        fitToMainWindow();
    QDialog::showEvent(event);
}

void Screen::hideEvent(QHideEvent* event)
{
    shownGuard_.reset();
    while (!shownContextGuards_.empty())
        shownContextGuards_.pop_back();
    QDialog::hideEvent(event);
}

bool Screen::keepsEnter(QWidget* widget) const
{
    for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        if (w->property("kvKeepsEnter").toBool())
            return true;
        if (qobject_cast<QAbstractItemView*>(w))
            return true;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w); memo && !memo->isReadOnly())
            return true;
        if (auto* memo = qobject_cast<QTextEdit*>(w); memo && !memo->isReadOnly())
            return true;
        if (qobject_cast<QPushButton*>(w))
            return true;
    }
    return false;
}

bool Screen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // A click on something that does not take the focus (a tool button, a navigator button)
        // leaves the focused control without a focus change: its typed value is written first,
        // and a refused one stops the click.
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* focused = QApplication::focusWidget();
        if (widget->window() == this && focused && focused != widget && !focused->isAncestorOf(widget)
            && !(widget->focusPolicy() & Qt::ClickFocus) && !commitPendingValues())
            return true;
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (widget->window() == this && isEnter(key) && !keepsEnter(widget)) {
            // Only the control the key is delivered to moves on: an Enter a control kept and then
            // passed on to its parents (a line edit's, after its returnPressed) ends there.
            QWidget* focused = QApplication::focusWidget();
            if (!focused || widget == focused) {
                QPushButton* chosen = nullptr;
                if (enterRunsDefault_)
                    for (QPushButton* b : findChildren<QPushButton*>())
                        if (b->isDefault() && b->isVisible() && b->isEnabled())
                            chosen = b;
                if (chosen)
                    chosen->click();
                else
                    focusNextChild();
            }
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() && !keysTakenFromFields_.empty()) {
        // Left unaccepted, the key goes to the screen's command rather than to the field.
        auto* widget = static_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        if (widget->window() == this
            && std::find(keysTakenFromFields_.begin(), keysTakenFromFields_.end(), pressed)
                != keysTakenFromFields_.end())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ui
