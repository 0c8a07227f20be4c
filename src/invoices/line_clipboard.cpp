// The line clipboard of invoices and productions.

#include "invoices/line_clipboard.h"

#include <QSet>
#include <exception>
#include <pugixml.hpp>

#include "core/data/data_modules.h"
#include "core/record_guard/clipboard_rows.h"
#include "core/record_guard/record_clipboard.h"
#include "core/rights/rights_table.h"
#include "core/settings/program_options.h"
#include "db/errors.h"
#include "db/table.h"
#include "documents/edit_guards.h"
#include "invoices/account_into_invoice.h"
#include "invoices/buffer_engine.h"
#include "invoices/buffer_rules.h"
#include "invoices/invoice_document.h"
#include "invoices/invoice_flags.h"
#include "ui/messages.h"

namespace invoices {

namespace {

using platform::FlagGuard;

// What one kind of row is: its element, the keys a paste leaves alone, the empty-copy message.
struct RowKind {
    const char* element;
    QSet<QString> skipped;
    const char* nothingToCopy;
    const char* source;
};

const RowKind& invoiceLines()
{
    static const RowKind kind{"row_fhrkt",
                              {QStringLiteral("AUTO_FHTMPNO"), QStringLiteral("AUTO_FHNO"), QStringLiteral("FATNO"),
                               QStringLiteral("CARINO")},
                              "fatura içeriğinde kopyalanacak satır bulunamadı.",
                              "f_hrkt_S"};
    return kind;
}

const RowKind& productionRows()
{
    static const RowKind kind{"row_uhrkt",
                              {QStringLiteral("AUTO_URHTMPNO"), QStringLiteral("AUTO_UHNO"), QStringLiteral("URNO"),
                               QStringLiteral("CARINO")},
                              "üretim içeriğinde kopyalanacak satır bulunamadı.",
                              "u_hrkt_S"};
    return kind;
}

db::Table* rowsOf(core::TData& data, const RowKind& kind)
{
    return dynamic_cast<db::Table*>(data.source(QString::fromLatin1(kind.source)).dataSet());
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QByteArray toBytes(const pugi::xml_document& document)
{
    return core::clipboardBytes(document, "  ", pugi::format_default | pugi::format_no_declaration);
}

bool nothingToCopy(db::Table& rows)
{
    if (rows.isEmpty() && !rows.isEditing())
        return true;
    if (rows.recordCount() + (rows.state() == db::DataSetState::Insert ? 1 : 0) != 1)
        return false;
    const db::Field* name = rows.findField("CINSI");
    const db::Field* stock = rows.findField("STOKNO");
    return (!name || name->asString().isEmpty()) && (!stock || stock->isNull() || stock->asFloat() == 0);
}

// A line of an invoice priced in a foreign currency names that currency (the lines being typed do
// not carry it yet), so that a paste knows what its foreign price is in.
void nameLineCurrency(core::TData& data, pugi::xml_node row)
{
    pugi::xml_node currency = row.child("dvz_smg");
    if (!currency || !QString::fromUtf8(currency.text().get()).isEmpty())
        return;
    const db::Table& header = headerOfSource(data);
    if (header.isActive() && header.fieldByName("DVZ_FYTLNDRMS").asBoolean())
        currency.text().set(utf8(header.fieldByName("DVZ_SMG").asString()).c_str());
}

// Writes the rows (all, or the current one) under `name`. A failure is shown and leaves no content.
bool copyRows(core::TData& data, const QString& name, const RowKind& kind, bool allRows)
{
    db::Table* rows = rowsOf(data, kind);
    if (!rows || !rows->isActive() || nothingToCopy(*rows)) {
        ui::messages().plain(QString::fromUtf8(kind.nothingToCopy));
        return false;
    }
    try {
        pugi::xml_document document;
        pugi::xml_node root = document.append_child(utf8(name).c_str());
        const auto append = [&] {
            core::appendClipboardRow(root, kind.element, *rows);
            if (&kind == &invoiceLines())
                nameLineCurrency(data, root.last_child());
        };
        if (allRows) {
            for (rows->first(); !rows->eof(); rows->next())
                append();
        } else {
            append();
        }
        core::recordClipboard().put(name, toBytes(document));
        return true;
    } catch (const db::Abort&) {
        core::recordClipboard().put(name, {});
        throw;
    } catch (const std::exception& e) {
        core::recordClipboard().put(name, {});
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Satırlar Panoya Kopyalanamadı!\r\r") + QString::fromUtf8(e.what()));
        return false;
    }
}

// The rows of a copy, checked before anything is changed; nullopt (after a message) when there is
// no readable copy.
bool loadCopy(const QString& name, pugi::xml_document& document)
{
    const std::optional<QByteArray> xml = core::recordClipboard().get(name);
    if (!xml || xml->isEmpty()) {
        ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("Panoda Yapıştırılacak Satır Bulunamadı."));
        return false;
    }
    const unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol;
    if (!document.load_buffer(xml->constData(), size_t(xml->size()), options, pugi::encoding_utf8)
        || !document.document_element()) {
        ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("Panodaki Satırlar Okunamadı."));
        return false;
    }
    return true;
}

// The prices of a pasted row as it was copied (each read right after its assignment, before the
// other price's rule changes it).
struct PastedPrices {
    double own = 0.0;     // KPB_FIYATI
    double foreign = 0.0; // DVZ_FIYATI
};

// The row's values into the record being inserted, field by field in the dataset's order.
PastedPrices fillRow(db::Table& rows, const RowKind& kind, pugi::xml_node row)
{
    PastedPrices prices;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        db::Field& f = rows.field(i);
        if (f.kind() != db::FieldKind::Data || f.type() == db::FieldType::AutoInc)
            continue;
        if (kind.skipped.contains(f.name().toUpper()))
            continue;
        const QString text = QString::fromUtf8(row.child(utf8(f.name().toLower()).c_str()).text().get());
        if (f.type() == db::FieldType::Logical && text.isEmpty())
            continue;
        if (f.name().compare(QLatin1String("DVZ_FIYATI"), Qt::CaseInsensitive) == 0
            && (text.isEmpty() || text == QLatin1String("0")))
            continue;
        core::setFromClipboardText(f, text);
        if (f.name().compare(QLatin1String("KPB_FIYATI"), Qt::CaseInsensitive) == 0)
            prices.own = f.asFloat();
        else if (f.name().compare(QLatin1String("DVZ_FIYATI"), Qt::CaseInsensitive) == 0)
            prices.foreign = f.asFloat();
    }
    return prices;
}

