/*
 * Builds the common frame of the report screens: a result grid, optional subtotals, three sliding
 * groups of criteria, command buttons and a status bar. A report fills it with columns, sort
 * items, criteria and hooks. Both "FİLTRELE" and "TÜMÜ" end in filtrele(), which turns the
 * criteria into a filter on the view, paints the list, runs the after-filter hook and refreshes
 * the buttons. The first show event sorts and lists, and the hide event takes filter and index off
 * the view again. Work started from buttons and window events runs through guards that report
 * exceptions.
 */
#include "ui/report_screen.h"

#include <QApplication>
#include <QButtonGroup>
#include <algorithm>
#include <QComboBox>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "db/data_source.h"
#include "db/field_format.h"
#include "db/table.h"
#include "ui/db_grid.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/layout_store.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"

namespace ui {

namespace {

// Heights of the criteria area in its two states. criteriaHidden() recognises the hidden state by
// comparing with kAreaHidden, so the two values must differ.
constexpr int kAreaOpen = 165;
constexpr int kAreaHidden = 30;
// Width of a group that is slid shut; it leaves room for the 22 pixel caption strip, which stays
// clickable.
constexpr int kCollapsed = 67;
constexpr int kStrip = 29;

// Plain UTF-8 literals: build() must read them with fromUtf8(), as Latin-1 would garble the
// Turkish letters.
const char* const kGroupCaptions[3] = {"FİLTRE ŞARTI", "FİLTRE ARALIĞI ( 1 )", "FİLTRE ARALIĞI ( 2 )"};

// The clickable caption strip of a criteria group: its text written bottom to top.
class CaptionStrip : public QPushButton {
public:
    explicit CaptionStrip(const QString& text) : QPushButton(text) { }

protected:
    // Replaces the button's own painting entirely, so the strip has no pressed, hover or focus
    // look.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        p.setPen(palette().buttonText().color());
        p.setFont(font());
        // Moves the origin to the bottom left corner and turns it a quarter left, so text runs
        // upwards. Width and height change places in the rectangle: a strip 22 wide and 120 high
        // draws into 120 × 22.
        p.translate(0, height());
        p.rotate(-90);
        p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
    }
};

// Enter in a criterion runs "FİLTRELE" (and the screen's Enter order is left out for it).
class EnterFilters : public QObject {
public:
    EnterFilters(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Key_Return is the main key and Key_Enter the one on the keypad. Returning true ends
            // the event here, so neither the edit nor the dialog sees the key.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                run_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> run_;
};

} // namespace

ReportScreen::ReportScreen(const QString& title, db::Table& view, db::DataSource& source, const Options& options,
                           QWidget* parent)
    : Screen(parent), title_(title), view_(view), source_(source), options_(options),
      tooLongMessage_(QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Kriteri Girdiniz.")),
      countText_(QStringLiteral("Listelenen Kayıt Sayısı = "))
{
    build();
    if (options_.maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

ReportScreen::~ReportScreen() = default;

void ReportScreen::build()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* main = new QVBoxLayout;
    outer->addLayout(main, 1);
    // Kept so that insertAboveList() and insertBelowList() can place widgets around the grid
    // later.
    listLayout_ = main;

    // Title strip with the quick menu.
    auto* strip = new QFrame;
    strip->setObjectName(QStringLiteral("Panel9"));
    strip->setFixedHeight(41);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(6, 2, 6, 2);
    QLabel* heading = newHeading(title_, QStringLiteral("Label_baslik"), {.scale = 1.3});
    stripLayout->addWidget(heading);
    stripLayout->addStretch();
    auto quick = [&](const QString& text, const char* name, const QString& hint) {
        auto* b = new QPushButton(text);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press
        // one of them by accident.
        b->setAutoDefault(false);
        stripLayout->addWidget(b);
        return b;
    };
    sortButton_ =
        quick(QStringLiteral("Sırala"), "oxButton_Siralama", QStringLiteral("Görüntülenen Kayıtları Sırala.."));
    exportButton_ = quick(QStringLiteral("Excele Gönder"), "SpeedButton_excele_gonder",
                          QStringLiteral("Görüntülenen Kayıtları Excele Gönder.."));
    printButton_ =
        quick(QStringLiteral("Yazdır"), "Speedbutton_yazdir", QStringLiteral("Görüntülenen Kayıtları Yazdır.."));
    connect(sortButton_, &QPushButton::clicked, this, [this] { showSortPanel(); });
    connect(exportButton_, &QPushButton::clicked, this, [this] {
        if (export_)
            runGuarded(export_);
    });
    connect(printButton_, &QPushButton::clicked, this, [this] {
        if (!print_)
            return;
        // Disabled during printing so that a second click cannot start another print if the work
        // lets events run. runGuarded() catches standard exceptions, so the button is also
        // restored after such a failure. refreshButtons() then has the last word and disables it
        // again when no rows are listed.
        printButton_->setEnabled(false);
        runGuarded(print_);
        printButton_->setEnabled(true);
        refreshButtons();
    });
    main->addWidget(strip);

    // The result grid and the sort panel over it.
    grid_ = new DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&source_);
    grid_->setMultiSelect(true);
    // A title wider than the column its report gives takes a second line instead of being cut.
    grid_->setWrappedTitles(true);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    gridMenu_ = new QMenu(this);
    gridMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* saveLayoutAction = gridMenu_->addAction(QStringLiteral("Rapor Şablonunu Kaydet"));
    saveLayoutAction->setObjectName(QStringLiteral("RaporablonunuKaydet1"));
    connect(saveLayoutAction, &QAction::triggered, this, [this] { saveLayout(); });
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { gridMenu_->popup(grid_->viewport()->mapToGlobal(at)); });
    main->addWidget(grid_, 1);

    // A child of the screen that is in no layout: it floats over the grid, and showSortPanel() has
    // to size and place it.
    sortPanel_ = new QFrame(this);
    sortPanel_->setObjectName(QStringLiteral("Panel_siralama_goruntu"));
    static_cast<QFrame*>(sortPanel_)->setFrameShape(QFrame::Box);
    sortPanel_->setAutoFillBackground(true);
    sortLayout_ = new QVBoxLayout(sortPanel_);
    sortGroup_ = new QButtonGroup(this);
    sortGroup_->setObjectName(QStringLiteral("RadioGroup_siralama"));
    // idClicked comes from clicks and not from setChecked(), so sortBy() can mark a radio button
    // without calling itself again.
    connect(sortGroup_, &QButtonGroup::idClicked, this, [this](int id) { runGuarded([this, id] { sortBy(id); }); });
    sortPanel_->hide();

    // The subtotal grid (hidden unless the report has subtotals).
    subtotalPanel_ = new QWidget;
    subtotalPanel_->setObjectName(QStringLiteral("Panel_alttoplam"));
    auto* subtotalLayout = new QVBoxLayout(subtotalPanel_);
    subtotalLayout->setContentsMargins(0, 0, 0, 0);
    auto* radios = new QHBoxLayout;
    subtotalOriginal_ = new QRadioButton(QStringLiteral("Alt Toplamı Orjinal Haliyle Göster"));
    subtotalOriginal_->setObjectName(QStringLiteral("RadioButton_orjinal"));
    subtotalOwn_ = new QRadioButton(QStringLiteral("Alt Toplamı Kpb Cinsinden Göster"));
    subtotalOwn_->setObjectName(QStringLiteral("RadioButton_kpb"));
    // Checked before the signals are connected, so building the screen does not count as a change
    // of choice.
    subtotalOriginal_->setChecked(true);
    radios->addWidget(subtotalOriginal_);
    radios->addWidget(subtotalOwn_);
    radios->addStretch();
    subtotalLayout->addLayout(radios);
    subtotalGrid_ = new DbGrid;
    subtotalGrid_->setObjectName(QStringLiteral("DBGrid_alttoplam"));
    subtotalGrid_->setRowSelect(true);
    subtotalGrid_->setMaximumHeight(110);
    // A subtotal title wider than its column takes a second line instead of being cut.
    subtotalGrid_->setWrappedTitles(true);
    subtotalLayout->addWidget(subtotalGrid_);
    subtotalPanel_->hide();
    for (QRadioButton* r : {subtotalOriginal_, subtotalOwn_})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A change toggles both radio buttons, one off and one on. Reacting only to the one
            // switched on runs the subtotals once per change.
            if (on && subtotalRerun_)
                runGuarded(subtotalRerun_);
        });
    main->addWidget(subtotalPanel_);

    // The criteria area.
    criteriaArea_ = new QFrame;
    criteriaArea_->setObjectName(QStringLiteral("Panel_super_zemin_M"));
    criteriaArea_->setFixedHeight(kAreaOpen);
    auto* areaLayout = new QVBoxLayout(criteriaArea_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    criteriaPanel_ = new QWidget;
    criteriaPanel_->setObjectName(QStringLiteral("Panel_filtrekriterleri_goruntu_M"));
    auto* groupsLayout = new QHBoxLayout(criteriaPanel_);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    groupsLayout->setSpacing(2);
    const char* groupNames[3] = {"GroupBox_filtre_sarti_M", "GroupBox_filtre_araligi_M", "GroupBox_filtre_araligi_2_M"};
    const char* captionNames[3] = {"SpeedButton_filtresarti", "SpeedButton_filtearaligi_1",
                                   "SpeedButton_filtearaligi_2"};
    // Each group is a box with its caption strip and a grid for the criteria. The first two are
    // followed by a narrow strip with a slide button and a hide button, so strip g lies between
    // groups g and g + 1.
    for (int g = 0; g < 3; ++g) {
        auto* box = new QFrame;
        box->setObjectName(QLatin1String(groupNames[g]));
        box->setFrameShape(QFrame::StyledPanel);
        auto* boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(1, 1, 1, 1);
        auto* caption = new CaptionStrip(QString::fromUtf8(kGroupCaptions[g]));
        caption->setObjectName(QLatin1String(captionNames[g]));
        caption->setFlat(true);
        caption->setAutoDefault(false);
        caption->setFocusPolicy(Qt::NoFocus);
        QFont small = caption->font();
        small.setPointSizeF(7.5);
        small.setBold(true);
        caption->setFont(small);
        caption->setFixedWidth(22);
        caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        boxLayout->addWidget(caption);
        auto* content = new QWidget;
        auto* grid = new QGridLayout(content);
        grid->setContentsMargins(2, 2, 2, 2);
        grid->setHorizontalSpacing(3);
        grid->setVerticalSpacing(2);
        boxLayout->addWidget(content, 1);
        groups_[g] = box;
        groupContent_[g] = content;
        groupLayouts_[g] = grid;
        groupCaptions_[g] = caption;
        groupsLayout->addWidget(box);
        if (g < 2) {
            auto* slide = new QFrame;
            slide->setObjectName(g == 0 ? QStringLiteral("GroupBox_kizak_M") : QStringLiteral("GroupBox_kizak_2_M"));
            slide->setFixedWidth(kStrip);
            auto* slideLayout = new QVBoxLayout(slide);
            slideLayout->setContentsMargins(0, 0, 0, 0);
            auto* button = new QPushButton(QStringLiteral(">"));
            button->setObjectName(g == 0 ? QStringLiteral("SpeedButton_kizak_M")
                                         : QStringLiteral("SpeedButton_kizak_2_M"));
            button->setAutoDefault(false);
            button->setFocusPolicy(Qt::NoFocus);
            button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
            button->setFixedWidth(kStrip);
            auto* hide = new QPushButton(QStringLiteral("v"));
            hide->setObjectName(g == 0 ? QStringLiteral("SpeedButton_gizle_M")
                                       : QStringLiteral("SpeedButton_gizle_2_M"));
            hide->setToolTip(QStringLiteral("Filtre Kriterlerini Gizle(Alt+G)"));
            hide->setAutoDefault(false);
            hide->setFocusPolicy(Qt::NoFocus);
            hide->setFixedWidth(kStrip);
            slideLayout->addWidget(button, 1);
            slideLayout->addWidget(hide);
            connect(hide, &QPushButton::clicked, this, [this] { hideCriteria(); });
            // Captures g by value, since the loop variable is gone by the time of a click.
            connect(button, &QPushButton::clicked, this, [this, g] { g == 0 ? slideFirst() : slideSecond(); });
            strips_[g] = slide;
            slideButtons_[g] = button;
            groupsLayout->addWidget(slide);
        }
    }
    connect(groupCaptions_[0], &QPushButton::clicked, this, [this] { slideFirst(); });
    connect(groupCaptions_[1], &QPushButton::clicked, this,
            [this] { state_ == SlideState::Conditions ? slideFirst() : slideSecond(); });
    connect(groupCaptions_[2], &QPushButton::clicked, this, [this] { slideSecond(); });
    row->addWidget(criteriaPanel_, 1);

    // The command column.
    auto* commands = new QFrame;
    commands->setObjectName(QStringLiteral("Panel_filtrele_taban_M"));
    commands->setFixedWidth(146);
    auto* commandLayout = new QVBoxLayout(commands);
    commandLayout->setContentsMargins(2, 2, 2, 2);
    filterButton_ = new QPushButton(QStringLiteral("FİLTRELE"));
    filterButton_->setObjectName(QStringLiteral("oxButton_filtrele_M"));
    filterButton_->setToolTip(QStringLiteral("Sol Tarafta Girilen Kriterlere Uygun Kayıtları Göster.."));
    filterButton_->setMinimumHeight(48);
    allButton_ = new QPushButton(QStringLiteral("TÜMÜ"));
    allButton_->setObjectName(QStringLiteral("panel_tumu"));
    allButton_->setToolTip(QStringLiteral("Tüm Kayıtları Göster.."));
    showCriteriaButton_ = new QPushButton(QStringLiteral("^ ^ ^ "));
    showCriteriaButton_->setObjectName(QStringLiteral("oxButton_super_paneli_goster_M"));
    showCriteriaButton_->setToolTip(QStringLiteral("Filtre Kriterlerini Görüntüle.."));
    showCriteriaButton_->hide();
    for (QPushButton* b : {filterButton_, allButton_, showCriteriaButton_}) {
        b->setAutoDefault(false);
        commandLayout->addWidget(b);
    }
    commandLayout->addStretch();
    connect(filterButton_, &QPushButton::clicked, this, [this] { filterClicked(); });
    connect(allButton_, &QPushButton::clicked, this, [this] { showAll(); });
    connect(showCriteriaButton_, &QPushButton::clicked, this, [this] { showCriteria(); });
    row->addWidget(commands);
    areaLayout->addLayout(row, 1);

    // The status bar: 0 the count, 1 free, 2 the list mode.
    auto* statusBar = new QFrame;
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setFrameShape(QFrame::StyledPanel);
    statusBar->setFixedHeight(22);
    auto* statusLayout = new QHBoxLayout(statusBar);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    const int widths[3] = {300, 200, 200};
    for (int p = 0; p < 3; ++p) {
        status_[p] = new QLabel;
        status_[p]->setObjectName(QStringLiteral("StatusPanel%1").arg(p));
        status_[p]->setMinimumWidth(widths[p] / 2);
        if (p > 0)
            status_[p]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        statusLayout->addWidget(status_[p], p == 0 ? 2 : 1);
    }
    areaLayout->addWidget(statusBar);
    main->addWidget(criteriaArea_);

    // The separator and the right button column. The separator is the gap between the list and
    // the buttons, kept also while it is hidden: a filtered list shows it without widening the
    // screen (at 1024 pixels a few more would push the buttons off the screen).
    outer->setSpacing(0);
    separator_ = new QFrame;
    separator_->setObjectName(QStringLiteral("Separator_Sag"));
    separator_->setFrameShape(QFrame::VLine);
    separator_->setFixedWidth(6);
    QSizePolicy keepsItsPlace = separator_->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);
    separator_->setSizePolicy(keepsItsPlace);
    separator_->hide();
    outer->addWidget(separator_);
    auto* right = new QFrame;
    right->setObjectName(QStringLiteral("Panel7"));
    right->setFixedWidth(100);
    actionLayout_ = new QVBoxLayout(right);
    actionLayout_->setContentsMargins(2, 2, 2, 2);
    // The stretch goes in first, and addActionButton() inserts above it; this keeps "Çıkış" at the
    // bottom of the column.
    actionLayout_->addStretch();
    auto* close = new QPushButton(QStringLiteral("Çıkış"));
    close->setObjectName(QStringLiteral("SpeedButton_cikis"));
    close->setToolTip(QStringLiteral("Formu Kapat..       (Esc)"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    actionLayout_->addWidget(close);
    outer->addWidget(right);

    // Keys of the report screens.
    bindKey(QKeySequence(Qt::ALT | Qt::Key_F), [this] { filterClicked(); });
    bindKey(QKeySequence(Qt::ALT | Qt::Key_T), [this] { showAll(); });
    bindKey(QKeySequence(Qt::ALT | Qt::Key_G), [this] { hideCriteria(); });
    bindKey(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { slideFirst(); });
    bindKey(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { slideFirst(); });

    // The stored layout: the grid's columns and "radio_index".
    grid_->attachLayout(*this, QStringLiteral("DBGrid1"));
    addLayoutPart([](LayoutStore&) {}, [](LayoutStore& store) { store.setValue(QStringLiteral("radio_index"), 0); });

    // Must come after the groups, strips and slide buttons exist, as it changes all of them.
    setSlideState(SlideState::Conditions);
    resize(1000, 700);
}

// Keeps exceptions from travelling through Qt's signal and event handling, which does not support
// that. An error ends the work at that point and is reported. Only types derived from
// std::exception are caught.
void ReportScreen::runGuarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

void ReportScreen::setColumns(std::vector<GridColumn> columns)
{
    grid_->setColumns(std::move(columns));
}

void ReportScreen::setSortItems(std::vector<SortItem> items, int defaultItem)
{
    sortItems_ = std::move(items);
    defaultSort_ = defaultItem;
    // buttons() returns a list of its own, so removing from the group inside the loop does not
    // disturb it. Deleting a radio button also takes it out of the panel's layout.
    for (QAbstractButton* b : sortGroup_->buttons()) {
        sortGroup_->removeButton(b);
        delete b;
    }
    for (int i = 0; i < int(sortItems_.size()); ++i) {
        auto* radio = new QRadioButton(sortItems_[std::size_t(i)].caption);
        // The button's id is its index in sortItems_, which is what sortBy() expects. The default
        // item is not applied here but at the next preparation in showEvent().
        sortGroup_->addButton(radio, i);
        sortLayout_->addWidget(radio);
    }
    sortPanel_->adjustSize();
}

void ReportScreen::setCriteria(std::function<void(CriteriaBuilder&)> build)
{
    // Only stored: filtrele() calls it anew on each run with a fresh builder, so it must read the
    // inputs at that moment.
    criteria_ = std::move(build);
}

void ReportScreen::setTwoGroups(bool two)
{
    // Set before setSlideState(), which refuses the second ranges while this is on. A screen
    // standing on the group that now disappears moves to the first ranges.
    twoGroups_ = two;
    groups_[2]->setVisible(!two);
    strips_[1]->setVisible(!two);
    setSlideState(state_ == SlideState::Ranges2 && two ? SlideState::Ranges1 : state_);
}

QGridLayout* ReportScreen::criteriaGroup(int group) const
{
    // No range check: the group must be 0, 1 or 2.
    return groupLayouts_[group];
}

void ReportScreen::addCriterion(int group, const QString& caption, QWidget* first, QWidget* second, int row, int column,
                                Caption size)
{
    QGridLayout* grid = groupLayouts_[group];
    // A negative row means the next free one. An empty QGridLayout already reports one row, so
    // cell (0, 0) tells whether it is used: the first criterion gets row 0, the second row 1.
    if (row < 0)
        row = grid->rowCount() == 1 && !grid->itemAtPosition(0, 0) ? 0 : grid->rowCount();
    // A criterion takes three grid columns: caption, first and second input. Column 1 of the
    // caller therefore begins at grid column 3.
    const int at = column * 3;
    auto* label = new QLabel(caption);
    if (caption.size() > 20 && size == Caption::WrapWhenLong) {
        // A long caption takes two smaller lines rather than the room of the edits.
        QFont small = label->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        label->setFont(small);
        label->setWordWrap(true);
        label->setMinimumWidth(105);
        label->setMaximumWidth(160);
    } else {
        // Stops the layout from squeezing the caption below the width of its text.
        label->setMinimumWidth(label->sizeHint().width());
    }
    grid->addWidget(label, row, at);
    // A single input spans both input columns, so it lines up with the pairs in other rows.
    grid->addWidget(first, row, at + 1, 1, second ? 1 : 2);
    if (second)
        grid->addWidget(second, row, at + 2);
    for (QWidget* w : {first, second}) {
        if (!w)
            continue;
        // Remembered for setFiltersOnEnterOnly(), which goes through this list. Enter filters from
        // each new criterion until that is changed.
        criteriaWidgets_.push_back(w);
        setFiltersOnEnter(w, true);
    }
}

void ReportScreen::setFiltersOnEnter(QWidget* criterion, bool filters)
{
    // One filter object, made on first use, serves the criteria. Installing it again on the same
    // widget does not double it, as Qt moves an installed filter instead of adding it twice.
    if (!enterFilter_)
        enterFilter_ = new EnterFilters(this, [this] { filterClicked(); });
    auto wire = [this, filters](QWidget* w) {
        w->setProperty("kvKeepsEnter", filters);
        w->setProperty("kvFiltersOnEnter", filters);
        if (filters)
            w->installEventFilter(enterFilter_);
        else
            w->removeEventFilter(enterFilter_);
    };
    wire(criterion);
    // An editable combo box has a line edit of its own, which gets the same setting. A combo box
    // made editable later needs this method called again.
    if (auto* combo = qobject_cast<QComboBox*>(criterion); combo && combo->lineEdit())
        wire(combo->lineEdit());
}

void ReportScreen::setFiltersOnEnterOnly(const std::vector<QWidget*>& criteria)
{
    // Covers only widgets added through addCriterion(): those in the list get the Enter behaviour
    // and the others lose it.
    for (QWidget* w : criteriaWidgets_)
        setFiltersOnEnter(w, std::find(criteria.begin(), criteria.end(), w) != criteria.end());
}

bool ReportScreen::filtersOnEnter(QWidget* criterion) const
{
    // A widget that was never wired has no such property and gives false.
    return criterion->property("kvFiltersOnEnter").toBool();
}

QPushButton* ReportScreen::addActionButton(const QString& text, const QString& objectName, const QString& hint)
{
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setMinimumHeight(40);
    QFont small = b->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    b->setFont(small);
    // The number of buttons so far is the insert position: with two present, the third goes to
    // index 2, below them and above the stretch.
    actionLayout_->insertWidget(int(actionButtons_.size()), b);
    actionButtons_.push_back(b);
    return b;
}

void ReportScreen::enableSubtotals(db::DataSource& subtotals, std::vector<GridColumn> columns,
                                   std::function<void()> rerun)
{
    // Giving the grid a source is also what makes filtrele(), showEvent() and hideEvent() switch
    // the subtotals on and off, as they test for it. The source has to stay alive as long as the
    // screen uses it.
    subtotalGrid_->setDataSource(&subtotals);
    subtotalGrid_->setColumns(std::move(columns));
    subtotalRerun_ = std::move(rerun);
    subtotalPanel_->show();
}

bool ReportScreen::subtotalsInOwnCurrency() const
{
    return subtotalOwn_->isChecked();
}

void ReportScreen::insertAboveList(QWidget* widget)
{
    // Goes directly above the grid, so of several widgets the last one inserted stands nearest to
    // the list.
    listLayout_->insertWidget(listLayout_->indexOf(grid_), widget);
}

void ReportScreen::insertBelowList(QWidget* widget)
{
    // Goes directly under the grid and pushes widgets inserted earlier further down.
    listLayout_->insertWidget(listLayout_->indexOf(grid_) + 1, widget);
}

bool ReportScreen::hasRows() const
{
    // A disabled source counts as no rows even if the view holds records, because the grid shows
    // none of them then. The view is asked whether it is empty only when it is active.
    return source_.isEnabled() && view_.isActive() && !view_.isEmpty();
}

std::vector<QVariant> ReportScreen::listedKeys(const QString& keyField) const
{
    std::vector<QVariant> keys;
    // Follows the same rule as hasRows(): with the source disabled the result is empty, whatever
    // the view holds.
    if (source_.isEnabled())
        forEachListedRow(view_, [&] { keys.push_back(view_.fieldByName(keyField).value()); });
    return keys;
}

void ReportScreen::setDoubleClickButton(QPushButton* button)
{
    // The button is the receiver of the connection, so the connection ends when the button is
    // deleted. The button's state is read at each double click, so the rules for enabling it hold
    // here too.
    connect(grid_, &QAbstractItemView::doubleClicked, button, [button] {
        if (button->isEnabled())
            button->click();
    });
}

QLineEdit* ReportScreen::edit(const QString& objectName) const
{
    // Searches the whole screen by object name and gives null when there is no such edit.
    return findChild<QLineEdit*>(objectName);
}

QComboBox* ReportScreen::combo(const QString& objectName) const
{
    return findChild<QComboBox*>(objectName);
}

bool ReportScreen::filtrele()
{
    // showEvent() switched these sources off so that the screen opened empty; running a filter
    // brings them back. This happens before the criteria are checked, so the sources stay on even
    // if the filter is then refused.
    if (options_.openEmpty) {
        source_.setEnabled(true);
        if (subtotalGrid_->dataSource())
            subtotalGrid_->dataSource()->setEnabled(true);
    }
    CriteriaBuilder builder;
    if (criteria_)
        criteria_(builder);
    // Returns before the view is touched, so the previous filter and its list remain in force.
    if (builder.tooLong()) {
        messages().warning(QStringLiteral("Uyarı"), tooLongMessage_);
        return false;
    }
    try {
        // Runs after the criteria were accepted but before the view is filtered. An exception here
        // skips the filter and is handled like one from the view.
        if (beforeApply_)
            beforeApply_();
        view_.setFilter(builder.filter());
        view_.setFiltered(true);
        // The grid's first rows are on screen before the view is counted, and the count before
        // the after-filter work (subtotals over every listed row) runs.
        showListNow();
        if (afterFilter_)
            afterFilter_();
    } catch (const std::exception& e) {
        reportError(e);
        // The view may have been changed before the error came, so buttons and count are brought
        // in line with what it holds now.
        refreshButtons();
        return false;
    }
    refreshButtons();
    return true;
}

void ReportScreen::filterClicked()
{
    // After a refused or failed filter the separator and the status text keep describing the
    // earlier list.
    if (!filtrele())
        return;
    separator_->show();
    allButton_->setEnabled(true);
    status_[2]->setText(QStringLiteral("Filtrelenmiş Kayıtlar Listelendi     "));
}

void ReportScreen::clearCriteria()
{
    for (QWidget* content : groupContent_) {
        for (QLineEdit* edit : content->findChildren<QLineEdit*>()) {
            // The line edit inside a combo box belongs to the combo loop below, which resets the
            // selection and the text together.
            if (qobject_cast<QComboBox*>(edit->parentWidget()))
                continue;
            edit->clear();
            // clear() does not emit textEdited, so the colour that marks an empty amount has to be
            // set by hand.
            if (edit->property("kvAmountEdit").toBool())
                watchAmountEdit(edit);
        }
        for (QComboBox* combo : content->findChildren<QComboBox*>()) {
            // Index -1 means no selection. Text typed into an editable combo box is not tied to an
            // index and must be emptied separately.
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->setEditText(QString());
        }
        for (QCheckBox* check : content->findChildren<QCheckBox*>()) {
            // Check boxes with this property keep their state, so they still count when all
            // records are listed.
            if (check->property("kvKeptByShowAll").toBool())
                continue;
            // Handlers on the check box would otherwise run while the criteria are only half
            // cleared.
            const QSignalBlocker quiet(check);
            check->setChecked(false);
        }
    }
}

void ReportScreen::showAll()
{
    // The filter is not removed directly: the inputs are emptied and filtrele() builds it again
    // from them. The hook in between can put values back that should apply to the full list too.
    clearCriteria();
    if (afterClear_)
        afterClear_();
    separator_->hide();
    filterButton_->setEnabled(true);
    status_[2]->setText(QStringLiteral("Tüm Kayıtlar Listelendi     "));
    filtrele();
}

void ReportScreen::refreshButtons()
{
    const bool rows = hasRows();
    exportButton_->setEnabled(rows);
    printButton_->setEnabled(rows && print_); // a report without a print layout leaves it disabled
    // Runs after the standard rules, so a report can overrule them as well as set its own buttons.
    if (buttonRule_)
        buttonRule_(rows);
    writeCount();
}

void ReportScreen::showListNow()
{
    // repaint() draws at once, while update() would wait for the event loop, which gets no turn
    // before the after-filter work.
    if (isVisible())
        grid_->repaint();
    writeCount();
    if (isVisible())
        status_[0]->repaint();
}

void ReportScreen::writeCount()
{
    // With the source disabled the panel stays empty instead of giving a number for records the
    // grid does not show.
    if (source_.isEnabled() && view_.isActive())
        status_[0]->setText(countText_ + QString::number(view_.recordCount()));
    else
        status_[0]->clear();
}

QString ReportScreen::statusText(int panel) const
{
    return status_[panel]->text();
}

void ReportScreen::sortBy(int item)
{
    // The panel closes for an unknown item too, but the order of the list then stays as it was.
    sortPanel_->hide();
    if (item < 0 || item >= int(sortItems_.size()))
        return;
    sortItem_ = item;
    if (QAbstractButton* b = sortGroup_->button(item))
        b->setChecked(true);
    view_.setIndexName(sortItems_[std::size_t(item)].indexName);
}

void ReportScreen::showSortPanel()
{
    const QPoint at = grid_->mapTo(this, QPoint(0, 0));
    sortPanel_->adjustSize();
    // Lines up the right edges of panel and button. With the button at 700, 80 wide, and a panel
    // of 200, x is 700 - 200 + 80 = 580, and both end at 780. A wide panel is held at the left
    // edge instead of starting outside the screen.
    const int x = std::max(0, sortButton_->mapTo(this, QPoint(0, 0)).x() - sortPanel_->width() + sortButton_->width());
    sortPanel_->move(x, at.y());
    sortPanel_->show();
    sortPanel_->raise();
    // Puts the keyboard on the item in force, so the choice starts from the current order.
    if (QAbstractButton* b = sortGroup_->button(sortItem_))
        b->setFocus();
}

void ReportScreen::setSlideState(SlideState state)
{
    // Guards the callers that ask for the second ranges without knowing that this screen has only
    // two groups.
    if (twoGroups_ && state == SlideState::Ranges2)
        state = SlideState::Ranges1;
    state_ = state;
    const int filled = state == SlideState::Conditions ? 0 : state == SlideState::Ranges1 ? 1 : 2;
    auto* groupsLayout = static_cast<QHBoxLayout*>(criteriaPanel_->layout());
    for (int g = 0; g < 3; ++g) {
        // Exactly one group shows its contents and takes the free width; the others shrink to
        // their caption strip.
        const bool fills = g == filled;
        groupContent_[g]->setVisible(fills);
        if (fills) {
            // setFixedWidth() had set both minimum and maximum, so both must be released before
            // the group can grow again.
            groups_[g]->setMinimumWidth(0);
            groups_[g]->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            groups_[g]->setFixedWidth(kCollapsed);
        }
        groupsLayout->setStretchFactor(groups_[g], fills ? 1 : 0);
    }
    // The arrows are more than decoration: slideFirst() and slideSecond() read them to choose the
    // direction, so text and state have to change together here.
    const bool first = state == SlideState::Conditions;
    slideButtons_[0]->setText(first ? QStringLiteral(">") : QStringLiteral("<"));
    slideButtons_[0]->setToolTip(first ? QStringLiteral("Filtre Aralığını Göster (Alt+ ->)")
                                       : QStringLiteral("Filtre Şartını Göster (Alt+ <-)"));
    // The second button points forward from the conditions as well, so one click there leads
    // straight to the second ranges.
    const bool second = state != SlideState::Ranges2;
    slideButtons_[1]->setText(second ? QStringLiteral(">") : QStringLiteral("<"));
    slideButtons_[1]->setToolTip(second ? QStringLiteral("Filtre Aralığı-2 Göster (Alt+ ->)")
                                        : QStringLiteral("Filtre Aralığı-1 Göster (Alt+ <-)"));
}

void ReportScreen::slideFirst()
{
    // ">" leads to the first ranges and "<" back to the conditions, also when the second ranges
    // are open. Changing the button's text elsewhere would break this.
    setSlideState(slideButtons_[0]->text() == QStringLiteral(">") ? SlideState::Ranges1 : SlideState::Conditions);
}

void ReportScreen::slideSecond()
{
    setSlideState(slideButtons_[1]->text() == QStringLiteral(">") ? SlideState::Ranges2 : SlideState::Ranges1);
}

void ReportScreen::hideCriteria()
{
    criteriaArea_->setFixedHeight(kAreaHidden);
    criteriaPanel_->hide();
    filterButton_->hide();
    allButton_->hide();
    showCriteriaButton_->show();
    // The widget that had the focus may just have been hidden; this gives the keyboard a visible
    // place and lets the user bring the criteria back from there.
    showCriteriaButton_->setFocus();
}

void ReportScreen::showCriteria()
{
    criteriaArea_->setFixedHeight(kAreaOpen);
    criteriaPanel_->show();
    filterButton_->show();
    allButton_->show();
    showCriteriaButton_->hide();
    filterButton_->setFocus();
}

bool ReportScreen::criteriaHidden() const
{
    // setFixedHeight() changes the maximum height immediately, so the answer is right even if the
    // layout has not resized the area yet.
    return criteriaArea_->height() == kAreaHidden || criteriaArea_->maximumHeight() == kAreaHidden;
}

void ReportScreen::watchAmountEdit(QLineEdit* edit)
{
    auto paint = [edit] {
        QPalette p = edit->palette();
        // The colour is also a marker: amountValue() takes white text as no amount entered.
        p.setColor(QPalette::Text, edit->text().isEmpty() ? QColor(Qt::white) : QColor(Qt::black));
        edit->setPalette(p);
    };
    // The property makes repeated calls harmless: the signals are connected once, and later calls
    // only set the colour.
    if (!edit->property("kvAmountEdit").toBool()) {
        edit->setProperty("kvAmountEdit", true);
        // textEdited comes from the user's typing and not from setText(). Code that fills the edit
        // must call watchAmountEdit() again, or the new text can stay white and be ignored.
        QObject::connect(edit, &QLineEdit::textEdited, edit, paint);
        QObject::connect(edit, &QLineEdit::editingFinished, edit, paint);
    }
    paint();
}

std::optional<double> ReportScreen::amountValue(const QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    // Only a missing entry gives no value. A typed 0 is black text and goes on to parseNumber()
    // like other amounts.
    if (text.isEmpty() || edit->palette().color(QPalette::Text) == QColor(Qt::white))
        return std::nullopt;
    return db::format::parseNumber(text);
}

void ReportScreen::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    // Qt can send more than one show event while the screen is open. The flag lets the preparation
    // run once, until hideEvent() clears it for the next opening.
    if (prepared_)
        return;
    prepared_ = true;
    runGuarded([this] {
        setWindowTitle(programCaption());
        // The order is set before the first listing, so the list does not appear unsorted and then
        // change.
        if (!sortItems_.empty())
            sortBy(defaultSort_);
        setSlideState(SlideState::Conditions);
        // The last chance for a report to set its starting values before the first list is made.
        if (beforeFirstList_)
            beforeFirstList_();
        if (options_.openEmpty) {
            // Disabling the sources empties the grids without closing the view; the first run of
            // filtrele() enables them.
            source_.setEnabled(false);
            if (subtotalGrid_->dataSource())
                subtotalGrid_->dataSource()->setEnabled(false);
            refreshButtons();
        } else if (listAtShow_) {
            showAll();
        }
        // Values set by the hook or by showAll() did not come from typing, so the colours are
        // brought up to date here across the whole screen.
        for (QLineEdit* edit : findChildren<QLineEdit*>())
            if (edit->property("kvAmountEdit").toBool())
                watchAmountEdit(edit);
    });
    // The list opens with the focus in its grid (not on the first button of the title strip),
    // unless the report has put it elsewhere.
    if (!focusWidget())
        grid_->setFocus();
}

void ReportScreen::hideEvent(QHideEvent* event)
{
    Screen::hideEvent(event);
    // Nothing to undo when the screen was not prepared or has already been put back.
    if (!prepared_)
        return;
    prepared_ = false;
    runGuarded([this] {
        if (view_.isActive()) {
            // The index and the record check stay on the view when the report asked for that; the
            // filter is removed in either case.
            if (!keepIndex_)
                view_.setIndexName(QString());
            view_.setFiltered(false);
            view_.setFilter(QString());
            if (!keepRecordCheck_)
                view_.setOnFilterRecord({});
        }
        if (options_.openEmpty) {
            // Also needed when no filter was run: the sources would otherwise stay disabled after
            // the screen is gone.
            source_.setEnabled(true);
            if (subtotalGrid_->dataSource())
                subtotalGrid_->dataSource()->setEnabled(true);
        }
    });
}

} // namespace ui
