// Rules of the saved production tables: uretim (completion before post, product, waste and labour
// movements after post, the cascade of a delete) and u_hrkt (header copies before post, the part's
// stock movement after post and at a delete).

#include <memory>
#include <vector>

#include "accounts/account_flags.h"
#include "core/data/data_modules.h"
#include "core/rights/rights_table.h"
#include "core/settings/option_globals.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "production/arithmetic.h"
#include "production/fields.h"
#include "production/posting.h"
#include "production/production_flags.h"
#include "stock/balancing.h"
#include "stock/stock_state.h"
#include "stock/variant.h"
#include "ui/messages.h"
#include "ui/progress.h"

namespace production {

namespace {

using platform::FlagGuard;

// Origins: "U" the product, its waste and the labour; "Ü" a consumed part.
const QString kProduct = QStringLiteral("U");
const QString kPart = QStringLiteral("Ü");
const QString kIslTur = QStringLiteral("Üretim");

bool carryOver()
{
    return isSet(devir_F_acik);
}

std::vector<qint64> keysOf(const db::Table& view, const QString& sql, const QVariantList& values)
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

std::optional<qint64> firstKey(const db::Table& view, const QString& sql, const QVariantList& values)
{
    const std::vector<qint64> keys = keysOf(view, sql, values);
    if (keys.empty())
        return std::nullopt;
    return keys.front();
}

bool locateCard(core::TData& data, double stokno)
{
    return stokno > 0 && data.stok().locate(QStringLiteral("AUTO_STOKNO"), {stokno});
}

bool locateAccount(core::TData& data, double carino)
{
    return carino > 0 && data.cari().locate(QStringLiteral("AUTO_CARINO"), {carino});
}

void removeStockMovement(core::TData& data, qint64 key)
{
    db::Table& m = data.s_hrkt();
    if (!m.locate(QStringLiteral("AUTO_STOKHAREKETNO"), {key}))
        return;
    FlagGuard mayDelete(stock::otomatik_sh_silme);
    FlagGuard silent(stock::silme_onayi_sorma);
    m.remove();
}

void removeAccountMovement(core::TData& data, qint64 key)
{
    db::Table& m = data.c_hrkt();
    if (!m.locate(QStringLiteral("AUTO_CHAREKETNO"), {key}))
        return;
    FlagGuard mayDelete(accounts::ch_silme_serbest);
    FlagGuard silent(accounts::ch_sormadan_sil);
    m.remove();
}

// The "U" movements of a production on the located card (product and waste).
std::vector<qint64> productMovementKeys(core::TData& data, double urno)
{
    return keysOf(
        data.s_hrkt(),
        QStringLiteral("SELECT AUTO_STOKHAREKETNO FROM s_hrkt WHERE FAT_HAREKETIYSE_AUTO_FHNO = ? AND +STOKNO = ? "
                       "AND ISLENDIGI_YER = ? ORDER BY AUTO_STOKHAREKETNO"),
        {urno, number(data.stok(), "AUTO_STOKNO"), kProduct});
}

std::vector<qint64> labourMovementKeys(core::TData& data, double urno)
{
    return keysOf(data.c_hrkt(),
                  QStringLiteral("SELECT AUTO_CHAREKETNO FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND +CARINO = ? "
                                 "AND ISLENDIGI_YER = ? ORDER BY AUTO_CHAREKETNO"),
                  {urno, number(data.cari(), "AUTO_CARINO"), kProduct});
}

std::optional<qint64> partMovementKey(core::TData& data, double uhno)
{
    return firstKey(
        data.s_hrkt(),
        QStringLiteral("SELECT AUTO_STOKHAREKETNO FROM s_hrkt WHERE FAT_HAREKETIYSE_AUTO_FHNO = ? AND +STOKNO = ? "
                       "AND ISLENDIGI_YER = ? ORDER BY AUTO_STOKHAREKETNO LIMIT 1"),
        {uhno, number(data.stok(), "AUTO_STOKNO"), kPart});
}

class PostingRules : public std::enable_shared_from_this<PostingRules> {
public:
    explicit PostingRules(core::TData& data) : data_(data) { }

    void install();

    // ---- header -------------------------------------------------------------------------------

