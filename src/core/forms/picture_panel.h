#pragma once

// The picture of a row whose path a field stores (a stock card's or an account's photo): the
// picture with the caption "Foto" when there is none, and its right-click menu "Foto Yükle",
// "Fotoyu Kaldır", "Transparent", "Ortala", "Uzat", "Foto Adresi" and "Foto Üzerine Tıklanınca"
// (what a plain click does, one program-wide setting). The file is only ever read as a picture
// through the image reader; it is never handed to another program.

#include <QWidget>
#include <functional>

#include "core/helpers/picture_field.h"

class QAction;
class QLabel;
class QMenu;

namespace db {
class DataSource;
class Table;
} // namespace db
namespace ui {
class DbImage;
}

namespace core {

class TData;

class PicturePanel : public QWidget {
    Q_OBJECT

public:
    PicturePanel(TData& data, db::DataSource& source, PictureFields fields, QWidget* parent = nullptr);
    ~PicturePanel() override;

    // Asks for a picture file (empty: cancelled). Empty: a file dialog.
    void setPicker(std::function<QString()> pick) { pick_ = std::move(pick); }

    ui::DbImage* image() const { return image_; }
    QLabel* caption() const { return caption_; }
    QMenu* menu() const { return menu_; }

    // The current row's picture, drawn by its switches (a missing file: the caption).
    void draw();
    // Nothing drawn, the caption shown; the switches of the current row (a new row's defaults).
    void clear();
    // Draws the current row unless there is none (or the view is closed): then clears.
    void showRow();

    void updateMenu();
    void clicked();
    void load();
    void remove();
    void toggleTransparent();
    void setStretch(bool stretch);
    void showPath();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Table& table() const;
    void applySwitches();

    TData& data_;
    db::DataSource& source_;
    PictureFields fields_;
    std::function<QString()> pick_;
    ui::DbImage* image_ = nullptr;
    QLabel* caption_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace core
