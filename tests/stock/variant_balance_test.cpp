// The balance rows of the variants and the card totals: the recompute, scrap depots, exact variant
// texts, duplicates, all-zero rows, the negative-balance offer, the average purchase price and the
// copies of card texts.

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "db/errors.h"
#include "db/query.h"
#include "db/row_walk.h"
#include "db/transaction.h"
#include "platform/app_state.h"
#include "stock/balance_check.h"
#include "stock/balancing.h"
#include "stock/quantity.h"
#include "stock/recompute.h"
#include "stock/stock_state.h"
#include "db/write_permit.h"
#include "stock/rule_context.h"
#include "stock/rules.h"
#include "stock_test_support.h"
#include "../support/statement_log.h"
#include "core/settings/program_options.h"

namespace kvtest {
namespace {

using platform::appState;
using stock::Variant;

class VariantBalances : public StockTest { };

TEST_F(VariantBalances, SeveralVariantsAndScrapDepotsOutsideTheCardTotals)
{
    const double card = makeCard("Kumaş");
    struct Case {
        const char* depot;
        bool scrap;
    };
    const Case depots[] = {{"Depo1", false}, {"FIRE", false}, {"FİRE DEPO", true}, {"Fire-1", true},
                           {"F-3", true},    {"FR-2", true},  {"fire depo", true}, {"Ana", false}};
    double expectedIn = 0;
    int n = 0;
    for (const Case& c : depots) {
        ++n;
        const Variant v{c.depot, "P1", "Kırmızı", "", "L"};
        post(card, {.out = false, .miktar = 10.0 * n, .variant = v, .kpbFiyati = 2});
        post(card, {.out = true, .miktar = 1.0 * n, .variant = v});
        EXPECT_EQ(stock::fire_deposu_mu(c.depot), c.scrap) << c.depot;
        EXPECT_EQ(stock::isScrapDepotName(QByteArrayView(c.depot)), c.scrap) << c.depot;
        if (!c.scrap)
            expectedIn += 10.0 * n;
    }
    n = 0;
    double expectedOut = 0;
    for (const Case& c : depots) {
        ++n;
        SCOPED_TRACE(c.depot);
        const Variant v{c.depot, "P1", "Kırmızı", "", "L"};
        EXPECT_EQ(balance(card, v, "TOPGIREN"), 10.0 * n);
        EXPECT_EQ(balance(card, v, "TOPCIKAN"), 1.0 * n);
        EXPECT_EQ(balance(card, v, "KALAN_MIKTAR"), 9.0 * n);
        EXPECT_EQ(balance(card, v, "KPB_TOPGIRISTUTARI"), 20.0 * n);
        if (!c.scrap)
            expectedOut += n;
    }
    EXPECT_EQ(balanceRowCount(card), 8);
    EXPECT_EQ(cardValue(card, "HRKT_GIREN"), expectedIn);
    EXPECT_EQ(cardValue(card, "HRKT_CIKAN"), expectedOut);
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), expectedIn - expectedOut);

    // While the scrap depot screen shows only scrap rows, recomputes leave the card alone.
    {
        platform::FlagGuard scrapOnly(stock::sadece_fire_depolari);
        post(card, {.miktar = 100, .variant = {"Depo1", "P1", "Kırmızı", "", "L"}});
    }
    EXPECT_EQ(cardValue(card, "HRKT_GIREN"), expectedIn);
    stock::recomputeVariant(data(), card, {"Depo1", "P1", "Kırmızı", "", "L"});
    EXPECT_EQ(cardValue(card, "HRKT_GIREN"), expectedIn + 100);
}

TEST_F(VariantBalances, VariantTextsMatchExactlySoNothingCountsTwice)
{
    const double card = makeCard("Boya");
    post(card, {.miktar = 5, .variant = {"Depo1"}});
    post(card, {.miktar = 7, .variant = {"DEPO1"}});
    post(card, {.miktar = 1, .variant = {"O'Neil' OR 1=1"}});
    EXPECT_EQ(balance(card, {"Depo1"}, "TOPGIREN"), 5);
    EXPECT_EQ(balance(card, {"DEPO1"}, "TOPGIREN"), 7);
    EXPECT_EQ(balance(card, {"O'Neil' OR 1=1"}, "TOPGIREN"), 1);
    EXPECT_EQ(cardValue(card, "HRKT_GIREN"), 13);
}

