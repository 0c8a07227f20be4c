// Productions entered, changed and deleted through the rules and the buffer engine: the movements
// each state word leaves, the product card's price, a change of product, subcontractor and part
// stock, the buffer arithmetic, the refusals, and the balances after a random run.

#include <cmath>
#include <random>
#include <tuple>

#include <sqlite3.h>

#include "../support/money_residue.h"
#include "documents/document_session.h"
#include "production/production_document.h"
#include "core/rights/rights.h"
#include "core/settings/program_options.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/row_walk.h"
#include "platform/app_state.h"
#include "production/engine.h"
#include "production/production_flags.h"
#include "platform/scoped_value.h"
#include "production/rule_context.h"
#include "production_fixture.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

// Drives productions through the same path as the program: a header and part rows are typed into
// the buffers u_tmp and uh_tmp, saved into uretim and u_hrkt, and the stock and account movements
// they leave are counted with SQL. Most tests start from the same production, so its amounts recur
// throughout. Tests that work in the open buffers set the productionScreen flag first and end by
// cancelling or saving, while the others use the fixture's save, edit and delete helpers. Many
// finish by asking for disagreements, which must be 0 when the balances match the movements.
class ProductionEngine : public ProductionTest {
protected:
    // The returned numbers are the record keys the queries below bind. The names matter too: some
    // tests look for 'Masa' or "Atölye Usta" in the saved rows.
    ProductionEngine()
    {
        product = addCard("Masa");
        legs = addCard("Ayak");
        top = addCard("Tabla");
        screws = addCard("Vida");
        workshop = addAccount("Atölye Usta");
    }

    // The reference production. Its parts cost 4 × 25 + 1 × 50 = 150; over the 10 - 2 = 8 good
    // units that is 18.75 each. Labour is 10 × 5 = 50 and stays outside the cost. With two parts,
    // a waste and a subcontractor it leaves five movements: product, waste, two parts and labour.
    Production table(const QString& word = QStringLiteral("Tamamlandı"))
    {
        Production p;
        p.product = product;
        p.produced = 10;
        p.waste = 2;
        p.hesap = word;
        p.subcontractor = workshop;
        p.labour = 5;
        p.parts = {{legs, 4, 25}, {top, 1, 50}};
        return p;
    }

    // Reads the purchase price from the database and not from the open stok table, so it shows
    // what was really written.
    double cardPrice(double stokno) { return scalar("SELECT KPB_ALIS FROM stok WHERE AUTO_STOKNO = ?", {stokno}); }

    double product = 0, legs = 0, top = 0, screws = 0, workshop = 0;
};

