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
    QDate date = fld(h, "UR_TARIHI").asDate();
    QTime time = fld(h, "UR_SAATI").asTime();
    if (fld(h, "UR_TARIHI").isNull() || fld(h, "UR_SAATI").isNull()) {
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
    fld(h, "UR_TURU").setAsBoolean(kind);
    fld(h, "UR_TARIHI").setAsDate(QDate::currentDate());
    fld(h, "UR_SAATI").setAsTime(QTime::currentTime());
    fld(h, "STNDRT_KDV").setValue(fld(data.i_ayar(), "F_STANDARTKDV").value());
    fld(h, "HESAP").setAsString(stateWords()(Tamamlandi));
    fld(h, "HESAP_PRM").setAsString(stateKey(text(h, "HESAP"), stateWords()));
    const QString defaultMode = defaultsText(data, "ALPHA3");
    fld(h, "KDV_DHL_HRC")
        .setAsString(defaultsOn(data, "LOGICAL9") && !defaultMode.isEmpty() ? defaultMode : QStringLiteral("Dahil"));
    for (const char* name :
         {"UR_KPB_GENELMALIYET", "UR_DVZ_GENELMALIYET", "UR_KPB_BIRIMMALIYET", "UR_DVZ_BIRIMMALIYET"})
        fld(h, name).setAsFloat(0.0);
    fld(h, "C_HESAP").setAsBoolean(false);
    fld(h, "FASON_HESAP_DVZ").setAsBoolean(state.flag(core::prg_LOGICAL63));
    fld(h, "MUHASEBELENDI").setAsBoolean(false);
    if (defaultsOn(data, "LOGICAL3")) {
        fld(h, "DVZ_FYTLNDRMS").setAsBoolean(true);
        const QString symbol = defaultsText(data, "ALPHA5");
        if (!symbol.isEmpty()) {
            fld(h, "DVZ_SIMGE").setAsString(symbol);
            const core::ExchangeRates rates = ratesAt(data, symbol, h);
            const Rates equal =
                equaliseRates({rates.buying, rates.selling},
                              companyText(data, "FATURADA_DOVIZ_KURU") == QLatin1String("SATIS") ? RateChoice::Selling
                                                                                                 : RateChoice::Buying);
            fld(h, "DVZ_ALIS_KURU").setAsFloat(equal.buying);
            fld(h, "DVZ_SATIS_KURU").setAsFloat(equal.selling);
        }
        if (defaultsOn(data, "LOGICAL5"))
            fld(h, "C_HESAP").setAsBoolean(true);
        if (state.flag(core::prg_LOGICAL63))
            fld(h, "FASON_HESAP_DVZ").setAsBoolean(true);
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

    double bufferKey() { return number(buffer(), "AUTO_URNO"); }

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
        const double urno = number(saved, "AUTO_URNO");
        // A changed product or subcontractor: the old one loses the production's movements (the
        // header's post writes them again for the new one).
        if (fld(saved, "UR_STOKAUTONO").value() != fld(buffer(), "UR_STOKAUTONO").value())
            removeProductMovements(data_, urno, number(saved, "UR_STOKAUTONO"));
        const double oldSubcontractor = number(saved, "FASONCU_AUTO_NO");
        if (oldSubcontractor > 0 && oldSubcontractor != number(buffer(), "FASONCU_AUTO_NO"))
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
        fld(saved, "ALPHA2").setAsString(core::loggedInUserName());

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
                if (kept.contains(qint64(number(savedRows, "AUTO_UHNO")))) {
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
        fld(saved, "ALPHA1").setAsString(core::loggedInUserName());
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
            const double uhno = number(rows, "AUTO_UHNO");
            if (existing && uhno > 0 && savedRows.locate(QStringLiteral("AUTO_UHNO"), {uhno})) {
                // A row as it was under a header as it was would be written again with the same
                // values and the same movement: it is left alone.
                if (headerUnchanged_ && sameValues(rows, savedRows, bufferKeys)) {
                    progress.step(2);
                    continue;
                }
                if (fld(savedRows, "STOKNO").value() != fld(rows, "STOKNO").value())
                    removePartMovement(data_, uhno, number(savedRows, "STOKNO"));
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
    fld(h, "UR_STOKAUTONO").setAsFloat(stokno);
    fld(h, "UR_STOKCINSI").setAsString(text(card, "CINSI"));
    fld(h, "UR_STOKBIRIMI").setAsString(text(card, "BIRIMI"));
    fld(h, "BIRIM2").setAsString(text(card, "BIRIM2"));
    fld(h, "UR_STOKMIKTARI").setAsFloat(1);
    for (const char* name : {"BIRIM2_MIKTARI", "UR_STOKFIRESI", "BIRIM2_MIKTAR_FIRE"})
        fld(h, name).setAsFloat(0.0);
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
    fld(h, "FASONCU_AUTO_NO").setAsFloat(carino);
    fld(h, "FASONCU_TIC_UNVAN")
        .setAsString(subcontractorName(text(account, "TICARIUNVANI"), text(account, "ADI"), text(account, "SOYADI")));
    fld(h, "FASONCU_CARI_GRUBU").setAsString(text(account, "GRUBU").left(20));
    const QString usual = text(account, "COK_KULLANDIGI_DVZ_BIRIMI");
    if (!usual.isEmpty() && accounts::isKnownCurrency(usual)) {
        fld(h, "DVZ_FYTLNDRMS").setAsBoolean(true);
        fld(h, "DVZ_SIMGE").setAsString(usual); // its rule takes the rates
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
    const double vat = fld(card, "S_KDV").isNull() ? number(h, "STNDRT_KDV") : number(card, "S_KDV");
    writeRowFields(data, [&] {
        fld(r, "STOKNO").setAsFloat(stokno);
        fld(r, "S_KODU").setAsString(text(card, "STOKKODU").left(20));
        fld(r, "CINSI").setAsString(text(card, "CINSI"));
        fld(r, "STOK_GRUBU").setAsString(text(card, "GRUBU").left(30));
        fld(r, "MIKTAR").setAsFloat(quantity.value_or(1.0));
        fld(r, "BIRIM").setAsString(text(card, "BIRIMI").left(20));
        fld(r, "OZKOD1").setAsString(text(card, "OZKOD1").left(20));
        fld(r, "OZKOD2").setAsString(text(card, "OZKOD2").left(20));
        fld(r, "DOVIZFIYATLARINI_KULLAN").setAsBoolean(flagOf(card, "DOVIZFIYATLARINI_KULLAN"));
        fld(r, "STOK_DOVIZ_PARASIMGE").setAsString(text(card, "DOVIZ_PARASIMGE").left(4));
        fld(r, "STOK_TURU").setAsString(text(card, "TURU").left(20));
        fld(r, "STOK_KPB_ALIS").setValue(fld(card, "KPB_ALIS").value());
        fld(r, "STOK_DVZ_ALIS").setValue(fld(card, "DOVIZ_ALIS").value());
        fld(r, "STOK_ALIS_BIRIMI").setAsString(text(card, "BIRIMI").left(20));
        fld(r, "ISK_YUZDE").setAsFloat(number(card, "S_ISK"));
        fld(r, "KDV_YUZDE").setAsFloat(vat);
    });
    const bool cardIncludes = flagOf(card, "FIYATLARA_KDV_DHL_HRC");
    const bool productionIncludes = totalsIncludeVat(text(h, "KDV_DHL_HRC"));
    const QString symbol = text(h, "DVZ_SIMGE");
    if (flagOf(h, "DVZ_FYTLNDRMS") && flagOf(card, "DOVIZFIYATLARINI_KULLAN")) {
        const QString cardCurrency = text(card, "DOVIZ_PARASIMGE");
        double q = 1.0;
        if (cardCurrency != symbol) {
            const core::ExchangeRates rates = core::rateOfTheMoment(
                h.database().handle(), cardCurrency, fld(h, "UR_TARIHI").asDate(), fld(h, "UR_SAATI").asTime());
            q = companyText(data, "FATURADA_DOVIZ_KURU") == QLatin1String("SATIS")
                ? currencyFactor(false, rates.selling, number(h, "DVZ_SATIS_KURU"))
                : currencyFactor(false, rates.buying, number(h, "DVZ_ALIS_KURU"));
        }
        writeRowFields(data, [&] {
            fld(r, "ISLEM").setAsBoolean(false);
            fld(r, "HESAP").setAsBoolean(true);
            if (cardCurrency != symbol)
                fld(r, "STOK_DOVIZ_PARASIMGE").setAsString(symbol.left(4));
            fld(r, "DVZ_SMG").setAsString(symbol.left(4));
        });
        setPartPrice(data, true, vatAdjusted(q * number(card, "DOVIZ_ALIS"), cardIncludes, productionIncludes, vat));
    } else {
        writeRowFields(data, [&] {
            fld(r, "ISLEM").setAsBoolean(true);
            fld(r, "HESAP").setAsBoolean(false);
        });
        setPartPrice(data, false, vatAdjusted(number(card, "KPB_ALIS"), cardIncludes, productionIncludes, vat));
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
        fld(h, "UR_STOKAUTONO").setAsFloat(stokno);
        fld(h, "UR_STOKCINSI").setAsString(text(card, "CINSI"));
        fld(h, "UR_STOKBIRIMI").setAsString(text(card, "BIRIMI"));
        fld(h, "BIRIM2").setAsString(text(card, "BIRIM2"));
        fld(h, "UR_STOKMIKTARI").setAsFloat(1);
        for (const char* name : {"BIRIM2_MIKTARI", "UR_STOKFIRESI", "BIRIM2_MIKTAR_FIRE"})
            fld(h, name).setAsFloat(0.0);
    }
    writeHeaderFields(data, [&] {
        for (const char* name : {"RENK", "RENKKODU", "PARTINO", "BEDENNO", "DEPONO"})
            fld(h, name).setValue(value(name));
    });
    db::Table& account = data.cari();
    const double carino = value("FASONCU_AUTO_NO").toDouble();
    if (carino > 0 && account.locate(QStringLiteral("AUTO_CARINO"), {carino})) {
        fld(h, "FASONCU_AUTO_NO").setAsFloat(carino);
        fld(h, "FASONCU_TIC_UNVAN")
            .setAsString(
                subcontractorName(text(account, "TICARIUNVANI"), text(account, "ADI"), text(account, "SOYADI")));
        fld(h, "FASONCU_CARI_GRUBU").setAsString(text(account, "GRUBU").left(20));
    }
    for (const char* name :
         {"FASON_URETIM", "MALIYETE_ISCILIK_DAHIL", "DVZ_FYTLNDRMS", "DVZ_SIMGE", "C_HESAP", "FASON_HESAP_DVZ"})
        fld(h, name).setValue(value(name));
    if (value("DVZ_FYTLNDRMS").toBool() && value("DVZ_ISCILIK_FIYAT").toDouble() > 0)
        fld(h, "DVZ_ISCILIK_FIYAT").setAsFloat(value("DVZ_ISCILIK_FIYAT").toDouble());
    else
        fld(h, "KPB_ISCILIK_FIYAT").setAsFloat(value("KPB_ISCILIK_FIYAT").toDouble());
    writeHeaderFields(data, [&] {
        for (const char* name :
             {"UR_EMIR_TARIHI", "UR_EVRAKNO", "UR_GRUBU", "UR_KODU", "UR_OZKOD1", "UR_OZKOD2", "UR_ADI"})
            fld(h, name).setValue(value(name));
    });
    if (isSet(uretim_formu_acik))
        ui::messages().information(QStringLiteral("Parçalı Üretim Yap"),
                                   QStringLiteral("Siparişe ait yeni bir üretim kaydı oluşturuldu.\r\rGerekli miktar "
                                                  "bilgilerini girerek, kaydediniz."));
}

} // namespace production