    void beforePost(db::Table& h)
    {
        if (carryOver())
            return;
        if (!flagOf(h, "DVZ_FYTLNDRMS")) {
            fld(h, "C_HESAP").setAsBoolean(false);
            fld(h, "FASON_HESAP_DVZ").setAsBoolean(false);
            if (!text(h, "DVZ_SIMGE").isEmpty())
                fld(h, "DVZ_SIMGE").clear();
            for (const char* name : {"UR_DVZ_GENELMALIYET", "DVZ_ALIS_KURU", "DVZ_SATIS_KURU"})
                if (number(h, name) != 0.0)
                    fld(h, name).setAsFloat(0.0);
        }
        if (!(number(h, "FASONCU_AUTO_NO") > 0))
            fld(h, "FASONCU_AUTO_NO").setAsFloat(-1);
        fld(h, "HESAP_PRM").setAsString(stateKey(text(h, "HESAP"), stateWords()));
    }

    void afterPost(db::Table& h)
    {
        if (carryOver())
            return;
        const Postings postings = postingsFor(text(h, "HESAP"), stateWords());
        const double urno = number(h, "AUTO_URNO");
        if (locateCard(data_, number(h, "UR_STOKAUTONO"))) {
            // The card's purchase price follows only a production that posts its movements, and
            // never when the program options keep the card's price.
            if (postings.stock && !platform::appState().flag(core::prg_LOGICAL62))
                writeCardPrice(h);
            if (!postings.stock) {
                removeProductMovementsOnCard(urno);
            } else {
                writeWaste(h);
                writeProduct(h);
            }
        }
        const double carino = number(h, "FASONCU_AUTO_NO");
        if (locateAccount(data_, carino)) {
            if (postings.labour)
                writeLabour(h);
            else
                for (qint64 key : labourMovementKeys(data_, urno))
                    removeAccountMovement(data_, key);
        }
    }

    void writeCardPrice(const db::Table& h)
    {
        db::Table& card = data_.stok();
        const bool includes = flagOf(card, "FIYATLARA_KDV_DHL_HRC");
        const double vat = number(card, "A_KDV");
        FlagGuard mayEdit(stock::stok_programdan_duzenleniyor);
        card.edit();
        if (flagOf(h, "DVZ_FYTLNDRMS") && text(h, "DVZ_SIMGE") == text(card, "DOVIZ_PARASIMGE") && flagOf(h, "C_HESAP"))
            fld(card, "DOVIZ_ALIS").setAsFloat(cardPurchasePrice(number(h, "UR_DVZ_BIRIMMALIYET"), includes, vat));
        else
            fld(card, "KPB_ALIS").setAsFloat(cardPurchasePrice(number(h, "UR_KPB_BIRIMMALIYET"), includes, vat));
        card.post();
    }

    void removeProductMovementsOnCard(double urno)
    {
        for (qint64 key : productMovementKeys(data_, urno))
            removeStockMovement(data_, key);
    }

    std::optional<qint64> productMovementKey(const db::Table& h, bool waste)
    {
        return firstKey(data_.s_hrkt(),
                        QStringLiteral("SELECT AUTO_STOKHAREKETNO FROM s_hrkt WHERE FAT_HAREKETIYSE_AUTO_FHNO = ? "
                                       "AND +STOKNO = ? AND ISLENDIGI_YER = ? AND COALESCE(TUTAR_TUR, 0) = ? "
                                       "AND COALESCE(LOGICAL5, 0) = ? ORDER BY AUTO_STOKHAREKETNO LIMIT 1"),
                        {number(h, "AUTO_URNO"), number(data_.stok(), "AUTO_STOKNO"), kProduct,
                         flagOf(h, "UR_TURU") ? 0 : 1, waste ? 1 : 0});
    }

    // Opens the movement found by `key` for editing, or a new one on the located card.
    db::Table& openMovement(std::optional<qint64> key)
    {
        db::Table& m = data_.s_hrkt();
        if (key && m.locate(QStringLiteral("AUTO_STOKHAREKETNO"), {*key}))
            m.edit();
        else
            m.insert();
        return m;
    }

