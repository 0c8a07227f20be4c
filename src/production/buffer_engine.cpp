// The buffer engine: loading a production into u_tmp/uh_tmp and writing it back; the pickers.

#include <QDate>
#include <QSet>
#include <QTime>
#include <exception>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/rate_of_the_moment.h"
#include "core/rights/rights.h"
#include "core/settings/option_globals.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "production/arithmetic.h"
#include "production/engine.h"
#include "production/fields.h"
#include "production/posting.h"
#include "production/production_flags.h"
#include "production/recalculation.h"
#include "production/table_rules.h"
#include "stock/balancing.h"
#include "ui/messages.h"
#include "ui/progress.h"

namespace production {

namespace {

using platform::FlagGuard;

const QString kDuzenle = QStringLiteral("DUZENLE");
const QString kKaydet = QStringLiteral("KAYDET");
const QString kSil = QStringLiteral("SIL");

// The subcontractor's key, name (title, name and surname) and group in the header buffer, from the
// account card `account` stands on.
void writeSubcontractor(db::Table& h, const db::Table& account, double carino)
{
    h.fieldByName("FASONCU_AUTO_NO").setAsFloat(carino);
    h.fieldByName("FASONCU_TIC_UNVAN")
        .setAsString(subcontractorName(account.fieldByName("TICARIUNVANI").asString(),
                                       account.fieldByName("ADI").asString(),
                                       account.fieldByName("SOYADI").asString()));
    h.fieldByName("FASONCU_CARI_GRUBU").setAsString(account.fieldByName("GRUBU").asString().left(20));
}

db::DataSource& headerSource(core::TData& data)
{
    return data.source(QStringLiteral("uretim_S"));
}

db::DataSource& rowSource(core::TData& data)
{
    return data.source(QStringLiteral("u_hrkt_S"));
}

// Copies the data fields of `from` into the fields of the same name of `to`, leaving out `to`'s
// own key and the names in `skip`. Only values that differ are assigned (an edit then writes only
// what changed); a blank stays blank.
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
        if (hideLater_)
            return;
        try {
            ui::progress().hide();
        } catch (...) {
        }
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
    void hideAfter(int milliseconds)
    {
        hideLater_ = true;
        try {
            ui::progress().hideLater(milliseconds);
        } catch (...) {
        }
    }

private:
    bool hideLater_ = false;
};

// ---- loading ---------------------------------------------------------------------------------

core::ExchangeRates ratesAt(core::TData& data, const QString& symbol, const db::Table& h)
{
    if (symbol.isEmpty() || !accounts::isKnownCurrency(symbol))
        return {};
    QDate date = h.fieldByName("UR_TARIHI").asDate();
    QTime time = h.fieldByName("UR_SAATI").asTime();
    if (h.fieldByName("UR_TARIHI").isNull() || h.fieldByName("UR_SAATI").isNull()) {
        date = QDate::currentDate();
        time = QTime::currentTime();
    }
    return core::rateOfTheMoment(data.u_tmp().database().handle(), symbol, date, time);
}

void newProductionHeader(core::TData& data, bool kind)
{
    db::Table& h = data.u_tmp();
    {
        FlagGuard mayInsert(u_tmp_ekle_izinli);
        h.insert();
    }
    auto& state = platform::appState();
    h.fieldByName("UR_TURU").setAsBoolean(kind);
    h.fieldByName("UR_TARIHI").setAsDate(QDate::currentDate());
    h.fieldByName("UR_SAATI").setAsTime(QTime::currentTime());
    h.fieldByName("STNDRT_KDV").setValue(data.i_ayar().fieldByName("F_STANDARTKDV").value());
    h.fieldByName("HESAP").setAsString(stateWords()(Tamamlandi));
    h.fieldByName("HESAP_PRM").setAsString(stateKey(h.fieldByName("HESAP").asString(), stateWords()));
    const QString defaultMode = defaultsText(data, "ALPHA3");
    h.fieldByName("KDV_DHL_HRC")
        .setAsString(defaultsOn(data, "LOGICAL9") && !defaultMode.isEmpty() ? defaultMode : QStringLiteral("Dahil"));
    for (const char* name :
         {"UR_KPB_GENELMALIYET", "UR_DVZ_GENELMALIYET", "UR_KPB_BIRIMMALIYET", "UR_DVZ_BIRIMMALIYET"})
        h.fieldByName(name).setAsFloat(0.0);
    h.fieldByName("C_HESAP").setAsBoolean(false);
    h.fieldByName("FASON_HESAP_DVZ").setAsBoolean(state.flag(core::prg_LOGICAL63));
    h.fieldByName("MUHASEBELENDI").setAsBoolean(false);
    if (defaultsOn(data, "LOGICAL3")) {
        h.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
        const QString symbol = defaultsText(data, "ALPHA5");
        if (!symbol.isEmpty()) {
            h.fieldByName("DVZ_SIMGE").setAsString(symbol);
            const core::ExchangeRates rates = ratesAt(data, symbol, h);
            const Rates equal =
                equaliseRates({rates.buying, rates.selling},
                              companyText(data, "FATURADA_DOVIZ_KURU") == QLatin1String("SATIS") ? RateChoice::Selling
                                                                                                 : RateChoice::Buying);
            h.fieldByName("DVZ_ALIS_KURU").setAsFloat(equal.buying);
            h.fieldByName("DVZ_SATIS_KURU").setAsFloat(equal.selling);
        }
        if (defaultsOn(data, "LOGICAL5"))
            h.fieldByName("C_HESAP").setAsBoolean(true);
        if (state.flag(core::prg_LOGICAL63))
            h.fieldByName("FASON_HESAP_DVZ").setAsBoolean(true);
    }
    try {
        h.post();
    } catch (const db::Abort&) {
        // A check of the header refused the post: the header stays open for the user to mend.
    }
}

void savedProductionIntoBuffers(core::TData& data)
{
    db::Table& saved = data.uretim();
    db::Table& savedRows = data.u_hrkt();
    db::Table& h = data.u_tmp();
    db::Table& rows = data.uh_tmp();
    const int count = savedRows.recordCount();
    EngineProgress progress(QStringLiteral("Uretim Düzenlenme Moduna Alınıyor."), count + 1);
    {
        FlagGuard mayInsert(u_tmp_ekle_izinli);
        h.insert();
    }
    copyFields(saved, h, {});
    try {
        h.post();
    } catch (const db::Abort&) {
    }
    const QSet<QString> ownKey{QStringLiteral("AUTO_URHTMPNO")};
    FlagGuard mayInsert(uh_tmp_ekle_izinli);
    for (savedRows.first(); !savedRows.eof(); savedRows.next()) {
        rows.insert();
        copyFields(savedRows, rows, ownKey);
        rows.post();
        progress.step();
    }
    if (count < 9)
        progress.hideAfter(600);
    rows.first();
}

// ---- saving ----------------------------------------------------------------------------------

struct MissingProduction { };

// The flags and data sources of a save run: the sources show the saved tables while the engine
// writes, and no grid follows the part-row writes.
class SaveRun {
public:
    explicit SaveRun(core::TData& data)
        : data_(data), busy_(uretim_tamponu_isleniyor), writing_(uretim_kaydediliyor), bulk_(uretim_toplu_silme),
          silentHeaders_(uretim_sormadan_sil), silentHeaderBuffer_(u_tmp_sormadan_sil),
          silentRowBuffer_(uh_tmp_sormadan_sil), walking_(uh_tmp_toplu_islem)
    {
        headerSource(data).setDataSet(&data.uretim());
        rowSource(data).setDataSet(&data.u_hrkt());
        rowSource(data).setEnabled(false);
    }
    ~SaveRun() { rowSource(data_).setEnabled(true); }
    SaveRun(const SaveRun&) = delete;
    SaveRun& operator=(const SaveRun&) = delete;

private:
    core::TData& data_;
    FlagGuard busy_, writing_, bulk_, silentHeaders_, silentHeaderBuffer_, silentRowBuffer_, walking_;
};

class SaveEngine {
public:
    explicit SaveEngine(core::TData& data) : data_(data) { }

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
        // The edited header is posted last, after all its part rows, outside the engine's flags:
        // its rules write the product, waste and labour movements with the complete production.
        if (data_.u_hrkt().isEditing())
            data_.u_hrkt().post();
        if (data_.uretim().isEditing())
            data_.uretim().post();
    }

private:
    db::Table& buffer() { return data_.u_tmp(); }

