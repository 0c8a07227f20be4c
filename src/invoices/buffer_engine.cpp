// The buffer engine: loading an invoice into f_tmp/fh_tmp and writing it back.

#include "invoices/buffer_engine.h"

#include <QDate>
#include <QSet>
#include <QTime>
#include <exception>

#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "core/settings/auto_code_engine.h"
#include "core/settings/option_globals.h"
#include "core/settings/settings_globals.h"
#include "core/settings/state_words_global.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "invoices/account_into_invoice.h"
#include "invoices/company_settings.h"
#include "db/field.h"
#include "invoices/invoice_defaults.h"
#include "invoices/invoice_flags.h"
#include "invoices/posting.h"
#include "invoices/recalculation.h"
#include "invoices/screen_hooks.h"
#include "invoices/state_words.h"
#include "ui/messages.h"
#include "ui/progress.h"

namespace invoices {

namespace {

using platform::FlagGuard;

const QString kDuzenle = QStringLiteral("DUZENLE");
const QString kKaydet = QStringLiteral("KAYDET");
const QString kSil = QStringLiteral("SIL");

db::DataSource& headerSource(core::TData& data)
{
    return data.source(QStringLiteral("fatura_S"));
}

db::DataSource& lineSource(core::TData& data)
{
    return data.source(QStringLiteral("f_hrkt_S"));
}

bool webTransfer()
{
    return isSet(core::transfer_ekrani_acik);
}

// Copies the data fields of `from` into the fields of the same name of `to`, leaving out `to`'s own
// key and the names in `skip`. Only values that differ are assigned (an edit then writes only what
// changed); a blank stays blank.
void copyFields(const db::DataSet& from, db::DataSet& to, const QSet<QString>& skip)
{
    for (int i = 0; i < to.fieldCount(); ++i) {
        db::Field& target = to.field(i);
        if (target.kind() != db::FieldKind::Data || target.type() == db::FieldType::AutoInc
            || skip.contains(target.name()))
            continue;
        const db::Field* source = from.findField(target.name());
        if (!source || source->kind() != db::FieldKind::Data)
            continue;
        const QVariant value = source->value();
        if (target.isNull() ? !value.isValid() : (value.isValid() && target.value() == value))
            continue;
        target.setValue(value);
    }
}

// True when every data field of `a` that `b` has holds the same value in both (names in `skip` aside).
bool sameValues(const db::DataSet& a, const db::DataSet& b, const QSet<QString>& skip)
{
    for (int i = 0; i < a.fieldCount(); ++i) {
        const db::Field& f = a.field(i);
        if (f.kind() != db::FieldKind::Data || skip.contains(f.name()))
            continue;
        const db::Field* other = b.findField(f.name());
        if (!other || other->kind() != db::FieldKind::Data || other->type() == db::FieldType::AutoInc)
            continue;
        if (f.isNull() != other->isNull() || (!f.isNull() && f.value() != other->value()))
            return false;
    }
    return true;
}

// Deletes every row of a buffer table (the buffers' delete rules stand aside while the engine runs).
void emptyBuffer(db::Table& buffer)
{
    if (!buffer.isActive())
        return;
    if (buffer.isEditing())
        buffer.cancel();
    buffer.emptyTable();
}

void refreshIfOpen(db::Table& view)
{
    if (view.isActive() && !view.isEditing())
        view.refresh();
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

// The progress of a load or a save: shown as the run starts, hidden when it ends (also on failure).
class EngineProgress {
public:
    EngineProgress(const QString& label, int maximum)
    {
        try {
            ui::Progress& p = ui::progress();
            p.setLabel(label);
            p.setMaximum(maximum);
            p.setPosition(1);
            p.show();
        } catch (...) {
        }
    }
    ~EngineProgress()
    {
        if (!hideLater_)
            hideNow();
    }
    EngineProgress(const EngineProgress&) = delete;
    EngineProgress& operator=(const EngineProgress&) = delete;

    void step(int by = 1)
    {
        try {
            ui::progress().step(by);
        } catch (...) {
        }
    }
    // A short load stays visible a moment.
    void hideAfter(int milliseconds)
    {
        hideLater_ = true;
        try {
            ui::progress().hideLater(milliseconds);
        } catch (...) {
        }
    }

private:
    static void hideNow()
    {
        try {
            ui::progress().hide();
        } catch (...) {
        }
    }
    bool hideLater_ = false;
};

// The open screen of a side shows or hides its navigation while an invoice is in the buffers.
void tellEditing(bool sales, bool editing)
{
    if (webTransfer())
        return;
    if (InvoiceScreenHooks* s = screenOfKind(sales))
        s->editingChanged(editing);
}

// ---- loading ---------------------------------------------------------------------------------

void newInvoiceHeader(core::TData& data, bool satis)
{
    db::Table& header = data.f_tmp();
    {
        FlagGuard mayInsert(f_tmp_ekle_izinli);
        header.insert();
    }
    if (webTransfer())
        return; // the transfer fills and posts the header itself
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
        auto& state = platform::appState();
        const bool batch = isSet(toplu_fatura_modu);
        if (!batch || state.flag(core::prg_LOGICAL4))
            header.fieldByName("FAT_NO").setAsString(numberText(companyOptionalNumber(data, "F_VERILECEKNO")));
        if (!batch || state.flag(core::prg_LOGICAL5))
            header.fieldByName("IRS_NO").setAsString(numberText(companyOptionalNumber(data, "NUMBER15")));
    }
    core::takeOfferedCode(data.i_ayar(), core::CodeBlock::F, header.fieldByName("FAT_KODU"));

    // The state word a batch or a return gives comes before the defaults.
    NewInvoice invoice{satis, false, [&data](double) { cariyi_faturaya_ata(data); }};
    const QString batchWord = platform::appState().value(toplu_fatura_hesap_kelimesi);
    if (satis && isSet(toplu_fatura_modu) && !batchWord.isEmpty()) {
        // An empty word on the batch form leaves the invoice the usual state.
        header.fieldByName("HESAP").setAsString(batchWord);
        invoice.stateGiven = true;
    } else if (isSet(iade_islemi)) {
        header.fieldByName("HESAP").setAsString(words.word(Iade));
        invoice.stateGiven = true;
    }
    applyInvoiceDefaults(data, header, invoice);
    try {
        header.post();
    } catch (const db::Abort&) {
        // A check of the header refused the post: the header stays open for the user to mend.
    }
}

void existingInvoiceIntoBuffers(core::TData& data)
{
    db::Table& saved = data.fatura();
    db::Table& savedLines = data.f_hrkt();
    db::Table& header = data.f_tmp();
    db::Table& lines = data.fh_tmp();
    const int count = savedLines.recordCount();
    EngineProgress progress(QStringLiteral("Fatura Düzenlenme Moduna Alınıyor."), count + 1);
    {
        FlagGuard mayInsert(f_tmp_ekle_izinli);
        header.insert();
    }
    copyFields(saved, header, {});
    try {
        header.post();
    } catch (const db::Abort&) {
    }
    const QSet<QString> ownKey{QStringLiteral("AUTO_FHTMPNO")};
    FlagGuard mayInsert(fh_tmp_ekle_izinli);
    for (savedLines.first(); !savedLines.eof(); savedLines.next()) {
        lines.insert();
        copyFields(savedLines, lines, ownKey);
        lines.post();
        progress.step();
    }
    if (count < 9)
        progress.hideAfter(600);
    lines.first();
}

// ---- saving ----------------------------------------------------------------------------------

// The invoice being saved back is no longer in fatura.
struct MissingInvoice { };

// The flags and data sources of a save run: the sources show the saved tables while the engine
// writes, and no grid follows the line writes.
class SaveRun {
public:
    explicit SaveRun(core::TData& data)
        : data_(data), busy_(fatura_tamponu_islemde), writing_(fatura_kaydi_yaziliyor),
          silentHeaders_(fatura_sormadan_sil), silentLines_(f_hrkt_sormadan_sil),
          silentHeaderBuffer_(f_tmp_sormadan_sil), silentLineBuffer_(fh_tmp_sormadan_sil), perLine_(fh_tmp_toplu_islem)
    {
        headerSource(data).setDataSet(&data.fatura());
        lineSource(data).setDataSet(&data.f_hrkt());
        lineSource(data).setEnabled(false);
    }
    ~SaveRun() { lineSource(data_).setEnabled(true); }
    SaveRun(const SaveRun&) = delete;
    SaveRun& operator=(const SaveRun&) = delete;

private:
    core::TData& data_;
    FlagGuard busy_, writing_, silentHeaders_, silentLines_, silentHeaderBuffer_, silentLineBuffer_, perLine_;
};

class SaveEngine {
public:
    SaveEngine(core::TData& data, bool satis) : data_(data), satis_(satis) { }

