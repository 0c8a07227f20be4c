#pragma once

// The report screen every list and report of the program is built on: one view of a table in a
// read-only, multi-select grid, narrowed by a criteria panel. The screen knows no business; a
// report gives its title, columns, criteria, sort items, action buttons and commands.
//
//   title strip       Label_baslik, quick menu "Sırala", "Excele Gönder", "Yazdır"
//   DBGrid1           the listed rows (lazy: only the rows on screen are read); pop-up menu with
//                     "Rapor Şablonunu Kaydet" and the report's own commands (gridMenu())
//   sort panel        a radio group of index names, shown by "Sırala"
//   criteria area     three groups (conditions, ranges 1, ranges 2) that slide (states A, B, C),
//                     hidden to 30 px by "v" and shown again by "^ ^ ^ "; "FİLTRELE", "TÜMÜ";
//                     a status bar: 0 the record count, 2 the list mode
//   right column      the report's action buttons and "Çıkış" (Esc); long passes show the program's
//                     progress window (ui::Progress)
//   subtotal grid     optional: a grid on the report's subtotal table with the two radio buttons
//                     "Alt Toplamı Orjinal Haliyle Göster" / "Alt Toplamı Kpb Cinsinden Göster"
//
// filtrele() asks the report for its criteria (a CriteriaBuilder), refuses a text over 255
// characters with the report's wording (the list stays), applies the typed filter, runs the
// report's after-filter work (subtotals), refreshes the buttons and writes the count.
// Closing clears the view's filter (and its index, unless told not to) and re-enables the grid.

#include <QString>
#include <functional>
#include <vector>

#include "ui/criteria_builder.h"
#include "ui/grid_column.h"
#include "ui/screen.h"

class QBoxLayout;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QComboBox;
class QWidget;

namespace db {
class DataSource;
class Table;
} // namespace db

namespace ui {

class DbGrid;

class ReportScreen : public Screen {
    Q_OBJECT
public:
    struct SortItem {
        QString caption;
        QString indexName; // empty: the primary order
    };
    struct Options {
        bool maximised = false; // the company's "Ekranı Kaplasın"
        bool openEmpty = false; // the company's "Açılışında İçeriği Boş Gelsin"
    };
    enum class SlideState { Conditions, Ranges1, Ranges2 };

    // The view is filtered and sorted by the screen; the source shows it in the grid.
    ReportScreen(const QString& title, db::Table& view, db::DataSource& source, const Options& options,
                 QWidget* parent = nullptr);
    ~ReportScreen() override;

    // --- set-up, before the screen is shown --------------------------------------------------
    void setColumns(std::vector<GridColumn> columns);
    void setSortItems(std::vector<SortItem> items, int defaultItem);
    // The criteria of the report, asked on every filter run.
    void setCriteria(std::function<void(CriteriaBuilder&)> build);
    // The 255-character refusal ("İşlem Başarısız! Çok Fazla Filtre Kriteri Girdiniz." by default).
    void setTooLongMessage(const QString& text) { tooLongMessage_ = text; }
    // Text before the count ("Listelenen Kayıt Sayısı = " by default).
    void setCountText(const QString& text) { countText_ = text; }
    // Only two criteria groups (no second ranges group): states A and B.
    void setTwoGroups(bool two);
    // The layouts of the criteria groups (0 conditions, 1 ranges 1, 2 ranges 2): a grid of
    // captions and edits that the report fills. Enter in an edit or combo added by addCriterion
    // runs "FİLTRELE".
    QGridLayout* criteriaGroup(int group) const;
    // Adds a caption and a widget (or two, for a range) to a group: as its next row, or at a row
    // of one of its side-by-side columns (each column: caption, first, second). A caption longer
    // than 20 characters takes two smaller lines, unless the report gives it its full size (a
    // group with room for it, where a smaller one would stand out beside its neighbours).
    enum class Caption { WrapWhenLong, FullSize };
    void addCriterion(int group, const QString& caption, QWidget* first, QWidget* second = nullptr, int row = -1,
                      int column = 0, Caption size = Caption::WrapWhenLong);
    // Whether Enter in a criterion added by addCriterion runs "FİLTRELE" (every criterion does by
    // default); one that does not takes the screen's Enter order (the next control).
    void setFiltersOnEnter(QWidget* criterion, bool filters);
    // Enter runs "FİLTRELE" only from these criteria; every other criterion takes the Enter order.
    void setFiltersOnEnterOnly(const std::vector<QWidget*>& criteria);
    bool filtersOnEnter(QWidget* criterion) const;
    // A widget of the report's own right above or right below the result grid (a second grid).
    void insertAboveList(QWidget* widget);
    void insertBelowList(QWidget* widget);
    // The report's action buttons in the right column; the rule below enables them.
    QPushButton* addActionButton(const QString& text, const QString& objectName, const QString& hint);
    // A double click on the list does what the button does, while the button is enabled.
    void setDoubleClickButton(QPushButton* button);
    // Called after each filter run and at every button refresh with "the list has rows and is shown".
    void setButtonRule(std::function<void(bool hasRows)> rule) { buttonRule_ = std::move(rule); }
    // Runs when the filter passed the length check, right before it is applied (a record check
    // that the filter cannot state is set on the view here).
    void setBeforeApply(std::function<void()> work) { beforeApply_ = std::move(work); }
    // Runs after the filter was applied (subtotals and the like).
    void setAfterFilter(std::function<void()> work) { afterFilter_ = std::move(work); }
    // Runs once when the screen is shown, before the first list (filling the combos).
    void setBeforeFirstList(std::function<void()> work) { beforeFirstList_ = std::move(work); }
    // "Excele Gönder" and "Yazdır" of the quick menu.
    void setExport(std::function<void()> run) { export_ = std::move(run); }
    void setPrint(std::function<void()> run) { print_ = std::move(run); }
    // Whether the first showing lists (TÜMÜ or the empty list); false leaves the first list to the
    // report (a report that lists what its opener handed over).
    void setListAtShow(bool list) { listAtShow_ = list; }
    // Runs in "TÜMÜ" after the criteria were emptied, before the filter runs (a criterion the
    // report keeps).
    void setAfterClear(std::function<void()> work) { afterClear_ = std::move(work); }
    // Keep the view's index when the screen closes (the default resets it to the primary order).
    void setKeepIndexOnClose(bool keep) { keepIndex_ = keep; }
    // A view whose record check belongs to its table's rules keeps it when the screen closes.
    void setKeepRecordCheckOnClose(bool keep) { keepRecordCheck_ = keep; }
    // The subtotal grid on the report's subtotal table; toggling the radios runs `rerun`.
    void enableSubtotals(db::DataSource& subtotals, std::vector<GridColumn> columns, std::function<void()> rerun);
    // "Alt Toplamı Kpb Cinsinden Göster" is chosen.
    bool subtotalsInOwnCurrency() const;

