/*
 * Turns what the user does on the canvas and in the property panels into writes to the object
 * rows, and brings the stored rows back onto the canvas. Canvas signals carry an object number;
 * the handlers find its row with locateObject, then read the current row of fd_nesne to choose a
 * panel or rebuild the look. That current row is shared state, so it has to be located before
 * panelOfCurrentRow or lookOfRow is called. The selected number is set when a panel is opened for
 * an object, and it is what a delete request acts on.
 */
#include "designs/forms/design_editing.h"

#include <algorithm>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "designs/design_objects.h"
#include "designs/design_state.h"
#include "designs/forms/design_canvas.h"
#include "designs/forms/design_panels.h"
#include "ui/errors.h"

namespace designs {

DesignEditing::DesignEditing(core::TData& data, DesignCanvas& canvas, QWidget& host, Panels panels, QString lineTable)
    : QObject(&host), data_(data), canvas_(canvas), host_(host), panels_(panels), lineTable_(std::move(lineTable))
{
    // Written with this-> because the constructor parameter of the same name hides the method.
    for (ObjectPanel* panel : this->panels()) {
        connect(panel, &ObjectPanel::objectChanged, this, [this](qint64 n) { reflect(n); });
        connect(panel, &ObjectPanel::titleChosen, this, [this](qint64 n, const QString& title) {
            // The control is looked up at the moment of the signal, so an object no longer on the
            // canvas is skipped. showText raises the loading flag, so the new title does not come
            // back as typed text.
            if (DesignObjectEdit* o = canvas_.object(n))
                o->showText(title);
        });
        connect(panel, &ObjectPanel::alignmentChosen, this, [this](qint64 n, int code) {
            if (DesignObjectEdit* o = canvas_.object(n))
                o->setAlignmentCode(code);
        });
        connect(panel, &ObjectPanel::deleteRequested, this, [this] { ui::runReported([this] { deleteSelected(); }); });
        connect(panel, &ObjectPanel::closeRequested, this,
                [this, panel] { ui::runReported([&] { closePanel(panel); }); });
    }
    // On a left-button release the control emits moved before released, so the new position is
    // stored before a panel is opened on the row.
    connect(&canvas_, &DesignCanvas::objectMoved, this,
            [this](qint64 n, int left, int top) { ui::runReported([&] { storeMove(n, left, top); }); });
    connect(&canvas_, &DesignCanvas::objectReleased, this,
            [this](qint64 n, Qt::MouseButton b) { ui::runReported([&] { released(n, b); }); });
    connect(&canvas_, &DesignCanvas::objectTyped, this,
            [this](qint64 n, const QString& text) { ui::runReported([&] { storeObjectText(data_, n, text); }); });
}

std::vector<ObjectPanel*> DesignEditing::panels() const
{
    std::vector<ObjectPanel*> all;
    // A designer may leave a panel out by passing null; loops over this list need no null check.
    for (ObjectPanel* p : {panels_.header, panels_.line, panels_.text})
        if (p)
            all.push_back(p);
    return all;
}

void DesignEditing::clearObjects()
{
    canvas_.clearObjects();
    selected_ = 0;
}

void DesignEditing::showObjects()
{
    clearObjects();
    db::Table& objects = data_.fd_nesne();
    if (!objects.isActive() || data_.f_dzyn().isEmpty())
        return;
    // Settles the row's state before the loop moves the cursor off it.
    objects.checkBrowseMode();
    for (objects.first(); !objects.eof(); objects.next())
        canvas_.addObject(lookOfRow(objects));
}

qint64 DesignEditing::addObject(const QString& band, const QString& type)
{
    db::Table& designs = data_.f_dzyn();
    if (designs.isEditing())
        designs.post();
    const qint64 number = addDesignObject(data_, band, type, newObjects_);
    // The number is returned even when the canvas has no such band and so makes no control.
    if (number > 0 && locateObject(data_, number))
        if (DesignObjectEdit* o = canvas_.addObject(lookOfRow(data_.fd_nesne())))
            o->setFocus();
    return number;
}

ObjectPanel* DesignEditing::panelOfCurrentRow() const
{
    const db::Table& o = data_.fd_nesne();
    if (o.fieldByName("TURU").asString() != kDataObject)
        return panels_.text;
    // An empty lineTable_ is ruled out first, otherwise a data object with an empty TABLO_ADI
    // would match it and get the line panel.
    if (panels_.line && !lineTable_.isEmpty() && o.fieldByName("TABLO_ADI").asString() == lineTable_)
        return panels_.line;
    return panels_.header;
}

void DesignEditing::storeMove(qint64 number, int left, int top)
{
    // The order matters: the position is written first, then the row is located for
    // panelOfCurrentRow below.
    if (number <= 0 || !storeObjectPosition(data_, number, left, top) || !locateObject(data_, number))
        return;
    // The open panel of the object's kind follows it; the others close.
    ObjectPanel* own = panelOfCurrentRow();
    for (ObjectPanel* panel : panels()) {
        if (panel != own)
            panel->hide();
        else if (panel->isVisible())
            panel->showPlacement(number);
    }
}

bool DesignEditing::anyPanelOpen() const
{
    const std::vector<ObjectPanel*> all = panels();
    return std::any_of(all.begin(), all.end(), [](ObjectPanel* p) { return p->isVisible(); });
}

void DesignEditing::released(qint64 number, Qt::MouseButton button)
{
    // The right button opens the panel; another button moves an open panel to the object.
    if (button == Qt::RightButton || anyPanelOpen())
        openPanelFor(number);
}

void DesignEditing::openPanelFor(qint64 number)
{
    DesignObjectEdit* control = canvas_.object(number);
    if (!control || !locateObject(data_, number))
        return;
    selected_ = number;
    hidePanels();
    ObjectPanel* panel = panelOfCurrentRow();
    if (!panel)
        return;
    // Filled and resized before it is placed, because the placement below uses the panel's final
    // width and height.
    panel->showObject(number);
    panel->adjustSize();
    // Beside the object: 5 pixels right of its left edge and under it, kept on the designer.
    QPoint at = control->mapTo(&host_, QPoint(5, control->height() + 5));
    // With a host 800 wide and a panel 300 wide, a left of 650 becomes 500; a panel wider than the
    // host starts at 0.
    at.setX(std::clamp(at.x(), 0, std::max(0, host_.width() - panel->width())));
    // No room below puts the panel above the object: top 500 and height 40 give 545, and a 200
    // high panel would end at 745 in a host of 700, so it goes to 500 - 200 - 5 = 295.
    if (at.y() + panel->height() > host_.height())
        at.setY(std::max(0, control->mapTo(&host_, QPoint(0, 0)).y() - panel->height() - 5));
    panel->move(at);
    panel->show();
    panel->raise();
}

void DesignEditing::hidePanels()
{
    // Only hides; closePanel is the path that also commits the geometry and borders.
    for (ObjectPanel* panel : panels())
        panel->hide();
}

void DesignEditing::reflect(qint64 number)
{
    // Nothing while a silent write is under way, on an empty design list or for an object
    // without a control.
    if (platform::appState().flag(sessiz_nesne_kaydi) || data_.f_dzyn().isEmpty())
        return;
    DesignObjectEdit* control = canvas_.object(number);
    if (!control || !locateObject(data_, number))
        return;
    const ObjectLook look = lookOfRow(data_.fd_nesne());
    // The row may now name another band. Qt hides a widget when its parent changes, hence the
    // show, and apply then sets the geometry within the new band.
    if (DesignBand* band = canvas_.band(look.band); band && control->parentWidget() != band) {
        control->setParent(band);
        control->show();
    }
    control->apply(look, true);
}

void DesignEditing::closePanel(ObjectPanel* panel)
{
    // Both writes come before reflect, which reads the row again to redraw the control.
    panel->commitGeometry();
    panel->writeBorders();
    reflect(panel->number());
    panel->hide();
}

bool DesignEditing::closeOpenPanel()
{
    for (ObjectPanel* panel : panels())
        if (panel->isVisible()) {
            // Closes the first visible panel only; the result tells the caller whether there was
            // one.
            closePanel(panel);
            return true;
        }
    return false;
}

void DesignEditing::deleteSelected()
{
    const qint64 number = selected_;
    hidePanels();
    if (DesignObjectEdit* control = canvas_.object(number)) {
        control->hide();
        // Detached at once, so canvas_.object no longer finds it while the deferred deletion is
        // pending.
        control->setParent(nullptr);
        control->deleteLater();
    }
    deleteObject(data_, number);
    selected_ = 0;
}

} // namespace designs
