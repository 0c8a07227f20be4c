// The posting of the saved production tables: a written uretim row's product, waste and labour
// movements and card price, a written u_hrkt row's part movement (the save engine calls them);
// and the tables' rules: uretim's completion before a post and the cascade of a delete, u_hrkt's
// header copies before a post.

#include <memory>
#include <vector>

#include "accounts/account_flags.h"
#include "accounts/document_movement.h"
#include "accounts/rule_context.h"
#include "core/data/data_modules.h"
#include "core/rights/rights_table.h"
#include "db/write_permit.h"
#include "documents/delete_rule.h"
#include "documents/document_kind.h"
#include "core/settings/program_options.h"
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
#include "production/field_names.h"

namespace production {

namespace {

using platform::FlagGuard;

// Origins: "U" the product, its waste and the labour; "Ü" a consumed part.
const QString kProduct = QStringLiteral("U");
// The origin keeps two numberings apart in one column: FAT_HAREKETIYSE_AUTO_FHNO holds AUTO_URNO
// for a "U" movement and AUTO_UHNO for an "Ü" one. Production 7 and part row 7 both store 7 there,
// so a search without ISLENDIGI_YER could pick up the other's movement.
const QString kPart = QStringLiteral("Ü");
const QString kIslTur = QStringLiteral("Üretim");

// While this holds, the header's rules step aside: beforePost completes nothing, and beforeDelete
// neither asks nor cascades. The part rows' rule does not consult it.
bool carryOver()
{
    return accounts::ruleContext().carryOver;
}

// Binds the values to the question marks in list order and reads the whole result into a vector
// before returning. Callers can therefore delete the movements they found without a query still
// walking over them. No match gives an empty vector.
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

// The callers' SQL sorts by key and ends in LIMIT 1, so this is the lowest matching key; nullopt
// means that no movement exists yet.
std::optional<qint64> firstKey(const db::Table& view, const QString& sql, const QVariantList& values)
{
    const std::vector<qint64> keys = keysOf(view, sql, values);
    if (keys.empty())
        return std::nullopt;
    return keys.front();
}

// Moves the shared card table onto the product. The movement searches below read AUTO_STOKNO from
// that position rather than taking it as a parameter, so this must have returned true before they
// run. Zero and negative numbers fail without moving the table.
bool locateCard(core::TData& data, double stokno)
{
    return stokno > 0 && data.stok().locate(QStringLiteral("AUTO_STOKNO"), {stokno});
}

// The counterpart of locateCard for the labour movements. The -1 that beforePost stores for a
// production without a subcontractor fails here, so such a production gets no labour posting.
bool locateAccount(core::TData& data, double carino)
{
    return carino > 0 && data.cari().locate(QStringLiteral("AUTO_CARINO"), {carino});
}

// Deletes through the movement table, with its own rules, instead of by SQL. A key that can't be
// located is passed over, and the permit to delete lasts just for this call.
void removeStockMovement(core::TData& data, qint64 key)
{
    db::Table& m = data.s_hrkt();
    if (!m.locate(QStringLiteral("AUTO_STOKHAREKETNO"), {key}))
        return;
    db::WritePermit mayDelete(m, db::Write::Delete);
    m.remove(db::DeleteQuestion::None);
}

void removeAccountMovement(core::TData& data, qint64 key)
{
    db::Table& m = data.c_hrkt();
    if (!m.locate(QStringLiteral("AUTO_CHAREKETNO"), {key}))
        return;
    db::WritePermit mayDelete(m, db::Write::Delete);
    m.remove(db::DeleteQuestion::None);
}

// The "U" movements of a production on the located card (product and waste).
std::vector<qint64> productMovementKeys(core::TData& data, double urno)
{
    return keysOf(
        data.s_hrkt(),
        QStringLiteral("SELECT AUTO_STOKHAREKETNO FROM s_hrkt WHERE FAT_HAREKETIYSE_AUTO_FHNO = ? AND +STOKNO = ? "
                       "AND ISLENDIGI_YER = ? ORDER BY AUTO_STOKHAREKETNO"),
        {urno, data.stok().fieldByName("AUTO_STOKNO").asFloat(), kProduct});
}

// Works on the account that data.cari() stands on, so locateAccount comes first. The result can
// hold several keys, and the callers remove each of them.
std::vector<qint64> labourMovementKeys(core::TData& data, double urno)
{
    return keysOf(data.c_hrkt(),
                  QStringLiteral("SELECT AUTO_CHAREKETNO FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND +CARINO = ? "
                                 "AND ISLENDIGI_YER = ? ORDER BY AUTO_CHAREKETNO"),
                  {urno, data.cari().fieldByName("AUTO_CARINO").asFloat(), kProduct});
}

// Looks on the card that data.stok() stands on. If the part row has moved to another stock, its
// former movement isn't found here; removePartMovement has to be called with the old stock number
// for that.
std::optional<qint64> partMovementKey(core::TData& data, double uhno)
{
    return firstKey(
        data.s_hrkt(),
        QStringLiteral("SELECT AUTO_STOKHAREKETNO FROM s_hrkt WHERE FAT_HAREKETIYSE_AUTO_FHNO = ? AND +STOKNO = ? "
                       "AND ISLENDIGI_YER = ? ORDER BY AUTO_STOKHAREKETNO LIMIT 1"),
        {uhno, data.stok().fieldByName("AUTO_STOKNO").asFloat(), kPart});
}

// Holds no state beyond the data reference. The table handlers need a shared instance that lives
// on, while the two posting functions make a short-lived one for each call.
class PostingRules : public std::enable_shared_from_this<PostingRules> {
public:
    explicit PostingRules(core::TData& data) : data_(data) { }

