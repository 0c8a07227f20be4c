#pragma once

// The names of the schema upgrade steps and the folders a step works in: what the start-up loop,
// the company chooser and the error dispatch need to name a step. The steps themselves (what each
// one changes) are the maintenance subsystem's (maintenance/upgrade/upgrade_step.h), which the
// program installs as the runner (core/startup/upgrade_runner.h).

#include <QString>
#include <vector>

namespace core {

enum class UpgradeStep {
    CHrkt305,               // tabloya_alan_insert_et_c_hrkt_305_oncesi
    Stok305,                // tabloya_alan_insert_et_stok_305_oncesi
    SHrkt305,               // tabloya_alan_insert_et_s_hrkt_305_oncesi
    ShBky305,               // tabloya_alan_insert_et_sh_bky_305_oncesi
    Fatura305,              // tabloya_alan_insert_et_fatura_305_oncesi
    UHrkt305,               // tabloya_alan_insert_et_u_hrkt_305_oncesi
    Uretim305,              // tabloya_alan_insert_et_uretim_305_oncesi
    Uretim309,              // tabloya_alan_insert_et_uretim_309_oncesi
    Uretim309_2,            // tabloya_alan_insert_et_uretim_309_oncesi_2
    Uretim309_3,            // tabloya_alan_insert_et_uretim_309_oncesi_3
    UrPlan305,              // tabloya_alan_insert_et_ur_plan_305_oncesi
    FTmp307,                // tabloya_alan_insert_et_f_tmp_307_oncesi
    Fatura307,              // tabloya_alan_insert_et_fatura_307_oncesi
    EIslemler1_309,         // tabloya_alan_insert_et_e_islemler_1_309_oncesi
    EIslemCalIsyeri1_309,   // tabloya_alan_insert_et_e_islem_cal_isyeri_1_309_oncesi
    HesapAlaniniGuncelle,   // hesap_alanini_guncelle
    HesapPrmAlanlariniEkle, // hesap_prm_alanlarini_ekle
    NameIndexes,            // stok_cari_grup_indexleri_olustur
    StokCinsi80,            // stokcinsi_80karakter_olsun (developer tools only)
    TicUnv100,              // ticunv_100karakter_olsun (developer tools only)
    StockIndexes,           // stok_indexlerini_olustur (run by the automatic repair)
};

// Every step, in the order above.
const std::vector<UpgradeStep>& allUpgradeSteps();
// The step's method name: "tabloya_alan_insert_et_c_hrkt_305_oncesi".
QString upgradeStepName(UpgradeStep step);

struct UpgradeFolders {
    QString dataRoot;       // DATA
    QString companyFolder;  // DATA/<company code>
    QString templateFolder; // freedb
};

} // namespace core