TEST_F(VariantBalances, DuplicateRowsOfAVariantAreReducedToOne)
{
    const double card = makeCard("Ip");
    post(card, {.miktar = 4, .variant = {"A"}});
    db::Query dup(database(), "INSERT INTO sh_bky (STOKNO, DEPONO, TOPGIREN, DEV_MIKTAR) VALUES (?, 'A', 99, 0)");
    dup.addBindValue(card);
    dup.exec();
    dup.exec();
    data().sh_bky().refresh();
    ASSERT_EQ(balanceRowCount(card), 3);
    post(card, {.miktar = 1, .variant = {"A"}});
    EXPECT_EQ(balanceRowCount(card), 1);
    EXPECT_EQ(balance(card, {"A"}, "TOPGIREN"), 5);
    EXPECT_EQ(cardValue(card, "HRKT_GIREN"), 5);
}

// A blank variant text matches only a blank column: a row written elsewhere with an empty text is
// another variant, left as it is and counted in the card totals as it stands.
TEST_F(VariantBalances, AnEmptyTextIsAnotherVariantThanABlankOne)
{
    const double card = makeCard("Tel");
    post(card, {.miktar = 3, .variant = {"A"}});
    db::Query other(database(),
                    "INSERT INTO sh_bky (STOKNO, DEPONO, PARTINO, TOPGIREN, TOPCIKAN, DEV_MIKTAR) "
                    "VALUES (?, 'A', '', 50, 0, 4)");
    other.addBindValue(card);
    other.exec();
    data().sh_bky().refresh();
    post(card, {.miktar = 2, .variant = {"A"}});
    post(card, {.out = true, .miktar = 1, .variant = {"A"}});
    EXPECT_EQ(balanceRowCount(card), 2);
    EXPECT_EQ(balance(card, {"A"}, "TOPGIREN"), 5);
    EXPECT_EQ(scalar("SELECT TOPGIREN FROM sh_bky WHERE STOKNO = ? AND PARTINO = ''", {card}), 50);
    EXPECT_EQ(cardValue(card, "HRKT_GIREN"), 55);
    EXPECT_EQ(cardValue(card, "HRKT_CIKAN"), 1);
    EXPECT_EQ(cardValue(card, "DEV_MIKTAR"), 4);
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), 58);
}

TEST_F(VariantBalances, MovingAMovementToAnotherDepotRecomputesBothAndDropsTheEmptyRow)
{
    const double card = makeCard("Tel");
    post(card, {.miktar = 2, .variant = {"B"}});
    post(card, {.miktar = 3, .variant = {"A"}});
    db::Table& t = data().s_hrkt();
    ASSERT_TRUE(t.locate("DEPONO", {"A"}));
    t.edit();
    t.fieldByName("DEPONO").setAsString("B");
    t.post();
    EXPECT_EQ(balanceRowCount(card), 1) << "the all-zero row of depot A is removed";
    EXPECT_EQ(balance(card, {"B"}, "TOPGIREN"), 5);

    // A variant that holds only second-unit quantities is kept.
    post(card, {.miktar = 0, .variant = {"C"}, .birim2 = 3});
    EXPECT_EQ(balanceRowCount(card), 2);
    EXPECT_EQ(balance(card, {"C"}, "BIRIM2_KALAN_MIKTAR"), 3);
    EXPECT_EQ(cardValue(card, "BIRIM2_KALAN_MIKTAR"), 3);

    // Deleting a movement recomputes its variant; the last one of a variant leaves a zero row
    // only when the card has no other row.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"});
    ASSERT_TRUE(t.locate("DEPONO", {"C"}));
    t.remove();
    EXPECT_EQ(balanceRowCount(card), 1);
}

TEST_F(VariantBalances, AHandTypedCarryOverIsRecomputedIntoTheCard)
{
    const double card = makeCard("Lamba");
    post(card, {.miktar = 2, .variant = {"A"}});
    standOn(card);
    db::Table& rows = data().sh_bky();
    ASSERT_TRUE(rows.locate("DEPONO", {"A"}));
    rows.edit();
    rows.fieldByName("DEV_MIKTAR").setAsFloat(10);
    EXPECT_EQ(rows.fieldByName("KALAN_MIKTAR").asFloat(), 12);
    rows.post();
    EXPECT_EQ(cardValue(card, "DEV_MIKTAR"), 10);
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), 12);
    // A deleted row that still has movements comes back with a carry-over of 0.
    rows.remove();
    EXPECT_EQ(balance(card, {"A"}, "TOPGIREN"), 2);
    EXPECT_EQ(balance(card, {"A"}, "DEV_MIKTAR"), 0);
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), 2);
}

