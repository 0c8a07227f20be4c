#pragma once

// What the invoice designer and the single-band designers (receipt, voucher, address and shelf
// labels) build alike around their canvas: the tool buttons, the title strip with the design box
// (the active-design button, or the preview and "Bu Dizayn Aktif"; the design's name) and the
// banner (the designer's title and "Sürükle - Bırak Yöntemiyle.."), the scrolling design area and
// the design navigator on f_dzyn.

#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace core {
class TData;
}
namespace db {
class DataSource;
}
namespace ui {
class DbLineEdit;
class Navigator;
} // namespace ui

namespace designs {

// A button of a designer's strips: no focus, never the default button.
QPushButton* designToolButton(const char* objectName, const QString& text);

struct DesignerTitleStrip {
    QFrame* strip;       // "Panel_baslik"
    QHBoxLayout* layout; // the design box, the banner, then what the designer adds
    QVBoxLayout* banner; // the title and the hint, then what the designer adds
    QPushButton* activate;
    QPushButton* preview;
    QLabel* activeLabel;
    ui::DbLineEdit* name; // DIZAYN_ADI
    QLabel* title;        // "Label_baslik"
};
DesignerTitleStrip newDesignerTitleStrip(db::DataSource* designs, int height, const QString& title,
                                         const char* previewName);

// The canvas in its scroll area ("ScrollBox_dizayn"), centred at the top.
QScrollArea* newDesignArea(QWidget* canvas);

// "DBNavigator1": first, prior, "Yeni Dizayn Ekle (F4)", "Dizaynı Sil " (Ctrl+F3), next, last on
// the designs, its keys bound on `screen`, in its own row at the bottom of `main`.
ui::Navigator* addDesignNavigator(QVBoxLayout* main, db::DataSource* designs, QWidget* screen);

// On closing a designer: the value being typed written, then the design and its objects posted
// when in edit. False, with the error reported, when one of them refused (the designer stays open).
bool postOpenDesign(core::TData& data);

} // namespace designs
