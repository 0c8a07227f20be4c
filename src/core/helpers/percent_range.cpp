/*
 * Checks a percentage against 0 to 100 and, when it falls outside, warns the user and aborts the
 * assignment.
 */
#include "core/helpers/percent_range.h"

#include "core/settings/auto_code.h"
#include "db/errors.h"
#include "db/field.h"
#include "ui/messages.h"

namespace core {

std::optional<QString> percentRefusal(const QString& caption, double value)
{
    // Both ends are accepted; NaN fails both comparisons and is therefore refused.
    if (value >= 0.0 && value <= 100.0)
        return std::nullopt;
    // Both texts go into one arg call, so a percent sign in the caption is not taken for a
    // placeholder.
    return QStringLiteral("%1 : %2 kabul edilmedi.\r\r%1, 0 ile 100 arasında bir oran olmalıdır.")
        .arg(caption, codeNumberText(value));
}

void refusePercentOutOfRange(const db::Field& field, const QString& caption)
{
    if (const std::optional<QString> refusal = percentRefusal(caption, field.asFloat())) {
        ui::messages().warning(QStringLiteral("Uyarı"), *refusal);
        db::abort();
    }
}

} // namespace core
