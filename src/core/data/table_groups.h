#pragma once

// The table groups opened on demand: production ("ÜRETİM"), instalments ("TAKSİT") and barcode
// labels ("BC_YAZDIR"). At most one group is open at a time: opening one closes the other two.
// The views were pointed at the company folder by the walk over all tables.

#include <QString>

namespace core {

class TData;

inline constexpr const char* kGroupProduction = "ÜRETİM";
inline constexpr const char* kGroupInstalments = "TAKSİT";
inline constexpr const char* kGroupLabels = "BC_YAZDIR";

// "ÜRETİM": when `u_tmp` is closed, closes the instalment and label groups and opens production;
// "TAKSİT": when `taksit_2` is closed, closes production and labels and opens instalments;
// "BC_YAZDIR": always closes production and instalments, then opens labels (views already open
// stay as they are). Any other word does nothing. A view that cannot open raises its error.
void modul_tablolarini_ac(TData& data, const QString& word);
void modul_tablolarini_ac(const QString& word);

// Production: opens u_grup, uretim, u_tmp, u_hrkt, uh_tmp, uh_tmp2, u_hrkt3; closes uretim,
// u_tmp, u_hrkt, uh_tmp, uh_tmp2, u_grup, u_hrkt3, ru_tmp, ruh_tmp (so uretim, which opens with
// the company, stays closed until the group or the walk opens it again).
void uretim_tablolarini_ac(TData& data);
void uretim_tablolarini_kapat(TData& data);
// Instalments: taksit_2, t_hrkt, t_hrkt2, t_hrkt3, t_odeme, t_odeme2, tl_tmp, rt_hrkt, t_grup.
void taksit_tablolarini_ac(TData& data);
void taksit_tablolarini_kapat(TData& data);
// Labels: bar_dzyn, bar_dzyn2, bar_bilgi, bar_bilgi2, bar_bilgi_arama.
void barkod_tablolarini_ac(TData& data);
void barkod_tablolarini_kapat(TData& data);

} // namespace core
