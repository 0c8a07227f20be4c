#include "core/forms/ia_sd1_U.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_line_edit.h"
#include "ui/db_radio_group.h"
#include "ui/messages.h"
#include "ui/pending_value.h"

namespace {

QStringList positions()
{
    QStringList list;
    for (int i = 1; i <= 20; ++i)
        list << QString::number(i);
    return list;
}

} // namespace

Tia_sd1_F::Tia_sd1_F(core::TData& data, QWidget* parent) : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("ia_sd1_F"));
    db::DataSource* source = &data.source(QStringLiteral("i_ayar_S"));
    auto* main = new QVBoxLayout(this);

    auto* carries =
        new ui::DbCheckBox(QStringLiteral("İşletmede Kullanılan Barkodlama Sistemi Miktar Değeri İçeriyor"));
    carries->setObjectName(QStringLiteral("LOGICAL8"));
    carries->bind(source, QStringLiteral("LOGICAL8"));
    main->addWidget(carries);

    auto combo = [&](const char* name, const QStringList& items) {
        auto* c = new ui::DbComboBox;
        c->setObjectName(QString::fromLatin1(name));
        c->setItems(items);
        c->setEditable(true);
        c->bind(source, QString::fromLatin1(name));
        return c;
    };
    ranges_ = new QGroupBox(QStringLiteral("Barkod Hanesi Aralıkları"));
    auto* rangeForm = new QVBoxLayout(ranges_);
    auto row = [&](const char* from, const char* to, const QString& tail) {
        auto* line = new QHBoxLayout;
        line->addWidget(combo(from, positions()));
        line->addWidget(new QLabel(QStringLiteral(". hane ile ")));
        line->addWidget(combo(to, positions()));
        line->addWidget(new QLabel(tail));
        rangeForm->addLayout(line);
    };
    row("NUMBER7", "NUMBER8", QStringLiteral(" . haneler ve arası => Barkod Numarası Bölümü"));
    row("NUMBER9", "NUMBER10", QStringLiteral(" . haneler ve arası => Ürün Miktarı Bölümü"));
    main->addWidget(ranges_);

    divisor_ = new QGroupBox;
    auto* divisorLine = new QHBoxLayout(divisor_);
    divisorLine->addWidget(new QLabel(QStringLiteral(" Okunacak Miktar")));
    divisorLine->addWidget(combo("NUMBER11",
                                 {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"),
                                  QStringLiteral("1000"), QStringLiteral("10000"), QStringLiteral("100000")}));
    divisorLine->addWidget(new QLabel(QStringLiteral(" Sayısına Bölünerek Yazılsın")));
    main->addWidget(divisor_);

    which_ = new ui::DbRadioGroup;
    which_->setObjectName(QStringLiteral("LOGICAL9"));
    which_->setItems({QStringLiteral("Tüm Barkodlar"), QStringLiteral("Sadece Belirteceğim Kodla Başlayanlar")});
    which_->bind(source, QStringLiteral("LOGICAL9"));
    main->addWidget(which_);
    prefix_ = new ui::DbLineEdit;
    prefix_->setObjectName(QStringLiteral("ALPHA6"));
    prefix_->bind(source, QStringLiteral("ALPHA6"));
    main->addWidget(prefix_);

    auto* buttons = new QHBoxLayout;
    auto* info = new QPushButton(QStringLiteral("?"));
    connect(info, &QPushButton::clicked, this, [] {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Haneler, başlangıç ve bitiş dahil olmak üzere ayarlanmalıdır."));
    });
    auto* exit = new QPushButton(QStringLiteral("Çıkış"));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(info);
    buttons->addStretch();
    buttons->addWidget(exit);
    main->addLayout(buttons);

    connect(carries, &QCheckBox::toggled, this, [this] { updateVisibility(); });
    for (int i = 0; i < 2; ++i)
        connect(which_->item(i), &QRadioButton::toggled, this, [this] { updateVisibility(); });
    updateVisibility();
}

QWidget* Tia_sd1_F::control(const QString& field) const
{
    return findChild<QWidget*>(field);
}

void Tia_sd1_F::updateVisibility()
{
    const bool on = static_cast<QCheckBox*>(control(QStringLiteral("LOGICAL8")))->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ranges_), static_cast<QWidget*>(divisor_), static_cast<QWidget*>(which_)})
        w->setVisible(on);
    prefix_->setVisible(on && which_->item(1)->isChecked());
}

bool Tia_sd1_F::checkBeforeClose()
{
    setFocus(); // a typed value not yet in its field is written
    if (!ui::commitPendingValues())
        return false;
    db::Table& s = data_.i_ayar();
    if (!s.fieldByName("LOGICAL8").asBoolean())
        return true;
    auto refuse = [this](const char* name, const QString& message) {
        ui::messages().warning(QStringLiteral("Uyarı"), message);
        if (QWidget* w = control(QString::fromLatin1(name))) {
            w->show();
            w->setFocus();
        }
        return false;
    };
    if (!s.fieldByName("LOGICAL9").isNull() && !s.fieldByName("LOGICAL9").asBoolean()
        && s.fieldByName("ALPHA6").asString().isEmpty())
        return refuse("ALPHA6",
                      QStringLiteral("Hangi kodla başlayan barkodlarınızın farklı olduğu ktriterini belirtmediniz.."));
    if (s.fieldByName("NUMBER7").isNull())
        return refuse("NUMBER7", QStringLiteral("Barkod Numarası Başlangıç Hanesini Belirtmediniz."));
    if (s.fieldByName("NUMBER8").isNull())
        return refuse("NUMBER8", QStringLiteral("Barkod Numarası Bitiş Hanesini Belirtmediniz."));
    if (s.fieldByName("NUMBER9").isNull())
        return refuse("NUMBER9", QStringLiteral("Ürün Miktarı Başlangıç Hanesini Belirtmediniz."));
    if (s.fieldByName("NUMBER10").isNull())
        return refuse("NUMBER10", QStringLiteral("Ürün Miktarı Bitiş Hanesini Belirtmediniz."));
    if (s.fieldByName("LOGICAL9").isNull())
        return refuse("LOGICAL9",
                      QStringLiteral("İşletmede Kullanılan Barkodlama Sisteminin Hangi Barkodlarda Farklı "
                                     "Olduğunu Seçmediniz."));
    return true;
}

void Tia_sd1_F::done(int result)
{
    if (!checkBeforeClose())
        return;
    ui::Screen::done(result);
}
