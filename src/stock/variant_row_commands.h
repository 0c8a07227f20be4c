#pragma once

// The commands of the variant grids of the stock card and the scrap-depot screen on the rows
// Data.sh_bky lists (the card's ordinary depots, respectively its scrap depots): the recompute of
// the current row, of every listed row, and the deletion of a row that holds nothing.

namespace core {
class TData;
}

namespace stock {

// "Aktif Kayıt, Alt Kırım Miktar Bilgisini Güncelle": the recompute of the current row's variant,
// then "Alt Kırım Miktar Bilgisi Güncellendi." ("Bilgi"). Nothing without a current row.
void recomputeCurrentVariantRow(core::TData& data);

// "Tüm Alt Kırımların Miktar Bilgisini Güncelle": every variant row of the card (sh_bky2, opened
// when closed and given back its open state) that the card lists is recomputed, then "Tüm Alt
// Kırımların Miktar Bilgileri Güncellendi." ("Bilgi"), also after a failure.
void recomputeAllVariantRows(core::TData& data);

// "Aktif Kaydı Sil": a row whose carried-over, in, out and remaining quantities are all 0 is
// deleted after "Bu alt miktarı silmek istediğinizden Emin Misiniz?" ("Soru"), with
// alt_miktar_siliniyor set; any other row is refused with its message. True when deleted.
bool deleteCurrentVariantRow(core::TData& data);

} // namespace stock
