#pragma once

// A screen's command button: it takes no focus (the screen writes the typed values before the
// command runs, and the edit being typed in keeps the focus) and is never the dialog's default.

#include <QString>

class QPushButton;

namespace ui {

QPushButton* newCommandButton(const char* objectName, const QString& text, const QString& hint = {});

} // namespace ui