    // --- commands ------------------------------------------------------------------------------
    // Builds and applies the filter; false when refused (too long, or the store refused it).
    bool filtrele();
    void filterClicked();  // "FİLTRELE"
    void showAll();        // "TÜMÜ"
    void sortBy(int item); // an item of the sort panel
    void showSortPanel();  // "Sırala"
    void setSlideState(SlideState state);
    SlideState slideState() const { return state_; }
    void slideFirst();     // the first slide button (Alt+Right / Alt+Left)
    void slideSecond();    // the second slide button
    void hideCriteria();   // "v" (Alt+G)
    void showCriteria();   // "^ ^ ^ "
    void refreshButtons(); // butongorunurlukleri

    // --- state -------------------------------------------------------------------------------
    db::Table& view() const { return view_; }
    db::DataSource& source() const { return source_; }
    DbGrid* grid() const { return grid_; }
    DbGrid* subtotalGrid() const { return subtotalGrid_; }
    QMenu* gridMenu() const { return gridMenu_; }
    QString statusText(int panel) const;
    QPushButton* filterButton() const { return filterButton_; }
    QPushButton* allButton() const { return allButton_; }
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* printButton() const { return printButton_; }
    QPushButton* sortButton() const { return sortButton_; }
    QWidget* criteriaArea() const { return criteriaArea_; }
    bool criteriaHidden() const;
    int sortItem() const { return sortItem_; }
    bool hasRows() const;
    QString title() const { return title_; }
    // The listed rows' keys in the grid's order (bulk commands walk this snapshot).
    std::vector<QVariant> listedKeys(const QString& keyField) const;
    // A criterion's edit or combo box by its object name (nullptr when the report has none).
    QLineEdit* edit(const QString& objectName) const;
    QComboBox* combo(const QString& objectName) const;

    // Paints an amount edit's text black when it holds text, white otherwise (and wires it).
    static void watchAmountEdit(QLineEdit* edit);
    // The value of an amount edit: nullopt when blank or painted white.
    static std::optional<double> amountValue(const QLineEdit* edit);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void clearCriteria();
    void writeCount();
    void showListNow(); // paints the grid's first rows, then counts and paints the count
    void runGuarded(const std::function<void()>& work);

    QString title_;
    db::Table& view_;
    db::DataSource& source_;
    Options options_;
    std::function<void(CriteriaBuilder&)> criteria_;
    std::function<void(bool)> buttonRule_;
    std::function<void()> afterFilter_;
    std::function<void()> beforeApply_;
    std::function<void()> beforeFirstList_;
    std::function<void()> afterClear_;
    bool listAtShow_ = true;
    std::function<void()> export_;
    std::function<void()> print_;
    QString tooLongMessage_;
    QString countText_;
    std::vector<SortItem> sortItems_;
    int defaultSort_ = 0;
    int sortItem_ = 0;
    bool keepIndex_ = false;
    bool keepRecordCheck_ = false;
    bool twoGroups_ = false;
    bool prepared_ = false;
    SlideState state_ = SlideState::Conditions;

    DbGrid* grid_ = nullptr;
    DbGrid* subtotalGrid_ = nullptr;
    QMenu* gridMenu_ = nullptr;
    QWidget* sortPanel_ = nullptr;
    QButtonGroup* sortGroup_ = nullptr;
    QBoxLayout* sortLayout_ = nullptr;
    QWidget* criteriaArea_ = nullptr;
    QWidget* criteriaPanel_ = nullptr;
    QFrame* groups_[3] = {};
    QWidget* groupContent_[3] = {};
    QGridLayout* groupLayouts_[3] = {};
    QPushButton* groupCaptions_[3] = {};
    QWidget* strips_[2] = {};
    QPushButton* slideButtons_[2] = {};
    QPushButton* showCriteriaButton_ = nullptr;
    QPushButton* filterButton_ = nullptr;
    QPushButton* allButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* sortButton_ = nullptr;
    QBoxLayout* actionLayout_ = nullptr;
    QBoxLayout* listLayout_ = nullptr;
    QLabel* status_[3] = {};
    QFrame* separator_ = nullptr;
    QWidget* subtotalPanel_ = nullptr;
    QRadioButton* subtotalOriginal_ = nullptr;
    QRadioButton* subtotalOwn_ = nullptr;
    std::function<void()> subtotalRerun_;
    std::vector<QPushButton*> actionButtons_;
    QObject* enterFilter_ = nullptr;
    std::vector<QWidget*> criteriaWidgets_;
};

} // namespace ui
