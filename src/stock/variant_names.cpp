/*
 * Collects the depot, colour and size names held in c_grup and adds a typed name once the user
 * agrees. variantNames sends the table through its filter once per mode flag, each pass done by
 * namesOf, while a local guard restores filter state and row. offerMissingName looks its value up
 * by SQL instead of using those lists.
 */
#include "stock/variant_names.h"

#include "accounts/account_flags.h"
#include "accounts/depot_names.h"
#include "accounts/field_names.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "ui/messages.h"

namespace stock {

namespace {

QStringList namesOf(db::Table& names, platform::Flag mode, const char* field)
{
    const platform::FlagGuard listing(mode);
    // Switching off and on makes the filter run afresh under the flag just set; a table already
    // filtered could otherwise keep the rows of the previous mode.
    names.setFiltered(false);
    names.setFiltered(true);
    QStringList list;
    for (names.first(); !names.eof(); names.next())
        list << names.fieldByName(QLatin1String(field)).asString();
    return list;
}

} // namespace

VariantNames variantNames(core::TData& data)
{
    db::Table& names = data.c_grup();
    if (!names.isActive())
        return {};
    // Runs after the flags of namesOf are released, so the filter is evaluated without a listing
    // mode. Exceptions are swallowed because one leaving a destructor would end the program.
    struct Restore {
        db::Table& names;
        bool filtered;
        db::Bookmark position;
        ~Restore()
        {
            try {
                names.setFiltered(false);
                names.setFiltered(filtered);
                if (names.bookmarkValid(position))
                    names.gotoBookmark(position);
            } catch (...) {
            }
        }
    } restore{names, names.isFiltered(), names.bookmark()};
    VariantNames result;
    result.depots = namesOf(names, accounts::depo_adi_listesi, accounts::fields::kDepotName);
    result.depots += namesOf(names, accounts::fire_deposu_adi_listesi, accounts::fields::kDepotName);
    result.colours = namesOf(names, accounts::renk_adi_listesi, accounts::fields::kColourName);
    result.sizes = namesOf(names, accounts::beden_adi_listesi, accounts::fields::kSizeName);
    return result;
}

bool offerMissingName(core::TData& data, const db::Field& f, const char* column, const QString& question)
{
    const QString value = f.asString();
    if (value.isEmpty())
        return false;
    // Tied to the DEPONO field: a colour that begins with "F-" is still asked about.
    if (f.name() == QLatin1String("DEPONO") && accounts::fire_deposu_mu(value))
        return false;
    // `column` is one of the name list's own column names, never a user's text.
    if (accounts::scalar(QStringLiteral("SELECT 1 FROM c_grup WHERE %1 = ? LIMIT 1").arg(QLatin1String(column)),
                         {value})
            .isValid())
        return false;
    if (ui::messages().question(QStringLiteral("Soru"), question, ui::Buttons::YesNoCancel) != ui::Answer::Yes)
        return false;
    db::Table& names = data.c_grup();
    names.append();
    names.fieldByName(column).setAsString(value);
    names.post();
    return true;
}

} // namespace stock