    // What the product and waste movements share, in the order they are written.
    void writeHeaderPart(db::Table& m, const db::Table& h)
    {
        fld(m, "FAT_HAREKETIYSE_AUTO_FHNO").setAsFloat(number(h, "AUTO_URNO"));
        fld(m, "ISLENDIGI_YER").setAsString(kProduct);
        fld(m, "DVZ_SIMGESI").setAsString(text(h, "DVZ_SIMGE"));
        fld(m, "DVZ_ALIS").setAsFloat(number(h, "DVZ_ALIS_KURU"));
        fld(m, "DVZ_SATIS").setAsFloat(number(h, "DVZ_SATIS_KURU"));
        fld(m, "DOVIZLI_ISLEM").setAsBoolean(flagOf(h, "DVZ_FYTLNDRMS"));
        fld(m, "ISLEM").setAsBoolean(!flagOf(h, "C_HESAP"));
        fld(m, "HESAP").setAsBoolean(flagOf(h, "C_HESAP"));
        fld(m, "TUTAR_TUR").setAsBoolean(!flagOf(h, "UR_TURU"));
    }

    void writeDates(db::Table& m, const db::Table& h)
    {
        if (fld(h, "UR_BITIS_TARIHI").isNull())
            fld(m, "VADE_TRH").clear();
        else
            fld(m, "VADE_TRH").setValue(fld(h, "UR_BITIS_TARIHI").value());
    }

    void writeUnitCost(db::Table& m, const db::Table& h)
    {
        if (flagOf(m, "HESAP")) {
            fld(m, "DVZ_FIYATI").setAsFloat(number(h, "UR_DVZ_BIRIMMALIYET"));
        } else {
            fld(m, "DVZ_FIYATI").setAsFloat(0.0);
            fld(m, "KPB_FIYATI").setAsFloat(number(h, "UR_KPB_BIRIMMALIYET"));
        }
    }

    void writeWaste(const db::Table& h)
    {
        stock::OuterStockOperation operation(data_);
        const auto key = productMovementKey(h, true);
        if (!(number(h, "UR_STOKFIRESI") > 0) && !(number(h, "BIRIM2_MIKTAR_FIRE") > 0)) {
            if (key)
                removeStockMovement(data_, *key);
            return;
        }
        FlagGuard mayAdd(stock::otomatik_sh_ekleme);
        FlagGuard mayEdit(stock::sh_programdan_duzenleniyor);
        FlagGuard quietCounterValue(stock::karsilik_hesabini_durdur);
        FlagGuard quietRates(stock::kur_aramasini_durdur);
        db::Table& m = openMovement(key);
        writeHeaderPart(m, h);
        fld(m, "MIKTAR").setAsFloat(number(h, "UR_STOKFIRESI"));
        fld(m, "ISL_TRH").setValue(fld(h, "UR_TARIHI").value());
        fld(m, "ISL_SAAT").setValue(fld(h, "UR_SAATI").value());
        fld(m, "ISL_TUR").setAsString(kIslTur);
        fld(m, "EVRAKNO").setAsString(text(h, "UR_EVRAKNO"));
        fld(m, "OZELKODU").setAsString(QStringLiteral("Fire"));
        fld(m, "ACIKLAMA").setAsString(text(h, "ALPHA8"));
        fld(m, "LOGICAL5").setAsBoolean(true);
        fld(m, "BIRIM2_MIKTARI").setValue(fld(h, "BIRIM2_MIKTAR_FIRE").value());
        stock::Variant v = stock::variantOf(h);
        v.depono = text(h, "DEPONO_FIRE");
        stock::writeVariant(m, v);
        writeDates(m, h);
        if (flagOf(h, "LOGICAL10")) {
            writeUnitCost(m, h);
        } else {
            fld(m, "DVZ_FIYATI").setAsFloat(0.0);
            if (!flagOf(m, "HESAP"))
                fld(m, "KPB_FIYATI").setAsFloat(0.0);
        }
        m.post();
    }

    void writeProduct(const db::Table& h)
    {
        stock::OuterStockOperation operation(data_);
        FlagGuard mayAdd(stock::otomatik_sh_ekleme);
        FlagGuard mayEdit(stock::sh_programdan_duzenleniyor);
        FlagGuard quietCounterValue(stock::karsilik_hesabini_durdur);
        FlagGuard quietRates(stock::kur_aramasini_durdur);
        db::Table& m = openMovement(productMovementKey(h, false));
        writeHeaderPart(m, h);
        fld(m, "MIKTAR").setAsFloat(number(h, "UR_STOKMIKTARI") - number(h, "UR_STOKFIRESI"));
        fld(m, "ISL_TRH").setValue(fld(h, "UR_TARIHI").value());
        fld(m, "ISL_SAAT").setValue(fld(h, "UR_SAATI").value());
        fld(m, "ISL_TUR").setAsString(kIslTur);
        fld(m, "EVRAKNO").setAsString(text(h, "UR_EVRAKNO"));
        fld(m, "OZELKODU").setAsString(text(h, "UR_OZKOD1"));
        fld(m, "ACIKLAMA").setAsString(text(h, "ALPHA8"));
        fld(m, "LOGICAL5").setAsBoolean(false);
        fld(m, "BIRIM2_MIKTARI").setAsFloat(number(h, "BIRIM2_MIKTARI") - number(h, "BIRIM2_MIKTAR_FIRE"));
        stock::writeVariant(m, stock::variantOf(h));
        writeDates(m, h);
        writeUnitCost(m, h);
        m.post();
    }