class NegativeOffer : public StockTest {
protected:
    // An outer save of two out-movements; the second makes the variant negative.
    void outerSave(double card)
    {
        stock::OuterStockOperation save(data());
        db::Transaction transaction(database());
        post(card, {.out = true, .miktar = 1, .variant = {"Raf"}});
        post(card, {.out = true, .miktar = 5, .variant = {"Raf"}});
        transaction.commit();
        // Inside the save the balance row is stored and the movement view holds no half-made row.
        EXPECT_EQ(balance(card, {"Raf"}, "KALAN_MIKTAR"), -4);
        EXPECT_EQ(data().s_hrkt().state(), db::DataSetState::Browse);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt WHERE ISL_TUR = 'Mahsup'"), 0);
    }
    // The card's own warning when its post (after the recompute) finds it below zero.
    void expectCardWarning()
    {
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = "Uyarı", .text = "Civata\rÜrününün,  Stokta Bulunan Miktarı Eksi(-) ye Düştü!"});
    }
    QString question = QStringLiteral("Civata\r    * Depo       : Raf\r\r\rÜrününün,  Stokta Bulunan Miktarı Eksiye "
                                      "Düştü!( -4 Adet ) \r\rMiktar Bilgisini Mahsup Girişi Yaparak Otomatik "
                                      "Sıfırlamak İster Misiniz ?");
};

TEST_F(NegativeOffer, YesPostsACompleteBalancingMovementAfterTheOuterSave)
{
    {
        core::ProgramOptions options = core::programOptions();
        options.captions.depot = QStringLiteral("Depo");
        core::setProgramOptions(options);
    }
    const double card = makeCard("Civata", true);
    post(card, {.miktar = 2, .variant = {"Raf"}});
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru", .text = question, .buttons = ui::Buttons::YesNo});
    expectCardWarning();
    outerSave(card);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt WHERE ISL_TUR = 'Mahsup' AND TUTAR_TUR = 0 AND MIKTAR = 4 "
                     "AND DEPONO = 'Raf' AND ISL_TRH IS NOT NULL"),
              1);
    EXPECT_EQ(balance(card, {"Raf"}, "KALAN_MIKTAR"), 0);
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), 0);
    EXPECT_TRUE(stock::pendingBalancings().empty());
}

TEST_F(NegativeOffer, NoOrNoAddRightLeavesTheNegativeBalanceStored)
{
    {
        core::ProgramOptions options = core::programOptions();
        options.captions.depot = QStringLiteral("Depo");
        core::setProgramOptions(options);
    }
    const double card = makeCard("Civata", true);
    post(card, {.miktar = 2, .variant = {"Raf"}});
    boxes->expectMessage(ui::Answer::No, {.title = "Soru"});
    expectCardWarning();
    outerSave(card);
    EXPECT_EQ(balance(card, {"Raf"}, "KALAN_MIKTAR"), -4);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt WHERE ISL_TUR = 'Mahsup'"), 0);

    // Without the right to add movements nothing is offered and nothing is cancelled.
    stock::setRightCheck([](stock::StockRight r) { return r != stock::StockRight::AddMovement; });
    {
        db::WritePermit documentInsert(data().s_hrkt(), db::Write::Insert);
        expectCardWarning();
        post(card, {.out = true, .miktar = 1, .variant = {"Raf"}});
    }
    EXPECT_EQ(balance(card, {"Raf"}, "KALAN_MIKTAR"), -5);
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), -5);
}

TEST(Quantities, ZeroButForRoundingIsZero)
{
    const double tenths = 0.1 + 0.2; // 0.30000000000000004
    struct Case {
        const char* what;
        double carried, in, out;
        double remaining;
    };
    const Case cases[] = {
        {"out in two parts", 0, 0.3, tenths, 0},
        {"in in two parts", 0, tenths, 0.3, 0},
        {"over a large carry-over", 1e6 + 0.1, 0.2, 1e6 + 0.3, 0},
        {"the finest kept decimal stays", 0, 0.3, 0.2999, 0.0001},
        {"a shortage of the finest decimal stays", 0, 0.2999, 0.3, -0.0001},
        {"a real remainder stays", 2, 1, 0.5, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(stock::remainingQuantity(c.carried, c.in, c.out), c.remaining, 1e-12);
        EXPECT_EQ(stock::remainingQuantity(c.carried, c.in, c.out) == 0.0, c.remaining == 0.0);
    }
    EXPECT_TRUE(stock::quantityIsZero(-3.6e-16));
    EXPECT_FALSE(stock::quantityIsZero(0.0001));
    EXPECT_EQ(stock::settledQuantity(-3.6e-16), 0.0);
    EXPECT_EQ(stock::compareQuantities(tenths, 0.3), 0);
    EXPECT_EQ(stock::compareQuantities(0.3, 0.3001), -1);
    EXPECT_EQ(stock::compareQuantities(-3.6e-16, 0), 0);
}

TEST_F(NegativeOffer, ARemainingQuantityZeroButForRoundingAsksNothing)
{
    const double card = makeCard("Civata", true);
    post(card, {.miktar = 0.3, .variant = {"Raf"}});
    {
        // 0.3 − (0.1 + 0.2) is −5.6e-17 in doubles: no shortage, no question, no balancing movement.
        stock::OuterStockOperation save(data());
        post(card, {.out = true, .miktar = 0.1, .variant = {"Raf"}});
        post(card, {.out = true, .miktar = 0.2, .variant = {"Raf"}});
    }
    EXPECT_EQ(balance(card, {"Raf"}, "KALAN_MIKTAR"), 0.0);
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), 0.0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt WHERE ISL_TUR = 'Mahsup'"), 0);
    EXPECT_TRUE(stock::pendingBalancings().empty());

    // A real shortage of the finest decimal is still offered.
    boxes->expectMessage(ui::Answer::No, {.title = "Soru"});
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı"});
    post(card, {.out = true, .miktar = 0.0001, .variant = {"Raf"}});
    EXPECT_NEAR(balance(card, {"Raf"}, "KALAN_MIKTAR"), -0.0001, 1e-12);
}

