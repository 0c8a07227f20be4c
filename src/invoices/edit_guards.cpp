// The guards of the invoice tables and buffers.

#include "invoices/edit_guards.h"

#include <QDate>
#include <QTime>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/rights/rights_table.h"
#include "core/settings/settings_globals.h"
#include "core/settings/state_words_global.h"
#include "db/errors.h"
#include "db/table.h"
#include "invoices/buffer_engine.h"
#include "invoices/company_settings.h"
#include "db/field.h"
#include "invoices/invoice_flags.h"
#include "invoices/posting.h"
#include "invoices/screen_hooks.h"
#include "invoices/state_words.h"
#include "ui/messages.h"

namespace invoices {

namespace {

using platform::Flag;
using platform::FlagGuard;

const QString kSureDeleteRecord = QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?");

void requireUnlessWaived(Flag waiver, const char* right)
{
    if (!isSet(waiver))
        core::requireRight(QLatin1String(right));
}

bool carryOver()
{
    return isSet(devir_F_acik);
}

bool transferOpen()
{
    return isSet(core::transfer_ekrani_acik);
}

void askOrAbort(const QString& text)
{
    if (ui::messages().question(QStringLiteral("Onayla"), text, ui::Buttons::YesNoCancel) != ui::Answer::Yes)
        db::abort();
}

void cancelIfEditing(db::Table& view)
{
    if (view.isEditing())
        view.cancel();
}

// The open invoice screen, sales first.
InvoiceScreenHooks* openScreen()
{
    if (InvoiceScreenHooks* s = screenHooks(Side::Sales))
        return s;
    return screenHooks(Side::Purchase);
}

bool anyScreenOpen()
{
    return isSet(satis_faturasi_acik) || isSet(alis_faturasi_acik);
}

class EditGuards {
public:
    explicit EditGuards(core::TData& data) : data_(data) { }

    // ---- fatura -------------------------------------------------------------------------------

    void headerBeforeInsert(db::Table&)
    {
        if (carryOver())
            return;
        if (transferOpen() && !isSet(otomatik_fatura_modu))
            return;
        requireUnlessWaived(fatura_ekle_izinli, "F_E");
        if (isSet(fatura_kaydi_yaziliyor))
            return;
        platform::appState().setValue(fatura_islem_modu, QStringLiteral("EKLE"));
        if (isSet(satis_faturasi_acik))
            fatura_tamponunu_hazirla(data_, true, documents::DocumentMode::New);
        else if (isSet(alis_faturasi_acik))
            fatura_tamponunu_hazirla(data_, false, documents::DocumentMode::New);
        else
            platform::appState().setValue(fatura_islem_modu, QString());
        cancelIfEditing(data_.f_hrkt());
        cancelIfEditing(data_.fatura());
        db::abort();
    }

    void headerBeforeEdit(db::Table& header)
    {
        if (carryOver() || transferOpen())
            return;
        requireUnlessWaived(fatura_duzenle_izinli, "F_D");
        if (isSet(fatura_kaydi_yaziliyor))
            return;
        platform::appState().setValue(fatura_islem_modu, QStringLiteral("DUZENLE"));
        fatura_tamponunu_hazirla(data_, header.fieldByName("FAT_TURU").asBoolean(), documents::DocumentMode::Edit);
        cancelIfEditing(data_.f_hrkt());
        cancelIfEditing(data_.fatura());
        db::abort();
    }

    // ---- f_hrkt: a change of a saved line opens the whole invoice ---------------------------------

    void openWholeInvoice()
    {
        cancelIfEditing(data_.f_hrkt());
        db::Table& header = data_.fatura();
        if (header.isEmpty())
            header.insert();
        else
            header.edit();
    }

    void lineBeforeInsert(db::Table&)
    {
        requireUnlessWaived(f_hrkt_ekle_izinli, "FH_E");
        if (!isSet(fatura_kaydi_yaziliyor))
            openWholeInvoice();
    }

    void lineBeforeEdit(db::Table& line)
    {
        requireUnlessWaived(f_hrkt_duzenle_izinli, "FH_D");
        if (isSet(fatura_kaydi_yaziliyor))
            return;
        // The edit goes on in the buffers, on the same line (opening them ends this edit with a
        // silent abort).
        const QVariant fhno = line.fieldByName("AUTO_FHNO").value();
        const auto followLine = [this, &fhno] {
            db::Table& buffer = data_.fh_tmp();
            if (!fhno.isNull() && buffer.isActive() && invoiceInBuffers(data_))
                buffer.locate(QStringLiteral("AUTO_FHNO"), {fhno});
        };
        try {
            openWholeInvoice();
        } catch (const db::Abort&) {
            followLine();
            throw;
        }
        followLine();
    }