    void run(const QString& action, const QString& mode)
    {
        {
            SaveRun run(data_);
            cancelPending();
            if (action == kKaydet && mode == kDuzenle)
                saveExisting();
            else if (action == kKaydet)
                saveNew();
            else if (action == kSil)
                deleteSaved();
            end();
        }
        // The header's final post, outside the engine's flags: its rules run once more with the
        // complete lines and the item list.
        if (data_.f_hrkt().isEditing())
            data_.f_hrkt().post();
        if (data_.fatura().isEditing())
            data_.fatura().post();
    }

private:
    db::Table& buffer() { return data_.f_tmp(); }

    void cancelPending()
    {
        if (data_.f_hrkt().isEditing())
            data_.f_hrkt().cancel();
        if (data_.fatura().isEditing())
            data_.fatura().cancel();
    }

    double bufferKey() { return buffer().fieldByName("AUTO_FATNO").asFloat(); }

    bool locateSaved()
    {
        const double key = bufferKey();
        return key > 0 && data_.fatura().locate(QStringLiteral("AUTO_FATNO"), {key});
    }

    void dropPlanUnlessInstalment()
    {
        if (isInstalmentWord(buffer().fieldByName("HESAP").asString()) || !locatePlan(data_, bufferKey()))
            return;
        data_.taksit().remove();
    }

