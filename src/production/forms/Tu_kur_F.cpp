#include "production/forms/Tu_kur_F.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/currency_display.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "production/fields.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/errors.h"
#include "ui/messages.h"
#include "ui/navigator.h"

namespace production {

Tu_kur_F::Tu_kur_F(core::TData& data, std::function<void()> currencyCard, QWidget* parent)
    : ui::Screen(parent), data_(data), currencyCard_(std::move(currencyCard))
{
    setObjectName(QStringLiteral("u_kur_F"));
    db::DataSource* header = &data_.source(QStringLiteral("uretim_S"));
    auto* main = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Bu Harekete Ait Döviz Kuru"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    main->addWidget(heading);

    auto* rates = new QGridLayout;
    const QString own = companyText(data_, "KPBSIMGE");
    auto rateRow = [&](int row, const char* field, const QString& caption) {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(caption));
        auto* box = new ui::DbCurrencyEdit;
        box->setObjectName(QLatin1String(field));
        box->bind(header, QLatin1String(field));
        layout->addWidget(box, 1);
        layout->addWidget(new QLabel(own));
        rates->addWidget(line, row, 0);
        return line;
    };
    buying_ = rateRow(0, "DVZ_ALIS_KURU", QStringLiteral("Alış Kuru  "));
    selling_ = rateRow(1, "DVZ_SATIS_KURU", QStringLiteral("Satış Kuru  "));
    main->addLayout(rates);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    auto* newRate = button("Button_yeni_kur", QStringLiteral("&Yeni Kur Girişi"), QStringLiteral("Yeni Kur Girişi Yap..   (Alt+ Y)"));
    newRate->setEnabled(bool(currencyCard_));
    connect(newRate, &QPushButton::clicked, this, [this] { ui::runReported([this] { currencyCard_(); }); });
    auto* transfer = button("Button_kur_aktar", QStringLiteral("Kur &Aktar"), QStringLiteral("Kur Aktarımı Yap..       (Alt+ A)"));
    menu_ = new QMenu(this);
    menu_->addAction(QStringLiteral("İşlem Anındaki Kuru Aktar"), this, [this] { ui::runReported([this] { takeRates(true); }); });
    menu_->addAction(QStringLiteral("Şu An Geçerli Kuru Aktar"), this, [this] { ui::runReported([this] { takeRates(false); }); });
    connect(transfer, &QPushButton::clicked, this, [this, transfer] {
        menu_->popup(mapToGlobal(QPoint(buying_->width() + 3, transfer->y() + 3)));
    });
    auto* info = button("Button_bilgi", QStringLiteral("?"), QStringLiteral("Bilgi.."));
    connect(info, &QPushButton::clicked, this, [] {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Döviz kurları bu harekete ait döviz kurlarıdır.\r\rBu kurlardaki değişiklik , "
                                                  "döviz kur hareketlerini\retkilemez."));
    });
    auto* exit = button("Button_cikis", QStringLiteral("Çıkış"), QStringLiteral("Formu Kapat..      (Esc)"));
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    main->addLayout(buttons);

    auto* navigator = new ui::Navigator;
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    using B = ui::Navigator::Button;
    navigator->setVisibleButtons({B::Post, B::Cancel});
    navigator->setCaption(B::Post, QStringLiteral("Kaydet (F2)"));
    navigator->setCaption(B::Cancel, QStringLiteral("İptal Et (F3)"));
    ui::bindNavigator(*navigator, header);
    navigator->setAllowed(B::Insert, false);
    navigator->setAllowed(B::Delete, false);
    navigator->bindKeys(this);
    main->addWidget(navigator);
}

void Tu_kur_F::showEvent(QShowEvent* event)
{
    const QString choice = asciiUpper(companyText(data_, "FATURADA_DOVIZ_KURU").trimmed());
    buying_->setVisible(choice != QLatin1String("SATIS"));
    selling_->setVisible(choice != QLatin1String("ALIS"));
    ui::Screen::showEvent(event);
}

void Tu_kur_F::takeRates(bool productionMoment)
{
    db::DataSet* d = data_.source(QStringLiteral("uretim_S")).dataSet();
    auto* header = qobject_cast<db::Table*>(d);
    if (!header)
        return;
    QDateTime moment = QDateTime::currentDateTime();
    if (productionMoment)
        moment = QDateTime(header->fieldByName(QStringLiteral("UR_TARIHI")).asDate(), header->fieldByName(QStringLiteral("UR_SAATI")).asTime());
    const core::ExchangeRates rates = accounts::ratesAt(header->fieldByName(QStringLiteral("DVZ_SIMGE")).asString(), moment);
    if (!header->isEditing())
        header->edit();
    header->fieldByName(QStringLiteral("DVZ_ALIS_KURU")).setAsFloat(rates.buying);
    header->fieldByName(QStringLiteral("DVZ_SATIS_KURU")).setAsFloat(rates.selling);
}

} // namespace production
