/*
 * Shows the active company's web addresses in a small panel that the globe button opens and
 * closes. A click on the globe first settles the login, then toggles the panel; the list is read
 * again from the company row at each opening. An empty list leads to a question and perhaps the
 * company card, after which the list is filled once more. What the panel needs from the main form
 * comes through optional hooks.
 */
#include "core/forms/favourites_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/company/company_rules.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/data/table_fields.h"
#include "core/forms/web_links.h"
#include "db/table.h"
#include "platform/app_state.h"
#include "ui/messages.h"

namespace core {

QStringList favouriteAddresses(TData& data)
{
    QStringList addresses;
    db::Table& active = data.aktif();
    // With no active company there is nothing to look up, and an empty list is returned rather
    // than an error.
    if (!active.isActive() || active.isEmpty() || active.fieldByName("KODU").asString().isEmpty())
        return addresses;
    // Moves the company table to the active company's row; the fields below are read from that
    // row.
    if (!data.isyeri().isActive() || !locateActiveCompany(data))
        return addresses;
    for (const char* name : company_row_fields::kFavouriteAddresses) {
        const QString address = data.isyeri().fieldByName(name).asString().trimmed();
        if (!address.isEmpty())
            addresses << address;
    }
    return addresses;
}

// The area becomes the parent of both this object and the frame, so Qt deletes them with it.
FavouritesPanel::FavouritesPanel(QWidget* area, Hooks hooks) : QObject(area), hooks_(std::move(hooks))
{
    panel_ = new QFrame(area);
    panel_->setObjectName(QStringLiteral("Panel_sk_kullanilanlar"));
    panel_->setFrameShape(QFrame::StyledPanel);
    panel_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel_);
    auto* head = new QHBoxLayout;
    auto* web = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(kMakerSite), panel_);
    web->setObjectName(QStringLiteral("Label_web"));
    connect(web, &QLabel::linkActivated, this, [] { openWebAddress(kMakerSite); });
    auto* info = new QToolButton(panel_);
    info->setObjectName(QStringLiteral("SpeedButton_bilgi"));
    info->setText(QStringLiteral("?"));
    connect(info, &QToolButton::clicked, this, [] {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Sık Kullandığınız Web Adreslerinizi ")
                                       + QStringLiteral("\"İşyeri - İşyeri Kaydı - Sık Kullanılanlar\"")
                                       + QStringLiteral(" Bölümünden Düzenleyebilirsiniz"));
    });
    head->addWidget(web, 1);
    head->addWidget(info);
    list_ = new QListWidget(panel_);
    list_->setObjectName(QStringLiteral("ListBox_sk_kullanilanlar"));
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { openAddress(item->text()); });
    connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { openAddress(item->text()); });
    layout->addLayout(head);
    layout->addWidget(list_);
    panel_->resize(260, 220);
    panel_->hide();
}

void FavouritesPanel::openAddress(const QString& address)
{
    openWebAddress(address);
    panel_->hide();
}

void FavouritesPanel::fill()
{
    list_->clear();
    list_->addItems(favouriteAddresses(Data()));
}

void FavouritesPanel::showPanel()
{
    place();
    panel_->show();
    panel_->raise();
}

// Sets the panel 165 pixels left of the globe but not past the area's edge: a globe at 400 gives
// 235, one at 100 gives -65 and so 0.
void FavouritesPanel::place()
{
    const int left = hooks_.globeLeft ? hooks_.globeLeft() - 165 : 0;
    panel_->move(std::max(0, left), 0);
}

void FavouritesPanel::globeClicked()
{
    // A missing loggedIn hook counts as logged in, while below a missing companyCardAllowed counts
    // as not allowed.
    if (hooks_.loggedIn && !hooks_.loggedIn()) {
        if (hooks_.login)
            hooks_.login();
        return;
    }
    if (!panel_->isHidden()) {
        panel_->hide();
        return;
    }
    fill();
    showPanel();
    if (list_->count() > 0)
        return;
    const ui::Answer answer = ui::messages().question(
        QStringLiteral("Soru"), QStringLiteral("Listenize Sık Kullandığınız Web Adreslerinizi Eklemek İster Misiniz?"),
        ui::Buttons::YesNoCancel);
    if (answer != ui::Answer::Yes || !hooks_.companyCardAllowed || !hooks_.companyCardAllowed() || !hooks_.companyCard)
        return;
    hooks_.companyCard();
    // The card has run by now, so addresses just added appear at once.
    fill();
    showPanel();
}

} // namespace core
