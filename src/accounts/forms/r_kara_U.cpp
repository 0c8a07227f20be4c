/*
 * Sets up a contact list that is limited to the accounts with the black-list flag and shows the
 * highlighted account's note beside the criteria. The base class does the listing; the constructor
 * hands it the columns, the fixed criterion and a rule for the buttons. Whether a button can be
 * used depends on both the listed rows and the hooks given.
 */
#include "accounts/forms/r_kara_U.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/field_names.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "ui/db_grid.h"
#include "ui/db_memo.h"
#include "ui/errors.h"

namespace fields = accounts::fields;

namespace {

const QString kTitle = QStringLiteral("KARA LİSTE");

} // namespace

// The base gets a copy of the account card hook before hooks is moved into hooks_. The move must
// not come earlier, and hooks_ keeps its own copy because the button rule asks for it.
Tr_kara_F::Tr_kara_F(core::TData& data, Hooks hooks, QWidget* parent)
    : accounts::ContactListScreen(data, kTitle, 4, QStringLiteral("Konumlan "), hooks.accountCard, parent),
      hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("r_kara_F"));
    setCountText(QStringLiteral(" Listelenen Kayıt Sayısı = "));
    printTitle_ = QStringLiteral("Kara Liste");

    auto col = [](const char* field, const QString& title, int width = 95) {
        return ui::GridColumn{QLatin1String(field), title, width};
    };
    setColumns({col("CARIKODU", QStringLiteral("Cari Kodu"), 80), col("ADI", QStringLiteral("Adı"), 90),
                col("SOYADI", QStringLiteral("Soyadı"), 90), col("TICARIUNVANI", QStringLiteral("Ticari Ünvanı"), 170),
                col("EVTEL", QStringLiteral("Ev Telefonu")), col("ISTEL", QStringLiteral("İş Telefonu")),
                col("CEPTEL", QStringLiteral("Cep Telefonu")), col("GRUBU", QStringLiteral("Grubu"), 90),
                col("OZKOD1", QStringLiteral("Özel Kod 1"), 80), col("OZKOD2", QStringLiteral("Özel Kod 2"), 80)});

    // The note of the highlighted account.
    note_ = new ui::DbMemo;
    note_->setObjectName(QStringLiteral("DBMemo1"));
    // Bound to the list's own source, so the note follows the highlighted row without further
    // code.
    note_->bind(&data.source(QStringLiteral("cari_2_S")), QStringLiteral("NOT"));
    note_->setReadOnlyControl(true);
    note_->setMaximumHeight(80);
    note_->setMinimumWidth(240);
    auto* noteBox = new QWidget;
    auto* noteLayout = new QVBoxLayout(noteBox);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->addWidget(new QLabel(QStringLiteral("   Açıklama :")));
    noteLayout->addWidget(note_, 1);
    criteriaGroup(0)->addWidget(noteBox, 0, 3, 2, 1);

    // Only the black-listed accounts.
    setCriteria([](ui::CriteriaBuilder& b) { b.boolean(QString::fromLatin1(fields::kBlackList), true); });

    balance_ = addActionButton(QStringLiteral("&Bky.Kartını Aç "), QStringLiteral("bakiyekartini_ac"),
                               QStringLiteral("Carinin Bakiyesini Görüntüle..     (Alt+ B)"));
    connect(balance_, &QPushButton::clicked, this, [this] { ui::runReported([this] { openBalanceCard(); }); });
    // Set after balance_ exists, because the rule uses that button.
    setButtonRule([this](bool hasRows) { buton_gorunurlukleri(hasRows); });
}

Tr_kara_F::~Tr_kara_F() = default;

void Tr_kara_F::buton_gorunurlukleri(bool hasRows)
{
    // A card button needs a row to open and a hook to open it with; printing and exporting need
    // only rows.
    cardButton()->setEnabled(hasRows && bool(hooks_.accountCard));
    balance_->setEnabled(hasRows && bool(hooks_.balanceCard));
    printButton()->setEnabled(hasRows);
    exportButton()->setEnabled(hasRows);
}

void Tr_kara_F::openBalanceCard()
{
    // The hook is tested first, so that the current account isn't moved when there is nothing to
    // open. The card works on the current account of Data.cari, which is why the highlighted one
    // must be located before the call.
    if (hooks_.balanceCard && locateHighlighted())
        hooks_.balanceCard();
}