    void cancelPending()
    {
        if (data_.u_hrkt().isEditing())
            data_.u_hrkt().cancel();
        if (data_.uretim().isEditing())
            data_.uretim().cancel();
    }

    double bufferKey() { return buffer().fieldByName("AUTO_URNO").asFloat(); }

    bool locateSaved()
    {
        const double key = bufferKey();
        return key > 0 && data_.uretim().locate(QStringLiteral("AUTO_URNO"), {key});
    }

    void saveExisting()
    {
        if (!locateSaved())
            throw MissingProduction{};
        db::Table& saved = data_.uretim();
        const double urno = saved.fieldByName("AUTO_URNO").asFloat();
        // A changed product or subcontractor: the old one loses the production's movements (the
        // header's post writes them again for the new one).
        if (saved.fieldByName("UR_STOKAUTONO").value() != buffer().fieldByName("UR_STOKAUTONO").value())
            removeProductMovements(data_, urno, saved.fieldByName("UR_STOKAUTONO").asFloat());
        const double oldSubcontractor = saved.fieldByName("FASONCU_AUTO_NO").asFloat();
        if (oldSubcontractor > 0 && oldSubcontractor != buffer().fieldByName("FASONCU_AUTO_NO").asFloat())
            removeLabourMovements(data_, urno, oldSubcontractor);

        db::Table& rows = data_.uh_tmp();
        db::Table& savedRows = data_.u_hrkt();
        EngineProgress progress(QStringLiteral("Stok Hesaplarına Otomatik Kaydediliyor"),
                                rows.recordCount() + savedRows.recordCount() + 1);
        if (!locateSaved())
            throw MissingProduction{};
        headerUnchanged_ = sameValues(buffer(), saved,
                                      {QStringLiteral("AUTO_URTMPNO"), QStringLiteral("AUTO_URNO"),
                                       QStringLiteral("ALPHA2"), QStringLiteral("KPB_SIMGE")});
        {
            FlagGuard mayEdit(uretim_duzenle_izinli);
            saved.edit();
        }
        copyFields(buffer(), saved, {QStringLiteral("AUTO_URNO")});
        saved.fieldByName("ALPHA2").setAsString(core::loggedInUserName());

        // Saved part rows the buffer no longer has go with their stock movements.
        QSet<qint64> kept;
        {
            db::Query q(rows.database(), QStringLiteral("SELECT AUTO_UHNO FROM uh_tmp WHERE AUTO_UHNO > 0"));
            q.open();
            for (q.first(); !q.eof(); q.next())
                kept.insert(q.field(0).asInteger());
        }
        {
            FlagGuard mayDelete(u_hrkt_sil_izinli);
            savedRows.first();
            while (!savedRows.eof() && !savedRows.isEmpty()) {
                if (kept.contains(qint64(savedRows.fieldByName("AUTO_UHNO").asFloat()))) {
                    savedRows.next();
                } else {
                    savedRows.remove();
                    if (savedRows.isEmpty())
                        break;
                }
                progress.step();
            }
        }
        writeRows(progress, true);
    }

