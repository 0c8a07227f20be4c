#include "invoices/invoice_editor.h"

#include <functional>

#include "core/data/data_modules.h"
#include "core/helpers/empty_new_document.h"
#include "db/errors.h"
#include "db/table.h"
#include "invoices/buffer_engine.h"
#include "invoices/buffer_rules.h"
#include "db/field.h"
#include "invoices/invoice_flags.h"

namespace invoices {

namespace {

// Runs a dataset command; a silent refusal answers false.
bool attempt(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const db::Abort&) {
        return false;
    }
}

} // namespace

InvoiceEditor::InvoiceEditor(core::TData& data) : data_(data)
{
}

bool InvoiceEditor::isEditing() const
{
    return invoiceInBuffers(data_);
}

db::Table& InvoiceEditor::header() const
{
    return headerOfSource(data_);
}

db::Table& InvoiceEditor::lines() const
{
    return isEditing() ? data_.fh_tmp() : data_.f_hrkt();
}

bool InvoiceEditor::startNew()
{
    if (isEditing())
        return false;
    attempt([&] { data_.fatura().insert(); });
    return isEditing();
}

bool InvoiceEditor::editCurrent()
{
    if (isEditing())
        return true;
    if (data_.fatura().isEmpty())
        return false;
    attempt([&] { data_.fatura().edit(); });
    return isEditing();
}

bool InvoiceEditor::save()
{
    if (!isEditing())
        return false;
    db::Table& buffer = data_.f_tmp();
    if (!buffer.isEditing())
        editHeaderBuffer(data_);
    attempt([&] { buffer.post(); });
    return !isEditing();
}

bool InvoiceEditor::cancel()
{
    if (!isEditing())
        return false;
    db::Table& buffer = data_.f_tmp();
    if (data_.fh_tmp().isEditing())
        data_.fh_tmp().cancel();
    if (!buffer.isEditing())
        editHeaderBuffer(data_);
    attempt([&] { buffer.cancel(); });
    return !isEditing();
}

bool InvoiceEditor::remove()
{
    if (isEditing()) {
        db::Table& buffer = data_.f_tmp();
        if (data_.fh_tmp().isEditing())
            data_.fh_tmp().cancel();
        attempt([&] { buffer.remove(); });
        return !isEditing();
    }
    if (data_.fatura().isEmpty())
        return false;
    return attempt([&] { data_.fatura().remove(); });
}

bool InvoiceEditor::addLine()
{
    if (!isEditing())
        return false;
    return attempt([&] { data_.fh_tmp().append(); });
}

bool InvoiceEditor::deleteLine()
{
    if (!isEditing() || data_.fh_tmp().isEmpty())
        return false;
    return attempt([&] { data_.fh_tmp().remove(); });
}

bool InvoiceEditor::holdsEmptyNewInvoice() const
{
    if (!isEditing() || platform::appState().value(fatura_islem_modu) != QLatin1String("EKLE"))
        return false;
    return core::holdsNothingYet(data_.f_tmp(), {{"CARINO"}, {"TICUNV", "ADI", "SOYADI"}}, data_.fh_tmp());
}

} // namespace invoices
