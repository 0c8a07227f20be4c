/*
 * Moves the program options from their table into the shared ProgramOptions value, replacing
 * unusable decimals on the way. There are two routes: the full loader opens the table if needed
 * and reads everything, while copyOpenProgramOptionsAndClose takes a smaller set from a table that
 * is already open. Both start from a copy of the current options, change it, store it whole and
 * then close the table. Anything a route does not read therefore keeps its earlier value.
 */
#include "core/settings/option_loader.h"

#include <iterator>
#include <optional>

#include "core/data/data_modules.h"
#include "core/settings/decimal_formats.h"
#include "core/settings/program_options.h"
#include "db/table.h"

namespace core {

namespace {

// Keeps an empty field apart from a stored 0, which the loader needs because the two lead to
// different decimals.
std::optional<qint64> optionalInteger(const db::Field& f)
{
    if (f.isNull())
        return std::nullopt;
    return f.asInteger();
}

// A value outside 0 to 4 is replaced by 2, not moved to the nearest limit: 7 and -1 both give 2,
// while 4 stays 4.
int decimalsOrTwo(qint64 value)
{
    return value < 0 || value > 4 ? 2 : int(value);
}

namespace fields = program_option_fields;

// Pairs a member of VariantCaptions with its column, so one loop can copy all captions and a new
// caption needs only a new table entry.
struct CaptionField {
    QString VariantCaptions::*member;
    const char* field;
};

const CaptionField kCaptionFields[] = {{&VariantCaptions::depot, fields::kDepotCaption},
                                       {&VariantCaptions::batch, fields::kBatchCaption},
                                       {&VariantCaptions::colour, fields::kColourCaption},
                                       {&VariantCaptions::colourCode, fields::kColourCodeCaption},
                                       {&VariantCaptions::size, fields::kSizeCaption},
                                       {&VariantCaptions::specialCode, fields::kSpecialCodeCaption},
                                       {&VariantCaptions::secondQuantity, fields::kSecondQuantityCaption},
                                       {&VariantCaptions::secondUnit, fields::kSecondUnitCaption}};

// The same pairing for the boolean switches. Which of the two arrays below holds an entry decides
// whether both routes copy it or only the full loader.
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

// Takes a begin and end pointer, with end not included, so the same loop serves arrays of
// different lengths.
void copySwitches(const db::Table& t, ProgramSwitches& switches, const SwitchField* begin, const SwitchField* end)
{
    for (const SwitchField* s = begin; s != end; ++s)
        switches.*(s->member) = t.fieldByName(s->field).asBoolean();
}

// The part shared by both routes. A switch added to kScreenSwitches is picked up by the loader and
// by copyOpenProgramOptionsAndClose alike.
void copyCaptionsAndScreenSwitches(const db::Table& t, ProgramOptions& options)
{
    for (const CaptionField& c : kCaptionFields)
        options.captions.*(c.member) = t.fieldByName(c.field).asString();
    copySwitches(t, options.switches, std::begin(kScreenSwitches), std::end(kScreenSwitches));
}

} // namespace

void prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(TData2& data2)
{
    db::Table& t = data2.prg_ayar();
    // A table that is already open is read as it stands, without reopening, and is still closed at
    // the end.
    if (!t.isActive())
        t.open();
    // Work on a copy: the shared options change only in the single setProgramOptions call, once
    // all fields have been read.
    ProgramOptions options = programOptions();

    options.batch.from = t.fieldByName(fields::kBatchFrom).asDate();
    options.batch.to = t.fieldByName(fields::kBatchTo).asDate();
    options.batch.accounted = t.fieldByName(fields::kBatchAccounted).asString();
    options.batch.stateFilter = t.fieldByName(fields::kBatchStateFilter).asString();
    options.batch.newState = t.fieldByName(fields::kBatchNewState).asString();
    options.batch.grouping = int(t.fieldByName(fields::kBatchGrouping).asInteger());
    copySwitches(t, options.switches, std::begin(kLoadedSwitches), std::end(kLoadedSwitches));
    copyCaptionsAndScreenSwitches(t, options);

    const std::optional<qint64> quantity = optionalInteger(t.fieldByName(fields::kQuantityDecimals));
    // An empty field and an out-of-range one both give 2 here.
    options.quantityDecimals = quantity ? decimalsOrTwo(*quantity) : 2;
    const std::optional<qint64> second = optionalInteger(t.fieldByName(fields::kSecondUnitDecimals));
    // Here the two cases differ: an empty field gives 0, but an out-of-range value such as 9 gives
    // 2.
    options.secondUnitDecimals = second ? decimalsOrTwo(*second) : 0;

    const QString separator = t.fieldByName(fields::kSpreadsheetSeparator).asString();
    std::optional<qint64> excelDecimals = optionalInteger(t.fieldByName(fields::kSpreadsheetDecimals));
    // Negative values become 0 before anything is stored, so -1 in spreadsheet.decimals can only
    // mean that the field was empty.
    if (excelDecimals && *excelDecimals < 0)
        excelDecimals = 0;
    options.spreadsheet.separator = separator;
    options.spreadsheet.decimals = excelDecimals ? int(*excelDecimals) : -1;
    // The format is built from the same corrected number: an empty field gives "@", -3 gives "0",
    // and 2 with the separator "," gives "0,00".
    options.spreadsheet.numberFormat =
        excelNumberFormat(excelDecimals ? std::optional<int>(int(*excelDecimals)) : std::nullopt, separator);
    setProgramOptions(options);
    t.close();
}

// Runs the loader on the data module that Data2() returns.
void prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat()
{
    prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(Data2());
}

// Expects an open table, since it does not open one itself. Batch choices, spreadsheet settings
// and the switches in kLoadedSwitches are not read here and keep the values of the last load.
void copyOpenProgramOptionsAndClose(db::Table& t)
{
    ProgramOptions options = programOptions();
    copyCaptionsAndScreenSwitches(t, options);
    options.quantityDecimals = decimalsOrTwo(t.fieldByName(fields::kQuantityDecimals).asInteger());
    options.secondUnitDecimals = decimalsOrTwo(t.fieldByName(fields::kSecondUnitDecimals).asInteger());
    // Stored before the close, so the shared options are already up to date when the table shuts.
    setProgramOptions(options);
    t.close();
}

} // namespace core
