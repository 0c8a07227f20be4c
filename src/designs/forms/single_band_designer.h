#pragma once

// The single-band designers: the collection receipt (Tt_dzyn_F), the payment voucher (Ttd_dzyn_F),
// the address label (Tae_dzyn_F) and the shelf label (Turun_dzyn_F). One designer on the document
// designer's canvas, editing and panels, configured by the kind: its title, its record's field list,
// the default objects of a new design, the sample record of the preview and the setting that keeps
// the active design. Only the top band is shown and edited; its stored height is left as it is.

#include <optional>

#include "designs/design_store.h"
#include "designs/single_band.h"
#include "ui/designer_window.h"

class QLabel;
class QPushButton;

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
class ObjectPanel;

class SingleBandDesigner : public ui::DesignerWindow, public DesignerHost {
    Q_OBJECT
public:
    SingleBandDesigner(core::TData& data, int kind, QWidget* parent = nullptr);
    ~SingleBandDesigner() override;

    // Opened by the printer settings: the printer dialog shows once the window is up (before exec).
    void showPrinterDialogAtOpening(bool show) { printerDialogAtOpening_ = show; }

    int kind() const { return kind_.kind; }
    const SingleBandKind& configuration() const { return kind_; }

    Designer designer() const override;
    void showActive(bool active) override;
    void addDefaultObjects() override;

    qint64 addObject(const QString& type);
    void openPanelFor(qint64 number);
    bool closeOpenPanel() override;
    void makeActive();
    bool isShownDesignActive() const;
    // The preview of the shown design on the sample record.
    void preview();
    void printerDialog();
    void deleteSelected();
    // The layout file's reminder: a missing file is made at once, a stale one after a question.
    void remindLayoutFile();
    // "Bu Dizayna Göre Güncelle": the layout file made again from the design (asked before an
    // existing file is replaced); "Fast Reportu Gör && Düzenle": the file in the layout editor.
    void updateLayoutFile();
    void editLayoutFile();

    DesignCanvas* canvas() const { return canvas_; }
    ObjectPanel* fieldPanel() const { return fieldPanel_; }
    ObjectPanel* textPanel() const { return textPanel_; }
    QLabel* titleLabel() const { return title_; }
    QPushButton* activateButton() const { return activate_; }
    QWidget* layoutFileGroup() const { return fileGroup_; }
    QPushButton* updateButton() const { return update_; }
    QPushButton* editFileButton() const { return editFile_; }
    QLabel* activeLabel() const { return activeLabel_; }
    ui::Navigator* navigator() const { return navigator_; }
    qint64 selectedObject() const;

protected:
    void firstShown() override;
    bool saveBeforeClose() override;
    void askOnClose() override;
    void releaseOnClose() override;

private:
    void formShow();
    void designShown();
    void showEngine();
    void chooseSample();
    QWidget* buildTitleStrip();
    QWidget* buildToolStrip();

    core::TData& data_;
    SingleBandKind kind_;
    std::optional<DesignerScope> scope_;
    qint64 shownDesign_ = -1;
    DesignCanvas* canvas_ = nullptr;
    DesignEditing* editing_ = nullptr;
    ObjectPanel* fieldPanel_ = nullptr;
    ObjectPanel* textPanel_ = nullptr;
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

class Tt_dzyn_F : public SingleBandDesigner {
    Q_OBJECT
public:
    explicit Tt_dzyn_F(core::TData& data, QWidget* parent = nullptr);
};
class Ttd_dzyn_F : public SingleBandDesigner {
    Q_OBJECT
public:
    explicit Ttd_dzyn_F(core::TData& data, QWidget* parent = nullptr);
};
class Tae_dzyn_F : public SingleBandDesigner {
    Q_OBJECT
public:
    explicit Tae_dzyn_F(core::TData& data, QWidget* parent = nullptr);
};
class Turun_dzyn_F : public SingleBandDesigner {
    Q_OBJECT
public:
    explicit Turun_dzyn_F(core::TData& data, QWidget* parent = nullptr);
};

// Opens the designer of a single-band kind (10, 20, 50, 70) over its designs, selected on f_dzyn
// while it is open.
// `withPrinterDialog`: opened by the printer settings, the designer shows its printer dialog once up.
void openSingleBandDesigner(core::TData& data, int kind, QWidget* parent, bool withPrinterDialog = false);

} // namespace designs
