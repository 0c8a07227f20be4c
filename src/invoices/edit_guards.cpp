// The guards of the invoice tables and buffers.

#include "invoices/edit_guards.h"

#include <QDate>
#include <QTime>
#include <optional>

#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/rights/rights_table.h"
#include "core/rule_context.h"
#include "core/settings/company_settings.h"
#include "core/settings/settings_globals.h"
#include "core/settings/state_words_global.h"
#include "db/errors.h"
#include "db/table.h"
#include "documents/edit_guards.h"
#include "invoices/buffer_engine.h"
#include "invoices/field_names.h"
#include "invoices/invoice_document.h"
#include "invoices/company_settings.h"
#include "db/field.h"
#include "invoices/invoice_flags.h"
#include "invoices/posting.h"
#include "invoices/screen_hooks.h"
#include "invoices/state_words.h"
#include "stock/variant_picker.h"
#include "ui/messages.h"

namespace invoices {

namespace {

using platform::Flag;
using platform::FlagGuard;

const QString kSureDeleteRecord = QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?");

bool carryOver()
{
    return accounts::ruleContext().carryOver;
}

bool transferOpen()
{
    return core::ruleContext().branchTransfer;
}

using documents::askOrAbort;

// The open invoice screen, sales first.
InvoiceScreenHooks* openScreen()
{
    if (InvoiceScreenHooks* s = screenHooks(Side::Sales))
        return s;
    return screenHooks(Side::Purchase);
}

bool anyScreenOpen()
{
    return openScreen() != nullptr;
}

invoices::Side screenSide(documents::Side side)
{
    return side == documents::Side::Sales ? invoices::Side::Sales : invoices::Side::Purchase;
}

documents::Side sideOf(const db::Table& header)
{
    return header.fieldByName("FAT_TURU").asBoolean() ? documents::Side::Sales : documents::Side::Purchase;
}

class EditGuards {
public:
    explicit EditGuards(core::TData& data) : data_(data) { }

    // ---- f_hrkt: written in place only by the engine, or as it is ----------------------------------

    // The save engine writes the saved lines with its permit; a carry-over or a transfer writes
    // them as they are; a user's change of a saved line comes through the document session
    // (documents::lineChangeAsked) and any other write is refused.
    void lineBeforeInsert(db::Table& line)
    {
        documents::requireUnlessPermitted(line, db::Write::Insert, "FH_E");
        if (!line.permits(db::Write::Insert))
            documents::requireWriteInPlace(invoiceDocument(), data_);
    }

    void lineBeforeEdit(db::Table& line)
    {
        documents::requireUnlessPermitted(line, db::Write::Edit, "FH_D");
        if (!line.permits(db::Write::Edit))
            documents::requireWriteInPlace(invoiceDocument(), data_);
    }

    void lineBeforeDelete(db::Table& line)
    {
        documents::requireUnlessPermitted(line, db::Write::Delete, "FH_S");
        // The save engine, a header's delete and a transfer delete lines asking no question.
        if (line.deletesAsking()) {
            documents::requireWriteInPlace(invoiceDocument(), data_);
            askOrAbort(kSureDeleteRecord);
        }
        deleteLineStockMovement(data_, line);
    }

    // ---- f_tmp --------------------------------------------------------------------------------

    void bufferAfterInsert(db::Table& header)
    {
        header.fieldByName("FAT_TAR").setAsDate(QDate::currentDate());
        header.fieldByName("FAT_SAAT").setAsTime(QTime::currentTime());
        header.fieldByName(fields::kDiscountOnGross)
            .setAsBoolean(companyOn(data_, core::company_fields::kDiscountIgnoresLineDiscounts));
        header.fieldByName(fields::kPostsToAccount).setAsBoolean(true);
        header.fieldByName(fields::kPostsToStock).setAsBoolean(true);
        header.fieldByName("E_TIPI").setAsString(QStringLiteral("SATIS"));
    }

    bool hasPlan(double fatno)
    {
        return fatno > 0
            && accounts::scalar(QStringLiteral("SELECT 1 FROM taksit WHERE FATURAYSA_AUTOFATNO = ? LIMIT 1"), {fatno})
                   .isValid();
    }

    // A header check refused: the open screen shows the field, the post is cancelled.
    [[noreturn]] void refuse(const QString& title, const QString& message, const QString& field)
    {
        ui::messages().show({title, message, ui::Icon::Warning, ui::Buttons::Ok});
        if (InvoiceScreenHooks* s = openScreen())
            s->focusHeaderField(field);
        db::abort();
    }

