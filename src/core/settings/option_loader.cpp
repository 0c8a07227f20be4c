#include "core/settings/option_loader.h"

#include <iterator>
#include <optional>

#include "core/data/data_modules.h"
#include "core/settings/decimal_formats.h"
#include "core/settings/option_globals.h"
#include "core/settings/program_options.h"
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
namespace fields = program_option_fields;

const char* const kCaptionFields[] = {fields::kDepotCaption,          fields::kBatchCaption,
                                      fields::kColourCaption,         fields::kColourCodeCaption,
                                      fields::kSizeCaption,           fields::kSpecialCodeCaption,
                                      fields::kSecondQuantityCaption, fields::kSecondUnitCaption};

struct SwitchField {
    bool ProgramSwitches::*member;
    const char* field;
};

// The switches the settings screen shows (copied also when its close posted nothing).
const SwitchField kScreenSwitches[] = {{&ProgramSwitches::productionKeepsCardPrice, fields::kProductionKeepsCardPrice},
                                       {&ProgramSwitches::subcontractInCurrency, fields::kSubcontractInCurrency},
                                       {&ProgramSwitches::keepEmptyVariants, fields::kKeepEmptyVariants},
                                       {&ProgramSwitches::warnVariantShortage, fields::kWarnVariantShortage},
                                       {&ProgramSwitches::warnMissingVariants, fields::kWarnMissingVariants},
                                       {&ProgramSwitches::refuseMissingVariants, fields::kRefuseMissingVariants},
                                       {&ProgramSwitches::showCashShares, fields::kShowCashShares},
                                       {&ProgramSwitches::grossQuantityToStock, fields::kGrossQuantityToStock}};

// The other switches, copied by the loader only.
const SwitchField kLoadedSwitches[] = {
    {&ProgramSwitches::lastAccountPrice, fields::kLastAccountPrice},
    {&ProgramSwitches::lastAccountPriceOnPaste, fields::kLastAccountPriceOnPaste},
    {&ProgramSwitches::unusedSwitch, fields::kUnusedSwitch},
    {&ProgramSwitches::nextInvoiceNumberAutomatic, fields::kNextInvoiceNumberAutomatic},
    {&ProgramSwitches::nextWaybillNumberAutomatic, fields::kNextWaybillNumberAutomatic},
    {&ProgramSwitches::batchMarksInvoice, fields::kBatchMarksInvoice},
    {&ProgramSwitches::batchMarksRecords, fields::kBatchMarksRecords},
    {&ProgramSwitches::averagePurchasePrice, fields::kAveragePurchasePrice},
    {&ProgramSwitches::showVariantsAutomatically, fields::kShowVariantsAutomatically}};

void copySwitches(const db::Table& t, ProgramSwitches& switches, const SwitchField* begin, const SwitchField* end)
{
    for (const SwitchField* s = begin; s != end; ++s)
        switches.*(s->member) = t.fieldByName(s->field).asBoolean();
}

void copyCaptionsAndScreenSwitches(const db::Table& t)
{
    platform::AppState& state = platform::appState();
    for (size_t i = 0; i < std::size(kCaptions); ++i)
        state.setValue(kCaptions[i], t.fieldByName(kCaptionFields[i]).asString());
    ProgramSwitches switches = programSwitches();
    copySwitches(t, switches, std::begin(kScreenSwitches), std::end(kScreenSwitches));
    setProgramSwitches(switches);
}

} // namespace

void prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(TData2& data2)
{
    db::Table& t = data2.prg_ayar();
    if (!t.isActive())
        t.open();
    platform::AppState& state = platform::appState();

    state.setValue(toplu_fatura_tarih1, t.fieldByName(fields::kBatchFrom).asDate());
    state.setValue(toplu_fatura_tarih2, t.fieldByName(fields::kBatchTo).asDate());
    state.setValue(toplu_fatura_muhasebe, t.fieldByName(fields::kBatchAccounted).asString());
    state.setValue(toplu_fatura_hesap, t.fieldByName(fields::kBatchStateFilter).asString());
    state.setValue(toplu_fatura_yeni_hesap, t.fieldByName(fields::kBatchNewState).asString());
    state.setValue(toplu_fatura_gruplama, int(t.fieldByName(fields::kBatchGrouping).asInteger()));
    ProgramSwitches switches = programSwitches();
    copySwitches(t, switches, std::begin(kLoadedSwitches), std::end(kLoadedSwitches));
    setProgramSwitches(switches);
    copyCaptionsAndScreenSwitches(t);

    const std::optional<qint64> quantity = optionalInteger(t.fieldByName(fields::kQuantityDecimals));
    state.setValue(miktar_ondalik, quantity ? decimalsOrTwo(*quantity) : 2);
    const std::optional<qint64> second = optionalInteger(t.fieldByName(fields::kSecondUnitDecimals));
    state.setValue(birim2_miktar_ondalik, second ? decimalsOrTwo(*second) : 0);

    const QString separator = t.fieldByName(fields::kSpreadsheetSeparator).asString();
    std::optional<qint64> excelDecimals = optionalInteger(t.fieldByName(fields::kSpreadsheetDecimals));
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
    const qint64 quantity = t.fieldByName(fields::kQuantityDecimals).asInteger();
    const qint64 second = t.fieldByName(fields::kSecondUnitDecimals).asInteger();
    state.setValue(miktar_ondalik, decimalsOrTwo(quantity));
    state.setValue(birim2_miktar_ondalik, decimalsOrTwo(second));
    t.close();
}

} // namespace core