    void install();

    // ---- header -------------------------------------------------------------------------------

    void beforePost(db::Table& h)
    {
        if (carryOver())
            return;
        // Without currency pricing, no currency remainder may stay in the header, because the
        // movements copy these flags, the symbol and the rates. The symbol and the figures are
        // written just where they hold something, so an already clean field is not touched.
        if (!h.fieldByName("DVZ_FYTLNDRMS").asBoolean()) {
            h.fieldByName("C_HESAP").setAsBoolean(false);
            h.fieldByName("FASON_HESAP_DVZ").setAsBoolean(false);
            if (!h.fieldByName("DVZ_SIMGE").asString().isEmpty())
                h.fieldByName("DVZ_SIMGE").clear();
            for (const char* name : {"UR_DVZ_GENELMALIYET", "DVZ_ALIS_KURU", "DVZ_SATIS_KURU"})
                if (h.fieldByName(name).asFloat() != 0.0)
                    h.fieldByName(name).setAsFloat(0.0);
        }
        // Brings every "no subcontractor" number to one value: 0 or -5 becomes -1, while 12 stays
        // 12.
        if (!(h.fieldByName("FASONCU_AUTO_NO").asFloat() > 0))
            h.fieldByName("FASONCU_AUTO_NO").setAsFloat(-1);
        // Derived anew from the state word at each post, so the two can't drift apart.
        // rowBeforePost copies the result into the part rows, which is why the header has to be
        // completed before its rows are posted.
        h.fieldByName("HESAP_PRM").setAsString(stateKey(h.fieldByName("HESAP").asString(), stateWords()));
    }

    // Brings the movements in line with the header's present state: they are written when the
    // state posts and removed when it doesn't, so a production switched to a non-posting state
    // loses its earlier ones. Product and labour are handled apart; a missing card doesn't stop
    // the labour posting, nor a missing account the product's.
    void postHeader(const documents::PostingContext& production)
    {
        const db::Table& h = production.header;
        const Postings postings = postingsFor(h.fieldByName("HESAP").asString(), stateWords());
        const double urno = h.fieldByName("AUTO_URNO").asFloat();
        if (locateCard(data_, h.fieldByName("UR_STOKAUTONO").asFloat())) {
            // The card's purchase price follows only a production that posts its movements, and
            // never when the program options keep the card's price.
            if (postings.stock && !core::programSwitches().productionKeepsCardPrice)
                writeCardPrice(h);
            if (!postings.stock) {
                // Both the product and the waste movement go, since the search behind this call
                // doesn't tell them apart.
                removeProductMovementsOnCard(urno);
            } else {
                writeWaste(h);
                writeProduct(h);
            }
        }
        const double carino = h.fieldByName("FASONCU_AUTO_NO").asFloat();
        // With no account to locate, nothing is removed either. Movements on a former
        // subcontractor's account are the task of removeLabourMovements, which takes the old
        // number.
        if (locateAccount(data_, carino)) {
            if (postings.labour)
                writeLabour(h);
            else
                for (qint64 key : labourMovementKeys(data_, urno))
                    removeAccountMovement(data_, key);
        }
    }

