/*
 * Lists the currencies of Data.dvz_brm_2 in a grid and lets the user pick one. The confirm button,
 * a double click and Enter all end in confirm(), which marks the choice and accepts the dialog;
 * the choice itself is the current row of dvz_brm_2. findCurrency() runs a finder and carries the
 * chosen key over to Data.dvz_brm, which it leaves alone when nothing was chosen.
 */
#include "accounts/forms/d_bul_U.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/account_flags.h"
#include "accounts/forms/form_parts.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "ui/db_grid.h"
#include "ui/heading.h"

Td_bul_F::Td_bul_F(core::TData& data, QWidget* parent) : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("d_bul_F"));
    setShownName(accounts::d_bul_F_ekrani);
    auto* main = new QVBoxLayout(this);
    main->addWidget(ui::newHeading(QStringLiteral("Döviz Arama"), QStringLiteral("Label_baslik"), {.centered = true}));
    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&data_.source(QStringLiteral("dvz_brm_2_S")));
    grid_->setColumns({{QStringLiteral("SIMGESI"), QStringLiteral("Simgesi"), 80},
                       {QStringLiteral("ADI"), QStringLiteral("Adı"), 220}});
    grid_->setRowSelect(true);
    grid_->setProperty("kvKeepsEnter", true);
    grid_->installEventFilter(this);
    connect(grid_, &QAbstractItemView::doubleClicked, this, &Td_bul_F::confirm);
    main->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const auto& [name, text, ok] :
         {std::tuple{"SpeedButtonTAMAM", "&TAMAM", true}, std::tuple{"SpeedButtonIPTAL", "İ&PTAL", false}}) {
        auto* b = accounts::newCommandButton(name, QString::fromUtf8(text));
        if (ok)
            connect(b, &QPushButton::clicked, this, &Td_bul_F::confirm);
        else
            connect(b, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);
    resize(380, 360);
}

Td_bul_F::~Td_bul_F() = default;

QPushButton* Td_bul_F::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void Td_bul_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    // A form shown a second time would otherwise still report the earlier choice after a cancel.
    chosen_ = false;
    grid_->setFocus();
}

bool Td_bul_F::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            confirm();
            // The key is used up here, while a combination such as Ctrl+Enter goes on to the base
            // class.
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

void Td_bul_F::confirm()
{
    // An empty list has nothing to choose.
    if (data_.dvz_brm_2().isEmpty())
        return;
    // Set before accept(), so that code reacting to the close already finds chosen() true.
    chosen_ = true;
    accept();
}

namespace accounts {

void findCurrency(core::TData& data, const std::function<bool()>& finder)
{
    // The left test must come first, because calling an empty std::function throws. The key is
    // read after the finder has returned, from the row it left current.
    if (finder && finder())
        data.dvz_brm().locate(QStringLiteral("AUTO_DVZ_BRMNO"),
                              {data.dvz_brm_2().fieldByName("AUTO_DVZ_BRMNO").value()});
}

} // namespace accounts
