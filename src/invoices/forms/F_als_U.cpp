/*
 * Provides the purchase version of the shared invoice screen and, when it is opened for an order,
 * the unattended build of that order. On start it either begins a new invoice in the editor or
 * shows the requested one. The order build relies on that new invoice: it adds lines, assigns the
 * account, completes the header and saves, all on the buffers the editor already has open. The
 * outcome leaves through one path, a key or -1 handed back as the screen closes.
 */
#include "invoices/forms/F_als_U.h"

#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "core/settings/state_words_global.h"
#include "db/errors.h"
#include "db/table.h"
#include "db/write_permit.h"
#include "invoices/account_into_invoice.h"
#include "invoices/buffer_rules.h"
#include "invoices/forms/invoice_start.h"
#include "invoices/forms/start_common.h"
#include "invoices/invoice_flags.h"
#include "stock/field_names.h"
#include "ui/errors.h"
#include "ui/messages.h"

namespace invoices {

TF_als_F::TF_als_F(core::TData& data, Hooks hooks, QWidget* parent, documents::Purpose purpose, double invoiceToShow,
                   const stock::PurchaseOrder& order)
    : InvoiceScreen(data, Side::Purchase, std::move(hooks), parent, purpose, invoiceToShow), order_(order)
{
}

QString TF_als_F::screenTitle() const
{
    return QStringLiteral("ALIŞ FATURASI");
}
QString TF_als_F::returnTitle() const
{
    return QStringLiteral("Müşteriye Satışı Yapılmış Ürünün, İadesi");
}

QStringList TF_als_F::entryTypes() const
{
    return {QStringLiteral("Fatura"),    QStringLiteral("E - Fatura"),     QStringLiteral("E - Fatura İnt."),
            QStringLiteral("E - Arşiv"), QStringLiteral("E - Arşiv İnt."), QStringLiteral("İrsaliye"),
            QStringLiteral("Fiş"),       QStringLiteral("Alış"),           QStringLiteral("İrs. Fatura")};
}

void TF_als_F::startInvoice()
{
    StartInputs in;
    in.sales = false;
    readStartInputs(data(), purpose(), invoiceToShow(), in);
    // The order of the two tests matters: startNew is tried only when the inputs call for an
    // insert, and when it returns false the screen still shows the requested invoice.
    if (startKind(in) == StartKind::Insert && editor().startNew())
        return;
    showRequestedInvoice(data(), invoiceToShow());
}

void TF_als_F::afterActivation()
{
    if (purpose() != documents::Purpose::Order)
        return;
    // Stays false when the build throws, so an exception ends like a refusal: the screen still
    // closes and hands back -1.
    bool saved = false;
    try {
        saved = siparisleri_kaydet();
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
    // Only the invoice this run saved is handed back: after a failed build the current row is some
    // earlier invoice, and the caller would mark its documents with that one's key.
    double key = -1;
    if (saved) {
        const db::Field& current = data().fatura().fieldByName("AUTO_FATNO");
        if (!current.isNull())
            key = current.asFloat();
    } else if (editor().isEditing()) {
        ui::runReported([this] { editor().cancel(); });
    }
    handBackBuiltAndClose(key);
}

bool TF_als_F::siparisleri_kaydet()
{
    // Either permission is enough: an insert permit already open on the line buffer, or the FH_E
    // right. The refusal comes only when both are missing, and before any line is added.
    if (!data().fh_tmp().permits(db::Write::Insert) && !core::hasRight(QStringLiteral("FH_E"))) {
        ui::messages().warning(QStringLiteral("YETKİNİZ YOK!"),
                               QStringLiteral("Fatura Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz."));
        return false;
    }
    // Without an open invoice there is nothing to add lines to, so the build ends here with no
    // message of its own.
    if (!editor().isEditing())
        return false;
    core::TData& d = data();
    // Both branches leave the stock table on the card to be added, since the call that adds the
    // line is not given one. A grouped row whose STOK_NO matches no card adds no line.
    if (order_.fromGroupedRows) {
        db::Table& rows = core::Data2().sg_hrkt();
        for (rows.first(); !rows.eof(); rows.next())
            if (d.stok().locate(QStringLiteral("AUTO_STOKNO"), {rows.fieldByName("STOK_NO").value()}))
                stogu_faturaya_ekle(d, false, OrderLineFrom::GroupedRow);
    } else {
        db::Table& cards = d.stok();
        for (cards.first(); !cards.eof(); cards.next())
            if (cards.fieldByName(stock::fields::kMarkedForOrder).asBoolean())
                stogu_faturaya_ekle(d, false);
    }
    cariyi_faturaya_ata(d, double(order_.account));
    db::Table& header = d.f_tmp();
    if (!header.isEditing())
        editHeaderBuffer(d);
    {
        // The permit lasts for this block only and has ended by the time the invoice is saved.
        db::WritePermit mayEdit(header, db::Write::Edit);
        header.fieldByName("HESAP").setAsString(core::hesap_kelimeleri().word(1));
    }
    const bool saved = editor().save();
    // The result is already held, so the screen can stop taking input until the caller closes it.
    setEnabled(false);
    return saved;
}

} // namespace invoices