    void writeLabour(const db::Table& h)
    {
        const double urno = number(h, "AUTO_URNO");
        const bool direction = !flagOf(h, "UR_TURU");
        const auto key = firstKey(
            data_.c_hrkt(),
            QStringLiteral("SELECT AUTO_CHAREKETNO FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND +CARINO = ? "
                           "AND ISLENDIGI_YER = ? AND COALESCE(TUTAR_TUR, 0) = ? ORDER BY AUTO_CHAREKETNO LIMIT 1"),
            {urno, number(data_.cari(), "AUTO_CARINO"), kProduct, direction ? 1 : 0});
        db::Table& m = data_.c_hrkt();
        FlagGuard mayAdd(accounts::ch_ekleme_serbest);
        FlagGuard mayEdit(accounts::ch_duzenleme_serbest);
        FlagGuard quietCounterValue(accounts::karsilik_hesabini_durdur);
        FlagGuard quietRates(accounts::kur_aramasini_durdur);
        if (key && m.locate(QStringLiteral("AUTO_CHAREKETNO"), {*key}))
            m.edit();
        else
            m.insert();
        const bool foreign = flagOf(h, "FASON_HESAP_DVZ");
        fld(m, "FATURAYSA_AUTO_FATNO").setAsFloat(urno);
        fld(m, "ISLENDIGI_YER").setAsString(kProduct);
        fld(m, "DOVIZ_SIMGE").setAsString(text(h, "DVZ_SIMGE"));
        fld(m, "DVZ_ALIS").setAsFloat(number(h, "DVZ_ALIS_KURU"));
        fld(m, "DVZ_SATIS").setAsFloat(number(h, "DVZ_SATIS_KURU"));
        fld(m, "DOVIZLI_ISLEM").setAsBoolean(flagOf(h, "DVZ_FYTLNDRMS"));
        fld(m, "ISLEM").setAsBoolean(!foreign);
        fld(m, "HESAP").setAsBoolean(foreign);
        fld(m, "TUTAR_TUR").setAsBoolean(direction);
        fld(m, "ISL_TRH").setValue(fld(h, "UR_TARIHI").value());
        fld(m, "ISL_SAAT").setValue(fld(h, "UR_SAATI").value());
        fld(m, "ISL_TUR").setAsString(QStringLiteral("Taahhüt"));
        fld(m, "EVRAKNO").setAsString(text(h, "UR_EVRAKNO"));
        fld(m, "OZELKODU").setAsString(text(h, "UR_OZKOD1"));
        if (foreign) {
            fld(m, "DOVIZ_TUTAR").setAsFloat(number(h, "DVZ_ISCILIK_TUTAR"));
        } else {
            fld(m, "DOVIZ_TUTAR").setAsFloat(0.0);
            fld(m, "KPB_TUTAR").setAsFloat(number(h, "KPB_ISCILIK_TUTAR"));
        }
        m.post();
    }

    void beforeDelete(db::Table& h)
    {
        if (carryOver())
            return;
        if (!isSet(uretim_sil_izinli))
            core::requireRight(QStringLiteral("U_S"));
        if (!isSet(uretim_sormadan_sil)
            && ui::messages().question(QStringLiteral("Onayla"),
                                       QStringLiteral("Üretimi Silmek İstediğinizden Emin Misiniz?"),
                                       ui::Buttons::YesNoCancel)
                != ui::Answer::Yes)
            db::abort();
        const double urno = number(h, "AUTO_URNO");
        removeLabourMovements(data_, urno, number(h, "FASONCU_AUTO_NO"));
        removeProductMovements(data_, urno, number(h, "UR_STOKAUTONO"));

        db::Table& rows = data_.u_hrkt();
        const int buffered = data_.uh_tmp().isActive() ? data_.uh_tmp().recordCount() : 0;
        ui::ProgressRun progress(QStringLiteral("Üretim Kaydı Siliniyor.."), buffered + rows.recordCount() + 1, 1);
        {
            FlagGuard bulk(uretim_toplu_silme);
            FlagGuard mayDelete(u_hrkt_sil_izinli);
            while (!rows.isEmpty()) {
                rows.first();
                rows.remove();
                progress.step();
            }
        }
        refreshAllRows();
    }

