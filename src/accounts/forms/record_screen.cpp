/*
 * Ties a screen to one named data source: the constructor looks the source up and registers it as
 * edited, and the methods then serve derived screens. A derived screen calls addFooter() or
 * addStamps() while building its layout, and showStampsAsSet() after that, because it uses the
 * stamp panel those two create.
 */
#include "accounts/forms/record_screen.h"

#include <QBoxLayout>
#include <QPushButton>

#include "accounts/card_form_rules.h"
#include "accounts/forms/form_parts.h"
#include "core/data/data_modules.h"
#include "db/data_source.h"
#include "core/users/user_stamps.h"
#include "ui/db_screen.h"

namespace accounts {

RecordScreen::RecordScreen(core::TData& data, const Setup& setup, QWidget* parent)
    : ui::Screen(parent), data_(data), unsavedText_(setup.unsavedText), source_(&data_.source(setup.sourceName))
{
    setObjectName(setup.formName);
    setShownFlag(setup.shownFlag);
    addEditedSource(ui::editedSource(*source_));
}

RecordScreen::~RecordScreen() = default;

QPushButton* RecordScreen::button(const QString& objectName) const
{
    // Gives null when no push button below this screen has that object name.
    return findChild<QPushButton*>(objectName);
}

bool RecordScreen::refusedWhileEditing()
{
    // The namespace prefix picks the free function; without it the call would find this method
    // again.
    return accounts::refusedWhileEditing(*source_->dataSet(), unsavedText_);
}

void RecordScreen::addFooter(QBoxLayout* main)
{
    const RecordFooter footer = addRecordFooter(main, source_, this);
    stampPanel_ = footer.stamps;
    navigator_ = footer.navigator;
}

void RecordScreen::addStamps(QBoxLayout* main)
{
    stampPanel_ = newUserStampPanel(source_);
    main->addWidget(stampPanel_);
}

void RecordScreen::showStampsAsSet()
{
    // Needs stampPanel_ to be set, which happens in addFooter() or addStamps().
    stampPanel_->setVisible(core::userStampsShown(data_));
}

} // namespace accounts
