#pragma once

// Default code lists seeded into a company: account groups (`c_grup`) and units (`s_birim`).
// Each adds its rows only to an empty table; a closed table is opened for it and closed again.

#include <QString>
#include <vector>

namespace core {

class TData;

// "MÜŞTERİ", "TEDARİKÇİ", "PERSONEL" into GRUPADI.
void varsayilan_cari_gruplarini_ekle(TData& data);

struct DefaultUnit {
    const char* adi;     // ADI
    const char* ublCode; // ALPHA3; nullptr: none
    const char* label;   // ALPHA4; nullptr: none
};
const std::vector<DefaultUnit>& defaultUnits();
// The nineteen units of defaultUnits() with their UBL codes.
void varsayilan_birimleri_ekle(TData& data);

} // namespace core
