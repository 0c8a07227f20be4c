#pragma once

// Names of print designs and their report files. A design kind is the shared ANADIZAYN_NO code of
// the print designs; each kind has a word used in the names.

#include <QString>

namespace core {

// 0 fatura, 10 tahsilat_makbuzu, 20 tediye_makbuzu, 40 irsaliye, 50 adres_etiket, 60 teklif,
// 70 raf_etiketi, 80 bilgi_fisi; any other code tanimsiz_dizayn.
QString designKindWord(int kind);

// The default name of a new design: kind word, "_", number ("irsaliye_7").
QString dizayn_adi_olustur(int kind, qint64 number);

// The report template of a kind: "fr3_", kind word, ".fr3" ("fr3_irsaliye.fr3").
QString fr3_sablon_dosya_adi(int kind);

// The report file generated for one design (number = the design's key): "fr3_", kind word, "_",
// number, ".fr3" ("fr3_irsaliye_7.fr3").
QString dizayn_dosya_adi(int kind, qint64 number);

} // namespace core