    void refreshAllRows()
    {
        db::Table& all = data_.u_hrkt3();
        if (all.isActive() && !all.isEditing())
            all.refresh();
    }

    // ---- part rows ----------------------------------------------------------------------------

    void rowBeforePost(db::Table& row)
    {
        const db::Table& h = data_.uretim();
        if (!flagOf(h, "DVZ_FYTLNDRMS")) {
            fld(row, "ISLEM").setAsBoolean(true);
            fld(row, "HESAP").setAsBoolean(false);
            fld(row, "DVZ_SMG").clear();
            if (number(row, "DVZ_FIYATI") > 0)
                fld(row, "DVZ_FIYATI").setAsFloat(0.0);
        }
        fld(row, "CARINO").setValue(fld(h, "UR_STOKAUTONO").value());
        fld(row, "CARI_ADI").setAsString(text(h, "UR_STOKCINSI").left(25));
        fld(row, "CARI_GRUBU").setAsString(text(h, "UR_GRUBU").left(20));
        fld(row, "HESAP_PRM").setAsString(text(h, "HESAP_PRM"));
        fld(row, "UR_TAR").setValue(fld(h, "UR_TARIHI").value());
        fld(row, "UR_SAAT").setValue(fld(h, "UR_SAATI").value());
        fld(row, "DVZ_SMG").setAsString(text(h, "DVZ_SIMGE").left(4));
        fld(row, "UR_TURU").setValue(fld(h, "UR_TURU").value());
        fld(row, "EVRAK_NO").setAsString(text(h, "UR_EVRAKNO").left(20));
        fld(row, "MUHASEBELENDI").setValue(fld(h, "MUHASEBELENDI").value());
        fld(row, "ISLEM").setAsBoolean(!flagOf(row, "HESAP"));
        fld(row, "KDV_DHL_HRC").setAsBoolean(rowsIncludeVat(text(h, "KDV_DHL_HRC")));
        fld(row, "BITIS_TAR").setValue(fld(h, "UR_BITIS_TARIHI").value());
        fld(row, "EMIR_TAR").setValue(fld(h, "UR_EMIR_TARIHI").value());
        if (flagOf(row, "HESAP")) {
            fld(row, "HRKT_STR_TOP").setAsFloat(number(row, "DVZ_STR_TOP"));
            fld(row, "HRKT_PARASIMGE").setAsString(text(row, "DVZ_SMG"));
        } else {
            fld(row, "HRKT_STR_TOP").setAsFloat(number(row, "KPB_STR_TOP"));
            fld(row, "HRKT_PARASIMGE").setAsString(companyText(data_, "KPBSIMGE").left(4));
        }
        fld(row, "LOGICAL5").setAsBoolean(text(h, "HESAP") == stateWords()(Siparis));
    }

