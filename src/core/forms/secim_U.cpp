/*
 * Shows the companies in a grid and turns a double click, a key press or the button into one call,
 * tamamClick, which leaves the actual choosing to the core functions. Accepting and rejecting both
 * end in done(), which asks the core whether the screen may close at all. The same data modules
 * and environment go to both steps. Errors are reported at each entry point and do not leave the
 * handlers.
 */
#include "core/forms/secim_U.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/errors.h"
#include "ui/db_grid.h"
#include "ui/db_image.h"
#include "ui/errors.h"

Tsecim_F::Tsecim_F(core::TData& data, core::TData2& data2, core::ChooserEnvironment environment, QWidget* parent)
    : ui::Screen(parent), data_(data), data2_(data2), environment_(std::move(environment))
{
    setObjectName(QStringLiteral("secim_F"));
    auto* main = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("ÇALIŞILACAK İŞYERİ SEÇİMİ"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    main->addWidget(title);

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&data_.source(QStringLiteral("isyeri_S")));
    // Each column at least as wide as its title, so that no title is cut.
    const QFontMetrics header(grid_->horizontalHeader()->font());
    // Takes the larger of the given width and the title's width plus 32 pixels. With a least width
    // of 260, a title 300 pixels wide gives 332, and one 200 pixels wide gives 260.
    auto fit = [&header](const QString& title, int least) {
        return std::max(least, header.horizontalAdvance(title) + 32);
    };
    const QString nameTitle = QStringLiteral("  Çalışacağınız İşyerini Seçiniz..");
    const QString codeTitle = QStringLiteral("  Klasörü");
    const QString dateTitle = QStringLiteral("  Kayıt Tarihi");
    grid_->setColumns({
        ui::GridColumn{.field = QStringLiteral("ADI"), .title = nameTitle, .width = fit(nameTitle, 260)},
        ui::GridColumn{.field = QStringLiteral("KODU"), .title = codeTitle, .width = fit(codeTitle, 90)},
        ui::GridColumn{.field = QStringLiteral("KAYITTARIHI"), .title = dateTitle, .width = fit(dateTitle, 100)},
    });
    const int gridWidth = fit(nameTitle, 260) + fit(codeTitle, 90) + fit(dateTitle, 100);
    grid_->setRowSelect(true);
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { tamamClick(); });
    main->addWidget(grid_, 1);

    auto* activeRow = new QHBoxLayout;
    activeRow->addWidget(new QLabel(QStringLiteral("Şu An Aktif  İşyeri :")));
    auto* active = new ui::DbLabel;
    active->bind(&data_.source(QStringLiteral("aktif_S")), QStringLiteral("ADI"));
    activeRow->addWidget(active, 1);
    main->addLayout(activeRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&TAMAM"));
    ok->setObjectName(QStringLiteral("tamam"));
    ok->setToolTip(QStringLiteral("Enter"));
    connect(ok, &QPushButton::clicked, this, [this] { tamamClick(); });
    auto* cancel = new QPushButton(QStringLiteral("İ&PTAL"));
    cancel->setObjectName(QStringLiteral("kapat"));
    cancel->setToolTip(QStringLiteral("Esc"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    // Enter on the grid chooses (Action_tamam).
    grid_->installEventFilter(this);
    // At their least widths the columns add up to 260 + 90 + 100 = 450, and 510 with the margin,
    // so 520 applies; the screen grows wider once the columns pass 460.
    resize(std::max(520, gridWidth + 60), 360);
}

// Returning true consumes the key press, so the grid does not handle it as well.
bool Tsecim_F::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            tamamClick();
            return true;
        }
    }
    return ui::Screen::eventFilter(watched, event);
}

// An exception must not escape into Qt's event handling, so a failure is reported here and the
// chooser stays usable with the focus on the grid.
void Tsecim_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    try {
        core::chooserShown(data_);
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
    grid_->setFocus();
}

// A db::Abort ends the attempt without a message, any other exception is reported; both return the
// default result and leave the screen open. On Chosen, accept() runs into done(), which can still
// refuse to close, so the returned result tells about the choice and not about the closing.
core::ChoiceResult Tsecim_F::tamamClick()
{
    core::ChoiceResult result;
    try {
        result = core::chooseHighlightedCompany(data_, data2_, environment_);
    } catch (const db::Abort&) {
        return result;
    } catch (const std::exception& e) {
        ui::reportError(e);
        return result;
    }
    if (result.end == core::ChoiceEnd::Chosen) {
        chosen_ = true;
        accept();
    }
    return result;
}

// mayClose starts as false, so an abort or an error during the check keeps the screen open just
// like a refusal. The base done() is what really closes it and must come after the check.
void Tsecim_F::done(int result)
{
    bool mayClose = false;
    try {
        mayClose = core::chooserMayClose(data_, data2_, environment_);
    } catch (const db::Abort&) {
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
    if (!mayClose)
        return;
    ui::Screen::done(result);
}