    // The account was changed: the old account loses the invoice's movements (the header's post
    // writes them again for the new one), and the plan takes the new account.
    void accountChanged()
    {
        db::Table& saved = data_.fatura();
        db::Table& cari = data_.cari();
        const double fatno = saved.fieldByName("AUTO_FATNO").asFloat();
        if (cari.locate(QStringLiteral("AUTO_CARINO"), {saved.fieldByName("CARINO").value()})) {
            db::Table& moves = data_.c_hrkt();
            FlagGuard mayDelete(accounts::ch_silme_serbest);
            FlagGuard silent(accounts::ch_sormadan_sil);
            for (int i = 0; i < 2; ++i) {
                db::Query q(moves.database(),
                            QStringLiteral("SELECT AUTO_CHAREKETNO FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND "
                                           "ISLENDIGI_YER = 'F' ORDER BY AUTO_CHAREKETNO LIMIT 1"));
                q.addBindValue(fatno);
                q.open();
                if (q.isEmpty() || !moves.locate(QStringLiteral("AUTO_CHAREKETNO"), {q.field(0).value()}))
                    break;
                moves.remove();
            }
        }
        if (locatePlan(data_, fatno)
            && cari.locate(QStringLiteral("AUTO_CARINO"), {buffer().fieldByName("CARINO").value()})) {
            db::Table& plan = data_.taksit();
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
            plan.fieldByName("CARINO").setValue(buffer().fieldByName("CARINO").value());
            plan.post();
        }
    }

    void saveExisting()
    {
        dropPlanUnlessInstalment();
        if (!locateSaved())
            missingInvoice();
        if (data_.fatura().fieldByName("CARINO").value() != buffer().fieldByName("CARINO").value())
            accountChanged();
        db::Table& lines = data_.fh_tmp();
        db::Table& savedLines = data_.f_hrkt();
        EngineProgress progress(QStringLiteral("Stok ve Cari Hesaplarına Otomatik Kaydediliyor"),
                                lines.recordCount() + savedLines.recordCount() + 1);
        if (!locateSaved())
            missingInvoice();
        db::Table& saved = data_.fatura();
        // A header saved back as it was leaves its unchanged lines' postings as they are.
        headerUnchanged_ = sameValues(buffer(), saved,
                                      {QStringLiteral("AUTO_FTMPNO"), QStringLiteral("AUTO_FATNO"),
                                       QStringLiteral("ALPHA2"), QStringLiteral("ALPHA8")});
        {
            FlagGuard mayEdit(fatura_duzenle_izinli);
            saved.edit();
        }
        copyFields(buffer(), saved, {QStringLiteral("AUTO_FATNO")});
        saved.fieldByName("ALPHA2").setAsString(core::loggedInUserName());

        // Saved lines the buffer no longer has are deleted with their stock movements.
        QSet<qint64> kept;
        {
            db::Query q(lines.database(), QStringLiteral("SELECT AUTO_FHNO FROM fh_tmp WHERE AUTO_FHNO > 0"));
            q.open();
            for (q.first(); !q.eof(); q.next())
                kept.insert(q.field(0).asInteger());
        }
        {
            FlagGuard mayDelete(f_hrkt_sil_izinli);
            savedLines.first();
            while (!savedLines.eof() && !savedLines.isEmpty()) {
                if (kept.contains(qint64(savedLines.fieldByName("AUTO_FHNO").asFloat()))) {
                    savedLines.next();
                } else {
                    savedLines.remove();
                    if (savedLines.isEmpty())
                        break;
                }
                progress.step();
            }
        }
        writeLines(progress, true);
    }

