#include "stock/card_form_rules.h"

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/settings/option_globals.h"
#include "core/users/users_globals.h"
#include "stock/stock_state.h"
#include "ui/messages.h"

namespace stock {

namespace {

db::Field& F(const db::DataSet& d, const char* name)
{
    return d.fieldByName(QLatin1String(name));
}

bool anyCurrencyCard()
{
    return accounts::scalar(QStringLiteral("SELECT 1 FROM dvz_brm LIMIT 1")).isValid();
}

} // namespace

bool productionOrInstalmentScreenOpen()
{
    for (platform::Flag flag : {uretim_listesi_acik, uretim_formu_acik, taksitli_satis_acik, taksitli_alis_acik,
                                taksit_listesi_acik, taksit_hareket_raporu_acik})
        if (isSet(flag))
            return true;
    return false;
}

CardButtonStates cardButtonStates(bool exist)
{
    CardButtonStates states;
    states.barcodeLabelHidden = productionOrInstalmentScreenOpen();
    states.commands = exist;
    states.barcodeLabel = exist && !states.barcodeLabelHidden;
    return states;
}

bool cardsExist(core::TData& data)
{
    db::Table& card = data.stok();
    return card.isActive() && card.recordCount() > 0;
}

bool currencyControlsShown(core::TData& data)
{
    const platform::FlagGuard settingControls(doviz_gorunumu_ayarlaniyor);
    db::Table& card = data.stok();
    if (!card.isActive() || !F(card, "DOVIZFIYATLARINI_KULLAN").asBoolean())
        return false;
    if (anyCurrencyCard())
        return true;
    const platform::FlagGuard programEdit(stok_programdan_duzenleniyor);
    if (!card.isEditing())
        card.edit();
    F(card, "DOVIZFIYATLARINI_KULLAN").setAsBoolean(false);
    return false;
}

bool currencyCardNeededForTick(core::TData&, bool ticked)
{
    return ticked && !isSet(doviz_gorunumu_ayarlaniyor) && !anyCurrencyCard();
}

QString currencyCardQuestion()
{
    return QStringLiteral("Hiç Döviz Kaydınız Yok!\r\rDöviz Fiyatlandırmasını Kullanabilmeniz İçin\rDöviz Kaydı "
                          "Yapmalısınız.\r\rDöviz Kaydını Şimdi Yapmak İster Misiniz?");
}

bool refusedWhileCardUnsaved(core::TData& data)
{
    if (!data.stok().isEditing())
        return false;
    ui::messages().warning(QStringLiteral("Uyarı"),
                           QStringLiteral("Stok Kartındaki İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin."));
    return true;
}

bool refusedWithoutCards(core::TData& data)
{
    db::Table& card = data.stok();
    if (card.isActive() && !card.isEmpty())
        return false;
    ui::messages().warning(QStringLiteral("Bilgi"),
                           QStringLiteral("Hiç Stok Kaydınız Yok! Lütfen Önce Stok Kaydınızı Yapınız."));
    return true;
}

QStringList codeNames(db::Table& codeTable)
{
    if (!codeTable.isActive())
        codeTable.open();
    QStringList names;
    const int name = codeTable.fieldByName(QStringLiteral("ADI")).index();
    const int rows = codeTable.recordCount();
    for (int row = 1; row <= rows; ++row)
        names << codeTable.valueAt(row, name).toString();
    codeTable.close();
    return names;
}

QString variantFieldCaption(const QString& field)
{
    const std::pair<const char*, platform::Slot<QString>> captions[] = {
        {"DEPONO", core::depono_basligi},
        {"PARTINO", core::partino_basligi},
        {"RENK", core::renk_basligi},
        {"RENKKODU", core::renkkodu_basligi},
        {"BEDENNO", core::bedenno_basligi},
        {"OZELKODU", core::ozelkodu_basligi},
        {"BIRIM2_KALAN_MIKTAR", core::birim2_miktari_basligi},
        {"BIRIM2", core::birim2_basligi}};
    for (const auto& [name, slot] : captions)
        if (field == QLatin1String(name))
            return platform::appState().value(slot);
    return {};
}

} // namespace stock
