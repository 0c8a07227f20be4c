#pragma once

// The active company: the single row of `aktif` (data root) names the company the user works in.

namespace core {

class TData;

// Copies the current `isyeri` row into the `aktif` row (inserting it when `aktif` is empty) and
// posts: AKTIFISYERINO := AUTO_ISYERINO; KODU, ADI, TEL1, FAX, EMAIL, WEB, ADRES; ALPHA7 := the
// company's warning line ALPHA5.
void isyerini_aktif_yap(TData& data);

// Positions `isyeri` on the active company (AUTO_ISYERINO = aktif.AKTIFISYERINO); false when
// there is none.
bool locateActiveCompany(TData& data);

} // namespace core