TEST_F(VariantBalances, AveragePurchasePriceFromInMovements)
{
    core::setProgramSwitch(&core::ProgramSwitches::averagePurchasePrice, true);
    const double card = makeCard("Civi");
    post(card, {.miktar = 10, .variant = {"A"}, .kpbFiyati = 100});
    post(card, {.miktar = 10, .variant = {"B"}, .kpbFiyati = 120});
    post(card, {.miktar = 50, .variant = {"F-1"}, .kpbFiyati = 1, .scrap = true});
    post(card, {.out = true, .miktar = 5, .variant = {"A"}, .kpbFiyati = 500});
    EXPECT_DOUBLE_EQ(cardValue(card, "KPB_ALIS"), 110);

    // Prices without VAT: the average is taken out of the purchase VAT.
    standOn(card);
    db::Table& c = data().stok();
    c.edit();
    c.fieldByName("FIYATLARA_KDV_DHL_HRC").setAsBoolean(false);
    c.fieldByName("A_KDV").setAsFloat(20);
    c.post();
    stock::recomputeVariant(data(), card, {"A"});
    EXPECT_DOUBLE_EQ(cardValue(card, "KPB_ALIS"), 110 / 1.2);

    // In one currency: the own symbol writes the own purchase price.
    db::Query own(database(), "UPDATE i_ayar SET KPBSIMGE = 'TL'");
    own.exec();
    data().i_ayar().refresh(); // the settings view is where the rules read the own symbol
    db::Query held(database(), "UPDATE s_hrkt SET H_PARASIMGE = 'TL'");
    held.exec();
    standOn(card);
    stock::averagePriceInCurrency(data(), "TL", card);
    // Scrap rows count here: (1000 + 1200 + 50) / 70, without VAT.
    EXPECT_DOUBLE_EQ(cardValue(card, "KPB_ALIS"), 2250.0 / 70 / 1.2);
}

TEST_F(VariantBalances, ACardRenameRewritesTheCopiesOnItsMovementsAndRows)
{
    const double card = makeCard("Eski Ad");
    const double other = makeCard("Başka");
    for (int i = 0; i < 20; ++i)
        post(card, {.miktar = 1, .variant = {QString("D%1").arg(i % 3)}});
    post(other, {.miktar = 1});
    standOn(card);
    db::Table& c = data().stok();
    c.edit();
    c.fieldByName("CINSI").setAsString("Yeni Ad");
    c.fieldByName("BIRIMI").setAsString("Kg");
    c.post();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt WHERE STOKCINSI = 'Yeni Ad' AND BIRIM = 'Kg'"), 20);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sh_bky WHERE CINSI = 'Yeni Ad' AND BIRIMI = 'Kg'"), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt WHERE STOKCINSI = 'Başka'"), 1);

    // A card with movements is not deleted.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Dikkat"});
    EXPECT_THROW(c.remove(), db::Abort);
}

// The copies are rewritten by statements, not by posting each movement (whose rules would stamp
// and recompute it), and both tables change together or not at all.
TEST_F(VariantBalances, ACardRenameIsOneTransactionWithoutMovementPosts)
{
    const double card = makeCard("Eski");
    post(card, {.miktar = 2, .variant = {"A"}});
    post(card, {.miktar = 1, .variant = {"B"}});
    appState().setValue(core::kullanici_adi, QStringLiteral("ayse"));
    standOn(card);
    db::Table& c = data().stok();
    c.edit();
    c.fieldByName("CINSI").setAsString("Yeni");
    c.post();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt WHERE STOKCINSI = 'Yeni' AND ALPHA2 IS NULL"), 2);

    // A failing rewrite of the balance rows stores nothing of the rename, the card included (the
    // card's post and its rewrites are one transaction); the card stays in edit for another try.
    db::Query trigger(database(),
                      "CREATE TRIGGER no_rename BEFORE UPDATE OF CINSI ON sh_bky "
                      "BEGIN SELECT RAISE(ABORT, 'no rename'); END");
    trigger.exec();
    c.edit();
    c.fieldByName("CINSI").setAsString("Daha Yeni");
    EXPECT_THROW(c.post(), db::Error);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stok WHERE CINSI = 'Daha Yeni'"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt WHERE STOKCINSI = 'Yeni'"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sh_bky WHERE CINSI = 'Yeni'"), 2);
    EXPECT_EQ(c.state(), db::DataSetState::Edit);
    EXPECT_EQ(c.fieldByName("CINSI").asString(), "Daha Yeni");
    c.cancel();
}