// Each round saves a completed production, changes only its word and counts the movements left. It
// then goes back to the completed word, so both removing and writing again are covered.
TEST_F(ProductionEngine, EachStateWordLeavesItsMovements)
{
    // The int fields are the numbers of movements expected after the edit; cardPrice tells whether
    // that save writes the product card's price.
    struct Case {
        const char* typed;
        const char* stored;
        int product, waste, parts, labour;
        bool cardPrice;
    };
    // A typed return word becomes the completed word; the return word's own matrix (stock only)
    // is the arithmetic test's.
    const std::vector<Case> cases = {
        {"Tamamlandı", "Tamamlandı", 1, 1, 2, 1, true}, {"Açık", "Açık", 1, 1, 2, 1, true},
        {"Kapalı", "Kapalı", 1, 1, 2, 1, true},         {"Taksit", "Taksit", 1, 1, 2, 0, true},
        {"İade", "Tamamlandı", 1, 1, 2, 1, true},       {"Sipariş", "Sipariş", 0, 0, 0, 0, false},
        {"İptal", "İptal", 0, 0, 0, 0, false},          {"Teklif", "Teklif", 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const double urno = saveProduction(table());
        // The first save has already priced the card. The price is put back to 0 so that 18.75
        // further down can only come from the edit.
        EXPECT_DOUBLE_EQ(cardPrice(product), 18.75);
        db::Query reset(database(), "UPDATE stok SET KPB_ALIS = 0");
        reset.exec();
        // The UPDATE went past the open stok table, which has to read the card again before the
        // next save works with it.
        data().stok().refresh();
        editProduction(
            urno, [&](db::Table& h, db::Table&) { h.fieldByName("HESAP").setAsString(QString::fromUtf8(c.typed)); });
        // The stored word may differ from the typed one, as with "İade", so both the key and the
        // stored spelling have to match.
        EXPECT_EQ(
            count("SELECT COUNT(*) FROM uretim WHERE AUTO_URNO = ? AND HESAP = ?", {urno, QString::fromUtf8(c.stored)}),
            1);
        // The first save left 1, 1, 2 and 1. A smaller count here means the edit removed what the
        // new word does not post, such as the labour under "Taksit".
        EXPECT_EQ(productMovements(urno, false), c.product);
        EXPECT_EQ(productMovements(urno, true), c.waste);
        EXPECT_EQ(partMovements(urno), c.parts);
        EXPECT_EQ(labourMovements(urno), c.labour);
        EXPECT_DOUBLE_EQ(cardPrice(product), c.cardPrice ? 18.75 : 0.0);
        EXPECT_EQ(disagreements(), 0);
        // Back to the completed word: everything is written again.
        editProduction(urno, [&](db::Table& h, db::Table&) { h.fieldByName("HESAP").setAsString("Tamamlandı"); });
        // One product, one waste, two parts and one labour movement make 5; a higher sum would
        // mean old movements were left beside the new ones.
        EXPECT_EQ(productMovements(urno, false) + productMovements(urno, true) + partMovements(urno)
                      + labourMovements(urno),
                  5);
    }
}

// Parts, labour and VAT whose doubles do not add up to whole kuruş: what the save writes (the
// totals, the rows, the labour's movement and the subcontractor's balance) is the money shown.
TEST_F(ProductionEngine, SavedAmountsAreTheMoneyShownWithoutResidue)
{
    // Both VAT modes are saved before the columns are scanned, so the one scan at the end covers
    // the rows of both productions.
    for (const char* mode : {"Hariç", "Dahil"}) {
        SCOPED_TRACE(mode);
        Production p = table();
        p.kdvMode = QString::fromUtf8(mode);
        p.labour = 3.33;
        p.labourInCost = true;
        p.produced = 7;
        p.waste = 0;
        // The values after the key are quantity, price, VAT and discount percentage. The products
        // fall between whole kuruş: 1.5 × 33.33 is 49.995, which is kept as 50.00, and 7.5 % of
        // 53.31 is 3.998, kept as 4.00.
        p.parts = {{legs, 3, 17.77, 18, 7.5}, {top, 1.5, 33.33, 8}, {screws, 7, 1.1, 18, 2.5}};
        // In the "Hariç" round the VAT is rounded once over the sum: 8.8758 + 4.00 + 1.3518 =
        // 14.2276, so 14.23 is stored.
        const double urno = saveProduction(p);
        // 53.31 less 4.00 is 49.31 with 8.88 VAT, 50.00, 7.70 less 0.19 is 7.51 with 1.35.
        if (p.kdvMode == QStringLiteral("Hariç"))
            EXPECT_DOUBLE_EQ(scalar("SELECT UR_KPB_KDVTUTAR FROM uretim WHERE AUTO_URNO = ?", {urno}),
                             std::round((49.31 * 0.18 + 50 * 0.08 + 7.51 * 0.18) * 100) / 100);
    }
    // The header, its rows, the labour's movement and the balances are all listed, because an
    // unrounded amount in one would be carried into the next.
    const std::vector<testsupport::MoneyColumns> columns = {
        {QStringLiteral("uretim"),
         {"UR_KPB_KDVTUTAR", "UR_DVZ_KDVTUTAR", "UR_KPB_ARATOPLAM", "UR_DVZ_ARATOPLAM", "UR_KPB_GENELMALIYET",
          "UR_DVZ_GENELMALIYET", "KPB_ISCILIK_TUTAR", "DVZ_ISCILIK_TUTAR"}},
        {QStringLiteral("u_hrkt"), {"KPB_TUTARI", "DVZ_TUTARI", "KPB_STR_TOP", "DVZ_STR_TOP"}},
        {QStringLiteral("c_hrkt"), {"KPB_TUTAR", "DOVIZ_TUTAR", "H_TUTAR"}},
        {QStringLiteral("bakiye"), {"HAREKET_BORC", "HAREKET_ALACAK", "TOPLAM_BORC", "TOPLAM_ALACAK", "TOPLAM_BAKIYE"}},
    };
    // The answer lists the offending values, so a failure prints each of them and not just a
    // count.
    const QStringList residue = testsupport::moneyResidue(data().uretim().database(), columns);
    EXPECT_TRUE(residue.isEmpty()) << residue.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProductionEngine, ACompletedProductionWritesProductWasteAndLabour)
{
    const double urno = saveProduction(table());
    // The part rows 100 + 50 (VAT inside), over 10 − 2 units ("Fire Dahil").
    EXPECT_DOUBLE_EQ(scalar("SELECT UR_KPB_GENELMALIYET FROM uretim WHERE AUTO_URNO = ?", {urno}), 150);
    // 150 / (10 - 2): in this mode the good units carry the cost of the wasted ones.
    EXPECT_DOUBLE_EQ(scalar("SELECT UR_KPB_BIRIMMALIYET FROM uretim WHERE AUTO_URNO = ?", {urno}), 18.75);
    // Labour is paid for all 10 units, waste included.
    EXPECT_DOUBLE_EQ(scalar("SELECT KPB_ISCILIK_TUTAR FROM uretim WHERE AUTO_URNO = ?", {urno}), 50);
    // The tail of several queries on the product's own movement. Product and waste share
    // ISLENDIGI_YER 'U' and the production's number; LOGICAL5 tells them apart, and is read
    // through COALESCE because it may be null.
    const QString product = QStringLiteral("FROM s_hrkt WHERE FAT_HAREKETIYSE_AUTO_FHNO = ? AND ISLENDIGI_YER = 'U' "
                                           "AND COALESCE(LOGICAL5, 0) = 0");
    // Only the good units enter the stock as product, 10 - 2 = 8.
    EXPECT_DOUBLE_EQ(scalar("SELECT MIKTAR " + product, {urno}), 8);
    // The product comes in, so TUTAR_TUR is 0; the parts go out and have 1.
    EXPECT_EQ(count("SELECT COUNT(*) " + product + " AND DEPONO = 'Depo1' AND COALESCE(TUTAR_TUR, 0) = 0", {urno}), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT KPB_FIYATI " + product, {urno}), 18.75);
    const QString waste = QStringLiteral("FROM s_hrkt WHERE FAT_HAREKETIYSE_AUTO_FHNO = ? AND ISLENDIGI_YER = 'U' "
                                         "AND LOGICAL5 = 1");
    // The other 2 units go to the scrap depot under their own code, so 8 + 2 accounts for
    // everything produced.
    EXPECT_DOUBLE_EQ(scalar("SELECT MIKTAR " + waste, {urno}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) " + waste + " AND DEPONO = 'FR-Depo' AND OZELKODU = 'Fire'", {urno}), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT KPB_FIYATI " + waste, {urno}), 0); // "Fire Dahil"
    // The subcontractor is credited 10 × 5 for the labour.
    EXPECT_DOUBLE_EQ(scalar("SELECT KPB_TUTAR FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND ISLENDIGI_YER = 'U' "
                            "AND COALESCE(TUTAR_TUR, 0) = 0 AND ISL_TUR = 'Taahhüt'",
                            {urno}),
                     50);
    // The parts leave at their VAT-inclusive unit price.
    EXPECT_DOUBLE_EQ(scalar("SELECT m.KPB_FIYATI FROM s_hrkt m JOIN u_hrkt r ON m.FAT_HAREKETIYSE_AUTO_FHNO = "
                            "r.AUTO_UHNO WHERE m.ISLENDIGI_YER = 'Ü' AND r.STOKNO = ? AND m.TUTAR_TUR = 1",
                            {legs}),
                     25);
    // Both part rows carry the product's name and the key of the state word, copied from the
    // header.
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_hrkt WHERE URNO = ? AND CARI_ADI = 'Masa' AND HESAP_PRM = '66'", {urno}),
              2);
    ASSERT_TRUE(data().uretim().locate("AUTO_URNO", {urno}));
    EXPECT_EQ(data().uretim().fieldByName("KPB_SIMGE").asString(), QStringLiteral("TL"));
    EXPECT_EQ(data().uretim().fieldByName("FASONCU_TIC_UNVAN").asString(), QStringLiteral("Atölye Usta - Atölye "));

    // "Fire Hariç": the unit cost over all 10 units, and the waste carries it.
    editProduction(urno, [](db::Table& h, db::Table&) { h.fieldByName("LOGICAL10").setAsBoolean(true); });
    // The cost is unchanged at 150, now spread over all 10 units: 150 / 10 = 15.
    EXPECT_DOUBLE_EQ(scalar("SELECT UR_KPB_BIRIMMALIYET FROM uretim WHERE AUTO_URNO = ?", {urno}), 15);
    // The same movement had price 0 before the edit, so the save rewrote it instead of keeping the
    // old one.
    EXPECT_DOUBLE_EQ(scalar("SELECT KPB_FIYATI " + waste, {urno}), 15);
    // No waste left: its movement goes.
    editProduction(urno, [](db::Table& h, db::Table&) { h.fieldByName("UR_STOKFIRESI").setAsFloat(0); });
    // An edit that takes the waste to 0 has to delete the movement written earlier, and the
    // product's must survive it.
    EXPECT_EQ(productMovements(urno, true), 0);
    EXPECT_EQ(productMovements(urno, false), 1);
    EXPECT_EQ(disagreements(), 0);
}