    void bufferBeforePost(db::Table& header)
    {
        // 1. Leaving instalments drops the plan: asked first.
        if (!isStateWord(header.fieldByName("HESAP").asString(), Taksit, core::hesap_kelimeleri())
            && hasPlan(header.fieldByName("AUTO_FATNO").asFloat())
            && ui::messages().show({QStringLiteral("UYARI"),
                                    QStringLiteral("Bu Fatura Hesabı Taksitlendirilmiş!\r\rFaturayı Bu Şekilde "
                                                   "Kaydederseniz Varolan Taksitlendirme Bilgisi,\rProgram Tarafından "
                                                   "Otomatik Olarak Silinecektir.\r\rFaturayı Bu Şekilde Kaydetmek "
                                                   "İstediğinizden Emin Misiniz?"),
                                    ui::Icon::Warning, ui::Buttons::YesNoCancel})
                != ui::Answer::Yes)
            db::abort();
        // 2. The line being typed is posted with its own checks.
        if (data_.fh_tmp().isEditing())
            data_.fh_tmp().post();
        // 3.-5. Date, time and payment kind, while an invoice screen is open.
        if (anyScreenOpen()) {
            if (header.fieldByName("FAT_TAR").isNull())
                refuse(QString(), QStringLiteral("Fatura Tarihini Girmediniz"), QStringLiteral("FAT_TAR"));
            if (header.fieldByName("FAT_SAAT").isNull())
                refuse(QString(), QStringLiteral("Fatura Saatini Girmediniz"), QStringLiteral("FAT_SAAT"));
            if (asciiUpper(header.fieldByName("ISL_TUR").asString()) == QLatin1String("FATURA"))
                refuse(QString(), QStringLiteral("Faturanın İşlem Türünü Değiştiriniz."), QStringLiteral("ISL_TUR"));
        }
        // 6. A document priced in a currency names a known currency.
        if (header.fieldByName("DVZ_FYTLNDRMS").asBoolean()) {
            const QString symbol = header.fieldByName("DVZ_SMG").asString();
            if (symbol.isEmpty())
                refuse(QStringLiteral("Uyarı"), QStringLiteral("Kullanılan Döviz Birimini Belirtmediniz."),
                       QStringLiteral("DVZ_SMG"));
            if (!accounts::isKnownCurrency(symbol))
                refuse(QStringLiteral("Uyarı"),
                       QStringLiteral("Belirttiğiniz Döviz Simgesi Döviz Kayıtlarınızda Mevcut Değil."),
                       QStringLiteral("DVZ_SMG"));
        }
        // 7. Defaults of what is left empty.
        if (header.fieldByName("ISL_TUR").asString().isEmpty())
            header.fieldByName("ISL_TUR").setAsString(QStringLiteral("Nakit"));
        if (header.fieldByName("FAT_TURU").isNull())
            header.fieldByName("FAT_TURU").setAsBoolean(true);
    }

    core::TData& data_;
};

} // namespace

bool deleteSavedLineAsked(core::TData& data)
{
    const documents::OpenAnswer answer =
        documents::lineChangeAsked(invoiceDocument(), data, documents::LineChange::Delete);
    if (answer == documents::OpenAnswer::AsIs)
        data.f_hrkt().remove(); // written as it is: the line's own delete rule asks
    return answer == documents::OpenAnswer::Opened;
}

void installEditGuards(core::TData& data)
{
    documents::installEditGuards(invoiceDocument(), data);
    auto guards = std::make_shared<EditGuards>(data);

    db::Table& line = data.f_hrkt();
    line.beforeInsert = [guards](db::Table& t) { guards->lineBeforeInsert(t); };
    line.beforeEdit = [guards](db::Table& t) { guards->lineBeforeEdit(t); };
    line.beforeDelete = [guards](db::Table& t) { guards->lineBeforeDelete(t); };

    // A variant chosen for the line a screen shows of a saved invoice goes into that line in the
    // buffers, the invoice opened on it as for a key typed there.
    stock::setVariantLineOpener(invoiceDocument().tables.lineSource, [](core::TData& d) {
        documents::openSavedLineForWrite(invoiceDocument(), d);
    });

    db::Table& buffer = data.f_tmp();
    buffer.afterInsert = [guards](db::Table& t) { guards->bufferAfterInsert(t); };
    buffer.beforePost = [guards](db::Table& t) { guards->bufferBeforePost(t); };
}

const documents::KindGuards& invoiceGuards()
{
    using documents::DocumentMode;
    using documents::Side;
    static const documents::KindGuards guards{
        "F_E",
        "F_D",
        "F_E_tampon",
        "F_D_tampon",
        "F_S_tampon",
        "FH_E_tampon",
        "FH_D_tampon",
        "FH_S_tampon",
        QStringLiteral("Faturayı Silmek İstediğinizden Emin Misiniz?"),
        // A carry-over writes invoices as they are; so does a transfer, but for the new invoices
        // of a transfer file.
        [](DocumentMode asked) {
            return carryOver()
                || (transferOpen()
                    && (asked == DocumentMode::Edit
                        || screenPurpose(invoices::Side::Sales) != documents::Purpose::Automatic));
        },
        // A new invoice is on the side of the open screen, sales first; a saved one on its own. The
        // invoice is for what the screen was opened for.
        [](DocumentMode asked, const db::Table& saved) -> std::optional<documents::DocumentRequest> {
            if (asked == DocumentMode::Edit) {
                const Side side = sideOf(saved);
                return documents::DocumentRequest{asked, side, purposeForSide(screenSide(side))};
            }
            if (screenHooks(invoices::Side::Sales))
                return documents::DocumentRequest{asked, Side::Sales, screenPurpose(invoices::Side::Sales)};
            if (screenHooks(invoices::Side::Purchase))
                return documents::DocumentRequest{asked, Side::Purchase, screenPurpose(invoices::Side::Purchase)};
            return std::nullopt;
        },
        sideOf,
        nullptr,
        [](core::TData& data, Side side) {
            if (InvoiceScreenHooks* s = screenOfKind(side == Side::Sales)) {
                s->returnModeChanged();
                s->eDocumentControlsChanged(data.fatura().fieldByName("GIRIS_TURU").asString());
            }
        },
        "FH_E",
        "FH_D",
        "FH_S",
        // A change of a saved line opens the invoice with the line's right alone: the program holds
        // its permit of the header's insert or edit for that hand-off.
        true,
    };
    return guards;
}

} // namespace invoices
