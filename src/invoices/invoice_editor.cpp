#include "invoices/invoice_editor.h"

#include <functional>

#include "core/data/data_modules.h"
#include "db/errors.h"
#include "db/table.h"
#include "invoices/buffer_engine.h"
#include "invoices/buffer_rules.h"
#include "invoices/fields.h"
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

InvoiceEditor::InvoiceEditor(core::TData& data) : data_(data) {}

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
    db::Table& header = data_.f_tmp();
    if (number(header, "CARINO") > 0)
        return false;
    for (const char* name : {"TICUNV", "ADI", "SOYADI"})
        if (!text(header, name).trimmed().isEmpty())
            return false;
    db::Table& lines = data_.fh_tmp();
    if (lines.isEmpty())
        return true;
    // Only a line just begun, with nothing in it yet.
    return lines.state() == db::DataSetState::Insert && lines.recordCount() <= 1 && number(lines, "STOKNO") <= 0
           && text(lines, "CINSI").trimmed().isEmpty();
}

} // namespace invoices
