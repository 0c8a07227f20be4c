#include "ui/db_grid.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "db/table.h"
#include "ui/grid_delegate.h"
#include "ui/pending_value.h"
#include "ui/screen.h"

namespace ui {

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), model_(new DataSetModel(this))
{
    setModel(model_);
    auto* delegate = new GridDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &GridDelegate::ellipsisClicked, this, &DbGrid::ellipsisClicked);
    connect(model_, &DataSetModel::cursorMoved, this, &DbGrid::followCursor);
    connect(model_, &DataSetModel::columnsReset, this, &DbGrid::applyColumnGeometry);
    connect(model_, &DataSetModel::countFinished, this, &DbGrid::goToLastRowCounted);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditable(false);
    setTabKeyNavigation(true);
    // Every grid's titles wrap instead of being cut at the widths its screen gives.
    setWrappedTitles(true);
}

void DbGrid::fitHeightToRows(int fewest, int most)
{
    const bool first = fewestRows_ == 0;
    fewestRows_ = std::max(1, fewest);
    mostRows_ = std::max(fewestRows_, most);
    // Rows as high as a line of text needs, so that a few grids of totals fit beside a list.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    if (first) {
        connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::refitHeight);
        connect(model_, &QAbstractItemModel::layoutChanged, this, &DbGrid::refitHeight);
        connect(model_, &QAbstractItemModel::rowsInserted, this, &DbGrid::refitHeight);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, &DbGrid::refitHeight);
        connect(horizontalHeader(), &QHeaderView::geometriesChanged, this, &DbGrid::refitHeight);
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &DbGrid::refitHeight);
    }
    refitHeight();
}