    void lineBeforeDelete(db::Table& line)
    {
        requireUnlessWaived(f_hrkt_sil_izinli, "FH_S");
        if (!isSet(f_hrkt_sormadan_sil)) {
            if (!isSet(fatura_kaydi_yaziliyor))
                openWholeInvoice();
            askOrAbort(kSureDeleteRecord);
        }
        deleteLineStockMovement(data_, line);
    }

    // ---- f_tmp --------------------------------------------------------------------------------

    void bufferAfterInsert(db::Table& header)
    {
        header.fieldByName("FAT_TAR").setAsDate(QDate::currentDate());
        header.fieldByName("FAT_SAAT").setAsTime(QTime::currentTime());
        header.fieldByName("LOGICAL1").setAsBoolean(companyOn(data_, "LOGICAL3"));
        header.fieldByName("LOGICAL3").setAsBoolean(true);
        header.fieldByName("LOGICAL4").setAsBoolean(true);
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

    void handOver(documents::SaveAction action, bool sales) { fatura_tamponunu_kaydet(data_, sales, action); }

    void bufferAfterPost(db::Table& header)
    {
        if (!isSet(fatura_tamponu_islemde))
            handOver(documents::SaveAction::Save, header.fieldByName("FAT_TURU").asBoolean());
    }

    void bufferAfterCancel(db::Table& header)
    {
        if (isSet(fatura_tamponu_islemde))
            return;
        const bool sales = header.fieldByName("FAT_TURU").asBoolean();
        handOver(documents::SaveAction::Cancel, sales);
        if (InvoiceScreenHooks* s = screenOfKind(sales)) {
            s->returnModeChanged();
            s->eDocumentControlsChanged(data_.fatura().fieldByName("GIRIS_TURU").asString());
        }
    }

    void bufferBeforeDelete(db::Table& header)
    {
        requireUnlessWaived(f_tmp_sil_izinli, "F_S_tampon");
        if (isSet(f_tmp_sormadan_sil))
            return;
        askOrAbort(QStringLiteral("Faturayı Silmek İstediğinizden Emin Misiniz?"));
        if (isSet(fatura_tamponu_islemde))
            return;
        handOver(documents::SaveAction::Delete, header.fieldByName("FAT_TURU").asBoolean());
        // The engine has emptied the buffer itself: the buffer row's own delete has nothing left.
        db::abort();
    }

    // ---- fh_tmp -------------------------------------------------------------------------------

    void lineBufferBeforeDelete(db::Table&)
    {
        requireUnlessWaived(fh_tmp_sil_izinli, "FH_S_tampon");
        if (!isSet(fh_tmp_sormadan_sil))
            askOrAbort(kSureDeleteRecord);
    }

    core::TData& data_;
};

} // namespace

void installEditGuards(core::TData& data)
{
    auto guards = std::make_shared<EditGuards>(data);
    db::Table& header = data.fatura();
    header.beforeInsert = [guards](db::Table& t) { guards->headerBeforeInsert(t); };
    header.beforeEdit = [guards](db::Table& t) { guards->headerBeforeEdit(t); };

    db::Table& line = data.f_hrkt();
    line.beforeInsert = [guards](db::Table& t) { guards->lineBeforeInsert(t); };
    line.beforeEdit = [guards](db::Table& t) { guards->lineBeforeEdit(t); };
    line.beforeDelete = [guards](db::Table& t) { guards->lineBeforeDelete(t); };

    db::Table& buffer = data.f_tmp();
    buffer.beforeInsert = [](db::Table&) { requireUnlessWaived(f_tmp_ekle_izinli, "F_E_tampon"); };
    buffer.beforeEdit = [](db::Table&) { requireUnlessWaived(f_tmp_duzenle_izinli, "F_D_tampon"); };
    buffer.afterInsert = [guards](db::Table& t) { guards->bufferAfterInsert(t); };
    buffer.beforePost = [guards](db::Table& t) { guards->bufferBeforePost(t); };
    buffer.afterPost = [guards](db::Table& t) { guards->bufferAfterPost(t); };
    buffer.afterCancel = [guards](db::Table& t) { guards->bufferAfterCancel(t); };
    buffer.beforeDelete = [guards](db::Table& t) { guards->bufferBeforeDelete(t); };

    db::Table& lineBuffer = data.fh_tmp();
    lineBuffer.beforeInsert = [](db::Table&) { requireUnlessWaived(fh_tmp_ekle_izinli, "FH_E_tampon"); };
    lineBuffer.beforeEdit = [](db::Table&) { requireUnlessWaived(fh_tmp_duzenle_izinli, "FH_D_tampon"); };
    lineBuffer.beforeDelete = [guards](db::Table& t) { guards->lineBufferBeforeDelete(t); };
}

} // namespace invoices
