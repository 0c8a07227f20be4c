/*
 * Shows the designs that f_dzyn currently lists and makes the chosen one the active design of its
 * kind. chooseActiveDesign narrows f_dzyn to the kind first, then the constructor copies the rows
 * into a plain list, each item carrying its design number. The list is not bound to the table, so
 * tamamClick goes back from the number to the row before it reads the name and calls
 * setActiveDesign.
 */
#include "designs/forms/f_c_dzyn_U.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "designs/design_kinds.h"
#include "ui/errors.h"

namespace designs {

Tf_c_dzyn_F::Tf_c_dzyn_F(core::TData& data, QWidget* parent) : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("f_c_dzyn_F"));
    if (QWidget* main = parent ? parent->window() : nullptr)
        setWindowTitle(main->windowTitle());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);

    auto* heading = new QLabel(QStringLiteral("Aktif Dizayn Seçimi"));
    heading->setObjectName(QStringLiteral("Panel_baslik"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 2);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* current = new QLabel(QStringLiteral("Şu An Aktif  Dizayn ;"));
    current->setAlignment(Qt::AlignCenter);
    layout->addWidget(current);
    activeName_ = new QLabel;
    activeName_->setObjectName(QStringLiteral("Label_aktif_dizayn"));
    activeName_->setAlignment(Qt::AlignCenter);
    activeName_->setWordWrap(true);
    // Without an open settings table that holds a row the label stays blank.
    db::Table& settings = data_.i_ayar();
    if (settings.isActive() && !settings.isEmpty())
        activeName_->setText(settings.fieldByName("F_AKTIFDIZAYN_ADI").asString());
    layout->addWidget(activeName_);
    auto* strip = new QFrame;
    strip->setFixedHeight(3);
    strip->setStyleSheet(QStringLiteral("background: #c00000;"));
    layout->addWidget(strip);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("DBGrid1"));
    list_->setMinimumWidth(230);
    db::Table& designs = data_.f_dzyn();
    // Taken before the loop, since the walk moves the table's current row; the item of that design
    // is then preselected.
    const qint64 current_ = numberOf(designs);
    for (designs.first(); !designs.eof(); designs.next()) {
        auto* item = new QListWidgetItem(designs.fieldByName("DIZAYN_ADI").asString(), list_);
        item->setData(Qt::UserRole, numberOf(designs));
        if (numberOf(designs) == current_)
            list_->setCurrentItem(item);
    }
    // No row matched the remembered number: the first one is selected, so that Enter has a design
    // to act on. An empty list keeps no selection.
    if (!list_->currentItem() && list_->count() > 0)
        list_->setCurrentRow(0);
    layout->addWidget(list_, 1);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("&TAMAM"));
    ok_->setObjectName(QStringLiteral("tamam"));
    ok_->setToolTip(QStringLiteral("Belirtilen Dizaynı Aktif Yap..    (Enter)"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("İ&PTAL"));
    cancel->setObjectName(QStringLiteral("kapat"));
    cancel->setToolTip(QStringLiteral("İptal..     (Esc)"));
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, [this] { ui::runReported([this] { tamamClick(); }); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ui::runReported([this] { tamamClick(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    list_->setFocus();
}

void Tf_c_dzyn_F::tamamClick()
{
    db::Table& designs = data_.f_dzyn();
    // With nothing selected, or when the design is no longer found by its number, nothing is
    // written, yet the window still closes as accepted.
    if (QListWidgetItem* item = list_->currentItem()) {
        const qint64 number = item->data(Qt::UserRole).toLongLong();
        if (designs.locate(QStringLiteral("AUTO_F_DZYNNO"), {number})) {
            const int tag = designs.tag();
            const int kind =
                tag == kWaybill || tag == kAddressLabel || tag == kQuote || tag == kInfoSheet ? tag : kInvoice;
            setActiveDesign(data_, kind, number, designs.fieldByName("DIZAYN_ADI").asString());
        }
    }
    accept();
}

void chooseActiveDesign(core::TData& data, int kind, QWidget* parent)
{
    // Declared before the screen and so destroyed after it: the kind stays selected while the list
    // is filled and while tamamClick locates the design.
    KindSelection selection(data.f_dzyn(), kind);
    Tf_c_dzyn_F screen(data, parent);
    screen.exec();
}

} // namespace designs
