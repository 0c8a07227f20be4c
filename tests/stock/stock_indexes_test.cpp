// The indexes the stock rules seek on: the variant of the movements and the barcode text. A
// company folder upgraded before they existed gets them from the automatic repair, once.

#include "core/data/table_walk.h"
#include "db/query.h"
#include "maintenance/repair/automatic_repair.h"
#include "maintenance/upgrade/upgrade_step.h"
#include "platform/app_state.h"
#include "stock/variant.h"
#include "stock_test_support.h"

namespace kvtest {
namespace {

class StockIndexes : public StockTest {
protected:
    QStringList indexNames(const QString& table)
    {
        QStringList names;
        for (const db::IndexDef& index : database().indexes(table))
            names << index.name;
        return names;
    }

    // How SQLite runs the statement (the details of EXPLAIN QUERY PLAN, joined).
    QString plan(const QString& sql, const QVariantList& values)
    {
        db::Query q(database(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.open();
        QStringList details;
        for (q.first(); !q.eof(); q.next())
            details << q.fieldByName(QStringLiteral("detail")).asString();
        return details.join(QLatin1Char('|'));
    }

    maintenance::RepairResult silentRepair()
    {
        platform::appState().setFlag(maintenance::otomatik_duzeltme_sessiz, true);
        platform::appState().setFlag(maintenance::otomatik_duzeltme_tablolari_kapatma, true);
        return maintenance::OtomatikHataDzelt(data(), program.data2());
    }
};

TEST_F(StockIndexes, TheVariantSumAndTheBarcodeSearchSeekOnTheirIndexes)
{
    QVariantList values{1.0};
    values += stock::variantValues({"Depo1", "", "Kırmızı", "", "L"});
    EXPECT_TRUE(plan("SELECT TOTAL(MIKTAR) FROM s_hrkt WHERE " + stock::variantCondition(), values)
                    .contains("USING INDEX s_hrkt__i_variant"));
    // The barcode check's search, as the barcode rules write it.
    EXPECT_TRUE(plan("SELECT COUNT(*) FROM s_barkod o WHERE o.BARKOD_NUMARASI = ?1 COLLATE TR AND "
                     "o.BARKOD_STOKNO IS NOT ?2",
                     {"8690001", 1.0})
                    .contains("s_barkod__i_barkod_numarasi"));
    EXPECT_TRUE(
        plan("SELECT COUNT(*) FROM stok WHERE CINSI = ?1 COLLATE TR_NOCASE AND AUTO_STOKNO IS NOT ?2", {"Kalem", 1.0})
            .contains("stok__i_cinsi"));
}

TEST_F(StockIndexes, TheReportIndexesComeToAnOlderCompanyWithTheRepair)
{
    core::tum_tablolari_kapat(data(), program.data2());
    database().dropIndex("t_hrkt", "i_rapor_ozeti");
    database().dropIndex("t_hrkt", "i_rapor_durumu");
    database().dropIndex("u_hrkt", "i_rapor_ozeti");
    maintenance::RepairResult result = silentRepair();
    EXPECT_EQ(result.madeIndexes,
              (QStringList{"t_hrkt.i_rapor_ozeti", "t_hrkt.i_rapor_durumu", "u_hrkt.i_rapor_ozeti"}));
    EXPECT_TRUE(indexNames("t_hrkt").contains("i_rapor_ozeti"));
    EXPECT_TRUE(indexNames("t_hrkt").contains("i_rapor_durumu"));
    EXPECT_TRUE(indexNames("u_hrkt").contains("i_rapor_ozeti"));
}

// The inputs report's subtotals read the part rows through their narrow index, in its order: the
// rows come grouped, and only the few groups are sorted.
TEST_F(StockIndexes, ThePartSubtotalsReadTheNarrowIndexInItsOrder)
{
    const QString details =
        plan("SELECT CASE WHEN (COALESCE(HESAP, 0) <> 0) THEN COALESCE(DVZ_SMG, '') ELSE 'TL' END, "
             "COALESCE(UR_TURU, 0) <> 0, TOTAL(A), TOTAL(B) FROM (SELECT HESAP, DVZ_SMG COLLATE TR AS DVZ_SMG, UR_TURU, "
             "TOTAL(CASE WHEN KDV_DHL_HRC THEN KPB_STR_TOP ELSE KPB_STR_TOP * (COALESCE(KDV_YUZDE, 0) + 100) / 100 "
             "END) AS A, TOTAL(DVZ_STR_TOP) AS B, MIN(rowid) AS R FROM u_hrkt WHERE COALESCE(LOGICAL5, 0) <> 1 "
             "GROUP BY 1, 2, 3) GROUP BY 1, 2 ORDER BY MIN(R)",
             {});
    // No sorting of the rows between the index scan and the few groups.
    EXPECT_TRUE(details.contains("SCAN u_hrkt USING COVERING INDEX u_hrkt__i_rapor_ozeti|SCAN (subquery-1)"))
        << details.toStdString();
}

TEST_F(StockIndexes, AnOldCompanyGetsThemFromTheRepairOnceWithItsRows)
{
    const double card = makeCard("Vida");
    post(card, {.miktar = 3, .variant = {"Depo1"}});
    db::Query barcode(database(), "INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI) VALUES (?, '869')");
    barcode.addBindValue(card);
    barcode.exec();
    core::tum_tablolari_kapat(data(), program.data2());
    database().dropIndex("s_hrkt", "i_variant");
    database().dropIndex("s_barkod", "i_barkod_numarasi");
    ASSERT_FALSE(indexNames("s_hrkt").contains("i_variant"));

    maintenance::RepairResult result = silentRepair();
    EXPECT_EQ(result.outcome, maintenance::RepairOutcome::Repaired);
    EXPECT_EQ(result.madeIndexes, (QStringList{"s_hrkt.i_variant", "s_barkod.i_barkod_numarasi"}));
    EXPECT_TRUE(indexNames("s_hrkt").contains("i_variant"));
    EXPECT_TRUE(indexNames("s_barkod").contains("i_barkod_numarasi"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_barkod"), 1);
    EXPECT_TRUE(data().s_hrkt().isActive()) << "every table is open again";

    // Run again: nothing to make. The step itself leaves current indexes alone too.
    result = silentRepair();
    EXPECT_TRUE(result.madeIndexes.isEmpty());
    maintenance::UpgradeOptions options;
    options.tableHooks = maintenance::UpgradeTableHooks{};
    maintenance::UpgradeFolders folders{program.dataRoot(), program.companyFolder(), program.templateFolder()};
    maintenance::runUpgradeStep(maintenance::UpgradeStep::StockIndexes, folders, options);
    EXPECT_TRUE(indexNames("s_hrkt").contains("i_variant"));

    // An index of the same name but another definition is made again.
    database().dropIndex("s_barkod", "i_barkod_numarasi");
    db::IndexDef wrong;
    wrong.name = "i_barkod_numarasi";
    wrong.fields = QStringList{"ALPHA3"};
    database().createIndex("s_barkod", wrong);
    result = silentRepair();
    EXPECT_EQ(result.madeIndexes, QStringList{"s_barkod.i_barkod_numarasi"});
    EXPECT_TRUE(plan("SELECT 1 FROM s_barkod WHERE BARKOD_NUMARASI = ? COLLATE TR", {"869"})
                    .contains("s_barkod__i_barkod_numarasi"));
}

} // namespace
} // namespace kvtest