    // Expects the card to be located already and changes one of its two purchase prices, leaving
    // the other as it was.
    void writeCardPrice(const db::Table& h)
    {
        db::Table& card = data_.stok();
        const bool includes = card.fieldByName("FIYATLARA_KDV_DHL_HRC").asBoolean();
        const double vat = card.fieldByName("A_KDV").asFloat();
        db::WritePermit mayEdit(card, db::Write::Edit);
        card.edit();
        // The currency price is set when three things agree: the production is priced in currency,
        // its symbol equals the card's, and C_HESAP is on. A production in USD on a card kept in
        // EUR fails the second test, so its own-currency unit cost goes to KPB_ALIS instead.
        if (h.fieldByName("DVZ_FYTLNDRMS").asBoolean()
            && h.fieldByName("DVZ_SIMGE").asString() == card.fieldByName("DOVIZ_PARASIMGE").asString()
            && h.fieldByName("C_HESAP").asBoolean())
            card.fieldByName("DOVIZ_ALIS")
                .setAsFloat(cardPurchasePrice(h.fieldByName("UR_DVZ_BIRIMMALIYET").asFloat(), includes, vat));
        else
            card.fieldByName("KPB_ALIS")
                .setAsFloat(cardPurchasePrice(h.fieldByName("UR_KPB_BIRIMMALIYET").asFloat(), includes, vat));
        card.post();
    }

    void removeProductMovementsOnCard(double urno)
    {
        for (qint64 key : productMovementKeys(data_, urno))
            removeStockMovement(data_, key);
    }

    // Finds one of the production's two movements on the located card, told apart by the waste
    // mark. The direction must match what writeHeaderPart stores: UR_TURU true looks for TUTAR_TUR
    // 0, false for 1. COALESCE lets a movement with an empty mark count as 0, so one without a
    // waste mark is taken as the product's.
    std::optional<qint64> productMovementKey(const db::Table& h, bool waste)
    {
        return firstKey(data_.s_hrkt(),
                        QStringLiteral("SELECT AUTO_STOKHAREKETNO FROM s_hrkt WHERE FAT_HAREKETIYSE_AUTO_FHNO = ? "
                                       "AND +STOKNO = ? AND ISLENDIGI_YER = ? AND COALESCE(TUTAR_TUR, 0) = ? "
                                       "AND COALESCE(LOGICAL5, 0) = ? ORDER BY AUTO_STOKHAREKETNO LIMIT 1"),
                        {h.fieldByName("AUTO_URNO").asFloat(), data_.stok().fieldByName("AUTO_STOKNO").asFloat(),
                         kProduct, h.fieldByName("UR_TURU").asBoolean() ? 0 : 1, waste ? 1 : 0});
    }

    // Opens the movement found by `key` for editing, or a new one on the located card.
    db::Table& openMovement(std::optional<qint64> key)
    {
        // Returns the table in edit or insert state, so the caller must hold a permit for both
        // kinds of write and must post. A key that can no longer be located leads to a new
        // movement rather than an error.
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
        // This number together with the origin is how later saves find the movement again; without
        // them each save would insert another one.
        m.fieldByName("FAT_HAREKETIYSE_AUTO_FHNO").setAsFloat(h.fieldByName("AUTO_URNO").asFloat());
        m.fieldByName("ISLENDIGI_YER").setAsString(kProduct);
        m.fieldByName("DVZ_SIMGESI").setAsString(h.fieldByName("DVZ_SIMGE").asString());
        m.fieldByName("DVZ_ALIS").setAsFloat(h.fieldByName("DVZ_ALIS_KURU").asFloat());
        m.fieldByName("DVZ_SATIS").setAsFloat(h.fieldByName("DVZ_SATIS_KURU").asFloat());
        m.fieldByName("DOVIZLI_ISLEM").setAsBoolean(h.fieldByName("DVZ_FYTLNDRMS").asBoolean());
        // ISLEM and HESAP are kept as opposites. HESAP must be in place before the prices are
        // written, because writeUnitCost and the waste pricing read it back from the movement.
        m.fieldByName("ISLEM").setAsBoolean(!h.fieldByName("C_HESAP").asBoolean());
        m.fieldByName("HESAP").setAsBoolean(h.fieldByName("C_HESAP").asBoolean());
        // The product runs against the parts: with UR_TURU true the product and its waste get
        // false here while postRow gives the parts true. A split turns both round.
        m.fieldByName("TUTAR_TUR").setAsBoolean(!h.fieldByName("UR_TURU").asBoolean());
    }

