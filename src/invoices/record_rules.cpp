/*
 * Installs handlers on the invoice header views and the group list, and offers helpers for the
 * amount format and the transfer date filter. Moving or cancelling on the headers passes the
 * current record to the open screen of its kind, unless a carry-over is running. Posts and deletes
 * in the second header view refresh the first, while the group handlers can stop a post or delete.
 */
#include "invoices/record_rules.h"

#include "accounts/rule_context.h"
#include "core/data/data_modules.h"
#include "core/settings/company_settings.h"
#include "db/errors.h"
#include "db/table.h"
#include "invoices/company_settings.h"
#include "db/field.h"
#include "invoices/field_names.h"
#include "invoices/invoice_flags.h"
#include "invoices/screen_hooks.h"
#include "ui/messages.h"

namespace invoices {

QString amountCopyFormat(double decimals, bool set)
{
    // An unset value skips the choices and gets two decimals, as does a set 2 or a fraction such
    // as 2.5.
    if (set) {
        if (decimals == 0)
            return QStringLiteral("0;-0");
        if (decimals == 1)
            return QStringLiteral("0.0;-0.0");
        if (decimals == 3)
            return QStringLiteral("0.000;-0.000");
        if (decimals == 4)
            return QStringLiteral("0.0000;-0.0000");
    }
    return QStringLiteral("0.00;-0.00");
}

void applyTransferFilter(db::Table& fatura, const QDate& from, const QDate& to)
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    // An invalid QDate formats as an empty string, so both days must be valid.
    fatura.setFilter(
        QStringLiteral("FAT_TAR >= '%1' AND FAT_TAR <= '%2'").arg(from.toString(format), to.toString(format)));
    fatura.setFiltered(true);
}

void clearTransferFilter(db::Table& fatura)
{
    fatura.setFiltered(false);
    fatura.setFilter(QString());
}

void installRecordRules(core::TData& data)
{
    // The handlers keep this pointer, so data must outlive their use.
    core::TData* d = &data;
    db::Table& fatura = data.fatura();
    fatura.afterOpen = [d](db::Table& t) {
        // The flag keeps an unset value apart from a real 0: unset gives "0.00;-0.00", while 0
        // gives "0;-0".
        const std::optional<double> decimals = core::ownCurrencySettings(d->i_ayar()).ownDecimals;
        t.fieldByName(fields::kAmountInWords)
            .setDisplayFormat(amountCopyFormat(decimals.value_or(0), decimals.has_value()));
    };
    // An open invoice screen follows the header it shows.
    fatura.afterScroll = [](db::Table& t) {
        if (accounts::ruleContext().carryOver)
            return;
        // The record's FAT_TURU picks the screen, so a sales header never redraws an open purchase
        // screen; with none open, nothing happens.
        if (InvoiceScreenHooks* s = screenOfKind(t.fieldByName("FAT_TURU").asBoolean())) {
            s->currencyControlsChanged();
            s->stateControlsChanged();
            s->footerDiscountChanged();
            s->returnModeChanged();
            s->eDocumentControlsChanged(t.fieldByName("GIRIS_TURU").asString());
        }
    };
    fatura.afterCancel = [](db::Table& t) {
        if (accounts::ruleContext().carryOver)
            return;
        if (InvoiceScreenHooks* s = screenOfKind(t.fieldByName("FAT_TURU").asBoolean())) {
            s->returnModeChanged();
            s->eDocumentControlsChanged(t.fieldByName("GIRIS_TURU").asString());
        }
    };
    // The e-document results are written through the second view; the first one shows them.
    auto refreshHeaders = [d](db::Table&) {
        // A closed view is left alone, and so is one being edited, whose unposted changes a
        // refresh could disturb.
        if (d->fatura().isActive() && !d->fatura().isEditing())
            d->fatura().refresh();
    };
    data.fatura2().afterPost = refreshHeaders;
    data.fatura2().afterDelete = refreshHeaders;

    db::Table& groups = data.f_grup();
    // A group is chosen by its name: one without a name is not kept.
    groups.beforePost = [](db::Table& t) {
        // Trimming makes a name of blanks only count as empty.
        if (!t.fieldByName("ADI").asString().trimmed().isEmpty())
            return;
        ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("Grup Adı Boş Bırakılamaz!"));
        db::abort();
    };
    groups.beforeDelete = [](db::Table&) {
        // Only Yes lets the delete go on; No and Cancel both stop it.
        if (ui::messages().question(QStringLiteral("Onayla"),
                                    QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?"),
                                    ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
            db::abort();
    };
}

} // namespace invoices
