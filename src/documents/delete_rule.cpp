#include "documents/delete_rule.h"

#include "core/rights/rights_table.h"
#include "db/errors.h"
#include "ui/messages.h"

namespace documents {

void confirmDelete(const DeleteRule& rule)
{
    auto& state = platform::appState();
    if (!state.flag(rule.waiver))
        core::requireRight(rule.right);
    if (!state.flag(rule.silent)
        && ui::messages().question(QStringLiteral("Onayla"), rule.question, ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
        db::abort();
}

} // namespace documents