// Posts and deletes move the balance rows by the difference of the old and the new movement. After
// a random workload of inserts, edits (quantity, variant, direction, amount, second unit) and
// deletes the rows and card totals are those of the full recompute, and the repair finds nothing.
TEST_F(VariantBalances, PostingByDifferenceEqualsTheFullRecompute)
{
    const double cards[] = {makeCard("Vida"), makeCard("Somun")};
    const Variant variants[] = {{"Ana"}, {"Ana", "P1"}, {"Şube", "", "Kırmızı"}, {"FİRE DEPO"}};
    std::mt19937 random(20261214);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    std::vector<std::pair<double, qint64>> stored; // card and key of every movement kept
    db::Table& t = data().s_hrkt();
    auto fill = [&] {
        t.fieldByName("TUTAR_TUR").setAsBoolean(pick(3) == 0);
        t.fieldByName("MIKTAR").setAsFloat((1 + pick(90)) / 10.0);
        t.fieldByName("BIRIM2_MIKTARI").setAsFloat(pick(5));
        t.fieldByName("KPB_FIYATI").setAsFloat(pick(1000) / 100.0);
        stock::writeVariant(t, variants[pick(4)]);
    };
    for (int step = 0; step < 400; ++step) {
        const int op = stored.empty() ? 0 : pick(4);
        if (op <= 1) {
            const double card = cards[pick(2)];
            standOn(card);
            t.insert();
            fill();
            t.post();
            stored.emplace_back(card, t.fieldByName("AUTO_STOKHAREKETNO").asInteger());
            continue;
        }
        const std::size_t at = std::size_t(pick(int(stored.size())));
        standOn(stored[at].first);
        if (op == 3 && pick(2) == 0) {
            // A document's delete, beside the view.
            db::WritePermit mayDelete(t, db::Write::Delete);
            ASSERT_TRUE(stock::deleteMovementBeside(data(), stored[at].second));
            stored.erase(stored.begin() + std::ptrdiff_t(at));
            continue;
        }
        ASSERT_TRUE(t.locate("AUTO_STOKHAREKETNO", {stored[at].second}));
        if (op == 2) {
            t.edit();
            fill();
            t.post();
        } else {
            t.remove(db::DeleteQuestion::None);
            stored.erase(stored.begin() + std::ptrdiff_t(at));
        }
    }
    const char* balances = "SELECT STOKNO, DEPONO, PARTINO, RENK, TOPGIREN, TOPCIKAN, BIRIM2_MIKTARI_GIREN, "
                           "BIRIM2_MIKTARI_CIKAN, KPB_TOPGIRISTUTARI, KPB_TOPCIKISTUTARI, KALAN_MIKTAR FROM sh_bky "
                           "ORDER BY STOKNO, DEPONO, PARTINO, RENK";
    const char* totals = "SELECT AUTO_STOKNO, HRKT_GIREN, HRKT_CIKAN, KALAN_MIKTAR FROM stok ORDER BY AUTO_STOKNO";
    auto rows = [&](const char* sql) {
        db::Query q(database(), QString::fromLatin1(sql));
        q.open();
        std::vector<QVariantList> out;
        for (q.first(); !q.eof(); q.next()) {
            QVariantList row;
            for (int i = 0; i < q.fieldCount(); ++i)
                row << q.field(i).value();
            out.push_back(row);
        }
        return out;
    };
    const auto movedRows = rows(balances);
    const auto movedTotals = rows(totals);
    EXPECT_EQ(stock::findStockBalanceFaults(data()).lines, QStringList());
    for (const double card : cards)
        for (const Variant& v : variants)
            stock::recomputeVariant(data(), card, v);
    auto same = [](const std::vector<QVariantList>& a, const std::vector<QVariantList>& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t r = 0; r < a.size(); ++r)
            for (qsizetype c = 0; c < a[r].size(); ++c) {
                const QVariant& x = a[r][c];
                const QVariant& y = b[r][c];
                if (x.typeId() == QMetaType::Double || y.typeId() == QMetaType::Double) {
                    if (std::abs(x.toDouble() - y.toDouble()) > 1e-9 * std::max(1.0, std::abs(y.toDouble())))
                        return false;
                } else if (x != y) {
                    return false;
                }
            }
        return true;
    };
    EXPECT_TRUE(same(movedRows, rows(balances)));
    EXPECT_TRUE(same(movedTotals, rows(totals)));
    EXPECT_GT(movedRows.size(), 4u);
}