    // The clear matters for an edited movement, which would otherwise keep the end date of an
    // earlier save after the header's was emptied.
    void writeDates(db::Table& m, const db::Table& h)
    {
        if (h.fieldByName("UR_BITIS_TARIHI").isNull())
            m.fieldByName("VADE_TRH").clear();
        else
            m.fieldByName("VADE_TRH").setValue(h.fieldByName("UR_BITIS_TARIHI").value());
    }

    // Relies on the HESAP flag that writeHeaderPart has just set. A currency movement gets its
    // currency unit cost; any other has that price zeroed, so no former currency price remains
    // after a switch, and takes the own-currency cost.
    void writeUnitCost(db::Table& m, const db::Table& h)
    {
        if (m.fieldByName("HESAP").asBoolean()) {
            m.fieldByName("DVZ_FIYATI").setAsFloat(h.fieldByName("UR_DVZ_BIRIMMALIYET").asFloat());
        } else {
            m.fieldByName("DVZ_FIYATI").setAsFloat(0.0);
            m.fieldByName("KPB_FIYATI").setAsFloat(h.fieldByName("UR_KPB_BIRIMMALIYET").asFloat());
        }
    }

    void writeWaste(const db::Table& h)
    {
        stock::OuterStockOperation operation(data_);
        const auto key = productMovementKey(h, true);
        // Waste in either unit is enough for a movement: 0 in the main unit with 2 in the second
        // still writes one, with MIKTAR 0. When both are zero, the movement of an earlier save is
        // removed.
        if (!(h.fieldByName("UR_STOKFIRESI").asFloat() > 0) && !(h.fieldByName("BIRIM2_MIKTAR_FIRE").asFloat() > 0)) {
            if (key)
                removeStockMovement(data_, *key);
            return;
        }
        // The permit and the two flags have to stay in force until the post at the end, since they
        // cover the field writes as well as the storing.
        db::WritePermit mayWrite(data_.s_hrkt(), {db::Write::Insert, db::Write::Edit});
        FlagGuard quietCounterValue(stock::karsilik_hesabini_durdur);
        FlagGuard quietRates(stock::kur_aramasini_durdur);
        db::Table& m = openMovement(key);
        writeHeaderPart(m, h);
        m.fieldByName("MIKTAR").setAsFloat(h.fieldByName("UR_STOKFIRESI").asFloat());
        m.fieldByName("ISL_TRH").setValue(h.fieldByName("UR_TARIHI").value());
        m.fieldByName("ISL_SAAT").setValue(h.fieldByName("UR_SAATI").value());
        m.fieldByName("ISL_TUR").setAsString(kIslTur);
        m.fieldByName("EVRAKNO").setAsString(h.fieldByName("UR_EVRAKNO").asString());
        m.fieldByName("OZELKODU").setAsString(QStringLiteral("Fire"));
        m.fieldByName("ACIKLAMA").setAsString(h.fieldByName(fields::kMovementNote).asString());
        m.fieldByName(fields::kWasteMovement).setAsBoolean(true);
        m.fieldByName("BIRIM2_MIKTARI").setValue(h.fieldByName("BIRIM2_MIKTAR_FIRE").value());
        // The waste shares the product's variant except for the depot, which comes from
        // DEPONO_FIRE, so waste can be kept apart from the finished goods.
        stock::Variant v = stock::variantOf(h);
        v.depono = h.fieldByName("DEPONO_FIRE").asString();
        stock::writeVariant(m, v);
        writeDates(m, h);
        // With the flag set, the waste movement carries the same unit cost as the product.
        // Otherwise it is booked as a quantity without value, and the zeros also overwrite a price
        // from an earlier save.
        if (h.fieldByName(fields::kWasteExcluded).asBoolean()) {
            writeUnitCost(m, h);
        } else {
            m.fieldByName("DVZ_FIYATI").setAsFloat(0.0);
            if (!m.fieldByName("HESAP").asBoolean())
                m.fieldByName("KPB_FIYATI").setAsFloat(0.0);
        }
        m.post();
    }