// The postings are calls of the save engine, not events of the saved tables: after-post and
// after-delete handlers put on uretim and u_hrkt by another installer run beside them and replace
// nothing of what a save and a delete post.
TEST_F(ProductionEngine, AnotherInstallerOnTheSavedTablesLeavesThePostingAlone)
{
    // Counts the events heard, which separates "the handlers ran and changed nothing" from "the
    // handlers never ran".
    int heard = 0;
    for (db::Table* saved : {&data().uretim(), &data().u_hrkt()}) {
        // Both the header table and the row table get handlers for both events, so every kind of
        // write in a save and a delete is covered.
        saved->afterPost = [&heard](db::Table&) { ++heard; };
        saved->afterDelete = [&heard](db::Table&) { ++heard; };
    }
    const double urno = saveProduction(table());
    EXPECT_GT(heard, 0) << "the other installer's handlers ran";
    EXPECT_EQ(productMovements(urno, false), 1);
    EXPECT_EQ(productMovements(urno, true), 1);
    EXPECT_EQ(partMovements(urno), 2);
    EXPECT_EQ(labourMovements(urno), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT UR_KPB_BIRIMMALIYET FROM uretim WHERE AUTO_URNO = ?", {urno}), 18.75);

    // A change of a part row reposts its movement; the delete takes every movement.
    heard = 0;
    // The counter was set back to 0, so the check after this edit cannot be met by the events of
    // the first save.
    editProduction(urno, [](db::Table&, db::Table& rows) {
        rows.first();
        rows.edit();
        rows.fieldByName("MIKTAR").setAsFloat(3);
        rows.post();
    });
    EXPECT_GT(heard, 0);
    // Still 2: the changed row's movement is written in place of the old one and not added to it.
    EXPECT_EQ(partMovements(urno), 2);
    deleteProduction(urno);
    // With the foreign handlers in place the delete must still find and remove all five movements.
    EXPECT_EQ(productMovements(urno, false) + productMovements(urno, true) + partMovements(urno)
                  + labourMovements(urno),
              0);
    EXPECT_EQ(disagreements(), 0);
}

// A part row that names no depot is taken from the production's own depot: its saved row and its
// stock movement carry that depot and no depot-less variant of the part appears. A production
// without a depot (a company that keeps none) leaves its parts depot-less as before.
TEST_F(ProductionEngine, APartWithoutADepotIsTakenFromTheProductionsDepot)
{
    // takenFrom is the depot expected on both the saved row and its movement: the part's own when
    // it has one, otherwise the production's.
    const struct {
        const char* what;
        const char* productionDepot;
        const char* partDepot;
        const char* takenFrom;
    } cases[] = {
        {"part without depot", "Depo1", "", "Depo1"},
        {"part with its own depot", "Depo1", "Depo2", "Depo2"},
        {"no depots at all", "", "", ""},
    };
    // The case without depots stands last: a balance without a depot that it leaves for the screws
    // would be counted by the check the other cases make.
    for (const auto& c : cases) {
        Production p = table();
        p.depot = QString::fromUtf8(c.productionDepot);
        // Quantity 7.5, price 1, VAT 18, no discount; the variant holds only the depot.
        p.parts = {{screws, 7.5, 1, 18, 0, stock::Variant{QString::fromUtf8(c.partDepot)}}};
        const double urno = saveProduction(p);
        // COALESCE lets an empty depot match whether it is stored as null or as an empty text.
        EXPECT_EQ(count("SELECT COUNT(*) FROM u_hrkt WHERE URNO = ? AND COALESCE(DEPONO, '') = ?",
                        {urno, QString::fromUtf8(c.takenFrom)}),
                  1)
            << c.what;
        EXPECT_EQ(count("SELECT COUNT(*) FROM s_hrkt m JOIN u_hrkt r ON m.FAT_HAREKETIYSE_AUTO_FHNO = r.AUTO_UHNO "
                        "WHERE r.URNO = ? AND m.ISLENDIGI_YER = 'Ü' AND COALESCE(m.DEPONO, '') = ?",
                        {urno, QString::fromUtf8(c.takenFrom)}),
                  1)
            << c.what;
        // Only a production with a depot promises that no depot-less balance appears; in the third
        // case one is expected.
        if (*c.productionDepot)
            EXPECT_EQ(count("SELECT COUNT(*) FROM sh_bky WHERE STOKNO = ? AND COALESCE(DEPONO, '') = ''", {screws}), 0)
                << c.what;
        // Each production is deleted before the next, and the final check then covers the way back
        // as well.
        deleteProduction(urno);
    }
    EXPECT_EQ(disagreements(), 0);
}

TEST_F(ProductionEngine, TheCardPriceFollowsTheCardsVatAndTheOption)
{
    // This card's prices are kept without VAT, unlike the production, whose cost has the VAT
    // inside.
    const double excluding = addCard({.name = "Sehpa", .pricesIncludeVat = false, .aKdv = 18});
    Production p = table();
    p.product = excluding;
    p.waste = 0;
    p.parts = {{legs, 1, 118}};
    p.produced = 1;
    saveProduction(p);
    // One unit costs 118 with VAT, and the card takes it without: 118 / 1.18 = 100.
    EXPECT_NEAR(cardPrice(excluding), 100, 1e-9);

    // With this option on, saving leaves the card alone. The second production costs 236 and would
    // otherwise bring the price to 200, so an unchanged 100 shows that the option was heeded.
    core::setProgramSwitch(&core::ProgramSwitches::productionKeepsCardPrice, true);
    p.parts = {{legs, 1, 236}};
    saveProduction(p);
    EXPECT_NEAR(cardPrice(excluding), 100, 1e-9);
}

// Everything a movement can hang on is changed in a single edit, and the movements are then
// counted by stock and by account, so one left under an old key shows up.
TEST_F(ProductionEngine, ChangingProductSubcontractorAndPartStockLeavesNoOldMovement)
{
    const double urno = saveProduction(table());
    const double other = addCard("Dolap");
    const double otherWorkshop = addAccount("Yan Atölye");
    editProduction(urno, [&](db::Table&, db::Table& rows) {
        ASSERT_TRUE(production::uretilecek_stogu_ata(data(), other));
        // The quantities are typed after the product is assigned, so the save has 10 and 2
        // whatever the assignment did to them.
        data().u_tmp().fieldByName("UR_STOKMIKTARI").setAsFloat(10);
        data().u_tmp().fieldByName("UR_STOKFIRESI").setAsFloat(2);
        ASSERT_TRUE(production::fasoncuyu_uretime_ata(data(), otherWorkshop));
        rows.first();
        // Passing the row's AUTO_URHTMPNO puts the new stock into that existing row; without it
        // the call would add a row. Quantity and price are typed afterwards, so they belong to the
        // new stock.
        ASSERT_TRUE(
            production::stogu_uretime_ekle(data(), screws, std::nullopt, rows.fieldByName("AUTO_URHTMPNO").asFloat()));
        rows.fieldByName("MIKTAR").setAsFloat(4);
        rows.fieldByName("KPB_FIYATI").setAsFloat(25);
        rows.post();
    });
    // Counts a card's movements both as product or waste ('U') and as part ('Ü').
    const auto on = [&](double stokno) {
        return count("SELECT COUNT(*) FROM s_hrkt WHERE STOKNO = ? AND ISLENDIGI_YER IN ('U', 'Ü')", {stokno});
    };
    EXPECT_EQ(on(product), 0);
    EXPECT_EQ(on(legs), 0);
    // The new product has two movements, its 8 good units and its 2 wasted ones.
    EXPECT_EQ(on(other), 2);
    EXPECT_EQ(on(screws), 1);
    // The untouched part must keep exactly one movement, neither lost nor doubled by the edit
    // around it.
    EXPECT_EQ(on(top), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND ISLENDIGI_YER = 'U'", {workshop}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND ISLENDIGI_YER = 'U'", {otherWorkshop}), 1);
    // The movement of a part names the product it went into, so it has to follow the change to
    // "Dolap".
    EXPECT_EQ(count("SELECT COUNT(*) FROM s_hrkt WHERE STOKNO = ? AND CARI_ADI_SOYADI = 'Dolap'", {screws}), 1);
    EXPECT_EQ(disagreements(), 0);
}

