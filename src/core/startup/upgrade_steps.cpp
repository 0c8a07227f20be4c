/*
 * Lists the upgrade steps and gives each one its textual name. Both functions are kept by hand
 * beside the enum, so a new step needs an entry in the list and a case in the switch.
 */
#include "core/startup/upgrade_steps.h"

namespace core {

const std::vector<UpgradeStep>& allUpgradeSteps()
{
    // The first 18 entries are the steps the dispatch rows can call for, in row order; Uretim309
    // stands here once although rows 8 and 9 both use it. StokCinsi80, TicUnv100 and StockIndexes
    // have no dispatch row, so no opening error leads the loop to them. The list is built on the
    // first call and shared by later callers.
    static const std::vector<UpgradeStep> steps{
        UpgradeStep::CHrkt305,
        UpgradeStep::Stok305,
        UpgradeStep::SHrkt305,
        UpgradeStep::ShBky305,
        UpgradeStep::Fatura305,
        UpgradeStep::UHrkt305,
        UpgradeStep::Uretim305,
        UpgradeStep::Uretim309,
        UpgradeStep::Uretim309_2,
        UpgradeStep::Uretim309_3,
        UpgradeStep::UrPlan305,
        UpgradeStep::FTmp307,
        UpgradeStep::Fatura307,
        UpgradeStep::EIslemler1_309,
        UpgradeStep::EIslemCalIsyeri1_309,
        UpgradeStep::HesapAlaniniGuncelle,
        UpgradeStep::HesapPrmAlanlariniEkle,
        UpgradeStep::NameIndexes,
        UpgradeStep::StokCinsi80,
        UpgradeStep::TicUnv100,
        UpgradeStep::StockIndexes,
    };
    return steps;
}

QString upgradeStepName(UpgradeStep step)
{
    // There is no default case, which lets a compiler with switch warnings on point out a step
    // that has no name yet.
    switch (step) {
    case UpgradeStep::CHrkt305: return QStringLiteral("tabloya_alan_insert_et_c_hrkt_305_oncesi");
    case UpgradeStep::Stok305: return QStringLiteral("tabloya_alan_insert_et_stok_305_oncesi");
    case UpgradeStep::SHrkt305: return QStringLiteral("tabloya_alan_insert_et_s_hrkt_305_oncesi");
    case UpgradeStep::ShBky305: return QStringLiteral("tabloya_alan_insert_et_sh_bky_305_oncesi");
    case UpgradeStep::Fatura305: return QStringLiteral("tabloya_alan_insert_et_fatura_305_oncesi");
    case UpgradeStep::UHrkt305: return QStringLiteral("tabloya_alan_insert_et_u_hrkt_305_oncesi");
    case UpgradeStep::Uretim305: return QStringLiteral("tabloya_alan_insert_et_uretim_305_oncesi");
    case UpgradeStep::Uretim309: return QStringLiteral("tabloya_alan_insert_et_uretim_309_oncesi");
    case UpgradeStep::Uretim309_2: return QStringLiteral("tabloya_alan_insert_et_uretim_309_oncesi_2");
    case UpgradeStep::Uretim309_3: return QStringLiteral("tabloya_alan_insert_et_uretim_309_oncesi_3");
    case UpgradeStep::UrPlan305: return QStringLiteral("tabloya_alan_insert_et_ur_plan_305_oncesi");
    case UpgradeStep::FTmp307: return QStringLiteral("tabloya_alan_insert_et_f_tmp_307_oncesi");
    case UpgradeStep::Fatura307: return QStringLiteral("tabloya_alan_insert_et_fatura_307_oncesi");
    case UpgradeStep::EIslemler1_309: return QStringLiteral("tabloya_alan_insert_et_e_islemler_1_309_oncesi");
    case UpgradeStep::EIslemCalIsyeri1_309:
        return QStringLiteral("tabloya_alan_insert_et_e_islem_cal_isyeri_1_309_oncesi");
    case UpgradeStep::HesapAlaniniGuncelle: return QStringLiteral("hesap_alanini_guncelle");
    case UpgradeStep::HesapPrmAlanlariniEkle: return QStringLiteral("hesap_prm_alanlarini_ekle");
    case UpgradeStep::NameIndexes: return QStringLiteral("stok_cari_grup_indexleri_olustur");
    case UpgradeStep::StokCinsi80: return QStringLiteral("stokcinsi_80karakter_olsun");
    case UpgradeStep::TicUnv100: return QStringLiteral("ticunv_100karakter_olsun");
    case UpgradeStep::StockIndexes: return QStringLiteral("stok_indexlerini_olustur");
    }
    // Reached only by a value without a case above, such as an integer cast to UpgradeStep; the
    // caller then gets a null QString, for which isEmpty() is true.
    return {};
}

} // namespace core
