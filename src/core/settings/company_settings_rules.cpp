/*
 * Installs hooks on the company settings table that fill a new row, check and correct it on post,
 * and keep the offered codes in step with their settings. An empty table gets its first row from
 * afterOpen, and beforePost stands between an edit and the stored row. The field that a refusal
 * points to reaches the screen through one callback kept in this file. installCompanySettingsRules
 * must run before the table is opened for the first-row rule to take effect at that opening.
 */
#include "core/settings/company_settings_rules.h"

#include <cmath>

#include "core/rule_context.h"
#include "core/settings/auto_code.h"
#include "core/settings/company_settings.h"
#include "core/settings/settings_globals.h"
#include "db/errors.h"
#include "db/table.h"
#include "ui/messages.h"

namespace core {

namespace {

// Holds the one callback that setSettingsRefusalFocus writes and beforePost reads. Returning a
// reference lets the setter assign to it, and the local static is built at first use, so no
// start-up order matters.
std::function<void(const QString&)>& refusalFocus()
{
    static std::function<void(const QString&)> focus;
    return focus;
}

// Keeps an empty field apart from a stored 0, so offeredCode receives nullopt for the one and 0
// for the other.
std::optional<double> optionalNumber(const db::Field& f)
{
    if (f.isNull())
        return std::nullopt;
    return f.asFloat();
}

// Writes its result into the row, so the row must accept edits. The offered code is not among the
// five watched settings, so storing it does not start this rule again.
void computeOfferedCode(db::Table& table, const CodeBlockFields& block)
{
    const QString code = offeredCode(
        table.fieldByName(block.prefix).asString(), optionalNumber(table.fieldByName(block.nextNumber)),
        optionalNumber(table.fieldByName(block.width)), table.fieldByName(block.suffix).asString(), block.codeLimit);
    table.fieldByName(block.offeredCode).setAsString(code);
}

bool decimalsOutOfRange(const db::Field& f)
{
    // The fraction is dropped before the test: 4.9 counts as 4 and passes, while 5 is refused.
    const double whole = std::trunc(f.asFloat());
    return whole < 0 || whole > 4;
}

void afterInsert(db::Table& t)
{
    for (const char* name : {company_fields::kQuickAccessBar, company_fields::kGuideChecked,
                              company_fields::kReportsMaximised, company_fields::kMainFormMaximised})
        t.fieldByName(name).setAsBoolean(true);
    // Every block starts switched on with its own letter, next number 1 and width 5. With the
    // change rules installed, these assignments also bring the offered code up to date.
    for (CodeBlock block : {CodeBlock::S, CodeBlock::C, CodeBlock::F, CodeBlock::T}) {
        const CodeBlockFields& f = codeBlockFields(block);
        t.fieldByName(f.onOff).setAsBoolean(true);
        t.fieldByName(f.prefix).setAsString(block == CodeBlock::S       ? QStringLiteral("S")
                                                : block == CodeBlock::C ? QStringLiteral("C")
                                                : block == CodeBlock::F ? QStringLiteral("F")
                                                                        : QStringLiteral("T"));
        t.fieldByName(f.nextNumber).setAsFloat(1);
        t.fieldByName(f.width).setAsFloat(5);
    }
    t.fieldByName(company_fields::kDecimalQuantities).setAsBoolean(true);
}

void afterOpen(db::Table& t)
{
    // Acts only on an empty table, so a company's existing settings are never overwritten by these
    // defaults.
    if (t.isEmpty()) {
        t.insert();
        t.fieldByName("FOTO/LOGO_TRANSPARENT").setAsBoolean(false);
        t.fieldByName("FOTO/LOGO_ORTALA_UZAT").setAsBoolean(false);
        t.fieldByName(company_fields::kOwnDecimals).setAsFloat(2);
        t.fieldByName(company_fields::kForeignDecimals).setAsFloat(2);
        t.post();
    }
}

// The order matters on a refusal: the empty VAT rate has already become 0, but the abort leaves
// the divisor below untouched.
void beforePost(db::Table& t)
{
    db::Field& vat = t.fieldByName("F_STANDARTKDV");
    if (vat.isNull())
        vat.setAsFloat(0);
    // The currency checks apply only while this flag is set. The first row posted by afterOpen is
    // given no currency symbol there, so it relies on the flag being off to get through.
    if (ruleContext().companySettings) {
        if (const std::optional<SettingsRefusal> refusal = currencySettingsRefusal(t)) {
            // An empty std::function throws when called, hence the test. The focus moves first, so
            // the field is already in view when the warning appears.
            if (refusalFocus())
                refusalFocus()(refusal->field);
            ui::messages().warning(QStringLiteral("Uyarı"), refusal->message);
            db::abort();
        }
    }
    db::Field& divisor = t.fieldByName(company_fields::kQuantityDivisor);
    // A stored 0 is treated like an empty field, so a row that completes this step has a divisor
    // other than zero.
    if (divisor.isNull() || divisor.asFloat() == 0)
        divisor.setAsFloat(1);
}

} // namespace

// Returns at the first failed check, so a row with several faults reports one per post attempt. It
// changes nothing in the row; showing the message and aborting are left to beforePost.
std::optional<SettingsRefusal> currencySettingsRefusal(const db::Table& t)
{
    const QString decimals = QStringLiteral("Lütfen, virgülden sonra  basamak sayısını 0-4 arası bir değer giriniz!");
    if (t.fieldByName("KPBSIMGE").asString().isEmpty())
        return SettingsRefusal{QStringLiteral("KPBSIMGE"),
                               QStringLiteral("Kendi Para Biriminizin Simgesini Girmediniz!")};
    if (t.fieldByName(company_fields::kSmallCurrencySymbol).asString().isEmpty())
        return SettingsRefusal{QLatin1String(company_fields::kSmallCurrencySymbol),
                               QStringLiteral("Kendi Para Biriminizin Küçük Simgesini Girmediniz!")};
    if (decimalsOutOfRange(t.fieldByName(company_fields::kOwnDecimals)))
        return SettingsRefusal{QLatin1String(company_fields::kOwnDecimals), decimals};
    if (decimalsOutOfRange(t.fieldByName(company_fields::kForeignDecimals)))
        return SettingsRefusal{QLatin1String(company_fields::kForeignDecimals), decimals};
    return std::nullopt;
}

// The callback stays in place until it is replaced, so whatever it captures must live that long.
// Passing an empty function removes it.
void setSettingsRefusalFocus(std::function<void(const QString& field)> focus)
{
    refusalFocus() = std::move(focus);
}

void recomputeOfferedCodes(db::Table& i_ayar)
{
    for (const CodeBlockFields& block : codeBlocks())
        computeOfferedCode(i_ayar, block);
}

void installCompanySettingsRules(db::Table& i_ayar)
{
    i_ayar.afterOpen = afterOpen;
    i_ayar.afterInsert = afterInsert;
    i_ayar.beforePost = beforePost;
    // Each block's five settings share one change rule: the offered code follows them, whether
    // they are typed or set by a rule. The on/off flag is one of them but never clears the code.
    for (const CodeBlockFields& block : codeBlocks()) {
        // The rule captures the block by reference, so the entries that codeBlocks() yields must
        // outlive these fields. The cast requires the field's data set to be a db::Table.
        for (const char* name : {block.onOff, block.prefix, block.suffix, block.nextNumber, block.width}) {
            i_ayar.fieldByName(name).onChange = [&block](db::Field& changed) {
                computeOfferedCode(static_cast<db::Table&>(changed.dataSet()), block);
            };
        }
    }
    // Clearing the rate puts 0 back at once instead of waiting for the post. If that assignment
    // runs the rule again, the field is no longer null and it stops there.
    i_ayar.fieldByName("F_STANDARTKDV").onChange = [](db::Field& vat) {
        if (vat.isNull())
            vat.setAsFloat(0);
    };
}

} // namespace core
