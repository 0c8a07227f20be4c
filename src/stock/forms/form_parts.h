#pragma once

// Pieces several stock screens build alike: the "&TAMAM" / "İ&PTAL" pair of
// the choosing dialogs, and the navigator of a barcode grid.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace db {
class DataSource;
}
namespace ui {
class Navigator;
}

namespace stock {

// "&TAMAM" (hint "Tamam..(Enter)") and "İ&PTAL" (hint "İptal..(Esc)"), neither a default button.
struct ChoiceButtons {
    QPushButton* ok;
    QPushButton* cancel;
};
ChoiceButtons makeChoiceButtons(QWidget* parent = nullptr);

// "Yeni Barkod (F4)", "Kaydet (F2)", the cancel and delete captions, bound to the source; the keys
// are bound on `screen`.
ui::Navigator* makeBarcodeNavigator(db::DataSource* source, QWidget* screen, const QString& cancelCaption,
                                    const QString& deleteCaption);

} // namespace stock
