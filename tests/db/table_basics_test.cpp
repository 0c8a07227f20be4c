#include <gtest/gtest.h>
#include "db/table.h"
#include "db/errors.h"
#include "../support/temp_database.h"
#include "db_test_tables.h"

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

// Rows entered one after another through one view, each standing in the view once posted: every
// new row starts blank whatever the last one held, keeps only what was typed into it, and a row
// the view has left keeps its place in the index.
TEST(TableBasics, RowsEnteredOneAfterAnotherStartBlankAndKeepTheirOwnValues)
{
    TempDatabase temp({dbtest::cardTable()});
    db::Table t(temp.database(), "stok.DB", "stok");
    t.setIndexName("i_kodu");
    t.open();
    dbtest::addRow(t, {{"KODU", "A"}, {"ADI", "elma"}, {"FIYAT", 2.5}, {"AKTIF", true}});
    const db::Bookmark first = t.bookmark();
    for (const QString code : {"B", "C"}) {
        SCOPED_TRACE(code.toStdString());
        t.insert();
        for (const char* name : {"KODU", "ADI", "FIYAT", "AKTIF", "KAYIT_TRH"})
            EXPECT_TRUE(t.fieldByName(name).isNull()) << name;
        t.fieldByName("KODU").setAsString(code);
        if (code == "B")
            t.fieldByName("FIYAT").setAsFloat(7);
        t.post();
        EXPECT_EQ(t.fieldByName("KODU").asString(), code);
        EXPECT_TRUE(t.fieldByName("ADI").isNull());
        EXPECT_TRUE(t.fieldByName("AKTIF").isNull());
    }
    // A post refused twice gives back what was typed each time, not what an earlier try held.
    t.beforePost = [](db::Table& view) {
        if (view.fieldByName("FIYAT").asFloat() < 0)
            throw db::Error(QStringLiteral("refused"));
    };
    t.insert();
    t.fieldByName("KODU").setAsString("D");
    t.fieldByName("ADI").setAsString("armut");
    t.fieldByName("FIYAT").setAsFloat(-1);
    EXPECT_THROW(t.post(), db::Error);
    t.fieldByName("ADI").setAsString("");
    t.fieldByName("FIYAT").setAsFloat(-2);
    EXPECT_THROW(t.post(), db::Error);
    EXPECT_EQ(t.fieldByName("KODU").asString(), "D");
    EXPECT_TRUE(t.fieldByName("ADI").isNull());
    EXPECT_EQ(t.fieldByName("FIYAT").asFloat(), -2.0);
    t.cancel();

    db::Table check(temp.database(), "stok.DB", "check");
    check.setIndexName("i_kodu");
    check.open();
    EXPECT_EQ(dbtest::walk(check, "KODU"), (QStringList{"A", "B", "C"}));
    ASSERT_TRUE(check.locate("KODU", {"C"}));
    EXPECT_TRUE(check.fieldByName("FIYAT").isNull()) << "B's price did not follow into C";
    t.gotoBookmark(first);
    EXPECT_EQ(t.fieldByName("ADI").asString(), "elma");
    EXPECT_EQ(t.fieldByName("FIYAT").asFloat(), 2.5);
    t.next();
    EXPECT_EQ(t.fieldByName("KODU").asString(), "B");
    EXPECT_EQ(t.fieldByName("FIYAT").asFloat(), 7.0);
}

// A view searched by the same field list again and again keeps what the list names and the text
// of its last search: each search still takes its own blank values and options, the view's
// filter and order as they are at that search, and a list naming a field the table lacks fails.
TEST(TableBasics, SearchesByTheSameFieldsTakeEachSearchsValuesFilterAndOrder)
{
    TempDatabase temp({dbtest::cardTable()});
    db::Table t(temp.database(), "stok.DB", "stok");
    t.open();
    dbtest::addRow(t, {{"KODU", "B"}, {"ADI", "elma"}, {"FIYAT", 1.0}});
    dbtest::addRow(t, {{"KODU", "A"}, {"ADI", "elma"}, {"FIYAT", 2.0}});
    dbtest::addRow(t, {{"KODU", "C"}, {"FIYAT", 3.0}});
    dbtest::addRow(t, {{"KODU", "D"}, {"ADI", "Işık"}, {"FIYAT", 4.0}});
    const auto price = [&t] { return t.fieldByName("FIYAT").asFloat(); };
    struct Search {
        QVariantList values;
        db::LocateOptions options;
        double found; // 0: none
    };
    const Search searches[] = {
        {{"C", QVariant()}, {}, 3.0},
        {{"B", "elma"}, {}, 1.0},
        {{"B", QVariant()}, {}, 0.0},
        {{"C", QVariant()}, {}, 3.0},
        {{"D", "ışık"}, {}, 0.0},
        {{"D", "ışık"}, db::LocateOption::CaseInsensitive, 4.0},
        {{"D", "IŞ"}, db::LocateOption::PartialKey, 0.0},
        {{"D", "Iş"}, db::LocateOption::PartialKey, 4.0},
        {{"D", "Işık"}, {}, 4.0},
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(s.values.at(1).toString().toStdString());
        EXPECT_EQ(t.locate("KODU;ADI", s.values, s.options), s.found != 0.0);
        if (s.found != 0.0)
            EXPECT_EQ(price(), s.found);
    }
    // The first of two equal names in the view's order as it stands at each search.
    EXPECT_TRUE(t.locate("ADI", {"elma"}));
    EXPECT_EQ(price(), 1.0);
    t.setIndexName("i_kodu");
    EXPECT_TRUE(t.locate("ADI", {"elma"}));
    EXPECT_EQ(price(), 2.0);
    t.setFilter("FIYAT > 1.5");
    t.setFiltered(true);
    EXPECT_TRUE(t.locate("ADI", {"elma"}));
    EXPECT_EQ(price(), 2.0);
    t.setFilter("FIYAT > 2.5");
    EXPECT_FALSE(t.locate("ADI", {"elma"}));
    t.setFiltered(false);
    t.setIndexName("");
    EXPECT_TRUE(t.locate("ADI", {"elma"}));
    EXPECT_EQ(price(), 1.0);
    EXPECT_THROW(t.locate("KODU;YOK", {"A", 1}), db::FieldNotFoundError);
    EXPECT_THROW(t.locate("KODU;ADI", {"A"}), db::Error);
    EXPECT_TRUE(t.locate("KODU;ADI", {"A", "elma"}));
    EXPECT_EQ(price(), 2.0);
}
