/*
 * Checks the delete right before asking the question, so a user refused for lack of the right is
 * not asked to confirm anything first.
 */
#include "documents/delete_rule.h"

#include "core/rights/rights_table.h"
#include "db/errors.h"
#include "db/table.h"
#include "ui/messages.h"

namespace documents {

void confirmDelete(const db::Table& row, const DeleteRule& rule)
{
    if (!row.permits(db::Write::Delete))
        core::requireRight(rule.right);
    if (row.deletesAsking()
        && ui::messages().question(QStringLiteral("Onayla"), rule.question, ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
        db::abort();
}

} // namespace documents
