/*
 * Builds the pieces that a record screen is put together from: a stamp panel and a navigator bound
 * to one data source, and a base class that looks this source up by name and hands it to both. A
 * derived screen calls addFooter, or addStamps and makeNavigator separately, while it lays itself
 * out. These calls fill the pointers that the accessors return and that showStampsAsSet works on
 * later.
 */
#include "core/forms/record_screen.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/data/data_modules.h"
#include "core/data/table_fields.h"
#include "core/rights/rights.h"
#include "core/users/users_globals.h"
#include "db/data_source.h"
#include "ui/db_image.h"
#include "ui/db_navigation.h"
#include "ui/db_screen.h"
#include "ui/messages.h"
#include "ui/navigator.h"

namespace core {

// The panel has no parent yet, so the caller must put it in a layout. Each name in the loop serves
// twice, as the label's object name and as the field it shows. The explicit hide() keeps the panel
// hidden when its screen is shown, until setVisible(true) is called on it.
QWidget* newUserStampPanel(db::DataSource* source)
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel_kllnc_islemleri"));
    auto* stamps = new QHBoxLayout(panel);
    stamps->setContentsMargins(0, 0, 0, 0);
    for (const auto& [caption, name] : {std::pair{"Kaydı Ekleyen :  ", record_stamp_fields::kSavedBy},
                                        std::pair{"Kaydı Düzenleyen :  ", record_stamp_fields::kChangedBy}}) {
        stamps->addWidget(new QLabel(QString::fromUtf8(caption)));
        auto* who = new ui::DbLabel;
        who->setObjectName(QLatin1String(name));
        who->bind(source, QLatin1String(name));
        stamps->addWidget(who);
        stamps->addSpacing(24);
    }
    stamps->addStretch();
    panel->hide();
    return panel;
}

ui::Navigator* newRecordNavigator(db::DataSource* source, QWidget* screen, RecordNavigatorLook look)
{
    auto* navigator = new ui::Navigator;
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    using B = ui::Navigator::Button;
    if (look.withDelete)
        navigator->setVisibleButtons({B::First, B::Prior, B::Insert, B::Post, B::Cancel, B::Delete, B::Next, B::Last});
    else
        navigator->setVisibleButtons({B::First, B::Prior, B::Insert, B::Post, B::Cancel, B::Next, B::Last});
    for (const auto& [button, text] : {std::pair{B::Insert, "Yeni Kayıt (F4)"}, std::pair{B::Post, "Kaydet (F2)"},
                                       std::pair{B::Cancel, "İptal Et "}, std::pair{B::Delete, "Kaydı Sil "}}) {
        if (look.captioned)
            navigator->setCaption(button, QString::fromUtf8(text));
        else
            navigator->setHint(button, QString::fromUtf8(text));
    }
    ui::bindNavigator(*navigator, source);
    navigator->bindKeys(screen);
    return navigator;
}

// data_ is declared before source_ and so is already bound when the initializer calls
// data_.source(); moving source_ ahead of it would break this.
RecordScreen::RecordScreen(TData& data, const Setup& setup, QWidget* parent)
    : ui::Screen(parent), data_(data), unsavedText_(setup.unsavedText), source_(&data_.source(setup.sourceName))
{
    setObjectName(setup.formName);
    setShownName(setup.shownName);
    if (setup.asksAboutSource)
        addEditedSource(ui::editedSource(*source_));
}

RecordScreen::~RecordScreen() = default;

// Searches the whole tree of children; null when no button has this name.
QPushButton* RecordScreen::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

// The core:: qualifier is needed: inside the class the plain name finds this member, which takes
// no arguments, and hides the free function.
bool RecordScreen::refusedWhileEditing()
{
    return core::refusedWhileEditing(*source_->dataSet(), unsavedText_);
}

void RecordScreen::addFooter(QBoxLayout* main, RecordNavigatorLook look)
{
    addStamps(main);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(makeNavigator(look));
    bottom->addStretch();
    main->addLayout(bottom);
}

void RecordScreen::addStamps(QBoxLayout* main)
{
    stampPanel_ = newUserStampPanel(source_);
    main->addWidget(stampPanel_);
}

ui::Navigator* RecordScreen::makeNavigator(RecordNavigatorLook look)
{
    navigator_ = newRecordNavigator(source_, this, look);
    return navigator_;
}

// addFooter or addStamps must have run before, since stampPanel_ is null until then.
void RecordScreen::showStampsAsSet()
{
    stampPanel_->setVisible(userStampsShown(data_));
}

} // namespace core
