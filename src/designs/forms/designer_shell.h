#pragma once

// What the invoice designer and the single-band designers (receipt, voucher, address and shelf
// labels) build alike around their canvas: the tool buttons, the title strip with the design box
// (the active-design button, or the preview and "Bu Dizayn Aktif"; the design's name) and the
// banner (the designer's title and "Sürükle - Bırak Yöntemiyle.."), the scrolling design area and
// the design navigator on f_dzyn, set in the frame every designer window shares (ui::DesignerWindow).

#include <QString>
#include <functional>
#include <initializer_list>

class QFrame;
class QHBoxLayout;
class QLabel;
class QObject;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace core {
class TData;
}
namespace db {
class DataSource;
class Table;
} // namespace db
namespace ui {
class DbLineEdit;
class DesignerWindow;
class Navigator;
} // namespace ui

namespace designs {

// A button of a designer's strips: no focus, never the default button.
QPushButton* designToolButton(const char* objectName, const QString& text);

// The layout file's group "Fast Report Dosyasını" ("GroupBox_fastreport") with its two commands,
// "Bu Dizayna Göre Güncelle" and "Fast Reportu Gör && Düzenle", one above the other.
struct LayoutFileGroup {
    QWidget* group;
    QPushButton* update;
    QPushButton* editFile;
};
LayoutFileGroup newLayoutFileGroup();

// The tool strip under the title ("Panel_araclar"): `buttons` from the left.
QWidget* newDesignToolStrip(std::initializer_list<QPushButton*> buttons);
// The buttons that only tell how to edit ("Alanı Düzenle") or delete ("Alanı SİL") an object: the
// right click on it does.
void explainEditButton(QPushButton* button);
void explainRemoveButton(QPushButton* button);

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

// The navigator row of the window: first, prior, "Yeni Dizayn Ekle (F4)", "Dizaynı Sil " (Ctrl+F3),
// next, last on the designs.
ui::Navigator* addDesignNavigator(QVBoxLayout* main, db::DataSource* designs, ui::DesignerWindow& window);

// A designer's first showing: its opening steps (errors reported) and, when the printer settings
// opened it (`printerDialog` given), its printer dialog once the window is up.
void runDesignerOpening(QObject* window, const std::function<void()>& opening, std::function<void()> printerDialog);

// Makes a design when the selected kind has none: the store fills and posts it and, a designer
// being open, has the designer add its default objects.
void ensureDesign(db::Table& designs);

// The design a designer opens on: a new one when the kind has none, else the kind's active design
// (`activeKind`; not found: the first design stays).
void standOnOpeningDesign(core::TData& data, int activeKind);

// On closing a designer: the value being typed written, then the design and its objects posted
// when in edit. False, with the error reported, when one of them refused (the designer stays open).
bool postOpenDesign(core::TData& data);

} // namespace designs
