#pragma once

// Program options kept in program-wide values by the loader of `prg_ayar`
// (prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat), read everywhere instead of the table, which
// stays closed.

#include <QDate>
#include <QString>

#include "platform/app_state.h"

namespace core {

// Quantity decimals as the program options give them (`prg_ayar.INTEGER9`).
inline constexpr platform::Slot<int> miktar_ondalik{"miktar_ondalik"};
// Second-unit quantity decimals (`prg_ayar.INTEGER3`).
inline constexpr platform::Slot<int> birim2_miktar_ondalik{"birim2_miktar_ondalik"};

// Spreadsheet exports: decimal separator (`ALPHA2`), decimals (`INTEGER10`, -1 when empty) and the
// cell number format made of them.
inline constexpr platform::Slot<QString> excel_ondalik_ayraci{"excel_ondalik_ayraci"};
inline constexpr platform::Slot<int> excel_ondalik{"excel_ondalik"};
inline constexpr platform::Slot<QString> excel_sayi_formati{"excel_sayi_formati"};

// Captions of the stock variant fields (`ALPHA5` .. `ALPHA12`).
inline constexpr platform::Slot<QString> depono_basligi{"depono_basligi"};
inline constexpr platform::Slot<QString> partino_basligi{"partino_basligi"};
inline constexpr platform::Slot<QString> renk_basligi{"renk_basligi"};
inline constexpr platform::Slot<QString> renkkodu_basligi{"renkkodu_basligi"};
inline constexpr platform::Slot<QString> bedenno_basligi{"bedenno_basligi"};
inline constexpr platform::Slot<QString> ozelkodu_basligi{"ozelkodu_basligi"};
inline constexpr platform::Slot<QString> birim2_miktari_basligi{"birim2_miktari_basligi"};
inline constexpr platform::Slot<QString> birim2_basligi{"birim2_basligi"};

// Switches of `prg_ayar`, by their field names.
inline constexpr platform::Slot<bool> prg_LOGICAL1{"prg_LOGICAL1"};  // last price of the account
inline constexpr platform::Slot<bool> prg_LOGICAL2{"prg_LOGICAL2"};  // last price when pasting
inline constexpr platform::Slot<bool> prg_LOGICAL3{"prg_LOGICAL3"};
inline constexpr platform::Slot<bool> prg_LOGICAL4{"prg_LOGICAL4"};  // next invoice number automatic
inline constexpr platform::Slot<bool> prg_LOGICAL5{"prg_LOGICAL5"};  // next waybill number automatic
inline constexpr platform::Slot<bool> prg_LOGICAL6{"prg_LOGICAL6"};  // batch invoice accounted
inline constexpr platform::Slot<bool> prg_LOGICAL7{"prg_LOGICAL7"};  // batch records accounted
inline constexpr platform::Slot<bool> prg_LOGICAL8{"prg_LOGICAL8"};  // average purchase price
inline constexpr platform::Slot<bool> prg_LOGICAL62{"prg_LOGICAL62"};
inline constexpr platform::Slot<bool> prg_LOGICAL63{"prg_LOGICAL63"};
inline constexpr platform::Slot<bool> prg_LOGICAL64{"prg_LOGICAL64"};
inline constexpr platform::Slot<bool> prg_LOGICAL65{"prg_LOGICAL65"};
inline constexpr platform::Slot<bool> prg_LOGICAL66{"prg_LOGICAL66"};
inline constexpr platform::Slot<bool> prg_LOGICAL67{"prg_LOGICAL67"};
inline constexpr platform::Slot<bool> prg_LOGICAL68{"prg_LOGICAL68"};
inline constexpr platform::Slot<bool> prg_LOGICAL69{"prg_LOGICAL69"};
inline constexpr platform::Slot<bool> prg_LOGICAL70{"prg_LOGICAL70"};

// Remembered choices of the batch-invoice screen.
inline constexpr platform::Slot<int> toplu_fatura_gruplama{"toplu_fatura_gruplama"};    // INTEGER1
inline constexpr platform::Slot<QDate> toplu_fatura_tarih1{"toplu_fatura_tarih1"};      // DATE1
inline constexpr platform::Slot<QDate> toplu_fatura_tarih2{"toplu_fatura_tarih2"};      // DATE2
inline constexpr platform::Slot<QString> toplu_fatura_muhasebe{"toplu_fatura_muhasebe"};  // ALPHA15
inline constexpr platform::Slot<QString> toplu_fatura_hesap{"toplu_fatura_hesap"};      // ALPHA16
inline constexpr platform::Slot<QString> toplu_fatura_yeni_hesap{"toplu_fatura_yeni_hesap"};  // ALPHA17

} // namespace core
