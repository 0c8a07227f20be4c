#pragma once

// The document designer Tf_dzyn_F: invoices, waybills, quotes and information sheets (the kind
// selected on f_dzyn by its opener) drawn on three bands — the header, the line (printed once per
// document line) and the footer. Objects are added from the bands' menus and the tool strip,
// dragged with the left button (the position is stored without marking the design as changed),
// edited through their property panel (right button), typed into (fixed texts and pictures) and
// deleted from their panel. The navigator adds (F4) and deletes (Ctrl+F3) designs; the heights
// panel, the printer dialog, the active-design button and the preview of the active design
// complete it. Esc closes the open panel first, then the designer.

#include <QMenu>
#include <array>
#include <optional>

#include "designs/design_store.h"
#include "designs/forms/design_panels.h"
#include "ui/designer_window.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace core {
class TData;
}
namespace ui {
class DbCheckBox;
class DbLineEdit;
class Navigator;
} // namespace ui

namespace designs {

class DesignCanvas;
class DesignEditing;

class Tf_dzyn_F : public ui::DesignerWindow, public DesignerHost {
    Q_OBJECT
public:
    explicit Tf_dzyn_F(core::TData& data, QWidget* parent = nullptr);
    ~Tf_dzyn_F() override;

    // Opened by the printer settings: the printer dialog shows once the window is up (before exec).
    void showPrinterDialogAtOpening(bool show) { printerDialogAtOpening_ = show; }

    // What the store asks of the open designer.
    Designer designer() const override { return Designer::Document; }
    void showActive(bool active) override;
    void addDefaultObjects() override;

    // The object controls of the current design, built anew.
    void alanlari_formda_goster();
    void fazlaliklari_temizle();

    // The commands.
    qint64 addObject(const QString& band, const QString& type);
    void openPanelFor(qint64 number);
    // The first open panel (header field, line field, text, heights) is closed as its own close
    // button does; false when none was open.
    bool closeOpenPanel() override;
    // The heights panel with one of its edits focused (0 paper height … 4 footer height).
    void showHeights(int focus);
    void makeActive();
    void preview();
    void printerDialog();
    // The layout file: the reminder when it is older than the design (made at once when missing),
    // "Bu Dizayna Göre Güncelle" and "Fast Reportu Gör && Düzenle".
    void fr3_olustur_veya_guncelleme_hatirlatmasi_yap();
    void updateLayoutFile();
    void editLayoutFile();
    void deleteSelected();

    DesignCanvas* canvas() const { return canvas_; }
    ObjectPanel* panel(ObjectPanel::Kind kind) const { return panels_[int(kind)]; }
    HeightsPanel* heightsPanel() const { return heights_; }
    QPushButton* activateButton() const { return activate_; }
    QLabel* activeLabel() const { return activeLabel_; }
    QLabel* titleLabel() const { return title_; }
    QWidget* layoutFileGroup() const { return fileGroup_; }
    QPushButton* updateButton() const { return update_; }
    QPushButton* editFileButton() const { return editFile_; }
    ui::DbCheckBox* engineBox() const { return engine_; }
    ui::Navigator* navigator() const { return navigator_; }
    qint64 selectedObject() const;
    // The menu a band's right click opens (built each time).
    QMenu* bandMenu(const QString& band);

protected:
    void firstShown() override;
    bool saveBeforeClose() override;
    void askOnClose() override;
    void releaseOnClose() override;

private:
    void formShow();
    void designShown();
    void applyBandHeights();
    void showEngine();
    void closeHeights();
    void placementMenu(QPushButton* button, const QString& type);
    void helpForm();
    QWidget* buildTitleStrip();
    QWidget* buildEngineStrip();
    QWidget* buildToolStrip();

    core::TData& data_;
    std::optional<DesignerScope> scope_;
    qint64 shownDesign_ = -1;
    DesignCanvas* canvas_ = nullptr;
    DesignEditing* editing_ = nullptr;
    QScrollArea* area_ = nullptr;
    std::array<ObjectPanel*, 3> panels_{};
    HeightsPanel* heights_ = nullptr;
    QLabel* title_ = nullptr;
    QPushButton* activate_ = nullptr;
    QPushButton* preview_ = nullptr;
    QLabel* activeLabel_ = nullptr;
    ui::DbLineEdit* name_ = nullptr;
    ui::DbCheckBox* engine_ = nullptr;
    QLabel* fileLine_ = nullptr;
    QWidget* fileGroup_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* editFile_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
    bool printerDialogAtOpening_ = false;
};

// Opens the document designer over the designs of `kind` (0, 40, 60, 80), selected on f_dzyn for
// the time it is open.
// `withPrinterDialog`: opened by the printer settings, the designer shows its printer dialog once up.
void openDocumentDesigner(core::TData& data, int kind, QWidget* parent, bool withPrinterDialog = false);

} // namespace designs
