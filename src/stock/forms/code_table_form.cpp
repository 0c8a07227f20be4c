/*
 * Builds a complete maintenance screen for one code table from a plan, so the forms differ in data
 * and not in code. The record page, the grid and the navigator share one data source and so work
 * on the same current row. The table itself is looked up by the plan's data set name, and the plan
 * must name a source that belongs to it. Hiding the form drops a row still being edited and closes
 * the table.
 */
#include "stock/forms/code_table_form.h"

#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/data_source.h"
#include "ui/alt_letters.h"
#include "ui/db_grid.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/db_screen.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/navigator.h"
#include "ui/navigator_bar.h"

namespace stock {

// source_ is initialised from plan_ and not from the parameter, which has been moved from by then.
// This relies on plan_ being declared before source_ in the class.
CodeTableForm::CodeTableForm(core::TData& data, CodeTableFormPlan plan, QWidget* parent)
    : ui::Screen(parent), data_(data), plan_(std::move(plan)), source_(&data.source(QLatin1String(plan_.source)))
{
    setObjectName(QLatin1String(plan_.formName));
    setShownName(plan_.shownName);
    addEditedSource(ui::editedSource(*source_));
    build();
}

CodeTableForm::~CodeTableForm() = default;

db::Table& CodeTableForm::table() const
{
    return data_.table(QLatin1String(plan_.dataSet));
}

// build() names each edit after its field, so a field name finds its edit; the result is null when
// the plan has no such field.
QWidget* CodeTableForm::control(const QString& field) const
{
    return findChild<QWidget*>(field);
}

void CodeTableForm::build()
{
    auto* main = new QVBoxLayout(this);
    QLabel* title = ui::newHeading(plan_.title, QStringLiteral("Panel_baslik"), {.centered = true});
    main->addWidget(title);

    pages_ = new QTabWidget;
    auto* record = new QWidget;
    auto* recordLayout = new QVBoxLayout(record);
    auto* form = new QFormLayout;
    for (const CodeTableFormPlan::Field& f : plan_.fields) {
        auto* edit = new ui::DbLineEdit;
        edit->setObjectName(QLatin1String(f.name));
        edit->bind(source_, QLatin1String(f.name));
        form->addRow(f.caption, edit);
        // A hidden field still gets a bound edit, so control() finds it; only its form row is not
        // shown.
        if (f.hidden)
            form->setRowVisible(edit, false);
    }
    recordLayout->addLayout(form);
    if (!plan_.notes.isEmpty()) {
        auto* caption = new QLabel(QStringLiteral("Bilgilendirme:"));
        caption->setFont(title->font());
        recordLayout->addWidget(caption);
        for (const QString& note : plan_.notes) {
            auto* line = new QLabel(note);
            line->setWordWrap(true);
            recordLayout->addWidget(line);
        }
    }
    recordLayout->addStretch();
    pages_->addTab(record, plan_.recordPage);

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(source_);
    grid_->setColumns(plan_.columns);
    grid_->setEditable(true);
    pages_->addTab(grid_, plan_.listPage);
    // Runs after both pages are added, so that both tab captions are there to receive a letter.
    ui::assignAltLetters(*pages_);
    main->addWidget(pages_, 1);

    navigator_ = new ui::Navigator;
    navigator_->setObjectName(QStringLiteral("DBNavigator1"));
    using B = ui::Navigator::Button;
    navigator_->setVisibleButtons({B::First, B::Prior, B::Insert, B::Post, B::Cancel, B::Delete, B::Next, B::Last});
    ui::bindNavigator(*navigator_, source_);
    navigator_->bindKeys(this);
    ui::addNavigatorBar(*main, *this, navigator_, QStringLiteral("Çıkış"));

    count_ = ui::addRecordCountBar(*main, *this, source_, [this] { updateCount(); });
    resize(560, 420);
}

void CodeTableForm::updateCount()
{
    db::Table& t = table();
    // The count is blanked, not shown as 0, while the table is closed or, if the plan asks for it,
    // while the grid's source is disabled.
    if (!t.isActive() || (plan_.countNeedsEnabledSource && !grid_->dataSource()->isEnabled())) {
        count_->clear();
        return;
    }
    count_->setText(QStringLiteral("Listelenen Kayıt Sayısı=") + QString::number(t.recordCount()));
}

void CodeTableForm::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (prepared_)
        return;
    prepared_ = true;
    try {
        if (!table().isActive())
            table().open();
        pages_->setCurrentIndex(0);
        // Not every plan need have an ADI field; without one the focus is left as it is.
        if (QWidget* name = control(QStringLiteral("ADI")))
            name->setFocus();
        updateCount();
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
}

void CodeTableForm::hideEvent(QHideEvent* event)
{
    ui::Screen::hideEvent(event);
    // Exceptions are reported here because Qt does not support letting them leave an event
    // handler.
    try {
        db::Table& t = table();
        // The pending edit is cancelled before closing, so what was not saved by now is discarded.
        if (t.isEditing())
            t.cancel();
        t.close();
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
}

} // namespace stock
