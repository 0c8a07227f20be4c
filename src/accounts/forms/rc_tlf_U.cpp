/*
 * Shows the accounts of `cari_2` as a phone book and narrows them to those with a phone number
 * containing the typed digits. The digits reach the record filter through a text kept outside this
 * class by setPhoneSearchText(): it is handed over before the filter is applied and emptied when
 * the box is cleared or the screen is destroyed. Positioning and the account card come from the
 * base ContactListScreen. The address label is printed through a hook, after the highlighted
 * account has been located.
 */
#include "accounts/forms/rc_tlf_U.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/account_flags.h"
#include "accounts/contact_lists.h"
#include "accounts/rule_context.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "ui/db_grid.h"
#include "ui/errors.h"

namespace {

const QString kTitle = QStringLiteral("TELEFON FİHRİSTİ");

} // namespace

// The base class is initialised before the members, so hooks.accountCard is read before `hooks` is
// moved into hooks_. Moving the hooks any earlier would hand the base an empty function.
Trc_tlf_F::Trc_tlf_F(core::TData& data, Hooks hooks, QWidget* parent)
    : accounts::ContactListScreen(data, kTitle, 5, QStringLiteral("Sıralama Kritere Göre Konumlan\nTemizle : (F9)"),
                                  hooks.accountCard, parent),
      hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("rc_tlf_F"));
    whileShown(accounts::ruleContext().phoneBook);
    setCountText(QStringLiteral(" Listelenen Kayıt Sayısı : "));

    auto col = [](const char* field, const QString& title, int width = 100) {
        return ui::GridColumn{QLatin1String(field), title, width};
    };
    std::vector<ui::GridColumn> columns = {
        col("CARIKODU", QStringLiteral(" Cari Kodu"), 80),
        col("ADI", QStringLiteral(" Adı"), 90),
        col("SOYADI", QStringLiteral(" Soyadı"), 90),
        col("TICARIUNVANI", QStringLiteral(" Ticari Ünvanı"), 180),
        col("EVTEL", QStringLiteral(" Ev Telefonu")),
        col("ISTEL", QStringLiteral(" İş Telefonu")),
        col("CEPTEL", QStringLiteral(" Cep Telefonu")),
        col("GRUBU", QStringLiteral(" Grubu"), 90),
        col("OZKOD1", QStringLiteral(" Özel Kod 1"), 80),
        col("OZKOD2", QStringLiteral(" Özel Kod 2"), 80),
        col("AUTO_CARINO", QStringLiteral("Auto.Carino"), 70),
    };
    // The three phone columns stand out.
    for (ui::GridColumn& c : columns)
        if (c.field == QLatin1String("EVTEL") || c.field == QLatin1String("ISTEL")
            || c.field == QLatin1String("CEPTEL")) {
            c.bold = true;
            c.tint = QColor(0xFF, 0xF8, 0xDC);
        }
    setColumns(std::move(columns));

    // "GELEN TELEFONA GÖRE ARA": the digits an incoming call shows.
    auto* phoneGroup = new QGroupBox(QStringLiteral("GELEN TELEFONA GÖRE ARA"));
    auto* phoneLayout = new QGridLayout(phoneGroup);
    auto* phoneCaption = new QLabel(QStringLiteral("Aşağıdaki Rakam Dizilimini İçeren Telefonları"));
    phoneCaption->setWordWrap(true);
    phoneLayout->addWidget(phoneCaption, 0, 0, 1, 2);
    phone_ = new QLineEdit;
    phone_->setObjectName(QStringLiteral("Edit_telefon"));
    phone_->setToolTip(QStringLiteral("İçeriğinde; burada belirtilen dizilimdeki gibi bilgi olan telefonları göster."));
    phone_->setProperty("kvKeepsEnter", true);
    connect(phone_, &QLineEdit::returnPressed, this, [this] { ui::runReported([this] { filterByPhone(); }); });
    // textEdited fires only for the user's own typing, so phone_->clear() in clearPhone() does not
    // start a positioning. Filtering waits for Enter or the button.
    connect(phone_, &QLineEdit::textEdited, this, [this] { ui::runReported([this] { konumlan(); }); });
    phoneLayout->addWidget(phone_, 1, 0);
    phoneFilter_ = new QPushButton(QStringLiteral("FİLTRELE"));
    phoneFilter_->setObjectName(QStringLiteral("oxButton_filtrele"));
    phoneFilter_->setToolTip(QStringLiteral("Filtrele (Enter)"));
    phoneFilter_->setAutoDefault(false);
    // Without focus of its own, the button leaves the cursor in the phone box when clicked, so the
    // digits can be corrected at once.
    phoneFilter_->setFocusPolicy(Qt::NoFocus);
    connect(phoneFilter_, &QPushButton::clicked, this, [this] { ui::runReported([this] { filterByPhone(); }); });
    phoneLayout->addWidget(phoneFilter_, 1, 1);
    phoneLayout->addWidget(new QLabel(QStringLiteral("Filtrele: (Enter)\nTemizle : (F12)")), 2, 0, 1, 2);
    phoneGroup->setMaximumWidth(200);
    criteriaGroup(0)->addWidget(phoneGroup, 0, 3, 2, 1);

    // The phone box's text is what the cari_2 record filter looks for.
    setBeforeApply([this] { accounts::setPhoneSearchText(phone_->text()); });

    label_ = addActionButton(QStringLiteral("&Adres - Etiket"), QStringLiteral("SpeedButton_ae_yazdir"),
                             QStringLiteral("Adres - Etiket Yazdır..        (Alt+ A)"));
    connect(label_, &QPushButton::clicked, this, [this] { ui::runReported([this] { printAddressLabel(); }); });
    // Each button depends on its own hook, so a screen opened with only one of the two still
    // offers that action.
    setButtonRule([this](bool hasRows) {
        cardButton()->setEnabled(hasRows && bool(hooks_.accountCard));
        label_->setEnabled(hasRows && bool(hooks_.addressLabel));
    });
    bindKey(QKeySequence(Qt::Key_F12), [this] { clearPhone(); });
    bindKey(QKeySequence(Qt::Key_F9), [this] { clearPosition(); });
}

// The search text outlives the screen, so it is emptied here; otherwise the `cari_2` record filter
// would still look for the last digits.
Trc_tlf_F::~Trc_tlf_F()
{
    accounts::setPhoneSearchText(QString());
}

// The record filter is switched off before the list is applied again, so a search for 21 after one
// for 53 starts from the whole list and not from the earlier matches.
void Trc_tlf_F::filterByPhone()
{
    view().setFiltered(false);
    filterClicked();
}

// The search text is emptied before the list is applied again, as the filter would otherwise still
// find the old digits.
void Trc_tlf_F::clearPhone()
{
    phone_->clear();
    accounts::setPhoneSearchText(QString());
    view().setFiltered(false);
    filterClicked();
    phone_->setFocus();
}

void Trc_tlf_F::clearPosition()
{
    positionEdit()->clear();
    positionEdit()->setFocus();
}

// The hook prints the current account of `cari`, while this screen lists `cari_2`, so the
// highlighted account has to be located first. If that fails, nothing is printed.
void Trc_tlf_F::printAddressLabel()
{
    if (!hooks_.addressLabel || !locateHighlighted())
        return;
    label_->setEnabled(false);
    // Enables the button again on leaving the method, even when the hook throws; the click handler
    // then reports the exception. While the label is being printed, the button stays disabled so
    // that a second click cannot start another one.
    struct Enable {
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{label_};
    hooks_.addressLabel();
}
