/*
 * Holds the behaviour document screens share: the titled body, guarded key commands, two slide
 * bands and the navigator. A band's button and its arrow keys go through the toggle methods to
 * showHeaderPanels or showFooterPanels, which record the open side, move the band and then call
 * the screen's hook. Those methods use the band pointer directly, so the screen creates its bands
 * before anything shows, toggles or focuses a panel.
 */
#include "documents/forms/document_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "documents/forms/document_bands.h"
#include "ui/heading.h"
#include "ui/messages.h"
#include "ui/navigator.h"
#include "ui/slide_band.h"

namespace documents {

namespace {

// A band's button and the arrows held with `modifier` run `toggle`.
void toggledBy(ui::Screen& screen, ui::SlideBand* band, Qt::KeyboardModifier modifier,
               const std::function<void()>& toggle)
{
    QObject::connect(band->button(), &QToolButton::clicked, &screen, toggle);
    // Both arrows run the same toggle, so pressing Ctrl+Right twice opens the other panel and then
    // returns to the first.
    for (Qt::Key arrow : {Qt::Key_Left, Qt::Key_Right}) {
        screen.bindKey(QKeySequence(modifier | arrow), toggle, ui::Screen::Commit::No);
        // Also from a text field of the header, where the arrow would move the caret by a word.
        screen.takeKeyFromTextFields(QKeySequence(modifier | arrow));
    }
}

} // namespace

DocumentScreen::DocumentScreen(QWidget* parent) : ui::Screen(parent)
{
}

QPushButton* DocumentScreen::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

QVBoxLayout* DocumentScreen::newBody(const QString& title, int spacing)
{
    // Constructed on the screen, the layout becomes the screen's own, and a widget holds only one,
    // so this is called once per screen.
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(6, 4, 6, 4);
    body->setSpacing(spacing);
    title_ = ui::newHeading(title, QStringLiteral("Label_baslik"), {.scale = 1.3});
    body->addWidget(title_);
    return body;
}

void DocumentScreen::askOnClose(const QString& question, std::initializer_list<ui::EditedSource> sources)
{
    // Taken by value because the elements of an initializer_list are const, while the question has
    // to be replaced before the move.
    for (ui::EditedSource source : sources) {
        source.question = question;
        addEditedSource(std::move(source));
    }
}

void DocumentScreen::bindWhenEnabled(const QKeySequence& key, const char* buttonName, std::function<void()> command)
{
    // The button is looked up at each key press, so it may be created after the binding. Only the
    // pointer buttonName is kept, so it must outlive the binding, as a string literal does.
    bindKey(key, [this, buttonName, command = std::move(command)] {
        if (QPushButton* b = button(QLatin1String(buttonName)); b && b->isEnabled())
            command();
    });
}

void DocumentScreen::bindArrows(Qt::KeyboardModifier modifier, std::function<void()> left, std::function<void()> right,
                                Commit commit)
{
    bindKey(QKeySequence(modifier | Qt::Key_Left), std::move(left), commit);
    bindKey(QKeySequence(modifier | Qt::Key_Right), std::move(right), commit);
}

ui::SlideBand* DocumentScreen::newHeaderBand(QFrame* general, QFrame* special)
{
    // The qualifier is needed: unqualified, the name would find this member function instead of
    // the free one.
    headerBand_ = documents::newHeaderBand(general, special);
    toggledBy(*this, headerBand_, Qt::ControlModifier, [this] { toggleHeaderPanels(); });
    return headerBand_;
}

ui::SlideBand* DocumentScreen::newFooterBand(QFrame* totals, QFrame* notes)
{
    footerBand_ = documents::newFooterBand(totals, notes);
    toggledBy(*this, footerBand_, Qt::AltModifier, [this] { toggleFooterPanels(); });
    return footerBand_;
}

void DocumentScreen::showHeaderPanels(bool general)
{
    // Recorded before the hook runs, so an override that asks headerShowsGeneral gets the new
    // side.
    headerGeneral_ = general;
    headerBand_->showLeft(general);
    headerPanelsShown();
}

void DocumentScreen::showFooterPanels(bool totals)
{
    footerTotals_ = totals;
    footerBand_->showLeft(totals);
    footerPanelsShown();
}

void DocumentScreen::focusOnHeader(bool special, const QString& field)
{
    // The two flags have opposite senses, so equal values mean the wrong side is open. With
    // special true and headerGeneral_ true the general panel shows and is toggled away; with
    // special false and headerGeneral_ true nothing moves.
    if (headerGeneral_ == special)
        toggleHeaderPanels();
    // A field missing from the table gives null; the panel is still switched, and the focus stays
    // where it was.
    if (QWidget* w = control(field))
        w->setFocus();
}

void DocumentScreen::refuseAt(bool special, const QString& field, const QString& text)
{
    // The field is brought into view and focused first, so the user sees it behind the warning.
    focusOnHeader(special, field);
    ui::messages().warning(QStringLiteral("Uyarı"), text);
}

void DocumentScreen::toggleHeaderPanels()
{
    showHeaderPanels(!headerGeneral_);
}

void DocumentScreen::toggleFooterPanels()
{
    showFooterPanels(!footerTotals_);
}

void DocumentScreen::addNavigator(QVBoxLayout* body, ui::Navigator* navigator)
{
    navigator_ = navigator;
    navigator_->bindKeys(this);
    body->addWidget(navigator_);
}

} // namespace documents
