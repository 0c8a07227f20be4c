/*
 * Edits the two print margins kept in the g_ayar settings and offers a button per printed document
 * that calls the opener passed in. The kButtons table feeds both the buttons and buttonKinds,
 * which keeps the two in the same order. The margin edits and the navigator work on the one
 * g_ayar_S source, which is also registered for the check on closing. While the window exists, a
 * global callback points at it to focus a refused margin; the destructor takes that back.
 */
#include "designs/forms/p_ayar_U.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/rule_context.h"
#include "core/settings/program_settings_rules.h"
#include "core/settings/settings_globals.h"
#include "designs/design_kinds.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/db_screen.h"
#include "ui/errors.h"
#include "ui/navigator.h"
#include "ui/navigator_bar.h"

namespace designs {

namespace {

// Row order is button order, read left to right: kQuote comes second, so it is
// designerButtons()[1] and buttonKinds()[1].
const struct {
    const char* caption;
    int kind;
} kButtons[] = {
    {"Fatura Yazdırma - Yazıcı Ayarları", kInvoice},         {"Teklif Yazdırma - Yazıcı Ayarları", kQuote},
    {"İrsaliye Yazdırma - Yazıcı Ayarları", kWaybill},       {"Makbuz Yazdırma - Yazıcı Ayarları", kReceipt},
    {"Tediye Yazdırma - Yazıcı Ayarları", kVoucher},         {"Adres-Etiket Yazdırma - Yazıcı Ayarları", kAddressLabel},
    {"Raf Etiketi Yazdırma - Yazıcı Ayarları", kShelfLabel}, {"Bilgi Fişi Yazdırma - Yazıcı Ayarları", kInfoSheet},
};

} // namespace

QList<int> Tp_ayar_F::buttonKinds()
{
    QList<int> kinds;
    for (const auto& b : kButtons)
        kinds << b.kind;
    return kinds;
}

// An empty opener is allowed: the window still edits the margins, but its designer buttons are
// disabled.
Tp_ayar_F::Tp_ayar_F(core::TData& data, std::function<void(int kind)> opener, QWidget* parent)
    : ui::Screen(parent), opener_(std::move(opener))
{
    setObjectName(QStringLiteral("Tp_ayar_F"));
    whileShown(core::ruleContext().printerSettings);
    db::DataSource* settings = &data.source(QStringLiteral("g_ayar_S"));

    auto* margins = new QGroupBox(QStringLiteral("Liste ve Rapor Sayfalarında ; "));
    auto* grid = new QGridLayout(margins);
    // The field name serves as object name and binding alike. The edit is returned so that the
    // refusal callback below can focus it.
    auto edit = [&](const char* field, const QString& caption, int row) {
        auto* e = new ui::DbLineEdit;
        e->setObjectName(QString::fromLatin1(field));
        e->bind(settings, QString::fromLatin1(field));
        e->setFixedWidth(60);
        auto* label = new QLabel(caption);
        label->setBuddy(e);
        grid->addWidget(label, row, 0);
        grid->addWidget(e, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("mm")), row, 2);
        return e;
    };
    top_ = edit("YAZICI_USTBOSLUK", QStringLiteral("Üst Boşluk "), 0);
    left_ = edit("YAZICI_SOLBOSLUK", QStringLiteral("Sol Boşluk "), 1);
    // Column 3 holds nothing and takes the spare width, keeping caption, edit and "mm" together on
    // the left.
    grid->setColumnStretch(3, 1);

    auto* designers = new QGroupBox;
    auto* column = new QVBoxLayout(designers);
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption));
        // Keeps Enter in a margin edit from opening a designer.
        button->setAutoDefault(false);
        button->setObjectName(QStringLiteral("Button_yazici_%1").arg(b.kind));
        button->setEnabled(bool(opener_));
        const int kind = b.kind;
        connect(button, &QPushButton::clicked, this,
                [this, kind] { ui::runReported([this, kind] { openDesigner(kind); }); });
        column->addWidget(button);
        buttons_ << button;
    }

    navigator_ = ui::newSaveCancelNavigator();
    ui::bindNavigator(*navigator_, settings);
    navigator_->bindKeys(this);

    setMinimumWidth(360);
    auto* main = new QVBoxLayout(this);
    main->addWidget(margins);
    main->addWidget(designers);
    ui::addNavigatorBar(*main, *this, navigator_, QStringLiteral(" ÇIKIŞ "))
        ->setToolTip(QStringLiteral("Formu Kapat..          (Esc)"));

    addEditedSource(ui::editedSource(*settings));
    // Captures this and knows only the two margins: a refusal of YAZICI_SOLBOSLUK focuses left_,
    // while another field's name leaves the focus alone.
    core::setProgramSettingsRefusalFocus([this](const QString& field) {
        if (field == QLatin1String("YAZICI_USTBOSLUK"))
            top_->setFocus();
        else if (field == QLatin1String("YAZICI_SOLBOSLUK"))
            left_->setFocus();
    });
}

// Without this the global callback would keep pointing at a destroyed window.
Tp_ayar_F::~Tp_ayar_F()
{
    core::setProgramSettingsRefusalFocus({});
}

// Checks again although the buttons are disabled without an opener, because calling an empty
// std::function throws.
void Tp_ayar_F::openDesigner(int kind)
{
    if (!opener_)
        return;
    opener_(kind);
}

} // namespace designs
