/*
 * Configures the shared group screen for the instalment groups, handing it the t_grup table, a
 * heading builder and a callback that tells whether taksit_2 is open.
 */
#include "instalments/forms/Tt_grup_F.h"

#include <QLabel>

#include "accounts/forms/form_parts.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "instalments/instalment_flags.h"
#include "ui/heading.h"

namespace instalments {

// The options are filled by position, so their order must follow the declaration in the base
// class; `data` is captured by reference and must outlive the screen.
Tt_grup_F::Tt_grup_F(core::TData& data, QWidget* parent)
    : core::GroupScreen(data,
                        {data.t_grup(), QStringLiteral("t_grup_S"),
                         [] { return ui::newHeading(QStringLiteral("Taksit Grupları"),
                                                    QStringLiteral("Label_baslik"), {.centered = true}); },
                         taksit_grup_ekrani, QStringLiteral("t_grup_F"),
                         // The instalment tables keep the list open for the instalment screens.
                         [&data] { return data.taksit_2().isActive(); }, QStringLiteral("GRUPADI"),
                         QStringLiteral("Listelenen Kayıt Sayısı=")},
                        parent)
{
}

} // namespace instalments