void DbGrid::refitHeight()
{
    if (fewestRows_ == 0)
        return;
    const int rows = std::clamp(model_->rowCount(), fewestRows_, mostRows_);
    int height = 2 * frameWidth() + rows * verticalHeader()->defaultSectionSize();
    const QHeaderView* titles = horizontalHeader();
    if (!titles->isHidden())
        height += std::max(titles->sizeHint().height(), titles->minimumHeight());
    if (horizontalScrollBar()->maximum() > 0 && horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        height += horizontalScrollBar()->sizeHint().height();
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

void DbGrid::setDataSource(db::DataSource* source)
{
    lastRowWanted_ = false;
    model_->setDataSource(source);
    applyColumnGeometry();
}

void DbGrid::setColumns(std::vector<GridColumn> columns)
{
    // While the user works in the grid (a cell being edited, or the focus in it) its current cell
    // stays on its row and field: a grid whose columns are set again while a cell is being left
    // (its pick lists refilled by the value written, after a question) goes on from that cell. A
    // grid set up anew starts as a new grid does.
    const QModelIndex current = currentIndex();
    const QWidget* focused = QApplication::focusWidget();
    const bool working = model_->hasDefinedColumns()
        && (state() == EditingState || (focused && (focused == this || isAncestorOf(focused))));
    QString field;
    if (working && current.isValid() && current.column() < int(model_->columns().size()))
        field = model_->columns()[std::size_t(current.column())].field;
    model_->setColumns(std::move(columns));
    const int row = model_->currentRow();
    if (field.isEmpty() || row < 0 || row >= model_->rowCount())
        return;
    const auto& now = model_->columns();
    for (int i = 0; i < int(now.size()); ++i)
        if (now[std::size_t(i)].field == field) {
            selectionModel()->setCurrentIndex(model_->index(row, i), followCommand());
            return;
        }
}

void DbGrid::applyColumnGeometry()
{
    const auto& cols = model_->columns();
    for (int i = 0; i < int(cols.size()); ++i) {
        const GridColumn& c = cols[std::size_t(i)];
        setColumnHidden(i, !c.visible);
        if (c.width > 0)
            setColumnWidth(i, c.width);
    }
    followCursor(model_->currentRow());
}

void DbGrid::setColumnVisible(int column, bool visible)
{
    // The column's own flag follows, so that what reads the columns (the exports and prints of the
    // list) leaves out what the user does not see.
    model_->setColumnVisible(column, visible);
    setColumnHidden(column, !visible);
}

void DbGrid::setColumnTitle(int column, const QString& title)
{
    model_->setColumnTitle(column, title);
}

void DbGrid::setColumnReadOnly(int column, bool readOnly)
{
    model_->setColumnReadOnly(column, readOnly);
}

void DbGrid::setEditable(bool editable)
{
    model_->setReadOnly(!editable);
    setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                            | QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

void DbGrid::setRowSelect(bool rowSelect)
{
    rowSelect_ = rowSelect;
    setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DbGrid::setMultiSelect(bool multiSelect)
{
    multiSelect_ = multiSelect;
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // The cursor's row is not a choice of the user's.
    if (multiSelect)
        clearSelection();
}

std::vector<int> DbGrid::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        rows.push_back(i.row() + 1);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::vector<ColumnLayout> DbGrid::columnLayouts() const
{
    std::vector<ColumnLayout> out;
    const auto& cols = model_->columns();
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= int(cols.size()))
            continue;
        ColumnLayout c;
        c.field = cols[std::size_t(logical)].field;
        c.title = model_->headerData(logical, Qt::Horizontal).toString();
        c.width = header->sectionSize(logical);
        if (c.width == 0)
            c.width = cols[std::size_t(logical)].width;
        c.visible = !header->isSectionHidden(logical);
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<GridColumn> DbGrid::shownColumns() const
{
    const auto& cols = model_->columns();
    const QHeaderView* header = horizontalHeader();
    if (header->count() != int(cols.size()))
        return cols;
    std::vector<GridColumn> out;
    out.reserve(cols.size());
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        out.push_back(cols[std::size_t(logical)]);
    }
    return out;
}

void DbGrid::applyColumnLayouts(const std::vector<ColumnLayout>& layouts)
{
    if (layouts.empty())
        return;
    std::vector<GridColumn> cols = model_->columns();
    if (cols.empty())
        return;
    // Stored columns first, in their order; columns the layout does not know keep their order
    // after them; stored fields the grid no longer has are left out.
    std::vector<GridColumn> ordered;
    std::vector<bool> taken(cols.size(), false);
    for (const ColumnLayout& l : layouts) {
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (!taken[i] && cols[i].field.compare(l.field, Qt::CaseInsensitive) == 0) {
                GridColumn c = cols[i];
                if (!l.title.isEmpty())
                    c.title = l.title;
                if (l.width > 0)
                    c.width = l.width;
                c.visible = l.visible;
                ordered.push_back(std::move(c));
                taken[i] = true;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (!taken[i])
            ordered.push_back(cols[i]);
    // The new order becomes the model's order; the header starts again from it.
    setColumns(std::move(ordered));
}

void DbGrid::attachLayout(Screen& screen, const QString& gridName)
{
    screen.addLayoutPart([this, gridName](LayoutStore& store) { applyColumnLayouts(store.columns(gridName)); },
                         [this, gridName](LayoutStore& store) { store.setColumns(gridName, columnLayouts()); });
}

QAction* DbGrid::addLayoutSaveCommand(Screen& screen)
{
    auto* save = new QAction(QStringLiteral("Izgara Şablonunu Kaydet"), this);
    save->setObjectName(QStringLiteral("IzgaraSablonunuKaydet1"));
    connect(save, &QAction::triggered, &screen, [&screen] { screen.saveLayout(); });
    addAction(save);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    return save;
}

void DbGrid::moveToNextColumn()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const QHeaderView* header = horizontalHeader();
    const int n = header->count();
    const int visual = header->visualIndex(current.column());
    for (int step = 1; step <= n; ++step) {
        const int logical = header->logicalIndex((visual + step) % n);
        if (!header->isSectionHidden(logical)) {
            setCurrentIndex(model_->index(current.row(), logical));
            return;
        }
    }
}

void DbGrid::setWrappedTitles(bool wrapped)
{
    if (wrapped == wrappedTitles_)
        return;
    wrappedTitles_ = wrapped;
    QHeaderView* header = horizontalHeader();
    if (!wrapped) {
        header->setDefaultAlignment(Qt::AlignCenter);
        header->setTextElideMode(Qt::ElideRight);
        header->setMinimumHeight(0);
        disconnect(header, nullptr, this, nullptr);
        return;
    }
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // A single-line shortening would cut the title before it could wrap.
    header->setTextElideMode(Qt::ElideNone);
    connect(header, &QHeaderView::sectionResized, this, &DbGrid::fitTitles);
    connect(header, &QHeaderView::sectionCountChanged, this, &DbGrid::fitTitles);
    connect(header, &QHeaderView::geometriesChanged, this, &DbGrid::fitTitles);
    fitTitles();
}

void DbGrid::fitTitles()
{
    QHeaderView* header = horizontalHeader();
    if (!wrappedTitles_ || !header->model())
        return;
    // Measured in bold: the titles over the current cell's column are drawn bold.
    QFont titleFont = header->font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int padding = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    int lines = 1;
    for (int c = 0; c < header->count(); ++c) {
        // A section being hidden is first given no width and only then marked hidden: growing it
        // here would leave an empty gap in the header.
        if (header->isSectionHidden(c) || header->sectionSize(c) == 0)
            continue;
        const QString title = model_->headerData(c, Qt::Horizontal).toString().trimmed();
        // A word cannot be broken: its column grows to hold the longest one.
        int longestWord = 0;
        for (const QString& word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
        if (longestWord + padding > header->sectionSize(c)) {
            header->resizeSection(c, longestWord + padding);
            return; // sectionResized comes back here
        }
        const int room = std::max(1, header->sectionSize(c) - padding);
        const QRect needed = metrics.boundingRect(QRect(0, 0, room, 1000), Qt::TextWordWrap, title);
        lines = std::max(lines, std::min(3, (needed.height() + metrics.height() - 1) / metrics.height()));
    }
    const int height = lines * metrics.height() + padding;
    if (header->minimumHeight() != height) {
        header->setMinimumHeight(height);
        QMetaObject::invokeMethod(this, "updateGeometries", Qt::QueuedConnection);
    }
}

QModelIndex DbGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveEnd && (modifiers & Qt::ControlModifier) && model_->isCounting()) {
        lastRowWanted_ = true;
        return currentIndex();
    }
    if (action == MovePageDown && model_->isCounting()) {
        const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
        model_->countThrough(std::max(0, currentIndex().row()) + 2 * page);
    }
    return QTableView::moveCursor(action, modifiers);
}

void DbGrid::goToLastRowCounted()
{
    if (!lastRowWanted_)
        return;
    lastRowWanted_ = false;
    const QModelIndex target = QTableView::moveCursor(MoveEnd, Qt::ControlModifier);
    if (!target.isValid() || target == currentIndex())
        return;
    selectionModel()->setCurrentIndex(target, followCommand());
    scrollTo(target);
}

void DbGrid::mousePressEvent(QMouseEvent* event)
{
    lastRowWanted_ = false;
    QTableView::mousePressEvent(event);
}

void DbGrid::focusOutEvent(QFocusEvent* event)
{
    lastRowWanted_ = false;
    QTableView::focusOutEvent(event);
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (lastRowWanted_ && event->key() != Qt::Key_Control && event->key() != Qt::Key_Shift
        && event->key() != Qt::Key_Alt && event->key() != Qt::Key_Meta) {
        // Any other key gives up the way to the last row; Esc does nothing else.
        lastRowWanted_ = false;
        if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
            event->accept();
            return;
        }
    }
    if (escapeCancelsRowEdit_ && event->key() == Qt::Key_Escape && mods == Qt::NoModifier
        && state() != QAbstractItemView::EditingState) {
        auto* table = qobject_cast<db::Table*>(model_->dataSet());
        if (table && table->isEditing()) {
            table->cancel();
            event->accept();
            return;
        }
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier
        && state() != QAbstractItemView::EditingState) {
        moveToNextColumn();
        event->accept();
        return;
    }
    // BackSpace or Delete on a cell empties it, as a typed key replaces it: the cell's editor opens
    // without the value (Esc there gives the value back, Enter writes the empty cell).
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && mods == Qt::NoModifier
        && state() != QAbstractItemView::EditingState && currentIndex().isValid()
        && (model_->flags(currentIndex()) & Qt::ItemIsEditable) && edit(currentIndex(), AllEditTriggers, event)) {
        if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(currentIndex())))
            editor->clear();
        else if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            line->clear();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // An editor that lost the focus to a message its value raised (a question, a refusal) is still
    // its window's focus: the grid takes it over, so the window gives it back to the grid, not to
    // its first control.
    const QWidget* windowFocus = window()->focusWidget();
    const bool keepsFocus = windowFocus && (windowFocus == editor || editor->isAncestorOf(windowFocus));
    QTableView::closeEditor(editor, hint);
    const QWidget* now = window()->focusWidget();
    if (keepsFocus && (!now || now == editor || editor->isAncestorOf(now) || !now->isVisible()))
        setFocus(Qt::OtherFocusReason);
    // Enter in a cell editor writes the value (SubmitModelCache) and goes on to the next column.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        moveToNextColumn();
}

