#pragma once

// The printer dialog of one design, Tfd_yazici_F ("BU DİZAYNA ÖZEL YAZICI AYARLARI"): margins,
// paper size (the run-time list or the layout-file list, by the engine), custom size, output bin,
// orientation, engine and the run-time report's page and group bars, all on the current design of
// f_dzyn. A design printed through its layout file cannot be closed with a paper that engine
// does not know.

#include "ui/screen.h"

class QCheckBox;
class QLabel;
class QWidget;

namespace core {
class TData;
}
namespace ui {
class DbCheckBox;
class DbComboBox;
class DbLineEdit;
class Navigator;
} // namespace ui

namespace designs {

class Tfd_yazici_F : public ui::Screen {
    Q_OBJECT
public:
    explicit Tfd_yazici_F(core::TData& data, QWidget* parent = nullptr);

    ui::DbComboBox* runtimePapers() const { return runtimePapers_; }
    ui::DbComboBox* layoutFilePapers() const { return layoutFilePapers_; }
    ui::DbCheckBox* engineBox() const { return engine_; }
    QWidget* customSize() const { return customSize_; }
    QWidget* runtimeSwitches() const { return switches_; }
    ui::DbLineEdit* topMargin() const { return top_; }

    // The paper lists and the run-time switches by the engine box.
    void applyEngineState();
    // The custom size edits for "Custom" in any case.
    void applyPaper(const QString& paper);

    void done(int result) override;

private:
    core::TData& data_;
    ui::DbLineEdit* top_ = nullptr;
    ui::DbComboBox* runtimePapers_ = nullptr;
    ui::DbComboBox* layoutFilePapers_ = nullptr;
    ui::DbCheckBox* engine_ = nullptr;
    QWidget* customSize_ = nullptr;
    QWidget* switches_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
};

} // namespace designs
