#pragma once

// The layout-file editor of a design ("Fast Reportu Gör && Düzenle"): the design's layout file as
// its text, checked as a layout before it is saved (a text that is no layout is refused with the
// reader's message and nothing is written), and previewed with the last invoice as it is saved.
// The next update of the file starts again from the kind's template: hand edits survive only in
// the day's backup.

#include "ui/screen.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace core {
class TData;
}

namespace designs {

class Tlayout_editor_F : public ui::Screen {
    Q_OBJECT
public:
    Tlayout_editor_F(core::TData& data, const QString& path, QWidget* parent = nullptr);

    QPlainTextEdit* text() const { return text_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* previewButton() const { return preview_; }

    // Writes the text when it reads as a layout; false (after the message) otherwise.
    bool save();
    void preview();

private:
    core::TData& data_;
    QString path_;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* preview_ = nullptr;
};

// The designers' two layout-file buttons, on the current design of `f_dzyn`: its unsaved change
// posted first. "Bu Dizayna Göre Güncelle" makes the file anew (asking before it replaces one);
// "Gör & Düzenle" asks the designer's reminder (`remind`), then opens the editor on the file when
// there is one.
void updateCurrentLayoutFile(core::TData& data);
void editCurrentLayoutFile(core::TData& data, const std::function<void()>& remind, QWidget* parent);

} // namespace designs
