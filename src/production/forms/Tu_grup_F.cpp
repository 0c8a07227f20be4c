/*
 * Hands the shared group screen its table u_grup, the screen names, a heading factory and a
 * callback that looks at u_hrkt each time it is asked, so the answer follows the table's state
 * then and not at construction.
 */
#include "production/forms/Tu_grup_F.h"

#include <QLabel>

#include "accounts/forms/form_parts.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "production/production_flags.h"
#include "ui/heading.h"

namespace production {

Tu_grup_F::Tu_grup_F(core::TData& data, QWidget* parent)
    : core::GroupScreen(data,
                        {data.u_grup(), QStringLiteral("u_grup_S"),
                         [] { return ui::newHeading(QStringLiteral("Üretim Grupları"),
                                                    QStringLiteral("Label_baslik"), {.centered = true}); }, u_grup_F_ekrani,
                         QStringLiteral("u_grup_F"),
                         // The production tables keep the list open for the production screen.
                         [&data] { return data.u_hrkt().isActive(); }},
                        parent)
{
}

} // namespace production
