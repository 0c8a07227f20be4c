/*
 * Shows four check boxes bound to two tables and keeps the purchase-price box out of sight while
 * the average-price box is ticked. The constructor opens `prg_ayar` if needed, binds the boxes and
 * registers that table as the one whose edits are asked about at closing. done() lets
 * confirmClose() settle those edits first and then loads the options into the program.
 */
#include "core/forms/ia_fd2_U.h"

#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/settings/company_settings.h"
#include "core/settings/option_loader.h"
#include "core/settings/program_options.h"
#include "ui/db_check_box.h"
#include "ui/db_navigation.h"
#include "ui/db_screen.h"
#include "ui/navigator.h"
#include "ui/navigator_bar.h"

namespace fields = core::company_fields;
namespace option_fields = core::program_option_fields;

Tia_fd2_F::Tia_fd2_F(core::TData& data, core::TData2& data2, QWidget* parent) : ui::Screen(parent), data2_(data2)
{
    setObjectName(QStringLiteral("ia_fd2_F"));
    // done() closes this table again, so a new screen can find it closed; an open one is used as
    // it stands.
    if (!data2.prg_ayar().isActive())
        data2.prg_ayar().open();
    db::DataSource* options = &data2.source(QStringLiteral("prg_ayar_S"));
    auto* main = new QVBoxLayout(this);
    auto check = [&](db::DataSource* source, const char* name, const QString& caption) {
        auto* box = new ui::DbCheckBox(caption);
        box->bind(source, QString::fromLatin1(name));
        main->addWidget(box);
        return box;
    };
    check(options, option_fields::kLastAccountPrice,
          QStringLiteral("Faturadan Stok Seçildiğinde, Fiyat Olarak; Kişiye O Ürünün En Son Tarihteki Fiyatını "
                         "Otomatik Getir"));
    check(options, option_fields::kLastAccountPriceOnPaste,
          QStringLiteral("Faturadan İçerik Yapıştırılırken, Fiyat Olarak; Kişiye  O Ürünün En Son Tarihteki "
                         "Fiyatını Otomatik Getir"));
    averagePrice_ = check(options, option_fields::kAveragePurchasePrice,
                          QStringLiteral("Stok Kartına Alış Fiyatı otomatik geleceğinde; Alış Fiyatlarının "
                                         "Ortalamasını Hesaplayıp Yaz"));
    purchasePrice_ = check(&data.source(QStringLiteral("i_ayar_S")), fields::kPurchaseKeepsCardPrice,
                           QStringLiteral("Alış Faturasındaki fiyat, Stok Kart Kaydındaki alış fiyatına otomatik "
                                          "kaydetmesin"));
    // Ticking the box switches the other one at once, before anything is posted.
    connect(averagePrice_, &QCheckBox::toggled, this, [this] { updatePurchasePriceBox(); });

    navigator_ = ui::newSaveCancelNavigator();
    ui::bindNavigator(*navigator_, options);
    ui::addNavigatorBar(*main, *this, navigator_, QStringLiteral(" ÇIKIŞ "));

    setCloseButtons(ui::Buttons::YesNo);
    addEditedSource(ui::editedSource(*options));
    // The signal reports later changes only, so the state loaded by the binding is applied here
    // once.
    updatePurchasePriceBox();
}

void Tia_fd2_F::updatePurchasePriceBox()
{
    purchasePrice_->setVisible(!averagePrice_->isChecked());
}

void Tia_fd2_F::done(int result)
{
    setFocus(); // a typed value not yet in its field is written
    // A refused close leaves here with the screen and `prg_ayar` still open.
    if (!confirmClose())
        return;
    // Must come after confirmClose(): by now pending edits are posted or cancelled, so the program
    // takes over settled values.
    core::prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(data2_);
    ui::Screen::done(result);
}