// A document's delete of its movement goes beside the view only where the view's delete would do
// nothing more; otherwise it writes nothing and says so, and the caller deletes through the view.
TEST_F(VariantBalances, AMovementDeletedBesideTheViewOnlyWhereItsRulesAskNothingMore)
{
    const double card = makeCard("Pul");
    const Variant v{"Ana"};
    db::Table& t = data().s_hrkt();
    const qint64 key = post(card, {.miktar = 4, .variant = v});
    post(card, {.miktar = 6, .variant = v});
    standOn(card);
    const auto movements = [&] { return scalar("SELECT COUNT(*) FROM s_hrkt WHERE STOKNO = ?", {card}); };
    struct Case {
        const char* what;
        std::function<void()> arrange, undo;
    };
    const Case refused[] = {
        {"no permit held", [] {}, [] {}},
        {"the movement form open", [] { stock::ruleContext().movementForm = true; },
         [] { stock::ruleContext().movementForm = false; }},
        {"the view in edit", [&] { ASSERT_TRUE(t.locate("AUTO_STOKHAREKETNO", {key})); t.edit(); }, [&] { t.cancel(); }},
        {"a scroll handler", [&] { t.afterScroll = [](db::Table&) {}; }, [&] { t.afterScroll = nullptr; }},
        {"a filter", [&] { t.setFilter("MIKTAR > 0"); t.setFiltered(true); },
         [&] { t.setFiltered(false); t.setFilter(""); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        c.arrange();
        {
            std::optional<db::WritePermit> mayDelete;
            if (std::string_view(c.what) != "no permit held")
                mayDelete.emplace(t, db::Write::Delete);
            EXPECT_FALSE(stock::deleteMovementBeside(data(), key));
        }
        c.undo();
        EXPECT_EQ(movements(), 2);
        EXPECT_EQ(balance(card, v, "TOPGIREN"), 10);
    }

    // Beside: the row goes, the balance and the card move back, the view that stood on it stands
    // on the other movement at its next use; a key already gone writes nothing.
    ASSERT_TRUE(t.locate("AUTO_STOKHAREKETNO", {key}));
    {
        db::WritePermit mayDelete(t, db::Write::Delete);
        EXPECT_TRUE(stock::deleteMovementBeside(data(), key));
        EXPECT_TRUE(stock::deleteMovementBeside(data(), key));
    }
    EXPECT_EQ(movements(), 1);
    EXPECT_EQ(balance(card, v, "TOPGIREN"), 6);
    EXPECT_EQ(cardValue(card, "HRKT_GIREN"), 6);
    EXPECT_EQ(t.fieldByName("MIKTAR").asFloat(), 6);
    EXPECT_EQ(stock::findStockBalanceFaults(data()).lines, QStringList());
}

// Posts of one card inside one transaction read its balance rows once; every other write of the
// rows between two posts is seen by the second, so the card totals stay the sum of the rows and
// each post moves its own variant's row.
TEST_F(VariantBalances, PostsInOneTransactionReadTheCardsRowsOnceAndSeeEveryOtherWrite)
{
    const double card = makeCard("Pim");
    const double other = makeCard("Perno");
    const Variant main{"Ana"}, side{"Şube"};
    post(card, {.miktar = 10, .variant = main});
    post(card, {.miktar = 20, .variant = side});
    const QVariantList sideRow{card, QStringLiteral("Şube")};
    const QString bumpSide =
        QStringLiteral("UPDATE sh_bky SET TOPGIREN = TOPGIREN + 5 WHERE STOKNO = ? AND DEPONO = ?");

    {
        kvtest::StatementLog log(database().handle());
        db::Transaction transaction(database());
        for (int i = 0; i < 5; ++i)
            post(card, {.miktar = 1, .variant = main});
        transaction.commit();
        EXPECT_EQ(log.statements.filter(QStringLiteral("FROM sh_bky WHERE STOKNO = ?")).size(), 1)
            << log.statements.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(balance(card, main, "TOPGIREN"), 15);
    EXPECT_EQ(cardValue(card, "HRKT_GIREN"), 35);

    struct Case {
        const char* name;
        std::function<void()> between; // run between two posts of `main`
        double sideIn;                 // the side row's TOPGIREN afterwards
    };
    const Case cases[] = {
        {"a query",
         [&] {
             db::Query q(database(), bumpSide);
             q.addBindValue(card);
             q.addBindValue(QStringLiteral("Şube"));
             q.exec();
         },
         25},
        {"a statement", [&] { db::runStatement(database(), bumpSide, sideRow); }, 25},
        {"a post of another variant", [&] { post(card, {.miktar = 5, .variant = side}); }, 25},
        {"a post of another card", [&] { post(other, {.miktar = 5, .variant = main}); }, 20},
        {"a rolled back post of the same variant",
         [&] {
             db::Transaction inner(database(), db::Transaction::Kind::Own);
             post(card, {.miktar = 100, .variant = main});
             inner.rollback();
         },
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::runStatement(database(), QStringLiteral("UPDATE sh_bky SET TOPGIREN = 20 WHERE STOKNO = ? AND DEPONO = ?"),
                         sideRow);
        const double mainBefore = balance(card, main, "TOPGIREN");
        db::Transaction transaction(database());
        post(card, {.miktar = 1, .variant = main});
        c.between();
        post(card, {.miktar = 1, .variant = main});
        transaction.commit();
        EXPECT_EQ(balance(card, main, "TOPGIREN"), mainBefore + 2);
        EXPECT_EQ(balance(card, side, "TOPGIREN"), c.sideIn);
        EXPECT_EQ(cardValue(card, "HRKT_GIREN"), scalar("SELECT TOTAL(TOPGIREN) FROM sh_bky WHERE STOKNO = ?", {card}));
    }
}

// A move writes the balance row and the card beside their views where their post rules have no more
// to do: the views show the stored values at once, and the change moment and the card's warnings
// come as from the card's post. A card its post rules still work on (a blank price) is posted
// through its view and stores what that post stores.
TEST_F(VariantBalances, AMoveShowsTheStoredRowAndCardAndKeepsTheCardsPostRules)
{
    const double card = makeCard("Pim");
    const Variant depot{"Ana"};
    db::Table& stok = data().stok();
    db::Table& rows = data().sh_bky();
    auto shownAsStored = [&] {
        for (const char* column : {"HRKT_GIREN", "HRKT_CIKAN", "KALAN_MIKTAR", "DEV_MIKTAR"})
            EXPECT_EQ(stok.fieldByName(column).asFloat(), cardValue(card, column)) << column;
        db::Query q(database(), "SELECT DATE1, TIME1 FROM stok WHERE AUTO_STOKNO = ?");
        q.addBindValue(card);
        q.open();
        EXPECT_EQ(stok.fieldByName("DATE1").asDate(), q.field(0).asDate());
        EXPECT_EQ(stok.fieldByName("TIME1").asTime(), q.field(1).asTime());
        ASSERT_TRUE(rows.locate("DEPONO", {"Ana"}));
        for (const char* column : {"TOPGIREN", "TOPCIKAN", "KALAN_MIKTAR"})
            EXPECT_EQ(rows.fieldByName(column).asFloat(), balance(card, depot, column)) << column;
    };
    post(card, {.miktar = 5, .variant = depot, .kpbFiyati = 2});
    updateCard(card, "DATE1 = '2020-01-01', TIME1 = '10:00:00'", {});
    post(card, {.out = true, .miktar = 2, .variant = depot});
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), 3.0);
    EXPECT_GT(stok.fieldByName("DATE1").asDate(), QDate(2020, 1, 1)) << "the change moment moved";
    shownAsStored();

    updateCard(card, "LIMITSINIRLARI_UYARISI = 1, ALTLIMIT = 10", {});
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Uyarı",
                          .text = "Pim\rÜrününün, Stokta Bulunan Miktarı Bulunması Gereken Min.Miktarın Altına Düştü!",
                          .icon = ui::Icon::Warning});
    post(card, {.out = true, .miktar = 1, .variant = depot});
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), 2.0);
    shownAsStored();

    updateCard(card, "LIMITSINIRLARI_UYARISI = 0, KPB_ALIS = NULL", {});
    post(card, {.miktar = 4, .variant = depot});
    EXPECT_EQ(scalar("SELECT KPB_ALIS IS NOT NULL AND KPB_ALIS = 0 FROM stok WHERE AUTO_STOKNO = ?", {card}), 1.0);
    EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), 6.0);
    shownAsStored();
    EXPECT_EQ(stock::findStockBalanceFaults(data()).lines, QStringList());
}

