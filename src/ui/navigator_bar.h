#pragma once

// The bar at the bottom of a data screen: the navigator at the left and, at the right, a button
// that closes the screen through reject() (so the close question is asked).

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;

namespace ui {

class Navigator;

// A navigator with only Post and Cancel, hinted "Kaydet (F2)" and "İptal Et (F3)".
Navigator* newSaveCancelNavigator();

// Adds the bar to `layout`; the close button reads `closeText`. Returns the close button.
QPushButton* addNavigatorBar(QBoxLayout& layout, QDialog& screen, Navigator* navigator, const QString& closeText);

} // namespace ui