void insertRow(core::TData& data, db::Table& rows, const RowKind& kind, pugi::xml_node row)
{
    if (rows.state() != db::DataSetState::Insert)
        rows.append();
    try {
        const PastedPrices prices = fillRow(rows, kind, row);
        // An invoice line's amounts were copied under its source's currency and rates: the line is
        // priced again under this invoice's, by the line rule (the copied amounts never stay).
        if (&kind == &invoiceLines() && &rows == &data.fh_tmp())
            repriceCurrentLine(data, prices.own, prices.foreign);
        rows.post();
    } catch (...) {
        // A value its field refuses (a text where a number belongs) adds no half-filled row.
        if (rows.state() == db::DataSetState::Insert)
            rows.cancel();
        throw;
    }
}

// The lines shown are the buffers; the saved invoice current (a new one where there is none) is
// opened for editing first, as the user's edit of it. False when it could not be opened (a refused
// right has said why).
bool invoiceOpenForEditing(core::TData& data)
{
    if (invoiceInBuffers(data))
        return true;
    const documents::DocumentMode asked =
        data.fatura().isEmpty() ? documents::DocumentMode::New : documents::DocumentMode::Edit;
    try {
        documents::openAsked(invoiceDocument(), data, asked);
    } catch (const db::Abort&) {
    }
    return invoiceInBuffers(data);
}

void cloneRow(core::TData& data, const QString& name, const RowKind& kind)
{
    pugi::xml_document document;
    if (!loadCopy(name, document))
        return;
    db::Table* rows = rowsOf(data, kind);
    if (!rows || !rows->isActive())
        return;
    rows->last();
    const pugi::xml_node row = document.document_element().child(kind.element);
    if (row)
        insertRow(data, *rows, kind, row);
}

} // namespace

bool fatura_satirlarini_xmle_kopyala(core::TData& data, const QString& name)
{
    return copyRows(data, name, invoiceLines(), true);
}

bool fatura_satirini_xmle_kopyala(core::TData& data, const QString& name)
{
    return copyRows(data, name, invoiceLines(), false);
}

bool uretim_satirini_xmle_kopyala(core::TData& data, const QString& name)
{
    return copyRows(data, name, productionRows(), false);
}

void fatura_satirlarini_xmlden_yapistir(core::TData& data, const QString& name)
{
    pugi::xml_document document;
    if (!loadCopy(name, document) || !invoiceOpenForEditing(data))
        return;
    const RowKind& kind = invoiceLines();
    db::Table& rows = data.fh_tmp();
    if (rows.isEditing())
        rows.cancel();
    if (!rows.isEmpty()) {
        core::requireRight(QStringLiteral("FH_S_tampon"));
        if (ui::messages().question(QStringLiteral("Onayla"),
                                    QStringLiteral("Faturadaki Satırların Yerine Panodaki Satırlar Yapıştırılacak.\r\r"
                                                   "Faturadaki Satırları Silmek İstediğinizden Emin Misiniz?"),
                                    ui::Buttons::YesNoCancel)
            != ui::Answer::Yes)
            return;
        while (!rows.isEmpty()) {
            rows.first();
            rows.remove(db::DeleteQuestion::None);
        }
    }
    for (pugi::xml_node row = document.document_element().child(kind.element); row;
         row = row.next_sibling(kind.element))
        insertRow(data, rows, kind, row);
}

void fatura_satirini_xmlden_klonla(core::TData& data, const QString& name)
{
    if (invoiceOpenForEditing(data))
        cloneRow(data, name, invoiceLines());
}

void uretim_satirini_xmlden_klonla(core::TData& data, const QString& name)
{
    cloneRow(data, name, productionRows());
}

bool copyInvoiceContent(core::TData& data)
{
    return fatura_satirlarini_xmle_kopyala(data, kInvoiceContentClipboard);
}

void pasteInvoiceContent(core::TData& data)
{
    fatura_satirlarini_xmlden_yapistir(data, kInvoiceContentClipboard);
    if (core::programSwitches().lastAccountPriceOnPaste && invoiceInBuffers(data))
        fatura_satirlarina_son_fiyatlari_getir(data);
}

void cloneCurrentLine(core::TData& data, const QString& name)
{
    if (!invoiceOpenForEditing(data))
        return;
    if (fatura_satirini_xmle_kopyala(data, name))
        fatura_satirini_xmlden_klonla(data, name);
}

QByteArray clipboardContent(const QString& name)
{
    return core::recordClipboard().get(name).value_or(QByteArray());
}

} // namespace invoices
