/*
 * Fits the shared group screen to invoice groups by passing it the table, its data source, a
 * function that makes the centred heading, and the form's names; all behaviour comes from the base
 * class.
 */
#include "invoices/forms/f_grup_U.h"

#include <QLabel>

#include "accounts/forms/form_parts.h"
#include "core/data/data_modules.h"
#include "invoices/invoice_flags.h"
#include "ui/heading.h"

namespace invoices {

Tf_grup_F::Tf_grup_F(core::TData& data, QWidget* parent)
    : core::GroupScreen(data,
                        {data.f_grup(), QStringLiteral("f_grup_S"),
                         [] { return ui::newHeading(QStringLiteral("Fatura Grupları"),
                                                    QStringLiteral("Label_baslik"), {.centered = true}); }, f_grup_F_ekrani,
                         QStringLiteral("f_grup_F")},
                        parent)
{
}

} // namespace invoices
