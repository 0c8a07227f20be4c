#include <gtest/gtest.h>

#include "../support/temp_database.h"
#include "db/table.h"
#include "documents/buffer_copy.h"

// The line copy of a save: the fields of the same name, the target's own key and the skipped names
// left out, found once for many rows and found again when a view's fields are made anew.

using namespace testsupport;

namespace {

db::TableDef lineTable(const char* file, const char* key, const char* own)
{
    db::TableDef def;
    def.fileName = QString::fromLatin1(file);
    def.columns = {column(key, db::FieldType::AutoInc), column("STOKNO", db::FieldType::Number),
                   column("MIKTAR", db::FieldType::Number), alpha("DEPONO", 10), alpha(own, 20)};
    def.primaryKey = {QString::fromLatin1(key)};
    return def;
}

} // namespace

TEST(FieldCopy, CopiesTheSharedFieldsOfEveryRowAlsoAfterTheTargetsFieldsAreMadeAnew)
{
    // Both keys named alike: the buffer's never goes into the saved row's.
    TempDatabase temp({lineTable("uh_tmp.db", "AUTO_NO", "NOTU"), lineTable("u_hrkt.DB", "AUTO_NO", "ACIKLAMA")});
    db::Table buffer(temp.database(), QStringLiteral("uh_tmp.db"), QStringLiteral("uh_tmp"));
    db::Table saved(temp.database(), QStringLiteral("u_hrkt.DB"), QStringLiteral("u_hrkt"));
    buffer.open();
    saved.open();
    buffer.append();
    buffer.fieldByName("NOTU").setAsString(QStringLiteral("tamponda"));
    buffer.post();

    documents::FieldCopy lines(buffer, saved, {QStringLiteral("DEPONO")});
    struct Row {
        double stock, quantity;
        bool reopenFirst; // the saved view's fields made anew before this row
    };
    const Row rows[] = {{7, 2, false}, {8, 3, false}, {9, 4, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stock);
        if (row.reopenFirst) {
            saved.close();
            saved.open();
        }
        buffer.edit();
        buffer.fieldByName("STOKNO").setAsFloat(row.stock);
        buffer.fieldByName("MIKTAR").setAsFloat(row.quantity);
        buffer.fieldByName("DEPONO").setAsString(QStringLiteral("Depo1"));
        buffer.post();
        saved.append();
        saved.fieldByName("ACIKLAMA").setAsString(QStringLiteral("kendi"));
        lines.copy();
        EXPECT_DOUBLE_EQ(saved.fieldByName("STOKNO").asFloat(), row.stock);
        EXPECT_DOUBLE_EQ(saved.fieldByName("MIKTAR").asFloat(), row.quantity);
        EXPECT_TRUE(saved.fieldByName("DEPONO").isNull()) << "a skipped name is left alone";
        EXPECT_EQ(saved.fieldByName("ACIKLAMA").asString(), QStringLiteral("kendi")) << "a field the buffer lacks";
        saved.post();
    }
    EXPECT_EQ(saved.recordCount(), 3);
    QList<double> keys;
    for (saved.first(); !saved.eof(); saved.next())
        keys << saved.fieldByName("AUTO_NO").asFloat();
    EXPECT_EQ(keys, (QList<double>{1, 2, 3})) << "each saved row keeps a key of its own";
}
