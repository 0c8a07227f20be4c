/*
 * Fills a production's part rows from its product's bill of materials, and maintains that bill by
 * adding a row, pricing its rows and summing their cost. The fill checks the header buffer, stands
 * the stock card on the product, clears the old part rows, copies the bill into memory and adds
 * one part row for each copied row, with a recalculation at the end. The bill table follows the
 * current stock card, so that card must be right before the bill is read. The editing functions
 * look parts up through a second card table, which leaves the current card where it is.
 */
#include "production/bill_fill.h"

#include <vector>

#include "core/data/data_modules.h"
#include "db/field_format.h"
#include "db/table.h"
#include "db/write_permit.h"
#include "production/engine.h"
#include "production/field_names.h"
#include "production/fields.h"
#include "production/production_flags.h"
#include "production/recalculation.h"
#include "production/table_rules.h"
#include "ui/messages.h"

namespace production {

namespace {

using platform::FlagGuard;

// One row of the bill, read before the card cursor moves (the bill follows the stock card).
struct BillRow {
    double stokno = 0;
    double quantity = 0;
    double secondQuantity = 0;
    QVariant secondUnit, colour, colourCode, depot, size, batch;
};

std::vector<BillRow> billOf(core::TData& data)
{
    // The plan is left open or closed as it was found; one already open is refreshed first, so the
    // copy holds the rows as they are stored now.
    db::Table& plan = data.ur_plan();
    const bool wasOpen = plan.isActive();
    if (!wasOpen)
        plan.open();
    else
        plan.refresh();
    std::vector<BillRow> rows;
    for (plan.first(); !plan.eof(); plan.next())
        rows.push_back({plan.fieldByName("KULLANILACAK_STOKNO").asFloat(),
                        plan.fieldByName("KULLANILACAK_MIKTAR").asFloat(), plan.fieldByName("BIRIM2_MIKTARI").asFloat(),
                        plan.fieldByName("BIRIM2").value(), plan.fieldByName("RENK").value(),
                        plan.fieldByName("RENKKODU").value(), plan.fieldByName("DEPONO").value(),
                        plan.fieldByName("BEDENNO").value(), plan.fieldByName("PARTINO").value()});
    if (!wasOpen)
        plan.close();
    return rows;
}

// True for the Yes answer alone, so No and Cancel both count as a refusal for the callers.
bool yes(const QString& text, ui::Icon icon)
{
    ui::Message message;
    message.title = QStringLiteral("Onayla");
    message.text = text;
    message.icon = icon;
    message.buttons = ui::Buttons::YesNoCancel;
    return ui::messages().show(message) == ui::Answer::Yes;
}

} // namespace

BillFill uretim_icerik_planini_getir(core::TData& data)
{
    db::Table& h = data.u_tmp();
    // A null product key and a key of 0 or less are both taken as no product.
    if (!productionInBuffers(data) || h.fieldByName("UR_STOKAUTONO").isNull()
        || !(h.fieldByName("UR_STOKAUTONO").asFloat() > 0))
        return BillFill::NoProduct;
    const double produced = h.fieldByName("UR_STOKMIKTARI").asFloat();
    if (h.fieldByName("UR_STOKFIRESI").asFloat() != 0 || h.fieldByName("BIRIM2_MIKTAR_FIRE").asFloat() != 0) {
        const QString question = QStringLiteral("Fireler Dahil Toplam Üretilen : ")
            + db::format::formatGeneral(produced) + QStringLiteral(" ") + h.fieldByName("UR_STOKBIRIMI").asString()
            + QStringLiteral("\r\r Reçete içeriği getirilecek.\r\r Devam Edilsin Mi?");
        if (!yes(question, ui::Icon::Question))
            return BillFill::Declined;
    }
    // The position set here decides which bill billOf reads further down.
    if (!data.stok().locate(QStringLiteral("AUTO_STOKNO"), {h.fieldByName("UR_STOKAUTONO").asFloat()}))
        return BillFill::NoCard;
    if (!h.isEditing()) {
        db::WritePermit mayEdit(h, db::Write::Edit);
        h.edit();
    }
    db::Table& r = data.uh_tmp();
    // A half-typed part row is dropped rather than posted, since the fill replaces the rows
    // anyway.
    if (r.isEditing())
        r.cancel();
    if (!r.isEmpty()) {
        if (!yes(QStringLiteral(
                     "Aşağıda görüntülenen üretim hareketleri (Üretime Girenler) Silinecek! Devam Edilsin Mi?"),
                 ui::Icon::Information))
            return BillFill::Declined;
        db::WritePermit mayDelete(r, db::Write::Delete);
        FlagGuard walking(uh_tmp_toplu_islem);
        // Each pass goes back to the first remaining row, so the loop does not depend on where the
        // cursor lands after a delete.
        while (!r.isEmpty()) {
            r.first();
            r.remove(db::DeleteQuestion::None);
        }
    }
    // The whole bill is copied before the loop: stogu_uretime_ekle moves the stock card to each
    // part, and the plan would follow it away from the product.
    const std::vector<BillRow> bill = billOf(data);
    // A bill row that names no depot takes its part from the production's own depot.
    const QVariant ownDepot = h.fieldByName("DEPONO").value();
    for (const BillRow& row : bill) {
        // A part whose card is found is scaled to the produced quantity; one whose card is gone
        // keeps the bill's own values, unscaled and unpriced.
        const bool found = stogu_uretime_ekle(data, row.stokno, row.quantity * produced);
        // When the card is found, the picker leaves its new row unposted; otherwise a bare row is
        // opened here. Either way the writes below go to an open row, which the post at the end of
        // the pass stores.
        if (!found) {
            db::WritePermit mayInsert(r, db::Write::Insert);
            r.insert();
            writeRowFields(data, [&] {
                r.fieldByName("STOKNO").setAsFloat(row.stokno);
                r.fieldByName("MIKTAR").setAsFloat(row.quantity);
            });
        }
        writeRowFields(data, [&] {
            // With 10 produced, a bill row of 2 and 0.5 in the second unit gives 20 and 5 when the
            // card is found, and stays 2 and 0.5 when it is not.
            r.fieldByName("BIRIM2_MIKTARI").setAsFloat(found ? row.secondQuantity * produced : row.secondQuantity);
            r.fieldByName("BIRIM2").setValue(row.secondUnit);
            r.fieldByName("RENK").setValue(row.colour);
            r.fieldByName("RENKKODU").setValue(row.colourCode);
            r.fieldByName("DEPONO").setValue(row.depot.toString().isEmpty() ? ownDepot : row.depot);
            r.fieldByName("BEDENNO").setValue(row.size);
            r.fieldByName("PARTINO").setValue(row.batch);
        });
        r.post();
    }
    uretim_altini_hesapla(data);
    r.first();
    return BillFill::Filled;
}

bool billRowAdd(core::TData& data, double partStokno)
{
    db::Table& part = data.stok_2();
    // The part is looked up before the plan is touched, so a failed lookup leaves the bill as it
    // was.
    if (!(partStokno > 0) || !part.locate(QStringLiteral("AUTO_STOKNO"), {partStokno}))
        return false;
    db::Table& plan = data.ur_plan();
    if (!plan.isActive())
        plan.open();
    // A row still being edited is stored before the new one is opened.
    if (plan.isEditing())
        plan.post();
    plan.insert();
    plan.fieldByName("KULLANILACAK_STOKNO").setAsFloat(partStokno);
    plan.fieldByName("KULLANILACAK_MIKTAR").setAsFloat(1);
    plan.fieldByName("BIRIM2_MIKTARI").setAsFloat(0);
    plan.fieldByName("BIRIM2").setValue(part.fieldByName("BIRIM2").value());
    plan.post();
    return true;
}

void billPricesWrite(core::TData& data)
{
    db::Table& plan = data.ur_plan();
    if (!plan.isActive())
        plan.open();
    if (plan.isEditing())
        plan.post();
    db::Table& part = data.stok_2();
    for (plan.first(); !plan.eof(); plan.next()) {
        if (!part.locate(QStringLiteral("AUTO_STOKNO"), {plan.fieldByName("KULLANILACAK_STOKNO").value()}))
            continue;
        // A card price of 100 without VAT at a purchase VAT of 20 gives 100 × 120 / 100 = 120;
        // with a quantity of 3 the line cost is 360. A card priced with VAT gives its price
        // unchanged.
        const double price = part.fieldByName("FIYATLARA_KDV_DHL_HRC").asBoolean()
            ? part.fieldByName("KPB_ALIS").asFloat()
            : part.fieldByName("KPB_ALIS").asFloat() * (part.fieldByName("A_KDV").asFloat() + 100) / 100;
        plan.edit();
        plan.fieldByName(fields::kPlanUnitPrice).setAsFloat(price);
        plan.fieldByName(fields::kPlanAmount).setAsFloat(plan.fieldByName("KULLANILACAK_MIKTAR").asFloat() * price);
        plan.post();
    }
    plan.first();
}

double billCostTotal(core::TData& data)
{
    db::Table& mirror = data.ur_plan_mirror();
    if (!mirror.isActive())
        mirror.open();
    else
        mirror.refresh();
    double total = 0;
    // An empty bill gives 0. The sum uses the stored line costs, so it reflects the cards only as
    // of the last billPricesWrite.
    for (mirror.first(); !mirror.eof(); mirror.next())
        total += mirror.fieldByName(fields::kPlanAmount).asFloat();
    return total;
}

} // namespace production