    void writeProduct(const db::Table& h)
    {
        stock::OuterStockOperation operation(data_);
        db::WritePermit mayWrite(data_.s_hrkt(), {db::Write::Insert, db::Write::Edit});
        FlagGuard quietCounterValue(stock::karsilik_hesabini_durdur);
        FlagGuard quietRates(stock::kur_aramasini_durdur);
        db::Table& m = openMovement(productMovementKey(h, false));
        writeHeaderPart(m, h);
        // UR_STOKMIKTARI includes the waste, which has its own movement. For 100 produced with 4
        // wasted, the product movement gets 96 and the waste movement 4, so the card moves by 100
        // in all; adding the waste here too would count it twice.
        m.fieldByName("MIKTAR").setAsFloat(h.fieldByName("UR_STOKMIKTARI").asFloat()
                                           - h.fieldByName("UR_STOKFIRESI").asFloat());
        m.fieldByName("ISL_TRH").setValue(h.fieldByName("UR_TARIHI").value());
        m.fieldByName("ISL_SAAT").setValue(h.fieldByName("UR_SAATI").value());
        m.fieldByName("ISL_TUR").setAsString(kIslTur);
        m.fieldByName("EVRAKNO").setAsString(h.fieldByName("UR_EVRAKNO").asString());
        m.fieldByName("OZELKODU").setAsString(h.fieldByName("UR_OZKOD1").asString());
        m.fieldByName("ACIKLAMA").setAsString(h.fieldByName(fields::kMovementNote).asString());
        m.fieldByName(fields::kWasteMovement).setAsBoolean(false);
        // The second unit is netted in the same way: 10 with 1 wasted gives 9 here, and the waste
        // movement carries the 1.
        m.fieldByName("BIRIM2_MIKTARI")
            .setAsFloat(h.fieldByName("BIRIM2_MIKTARI").asFloat() - h.fieldByName("BIRIM2_MIKTAR_FIRE").asFloat());
        stock::writeVariant(m, stock::variantOf(h));
        writeDates(m, h);
        writeUnitCost(m, h);
        m.post();
    }

    // Needs the subcontractor's account located, as the account number is read from there and not
    // from the header.
    void writeLabour(const db::Table& h)
    {
        const double urno = h.fieldByName("AUTO_URNO").asFloat();
        const bool direction = !h.fieldByName("UR_TURU").asBoolean();
        // Labour has a currency flag of its own, separate from the C_HESAP that steers the
        // product's movements, so the two can be kept in different currencies. Both amounts are
        // handed over along with it.
        const bool foreign = h.fieldByName("FASON_HESAP_DVZ").asBoolean();
        accounts::DocumentMovement movement;
        movement.documentNo = urno;
        movement.accountNo = data_.cari().fieldByName("AUTO_CARINO").asFloat();
        movement.origin = kProduct;
        movement.direction = direction;
        movement.foreignAccount = foreign;
        movement.currency = h.fieldByName("DVZ_SIMGE").asString();
        movement.buyingRate = h.fieldByName("DVZ_ALIS_KURU").asFloat();
        movement.sellingRate = h.fieldByName("DVZ_SATIS_KURU").asFloat();
        movement.currencyPriced = h.fieldByName("DVZ_FYTLNDRMS").asBoolean();
        movement.date = h.fieldByName("UR_TARIHI").value();
        movement.time = h.fieldByName("UR_SAATI").value();
        movement.kind = QStringLiteral("Taahhüt");
        movement.documentNumber = h.fieldByName("UR_EVRAKNO").asString();
        movement.specialCode = h.fieldByName("UR_OZKOD1").asString();
        movement.foreignAmount = h.fieldByName("DVZ_ISCILIK_TUTAR").asFloat();
        movement.ownAmount = h.fieldByName("KPB_ISCILIK_TUTAR").asFloat();
        accounts::writeDocumentMovement(data_.c_hrkt(), movement);
    }