    void rowAfterPost(db::Table& row)
    {
        if (!isSet(uretim_toplu_silme) && !isSet(uretim_kaydediliyor))
            refreshAllRows();
        if (!locateCard(data_, number(row, "STOKNO")))
            return;
        const db::Table& h = data_.uretim();
        const double uhno = number(row, "AUTO_UHNO");
        if (!postingsFor(text(h, "HESAP"), stateWords()).stock) {
            if (const auto key = partMovementKey(data_, uhno))
                removeStockMovement(data_, *key);
            return;
        }
        stock::OuterStockOperation operation(data_);
        FlagGuard mayAdd(stock::otomatik_sh_ekleme);
        FlagGuard mayEdit(stock::sh_programdan_duzenleniyor);
        FlagGuard quietCounterValue(stock::karsilik_hesabini_durdur);
        FlagGuard quietRates(stock::kur_aramasini_durdur);
        db::Table& m = openMovement(partMovementKey(data_, uhno));
        fld(m, "FAT_HAREKETIYSE_AUTO_FHNO").setAsFloat(uhno);
        fld(m, "ISLENDIGI_YER").setAsString(kPart);
        fld(m, "DVZ_SIMGESI").setAsString(text(h, "DVZ_SIMGE"));
        fld(m, "DVZ_ALIS").setAsFloat(number(h, "DVZ_ALIS_KURU"));
        fld(m, "DVZ_SATIS").setAsFloat(number(h, "DVZ_SATIS_KURU"));
        fld(m, "DOVIZLI_ISLEM").setAsBoolean(flagOf(h, "DVZ_FYTLNDRMS"));
        fld(m, "TUTAR_TUR").setAsBoolean(flagOf(h, "UR_TURU"));
        fld(m, "ISL_TRH").setValue(fld(h, "UR_TARIHI").value());
        fld(m, "ISL_SAAT").setValue(fld(h, "UR_SAATI").value());
        writeDates(m, h);
        fld(m, "ISL_TUR").setAsString(kIslTur);
        fld(m, "EVRAKNO").setAsString(text(h, "UR_EVRAKNO"));
        fld(m, "CARI_NO").setValue(fld(h, "UR_STOKAUTONO").value());
        fld(m, "CARI_ADI_SOYADI").setAsString(text(h, "UR_STOKCINSI"));
        fld(m, "ISLEM").setValue(fld(row, "ISLEM").value());
        fld(m, "HESAP").setValue(fld(row, "HESAP").value());
        const bool gross = platform::appState().flag(core::prg_LOGICAL69) && number(row, "MIKTAR_BRUT") > 0;
        fld(m, "MIKTAR").setAsFloat(gross ? number(row, "MIKTAR_BRUT") : number(row, "MIKTAR"));
        fld(m, "OZELKODU").setAsString(text(row, "OZKOD1"));
        fld(m, "ACIKLAMA").setAsString(text(row, "ACIKLAMA"));
        fld(m, "BIRIM2_MIKTARI").setValue(fld(row, "BIRIM2_MIKTARI").value());
        stock::writeVariant(m, stock::variantOf(row));
        const bool excludes = !rowsIncludeVat(text(h, "KDV_DHL_HRC"));
        const double vat = number(row, "KDV_YUZDE");
        const double quantity = number(row, "MIKTAR");
        if (flagOf(row, "HESAP")) {
            fld(m, "DVZ_FIYATI").setAsFloat(partMovementPrice(number(row, "DVZ_STR_TOP"), quantity, vat, excludes));
        } else {
            fld(m, "DVZ_FIYATI").setAsFloat(0.0);
            fld(m, "KPB_FIYATI").setAsFloat(partMovementPrice(number(row, "KPB_STR_TOP"), quantity, vat, excludes));
        }
        m.post();
    }

    core::TData& data_;
};

void PostingRules::install()
{
    auto self = shared_from_this();
    db::Table& header = data_.uretim();
    header.beforePost = [self](db::Table& t) { self->beforePost(t); };
    header.afterPost = [self](db::Table& t) { self->afterPost(t); };
    header.beforeDelete = [self](db::Table& t) { self->beforeDelete(t); };
    db::Table& rows = data_.u_hrkt();
    rows.beforePost = [self](db::Table& t) { self->rowBeforePost(t); };
    rows.afterPost = [self](db::Table& t) { self->rowAfterPost(t); };
    rows.afterDelete = [self](db::Table&) {
        if (!isSet(uretim_toplu_silme) && !isSet(uretim_kaydediliyor))
            self->refreshAllRows();
    };
}

} // namespace

void installPostingRules(core::TData& data)
{
    std::make_shared<PostingRules>(data)->install();
}

void removeProductMovements(core::TData& data, double urno, double stokno)
{
    if (!locateCard(data, stokno))
        return;
    for (qint64 key : productMovementKeys(data, urno))
        removeStockMovement(data, key);
}

void removeLabourMovements(core::TData& data, double urno, double carino)
{
    if (!locateAccount(data, carino))
        return;
    for (qint64 key : labourMovementKeys(data, urno))
        removeAccountMovement(data, key);
}

void removePartMovement(core::TData& data, double uhno, double stokno)
{
    if (!locateCard(data, stokno))
        return;
    if (const auto key = partMovementKey(data, uhno))
        removeStockMovement(data, *key);
}

} // namespace production
