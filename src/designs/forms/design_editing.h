#pragma once

// What every designer does with its canvas and its object panels: the controls of the current
// design built from its rows, objects added to a band, a dragged object's place stored silently
// (and the open panel following it), the typed text of a fixed text stored, the panel of an object's
// kind opened beside it on the right button, the row shown again on its control after a panel
// wrote it, an object deleted from its panel, and the open panel closed (its geometry and borders
// written first). A designer configures one with its canvas and panels; it never copies this.

#include <QObject>
#include <QString>
#include <vector>

#include "designs/design_objects.h"

class QWidget;

namespace core {
class TData;
}

namespace designs {

class DesignCanvas;
class ObjectPanel;

class DesignEditing : public QObject {
    Q_OBJECT
public:
    // The panels of a designer: data fields of the line band (`lineTable`, "F_HRKT" in the document
    // designer) go to `line`, other data fields to `header`, fixed texts and pictures to `text`.
    struct Panels {
        ObjectPanel* header = nullptr;
        ObjectPanel* line = nullptr;
        ObjectPanel* text = nullptr;
    };
    DesignEditing(core::TData& data, DesignCanvas& canvas, QWidget& host, Panels panels, QString lineTable = {});

    // The controls of the current design's objects, built anew.
    void showObjects();
    void clearObjects();
    // How new objects are made (the single-band designers' table and bold type).
    void setNewObjectOptions(NewObjectOptions options) { newObjects_ = std::move(options); }
    // Adds an object of type VERI, ETIKET or RESIM to the band and shows it; its number.
    qint64 addObject(const QString& band, const QString& type);

    void openPanelFor(qint64 number);
    // Closes the first open object panel as its "Çıkış" does; false when none was open.
    bool closeOpenPanel();
    void hidePanels();
    bool anyPanelOpen() const;
    void deleteSelected();
    qint64 selected() const { return selected_; }

private:
    ObjectPanel* panelOfCurrentRow() const;
    std::vector<ObjectPanel*> panels() const;
    void storeMove(qint64 number, int left, int top);
    void released(qint64 number, Qt::MouseButton button);
    void reflect(qint64 number);
    void closePanel(ObjectPanel* panel);

    core::TData& data_;
    DesignCanvas& canvas_;
    QWidget& host_;
    Panels panels_;
    QString lineTable_;
    qint64 selected_ = 0;
    NewObjectOptions newObjects_;
};

} // namespace designs