// Whatever the card's own post mends before it writes, a move leaves mended too: each mend sends
// the card totals through the card's post instead of beside its view. Inside one transaction too,
// where a run of moves of one card checks it once until the card is written by anything else.
TEST_F(VariantBalances, AMoveMendsTheCardAsItsOwnPostDoes)
{
    struct Case {
        const char* what;
        const char* assignments; // made on the card before the move
        QVariantList values;
        const char* mended; // true once the card is as its post leaves it
    };
    const Case cases[] = {
        {"a blank sale price", "KPB_SATIS_3 = NULL", {}, "KPB_SATIS_3 IS NOT NULL AND KPB_SATIS_3 = 0"},
        {"a blank foreign price", "DOVIZ_SATIS_1 = NULL", {}, "DOVIZ_SATIS_1 IS NOT NULL AND DOVIZ_SATIS_1 = 0"},
        {"a blank discount", "S_ISK = NULL", {}, "S_ISK IS NOT NULL AND S_ISK = 0"},
        {"early-warning days below one", "LOGICAL2 = 1, NUMBER2 = 0.5", {}, "NUMBER2 = 1"},
        {"a quote in the name", "CINSI = ?", {QStringLiteral("Pim 'A'")}, "CINSI = 'Pim  A '"},
    };
    const Variant depot{"Ana"};
    for (const bool oneTransaction : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (oneTransaction ? ", in one transaction" : ""));
            const double card = makeCard(QStringLiteral("Pim"));
            std::optional<db::Transaction> transaction;
            if (oneTransaction)
                transaction.emplace(database());
            post(card, {.miktar = 5, .variant = depot});
            post(card, {.miktar = 1, .variant = depot});
            updateCard(card, QString::fromLatin1(c.assignments), c.values);
            post(card, {.out = true, .miktar = 2, .variant = depot});
            if (transaction)
                transaction->commit();
            EXPECT_EQ(cardValue(card, "KALAN_MIKTAR"), 4.0);
            EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM stok WHERE AUTO_STOKNO = ?").arg(QLatin1String(c.mended)),
                             {card}),
                      1.0);
        }
    EXPECT_EQ(stock::findStockBalanceFaults(data()).lines, QStringList());
}

