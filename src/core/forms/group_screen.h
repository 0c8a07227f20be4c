#pragma once

// A group screen over one group table (the invoice groups, the production groups): the page
// "Grup &Kaydı" with the group's name and description and a navigator, the page "&Tüm Gruplar"
// with every group and the count. F4 new, F2 save, F3 cancel, Ctrl+F3 delete (after the table's
// question), Esc close (asking about a group being added or changed). The screen opens the table
// when it is closed, and closes it again when it closes unless the caller's `keepOpen` says that
// someone else still reads it.

#include <functional>

#include "platform/app_state.h"
#include "ui/screen.h"

class QLabel;
class QTabWidget;

namespace core {
class TData;
}
namespace db {
class Table;
}
namespace ui {
class DbGrid;
class Navigator;
} // namespace ui

namespace core {

class GroupScreen : public ui::Screen {
    Q_OBJECT
public:
    struct Setup {
        db::Table& table;                  // the group table
        QString sourceName;                // its data source in TData
        std::function<QWidget*()> heading; // makes the screen's heading
        ui::ScreenName shownName;          // registered while the screen is shown
        QString objectName;
        std::function<bool()> keepOpen{};          // true: the table stays open when the screen closes
        QString nameField = QStringLiteral("ADI"); // the group's name column
        // The status line's words before the count.
        QString countText = QStringLiteral("Listelenen Kayıt Sayısı =");
    };

    GroupScreen(TData& data, Setup setup, QWidget* parent = nullptr);
    ~GroupScreen() override;

    QTabWidget* pages() const { return pages_; }
    ui::DbGrid* grid() const { return grid_; }
    ui::Navigator* navigator() const { return navigator_; }
    QLabel* countLabel() const { return count_; }
    QWidget* nameEdit() const { return name_; }

    // The count text ("Listelenen Kayıt Sayısı =") and the number of groups.
    void updateCount();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    db::Table& table_;
    std::function<bool()> keepOpen_;
    QString countText_;
    QTabWidget* pages_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
    QLabel* count_ = nullptr;
    QWidget* name_ = nullptr;
    bool prepared_ = false;
};

} // namespace core