    void beforeDelete(db::Table& h)
    {
        if (carryOver())
            return;
        // The question comes before the first removal, while everything the production wrote is
        // still in place.
        documents::confirmDelete(h, {QStringLiteral("U_S"), QStringLiteral("Üretimi Silmek İstediğinizden Emin Misiniz?")});
        const double urno = h.fieldByName("AUTO_URNO").asFloat();
        // The movements are found through the header's own number, subcontractor and product, so
        // they are removed while the header still stands on its record.
        removeLabourMovements(data_, urno, h.fieldByName("FASONCU_AUTO_NO").asFloat());
        removeProductMovements(data_, urno, h.fieldByName("UR_STOKAUTONO").asFloat());

        db::Table& rows = data_.u_hrkt();
        const int buffered = data_.uh_tmp().isActive() ? data_.uh_tmp().recordCount() : 0;
        ui::ProgressRun progress(QStringLiteral("Üretim Kaydı Siliniyor.."), buffered + rows.recordCount() + 1, 1);
        {
            // Keeps the rows' afterDelete handler from refreshing the list of all rows after each
            // removal. Deleting 50 rows then costs the single refresh after the loop instead of
            // 50.
            FlagGuard bulk(uretim_toplu_silme);
            db::WritePermit mayDelete(rows, db::Write::Delete);
            // Each removal shortens the table, so the loop returns to the first row until none is
            // left instead of stepping forward and skipping rows.
            while (!rows.isEmpty()) {
                rows.first();
                rows.remove(db::DeleteQuestion::None);
                progress.step();
            }
        }
        refreshAllRows();
    }

    void refreshAllRows()
    {
        db::Table& all = data_.u_hrkt3();
        // A closed table has nothing to refresh, and one being edited is left alone so that the
        // pending change isn't disturbed.
        if (all.isActive() && !all.isEditing())
            all.refresh();
    }

    // ---- part rows ----------------------------------------------------------------------------

