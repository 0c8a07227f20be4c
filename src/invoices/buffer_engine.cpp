// The buffer engine: loading an invoice into f_tmp/fh_tmp and writing it back.

#include "invoices/buffer_engine.h"

#include <QDate>
#include <QSet>
#include <QTime>
#include <exception>

#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "core/rule_context.h"
#include "core/settings/auto_code_engine.h"
#include "core/settings/company_settings.h"
#include "core/settings/program_options.h"
#include "core/settings/settings_globals.h"
#include "core/settings/state_words_global.h"
#include "db/controls_held.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db/write_permit.h"
#include "documents/buffer_engine.h"
#include "invoices/invoice_document.h"
#include "invoices/account_into_invoice.h"
#include "invoices/company_settings.h"
#include "db/field.h"
#include "invoices/invoice_defaults.h"
#include "invoices/invoice_flags.h"
#include "invoices/rule_context.h"
#include "invoices/posting.h"
#include "invoices/recalculation.h"
#include "invoices/screen_hooks.h"
#include "invoices/state_words.h"
#include "ui/messages.h"
#include "ui/progress.h"
#include "invoices/field_names.h"

namespace invoices {

namespace {

using platform::FlagGuard;

bool webTransfer()
{
    return core::ruleContext().branchTransfer;
}

// The instalment plan row of a saved invoice, positioned in Data.taksit; false when there is none.
bool locatePlan(core::TData& data, double fatno)
{
    db::Table& plans = data.taksit();
    if (!plans.isActive() || fatno <= 0)
        return false;
    return plans.locate(QStringLiteral("FATURAYSA_AUTOFATNO"), {fatno});
}

bool isInstalmentWord(const QString& word)
{
    return isStateWord(word, Taksit, core::hesap_kelimeleri());
}

// The open screen of a side shows or hides its navigation while an invoice is in the buffers.
void tellEditing(bool sales, bool editing)
{
    if (webTransfer())
        return;
    if (InvoiceScreenHooks* s = screenOfKind(sales))
        s->editingChanged(editing);
}

// ---- loading ---------------------------------------------------------------------------------

// The defaults of a new invoice header, just inserted into f_tmp; false for a header the web
// transfer fills and posts itself.
bool fillNewInvoiceHeader(core::TData& data, const documents::DocumentRequest& request)
{
    const bool satis = request.side == documents::Side::Sales;
    db::Table& header = data.f_tmp();
    if (webTransfer())
        return false;
    const core::StateWords& words = core::hesap_kelimeleri();
    header.fieldByName("FAT_TURU").setAsBoolean(satis);
    header.fieldByName("FAT_TAR").setAsDate(QDate::currentDate());
    header.fieldByName("FAT_SAAT").setAsTime(QTime::currentTime());
    header.fieldByName("STNDRT_KDV").setValue(data.i_ayar().fieldByName("F_STANDARTKDV").value());
    header.fieldByName("STNDRT_URUN_ISK").setAsFloat(0.0);
    header.fieldByName("HESAP").setAsString(words.word(Acik));
    header.fieldByName("KDV_DHL_HRC").setAsString(QStringLiteral("Dahil"));
    for (const char* name :
         {"KPB_ARATOPLAM", "DVZ_ARATOPLAM", "KPB_URUNISK", "DVZ_URUNISK", "KPB_KDVTUTAR", "DVZ_KDVTUTAR", "KPB_GENTOP",
          "DVZ_GENTOP", "KPB_FATALTIISK", "DVZ_FATALTIISK", "FAT_ALTI_ISK_YUZDE"})
        header.fieldByName(name).setAsFloat(0.0);
    for (const char* name : {"C_HESAP", "MUHASEBELENDI", "FAT_ALTI_ISK", "DVZ_FYTLNDRMS"})
        header.fieldByName(name).setAsBoolean(false);
    if (satis) {
        const bool batch = request.purpose == documents::Purpose::Batch;
        if (!batch || core::programSwitches().nextInvoiceNumberAutomatic)
            header.fieldByName("FAT_NO").setAsString(numberText(companyOptionalNumber(data, "F_VERILECEKNO")));
        if (!batch || core::programSwitches().nextWaybillNumberAutomatic)
            header.fieldByName("IRS_NO").setAsString(
                numberText(companyOptionalNumber(data, core::company_fields::kNextWaybillNumber)));
    }
    core::takeOfferedCode(data.i_ayar(), core::CodeBlock::F, header.fieldByName("FAT_KODU"));

    // The state word a batch or a return gives comes before the defaults.
    NewInvoice invoice{satis, false, [&data](double) { cariyi_faturaya_ata(data); }};
    const QString batchWord = ruleContext().batch ? ruleContext().batch->stateWord : QString();
    if (satis && request.purpose == documents::Purpose::Batch && !batchWord.isEmpty()) {
        // An empty word on the batch form leaves the invoice the usual state.
        header.fieldByName("HESAP").setAsString(batchWord);
        invoice.stateGiven = true;
    } else if (request.purpose == documents::Purpose::Return) {
        header.fieldByName("HESAP").setAsString(words.word(Iade));
        invoice.stateGiven = true;
    }
    applyInvoiceDefaults(data, header, invoice);
    return true;
}

// ---- the invoice as a document kind ------------------------------------------------------------

class InvoiceKind final : public documents::DocumentKind {
public:
    explicit InvoiceKind(const documents::DocumentRequest& request)
        : DocumentKind(invoiceDocument()), request_(request), satis_(request.side == documents::Side::Sales)
    {
    }

