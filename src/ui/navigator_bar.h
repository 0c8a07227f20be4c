#pragma once

// The bar at the bottom of a data screen: the navigator at the left and, at the right, a button
// that closes the screen through reject() (so the close question is asked).

#include <QString>

#include <functional>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;

namespace db {
class DataSource;
}

namespace ui {

class Navigator;

// A navigator with only Post and Cancel, with the navigator's own hints ("Değişikliği Kaydet (F2)",
// "Son Yapılan İşlemi İptal Et (F3)").
Navigator* newSaveCancelNavigator();

// Adds the bar to `layout`; the close button reads `closeText`. Returns the close button.
QPushButton* addNavigatorBar(QBoxLayout& layout, QDialog& screen, Navigator* navigator, const QString& closeText);

// Adds a status bar with one label ("StatusBar1_0") for the count of listed records; `refresh`
// writes it whenever the data set or the state of `source` changes. Returns the label.
QLabel* addRecordCountBar(QBoxLayout& layout, QDialog& screen, db::DataSource* source, std::function<void()> refresh);

} // namespace ui