    void saveNew()
    {
        db::Table& rows = data_.uh_tmp();
        EngineProgress progress(QStringLiteral("Stok Hesaplarına Otomatik Kaydediliyor"), rows.recordCount() + 1);
        db::Table& saved = data_.uretim();
        {
            FlagGuard mayInsert(uretim_ekle_izinli);
            saved.insert();
        }
        copyFields(buffer(), saved, {QStringLiteral("AUTO_URNO")});
        saved.fieldByName("ALPHA1").setAsString(core::loggedInUserName());
        saved.post();
        writeRows(progress, false);
    }

    // Every buffer row into u_hrkt: a row with a saved twin rewrites it (a changed stock first
    // loses the old stock's movement), any other row is inserted under the header.
    void writeRows(EngineProgress& progress, bool existing)
    {
        db::Table& rows = data_.uh_tmp();
        db::Table& savedRows = data_.u_hrkt();
        const QSet<QString> bufferKeys{QStringLiteral("AUTO_URHTMPNO"), QStringLiteral("AUTO_UHNO"),
                                       QStringLiteral("URNO")};
        FlagGuard mayInsert(u_hrkt_ekle_izinli);
        FlagGuard mayEdit(u_hrkt_duzenle_izinli);
        for (rows.first(); !rows.eof(); rows.next()) {
            const double uhno = rows.fieldByName("AUTO_UHNO").asFloat();
            if (existing && uhno > 0 && savedRows.locate(QStringLiteral("AUTO_UHNO"), {uhno})) {
                // A row as it was under a header as it was would be written again with the same
                // values and the same movement: it is left alone.
                if (headerUnchanged_ && sameValues(rows, savedRows, bufferKeys)) {
                    progress.step(2);
                    continue;
                }
                if (savedRows.fieldByName("STOKNO").value() != rows.fieldByName("STOKNO").value())
                    removePartMovement(data_, uhno, savedRows.fieldByName("STOKNO").asFloat());
                progress.step(2);
                savedRows.edit();
            } else {
                savedRows.insert();
                progress.step();
            }
            copyFields(rows, savedRows, bufferKeys);
            savedRows.post();
        }
    }