    void saveNew()
    {
        db::Table& lines = data_.fh_tmp();
        EngineProgress progress(QStringLiteral("Stok ve Cari Hesaplarına Otomatik Kaydediliyor"),
                                lines.recordCount() + 1);
        db::Table& saved = data_.fatura();
        {
            FlagGuard mayInsert(fatura_ekle_izinli);
            saved.insert();
        }
        copyFields(buffer(), saved, {QStringLiteral("AUTO_FATNO")});
        saved.fieldByName("ALPHA1").setAsString(core::loggedInUserName());
        saved.post();
        core::raiseCodeNumber(data_.i_ayar(), core::CodeBlock::F);
        writeLines(progress, false);
    }

    // Every buffer line into f_hrkt: a line with a saved twin rewrites it (a changed stock first
    // loses the old stock's movement), any other line is inserted under the header.
    void writeLines(EngineProgress& progress, bool existing)
    {
        db::Table& lines = data_.fh_tmp();
        db::Table& savedLines = data_.f_hrkt();
        const QSet<QString> bufferKeys{QStringLiteral("AUTO_FHTMPNO"), QStringLiteral("AUTO_FHNO"),
                                       QStringLiteral("FATNO")};
        QString items;
        FlagGuard mayInsert(f_hrkt_ekle_izinli);
        FlagGuard mayEdit(f_hrkt_duzenle_izinli);
        for (lines.first(); !lines.eof(); lines.next()) {
            const double fhno = lines.fieldByName("AUTO_FHNO").asFloat();
            if (existing && fhno > 0 && savedLines.locate(QStringLiteral("AUTO_FHNO"), {fhno})) {
                // A line that is as it was under a header that is as it was would be written again
                // with the same values and the same stock movement: it is left alone.
                if (headerUnchanged_ && sameValues(lines, savedLines, bufferKeys)) {
                    items += QStringLiteral(",") + lines.fieldByName("CINSI").asString();
                    progress.step(2);
                    continue;
                }
                if (savedLines.fieldByName("STOKNO").value() != lines.fieldByName("STOKNO").value())
                    deleteLineStockMovement(data_, savedLines);
                progress.step(2);
                savedLines.edit();
            } else {
                savedLines.insert();
                progress.step();
            }
            copyFields(lines, savedLines, bufferKeys);
            items += QStringLiteral(",") + lines.fieldByName("CINSI").asString();
            savedLines.post();
        }
        db::Table& saved = data_.fatura();
        if (!saved.isEditing()) {
            FlagGuard mayEdit(fatura_duzenle_izinli);
            saved.edit();
        }
        saved.fieldByName("ALPHA8").setAsString(itemListText(items));
        if (isInstalmentWord(saved.fieldByName("HESAP").asString())
            && locatePlan(data_, saved.fieldByName("AUTO_FATNO").asFloat())) {
            db::Table& plan = data_.taksit();
            plan.edit();
            plan.fieldByName("TAKSIT_ACIKLAMASI").setAsString(saved.fieldByName("ALPHA8").asString());
            plan.post();
        }
    }

    void deleteSaved()
    {
        dropPlanUnlessInstalment();
        if (!locateSaved())
            return; // an invoice never saved: nothing to delete
        FlagGuard mayDelete(fatura_sil_izinli);
        data_.fatura().remove();
    }

    [[noreturn]] void missingInvoice() { throw MissingInvoice{}; }

    void end()
    {
        {
            FlagGuard mayDelete(f_tmp_sil_izinli);
            emptyBuffer(data_.f_tmp());
        }
        {
            FlagGuard mayDelete(fh_tmp_sil_izinli);
            emptyBuffer(data_.fh_tmp());
        }
        tellEditing(satis_, false);
        if (InvoiceScreenHooks* s = screenOfKind(satis_))
            s->instalmentCommandChanged();
        refreshIfOpen(data_.fh_tmp2());
        refreshIfOpen(data_.f_hrkt3());
        auto& state = platform::appState();
        state.setValue(fatura_islem_modu, QString());
        state.setValue(fatura_kayit_islemi, QString());
        resetRecalculation();
    }

