/*
 * Reads the company settings row into plain structs and works out how many decimals amounts keep.
 * The structs are snapshots: a later change to the row does not reach them, so read again when
 * current values matter.
 */
#include "core/settings/company_settings.h"

#include "core/settings/settings_row.h"
#include "db/kept_fields.h"
#include "db/table.h"

#include <cmath>

namespace core {

namespace fields = company_fields;

// The two decimals are passed on as stored, possibly empty or out of range; amountDecimals turns
// such a value into a usable count.
OwnCurrencySettings ownCurrencySettings(db::Table& i_ayar)
{
    OwnCurrencySettings s;
    s.name = settingText(i_ayar, "KPBADI");
    s.symbol = settingText(i_ayar, "KPBSIMGE");
    s.smallSymbol = settingText(i_ayar, fields::kSmallCurrencySymbol);
    s.ownDecimals = settingNumber(i_ayar, fields::kOwnDecimals);
    s.foreignDecimals = settingNumber(i_ayar, fields::kForeignDecimals);
    s.rateChoice = settingText(i_ayar, "FATURADA_DOVIZ_KURU");
    return s;
}

// So 3 gives 3 and 0 gives 0, while 5, -1, 2.5 and an empty setting give 2. The range is tested
// before the cast, which keeps it in bounds.
int amountDecimals(std::optional<double> setting)
{
    if (setting && *setting >= 0 && *setting <= 4 && *setting == std::floor(*setting))
        return static_cast<int>(*setting);
    return 2;
}

MoneyDecimals moneyDecimals(db::Table& i_ayar)
{
    // Read for every amount a movement or a line reckons: the two fields are kept by pointer for
    // the view's field list, and the view is asked once whether it holds its row.
    if (!i_ayar.isActive() || i_ayar.isEmpty())
        return {amountDecimals(std::nullopt), amountDecimals(std::nullopt)};
    // One set of kept fields per thread. The order matters: index 0 is the own currency and index
    // 1 the foreign ones, as the calls below expect.
    thread_local db::KeptFields<2> kept({fields::kOwnDecimals, fields::kForeignDecimals});
    const auto setting = [&](std::size_t index) -> std::optional<double> {
        const db::Field& field = kept.field(i_ayar, index);
        return field.isNull() ? std::nullopt : std::optional<double>(field.asFloat());
    };
    return {amountDecimals(setting(0)), amountDecimals(setting(1))};
}

// The symbols are compared exactly: with "TL" as own symbol, "tl" or an empty symbol counts as
// foreign.
int decimalsOfCurrency(db::Table& i_ayar, const QString& symbol)
{
    return moneyDecimals(i_ayar).of(symbol != settingText(i_ayar, "KPBSIMGE"));
}

// Numbers stay optional so that an empty field differs from a stored zero, for example no standard
// VAT against a rate of 0. The counters are only read here, not raised.
InvoiceSettings invoiceSettings(db::Table& i_ayar)
{
    InvoiceSettings s;
    s.nextInvoiceNumber = settingNumber(i_ayar, "F_VERILECEKNO");
    s.nextWaybillNumber = settingNumber(i_ayar, fields::kNextWaybillNumber);
    s.standardVat = settingNumber(i_ayar, "F_STANDARTKDV");
    s.discountIgnoresLineDiscounts = settingOn(i_ayar, fields::kDiscountIgnoresLineDiscounts);
    s.vatWithholding = settingOn(i_ayar, fields::kVatWithholding);
    s.profitWithoutVat = settingOn(i_ayar, fields::kProfitWithoutVat);
    s.purchaseKeepsCardPrice = settingOn(i_ayar, fields::kPurchaseKeepsCardPrice);
    s.printWithoutPreview = settingOn(i_ayar, fields::kPrintWithoutPreview);
    s.infoSlipPreview = settingOn(i_ayar, fields::kInfoSlipPreview);
    s.infoSlipAutoPrint = settingOn(i_ayar, fields::kInfoSlipAutoPrint);
    s.repeatedDocumentNumberNotice = settingOn(i_ayar, fields::kRepeatedDocumentNumberNotice);
    s.separateDebitCredit = settingOn(i_ayar, fields::kSeparateDebitCredit);
    s.smallInstalmentSheet = settingOn(i_ayar, fields::kSmallInstalmentSheet);
    s.serialEntry = settingOn(i_ayar, fields::kSerialEntry);
    return s;
}

// Reads switches only and applies none of them; the caller adjusts the windows.
AppearanceSettings appearanceSettings(db::Table& i_ayar)
{
    AppearanceSettings s;
    s.mainFormMaximised = settingOn(i_ayar, fields::kMainFormMaximised);
    s.reportsMaximised = settingOn(i_ayar, fields::kReportsMaximised);
    s.reportsOpenEmpty = settingOn(i_ayar, fields::kReportsOpenEmpty);
    s.quickAccessBar = settingOn(i_ayar, fields::kQuickAccessBar);
    s.guideChecked = settingOn(i_ayar, fields::kGuideChecked);
    s.defaultsSeeded = settingOn(i_ayar, fields::kDefaultsSeeded);
    s.sidePicture = settingText(i_ayar, fields::kSidePicture);
    return s;
}

} // namespace core
