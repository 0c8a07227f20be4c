// Rules of the saved invoice tables: fatura (completion before post, account movements after
// post, the cascade of a delete) and f_hrkt (header copies before post, the stock movement and the
// purchase price after post, the stock movement of a deleted line).

#include <QUuid>
#include <exception>
#include <memory>

#include "accounts/account_flags.h"
#include "accounts/store.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/helpers/amount_in_words.h"
#include "core/rights/rights_table.h"
#include "core/settings/auto_code_engine.h"
#include "core/settings/option_globals.h"
#include "core/settings/state_words_global.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "invoices/buffer_rules.h"
#include "invoices/company_settings.h"
#include "invoices/fields.h"
#include "invoices/invoice_flags.h"
#include "invoices/numbering.h"
#include "invoices/posting.h"
#include "invoices/screen_hooks.h"
#include "invoices/state_words.h"
#include "stock/balancing.h"
#include "stock/quantity.h"
#include "stock/recompute.h"
#include "stock/stock_state.h"
#include "stock/variant.h"
#include "ui/messages.h"
#include "ui/progress.h"

namespace invoices {

namespace {

using platform::FlagGuard;

// The header delete is removing the invoice's lines (the line view is refreshed once at the end).
constexpr platform::Flag satirlar_siliniyor{"fatura.satirlar_siliniyor"};

const QString kOrigin = QStringLiteral("F");

bool carryOver()
{
    return isSet(devir_F_acik);
}

bool transferOpen()
{
    return isSet(core::transfer_ekrani_acik);
}

struct NotesState {
    int depth = 0;
    QStringList notes;
};

NotesState& notesState()
{
    static NotesState state;
    return state;
}

QVariant scalarOn(const db::Table& view, const QString& sql, const QVariantList& values)
{
    db::Query q(view.database(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).value();
}

std::vector<qint64> keysOn(const db::Table& view, const QString& sql, const QVariantList& values)
{
    db::Query q(view.database(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.open();
    std::vector<qint64> keys;
    for (q.first(); !q.eof(); q.next())
        keys.push_back(q.field(0).asInteger());
    return keys;
}

// Points fatura_S at the saved headers for the scope, so that the line view follows them.
class SavedHeaderSource {
public:
    explicit SavedHeaderSource(core::TData& data)
        : source_(data.source(QStringLiteral("fatura_S"))), previous_(source_.dataSet())
    {
        if (previous_ != &data.fatura())
            source_.setDataSet(&data.fatura());
    }
    ~SavedHeaderSource()
    {
        if (source_.dataSet() != previous_)
            source_.setDataSet(previous_);
    }
    SavedHeaderSource(const SavedHeaderSource&) = delete;
    SavedHeaderSource& operator=(const SavedHeaderSource&) = delete;

private:
    db::DataSource& source_;
    db::DataSet* previous_;
};

class PostingRules : public std::enable_shared_from_this<PostingRules> {
public:
    explicit PostingRules(core::TData& data) : data_(data) { }

    void install();

    // ---- the invoice's account -----------------------------------------------------------------

    bool locateAccount(const db::Table& header)
    {
        db::Table& cari = data_.cari();
        if (transferOpen())
            return !text(header, "CARIKODU").isEmpty()
                && cari.locate(QStringLiteral("CARIKODU"), {text(header, "CARIKODU")});
        const double carino = number(header, "CARINO");
        return carino > 0 && cari.locate(QStringLiteral("AUTO_CARINO"), {carino});
    }

    double accountKey() { return number(data_.cari(), "AUTO_CARINO"); }

    // The invoice's movement (direction = the invoice's) or counter-movement in its account.
    std::optional<qint64> movementKey(double fatno, bool direction)
    {
        const QVariant key = scalarOn(
            data_.c_hrkt(),
            QStringLiteral("SELECT AUTO_CHAREKETNO FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND +CARINO = ? "
                           "AND ISLENDIGI_YER = ? AND COALESCE(TUTAR_TUR, 0) = ? ORDER BY AUTO_CHAREKETNO LIMIT 1"),
            {fatno, accountKey(), kOrigin, direction ? 1 : 0});
        if (!key.isValid())
            return std::nullopt;
        return key.toLongLong();
    }

    void writeMovement(const db::Table& header, bool counter)
    {
        const double fatno = number(header, "AUTO_FATNO");
        const bool sale = flagOf(header, "FAT_TURU");
        const bool direction = counter ? !sale : sale;
        db::Table& m = data_.c_hrkt();
        FlagGuard mayAdd(accounts::ch_ekleme_serbest);
        FlagGuard mayEdit(accounts::ch_duzenleme_serbest);
        FlagGuard quietCounterValue(accounts::karsilik_hesabini_durdur);
        FlagGuard quietRates(accounts::kur_aramasini_durdur);
        if (const auto key = movementKey(fatno, direction); key && m.locate(QStringLiteral("AUTO_CHAREKETNO"), {*key}))
            m.edit();
        else
            m.insert();
        const bool foreignAccount = flagOf(header, "C_HESAP");
        fld(m, "FATURAYSA_AUTO_FATNO").setAsFloat(fatno);
        fld(m, "ISLENDIGI_YER").setAsString(kOrigin);
        fld(m, "DOVIZ_SIMGE").setAsString(text(header, "DVZ_SMG"));
        fld(m, "DVZ_ALIS").setAsFloat(number(header, "ALIS_KURU"));
        fld(m, "DVZ_SATIS").setAsFloat(number(header, "SATIS_KURU"));
        fld(m, "DOVIZLI_ISLEM").setAsBoolean(flagOf(header, "DVZ_FYTLNDRMS"));
        fld(m, "ISLEM").setAsBoolean(!foreignAccount);
        fld(m, "HESAP").setAsBoolean(foreignAccount);
        fld(m, "TUTAR_TUR").setAsBoolean(direction);
        fld(m, "ISL_TRH").setValue(fld(header, "FAT_TAR").value());
        fld(m, "ISL_SAAT").setValue(fld(header, "FAT_SAAT").value());
        fld(m, "CEKSENETNO").setAsString(text(header, "IRS_NO"));
        fld(m, "OZELKODU").setAsString(text(header, "OZKOD1"));
        fld(m, "ACIKLAMA").setAsString(text(header, "ALPHA8"));
        if (counter) {
            fld(m, "ISL_TUR")
                .setAsString(text(header, "ISL_TUR").isEmpty() ? QStringLiteral("Nakit") : text(header, "ISL_TUR"));
            fld(m, "EVRAKNO").setAsString(text(header, "EVRAK_NO"));
            fld(m, "VADE_TRH").clear();
        } else {
            fld(m, "ISL_TUR").setAsString(QStringLiteral("Fatura"));
            fld(m, "EVRAKNO").setAsString(text(header, "FAT_NO"));
            fld(m, "VADE_TRH").setValue(fld(header, "VADE_TAR").value());
        }
        if (foreignAccount) {
            fld(m, "DOVIZ_TUTAR").setAsFloat(number(header, "DVZ_GENTOP"));
        } else {
            fld(m, "DOVIZ_TUTAR").setAsFloat(0.0);
            fld(m, "KPB_TUTAR").setAsFloat(number(header, "KPB_GENTOP"));
        }
        m.post();
    }

    void deleteMovement(qint64 key)
    {
        db::Table& m = data_.c_hrkt();
        if (!m.locate(QStringLiteral("AUTO_CHAREKETNO"), {key}))
            return;
        FlagGuard mayDelete(accounts::ch_silme_serbest);
        FlagGuard silent(accounts::ch_sormadan_sil);
        m.remove();
    }

    // Up to two movements of the invoice in the located account (the movement and its counter).
    void deleteMovements(double fatno)
    {
        const auto keys =
            keysOn(data_.c_hrkt(),
                   QStringLiteral("SELECT AUTO_CHAREKETNO FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? "
                                  "AND +CARINO = ? AND ISLENDIGI_YER = ? ORDER BY AUTO_CHAREKETNO LIMIT 2"),
                   {fatno, accountKey(), kOrigin});
        for (qint64 key : keys)
            deleteMovement(key);
    }

    // ---- header -------------------------------------------------------------------------------

    void beforePost(db::Table& header)
    {
        if (carryOver())
            return;
        completeHeader(data_, header);
    }

    void afterPost(db::Table& header)
    {
        if (carryOver())
            return;
        PostingNotesScope notes;
        const core::StateWords& words = core::hesap_kelimeleri();
        const Postings postings =
            postingsFor(text(header, "HESAP"), flagOf(header, "LOGICAL3"), flagOf(header, "LOGICAL4"), words);
        const double fatno = number(header, "AUTO_FATNO");
        if (locateAccount(header)) {
            if (postings.movement) {
                writeMovement(header, false);
                if (postings.counter) {
                    writeMovement(header, true);
                } else if (const auto key = movementKey(fatno, !flagOf(header, "FAT_TURU"))) {
                    deleteMovement(*key);
                }
            } else {
                deleteMovements(fatno);
            }
        } else if (number(header, "CARINO") > 0 || (transferOpen() && !text(header, "CARIKODU").isEmpty())) {
            notePosting(QStringLiteral("Faturanın cari kaydı bulunamadı (Cari Kodu: %1, Cari No: %2); cari hareketi "
                                       "işlenemedi.")
                            .arg(text(header, "CARIKODU"), fld(header, "CARINO").asString()));
        }
        if (postings.recount)
            recountLines(fatno);

        const bool sale = flagOf(header, "FAT_TURU");
        if (sale && isSet(F_sts_F_acik)) {
            if (InvoiceScreenHooks* s = screenHooks(Side::Sales)) {
                s->currencyControlsChanged();
                s->instalmentCommandChanged();
                s->footerDiscountChanged();
                if (!isSet(fatura_tamponu_islemde) && companyOn(data_, "LOGICAL31"))
                    s->printInformationSheet();
            }
            advanceCounters(header);
            if (InvoiceScreenHooks* s = screenHooks(Side::Sales))
                s->eDocumentControlsChanged(text(header, "GIRIS_TURU"));
        } else if (!sale && isSet(F_als_F_acik)) {
            if (InvoiceScreenHooks* s = screenHooks(Side::Purchase)) {
                s->currencyControlsChanged();
                s->instalmentCommandChanged();
                s->footerDiscountChanged();
                s->eDocumentControlsChanged(text(header, "GIRIS_TURU"));
            }
        }
    }

    void recountLines(double fatno)
    {
        db::Query q(
            data_.f_hrkt().database(),
            QStringLiteral("SELECT STOKNO, DEPONO, PARTINO, RENK, RENKKODU, BEDENNO FROM f_hrkt WHERE FATNO = ? "
                           "ORDER BY AUTO_FHNO"));
        q.addBindValue(fatno);
        q.open();
        struct Recount {
            double stockNo;
            stock::Variant variant;
        };
        std::vector<Recount> recounts;
        for (q.first(); !q.eof(); q.next())
            recounts.push_back({q.field(0).asFloat(),
                                {q.field(1).asString(), q.field(2).asString(), q.field(3).asString(),
                                 q.field(4).asString(), q.field(5).asString()}});
        for (const Recount& r : recounts)
            stock::recomputeVariant(data_, r.stockNo, r.variant);
    }

    void advanceCounters(const db::Table& header)
    {
        auto& state = platform::appState();
        const bool batch = isSet(toplu_fatura_modu);
        if (batch && !state.flag(core::prg_LOGICAL4))
            return;
        const QString type = text(header, "GIRIS_TURU");
        if (e_islem_mi(type)) {
            const QString series = eDocumentSeries(type);
            if (series.isEmpty() || !core::locateActiveCompany(data_))
                return;
            db::Table& company = data_.isyeri();
            const db::Field& running = company.fieldByName(series + QStringLiteral("_SIRANO"));
            if (eSeriesAdvances(
                    text(header, "E_ID"), company.fieldByName(series + QStringLiteral("_NO_OTOMATIK")).asBoolean(),
                    !running.isNull(), company.fieldByName(series + QStringLiteral("_VERILECEKNO")).asString())) {
                const double next = running.asFloat() + 1;
                company.edit();
                company.fieldByName(series + QStringLiteral("_SIRANO")).setAsFloat(next);
                company.post();
            }
            return;
        }
        db::Table& settings = data_.i_ayar();
        if (entryTypeUsesInvoiceNumber(type)) {
            if (const auto next =
                    advancedInvoiceCounter(text(header, "FAT_NO"), companyOptionalNumber(data_, "F_VERILECEKNO"))) {
                settings.edit();
                fld(settings, "F_VERILECEKNO").setAsFloat(*next);
                settings.post();
            }
        }
        if (type == QStringLiteral("İrsaliye") && (!batch || state.flag(core::prg_LOGICAL5))) {
            if (const auto next =
                    advancedWaybillCounter(text(header, "IRS_NO"), companyOptionalNumber(data_, "NUMBER15"))) {
                settings.edit();
                fld(settings, "NUMBER15").setAsFloat(*next);
                settings.post();
            }
        }
    }

    void beforeDelete(db::Table& header)
    {
        if (carryOver())
            return;
        if (!isSet(fatura_sil_izinli))
            core::requireRight(QStringLiteral("F_S"));
        if (!isSet(fatura_sormadan_sil)
            && ui::messages().question(QStringLiteral("Onayla"),
                                       QStringLiteral("Faturayı Silmek İstediğinizden Emin Misiniz?"),
                                       ui::Buttons::YesNoCancel)
                != ui::Answer::Yes)
            db::abort();
        const double fatno = number(header, "AUTO_FATNO");
        deleteInstalmentPlan(fatno);
        if (locateAccount(header))
            deleteMovements(fatno);

        SavedHeaderSource followSaved(data_);
        db::Table& lines = data_.f_hrkt();
        const int saved = lines.recordCount();
        const int buffered = data_.fh_tmp().isActive() ? data_.fh_tmp().recordCount() : 0;
        ui::ProgressRun progress(QStringLiteral("Fatura Kaydı Siliniyor.."), buffered + saved + 1, 1);
        {
            FlagGuard mayDelete(f_hrkt_sil_izinli);
            FlagGuard silent(f_hrkt_sormadan_sil);
            FlagGuard removing(satirlar_siliniyor);
            while (!lines.isEmpty()) {
                lines.first();
                lines.remove();
                progress.step();
            }
        }
        refreshAllLines();
    }

    void deleteInstalmentPlan(double fatno)
    {
        db::Table& plans = data_.taksit();
        if (!plans.isActive())
            return;
        const QVariant key = scalarOn(plans,
                                      QStringLiteral("SELECT AUTO_TAKSIT_NO FROM taksit WHERE FATURAYSA_AUTOFATNO = ? "
                                                     "LIMIT 1"),
                                      {fatno});
        if (key.isValid() && plans.locate(QStringLiteral("AUTO_TAKSIT_NO"), {key}))
            plans.remove();
    }

    void refreshAllLines()
    {
        db::Table& all = data_.f_hrkt3();
        if (all.isActive() && !all.isEditing())
            all.refresh();
    }

    // ---- lines --------------------------------------------------------------------------------

    void lineBeforePost(db::Table& line)
    {
        const db::Table& header = headerOfSource(data_);
        if (!flagOf(header, "DVZ_FYTLNDRMS")) {
            fld(line, "ISLEM").setAsBoolean(true);
            fld(line, "HESAP").setAsBoolean(false);
            if (number(line, "DVZ_FIYATI") > 0)
                fld(line, "DVZ_FIYATI").setAsFloat(0.0);
        }
        fld(line, "CARINO").setValue(fld(header, "CARINO").value());
        fld(line, "CARI_ADI").setAsString(text(header, "ADI"));
        fld(line, "HESAP_PRM").setAsString(text(header, "HESAP_PRM"));
        fld(line, "CARI_SOYADI").setAsString(text(header, "SOYADI"));
        fld(line, "CARI_GRUBU").setAsString(text(header, "CARI_GRUBU"));
        fld(line, "FAT_TAR").setValue(fld(header, "FAT_TAR").value());
        fld(line, "FAT_SAAT").setValue(fld(header, "FAT_SAAT").value());
        fld(line, "DVZ_SMG").setAsString(text(header, "DVZ_SMG"));
        fld(line, "FAT_TURU").setValue(fld(header, "FAT_TURU").value());
        fld(line, "ISL_TUR")
            .setAsString(text(header, "ISL_TUR").isEmpty() ? QStringLiteral("Nakit") : text(header, "ISL_TUR"));
        fld(line, "EVRAK_NO").setAsString(text(header, "EVRAK_NO"));
        fld(line, "MUHASEBELENDI").setValue(fld(header, "MUHASEBELENDI").value());
        fld(line, "CARI_KODU").setAsString(text(header, "CARIKODU"));
        fld(line, "VADE_TAR").setValue(fld(header, "VADE_TAR").value());
        fld(line, "IRS_TAR").setValue(fld(header, "IRS_TAR").value());
        fld(line, "ISLEM").setAsBoolean(!flagOf(line, "HESAP"));
        fld(line, "LOGICAL5").setAsBoolean(text(header, "HESAP") == core::hesap_kelimeleri().word(Siparis));
        fld(line, "KDV_DHL_HRC")
            .setAsBoolean(asciiUpper(text(header, "KDV_DHL_HRC")) != asciiUpper(QStringLiteral("Hariç")));
        if (flagOf(line, "HESAP")) {
            fld(line, "HRKT_STR_TOP").setAsFloat(number(line, "DVZ_STR_TOP"));
            fld(line, "HRKT_PARASIMGE").setAsString(text(line, "DVZ_SMG"));
        } else {
            fld(line, "HRKT_STR_TOP").setAsFloat(number(line, "KPB_STR_TOP"));
            fld(line, "HRKT_PARASIMGE").setAsString(ownSymbol(data_));
        }
        if (line.state() == db::DataSetState::Insert)
            core::takeCodeAtPost(data_.i_ayar(), core::CodeBlock::FH, fld(line, "FH_KODU"));
    }

    bool locateCard(const db::Table& line)
    {
        db::Table& card = data_.stok();
        if (transferOpen())
            return !text(line, "S_KODU").isEmpty() && card.locate(QStringLiteral("STOKKODU"), {text(line, "S_KODU")});
        const double stokno = number(line, "STOKNO");
        return stokno > 0 && card.locate(QStringLiteral("AUTO_STOKNO"), {stokno});
    }

    // The line total after its discount (in the currency the line is kept in) per piece; a line
    // without a quantity gives its total (which is then 0).
    static double lineUnitPrice(const db::Table& line)
    {
        const double t = flagOf(line, "HESAP") ? number(line, "DVZ_STR_TOP") : number(line, "KPB_STR_TOP");
        const double quantity = number(line, "MIKTAR");
        return stock::quantityIsZero(quantity) ? t : t / quantity;
    }

    std::optional<qint64> stockMovementKey(double fhno)
    {
        const QVariant key =
            scalarOn(data_.s_hrkt(),
                     QStringLiteral("SELECT AUTO_STOKHAREKETNO FROM s_hrkt WHERE "
                                    "FAT_HAREKETIYSE_AUTO_FHNO = ? AND +STOKNO = ? AND ISLENDIGI_YER = ? "
                                    "ORDER BY AUTO_STOKHAREKETNO LIMIT 1"),
                     {fhno, number(data_.stok(), "AUTO_STOKNO"), kOrigin});
        if (!key.isValid())
            return std::nullopt;
        return key.toLongLong();
    }

    // The unit price of a line's stock movement: the line total after its discount per piece,
    // with VAT when the invoice's prices exclude it. A negative quantity (a line that takes goods
    // back) divides its negative total too, so the price is the line's unit price and the
    // movement's amount (quantity × price) keeps the line's sign.
    static double movementUnitPrice(const db::Table& line, const db::Table& header)
    {
        const double k = (number(line, "KDV_YUZDE") + 100.0) / 100.0;
        const double u = lineUnitPrice(line);
        return asciiUpper(text(header, "KDV_DHL_HRC")) == asciiUpper(QStringLiteral("Hariç")) ? u * k : u;
    }

    void writeStockMovement(const db::Table& line, const db::Table& header)
    {
        stock::OuterStockOperation operation(data_);
        db::Table& m = data_.s_hrkt();
        const double fhno = number(line, "AUTO_FHNO");
        FlagGuard mayAdd(stock::otomatik_sh_ekleme);
        FlagGuard mayEdit(stock::sh_programdan_duzenleniyor);
        FlagGuard quietCounterValue(stock::karsilik_hesabini_durdur);
        FlagGuard quietRates(stock::kur_aramasini_durdur);
        if (const auto key = stockMovementKey(fhno); key && m.locate(QStringLiteral("AUTO_STOKHAREKETNO"), {*key}))
            m.edit();
        else
            m.insert();
        fld(m, "FAT_HAREKETIYSE_AUTO_FHNO").setAsFloat(fhno);
        fld(m, "ISLENDIGI_YER").setAsString(kOrigin);
        fld(m, "DVZ_SIMGESI").setAsString(text(header, "DVZ_SMG"));
        fld(m, "DVZ_ALIS").setAsFloat(number(header, "ALIS_KURU"));
        fld(m, "DVZ_SATIS").setAsFloat(number(header, "SATIS_KURU"));
        fld(m, "DOVIZLI_ISLEM").setAsBoolean(flagOf(header, "DVZ_FYTLNDRMS"));
        fld(m, "TUTAR_TUR").setAsBoolean(flagOf(header, "FAT_TURU"));
        fld(m, "ISL_TRH").setValue(fld(header, "FAT_TAR").value());
        fld(m, "ISL_SAAT").setValue(fld(header, "FAT_SAAT").value());
        fld(m, "VADE_TRH").setValue(fld(header, "VADE_TAR").value());
        fld(m, "ISL_TUR").setAsString(text(header, "ISL_TUR"));
        fld(m, "EVRAKNO").setAsString(text(header, "EVRAK_NO"));
        fld(m, "CARI_NO").setValue(fld(header, "CARINO").value());
        fld(m, "CARI_ADI_SOYADI")
            .setAsString(text(header, "TICUNV") + QStringLiteral("( ") + text(header, "ADI") + QStringLiteral(" ")
                         + text(header, "SOYADI") + QStringLiteral(" )"));
        fld(m, "ISLEM").setValue(fld(line, "ISLEM").value());
        fld(m, "HESAP").setValue(fld(line, "HESAP").value());
        const bool gross = platform::appState().flag(core::prg_LOGICAL69) && number(line, "MIKTAR_BRUT") > 0;
        fld(m, "MIKTAR").setAsFloat(gross ? number(line, "MIKTAR_BRUT") : number(line, "MIKTAR"));
        fld(m, "OZELKODU").setAsString(text(line, "OZKOD1"));
        fld(m, "ACIKLAMA").setAsString(text(line, "ACIKLAMA"));
        fld(m, "LOGICAL2").setValue(fld(line, "LOGICAL1").value());
        fld(m, "BIRIM2_MIKTARI").setValue(fld(line, "BIRIM2_MIKTARI").value());
        stock::writeVariant(m, stock::variantOf(line));
        const double price = movementUnitPrice(line, header);
        if (flagOf(line, "HESAP")) {
            fld(m, "DVZ_FIYATI").setAsFloat(price);
        } else {
            fld(m, "DVZ_FIYATI").setAsFloat(0.0);
            fld(m, "KPB_FIYATI").setAsFloat(price);
        }
        m.post();
    }

    void deleteStockMovement(double fhno)
    {
        stock::OuterStockOperation operation(data_);
        db::Table& m = data_.s_hrkt();
        const auto key = stockMovementKey(fhno);
        if (!key || !m.locate(QStringLiteral("AUTO_STOKHAREKETNO"), {*key}))
            return;
        FlagGuard mayDelete(stock::otomatik_sh_silme);
        FlagGuard silent(stock::silme_onayi_sorma);
        m.remove();
    }

    // A purchase invoice's line sets the stock card's purchase price (unless the settings keep the
    // price, the line is a sales return, or the card was changed after the invoice's date).
    void purchasePrice(const db::Table& line, const db::Table& header)
    {
        if (flagOf(header, "FAT_TURU") || companyOn(data_, "LOGICAL23") || platform::appState().flag(core::prg_LOGICAL8)
            || flagOf(line, "LOGICAL1"))
            return;
        db::Table& card = data_.stok();
        const QDate cardDate = fld(card, "DATE1").asDate();
        if (cardDate.isValid() && cardDate > fld(header, "FAT_TAR").asDate())
            return;
        const double k = (number(line, "KDV_YUZDE") + 100.0) / 100.0;
        const double u = lineUnitPrice(line);
        const bool invoiceIncludes = asciiUpper(text(header, "KDV_DHL_HRC")) != asciiUpper(QStringLiteral("Hariç"));
        const bool cardIncludes = flagOf(card, "FIYATLARA_KDV_DHL_HRC");
        double price = u;
        if (invoiceIncludes && !cardIncludes)
            price = u / k;
        else if (!invoiceIncludes && cardIncludes)
            price = u * k;
        FlagGuard mayEdit(stock::stok_programdan_duzenleniyor);
        card.edit();
        fld(card, flagOf(line, "HESAP") ? "DOVIZ_ALIS" : "KPB_ALIS").setAsFloat(price);
        card.post();
    }

    void lineAfterPost(db::Table& line)
    {
        PostingNotesScope notes;
        if (!isSet(fatura_kaydi_yaziliyor))
            refreshAllLines();
        if (!locateCard(line)) {
            if (number(line, "STOKNO") > 0 || (transferOpen() && !text(line, "S_KODU").isEmpty()))
                notePosting(QStringLiteral("Stok kaydı bulunamayan satır stoğa işlenemedi: %1 %2")
                                .arg(text(line, "S_KODU"), text(line, "CINSI"))
                                .trimmed());
            return;
        }
        const db::Table& header = headerOfSource(data_);
        const Postings postings = postingsFor(text(header, "HESAP"), flagOf(header, "LOGICAL3"),
                                              flagOf(header, "LOGICAL4"), core::hesap_kelimeleri());
        if (postings.stock) {
            writeStockMovement(line, header);
            purchasePrice(line, header);
        } else {
            deleteStockMovement(number(line, "AUTO_FHNO"));
        }
    }

    void lineStockPart(db::Table& line)
    {
        db::Table& card = data_.stok();
        const double stokno = number(line, "STOKNO");
        if (stokno > 0 && card.locate(QStringLiteral("AUTO_STOKNO"), {stokno}))
            deleteStockMovement(number(line, "AUTO_FHNO"));
    }

    core::TData& data_;
};

std::shared_ptr<PostingRules>& installed()
{
    static std::shared_ptr<PostingRules> rules;
    return rules;
}

void PostingRules::install()
{
    auto self = shared_from_this();
    db::Table& header = data_.fatura();
    header.beforePost = [self](db::Table& t) { self->beforePost(t); };
    header.afterPost = [self](db::Table& t) { self->afterPost(t); };
    header.beforeDelete = [self](db::Table& t) { self->beforeDelete(t); };
    db::Table& line = data_.f_hrkt();
    line.beforePost = [self](db::Table& t) { self->lineBeforePost(t); };
    line.afterPost = [self](db::Table& t) { self->lineAfterPost(t); };
    // The line's delete rule (rights, hand-off, question, then the stock part) is the edit guards'.
    line.afterDelete = [self](db::Table&) {
        if (!isSet(fatura_kaydi_yaziliyor) && !isSet(satirlar_siliniyor))
            self->refreshAllLines();
    };
    installed() = self;
}

} // namespace

void installPostingRules(core::TData& data)
{
    std::make_shared<PostingRules>(data)->install();
}

void deleteLineStockMovement(core::TData& data, db::Table& line)
{
    if (auto& rules = installed(); rules && &rules->data_ == &data)
        rules->lineStockPart(line);
}

PostingNotesScope::PostingNotesScope() : uncaught_(std::uncaught_exceptions())
{
    ++notesState().depth;
}

PostingNotesScope::~PostingNotesScope()
{
    NotesState& state = notesState();
    if (--state.depth > 0)
        return;
    QStringList notes;
    notes.swap(state.notes);
    if (notes.isEmpty() || std::uncaught_exceptions() > uncaught_)
        return;
    notes.removeDuplicates();
    try {
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Fatura kaydedildi; ancak aşağıdakiler işlenemedi:\r\r")
                                   + notes.join(QStringLiteral("\r")));
    } catch (...) {
    }
}

void notePosting(const QString& note)
{
    notesState().notes << note;
}

QStringList pendingPostingNotes()
{
    return notesState().notes;
}

QString eDocumentAddress(const db::Table& h)
{
    return text(h, "E_MAHALLE") + QStringLiteral(" Mah. ") + text(h, "E_CADDE") + text(h, "E_BINAADI")
        + text(h, "E_BLOKADI") + QStringLiteral(" No:") + text(h, "E_DISKAPINO") + QStringLiteral(" - ")
        + text(h, "E_ICKAPINO") + QStringLiteral(" ") + text(h, "E_ILCE") + QStringLiteral(" ") + text(h, "E_IL")
        + QStringLiteral(" ") + text(h, "E_ULKE") + QStringLiteral(" ") + text(h, "E_POSTAKODU");
}

QString grandTotalInWords(const QString& amountText, const QString& ownSymbol, const QString& smallUnit)
{
    const core::AmountTextParts parts = core::amountTextParts(amountText);
    // A negative total says so before its words.
    const QString sign = amountText.trimmed().startsWith(QLatin1Char('-')) && parts.whole + parts.hundredths != 0
        ? QStringLiteral("EKSİ")
        : QString();
    const QString whole = sign + core::tutari_yaziya_cevir(parts.whole);
    if (parts.hundredths < 1)
        return QStringLiteral("#") + whole + QStringLiteral(" ") + ownSymbol + QStringLiteral("#");
    return QStringLiteral("#") + whole + QStringLiteral(" ") + ownSymbol + core::tutari_yaziya_cevir(parts.hundredths)
        + QStringLiteral(" ") + smallUnit + QStringLiteral("#");
}

void completeHeader(core::TData& data, db::Table& h)
{
    fld(h, "E_ADRES").setAsString(eDocumentAddress(h));
    const bool electronic = e_islem_mi(text(h, "GIRIS_TURU"));
    if (electronic)
        fld(h, "FAT_NO").setAsString(text(h, "E_ID"));
    if (!flagOf(h, "DVZ_FYTLNDRMS")) {
        fld(h, "C_HESAP").setAsBoolean(false);
        fld(h, "DVZ_SMG").clear();
        for (const char* name : {"DVZ_GENTOP", "ALIS_KURU", "SATIS_KURU"})
            if (number(h, name) != 0.0)
                fld(h, name).setAsFloat(0.0);
    }
    if (electronic) {
        if (text(h, "E_TIPI").isEmpty())
            fld(h, "E_TIPI").setAsString(QStringLiteral("SATIS"));
        if (text(h, "E_UUID").isEmpty())
            fld(h, "E_UUID").setAsString(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        if (!text(h, "E_ID").isEmpty())
            fld(h, "FAT_NO").setAsString(text(h, "E_ID"));
    } else {
        fld(h, "E_TIPI").clear();
    }
    db::Field& words = fld(h, "NUMBER4");
    words.setDisplayFormat(QStringLiteral("0.00;-0.00"));
    words.setAsFloat(number(h, "KPB_GENTOP"));
    if (text(h, "ISL_TUR").isEmpty())
        fld(h, "ISL_TUR").setAsString(QStringLiteral("Nakit"));
    fld(h, "YAZIYLA_GENTOP")
        .setAsString(grandTotalInWords(words.displayText(), ownSymbol(data), smallUnitSymbol(data)));
    fld(h, "HESAP_PRM").setAsString(stateKeyExact(text(h, "HESAP"), core::hesap_kelimeleri()));
}

} // namespace invoices
