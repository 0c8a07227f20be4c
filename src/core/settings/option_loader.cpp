#include "core/settings/option_loader.h"

#include <iterator>
#include <optional>

#include "core/data/data_modules.h"
#include "core/settings/decimal_formats.h"
#include "core/settings/option_globals.h"
#include "db/table.h"

namespace core {

namespace {

std::optional<qint64> optionalInteger(const db::Field& f)
{
    if (f.isNull())
        return std::nullopt;
    return f.asInteger();
}

int decimalsOrTwo(qint64 value)
{
    return value < 0 || value > 4 ? 2 : int(value);
}

const platform::Slot<QString> kCaptions[] = {depono_basligi,         partino_basligi, renk_basligi,
                                             renkkodu_basligi,       bedenno_basligi, ozelkodu_basligi,
                                             birim2_miktari_basligi, birim2_basligi};
const char* const kCaptionFields[] = {"ALPHA5", "ALPHA6",  "ALPHA7",  "ALPHA8",
                                      "ALPHA9", "ALPHA10", "ALPHA11", "ALPHA12"};

const platform::Flag kScreenSwitches[] = {prg_LOGICAL62, prg_LOGICAL63, prg_LOGICAL64, prg_LOGICAL65,
                                          prg_LOGICAL66, prg_LOGICAL67, prg_LOGICAL68, prg_LOGICAL69};
const char* const kScreenSwitchFields[] = {"LOGICAL62", "LOGICAL63", "LOGICAL64", "LOGICAL65",
                                           "LOGICAL66", "LOGICAL67", "LOGICAL68", "LOGICAL69"};

void copyCaptionsAndScreenSwitches(const db::Table& t)
{
    platform::AppState& state = platform::appState();
    for (size_t i = 0; i < std::size(kCaptions); ++i)
        state.setValue(kCaptions[i], t.fieldByName(kCaptionFields[i]).asString());
    for (size_t i = 0; i < std::size(kScreenSwitches); ++i)
        state.setFlag(kScreenSwitches[i], t.fieldByName(kScreenSwitchFields[i]).asBoolean());
}

} // namespace

void prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(TData2& data2)
{
    db::Table& t = data2.prg_ayar();
    if (!t.isActive())
        t.open();
    platform::AppState& state = platform::appState();

    state.setValue(toplu_fatura_tarih1, t.fieldByName("DATE1").asDate());
    state.setValue(toplu_fatura_tarih2, t.fieldByName("DATE2").asDate());
    state.setValue(toplu_fatura_muhasebe, t.fieldByName("ALPHA15").asString());
    state.setValue(toplu_fatura_hesap, t.fieldByName("ALPHA16").asString());
    state.setValue(toplu_fatura_yeni_hesap, t.fieldByName("ALPHA17").asString());
    state.setValue(toplu_fatura_gruplama, int(t.fieldByName("INTEGER1").asInteger()));
    const std::pair<platform::Flag, const char*> switches[] = {
        {prg_LOGICAL1, "LOGICAL1"}, {prg_LOGICAL2, "LOGICAL2"}, {prg_LOGICAL3, "LOGICAL3"},
        {prg_LOGICAL4, "LOGICAL4"}, {prg_LOGICAL5, "LOGICAL5"}, {prg_LOGICAL6, "LOGICAL6"},
        {prg_LOGICAL7, "LOGICAL7"}, {prg_LOGICAL8, "LOGICAL8"}, {prg_LOGICAL70, "LOGICAL70"}};
    for (const auto& [flag, name] : switches)
        state.setFlag(flag, t.fieldByName(name).asBoolean());
    copyCaptionsAndScreenSwitches(t);

    const std::optional<qint64> quantity = optionalInteger(t.fieldByName("INTEGER9"));
    state.setValue(miktar_ondalik, quantity ? decimalsOrTwo(*quantity) : 2);
    const std::optional<qint64> second = optionalInteger(t.fieldByName("INTEGER3"));
    state.setValue(birim2_miktar_ondalik, second ? decimalsOrTwo(*second) : 0);

    const QString separator = t.fieldByName("ALPHA2").asString();
    std::optional<qint64> excelDecimals = optionalInteger(t.fieldByName("INTEGER10"));
    if (excelDecimals && *excelDecimals < 0)
        excelDecimals = 0;
    state.setValue(excel_ondalik_ayraci, separator);
    state.setValue(excel_ondalik, excelDecimals ? int(*excelDecimals) : -1);
    state.setValue(
        excel_sayi_formati,
        excelNumberFormat(excelDecimals ? std::optional<int>(int(*excelDecimals)) : std::nullopt, separator));
    t.close();
}

void prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat()
{
    prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(Data2());
}

void copyOpenProgramOptionsAndClose(db::Table& t)
{
    copyCaptionsAndScreenSwitches(t);
    platform::AppState& state = platform::appState();
    const qint64 quantity = t.fieldByName("INTEGER9").asInteger();
    const qint64 second = t.fieldByName("INTEGER3").asInteger();
    state.setValue(miktar_ondalik, decimalsOrTwo(quantity));
    state.setValue(birim2_miktar_ondalik, decimalsOrTwo(second));
    t.close();
}

} // namespace core
