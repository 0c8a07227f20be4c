#include "accounts/forms/contact_list_screen.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounts/account_finder.h"
#include "accounts/contact_lists.h"
#include "accounts/forms/yc_tlf_U.h"
#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "ui/db_grid.h"
#include "ui/db_radio_group.h"
#include "ui/errors.h"

namespace accounts {

ContactListScreen::ContactListScreen(core::TData& data, const QString& title, int criteria,
                                     const QString& positionCaption, std::function<void()> accountCard, QWidget* parent)
    : ui::ReportScreen(title, data.cari_2(), data.source(QStringLiteral("cari_2_S")), core::reportScreenOptions(data),
                       parent),
      data_(data), printTitle_(QStringLiteral("CARİ İRTİBAT TELEFONLARI")), criteriaCount_(criteria),
      accountCard_(std::move(accountCard))
{
    // The record filter of cari_2 is the account rules' (the finder's and this phone search).
    setKeepRecordCheckOnClose(true);
    setTwoGroups(true);

    criteria_ = new ui::DbRadioGroup(QStringLiteral("Sıralama Kriteri"));
    criteria_->setObjectName(QStringLiteral("DBRadioGroup1"));
    criteria_->setItems(contactListCriteria(criteria));
    criteria_->bind(&data_.source(QStringLiteral("dty_ayar_S")), QStringLiteral("C_BUL_DEFAULTINDEXI"));
    if (auto* items = static_cast<QBoxLayout*>(criteria_->layout()))
        items->setDirection(QBoxLayout::LeftToRight);
    for (int i = 0; i < criteria; ++i)
        connect(criteria_->item(i), &QRadioButton::clicked, this, [this, i] { criterionClicked(i); });
    QGridLayout* group = criteriaGroup(0);
    group->addWidget(criteria_, 0, 0, 1, 3);

    position_ = new QLineEdit;
    position_->setObjectName(QStringLiteral("Edit1"));
    position_->setToolTip(QStringLiteral("Aranacak Bilgi.."));
    position_->setProperty("kvKeepsEnter", true);
    connect(position_, &QLineEdit::textEdited, this, [this] { ui::runReported([this] { konumlan(); }); });
    auto* caption = new QLabel(positionCaption);
    caption->setWordWrap(true);
    caption->setMaximumWidth(140);
    group->addWidget(caption, 1, 0);
    group->addWidget(position_, 1, 1, 1, 2);

    card_ = addActionButton(QStringLiteral("&Cari Kartını Aç"), QStringLiteral("carikartini_ac"),
                            QStringLiteral("Cari Kartını Aç..     (F10)"));
    card_->setEnabled(bool(accountCard_));
    connect(card_, &QPushButton::clicked, this, [this] { ui::runReported([this] { openAccountCard(); }); });
    bindKey(QKeySequence(Qt::Key_F10), [this] {
        if (card_->isEnabled())
            openAccountCard();
    });
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] {
        if (card_->isEnabled())
            ui::runReported([this] { openAccountCard(); });
    });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
    resize(1000, 700);
}

ContactListScreen::~ContactListScreen() = default;

void ContactListScreen::showEvent(QShowEvent* event)
{
    ui::ReportScreen::showEvent(event);
    ui::runReported([this] {
        applyContactListCriterion(data_.cari_2(), storedContactListCriterion(data_.dty_ayar()), criteriaCount_);
    });
    position_->setFocus();
}

void ContactListScreen::hideEvent(QHideEvent* event)
{
    ui::runReported([this] {
        db::Table& settings = data_.dty_ayar();
        if (settings.isEditing())
            settings.post();
    });
    ui::ReportScreen::hideEvent(event);
}

void ContactListScreen::konumlan()
{
    db::Table& list = data_.cari_2();
    if (list.isActive() && !list.isEmpty())
        positionFinder(list, position_->text());
}

void ContactListScreen::criterionClicked(int position)
{
    ui::runReported([this, position] {
        criteria_->commitValue();
        applyContactListCriterion(data_.cari_2(), position, criteriaCount_);
        konumlan();
    });
    position_->setFocus();
}

bool ContactListScreen::locateHighlighted()
{
    db::Table& list = data_.cari_2();
    if (!list.isActive() || list.isEmpty())
        return false;
    return data_.cari().locate(QStringLiteral("AUTO_CARINO"), {list.fieldByName("AUTO_CARINO").value()});
}

void ContactListScreen::openAccountCard()
{
    if (accountCard_ && locateHighlighted())
        accountCard_();
}

void ContactListScreen::exportList()
{
    ui::ListSheetOptions options;
    options.title = title();
    options.allText = true;
    ui::openListInSpreadsheet(title(), options, grid()->shownColumns(), view());
}

void ContactListScreen::printList()
{
    QPushButton* print = printButton();
    print->setEnabled(false);
    struct Enable {
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{print};
    Tyc_tlf_F layout(data_, printTitle_);
    report::preview(layout.report(), this);
}

} // namespace accounts
