/*
 * Builds a two-page editor for one group table from a Setup, so that several group tables can
 * share the same screen. The record page, the grid and the navigator all work on one data source,
 * so they follow the same current row. The constructor opens the table and wires the controls, the
 * first show moves to the first group, and hiding the screen closes the table if the caller does
 * not want it kept.
 */
#include "core/forms/group_screen.h"

#include <utility>

#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/data_source.h"
#include "db/table.h"
#include "ui/alt_letters.h"
#include "ui/db_grid.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/db_screen.h"
#include "ui/errors.h"
#include "ui/navigator.h"
#include "ui/navigator_bar.h"

namespace core {

// keepOpen and countText are moved out of setup here, so later code must read the members instead.
// The table is held by reference and has to outlive the screen.
GroupScreen::GroupScreen(TData& data, Setup setup, QWidget* parent)
    : ui::Screen(parent), table_(setup.table), keepOpen_(std::move(setup.keepOpen)), countText_(std::move(setup.countText))
{
    setObjectName(setup.objectName);
    setShownName(setup.shownName);
    if (!table_.isActive())
        table_.open();
    db::DataSource* source = &data.source(setup.sourceName);
    addEditedSource(ui::editedSource(*source));

    auto* main = new QVBoxLayout(this);
    main->addWidget(setup.heading());
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    auto* record = new QWidget;
    auto* form = new QFormLayout(record);
    // The field name doubles as the object name, so a control can be found by its column.
    auto edit = [&](const QString& field) {
        auto* e = new ui::DbLineEdit;
        e->setObjectName(field);
        e->bind(source, field);
        return e;
    };
    auto* name = edit(setup.nameField);
    name_ = name;
    form->addRow(QStringLiteral("Grup Adı  "), name);
    form->addRow(QStringLiteral("Açıklama  "), edit(QStringLiteral("ACIKLAMA")));
    pages_->addTab(record, QStringLiteral("Grup &Kaydı"));

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(source);
    grid_->setColumns({{setup.nameField, QStringLiteral("Grup Adı"), 200},
                       {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 300}});
    grid_->setEditable(true);
    pages_->addTab(grid_, QStringLiteral("&Tüm Gruplar"));
    ui::assignAltLetters(*pages_);
    main->addWidget(pages_, 1);

    navigator_ = new ui::Navigator;
    navigator_->setObjectName(QStringLiteral("DBNavigator1"));
    using B = ui::Navigator::Button;
    navigator_->setVisibleButtons({B::First, B::Prior, B::Insert, B::Post, B::Cancel, B::Delete, B::Next, B::Last});
    const std::pair<B, const char*> captions[] = {{B::Insert, "Kayıt Ekle (F4)"},
                                                  {B::Post, "Kaydet (F2)"},
                                                  {B::Cancel, "İptal Et (F3)"},
                                                  {B::Delete, "Kaydı Sil (Ctrl+F3)"}};
    for (const auto& [button, caption] : captions) {
        navigator_->setCaption(button, QString::fromUtf8(caption));
        navigator_->setHint(button, QString::fromUtf8(caption));
    }
    ui::bindNavigator(*navigator_, source);
    navigator_->bindKeys(this);
    ui::addNavigatorBar(*main, *this, navigator_, QStringLiteral("Çıkış"));

    // The count follows every post and delete of a group.
    count_ = ui::addRecordCountBar(*main, *this, source, [this] { updateCount(); });
    resize(560, 400);
}

GroupScreen::~GroupScreen() = default;

// Without an open table and an enabled source the label is emptied, so no stale number stays on
// it.
void GroupScreen::updateCount()
{
    if (!table_.isActive() || !grid_->dataSource() || !grid_->dataSource()->isEnabled()) {
        count_->clear();
        return;
    }
    count_->setText(countText_ + QString::number(table_.recordCount()));
}

// prepared_ limits the preparation to the first show; a later show leaves the current row and page
// alone.
void GroupScreen::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (prepared_)
        return;
    prepared_ = true;
    // Database errors raised here are reported to the user instead of escaping into Qt's event
    // handling.
    ui::runReported([this] {
        table_.first();
        pages_->setCurrentIndex(0);
        name_->setFocus();
        updateCount();
    });
}

void GroupScreen::hideEvent(QHideEvent* event)
{
    ui::Screen::hideEvent(event);
    ui::runReported([this] {
        // Without a keepOpen callback the table is closed.
        if (table_.isActive() && !(keepOpen_ && keepOpen_()))
            table_.close();
    });
}

} // namespace core
