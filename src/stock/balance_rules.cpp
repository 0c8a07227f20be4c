// Rules of the balance rows (sh_bky): remaining quantities, the negative-balance offer, the
// removal of all-zero rows, the recompute after hand edits and deletes, and the scrap modes.

#include "stock/rules.h"

#include <array>
#include <memory>
#include <vector>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/settings/program_options.h"
#include "db/kept_fields.h"
#include "db/row_walk.h"
#include "db/transaction.h"
#include "stock/balance_moves.h"
#include "stock/balancing.h"
#include "stock/permissions.h"
#include "stock/quantity.h"
#include "stock/recompute.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"
#include "ui/messages.h"

namespace stock {

namespace {

QString general(double v)
{
    return QString::number(v, 'g', 15);
}

struct BalanceMemory {
    qint64 editKey = 0;
    Variant editVariant;
    double deleteStockNo = 0.0;
    Variant deleteVariant;
};

QString captionLine(const QString& caption, const QString& value)
{
    return QStringLiteral("    * ") + caption.leftJustified(10, QLatin1Char(' '), false) + QStringLiteral(" : ")
        + value;
}

QString variantDescription(const Variant& variant)
{
    const core::VariantCaptions captions = core::programOptions().captions;
    const std::pair<const QString*, QString> parts[] = {
        {&variant.renk, captions.colour},
        {&variant.renkkodu, captions.colourCode},
        {&variant.depono, captions.depot},
        {&variant.partino, captions.batch},
        {&variant.bedenno, captions.size},
    };
    QString text = QStringLiteral("\r");
    for (const auto& [value, caption] : parts) {
        if (value->isEmpty())
            continue;
        text += captionLine(caption, *value);
        if (value != &variant.bedenno)
            text += QStringLiteral("\r");
    }
    return text;
}

void remainingQuantities(db::Table& t)
{
    t.fieldByName("KALAN_MIKTAR")
        .setAsFloat(remainingQuantity(t.fieldByName("DEV_MIKTAR").asFloat(), t.fieldByName("TOPGIREN").asFloat(),
                                      t.fieldByName("TOPCIKAN").asFloat()));
    setNumberUnlessHeld(t.fieldByName("BIRIM2_KALAN_MIKTAR"),
                        remainingQuantity(t.fieldByName("BIRIM2_DEV_MIKTAR").asFloat(),
                                          t.fieldByName("BIRIM2_MIKTARI_GIREN").asFloat(),
                                          t.fieldByName("BIRIM2_MIKTARI_CIKAN").asFloat()));
}

// What the negative-balance offer reads of a balance row.
struct NegativeBalance {
    double stockNo = 0;
    Variant variant;
    QString name; // CINSI
    QString unit; // BIRIMI
    double remaining = 0;
};

// The negative-balance offer. It never cancels this post: it is made only when the user may add
// movements, and an accepted offer is posted after the outer operation (balancing.h). `row` is
// asked only when the offer is due.
template <class Row> void offerBalancingIfNegative(core::TData& data, double remaining, Row row)
{
    if (ruleContext().carryOver || isSet(bakiye_onarimi_suruyor))
        return;
    const bool warn = core::programSwitches().warnVariantShortage || data.stok().fieldByName("EKSIYEDUSME_UYARISI").asBoolean();
    // A remaining quantity that is zero but for rounding is no shortage.
    if (!warn || compareQuantities(remaining, 0.0) >= 0)
        return;
    const NegativeBalance b = row();
    if (!stockRight(StockRight::AddMovement) || balancingPendingFor(b.stockNo, b.variant))
        return;
    const QString text = b.name + variantDescription(b.variant) + QStringLiteral("\r\r")
        + QStringLiteral("Ürününün,  Stokta Bulunan Miktarı Eksiye Düştü!( ") + general(remaining) + QStringLiteral(" ")
        + b.unit + QStringLiteral(" ) ") + QStringLiteral("\r\r")
        + QStringLiteral("Miktar Bilgisini Mahsup Girişi Yaparak Otomatik Sıfırlamak İster Misiniz ?");
    if (ui::messages().question(QStringLiteral("Soru"), text, ui::Buttons::YesNo) == ui::Answer::Yes)
        offerBalancing({b.stockNo, b.variant, -remaining});
}

void offerBalancingIfNegative(core::TData& data, db::Table& row)
{
    offerBalancingIfNegative(data, row.fieldByName("KALAN_MIKTAR").asFloat(), [&row] {
        return NegativeBalance{row.fieldByName("STOKNO").asFloat(), variantOf(row), row.fieldByName("CINSI").asString(),
                               row.fieldByName("BIRIMI").asString(), row.fieldByName("KALAN_MIKTAR").asFloat()};
    });
}

bool allZero(const db::Table& t)
{
    // The second-unit quantities count too: a row that holds only them is kept.
    for (const char* name :
         {"TOPGIREN", "TOPCIKAN", "DEV_MIKTAR", "TOPGIRISTUTARI", "TOPCIKISTUTARI", "KPB_TOPGIRISTUTARI",
          "KPB_TOPCIKISTUTARI", "BIRIM2_DEV_MIKTAR", "BIRIM2_MIKTARI_GIREN", "BIRIM2_MIKTARI_CIKAN"})
        if (!quantityIsZero(t.fieldByName(name).asFloat()))
            return false;
    return true;
}

void removeIfAllZero(db::Table& t)
{
    try {
        // The row's own values first: the count of the card's rows is asked only for a row to remove.
        if (core::programSwitches().keepEmptyVariants || !allZero(t))
            return;
        if (t.fieldByName("HESAP").asString() == accounts::ownCurrencySymbol()
            && !t.fieldByName("HESAP").asString().isEmpty())
            return;
        if (t.recordCount() > 1) {
            // Its own level: a failed removal is undone alone and the post that moved the row goes on.
            db::Transaction level(t.database());
            t.remove();
            level.commit();
        }
    } catch (...) {
        // A failed removal leaves the row; the balances are right either way.
    }
}

} // namespace

void installBalanceRules(core::TData& data)
{
    auto memory = std::make_shared<BalanceMemory>();
    db::Table& sh = data.sh_bky();

    sh.beforeInsert = [memory](db::Table&) {
        memory->editKey = 0;
        memory->editVariant = {};
    };
    sh.afterInsert = [&data](db::Table& t) {
        for (const char* name : {"DEV_MIKTAR", "TOPGIREN", "TOPCIKAN", "KALAN_MIKTAR", "BIRIM2_DEV_MIKTAR",
                                 "BIRIM2_MIKTARI_GIREN", "BIRIM2_MIKTARI_CIKAN", "BIRIM2_KALAN_MIKTAR",
                                 "KPB_TOPGIRISTUTARI", "KPB_TOPCIKISTUTARI", "TOPGIRISTUTARI", "TOPCIKISTUTARI"})
            t.fieldByName(name).setAsFloat(0.0);
        const db::Table& card = data.stok();
        t.fieldByName("CINSI").setAsString(card.fieldByName("CINSI").asString());
        t.fieldByName("STOKKODU").setAsString(card.fieldByName("STOKKODU").asString());
        t.fieldByName("GRUBU").setAsString(card.fieldByName("GRUBU").asString());
        t.fieldByName("BIRIMI").setAsString(card.fieldByName("BIRIMI").asString());
        t.fieldByName("BIRIM2").setAsString(card.fieldByName("BIRIM2").asString());
        t.fieldByName("BIRIM3").setAsString(card.fieldByName("BIRIM3").asString());
    };
    sh.beforeEdit = [memory](db::Table& t) {
        memory->editKey = t.fieldByName("AUTO_SH_AYRINTINO").asInteger();
        memory->editVariant = variantOf(t);
    };
    sh.beforePost = [&data](db::Table& t) {
        remainingQuantities(t);
        offerBalancingIfNegative(data, t);
    };
    sh.afterPost = [&data, memory](db::Table& t) {
        OuterStockOperation operation(data);
        const qint64 editKey = std::exchange(memory->editKey, 0);
        const Variant oldVariant = std::exchange(memory->editVariant, {});
        if (data.sh_bky2().isActive())
            data.sh_bky2().refreshLater();
        if (ruleContext().carryOver || isSet(siparis_miktarlari_yaziliyor))
            return;
        // A row written by a recompute recomputes nothing: only its removal when all zero.
        if (isSet(alt_miktar_siliniyor)) {
            removeIfAllZero(t);
            return;
        }
        // Read before the removal, which moves the view off the row.
        const double stockNo = t.fieldByName("STOKNO").asFloat();
        const Variant variant = variantOf(t);
        const qint64 key = t.fieldByName("AUTO_SH_AYRINTINO").asInteger();
        removeIfAllZero(t);
        recomputeVariant(data, stockNo, variant);
        if (key == editKey && oldVariant != variant)
            recomputeVariant(data, stockNo, oldVariant);
    };
    sh.beforeDelete = [memory](db::Table& t) {
        memory->deleteStockNo = t.fieldByName("STOKNO").asFloat();
        memory->deleteVariant =
            memory->editKey == t.fieldByName("AUTO_SH_AYRINTINO").asInteger() ? memory->editVariant : variantOf(t);
    };
    sh.afterDelete = [&data, memory](db::Table&) {
        OuterStockOperation operation(data);
        if (data.sh_bky2().isActive())
            data.sh_bky2().refreshLater();
        if (ruleContext().carryOver || isSet(alt_miktar_siliniyor))
            return;
        recomputeVariant(data, memory->deleteStockNo, memory->deleteVariant);
    };
    sh.setOnFilterRecord(
        [](db::Table& t) {
            const bool scrap = fire_deposu_mu(t.fieldByName("DEPONO").asString());
            if (isSet(fire_depolarini_gizle))
                return !scrap;
            if (isSet(sadece_fire_depolari))
                return scrap;
            return true;
        },
        {QStringLiteral("DEPONO")});

    const auto remaining = [](db::Field& f) { remainingQuantities(static_cast<db::Table&>(f.dataSet())); };
    sh.fieldByName("DEV_MIKTAR").onChange = remaining;
    sh.fieldByName("BIRIM2_DEV_MIKTAR").onChange = remaining;
}

bool writeBalanceRowBeside(core::TData& data, const MovedBalanceRow& row)
{
    const BalanceShare& s = row.sums;
    // An all-zero row may go (removeIfAllZero), which only the view's post decides.
    if (s.in == 0.0 && s.out == 0.0 && s.in2 == 0.0 && s.out2 == 0.0 && s.inAmount == 0.0 && s.outAmount == 0.0
        && row.carried == 0.0 && row.carried2 == 0.0 && row.amountsZero)
        return false;
    // What the row's post writes: the sums and the remaining quantities (remainingQuantities).
    const double remaining = remainingQuantity(row.carried, s.in, s.out);
    const double remaining2 = remainingQuantity(row.carried2, s.in2, s.out2);
    static const QString sql = QStringLiteral(
        "UPDATE sh_bky SET TOPGIREN = ?, TOPCIKAN = ?, BIRIM2_MIKTARI_GIREN = ?, BIRIM2_MIKTARI_CIKAN = ?, "
        "KPB_TOPGIRISTUTARI = ?, KPB_TOPCIKISTUTARI = ?, KALAN_MIKTAR = ?, BIRIM2_KALAN_MIKTAR = ? WHERE rowid = ?");
    db::Table& view = data.sh_bky();
    // The view's fields for the columns, only while it is open (a closed view may have none).
    const bool shown = view.isActive();
    thread_local db::KeptFields<8> columns({"TOPGIREN", "TOPCIKAN", "BIRIM2_MIKTARI_GIREN", "BIRIM2_MIKTARI_CIKAN",
                                            "KPB_TOPGIRISTUTARI", "KPB_TOPCIKISTUTARI", "KALAN_MIKTAR",
                                            "BIRIM2_KALAN_MIKTAR"});
    std::array<db::Field*, 8> f{};
    if (shown)
        f = columns.of(view);
    const std::pair<const db::Field*, QVariant> written[] = {
        {f[0], s.in},       {f[1], s.out},       {f[2], s.in2},       {f[3], s.out2},
        {f[4], s.inAmount}, {f[5], s.outAmount}, {f[6], remaining}, {f[7], remaining2},
    };
    // The row was read inside this post's level, which no one else can write into.
    db::updateRowBeside(view, sql, row.key, written);
    if (data.sh_bky2().isActive())
        data.sh_bky2().refreshLater();
    offerBalancingIfNegative(data, remaining, [&] {
        NegativeBalance b{row.stockNo, row.variant, {}, {}, remaining};
        static const QString texts = QStringLiteral("SELECT CINSI, BIRIMI FROM sh_bky WHERE rowid = ?");
        db::walkRows(view.database(), texts, {row.key}, [&b](const db::RowReader& r) {
            b.name = r.text(0);
            b.unit = r.text(1);
        });
        return b;
    });
    return true;
}

} // namespace stock