// The balance row and the card totals are posted inside the movement's post, sharing its level: a
// card post that refuses (here a foreign-price card whose currency is unknown) rolls the whole
// movement post back. Nothing is stored, the balance row and the card views hold their stored
// values again, and the movement stays in insert for another try, which then stores all of it.
TEST_F(VariantBalances, ARefusedCardPostRollsTheWholeMovementPostBack)
{
    const double card = makeCard("Cıvata");
    const Variant depot{"Ana"};
    post(card, {.miktar = 5, .variant = depot, .kpbFiyati = 2});
    {
        db::Query q(database(),
                    "UPDATE stok SET DOVIZFIYATLARINI_KULLAN = 1, DOVIZ_PARASIMGE = 'XYZ' "
                    "WHERE AUTO_STOKNO = ?");
        q.addBindValue(card);
        q.exec();
    }
    data().stok().refresh();
    standOn(card);
    db::Table& t = data().s_hrkt();
    db::Table& rows = data().sh_bky();
    const int movements = int(scalar("SELECT COUNT(*) FROM s_hrkt"));
    t.insert();
    t.fieldByName("MIKTAR").setAsFloat(3);
    t.fieldByName("TUTAR_TUR").setAsBoolean(false);
    stock::writeVariant(t, depot);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Uyarı"),
                          .text = QStringLiteral("Belittiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! ")});
    EXPECT_THROW(t.post(), db::Abort);
    EXPECT_EQ(int(scalar("SELECT COUNT(*) FROM s_hrkt")), movements);
    EXPECT_EQ(balance(card, depot, "TOPGIREN"), 5.0) << "the balance row moved inside the post is back";
    EXPECT_EQ(cardValue(card, "HRKT_GIREN"), 5.0);
    EXPECT_EQ(t.state(), db::DataSetState::Insert);
    EXPECT_EQ(t.fieldByName("MIKTAR").asFloat(), 3.0);
    EXPECT_EQ(data().stok().state(), db::DataSetState::Browse) << "the card's edit begun inside is dropped";
    EXPECT_EQ(data().stok().fieldByName("HRKT_GIREN").asFloat(), 5.0);
    EXPECT_EQ(rows.state(), db::DataSetState::Browse);
    ASSERT_TRUE(rows.locate("DEPONO", {"Ana"}));
    EXPECT_EQ(rows.fieldByName("TOPGIREN").asFloat(), 5.0);
    EXPECT_EQ(rows.fieldByName("KALAN_MIKTAR").asFloat(), 5.0);

    {
        db::Query q(database(), "UPDATE stok SET DOVIZFIYATLARINI_KULLAN = 0 WHERE AUTO_STOKNO = ?");
        q.addBindValue(card);
        q.exec();
    }
    data().stok().refresh();
    t.post();
    EXPECT_EQ(int(scalar("SELECT COUNT(*) FROM s_hrkt")), movements + 1);
    EXPECT_EQ(balance(card, depot, "TOPGIREN"), 8.0);
    EXPECT_EQ(cardValue(card, "HRKT_GIREN"), 8.0);
    EXPECT_EQ(stock::findStockBalanceFaults(data()).lines, QStringList());
}

} // namespace
} // namespace kvtest