    void deleteSaved()
    {
        if (!locateSaved())
            return; // a production never saved: nothing to delete
        FlagGuard mayDelete(uretim_sil_izinli);
        data_.uretim().remove();
    }

    void end()
    {
        {
            FlagGuard mayDelete(u_tmp_sil_izinli);
            emptyBuffer(data_.u_tmp());
        }
        {
            FlagGuard mayDelete(uh_tmp_sil_izinli);
            emptyBuffer(data_.uh_tmp());
        }
        refreshIfOpen(data_.uh_tmp2());
        refreshIfOpen(data_.u_hrkt3());
        auto& state = platform::appState();
        state.setValue(uretim_islem_modu, QString());
        state.setValue(uretim_kayit_islemi, QString());
        resetRecalculation();
    }

    core::TData& data_;
    bool headerUnchanged_ = false;
};

} // namespace

QString saveFailedText(const QString& reason)
{
    QString message = QStringLiteral("Üretim Kaydedilemedi! Üretimin Hiçbir Bilgisi Kaydedilmedi;\rÜretiminiz "
                                     "Düzenleme Durumunda Bırakıldı.");
    if (!reason.isEmpty())
        message += QStringLiteral("\r\r") + reason;
    return message;
}

QString missingProductionText()
{
    return QStringLiteral("Düzenlediğiniz Üretim Kayıtlarınızda Artık Bulunmuyor!\r(Başka Bir Yerden Silinmiş "
                          "Olabilir.)\r\rDeğişiklikleriniz Kaydedilmedi; Üretiminiz Düzenleme Durumunda Bırakıldı.");
}

bool productionInBuffers(core::TData& data)
{
    return headerSource(data).dataSet() == &data.u_tmp();
}

void uretim_tamponunu_hazirla(core::TData& data, bool kind)
{
    auto& state = platform::appState();
    {
        FlagGuard busy(uretim_tamponu_isleniyor);
        FlagGuard silentHeader(u_tmp_sormadan_sil);
        FlagGuard silentRows(uh_tmp_sormadan_sil);
        FlagGuard walking(uh_tmp_toplu_islem);
        resetRecalculation();
        db::Transaction transaction(data.u_tmp().database());
        {
            FlagGuard mayDelete(u_tmp_sil_izinli);
            emptyBuffer(data.u_tmp());
        }
        {
            FlagGuard mayDelete(uh_tmp_sil_izinli);
            emptyBuffer(data.uh_tmp());
        }
        if (state.value(uretim_islem_modu) == kDuzenle)
            savedProductionIntoBuffers(data);
        else
            newProductionHeader(data, kind);
        if (!data.u_tmp().isEditing()) {
            FlagGuard mayEdit(u_tmp_duzenle_izinli);
            data.u_tmp().edit();
        }
        transaction.commit();
        headerSource(data).setDataSet(&data.u_tmp());
        rowSource(data).setDataSet(&data.uh_tmp());
    }
    refreshIfOpen(data.uh_tmp2());
}

