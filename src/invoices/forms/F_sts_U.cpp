/*
 * Provides the sales version of the shared invoice screen and its three unattended modes, chosen
 * by purpose once the screen is activated. A batch is built and saved in one go, and its key is
 * handed back. The automatic queue alternates between two single-shot steps, one that makes the
 * front invoice and one that removes it. Shop orders run on a repeating timer, one per tick, until
 * the run says it is at its end. A failure on one invoice or order is reported and the run goes
 * on.
 */
#include "invoices/forms/F_sts_U.h"

#include <QTimer>
#include <exception>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "invoices/forms/invoice_start.h"
#include "invoices/forms/start_common.h"
#include "core/rule_context.h"
#include "invoices/automatic_invoice.h"
#include "invoices/batch_invoice.h"
#include "invoices/invoice_flags.h"
#include "invoices/shop_order_run.h"
#include "ui/messages.h"
#include "ui/errors.h"

namespace invoices {

TF_sts_F::TF_sts_F(core::TData& data, Hooks hooks, QWidget* parent, documents::Purpose purpose, double invoiceToShow)
    : InvoiceScreen(data, Side::Sales, std::move(hooks), parent, purpose, invoiceToShow)
{
}

QString TF_sts_F::screenTitle() const
{
    return QStringLiteral("SATIŞ FATURASI");
}
QString TF_sts_F::returnTitle() const
{
    return QStringLiteral("Tedarikçiden Alınmış Ürünün, İadesi");
}

QStringList TF_sts_F::entryTypes() const
{
    return {QStringLiteral("Fatura"),
            QStringLiteral("E - Fatura"),
            QStringLiteral("E - Fatura İnt. Satışı"),
            QStringLiteral("E - Arşiv"),
            QStringLiteral("E - Arşiv İnt. Satışı"),
            QStringLiteral("İrsaliye"),
            QStringLiteral("Fiş"),
            QStringLiteral("Satış"),
            QStringLiteral("İrs. Fatura")};
}

void TF_sts_F::startInvoice()
{
    StartInputs in;
    in.sales = true;
    readStartInputs(data(), purpose(), invoiceToShow(), in);
    if (startKind(in) == StartKind::Insert && editor().startNew())
        return;
    showRequestedInvoice(data(), invoiceToShow());
}

// ---- batch build --------------------------------------------------------------------------------

double TF_sts_F::toplu_faturayi_kaydet()
{
    return buildBatchInvoice(data(), editor()).savedKey;
}

void TF_sts_F::otomatik_fatura_yap()
{
    // The front invoice is only read here and is removed by the repeater step, so a failed one is
    // dropped too and not tried again. With two queued, and leaving working time aside, the first
    // is made at 500 ms and removed at 1000, the second made at 1500 and removed at 2000, when the
    // screen closes.
    AutomaticInvoiceQueue& queue = automaticInvoices();
    if (!queue.invoices.empty()) {
        ui::runReported([&] {
            if (makeAutomaticInvoice(data(), editor(), queue.invoices.front(), queue.withLines)
                == AutomaticOutcome::Made)
                ++made_;
        });
    }
    // However it went, the repeater moves on.
    QTimer::singleShot(500, this, [this] { Timer_repeaterTimer(); });
}

void TF_sts_F::Timer_repeaterTimer()
{
    AutomaticInvoiceQueue& queue = automaticInvoices();
    if (!queue.invoices.empty())
        queue.invoices.pop_front();
    // A screen that is no longer visible stops the run, and the invoices not yet reached stay in
    // the queue.
    if (!queue.invoices.empty() && isVisible()) {
        QTimer::singleShot(500, this, [this] { otomatik_fatura_yap(); });
        return;
    }
    close();
}

void TF_sts_F::Timer_opencart_coklu_faturaTimer()
{
    // A tick can arrive while an order is still being converted, for instance when a message box
    // runs the event loop. It is skipped, so that two orders never share the editor.
    if (convertingOrder_)
        return;
    const ShopOrderRun& run = shopOrderRun();
    // A run without an atEnd function counts as finished. The timer stops before the closing
    // message, because ticks would go on arriving while that message is open.
    if (!run.atEnd || run.atEnd()) {
        shopOrderTimer_->stop();
        if (run.finished)
            run.finished();
        ui::messages().information(QStringLiteral("İŞLEM SONU"),
                                   QStringLiteral("opencart Fatura Ekleme İşlemi Tamamlandı."));
        return;
    }
    convertingOrder_ = true;
    // Clears the flag on every way out, exceptions included; otherwise all later ticks would be
    // skipped. It lives to the end of the function, so the cancel and the step to the next order
    // are guarded as well.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{convertingOrder_};
    // The run reports an order that fails and leaves it; the next tick takes the next order.
    ui::runReported([&] { run.convert(editor()); });
    // An order left half converted is cancelled, so the next one does not start on top of its
    // buffers.
    if (editor().isEditing())
        ui::runReported([this] { editor().cancel(); });
    if (run.next)
        run.next();
}

void TF_sts_F::afterActivation()
{
    using documents::Purpose;
    if (purpose() == Purpose::Automatic && core::ruleContext().branchTransfer) {
        QTimer::singleShot(500, this, [this] { otomatik_fatura_yap(); });
        return;
    }
    // The timer pointer doubles as the mark that the run has started: a later activation finds it
    // set and does not start a second timer.
    if (purpose() == Purpose::ShopOrder && !shopOrderTimer_) {
        shopOrderTimer_ = new QTimer(this);
        shopOrderTimer_->setObjectName(QStringLiteral("Timer_opencart_coklu_fatura"));
        shopOrderTimer_->setInterval(1000);
        connect(shopOrderTimer_, &QTimer::timeout, this, &TF_sts_F::Timer_opencart_coklu_faturaTimer);
        shopOrderTimer_->start();
        return;
    }
    if (purpose() != Purpose::Batch)
        return;
    // Keeps -1 when the build throws, which leads to the cancel below and is then handed back as
    // no invoice.
    double saved = -1;
    try {
        saved = toplu_faturayi_kaydet();
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
    // A batch that was not saved leaves nothing behind in the buffers.
    if (saved <= 0 && editor().isEditing())
        ui::runReported([this] { editor().cancel(); });
    handBackBuiltAndClose(saved);
}

} // namespace invoices