    void rowBeforePost(db::Table& row)
    {
        // The header is taken from the shared table, not from the row, so that table must stand on
        // the row's production when the row is posted.
        const db::Table& h = data_.uretim();
        if (!h.fieldByName("DVZ_FYTLNDRMS").asBoolean()) {
            row.fieldByName("ISLEM").setAsBoolean(true);
            row.fieldByName("HESAP").setAsBoolean(false);
            row.fieldByName("DVZ_SMG").clear();
            if (row.fieldByName("DVZ_FIYATI").asFloat() > 0)
                row.fieldByName("DVZ_FIYATI").setAsFloat(0.0);
        }
        // A part row that names no depot is taken from the production's own depot, so its stock
        // movement never opens a depot-less variant of the part beside the depot's stock.
        if (row.fieldByName("DEPONO").asString().isEmpty() && !h.fieldByName("DEPONO").asString().isEmpty())
            row.fieldByName("DEPONO").setAsString(h.fieldByName("DEPONO").asString());
        // In a production's rows CARINO holds the product's stock number, and the two fields after
        // it the product's name and group. The texts are cut to length: a name of 30 characters
        // keeps its first 25.
        row.fieldByName("CARINO").setValue(h.fieldByName("UR_STOKAUTONO").value());
        row.fieldByName("CARI_ADI").setAsString(h.fieldByName("UR_STOKCINSI").asString().left(25));
        row.fieldByName("CARI_GRUBU").setAsString(h.fieldByName("UR_GRUBU").asString().left(20));
        row.fieldByName("HESAP_PRM").setAsString(h.fieldByName("HESAP_PRM").asString());
        row.fieldByName("UR_TAR").setValue(h.fieldByName("UR_TARIHI").value());
        row.fieldByName("UR_SAAT").setValue(h.fieldByName("UR_SAATI").value());
        row.fieldByName("DVZ_SMG").setAsString(h.fieldByName("DVZ_SIMGE").asString().left(4));
        row.fieldByName("UR_TURU").setValue(h.fieldByName("UR_TURU").value());
        row.fieldByName("EVRAK_NO").setAsString(h.fieldByName("UR_EVRAKNO").asString().left(20));
        row.fieldByName("MUHASEBELENDI").setValue(h.fieldByName("MUHASEBELENDI").value());
        // Set again from HESAP, which the block above may have switched off, so that exactly one
        // of the two is true.
        row.fieldByName("ISLEM").setAsBoolean(!row.fieldByName("HESAP").asBoolean());
        row.fieldByName("KDV_DHL_HRC").setAsBoolean(rowsIncludeVat(h.fieldByName("KDV_DHL_HRC").asString()));
        row.fieldByName("BITIS_TAR").setValue(h.fieldByName("UR_BITIS_TARIHI").value());
        row.fieldByName("EMIR_TAR").setValue(h.fieldByName("UR_EMIR_TARIHI").value());
        // The row's general total and symbol follow the currency it is kept in. This has to come
        // after DVZ_SMG was copied from the header, because the symbol is taken from there.
        if (row.fieldByName("HESAP").asBoolean()) {
            row.fieldByName("HRKT_STR_TOP").setAsFloat(row.fieldByName("DVZ_STR_TOP").asFloat());
            row.fieldByName("HRKT_PARASIMGE").setAsString(row.fieldByName("DVZ_SMG").asString());
        } else {
            row.fieldByName("HRKT_STR_TOP").setAsFloat(row.fieldByName("KPB_STR_TOP").asFloat());
            row.fieldByName("HRKT_PARASIMGE").setAsString(companyText(data_, "KPBSIMGE").left(4));
        }
        row.fieldByName(fields::kRowOrder).setAsBoolean(h.fieldByName("HESAP").asString() == stateWords()(Siparis));
    }