void uretim_tamponunu_kaydet(core::TData& data, bool)
{
    auto& state = platform::appState();
    const QString action = state.value(uretim_kayit_islemi);
    const QString mode = state.value(uretim_islem_modu);
    // A failed run leaves the buffers as the rollback restored them, shown again, in the mode they
    // were edited in.
    const auto keepEditing = [&] {
        headerSource(data).setDataSet(&data.u_tmp());
        rowSource(data).setDataSet(&data.uh_tmp());
        rowSource(data).setEnabled(true);
        state.setValue(uretim_islem_modu, mode);
        state.setValue(uretim_kayit_islemi, QString());
        resetRecalculation();
    };
    try {
        stock::OuterStockOperation operation(data);
        // The production is saved whole or not at all: the posts of its header, rows and
        // movements share this level and open no savepoints of their own.
        db::Transaction transaction(data.u_tmp().database(), db::Transaction::Kind::Joined);
        SaveEngine(data).run(action, mode);
        transaction.commit();
    } catch (const MissingProduction&) {
        keepEditing();
        ui::messages().warning(QStringLiteral("Uyarı"), missingProductionText());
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
}

// ---- pickers ---------------------------------------------------------------------------------

namespace {

void editHeaderBuffer(core::TData& data)
{
    db::Table& h = data.u_tmp();
    if (h.isEditing())
        return;
    FlagGuard mayEdit(u_tmp_duzenle_izinli);
    h.edit();
}

} // namespace

bool uretilecek_stogu_ata(core::TData& data, double stokno)
{
    Recalculation recalc(Requester::ProductPick);
    db::Table& card = data.stok();
    if (!(stokno > 0) || !card.locate(QStringLiteral("AUTO_STOKNO"), {stokno}))
        return false;
    editHeaderBuffer(data);
    db::Table& h = data.u_tmp();
    h.fieldByName("UR_STOKAUTONO").setAsFloat(stokno);
    h.fieldByName("UR_STOKCINSI").setAsString(card.fieldByName("CINSI").asString());
    h.fieldByName("UR_STOKBIRIMI").setAsString(card.fieldByName("BIRIMI").asString());
    h.fieldByName("BIRIM2").setAsString(card.fieldByName("BIRIM2").asString());
    h.fieldByName("UR_STOKMIKTARI").setAsFloat(1);
    for (const char* name : {"BIRIM2_MIKTARI", "UR_STOKFIRESI", "BIRIM2_MIKTAR_FIRE"})
        h.fieldByName(name).setAsFloat(0.0);
    recalc.finish([&data](Requester) { uretim_altini_hesapla(data); });
    return true;
}

bool fasoncuyu_uretime_ata(core::TData& data, double carino)
{
    Recalculation recalc(Requester::ProductPick);
    db::Table& account = data.cari();
    if (!(carino > 0) || !account.locate(QStringLiteral("AUTO_CARINO"), {carino}))
        return false;
    editHeaderBuffer(data);
    db::Table& h = data.u_tmp();
    writeSubcontractor(h, account, carino);
    const QString usual = account.fieldByName("COK_KULLANDIGI_DVZ_BIRIMI").asString();
    if (!usual.isEmpty() && accounts::isKnownCurrency(usual)) {
        h.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
        h.fieldByName("DVZ_SIMGE").setAsString(usual); // its rule takes the rates
    }
    recalc.finish([&data](Requester) { uretim_altini_hesapla(data); });
    return true;
}

bool stogu_uretime_ekle(core::TData& data, double stokno, std::optional<double> quantity,
                        std::optional<double> replaceRow)
{
    Recalculation recalc(Requester::PartPick);
    db::Table& card = data.stok();
    if (!(stokno > 0) || !card.locate(QStringLiteral("AUTO_STOKNO"), {stokno}))
        return false;
    db::Table& r = data.uh_tmp();
    if (replaceRow) {
        if (r.isEditing())
            r.post();
        if (!r.locate(QStringLiteral("AUTO_URHTMPNO"), {*replaceRow}))
            return false;
        FlagGuard mayEdit(uh_tmp_duzenle_izinli);
        r.edit();
    } else {
        if (r.isEditing())
            r.post();
        FlagGuard mayInsert(uh_tmp_ekle_izinli);
        r.insert();
    }
    const db::Table& h = data.u_tmp();
    const double vat = card.fieldByName("S_KDV").isNull() ? h.fieldByName("STNDRT_KDV").asFloat()
                                                          : card.fieldByName("S_KDV").asFloat();
    writeRowFields(data, [&] {
        r.fieldByName("STOKNO").setAsFloat(stokno);
        r.fieldByName("S_KODU").setAsString(card.fieldByName("STOKKODU").asString().left(20));
        r.fieldByName("CINSI").setAsString(card.fieldByName("CINSI").asString());
        r.fieldByName("STOK_GRUBU").setAsString(card.fieldByName("GRUBU").asString().left(30));
        r.fieldByName("MIKTAR").setAsFloat(quantity.value_or(1.0));
        r.fieldByName("BIRIM").setAsString(card.fieldByName("BIRIMI").asString().left(20));
        r.fieldByName("OZKOD1").setAsString(card.fieldByName("OZKOD1").asString().left(20));
        r.fieldByName("OZKOD2").setAsString(card.fieldByName("OZKOD2").asString().left(20));
        r.fieldByName("DOVIZFIYATLARINI_KULLAN").setAsBoolean(card.fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean());
        r.fieldByName("STOK_DOVIZ_PARASIMGE").setAsString(card.fieldByName("DOVIZ_PARASIMGE").asString().left(4));
        r.fieldByName("STOK_TURU").setAsString(card.fieldByName("TURU").asString().left(20));
        r.fieldByName("STOK_KPB_ALIS").setValue(card.fieldByName("KPB_ALIS").value());
        r.fieldByName("STOK_DVZ_ALIS").setValue(card.fieldByName("DOVIZ_ALIS").value());
        r.fieldByName("STOK_ALIS_BIRIMI").setAsString(card.fieldByName("BIRIMI").asString().left(20));
        r.fieldByName("ISK_YUZDE").setAsFloat(card.fieldByName("S_ISK").asFloat());
        r.fieldByName("KDV_YUZDE").setAsFloat(vat);
    });
    const bool cardIncludes = card.fieldByName("FIYATLARA_KDV_DHL_HRC").asBoolean();
    const bool productionIncludes = totalsIncludeVat(h.fieldByName("KDV_DHL_HRC").asString());
    const QString symbol = h.fieldByName("DVZ_SIMGE").asString();
    if (h.fieldByName("DVZ_FYTLNDRMS").asBoolean() && card.fieldByName("DOVIZFIYATLARINI_KULLAN").asBoolean()) {
        const QString cardCurrency = card.fieldByName("DOVIZ_PARASIMGE").asString();
        double q = 1.0;
        if (cardCurrency != symbol) {
            const core::ExchangeRates rates =
                core::rateOfTheMoment(h.database().handle(), cardCurrency, h.fieldByName("UR_TARIHI").asDate(),
                                      h.fieldByName("UR_SAATI").asTime());
            q = companyText(data, "FATURADA_DOVIZ_KURU") == QLatin1String("SATIS")
                ? currencyFactor(false, rates.selling, h.fieldByName("DVZ_SATIS_KURU").asFloat())
                : currencyFactor(false, rates.buying, h.fieldByName("DVZ_ALIS_KURU").asFloat());
        }
        writeRowFields(data, [&] {
            r.fieldByName("ISLEM").setAsBoolean(false);
            r.fieldByName("HESAP").setAsBoolean(true);
            if (cardCurrency != symbol)
                r.fieldByName("STOK_DOVIZ_PARASIMGE").setAsString(symbol.left(4));
            r.fieldByName("DVZ_SMG").setAsString(symbol.left(4));
        });
        setPartPrice(data, true,
                     vatAdjusted(q * card.fieldByName("DOVIZ_ALIS").asFloat(), cardIncludes, productionIncludes, vat));
    } else {
        writeRowFields(data, [&] {
            r.fieldByName("ISLEM").setAsBoolean(true);
            r.fieldByName("HESAP").setAsBoolean(false);
        });
        setPartPrice(data, false,
                     vatAdjusted(card.fieldByName("KPB_ALIS").asFloat(), cardIncludes, productionIncludes, vat));
    }
    recalc.finish([&data](Requester) { uretim_altini_hesapla(data); });
    return true;
}

void parcali_uretim_defaultlarini_yukle(core::TData& data)
{
    const QVariantMap kept = platform::appState().value(parcali_uretim_degerleri);
    db::Table& h = data.u_tmp();
    editHeaderBuffer(data);
    const auto value = [&](const char* name) { return kept.value(QLatin1String(name)); };
    db::Table& card = data.stok();
    const double stokno = value("UR_STOKAUTONO").toDouble();
    if (stokno > 0 && card.locate(QStringLiteral("AUTO_STOKNO"), {stokno})) {
        h.fieldByName("UR_STOKAUTONO").setAsFloat(stokno);
        h.fieldByName("UR_STOKCINSI").setAsString(card.fieldByName("CINSI").asString());
        h.fieldByName("UR_STOKBIRIMI").setAsString(card.fieldByName("BIRIMI").asString());
        h.fieldByName("BIRIM2").setAsString(card.fieldByName("BIRIM2").asString());
        h.fieldByName("UR_STOKMIKTARI").setAsFloat(1);
        for (const char* name : {"BIRIM2_MIKTARI", "UR_STOKFIRESI", "BIRIM2_MIKTAR_FIRE"})
            h.fieldByName(name).setAsFloat(0.0);
    }
    writeHeaderFields(data, [&] {
        for (const char* name : {"RENK", "RENKKODU", "PARTINO", "BEDENNO", "DEPONO"})
            h.fieldByName(name).setValue(value(name));
    });
    db::Table& account = data.cari();
    const double carino = value("FASONCU_AUTO_NO").toDouble();
    if (carino > 0 && account.locate(QStringLiteral("AUTO_CARINO"), {carino})) {
        writeSubcontractor(h, account, carino);
    }
    for (const char* name :
         {"FASON_URETIM", "MALIYETE_ISCILIK_DAHIL", "DVZ_FYTLNDRMS", "DVZ_SIMGE", "C_HESAP", "FASON_HESAP_DVZ"})
        h.fieldByName(name).setValue(value(name));
    if (value("DVZ_FYTLNDRMS").toBool() && value("DVZ_ISCILIK_FIYAT").toDouble() > 0)
        h.fieldByName("DVZ_ISCILIK_FIYAT").setAsFloat(value("DVZ_ISCILIK_FIYAT").toDouble());
    else
        h.fieldByName("KPB_ISCILIK_FIYAT").setAsFloat(value("KPB_ISCILIK_FIYAT").toDouble());
    writeHeaderFields(data, [&] {
        for (const char* name :
             {"UR_EMIR_TARIHI", "UR_EVRAKNO", "UR_GRUBU", "UR_KODU", "UR_OZKOD1", "UR_OZKOD2", "UR_ADI"})
            h.fieldByName(name).setValue(value(name));
    });
    if (isSet(uretim_formu_acik))
        ui::messages().information(QStringLiteral("Parçalı Üretim Yap"),
                                   QStringLiteral("Siparişe ait yeni bir üretim kaydı oluşturuldu.\r\rGerekli miktar "
                                                  "bilgilerini girerek, kaydediniz."));
}

} // namespace production