    bool fillNewHeader(core::TData& data) override { return fillNewInvoiceHeader(data, request_); }
    bool bufferStaysPosted() const override { return webTransfer(); }

    void opened(core::TData& data) override
    {
        tellEditing(satis_, true);
        const QString entryType = data.f_tmp().fieldByName("GIRIS_TURU").asString();
        forEachOpenScreen([&](InvoiceScreenHooks& s) { s.eDocumentControlsChanged(entryType); });
    }

    void afterOpened(core::TData& data) override
    {
        if (webTransfer())
            return;
        auto& state = platform::appState();
        // A pick the screen asked for before an invoice was open (for a scan, its text is in the
        // context); its outcome goes to the screen, and a failure of it leaves the invoice open
        // as it is. The variant a scanned barcode names is not written here, and no later line
        // takes it.
        try {
            if (isSet(stok_secimi_bekliyor)) {
                const StockLinePick pick = stogu_faturaya_ekle(data, satis_, ruleContext().scannedBarcode);
                if (StockLinePick* waiting = ruleContext().waitingPick)
                    *waiting = pick;
            }
            if (isSet(cari_secimi_bekliyor))
                cariyi_faturaya_ata(data);
        } catch (...) {
        }
        state.setFlag(stok_secimi_bekliyor, false);
        state.setFlag(cari_secimi_bekliyor, false);
    }

    void saveWithin(core::TData& data, const std::function<void()>& save) override
    {
        PostingNotesScope notes;
        // The card view stands on each line's card in turn: its detail views follow it when they
        // are read (a line's movement), not at every card, and once more when the save ends.
        const db::ControlsHeld cardsInTurn(data.stok());
        save();
    }

    void beforeWritingSaved(core::TData& data) override { dropPlanUnlessInstalment(data); }

    void savedHeaderChanging(core::TData& data, db::Table& saved, db::Table& buffer) override
    {
        if (saved.fieldByName("CARINO").value() != buffer.fieldByName("CARINO").value())
            accountChanged(data);
    }

    void newHeaderSaved(core::TData& data) override { core::raiseCodeNumber(data.i_ayar(), core::CodeBlock::F); }

    void lineStockChanging(core::TData& data, db::Table& savedLine) override
    {
        deleteLineStockMovement(data, savedLine);
    }

    void lineSaved(const db::Table& line) override
    {
        items_ += QStringLiteral(",") + line.fieldByName("CINSI").asString();
    }

    // The saved header's item list (ALPHA8), also the description of an instalment invoice's plan.
    void linesSaved(core::TData& data) override
    {
        db::Table& saved = data.fatura();
        if (!saved.isEditing()) {
            db::WritePermit mayEdit(saved, db::Write::Edit);
            saved.edit();
        }
        saved.fieldByName(fields::kItemList).setAsString(itemListText(items_));
        if (isInstalmentWord(saved.fieldByName("HESAP").asString())
            && locatePlan(data, saved.fieldByName("AUTO_FATNO").asFloat())) {
            db::Table& plan = data.taksit();
            plan.edit();
            plan.fieldByName("TAKSIT_ACIKLAMASI").setAsString(saved.fieldByName(fields::kItemList).asString());
            plan.post();
        }
    }

    void closed(core::TData&) override
    {
        tellEditing(satis_, false);
        if (InvoiceScreenHooks* s = screenOfKind(satis_))
            s->instalmentCommandChanged();
    }

    void resetRecalculation() override { invoices::resetRecalculation(); }

    // The open screen of the side hears of a committed save (an instalment invoice without a plan
    // is offered one).
    void committed(core::TData& data, documents::SaveAction action) override
    {
        if (action != documents::SaveAction::Save || webTransfer())
            return;
        if (InvoiceScreenHooks* s = screenOfKind(satis_); s && data.fatura().isActive() && !data.fatura().isEmpty())
            s->invoiceSaved(data.fatura().fieldByName("AUTO_FATNO").asFloat());
    }