    void postRow(const documents::PostingContext& production, const db::Table& row)
    {
        // Done ahead of the card check, so the list of all rows is refreshed even when the row has
        // no card and posts nothing.
        if (production.complete)
            refreshAllRows();
        if (!locateCard(data_, row.fieldByName("STOKNO").asFloat()))
            return;
        const db::Table& h = production.header;
        const double uhno = row.fieldByName("AUTO_UHNO").asFloat();
        // The header's state decides for its parts as well. In a state that posts no stock, a
        // movement left from an earlier save is taken back.
        if (!postingsFor(h.fieldByName("HESAP").asString(), stateWords()).stock) {
            if (const auto key = partMovementKey(data_, uhno))
                removeStockMovement(data_, *key);
            return;
        }
        stock::OuterStockOperation operation(data_);
        db::WritePermit mayWrite(data_.s_hrkt(), {db::Write::Insert, db::Write::Edit});
        FlagGuard quietCounterValue(stock::karsilik_hesabini_durdur);
        FlagGuard quietRates(stock::kur_aramasini_durdur);
        db::Table& m = openMovement(partMovementKey(data_, uhno));
        m.fieldByName("FAT_HAREKETIYSE_AUTO_FHNO").setAsFloat(uhno);
        m.fieldByName("ISLENDIGI_YER").setAsString(kPart);
        m.fieldByName("DVZ_SIMGESI").setAsString(h.fieldByName("DVZ_SIMGE").asString());
        m.fieldByName("DVZ_ALIS").setAsFloat(h.fieldByName("DVZ_ALIS_KURU").asFloat());
        m.fieldByName("DVZ_SATIS").setAsFloat(h.fieldByName("DVZ_SATIS_KURU").asFloat());
        m.fieldByName("DOVIZLI_ISLEM").setAsBoolean(h.fieldByName("DVZ_FYTLNDRMS").asBoolean());
        m.fieldByName("TUTAR_TUR").setAsBoolean(h.fieldByName("UR_TURU").asBoolean());
        m.fieldByName("ISL_TRH").setValue(h.fieldByName("UR_TARIHI").value());
        m.fieldByName("ISL_SAAT").setValue(h.fieldByName("UR_SAATI").value());
        writeDates(m, h);
        m.fieldByName("ISL_TUR").setAsString(kIslTur);
        m.fieldByName("EVRAKNO").setAsString(h.fieldByName("UR_EVRAKNO").asString());
        m.fieldByName("CARI_NO").setValue(h.fieldByName("UR_STOKAUTONO").value());
        m.fieldByName("CARI_ADI_SOYADI").setAsString(h.fieldByName("UR_STOKCINSI").asString());
        m.fieldByName("ISLEM").setValue(row.fieldByName("ISLEM").value());
        m.fieldByName("HESAP").setValue(row.fieldByName("HESAP").value());
        // The gross quantity needs both the program option and a value above zero. With the option
        // on, net 10 and gross 10.5 moves 10.5; with the gross left at 0 it moves 10.
        const bool gross =
            core::programSwitches().grossQuantityToStock && row.fieldByName("MIKTAR_BRUT").asFloat() > 0;
        m.fieldByName("MIKTAR").setAsFloat(gross ? row.fieldByName("MIKTAR_BRUT").asFloat()
                                                 : row.fieldByName("MIKTAR").asFloat());
        m.fieldByName("OZELKODU").setAsString(row.fieldByName("OZKOD1").asString());
        m.fieldByName("ACIKLAMA").setAsString(row.fieldByName("ACIKLAMA").asString());
        m.fieldByName("BIRIM2_MIKTARI").setValue(row.fieldByName("BIRIM2_MIKTARI").value());
        stock::writeVariant(m, stock::variantOf(row));
        const bool excludes = !rowsIncludeVat(h.fieldByName("KDV_DHL_HRC").asString());
        const double vat = row.fieldByName("KDV_YUZDE").asFloat();
        const double quantity = row.fieldByName("MIKTAR").asFloat();
        if (row.fieldByName("HESAP").asBoolean()) {
            m.fieldByName("DVZ_FIYATI")
                .setAsFloat(partMovementPrice(row.fieldByName("DVZ_STR_TOP").asFloat(), quantity, vat, excludes));
        } else {
            m.fieldByName("DVZ_FIYATI").setAsFloat(0.0);
            m.fieldByName("KPB_FIYATI")
                .setAsFloat(partMovementPrice(row.fieldByName("KPB_STR_TOP").asFloat(), quantity, vat, excludes));
        }
        m.post();
    }

    // A reference, not owned: the data module has to outlive the handlers that install() puts on
    // its tables.
    core::TData& data_;
};

void PostingRules::install()
{
    // Each handler holds a share of this object, which keeps it alive after installPostingRules
    // has returned. It also means that install() works just on an instance owned by a shared_ptr.
    auto self = shared_from_this();
    db::Table& header = data_.uretim();
    header.beforePost = [self](db::Table& t) { self->beforePost(t); };
    header.beforeDelete = [self](db::Table& t) { self->beforeDelete(t); };
    db::Table& rows = data_.u_hrkt();
    rows.beforePost = [self](db::Table& t) { self->rowBeforePost(t); };
    rows.afterDelete = [self](db::Table&) {
        // During a bulk delete or a save, the refresh for each row is skipped.
        if (!isSet(uretim_toplu_silme) && !isSet(uretim_kaydediliyor))
            self->refreshAllRows();
    };
}

} // namespace

void installPostingRules(core::TData& data)
{
    std::make_shared<PostingRules>(data)->install();
}

void postProduction(const documents::PostingContext& production)
{
    // An instance on the stack is enough here, because postHeader finishes its work within the
    // call and keeps no pointer to the object.
    PostingRules(production.data).postHeader(production);
}

void postProductionRow(const documents::PostingContext& production, const db::Table& row)
{
    PostingRules(production.data).postRow(production, row);
}

// Leaves the card table standing on the old product. postHeader locates the current card itself,
// so a posting that follows doesn't depend on this position.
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

// Must be given the stock the row had when its movement was written, as the search covers that
// card alone.
void removePartMovement(core::TData& data, double uhno, double stokno)
{
    if (!locateCard(data, stokno))
        return;
    if (const auto key = partMovementKey(data, uhno))
        removeStockMovement(data, *key);
}

} // namespace production
