// db::Query: bound parameters, a read-only cursor with typed fields, and statements that change data.
#include <gtest/gtest.h>

#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "db_test_tables.h"

namespace {

using namespace dbtest;

// Each test gets a temporary database of its own with three movements: card 1 with 2.5 and 4, card
// 2 with 1. The third row sets neither date nor note, so it also stands for blank fields. The
// sums, row counts and keys expected below rest on these rows.
class Queries : public ::testing::Test {
protected:
    Queries() : temp({cardTable(), movementTable()})
    {
        db::Table hrkt(temp.database(), "s_hrkt.DB", "s_hrkt");
        hrkt.open();
        addRow(hrkt, {{"STOKNO", 1}, {"MIKTAR", 2.5}, {"ISL_TRH", QDate(2024, 1, 5)}, {"ACIKLAMA", "a"}});
        addRow(hrkt, {{"STOKNO", 1}, {"MIKTAR", 4}, {"ISL_TRH", QDate(2024, 2, 5)}, {"ACIKLAMA", "O'Neil"}});
        addRow(hrkt, {{"STOKNO", 2}, {"MIKTAR", 1}, {"TUTAR_TUR", true}});
    }
    testsupport::TempDatabase temp;
};

TEST_F(Queries, ReadsWithPositionalAndNamedParameters)
{
    db::Query query(temp.database(),
                    "SELECT STOKNO, SUM(MIKTAR) AS TOPLAM, MAX(ISL_TRH) AS SON, COUNT(*) "
                    "FROM s_hrkt WHERE STOKNO = ? AND ISL_TRH >= ? GROUP BY STOKNO",
                    "sorQ");
    query.addBindValue(1);
    query.addBindValue(QDate(2024, 1, 1));
    query.open();
    ASSERT_EQ(query.recordCount(), 1);
    // 2.5 + 4 of card 1. The alias TOPLAM is found although the name is asked for in lower case.
    EXPECT_EQ(query.fieldByName("toplam").asFloat(), 6.5);
    EXPECT_EQ(query.fieldByName("SON").asDate(), QDate(2024, 2, 5)) << "typed by the column's declared type";
    EXPECT_EQ(query.fieldByName("STOKNO").type(), db::FieldType::Number);
    // COUNT(*) has no alias here, so it is read by position, counted from 0.
    EXPECT_EQ(query.field(3).asInteger(), 2);
    EXPECT_THROW(query.fieldByName("TOPLAM").setAsFloat(1), db::Error);

    // A name may be bound with its prefix (":text") or without it ("no" for @no). The quote in
    // O'Neil needs no escaping, because the value never becomes part of the SQL text.
    db::Query named(temp.database(), "SELECT ACIKLAMA FROM s_hrkt WHERE ACIKLAMA = :text OR STOKNO = @no ORDER BY 1");
    named.bindValue(":text", "O'Neil");
    named.bindValue("no", 2);
    named.open();
    QStringList texts;
    for (named.first(); !named.eof(); named.next())
        texts << named.fieldByName("ACIKLAMA").asString();
    // Card 2's note was never set: it reads as an empty string and sorts first.
    EXPECT_EQ(texts, (QStringList{"", "O'Neil"}));
}

TEST_F(Queries, ExecReportsRowsAndTheLastInsertedRow)
{
    db::Query update(temp.database(), "UPDATE s_hrkt SET MIKTAR = MIKTAR * ? WHERE STOKNO = ?");
    update.addBindValue(2);
    update.addBindValue(1);
    EXPECT_EQ(update.exec(), 2);
    db::Query insert(temp.database(), "INSERT INTO s_hrkt (STOKNO, MIKTAR) VALUES (:s, :m)");
    insert.bindValue("s", 3);
    insert.bindValue("m", 9);
    insert.exec();
    // The fixture's three rows came first, so the new row's key is 4.
    EXPECT_EQ(insert.lastInsertId(), 4);

    db::Table view(temp.database(), "s_hrkt", "s_hrkt");
    view.open();
    // 2.5 and 4 doubled, card 2 left as it was, then the inserted 9.
    EXPECT_EQ(walk(view, "MIKTAR"), (QStringList{"5", "8", "1", "9"}));
}

TEST_F(Queries, RefusesWhatItCannotRunSafely)
{
    db::Query query(temp.database(), "DELETE FROM s_hrkt");
    EXPECT_THROW(query.open(), db::Error) << "open is for reading";
    query.setSql("SELECT 1; DELETE FROM s_hrkt");
    EXPECT_THROW(query.open(), db::Error) << "one statement at a time";
    query.setSql("SELECT * FROM s_hrkt WHERE STOKNO = ?");
    EXPECT_THROW(query.open(), db::Error) << "a parameter without a value";
    query.setSql("SELECT * FROM s_hrkt WHERE STOKNO = :no");
    EXPECT_THROW(query.open(), db::Error);
    // Still the fixture's three rows: neither DELETE ran, not even the one behind the SELECT.
    db::Query count(temp.database(), "SELECT COUNT(*) FROM s_hrkt");
    count.open();
    EXPECT_EQ(count.field(0).asInteger(), 3);
}

} // namespace