bool DbGrid::opensEditor(const QModelIndex& index, EditTrigger trigger) const
{
    if (!index.isValid() || state() == QAbstractItemView::EditingState || indexWidget(index)
        || !(model_->flags(index) & Qt::ItemIsEditable))
        return false;
    if (trigger == AllEditTriggers)
        return true;
    if ((trigger & editTriggers()) == SelectedClicked && !selectionModel()->isSelected(index))
        return false;
    return (trigger & editTriggers()) != 0;
}

bool DbGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!editAsked_ || !opensEditor(index, trigger))
        return QTableView::edit(index, trigger, event);
    const db::DataSet* shown = model_->dataSet();
    const int column = index.column();
    if (!editAsked_(index.row(), column))
        return false;
    QModelIndex target = index;
    if (model_->dataSet() != shown) {
        const int row = model_->currentRow();
        if (row < 0)
            return false;
        target = model_->index(row, column);
        selectionModel()->setCurrentIndex(target, followCommand());
        scrollTo(target);
    }
    return QTableView::edit(target, trigger, event);
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (following_ || !current.isValid())
        return;
    if (current.row() == model_->currentRow())
        return;
    if (!commitPendingValues() || !model_->moveCursorTo(current.row()))
        followCursor(model_->currentRow());
}

QItemSelectionModel::SelectionFlags DbGrid::followCommand() const
{
    return multiSelect_ ? QItemSelectionModel::NoUpdate
                        : QItemSelectionModel::ClearAndSelect
            | (rowSelect_ ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
}

void DbGrid::followCursor(int row)
{
    if (following_)
        return;
    following_ = true;
    if (row >= 0 && row < model_->rowCount()) {
        int column = currentIndex().isValid() ? currentIndex().column() : -1;
        if (column < 0 || isColumnHidden(column)) {
            const QHeaderView* header = horizontalHeader();
            column = -1;
            for (int v = 0; v < header->count() && column < 0; ++v)
                if (!header->isSectionHidden(header->logicalIndex(v)))
                    column = header->logicalIndex(v);
        }
        if (column >= 0) {
            const QModelIndex target = model_->index(row, column);
            if (target != currentIndex()) {
                selectionModel()->setCurrentIndex(target, followCommand());
            }
            scrollTo(target);
        }
    }
    following_ = false;
}

} // namespace ui
