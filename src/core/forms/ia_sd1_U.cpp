/*
 * Edits the settings that tell how a scanned barcode is split into an article number and a
 * quantity. The constructor binds the controls to `i_ayar` and gives each bound one its field's
 * name as object name, which is how control() finds it again. updateVisibility() follows the
 * switch and the choice on the screen, while checkBeforeClose() reads the table, so pending input
 * has to be written before the checks. done() closes the screen only when these checks pass;
 * nothing is posted here.
 */
#include "core/forms/ia_sd1_U.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/settings/company_settings.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_line_edit.h"
#include "ui/db_radio_group.h"
#include "ui/messages.h"
#include "ui/pending_value.h"

namespace fields = core::company_fields;

namespace {

// The texts "1" to "20", offered as character positions counted from 1.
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
    carries->setObjectName(QString::fromLatin1(fields::kWeighedBarcodes));
    carries->bind(source, QString::fromLatin1(fields::kWeighedBarcodes));
    main->addWidget(carries);

    auto combo = [&](const char* name, const QStringList& items) {
        auto* c = new ui::DbComboBox;
        // control() searches by this object name; a different name here would leave refuse()
        // without a control to show and focus.
        c->setObjectName(QString::fromLatin1(name));
        c->setItems(items);
        c->setEditable(true);
        c->bind(source, QString::fromLatin1(name));
        return c;
    };
    ranges_ = new QGroupBox(QStringLiteral("Barkod Hanesi Aralıkları"));
    auto* rangeForm = new QVBoxLayout(ranges_);
    // One line of two position boxes, first and last, followed by the text that says what the
    // range holds.
    auto row = [&](const char* from, const char* to, const QString& tail) {
        auto* line = new QHBoxLayout;
        line->addWidget(combo(from, positions()));
        line->addWidget(new QLabel(QStringLiteral(". hane ile ")));
        line->addWidget(combo(to, positions()));
        line->addWidget(new QLabel(tail));
        rangeForm->addLayout(line);
    };
    row(fields::kArticleFirst, fields::kArticleLast, QStringLiteral(" . haneler ve arası => Barkod Numarası Bölümü"));
    row(fields::kQuantityFirst, fields::kQuantityLast, QStringLiteral(" . haneler ve arası => Ürün Miktarı Bölümü"));
    main->addWidget(ranges_);

    divisor_ = new QGroupBox;
    auto* divisorLine = new QHBoxLayout(divisor_);
    divisorLine->addWidget(new QLabel(QStringLiteral(" Okunacak Miktar")));
    divisorLine->addWidget(combo(fields::kQuantityDivisor,
                                 {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"),
                                  QStringLiteral("1000"), QStringLiteral("10000"), QStringLiteral("100000")}));
    divisorLine->addWidget(new QLabel(QStringLiteral(" Sayısına Bölünerek Yazılsın")));
    main->addWidget(divisor_);

    // The order of the items matters: item 0 takes all barcodes, item 1 only those with the
    // prefix. checkBeforeClose() reads the second choice as false in the same field.
    which_ = new ui::DbRadioGroup;
    which_->setObjectName(QString::fromLatin1(fields::kAllBarcodesWeighed));
    which_->setItems({QStringLiteral("Tüm Barkodlar"), QStringLiteral("Sadece Belirteceğim Kodla Başlayanlar")});
    which_->bind(source, QString::fromLatin1(fields::kAllBarcodesWeighed));
    main->addWidget(which_);
    prefix_ = new ui::DbLineEdit;
    prefix_->setObjectName(QString::fromLatin1(fields::kWeighedPrefix));
    prefix_->bind(source, QString::fromLatin1(fields::kWeighedPrefix));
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
    // Both buttons are connected, because the first choice made on an empty value toggles just one
    // of them.
    for (int i = 0; i < 2; ++i)
        connect(which_->item(i), &QRadioButton::toggled, this, [this] { updateVisibility(); });
    // The signals report later changes only, so the loaded values are applied once here.
    updateVisibility();
}

QWidget* Tia_sd1_F::control(const QString& field) const
{
    return findChild<QWidget*>(field);
}

void Tia_sd1_F::updateVisibility()
{
    // Reads the box and not the field, so the groups follow a click at once. The cast holds
    // because the constructor gives this name to a DbCheckBox.
    const bool on = static_cast<QCheckBox*>(control(QString::fromLatin1(fields::kWeighedBarcodes)))->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ranges_), static_cast<QWidget*>(divisor_), static_cast<QWidget*>(which_)})
        w->setVisible(on);
    // The prefix matters only for the second choice; with the switch off it is hidden whatever the
    // choice is.
    prefix_->setVisible(on && which_->item(1)->isChecked());
}

bool Tia_sd1_F::checkBeforeClose()
{
    setFocus(); // a typed value not yet in its field is written
    // The checks below read the table, so a value still waiting in a control must reach its field
    // first. If one cannot be written, the screen stays open.
    if (!ui::commitPendingValues())
        return false;
    db::Table& s = data_.i_ayar();
    // With the switch off the positions, the prefix and the choice may stay empty.
    if (!s.fieldByName(fields::kWeighedBarcodes).asBoolean())
        return true;
    // Returns false in every case, so a check can warn and leave in one statement. The control is
    // shown before it gets the focus because it may be hidden, as the prefix edit is until the
    // second choice is made.
    auto refuse = [this](const char* name, const QString& message) {
        ui::messages().warning(QStringLiteral("Uyarı"), message);
        if (QWidget* w = control(QString::fromLatin1(name))) {
            w->show();
            w->setFocus();
        }
        return false;
    };
    // Null is tested first so that an unset choice is not taken for "only those with the prefix";
    // the last check below refuses it with its own message.
    if (!s.fieldByName(fields::kAllBarcodesWeighed).isNull() && !s.fieldByName(fields::kAllBarcodesWeighed).asBoolean()
        && s.fieldByName(fields::kWeighedPrefix).asString().isEmpty())
        return refuse(fields::kWeighedPrefix,
                      QStringLiteral("Hangi kodla başlayan barkodlarınızın farklı olduğu ktriterini belirtmediniz.."));
    if (s.fieldByName(fields::kArticleFirst).isNull())
        return refuse(fields::kArticleFirst, QStringLiteral("Barkod Numarası Başlangıç Hanesini Belirtmediniz."));
    if (s.fieldByName(fields::kArticleLast).isNull())
        return refuse(fields::kArticleLast, QStringLiteral("Barkod Numarası Bitiş Hanesini Belirtmediniz."));
    if (s.fieldByName(fields::kQuantityFirst).isNull())
        return refuse(fields::kQuantityFirst, QStringLiteral("Ürün Miktarı Başlangıç Hanesini Belirtmediniz."));
    if (s.fieldByName(fields::kQuantityLast).isNull())
        return refuse(fields::kQuantityLast, QStringLiteral("Ürün Miktarı Bitiş Hanesini Belirtmediniz."));
    if (s.fieldByName(fields::kAllBarcodesWeighed).isNull())
        return refuse(fields::kAllBarcodesWeighed,
                      QStringLiteral("İşletmede Kullanılan Barkodlama Sisteminin Hangi Barkodlarda Farklı "
                                     "Olduğunu Seçmediniz."));
    return true;
}

void Tia_sd1_F::done(int result)
{
    // The exit button and Esc both come here through reject(), so neither gets round the checks.
    if (!checkBeforeClose())
        return;
    ui::Screen::done(result);
}
