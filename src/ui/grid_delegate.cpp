#include "ui/grid_delegate.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "db/field.h"
#include "ui/db_grid.h"

namespace ui {

namespace {

// The "..." mark of an ellipsis cell, drawn as the icon of a trailing action of the cell's edit.
QIcon ellipsisIcon(const QWidget* editor)
{
    const int side = 16;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(editor->palette().color(QPalette::Text));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("..."));
    return QIcon(pixmap);
}

} // namespace

GridDelegate::GridDelegate(DbGrid* grid) : QStyledItemDelegate(grid), grid_(grid)
{
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    DataSetModel* model = grid_->dataModel();
    if (!model->beginEdit(index.row(), index.column()))
        return nullptr;
    const db::Field* field = model->fieldAt(index.column());
    const GridColumn& column = model->columns()[std::size_t(index.column())];
    const int maxLength = field && field->isTextual() && field->size() > 0 ? field->size() : 32767;
    if (!column.pickList.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(column.pickList);
        combo->lineEdit()->setMaxLength(maxLength);
        return combo;
    }
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    edit->setFrame(false);
    if (column.ellipsis) {
        QAction* button = edit->addAction(ellipsisIcon(edit), QLineEdit::TrailingPosition);
        button->setObjectName(QStringLiteral("ellipsis"));
        button->setToolTip(QStringLiteral("..."));
        const int col = index.column();
        connect(button, &QAction::triggered, this, [this, col] { emit ellipsisClicked(col); });
    }
    return edit;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setEditText(text);
        // An editor that opens selects its value, as the view does for a plain line edit: the key
        // that opened it, and what follows, replace the value instead of being added to it.
        if (!combo->hasFocus() && combo->lineEdit())
            combo->lineEdit()->selectAll();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        text = combo->currentText();
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        text = edit->text();
    else
        return;
    model->setData(index, text, Qt::EditRole);
}

} // namespace ui
