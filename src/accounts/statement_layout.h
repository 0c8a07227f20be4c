#pragma once

// The account statement's layout files. Two templates, one with the amount in a debit or a credit
// column ("fr3_ayrintili_hesap_extresi_borcalacak.fr3", when the company keeps them apart) and one
// with the amount and its direction ("fr3_ayrintili_hesap_extresi.fr3"): master copies in the
// template folder, working copies in the company folder, made from the master at the first print.
// A company may edit its working copy; the master stays as installed.
//
// What the program puts into a statement layout: the tag-9 texts "frx_isletme_bilgisi",
// "frx_adi_soyadi", "frx_tic_unvani", "frx_devir_bilgisi"; the carry-over rows in the band of
// "fat_ust_nesnesi" under the columns "frx_usttoplam_hesap", "frx_usttoplam_bakiye",
// "frx_usttoplam_bakiyeturu"; the general totals in the band of "fat_alt_nesnesi" under
// "frx_alttoplam_hesap", "frx_alttoplam_bakiye", "frx_alttoplam_bakiyeturu", with the line
// "Line_geneltoplam_alt_cizgisi" under the last; the invoice-line bands "GroupHeader1",
// "DetailData1", "GroupFooter1" hidden when the lines are declined; the description "frx_aciklama"
// of each row, and the price, line total and currency of the invoice lines ("frx_fiyat",
// "frx_satir_toplami", "frx_satir_simge") in the account's currency.

#include <QString>
#include <QStringList>
#include <vector>

#include "report/layout_file.h"

namespace core {
class TData;
}

namespace accounts {

// The template's file name: the debit-credit one when `separateColumns`.
QString statementTemplateName(bool separateColumns);
// The template as the program installs it.
report::layout::LayoutFile statementTemplate(bool separateColumns);
// Writes both templates into the template folder.
void writeStatementTemplates(const QString& templateFolder);

// The working copy in the active company's folder, copied from the master when missing:
// - master missing too: "kaynak dosya (<master>) bulunamadı. Programı yeniden yüklemeniz
//   gerekebilir.." ("Hata Bilgi"), empty;
// - a failed copy: "kaynaktan hedefe dosya kopyalarken hata oluştu.", and on;
// - still missing: "<working copy> fr3 dosyası bulunamadı.. İşlem İptal Edildi. " ("Bilgi"), empty.
QString statementLayoutPath(core::TData& data, bool separateColumns);

// The carry-over rows (`rows` of HESAP, TOPLAMBAKIYE, balance word) laid into the band of
// "fat_ust_nesnesi": height 20 × rows + 29 px, row i at 20 × i + 24 px under the three columns,
// light yellow, Tahoma 9 bold. The general totals into the band of "fat_alt_nesnesi": height
// 30 × rows + 30 px, row i at 30 × i + 30 px, white, Tahoma 10 bold, the closing line under each
// row's first text. A layout without the marker is left alone.
void layOutCarryOver(report::layout::LayoutFile& file, const std::vector<QStringList>& rows);
void layOutTotals(report::layout::LayoutFile& file, const std::vector<QStringList>& rows);

} // namespace accounts
