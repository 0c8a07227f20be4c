/*
 * Runs the commands on the cursor row of a report that lists invoice lines. The opening functions
 * leave on an empty table or a missing right, then move the shared data tables to the row's
 * account, stock or movement, and only then call the hook, which opens on that current row.
 * handOverInvoice opens nothing itself: it returns which screen to open and for which invoice.
 * addLineReportButtons ties such actions to the buttons and keys of a report screen.
 */
#include "invoices/forms/line_report_commands.h"

#include <QKeySequence>
#include <QPushButton>

#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "db/table.h"
#include "ui/messages.h"
#include "ui/report_screen.h"
#include "ui/db_grid.h"

namespace invoices {

namespace {

const QString kNoRight = QStringLiteral("YETKİNİZ YOK!");

bool stockRight()
{
    if (core::hasRight(QStringLiteral("S_G")))
        return true;
    ui::messages().warning(kNoRight, QStringLiteral("Stok Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
    return false;
}

// Besides answering whether the stock exists, moves data.stok() to it; the stock hook relies on
// that position.
bool locateStock(core::TData& data, db::Table& line)
{
    return data.stok().locate(QStringLiteral("AUTO_STOKNO"), {line.fieldByName("STOKNO").value()});
}

} // namespace

std::optional<core::HandOff<core::InvoiceHandOff>> handOverInvoice(db::Table& rows, const QString& invoiceNumberField)
{
    if (rows.isEmpty())
        return std::nullopt;
    const bool sale = rows.fieldByName("FAT_TURU").asBoolean();
    // F_G alone is enough for both sides; without it the row's own side decides, so a sale passes
    // with satis_faturasi and a purchase with alis_faturasi.
    if (!core::hasRight(QStringLiteral("F_G"))
        && !core::hasRight(sale ? QStringLiteral("satis_faturasi") : QStringLiteral("alis_faturasi"))) {
        ui::messages().warning(kNoRight, QStringLiteral("Fatura Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
        return std::nullopt;
    }
    // A null number goes out as 0.0 with the side still set, so the caller gets a hand-off and not
    // nullopt.
    const db::Field& key = rows.fieldByName(invoiceNumberField);
    return core::HandOff<core::InvoiceHandOff>{sale ? core::InvoiceHandOff::SalesInvoice
                                                    : core::InvoiceHandOff::PurchaseInvoice,
                                               {.invoice = key.isNull() ? 0.0 : key.asFloat()}};
}

void openLineAccount(core::TData& data, db::Table& line, const std::function<void()>& accountCard)
{
    if (line.isEmpty())
        return;
    if (!core::hasRight(QStringLiteral("C_G"))) {
        ui::messages().warning(kNoRight, QStringLiteral("Cari Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
        return;
    }
    // The locate stands first because the hook works on the current cari row; no match or no
    // installed hook ends the command quietly.
    if (data.cari().locate(QStringLiteral("AUTO_CARINO"), {line.fieldByName("CARINO").value()}) && accountCard)
        accountCard();
}

void openLineStock(core::TData& data, db::Table& line, const std::function<void()>& stockCard)
{
    if (line.isEmpty() || !stockRight())
        return;
    if (locateStock(data, line) && stockCard)
        stockCard();
}

void openLineMovement(core::TData& data, db::Table& line, const std::function<void()>& movementForm)
{
    if (line.isEmpty() || !stockRight())
        return;
    const QVariant key = line.fieldByName("AUTO_FHNO").value();
    // The line's key is matched together with ISLENDIGI_YER "F", so a row with the same number but
    // another value there is not taken. Both stok and s_hrkt stand on the line's rows before the
    // form opens.
    if (locateStock(data, line)
        && data.s_hrkt().locate(QStringLiteral("FAT_HAREKETIYSE_AUTO_FHNO;ISLENDIGI_YER"), {key, QStringLiteral("F")})
        && movementForm)
        movementForm();
}

LineReportButtons addLineReportButtons(ui::ReportScreen& screen, const LineReportActions& actions)
{
    LineReportButtons b;
    b.invoice = screen.addActionButton(QStringLiteral("F&aturası"), QStringLiteral("faturasini_ac"),
                                       QStringLiteral("Faturasını Aç"));
    b.account = screen.addActionButton(QStringLiteral("&Cari Kartı"), QStringLiteral("SpeedButton_CKarti"),
                                       QStringLiteral("Cari Kartını Aç (F10)"));
    b.stock = screen.addActionButton(QStringLiteral("St&ok Kartı"), QStringLiteral("SpeedButton_SKarti"),
                                     QStringLiteral("Stok Kartını Aç (F6)"));
    b.movement = screen.addActionButton(QStringLiteral("S.&Hareket"), QStringLiteral("hrkt_kartini_ac"),
                                        QStringLiteral("Stok Hareketini Aç"));
    QObject::connect(b.invoice, &QPushButton::clicked, &screen, actions.invoice);
    QObject::connect(b.account, &QPushButton::clicked, &screen, actions.account);
    QObject::connect(b.stock, &QPushButton::clicked, &screen, actions.stock);
    QObject::connect(b.movement, &QPushButton::clicked, &screen, actions.movement);
    screen.setDoubleClickButton(b.invoice);
    // A key reaches its handler without the button, so the enabled state is checked here; F9 and
    // F5 below have no such check and work on an empty list too.
    screen.bindKey(QKeySequence(Qt::Key_F10), [b, actions] {
        if (b.account->isEnabled())
            actions.account();
    });
    screen.bindKey(QKeySequence(Qt::Key_F6), [b, actions] {
        if (b.stock->isEnabled())
            actions.stock();
    });
    screen.bindKey(QKeySequence(Qt::Key_F9), actions.findAccount);
    screen.bindKey(QKeySequence(Qt::Key_F5), actions.findStock);
    screen.setButtonRule([b](bool hasRows) {
        for (QPushButton* button : {b.invoice, b.account, b.stock, b.movement})
            button->setEnabled(hasRows);
    });
    return b;
}

} // namespace invoices
