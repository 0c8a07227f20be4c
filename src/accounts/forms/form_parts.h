#pragma once

// Parts the account screens share: the hidden panel with the users who added and last changed the
// row, and the record navigator with its hints.

class QLabel;
class QPushButton;
class QString;
class QWidget;

namespace db {
class DataSource;
}
namespace ui {
class Navigator;
}

namespace accounts {

// "Kaydı Ekleyen :  " ALPHA1 and "Kaydı Düzenleyen :  " ALPHA2 of the source's row; hidden.
QWidget* newUserStampPanel(db::DataSource* source);

// First, prior, new (F4), save (F2), cancel (F3), delete (Ctrl+F3, unless `withDelete` is false),
// next and last on the source, its keys bound on `screen`.
ui::Navigator* newRecordNavigator(db::DataSource* source, QWidget* screen, bool withDelete = true);

// The bold title of a screen ("Label_baslik").
QLabel* newHeading(const QString& text, bool centered = false);

// A command button of a screen's side bar: no focus (the typed values are written before its
// command runs), never the default button.
QPushButton* newCommandButton(const char* objectName, const QString& text, const QString& hint = {});

} // namespace accounts
