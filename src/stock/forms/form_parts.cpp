/*
 * Creates ready-made buttons and a barcode navigator, with fixed object names and captions, for
 * screens to place in their own layouts.
 */
#include "stock/forms/form_parts.h"

#include <QLabel>
#include <QPushButton>

#include "ui/db_navigation.h"
#include "ui/navigator.h"

namespace stock {

// With a null parent the buttons have no owner until the caller's layout or widget takes them.
ChoiceButtons makeChoiceButtons(QWidget* parent)
{
    ChoiceButtons buttons{new QPushButton(QStringLiteral("&TAMAM"), parent),
                          new QPushButton(QStringLiteral("İ&PTAL"), parent)};
    buttons.ok->setObjectName(QStringLiteral("oxButton_tamam"));
    buttons.ok->setToolTip(QStringLiteral("Tamam..(Enter)"));
    buttons.cancel->setObjectName(QStringLiteral("oxButton_iptal"));
    buttons.cancel->setToolTip(QStringLiteral("İptal..(Esc)"));
    for (QPushButton* b : {buttons.ok, buttons.cancel}) {
        // Keeps Enter in another field from pressing whichever button Qt would pick as the
        // dialog's default.
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }
    return buttons;
}

// The navigator is created without a parent, so the caller must place it. `screen` receives the
// keys, and the insert and post captions name F4 and F2, so they must stay in step with bindKeys.
ui::Navigator* makeBarcodeNavigator(db::DataSource* source, QWidget* screen, const QString& cancelCaption,
                                    const QString& deleteCaption)
{
    auto* navigator = new ui::Navigator;
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    using B = ui::Navigator::Button;
    navigator->setVisibleButtons({B::Insert, B::Post, B::Cancel, B::Delete});
    navigator->setCaption(B::Insert, QStringLiteral("Yeni Barkod (F4)"));
    navigator->setCaption(B::Post, QStringLiteral("Kaydet (F2)"));
    navigator->setCaption(B::Cancel, cancelCaption);
    navigator->setCaption(B::Delete, deleteCaption);
    ui::bindNavigator(*navigator, source);
    navigator->bindKeys(screen);
    return navigator;
}

} // namespace stock