    QString saveFailedText(const QString& reason) const override { return invoices::saveFailedText(reason); }
    QString missingText() const override { return missingInvoiceText(); }

private:
    static double bufferKey(core::TData& data) { return data.f_tmp().fieldByName("AUTO_FATNO").asFloat(); }

    static void dropPlanUnlessInstalment(core::TData& data)
    {
        if (isInstalmentWord(data.f_tmp().fieldByName("HESAP").asString()) || !locatePlan(data, bufferKey(data)))
            return;
        data.taksit().remove();
    }

    // The account was changed: the old account loses the invoice's movements (the header's post
    // writes them again for the new one), and the plan takes the new account.
    static void accountChanged(core::TData& data)
    {
        db::Table& saved = data.fatura();
        db::Table& cari = data.cari();
        const double fatno = saved.fieldByName("AUTO_FATNO").asFloat();
        if (cari.locate(QStringLiteral("AUTO_CARINO"), {saved.fieldByName("CARINO").value()})) {
            db::Table& moves = data.c_hrkt();
            db::WritePermit mayDelete(moves, db::Write::Delete);
            for (int i = 0; i < 2; ++i) {
                db::Query q(moves.database(),
                            QStringLiteral("SELECT AUTO_CHAREKETNO FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND "
                                           "ISLENDIGI_YER = 'F' ORDER BY AUTO_CHAREKETNO LIMIT 1"));
                q.addBindValue(fatno);
                q.open();
                if (q.isEmpty() || !moves.locate(QStringLiteral("AUTO_CHAREKETNO"), {q.field(0).value()}))
                    break;
                moves.remove(db::DeleteQuestion::None);
            }
        }
        const db::Table& buffer = data.f_tmp();
        if (locatePlan(data, fatno)
            && cari.locate(QStringLiteral("AUTO_CARINO"), {buffer.fieldByName("CARINO").value()})) {
            db::Table& plan = data.taksit();
            plan.edit();
            plan.fieldByName("CARIADI").setAsString(cari.fieldByName("ADI").asString());
            plan.fieldByName("CARISOYADI").setAsString(cari.fieldByName("SOYADI").asString());
            plan.fieldByName("CARIADI_SOYADI")
                .setAsString(cari.fieldByName("ADI").asString() + QStringLiteral(" ")
                             + cari.fieldByName("SOYADI").asString());
            plan.fieldByName("CARIEV_ADRES").setAsString(cari.fieldByName("EV_ADRESI").asString());
            plan.fieldByName("CARIEVTEL").setAsString(cari.fieldByName("EVTEL").asString());
            plan.fieldByName("CARIISTEL").setAsString(cari.fieldByName("ISTEL").asString());
            plan.fieldByName("CARIIS_ADRES").setAsString(cari.fieldByName("IS_ADRESI").asString());
            plan.fieldByName("CARIKODU").setAsString(cari.fieldByName("CARIKODU").asString());
            plan.fieldByName("CARIGRUBU").setAsString(cari.fieldByName("GRUBU").asString());
            plan.fieldByName("CARINO").setValue(buffer.fieldByName("CARINO").value());
            plan.post();
        }
    }

    documents::DocumentRequest request_;
    bool satis_;
    QString items_;
};

} // namespace

QString itemListText(const QString& list)
{
    const QString rest = list.startsWith(QLatin1Char(',')) ? list.mid(1) : list;
    if (list.size() < 251)
        return rest + QStringLiteral("..");
    return rest.left(248) + QStringLiteral("..");
}

QString saveFailedText(const QString& reason)
{
    return documents::withReason(QStringLiteral("Fatura Kaydedilemedi! Faturanın Hiçbir Bilgisi Kaydedilmedi;\r"
                                                "Faturanız Düzenleme Durumunda Bırakıldı."),
                                 reason);
}

QString missingInvoiceText()
{
    return QStringLiteral("Düzenlediğiniz Fatura Kayıtlarınızda Artık Bulunmuyor!\r(Başka Bir Yerden Silinmiş "
                          "Olabilir.)\r\rDeğişiklikleriniz Kaydedilmedi; Faturanız Düzenleme Durumunda Bırakıldı.");
}

bool invoiceInBuffers(core::TData& data)
{
    return documents::buffersOpen(invoiceDocument(), data);
}

std::unique_ptr<documents::DocumentKind> makeInvoiceKind(const documents::DocumentRequest& request)
{
    return std::make_unique<InvoiceKind>(request);
}

} // namespace invoices