    core::TData& data_;
    bool satis_;
    bool headerUnchanged_ = false;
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
    QString message = QStringLiteral("Fatura Kaydedilemedi! Faturanın Hiçbir Bilgisi Kaydedilmedi;\rFaturanız "
                                     "Düzenleme Durumunda Bırakıldı.");
    if (!reason.isEmpty())
        message += QStringLiteral("\r\r") + reason;
    return message;
}

QString missingInvoiceText()
{
    return QStringLiteral("Düzenlediğiniz Fatura Kayıtlarınızda Artık Bulunmuyor!\r(Başka Bir Yerden Silinmiş "
                          "Olabilir.)\r\rDeğişiklikleriniz Kaydedilmedi; Faturanız Düzenleme Durumunda Bırakıldı.");
}

bool invoiceInBuffers(core::TData& data)
{
    return headerSource(data).dataSet() == &data.f_tmp();
}

void fatura_tamponunu_hazirla(core::TData& data, bool satis)
{
    auto& state = platform::appState();
    {
        FlagGuard busy(fatura_tamponu_islemde);
        FlagGuard silentHeader(f_tmp_sormadan_sil);
        FlagGuard silentLines(fh_tmp_sormadan_sil);
        FlagGuard perLine(fh_tmp_toplu_islem);
        resetRecalculation();
        db::Transaction transaction(data.f_tmp().database());
        {
            FlagGuard mayDelete(f_tmp_sil_izinli);
            emptyBuffer(data.f_tmp());
        }
        {
            FlagGuard mayDelete(fh_tmp_sil_izinli);
            emptyBuffer(data.fh_tmp());
        }
        if (state.value(fatura_islem_modu) == kDuzenle)
            existingInvoiceIntoBuffers(data);
        else
            newInvoiceHeader(data, satis);
        if (!webTransfer() && !data.f_tmp().isEditing()) {
            FlagGuard mayEdit(f_tmp_duzenle_izinli);
            data.f_tmp().edit();
        }
        transaction.commit();
        headerSource(data).setDataSet(&data.f_tmp());
        lineSource(data).setDataSet(&data.fh_tmp());
        tellEditing(satis, true);
        const QString entryType = data.f_tmp().fieldByName("GIRIS_TURU").asString();
        forEachOpenScreen([&](InvoiceScreenHooks& s) { s.eDocumentControlsChanged(entryType); });
    }
    refreshIfOpen(data.fh_tmp2());
    if (webTransfer())
        return;
    // A pick the screen asked for before an invoice was open; a failure of it leaves the invoice
    // open as it is.
    try {
        if (isSet(stok_secimi_bekliyor))
            stogu_faturaya_ekle(data, satis);
        if (isSet(cari_secimi_bekliyor))
            cariyi_faturaya_ata(data);
    } catch (...) {
    }
    state.setFlag(stok_secimi_bekliyor, false);
    state.setFlag(cari_secimi_bekliyor, false);
}

void fatura_tamponunu_kaydet(core::TData& data, bool satis)
{
    auto& state = platform::appState();
    const QString action = state.value(fatura_kayit_islemi);
    const QString mode = state.value(fatura_islem_modu);
    // A failed run leaves the buffers as the rollback restored them, shown again, in the mode they
    // were edited in.
    const auto keepEditing = [&] {
        headerSource(data).setDataSet(&data.f_tmp());
        lineSource(data).setDataSet(&data.fh_tmp());
        lineSource(data).setEnabled(true);
        state.setValue(fatura_islem_modu, mode);
        state.setValue(fatura_kayit_islemi, QString());
        resetRecalculation();
    };
    try {
        PostingNotesScope notes;
        // The invoice is saved whole or not at all: the posts of its header, lines and movements
        // share this level and open no savepoints of their own.
        db::Transaction transaction(data.f_tmp().database(), db::Transaction::Kind::Joined);
        SaveEngine(data, satis).run(action, mode);
        transaction.commit();
    } catch (const MissingInvoice&) {
        keepEditing();
        ui::messages().warning(QStringLiteral("Uyarı"), missingInvoiceText());
        db::abort();
    } catch (const db::Abort&) {
        keepEditing();
        if (action == kKaydet)
            ui::messages().warning(QStringLiteral("Uyarı"), saveFailedText({}));
        throw;
    } catch (const std::exception& e) {
        keepEditing();
        const QString reason = QString::fromUtf8(e.what());
        ui::messages().warning(QStringLiteral("Uyarı"), action == kKaydet ? saveFailedText(reason) : reason);
        db::abort();
    }
    // The open screen of the side hears of a committed save (an instalment invoice without a plan
    // is offered one).
    if (action == kKaydet && !webTransfer())
        if (InvoiceScreenHooks* s = screenOfKind(satis); s && data.fatura().isActive() && !data.fatura().isEmpty())
            s->invoiceSaved(data.fatura().fieldByName("AUTO_FATNO").asFloat());
}

} // namespace invoices
