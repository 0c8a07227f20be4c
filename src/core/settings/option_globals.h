#pragma once

// Program options kept in program-wide values by the loader of `prg_ayar`
// (prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat), read everywhere instead of the table, which
// stays closed.

#include <QDate>
#include <QString>

#include "platform/app_state.h"

namespace core {

// Quantity decimals as the program options give them (`prg_ayar.INTEGER9`).
KV_VALUE(int, miktar_ondalik);
// Second-unit quantity decimals (`prg_ayar.INTEGER3`).
KV_VALUE(int, birim2_miktar_ondalik);

// Spreadsheet exports: decimal separator (`ALPHA2`), decimals (`INTEGER10`, -1 when empty) and the
// cell number format made of them.
KV_VALUE(QString, excel_ondalik_ayraci);
KV_VALUE(int, excel_ondalik);
KV_VALUE(QString, excel_sayi_formati);

// Captions of the stock variant fields (`ALPHA5` .. `ALPHA12`).
KV_VALUE(QString, depono_basligi);
KV_VALUE(QString, partino_basligi);
KV_VALUE(QString, renk_basligi);
KV_VALUE(QString, renkkodu_basligi);
KV_VALUE(QString, bedenno_basligi);
KV_VALUE(QString, ozelkodu_basligi);
KV_VALUE(QString, birim2_miktari_basligi);
KV_VALUE(QString, birim2_basligi);

// The switches of `prg_ayar` are one typed value: program_options.h.

// Remembered choices of the batch-invoice screen.
KV_VALUE(int, toplu_fatura_gruplama);       // INTEGER1
KV_VALUE(QDate, toplu_fatura_tarih1);       // DATE1
KV_VALUE(QDate, toplu_fatura_tarih2);       // DATE2
KV_VALUE(QString, toplu_fatura_muhasebe);   // ALPHA15
KV_VALUE(QString, toplu_fatura_hesap);      // ALPHA16
KV_VALUE(QString, toplu_fatura_yeni_hesap); // ALPHA17

} // namespace core
