#pragma once

// The schema upgrade steps that bring an older data folder to the current tables. The start-up loop
// and the company chooser recognise a missing field and run the step for it.

#include <QString>

#include "platform/app_state.h"

namespace maintenance {

enum class UpgradeStep {
    CHrkt305,              // tabloya_alan_insert_et_c_hrkt_305_oncesi
    Stok305,               // tabloya_alan_insert_et_stok_305_oncesi
    SHrkt305,              // tabloya_alan_insert_et_s_hrkt_305_oncesi
    ShBky305,              // tabloya_alan_insert_et_sh_bky_305_oncesi
    Fatura305,             // tabloya_alan_insert_et_fatura_305_oncesi
    UHrkt305,              // tabloya_alan_insert_et_u_hrkt_305_oncesi
    Uretim305,             // tabloya_alan_insert_et_uretim_305_oncesi
    Uretim309,             // tabloya_alan_insert_et_uretim_309_oncesi
    Uretim309_2,           // tabloya_alan_insert_et_uretim_309_oncesi_2
    Uretim309_3,           // tabloya_alan_insert_et_uretim_309_oncesi_3
    UrPlan305,             // tabloya_alan_insert_et_ur_plan_305_oncesi
    FTmp307,               // tabloya_alan_insert_et_f_tmp_307_oncesi
    Fatura307,             // tabloya_alan_insert_et_fatura_307_oncesi
    EIslemler1_309,        // tabloya_alan_insert_et_e_islemler_1_309_oncesi
    EIslemCalIsyeri1_309,  // tabloya_alan_insert_et_e_islem_cal_isyeri_1_309_oncesi
    HesapAlaniniGuncelle,  // hesap_alanini_guncelle
    HesapPrmAlanlariniEkle,  // hesap_prm_alanlarini_ekle
    NameIndexes,           // stok_cari_grup_indexleri_olustur
};

struct UpgradeFolders {
    QString dataRoot;        // DATA
    QString companyFolder;   // DATA/<company code>
    QString templateFolder;  // freedb
};

// Set for the rest of the run by the automatic repair once it has found the template and the
// company folder: the buffer tables have just been copied from the template, so the steps leave
// f_tmp, fh_tmp, u_tmp and uh_tmp alone.
inline constexpr platform::Flag tampon_tablolar_yenilendi{"tampon_tablolar_yenilendi"};

// Runs one step; throws on failure (the step leaves the folder as it was or safely re-runnable).
void runUpgradeStep(UpgradeStep step, const UpgradeFolders& folders);

} // namespace maintenance
