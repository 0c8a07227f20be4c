#include <gtest/gtest.h>
#include "db/table.h"
#include "db/errors.h"
#include "../support/temp_database.h"

using namespace testsupport;

TEST(TableBasics, InsertNavigateIndexLocateFilter)
{
    db::TableDef def;
    def.fileName = "stok.DB";
    def.columns = {column("AUTO_STOKNO", db::FieldType::AutoInc), alpha("KODU", 10), alpha("ADI", 20),
                   column("FIYAT", db::FieldType::Number)};
    def.primaryKey = {"AUTO_STOKNO"};
    def.indexes = {index("i_adi", {"ADI"}, true)};
    TempDatabase temp({def});
    db::Table t(temp.database(), "Stok.db", "stok");
    t.open();
    EXPECT_TRUE(t.isEmpty());
    for (QString n : {"elma", "Armut", "çilek", "Cevız", "dut"}) {
        t.append();
        t.fieldByName("ADI").setAsString(n);
        t.fieldByName("KODU").setAsString(n.toUpper() + "12345678901");
        t.fieldByName("FIYAT").setAsFloat(1.5);
        t.post();
        EXPECT_GT(t.fieldByName("AUTO_STOKNO").asInteger(), 0);
    }
    EXPECT_EQ(t.recordCount(), 5);
    t.first();
    QStringList order;
    while (!t.eof()) {
        order << t.fieldByName("ADI").asString();
        t.next();
    }
    EXPECT_EQ(order.join(","), "elma,Armut,çilek,Cevız,dut");
    t.setIndexName("i_adi");
    t.first();
    order.clear();
    while (!t.eof()) {
        order << t.fieldByName("ADI").asString();
        t.next();
    }
    EXPECT_EQ(order.join(","), "Armut,Cevız,çilek,dut,elma");
    t.last();
    EXPECT_EQ(t.fieldByName("ADI").asString(), "elma");
    EXPECT_EQ(t.recNo(), 5);
    order.clear();
    while (!t.bof()) {
        order << t.fieldByName("ADI").asString();
        t.prior();
    }
    EXPECT_EQ(order.join(","), "elma,dut,çilek,Cevız,Armut");
    t.findNearest({"Ç"});
    EXPECT_EQ(t.fieldByName("ADI").asString(), "çilek");
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_TRUE(t.locate("ADI", {"ARM"}, db::LocateOption::CaseInsensitive | db::LocateOption::PartialKey));
    EXPECT_EQ(t.fieldByName("ADI").asString(), "Armut");
    t.setFilter("ADI='d*'");
    t.setFilterCaseInsensitive(true);
    t.setFiltered(true);
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("ADI").asString(), "dut");
    EXPECT_EQ(t.valueAt(1, 2).toString(), "dut");
}
