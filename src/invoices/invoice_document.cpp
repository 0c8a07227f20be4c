/*
 * Describes the invoice to the shared document engine: its tables, key and tracking fields, busy
 * flags, messages, kind factory, guards and posting functions. The engine works from this one
 * description, so a change here affects both editing and saving.
 */
#include "invoices/invoice_document.h"

#include "core/data/data_modules.h"
#include "invoices/buffer_engine.h"
#include "invoices/edit_guards.h"
#include "invoices/invoice_flags.h"
#include "invoices/posting.h"
#include "invoices/field_names.h"

namespace invoices {

const documents::DocumentDescription& invoiceDocument()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The entries go by position: two swapped names of the same type still compile but describe
    // the wrong field.
    static const documents::DocumentDescription description{
        {&core::TData::fatura, &core::TData::f_hrkt, &core::TData::f_tmp, &core::TData::fh_tmp, &core::TData::fh_tmp2,
         &core::TData::f_hrkt3, QStringLiteral("fh_tmp"), QStringLiteral("fatura_S"), QStringLiteral("f_hrkt_S")},
        {QStringLiteral("AUTO_FATNO"),
         QStringLiteral("AUTO_FTMPNO"),
         QStringLiteral("AUTO_FHNO"),
         QStringLiteral("AUTO_FHTMPNO"),
         QStringLiteral("FATNO"),
         QStringLiteral("STOKNO"),
         QString::fromLatin1(fields::kSavedBy),
         QString::fromLatin1(fields::kChangedBy),
         // the item list, written by the save itself
         {QString::fromLatin1(fields::kItemList)},
         headerFieldsReadByLines()},
        {fatura_tamponu_islemde,
         fh_tmp_toplu_islem,
         {}},
        {QStringLiteral("Fatura Düzenlenme Moduna Alınıyor."),
         QStringLiteral("Stok ve Cari Hesaplarına Otomatik Kaydediliyor")},
        makeInvoiceKind,
        &invoiceGuards(),
        {postInvoice, postInvoiceLine}};
    return description;
}

} // namespace invoices