// The row goes from the buffer first, and its saved row and movement go only when the edit is
// saved; the full delete follows on the same production.
TEST_F(ProductionEngine, ARowRemovedInTheBufferTakesItsMovementAndDeleteTakesEverything)
{
    const double urno = saveProduction(table());
    editProduction(urno, [&](db::Table&, db::Table& rows) {
        ASSERT_TRUE(rows.locate("STOKNO", {top}));
        // Removing a row asks the user first. The answer has to be queued before remove() is
        // called, since the question is asked inside it.
        boxes->expectMessage(ui::Answer::Yes, {.text = QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?")});
        rows.remove();
    });
    // One of two parts is left, and the cost falls by its row: 150 - 50 = 100.
    EXPECT_EQ(partMovements(urno), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_hrkt WHERE URNO = ?", {urno}), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT UR_KPB_GENELMALIYET FROM uretim WHERE AUTO_URNO = ?", {urno}), 100);

    deleteProduction(urno);
    // The counts name no production, so they would also find rows left behind by the edit before
    // the delete.
    EXPECT_EQ(count("SELECT COUNT(*) FROM uretim"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_hrkt"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM s_hrkt WHERE ISLENDIGI_YER IN ('U', 'Ü')"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE ISLENDIGI_YER = 'U'"), 0);
    EXPECT_EQ(disagreements(), 0);
}

// The production is opened by hand and not through editProduction, because the buffers have to be
// dropped instead of saved.
TEST_F(ProductionEngine, CancellingLeavesTheSavedProductionAsItWas)
{
    const double urno = saveProduction(table());
    // The flag goes back to its former value when the scope ends, also when an assertion leaves
    // the test early.
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    openProduction(urno);
    data().u_tmp().fieldByName("UR_STOKMIKTARI").setAsFloat(99);
    cancelProductionBuffers(data());
    EXPECT_FALSE(production::productionInBuffers(data()));
    // The 99 was only ever in the buffer; the stored quantity is still the 10 of the save, and the
    // header buffer is empty.
    EXPECT_DOUBLE_EQ(scalar("SELECT UR_STOKMIKTARI FROM uretim WHERE AUTO_URNO = ?", {urno}), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM u_tmp"), 0);
}

// Follows one production field by field without saving. Each check reads a field that the test did
// not type, so it shows what the rules filled in after the change before it.
TEST_F(ProductionEngine, TypingInTheBuffersRecalculatesTheRowAndTheTotals)
{
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    EXPECT_EQ(askProduction(data(), documents::DocumentMode::New), documents::OpenAnswer::Opened);
    db::Table& h = data().u_tmp();
    db::Table& rows = data().uh_tmp();
    // A new production: today, quantity 1, "Fire Dahil", the completed word, the company's VAT.
    EXPECT_EQ(h.fieldByName("UR_TARIHI").asDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(h.fieldByName("UR_STOKMIKTARI").asFloat(), 1);
    EXPECT_FALSE(h.fieldByName("LOGICAL10").asBoolean());
    EXPECT_EQ(h.fieldByName("HESAP").asString(), QStringLiteral("Tamamlandı"));
    EXPECT_EQ(h.fieldByName("HESAP_PRM").asString(), QStringLiteral("66"));
    // Later amounts depend on this rate: it gives the 1.18 in the "Hariç" check below.
    EXPECT_DOUBLE_EQ(h.fieldByName("STNDRT_KDV").asFloat(), 18);
    ASSERT_TRUE(production::uretilecek_stogu_ata(data(), product));
    ASSERT_TRUE(production::stogu_uretime_ekle(data(), legs));
    rows.fieldByName("MIKTAR").setAsFloat(4);
    rows.fieldByName("KPB_FIYATI").setAsFloat(25);
    rows.fieldByName("ISK_YUZDE").setAsFloat(10);
    // 4 × 25 = 100, and 10 % off leaves 90; the amount before the discount is kept beside the one
    // after it.
    EXPECT_DOUBLE_EQ(rows.fieldByName("KPB_TUTARI").asFloat(), 100);
    EXPECT_DOUBLE_EQ(rows.fieldByName("KPB_STR_TOP").asFloat(), 90);
    // The row being typed counts in the totals before it is posted.
    EXPECT_DOUBLE_EQ(h.fieldByName("UR_KPB_GENELMALIYET").asFloat(), 90);
    rows.post();
    h.fieldByName("UR_STOKMIKTARI").setAsFloat(3);
    // 90 / 3 = 30, recalculated from the header change alone, with no row touched.
    EXPECT_DOUBLE_EQ(h.fieldByName("UR_KPB_BIRIMMALIYET").asFloat(), 30);
    h.fieldByName("UR_STOKFIRESI").setAsFloat(3);
    EXPECT_DOUBLE_EQ(h.fieldByName("UR_KPB_BIRIMMALIYET").asFloat(), 0); // nothing left but waste
    h.fieldByName("KDV_DHL_HRC").setAsString("hariç");
    // The typed mode is put into its stored spelling, as happens with the state word further down.
    EXPECT_EQ(h.fieldByName("KDV_DHL_HRC").asString(), QStringLiteral("Hariç"));
    EXPECT_NEAR(h.fieldByName("UR_KPB_GENELMALIYET").asFloat(), 90 * 1.18, 1e-9);
    h.fieldByName("HESAP").setAsString("sipariş");
    EXPECT_EQ(h.fieldByName("HESAP").asString(), QStringLiteral("Sipariş"));
    EXPECT_EQ(h.fieldByName("HESAP_PRM").asString(), QStringLiteral("4"));

    // Currency pricing in USD: both rates the buying rate (the company follows "ALIS"), the row's
    // foreign price from its own price, and back.
    h.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
    h.fieldByName("DVZ_SIMGE").setAsString("USD");
    EXPECT_DOUBLE_EQ(h.fieldByName("DVZ_ALIS_KURU").asFloat(), 29);
    // The selling rate follows the buying rate, so conversions in either direction use 29.
    EXPECT_DOUBLE_EQ(h.fieldByName("DVZ_SATIS_KURU").asFloat(), 29);
    rows.first();
    rows.edit();
    rows.fieldByName("KPB_FIYATI").setAsFloat(58);
    // Typing either price sets the other: 58 / 29 = 2 here, then 3 × 29 = 87 the other way.
    EXPECT_DOUBLE_EQ(rows.fieldByName("DVZ_FIYATI").asFloat(), 2);
    rows.fieldByName("DVZ_FIYATI").setAsFloat(3);
    EXPECT_DOUBLE_EQ(rows.fieldByName("KPB_FIYATI").asFloat(), 87);
    rows.post();
    // Switching currency pricing off empties the currency, sets the rates to 0 and the foreign price to 0.
    h.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(false);
    EXPECT_TRUE(h.fieldByName("DVZ_SIMGE").asString().isEmpty());
    EXPECT_DOUBLE_EQ(h.fieldByName("DVZ_ALIS_KURU").asFloat(), 0);
    rows.first();
    EXPECT_DOUBLE_EQ(rows.fieldByName("DVZ_FIYATI").asFloat(), 0);
    // Only the foreign side is emptied; the own price keeps the 87 that was worked out while the
    // rate was still there.
    EXPECT_DOUBLE_EQ(rows.fieldByName("KPB_FIYATI").asFloat(), 87);
    cancelProductionBuffers(data());
}

// The totals keep the part rows they read while the buffer is unwritten: every way the rows
// change afterwards shows in the totals, and a new production opened over an unsaved one starts
// with no rows.
TEST_F(ProductionEngine, TheTotalsFollowEveryChangeOfThePartRowsAndANewProductionStartsEmpty)
{
    // One buffer is used throughout, so each expected cost builds on the one before it.
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    ASSERT_EQ(askProduction(data(), documents::DocumentMode::New), documents::OpenAnswer::Opened);
    db::Table& h = data().u_tmp();
    db::Table& rows = data().uh_tmp();
    ASSERT_TRUE(production::uretilecek_stogu_ata(data(), product));
    // Reads the header field at each call without asking for a calculation, so it shows whether
    // the rules had already updated it.
    const auto cost = [&] { return h.fieldByName("UR_KPB_GENELMALIYET").asFloat(); };
    // The rows come to 4 × 25 + 1 × 50 + 10 × 2 = 170.
    for (const auto& [stokno, quantity, price] : {std::tuple{legs, 4.0, 25.0}, {top, 1.0, 50.0}, {screws, 10.0, 2.0}}) {
        ASSERT_TRUE(production::stogu_uretime_ekle(data(), stokno));
        rows.fieldByName("MIKTAR").setAsFloat(quantity);
        rows.fieldByName("KPB_FIYATI").setAsFloat(price);
        rows.post();
    }
    EXPECT_DOUBLE_EQ(cost(), 170);

    // A posted row edited: its typed values replace its stored ones, field by field.
    ASSERT_TRUE(rows.locate("STOKNO", {top}));
    rows.edit();
    rows.fieldByName("MIKTAR").setAsFloat(3);
    // The row is not posted yet, but its 3 × 50 = 150 already stands in for the stored 50: 170 -
    // 50 + 150 = 270. With the price at 40 it is 120, so 240.
    EXPECT_DOUBLE_EQ(cost(), 270);
    rows.fieldByName("KPB_FIYATI").setAsFloat(40);
    EXPECT_DOUBLE_EQ(cost(), 240);
    rows.cancel();
    // Cancelling brings back the stored row's 50 in the totals, not only in the row.
    EXPECT_DOUBLE_EQ(cost(), 170);
    rows.edit();
    rows.fieldByName("MIKTAR").setAsFloat(3);
    rows.post();
    EXPECT_DOUBLE_EQ(cost(), 270);

    // A row written beside the views, then the totals asked for.
    db::runStatement(database(), "UPDATE uh_tmp SET KPB_TUTARI = 30, KPB_STR_TOP = 30 WHERE STOKNO = ?", {screws});
    // A plain statement passes the table's events by, so the totals have to be asked for. The
    // screws now count 30 instead of 20: 100 + 150 + 30 = 280.
    production::uretim_altini_hesapla(data());
    EXPECT_DOUBLE_EQ(cost(), 280);

    ASSERT_TRUE(rows.locate("STOKNO", {legs}));
    boxes->expectMessage(ui::Answer::Yes, {.text = QStringLiteral("Kaydı Silmek İstediğinizden Emin Misiniz?")});
    rows.remove();
    // Without the legs' 100 the remaining rows give 150 + 30 = 180.
    EXPECT_DOUBLE_EQ(cost(), 180);

    // Left unsaved: the next new production has no rows and no totals.
    ASSERT_EQ(askProduction(data(), documents::DocumentMode::New), documents::OpenAnswer::Opened);
    // Checked in the database as well as in the open table, since either could still hold the rows
    // of the production left unsaved.
    EXPECT_EQ(count("SELECT COUNT(*) FROM uh_tmp"), 0);
    EXPECT_TRUE(rows.isEmpty());
    ASSERT_TRUE(production::uretilecek_stogu_ata(data(), product));
    ASSERT_TRUE(production::stogu_uretime_ekle(data(), legs));
    rows.fieldByName("KPB_FIYATI").setAsFloat(7);
    // Only the price was typed, so the row counts with the quantity of 1 it started with. A row
    // kept from before would show here as a higher cost.
    EXPECT_DOUBLE_EQ(cost(), 7);
    cancelProductionBuffers(data());
}

// A posted part row is taken into the kept rows by itself; whatever else wrote the buffer before
// the post (another connection's commit, a statement beside the views) has every row read again.
// After each post the totals are those of the rows as stored.
TEST_F(ProductionEngine, EveryPostedPartRowShowsInTheTotalsWhateverElseWroteTheBuffer)
{
    // The cases compare the header's cost with the sum stored in uh_tmp, instead of with fixed
    // numbers, because other writers change the rows along the way.
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    ASSERT_EQ(askProduction(data(), documents::DocumentMode::New), documents::OpenAnswer::Opened);
    db::Table& h = data().u_tmp();
    db::Table& rows = data().uh_tmp();
    ASSERT_TRUE(production::uretilecek_stogu_ata(data(), product));
    sqlite3* other = nullptr;
    // A second connection of its own to the same file, opened past the db layer, so that its
    // commits are truly another connection's.
    ASSERT_EQ(sqlite3_open_v2(database().filePath().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // Waits up to 5 seconds for a lock instead of failing at once as busy.
    sqlite3_busy_timeout(other, 5000);
    // Adds 1 to the amounts of the oldest row. Both amount columns move together, so the row stays
    // consistent for the cost and for the stored sum.
    const auto otherCommits = [&] {
        ASSERT_EQ(sqlite3_exec(other,
                               "UPDATE uh_tmp SET KPB_TUTARI = KPB_TUTARI + 1, KPB_STR_TOP = KPB_STR_TOP + 1 "
                               "WHERE AUTO_URHTMPNO = (SELECT MIN(AUTO_URHTMPNO) FROM uh_tmp)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(other);
    };
    // Runs on the program's own connection but not through the open table, and doubles every row
    // of the legs.
    const auto besideTheViews = [&] {
        db::runStatement(database(),
                         "UPDATE uh_tmp SET KPB_TUTARI = 2 * KPB_TUTARI, KPB_STR_TOP = 2 * KPB_STR_TOP "
                         "WHERE STOKNO = ?",
                         {legs});
    };
    // meanwhile runs after the values are typed and before the post. That is the moment at which
    // the kept rows are out of date, and taking in only the posted row would miss the other write.
    const auto typeNew = [&](double stokno, double quantity, double price, const std::function<void()>& meanwhile) {
        ASSERT_TRUE(production::stogu_uretime_ekle(data(), stokno));
        rows.fieldByName("MIKTAR").setAsFloat(quantity);
        rows.fieldByName("KPB_FIYATI").setAsFloat(price);
        meanwhile();
        rows.post();
    };
    // The same for a row that is already stored; here the typed row replaces one that may just
    // have been changed underneath it.
    const auto changeFirst = [&](double quantity, const std::function<void()>& meanwhile) {
        rows.first();
        rows.edit();
        rows.fieldByName("MIKTAR").setAsFloat(quantity);
        meanwhile();
        rows.post();
    };
    const auto nothing = [] {};
    struct Case {
        const char* name;
        std::function<void()> write;
    };
    // The cases run in this order on the same buffer, each starting from the rows the last one
    // left. The first two give 4 × 25 = 100 and then 150.
    const Case cases[] = {
        {"the first row", [&] { typeNew(legs, 4, 25, nothing); }},
        {"a row after it", [&] { typeNew(top, 1, 50, nothing); }},
        {"a stored row changed", [&] { changeFirst(5, nothing); }},
        {"a row posted after another connection's commit", [&] { typeNew(screws, 10, 2, otherCommits); }},
        {"a stored row posted after another connection's commit", [&] { changeFirst(6, otherCommits); }},
        {"a row posted after a statement beside the views", [&] { typeNew(legs, 2, 3, besideTheViews); }},
        {"a row after those", [&] { typeNew(top, 3, 7, nothing); }},
    };
    // TOTAL answers 0 and not null when there are no rows. The rows have no discount or added VAT,
    // so their gross amounts add up to the cost.
    const auto stored = [&] { return scalar("SELECT TOTAL(KPB_TUTARI) FROM uh_tmp"); };
    const auto cost = [&] { return h.fieldByName("UR_KPB_GENELMALIYET").asFloat(); };
    // Raised by one for each case, so that setting it is a real change and makes the totals be
    // worked out again while leaving the cost alone.
    double produced = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        EXPECT_DOUBLE_EQ(cost(), stored());
        // The totals asked again from the kept rows.
        h.fieldByName("UR_STOKMIKTARI").setAsFloat(++produced);
        // The first comparison covers the totals after the post, this one the rows kept for later
        // use; a wrong kept row could pass the first and fail here.
        EXPECT_DOUBLE_EQ(cost(), stored());
    }
    // Five cases add a row and two change one, so exactly five rows are left.
    EXPECT_EQ(count("SELECT COUNT(*) FROM uh_tmp"), 5);
    sqlite3_close(other);
    cancelProductionBuffers(data());
}

// However the last production left the buffers, a new one starts with no part rows and no totals
// of them: its first typed row is its whole cost.
TEST_F(ProductionEngine, ANewProductionStartsWithAnEmptyPartRowBuffer)
{
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    db::Table& h = data().u_tmp();
    db::Table& rows = data().uh_tmp();
    // Leaves a production with two posted rows of 40 each, a cost of 80 that must not reach the
    // next production.
    const auto typeRows = [&] {
        ASSERT_EQ(askProduction(data(), documents::DocumentMode::New), documents::OpenAnswer::Opened);
        ASSERT_TRUE(production::uretilecek_stogu_ata(data(), product));
        h.fieldByName("UR_STOKMIKTARI").setAsFloat(10);
        for (double stokno : {legs, top}) {
            ASSERT_TRUE(production::stogu_uretime_ekle(data(), stokno));
            rows.fieldByName("KPB_FIYATI").setAsFloat(40);
            rows.post();
        }
    };
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    // Each entry ends that production in another way; the last leaves a third row typed but never
    // posted.
    const Case cases[] = {
        {"saved", [&] { saveProductionBuffers(data()); }},
        {"cancelled", [&] { cancelProductionBuffers(data()); }},
        {"left unsaved", [] {}},
        {"left with a row being typed",
         [&] {
             ASSERT_TRUE(production::stogu_uretime_ekle(data(), screws));
             rows.fieldByName("KPB_FIYATI").setAsFloat(9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeRows();
        c.leave();
        ASSERT_EQ(askProduction(data(), documents::DocumentMode::New), documents::OpenAnswer::Opened);
        EXPECT_EQ(count("SELECT COUNT(*) FROM uh_tmp"), 0);
        EXPECT_TRUE(rows.isEmpty());
        ASSERT_TRUE(production::uretilecek_stogu_ata(data(), product));
        // Assigning the product must not bring back a cost from rows kept in memory, although the
        // buffer table is already empty.
        EXPECT_DOUBLE_EQ(h.fieldByName("UR_KPB_GENELMALIYET").asFloat(), 0);
        ASSERT_TRUE(production::stogu_uretime_ekle(data(), screws));
        rows.fieldByName("KPB_FIYATI").setAsFloat(7);
        // The cost is read before and after the post. It stays 7, so the row is not counted once
        // as typed and again as stored.
        EXPECT_DOUBLE_EQ(h.fieldByName("UR_KPB_GENELMALIYET").asFloat(), 7);
        rows.post();
        EXPECT_DOUBLE_EQ(h.fieldByName("UR_KPB_GENELMALIYET").asFloat(), 7);
        // Leaves nothing open, so the next case is judged by its own way of ending alone.
        cancelProductionBuffers(data());
    }
}

TEST_F(ProductionEngine, APartPricedInAnotherCurrencyIsConvertedThroughBothRates)
{
    // EUR has to exist as a currency before a rate is given for it and a card is priced in it.
    db::Table& currencies = data().dvz_brm();
    currencies.append();
    currencies.fieldByName("SIMGESI").setAsString("EUR");
    currencies.post();
    // Buying 32 and selling 33 differ on purpose: the expected 32 USD below comes out only with
    // the buying rate.
    addRate("EUR", QDate(2026, 1, 1), QTime(0, 0), 32, 33);
    // 29 is chosen to equal the USD rate, so the conversion 29 × 32 / 29 gives a round 32.
    const double imported = addCard({.name = "Menteşe", .currency = "EUR", .dovizAlis = 29});
    const double local = addCard({.name = "Tutkal", .kpbAlis = 118, .pricesIncludeVat = true});
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    EXPECT_EQ(askProduction(data(), documents::DocumentMode::New), documents::OpenAnswer::Opened);
    db::Table& h = data().u_tmp();
    db::Table& rows = data().uh_tmp();
    h.fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
    h.fieldByName("DVZ_SIMGE").setAsString("USD");
    ASSERT_TRUE(production::stogu_uretime_ekle(data(), imported));
    // 29 EUR at 32 over the production's 29: 32 USD, held in USD, 928 in own currency.
    EXPECT_TRUE(rows.fieldByName("HESAP").asBoolean());
    // The card's currency is EUR, but the row is held in the production's currency.
    EXPECT_EQ(rows.fieldByName("DVZ_SMG").asString(), QStringLiteral("USD"));
    EXPECT_EQ(rows.fieldByName("STOK_DOVIZ_PARASIMGE").asString(), QStringLiteral("USD"));
    EXPECT_NEAR(rows.fieldByName("DVZ_FIYATI").asFloat(), 32, 1e-9);
    EXPECT_NEAR(rows.fieldByName("KPB_FIYATI").asFloat(), 928, 1e-9);
    rows.post();
    // A card priced with VAT into a production without: its price less the VAT.
    h.fieldByName("KDV_DHL_HRC").setAsString("Hariç");
    ASSERT_TRUE(production::stogu_uretime_ekle(data(), local));
    // This card has a price in own currency, so the row is not marked as held in the foreign one.
    EXPECT_FALSE(rows.fieldByName("HESAP").asBoolean());
    // The card's 118 includes VAT and the production now does not: 118 / 1.18 = 100.
    EXPECT_NEAR(rows.fieldByName("KPB_FIYATI").asFloat(), 100, 1e-9);
    // Takes this row's rate away, so that the two rows differ when the standard rate changes next.
    rows.fieldByName("KDV_YUZDE").setAsFloat(0);
    rows.post();
    // The standard VAT goes onto the rows without a rate only.
    h.fieldByName("STNDRT_KDV").setAsFloat(8);
    rows.first();
    // The first row came with 18 and keeps it; the last, at 0, takes the new 8.
    EXPECT_EQ(rows.fieldByName("KDV_YUZDE").asFloat(), 18);
    rows.last();
    EXPECT_EQ(rows.fieldByName("KDV_YUZDE").asFloat(), 8);
    cancelProductionBuffers(data());
}

// The waste limit is tested when the header buffer is posted during the save, so typing 3 against
// 2 is still possible.
TEST_F(ProductionEngine, MoreWasteThanProductIsRefusedAtTheBufferPost)
{
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    EXPECT_EQ(askProduction(data(), documents::DocumentMode::New), documents::OpenAnswer::Opened);
    ASSERT_TRUE(production::uretilecek_stogu_ata(data(), product));
    db::Table& h = data().u_tmp();
    h.fieldByName("UR_STOKMIKTARI").setAsFloat(2);
    h.fieldByName("UR_STOKFIRESI").setAsFloat(3);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Uyarı"), .text = production::wasteAboveProducedText()});
    // The refusal is a db::Abort thrown out of the save. The buffers stay open for correction and
    // nothing has reached uretim.
    EXPECT_THROW(saveProductionBuffers(data()), db::Abort);
    EXPECT_TRUE(production::productionInBuffers(data()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM uretim"), 0);
    cancelProductionBuffers(data());
}

TEST_F(ProductionEngine, QuantitiesBelowZeroOrNothingProducedAreRefusedNamingTheirFieldAndPostNothing)
{
    // The legs' price is compared before and after, because a refused production must not touch
    // the cards either.
    const double priceBefore = cardPrice(legs);
    // The text shows which check speaks first when several would apply: with -5 produced and -3
    // waste it is the produced quantity's.
    const struct {
        double produced, waste, part;
        QString text;
    } cases[] = {
        {0, 0, 4, production::producedNotPositiveText()},
        {-5, 0, 4, production::producedNotPositiveText()}, // not the waste's message
        {-5, -3, 4, production::producedNotPositiveText()},
        {10, -3, 4, production::negativeWasteText()},
        {10, 2, -2, production::negativePartQuantityText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.produced) + "/" + std::to_string(c.waste) + "/"
                     + std::to_string(c.part));
        const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
        EXPECT_EQ(askProduction(data(), documents::DocumentMode::New), documents::OpenAnswer::Opened);
        ASSERT_TRUE(production::uretilecek_stogu_ata(data(), product));
        db::Table& h = data().u_tmp();
        h.fieldByName("UR_STOKMIKTARI").setAsFloat(c.produced);
        h.fieldByName("UR_STOKFIRESI").setAsFloat(c.waste);
        h.fieldByName("DEPONO").setAsString(QStringLiteral("Depo1"));
        h.fieldByName("DEPONO_FIRE").setAsString(QStringLiteral("FR-Depo"));
        ASSERT_TRUE(production::stogu_uretime_ekle(data(), legs));
        db::Table& rows = data().uh_tmp();
        rows.fieldByName("MIKTAR").setAsFloat(c.part);
        rows.fieldByName("KPB_FIYATI").setAsFloat(-1);
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .text = c.text});
        // A negative part quantity is refused earlier than the others, at the post of its own row;
        // the header's quantities are refused only at the save.
        if (c.part < 0) {
            EXPECT_THROW(rows.post(), db::Abort) << "refused when the row is posted";
            // The refused row is still being edited, so it is cancelled before the buffers are.
            rows.cancel();
        } else {
            rows.post();
            EXPECT_THROW(saveProductionBuffers(data()), db::Abort);
        }
        EXPECT_TRUE(production::productionInBuffers(data()));
        cancelProductionBuffers(data());
        // Header, rows and movements are all counted: a save that failed halfway would leave some
        // of them.
        EXPECT_EQ(count("SELECT COUNT(*) FROM uretim"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM u_hrkt"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM s_hrkt"), 0);
        EXPECT_EQ(cardPrice(legs), priceBefore);
        EXPECT_EQ(cardPrice(product), 0);
    }
}

// The header vanishes between opening and saving, and the save must neither create it again nor
// lose what the user typed.
TEST_F(ProductionEngine, AProductionDeletedMeanwhileIsNotSavedAndSaysSo)
{
    const double urno = saveProduction(table());
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    openProduction(urno);
    // Deletes the record directly, without the rules or rights of a normal delete, while its copy
    // is open in the buffers.
    db::Query gone(database(), "DELETE FROM uretim WHERE AUTO_URNO = ?");
    gone.addBindValue(urno);
    gone.exec();
    data().u_tmp().fieldByName("UR_STOKMIKTARI").setAsFloat(12);
    boxes->expectMessage(ui::Answer::Ok, {.text = production::missingProductionText()});
    EXPECT_THROW(saveProductionBuffers(data()), db::Abort);
    EXPECT_TRUE(production::productionInBuffers(data()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM uretim"), 0);
    // The user's change is still in the open header buffer, for another try or a cancel.
    EXPECT_TRUE(data().u_tmp().isEditing());
    EXPECT_DOUBLE_EQ(data().u_tmp().fieldByName("UR_STOKMIKTARI").asFloat(), 12);
    EXPECT_EQ(data().u_tmp().fieldByName("AUTO_URNO").asFloat(), urno);
    // The document is still in edit mode with its own number, so another try cannot turn into a
    // new production. Both part rows are still in the buffer as well.
    EXPECT_EQ(documents::openMode(production::productionDocument()), documents::DocumentMode::Edit);
    EXPECT_EQ(count("SELECT COUNT(*) FROM uh_tmp"), 2);
    cancelProductionBuffers(data());
    EXPECT_FALSE(production::productionInBuffers(data()));
}

TEST_F(ProductionEngine, TheProductionRightsAreEnforced)
{
    // text is the exact message, leading blanks included. The operation gets the test itself and
    // the production's number, which the "new" case does not need.
    struct Case {
        const char* right;
        const char* text;
        std::function<void(ProductionEngine&, double)> operation;
    };
    // Saved while all rights are there; the edits and the delete below need an existing
    // production.
    const double urno = saveProduction(table());
    const std::vector<Case> cases = {
        {"U_E", "Üretim Ekleme İşlemi İçin Yetkilendirilmemişsiniz.",
         [](ProductionEngine& t, double) { askProduction(t.data(), documents::DocumentMode::New); }},
        {"U_D", "  Üretim Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.",
         [](ProductionEngine& t, double n) {
             t.data().uretim().locate("AUTO_URNO", {n});
             askProduction(t.data(), documents::DocumentMode::Edit);
         }},
        {"UH_E", "Uretim Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz.",
         [](ProductionEngine& t, double n) {
             t.data().uretim().locate("AUTO_URNO", {n});
             // Goes straight to the saved row table, so this right is checked there and not only
             // on the way through the buffers.
             t.data().u_hrkt().insert();
         }},
        {"U_S", "Üretim Silme İşlemi İçin Yetkilendirilmemişsiniz.",
         [](ProductionEngine& t, double n) {
             t.data().uretim().locate("AUTO_URNO", {n});
             t.data().uretim().remove();
         }},
    };
    const platform::ScopedValue<bool> screen(production::ruleContext().productionScreen, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        const QString denied = QLatin1String(c.right);
        // Refuses the rights that begin with the given text and grants the rest, until the end of
        // this round. "U_E" does not cover "UH_E", so each case refuses a different right.
        core::RightsScope rights([denied](const QString& r) { return !r.startsWith(denied); });
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = QStringLiteral("YETKİNİZ YOK!"), .text = QString::fromUtf8(c.text)});
        EXPECT_THROW(c.operation(*this, urno), db::Abort);
        // A refusal must come before anything is opened, or the next case would start with a
        // production in the buffers.
        EXPECT_FALSE(production::productionInBuffers(data()));
    }
    // The production survived the refused delete, and the refused "new" added none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM uretim"), 1);
}

TEST_F(ProductionEngine, EveryVariantBalanceEqualsItsMovementsAfterARandomRun)
{
    // A fixed seed gives the same sequence on each run, so a failing step can be repeated.
    std::mt19937 random(61);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const QString words[] = {"Tamamlandı", "Sipariş", "İptal", "Taksit", "Açık"};
    // With three cards and three variants, productions keep meeting on the same balances, where an
    // error in adding or taking back would show.
    const double cards[] = {legs, top, screws};
    const stock::Variant variants[] = {{"Depo1"}, {"Depo2", "P1"}, {"Depo1", "", "Kırmızı"}};
    // The third variant uses this colour, so it is entered before the productions that name it.
    db::Query colour(database(), "INSERT INTO c_grup (ALPHA2) VALUES ('Kırmızı')");
    colour.exec();
    std::vector<double> saved;
    for (int step = 0; step < 40; ++step) {
        // With nothing saved the step has to be a new production. Otherwise 0 adds one, 3 deletes
        // one, and 1 and 2 both edit, so edits come about twice as often as either.
        const int op = saved.empty() ? 0 : pick(4);
        if (op == 0) {
            Production p = table();
            // The screws can be the product here and also one of its parts, so one card may be
            // both received and used by the same production.
            p.product = pick(2) ? product : screws;
            // At most 2, and the edits below produce at least 5, so the check on too much waste
            // never stops a step.
            p.waste = pick(3);
            p.scrapDepot = pick(2) ? QStringLiteral("FR-Depo") : QStringLiteral("FR-Yan");
            p.parts.clear();
            for (int i = 0, n = 1 + pick(3); i < n; ++i)
                p.parts.push_back({cards[pick(3)], double(1 + pick(5)), double(pick(40)), 18, 0, variants[pick(3)]});
            saved.push_back(saveProduction(p));
        } else if (op == 3) {
            const std::size_t at = std::size_t(pick(int(saved.size())));
            deleteProduction(saved[at]);
            // The number leaves the list together with the production, or a later step could try
            // to edit or delete one that is gone.
            saved.erase(saved.begin() + std::ptrdiff_t(at));
        } else {
            editProduction(saved[std::size_t(pick(int(saved.size())))], [&](db::Table& h, db::Table& rows) {
                h.fieldByName("UR_STOKMIKTARI").setAsFloat(5 + pick(5));
                // Three of these words post movements and two post none, so edits keep switching a
                // production's movements on and off.
                h.fieldByName("HESAP").setAsString(words[pick(5)]);
                rows.first();
                rows.edit();
                rows.fieldByName("MIKTAR").setAsFloat(1 + pick(7));
                // Moves the row to another depot or colour: the old variant's balance has to be
                // given back and the new one's charged.
                stock::writeVariant(rows, variants[pick(3)]);
                rows.post();
                if (pick(2)) {
                    // This row is left unposted, so the save that follows also meets a row still
                    // being typed.
                    ASSERT_TRUE(production::stogu_uretime_ekle(data(), cards[pick(3)]));
                }
            });
        }
        // Checked after each step and stopping at the first difference, which names the operation
        // that caused it; at the end of the run it could no longer be told.
        ASSERT_EQ(disagreements(), 0) << "after step " << step;
    }
}

} // namespace
} // namespace kvtest
