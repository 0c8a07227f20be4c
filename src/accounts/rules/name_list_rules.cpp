// Rules of the name lists in c_grup: the list shown by the mode flags, the scrap-depot naming
// and the delete confirmation.

#include "accounts/account_flags.h"
#include "accounts/depot_names.h"
#include "accounts/field_names.h"
#include "accounts/rule_context.h"
#include "accounts/rules/rules.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "db/errors.h"
#include "db/table.h"
#include "ui/messages.h"

namespace accounts {

namespace {

using platform::appState;

bool filled(db::Table& t, const char* field)
{
    return !t.fieldByName(field).asString().isEmpty();
}

// Row filter of the table all the lists share: the first mode flag set, in this order, picks the
// name field that must be filled, and with no flag set it is GRUPADI. The two depot lists share
// one name field and are told apart by kWasteDepot: a row with a depot name and that field true
// shows in the first list, never in the second.
bool listRow(db::Table& t)
{
    if (appState().flag(fire_deposu_adi_listesi))
        return filled(t, fields::kDepotName) && t.fieldByName(fields::kWasteDepot).asBoolean();
    if (appState().flag(depo_adi_listesi))
        return filled(t, fields::kDepotName) && !t.fieldByName(fields::kWasteDepot).asBoolean();
    if (appState().flag(renk_adi_listesi))
        return filled(t, fields::kColourName);
    if (appState().flag(beden_adi_listesi))
        return filled(t, fields::kSizeName);
    if (appState().flag(banka_adi_listesi))
        return filled(t, fields::kBankListName);
    return filled(t, "GRUPADI");
}

// Only the text shown in the messages; fire_deposu_mu decides, so a change of prefixes has to be
// made in both.
const QString kPrefixList = QStringLiteral("\"F-\" , \"FR-\" , \"FİRE\" , \"Fire\" , \"fire\"");

void beforePost(db::Table& t)
{
    const QString depot = t.fieldByName(fields::kDepotName).asString();
    // Tested in the same order as in listRow, so with both depot flags set the waste rule applies.
    // In the other modes the depot name is not checked.
    if (appState().flag(fire_deposu_adi_listesi)) {
        if (!fire_deposu_mu(depot))
            refuse(QStringLiteral("Uyarı"),
                   QStringLiteral("Fire Depo Adı, aşağıdaki isimlendirmelerle başlamalıdır.\r") + kPrefixList
                       + QStringLiteral("\r\rÖrneğin; FR-Depo1 veya FireDeposu olabilir."));
    } else if (appState().flag(depo_adi_listesi)) {
        if (fire_deposu_mu(depot))
            refuse(QStringLiteral("Uyarı"),
                   QStringLiteral("Normal Depo Adı, aşağıdaki isimlendirmelerle başlayamaz.\r") + kPrefixList
                       + QStringLiteral(" \r\rLütfen farklı bir isim belirtiniz."));
    }
}

// The lists are account parameters: typed on the name-list screen they need the account rights.
// Names that other screens add after their own question are the program's writes.
void requireListRight(const char* right)
{
    if (ruleContext().nameListForm)
        requireRight(QString::fromLatin1(right));
}

} // namespace

void installNameListRules(core::TData& data)
{
    db::Table& g = data.c_grup();
    g.beforeInsert = [](db::Table&) { requireListRight("C_E"); };
    g.beforeEdit = [](db::Table&) { requireListRight("C_D"); };
    // A new row of the waste list gets both the prefix and the waste mark, because listRow accepts
    // it there only with a filled name and kWasteDepot true.
    g.afterInsert = [](db::Table& t) {
        if (appState().flag(fire_deposu_adi_listesi)) {
            t.fieldByName(fields::kDepotName).setAsString(QStringLiteral("FR-"));
            t.fieldByName(fields::kWasteDepot).setAsBoolean(true);
        }
    };
    g.beforePost = beforePost;
    // The right comes first, so a user refused for lack of it is not asked. The question is put
    // outside the name-list screen too, and No or Cancel both end in the Abort that stops the
    // delete.
    g.beforeDelete = [](db::Table&) {
        requireListRight("C_S");
        if (ui::messages().question(QStringLiteral("Onayla"),
                                    QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?"),
                                    ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
            throw db::Abort();
    };
    // The names given here are the fields listRow reads; keep the two in step when a list is
    // added.
    g.setOnFilterRecord(listRow,
                        {QStringLiteral("GRUPADI"), QLatin1String(fields::kSizeName), QLatin1String(fields::kColourName),
                         QLatin1String(fields::kDepotName), QLatin1String(fields::kBankListName),
                         QLatin1String(fields::kWasteDepot)});
}

} // namespace accounts
