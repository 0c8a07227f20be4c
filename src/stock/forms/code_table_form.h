#pragma once

// What the five code-table forms of the stock card share (groups, units, types, wholesalers,
// qualities): a title panel, a record page with the row's fields and a page with the editable grid
// of all rows, the navigator with F4 new, F2 save, F3 cancel, Ctrl+F3 delete, Esc close, and the
// status line "Listelenen Kayıt Sayısı=" with the table's row count, renewed after every post and
// delete. Showing opens the table when it is closed and sets the form's flag; closing asks the
// save question for a pending row, clears the flag and closes the table.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/app_state.h"
#include "ui/grid_column.h"
#include "ui/screen.h"

class QLabel;
class QTabWidget;

namespace core {
class TData;
}
namespace db {
class DataSource;
class Table;
} // namespace db
namespace ui {
class DbGrid;
class Navigator;
} // namespace ui

namespace stock {

struct CodeTableFormPlan {
    struct Field {
        const char* name;
        QString caption;
        bool hidden = false;
    };
    const char* formName = ""; // the stored-layout group
    const char* dataSet = "";  // the view of Data
    const char* source = "";   // its data source
    ui::ScreenName shownName{""}; // registered while the form is shown
    QString title;      // the title panel
    QString recordPage; // the first page
    QString listPage;   // the second page
    std::vector<Field> fields;
    std::vector<ui::GridColumn> columns;
    QStringList notes; // under "Bilgilendirme:" on the first page (empty: none)
    // The count is written only while the grid's data source is switched on.
    bool countNeedsEnabledSource = false;
};

class CodeTableForm : public ui::Screen {
    Q_OBJECT

public:
    CodeTableForm(core::TData& data, CodeTableFormPlan plan, QWidget* parent = nullptr);
    ~CodeTableForm() override;

    db::Table& table() const;
    QTabWidget* pages() const { return pages_; }
    ui::DbGrid* grid() const { return grid_; }
    ui::Navigator* navigator() const { return navigator_; }
    QLabel* countPanel() const { return count_; }
    QWidget* control(const QString& field) const;

    // The status line's text.
    void updateCount();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();

    core::TData& data_;
    CodeTableFormPlan plan_;
    db::DataSource* source_;
    QTabWidget* pages_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
    ui::Navigator* navigator_ = nullptr;
    QLabel* count_ = nullptr;
    bool prepared_ = false;
};

} // namespace stock
