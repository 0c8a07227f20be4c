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
         f_tmp_sormadan_sil,
         fh_tmp_sormadan_sil,
         fh_tmp_toplu_islem,
         {fatura_sormadan_sil, f_hrkt_sormadan_sil},
         {fatura_ekle_izinli, fatura_duzenle_izinli, fatura_sil_izinli},
         {f_hrkt_ekle_izinli, f_hrkt_duzenle_izinli, f_hrkt_sil_izinli},
         {f_tmp_ekle_izinli, f_tmp_duzenle_izinli, f_tmp_sil_izinli},
         {fh_tmp_ekle_izinli, fh_tmp_duzenle_izinli, fh_tmp_sil_izinli}},
        {QStringLiteral("Fatura Düzenlenme Moduna Alınıyor."),
         QStringLiteral("Stok ve Cari Hesaplarına Otomatik Kaydediliyor")},
        makeInvoiceKind,
        &invoiceGuards(),
        {postInvoice, postInvoiceLine}};
    return description;
}

} // namespace invoices
