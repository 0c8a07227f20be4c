#pragma once

// Parts the account screens share: the side bar's command buttons, and the opening of
// a related screen (or the way back to it).

#include <functional>

#include "platform/app_state.h"
#include "ui/shown_screens.h"

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QString;
class QWidget;

namespace accounts {

// A command button of a screen's side bar: no focus (the typed values are written before its
// command runs), never the default button.
QPushButton* newCommandButton(const char* objectName, const QString& text, const QString& hint = {});

// Such a button added to `column`; its click runs `command`, an error reported (ui::runReported).
QPushButton* addCommandButton(QBoxLayout* column, const char* objectName, const QString& text,
                              std::function<void()> command, const QString& hint = {});

// A related screen's command: when that screen is shown (`shown`), it opened this one, and
// `screen` closes to go back to it; else `opener` (when set) opens it. Whether `screen` stays.
bool openOrGoBack(QDialog& screen, ui::ScreenName shown, const std::function<void()>& opener);

} // namespace accounts
