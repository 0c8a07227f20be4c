// A report over views of the table layer: the filtered view in its index order, display texts, and
// a detail view as sub-detail.

#include <gtest/gtest.h>

#include "../support/temp_database.h"
#include "db/data_source.h"
#include "db/table.h"
#include "report/dataset_row_source.h"
#include "report/layout.h"
#include "report/report.h"

using namespace testsupport;

namespace {

// AUTO_STOKNO numbers the cards from 1 in the order they are posted. The tests build on that:
// variants name their card by this number, and one test expects number = price + 1. The i_cinsi
// index gives the order by name.
db::TableDef cardsDef()
{
    db::TableDef def;
    def.fileName = QStringLiteral("stok.DB");
    def.columns = {column(QStringLiteral("AUTO_STOKNO"), db::FieldType::AutoInc), alpha(QStringLiteral("CINSI"), 20),
                   column(QStringLiteral("FIYAT"), db::FieldType::Number),
                   column(QStringLiteral("KDV_DAHIL"), db::FieldType::Logical)};
    def.primaryKey = {QStringLiteral("AUTO_STOKNO")};
    def.indexes = {index(QStringLiteral("i_cinsi"), {QStringLiteral("CINSI")}, true)};
    return def;
}

// STOKNO holds the AUTO_STOKNO of the card a variant belongs to, and i_stokno indexes it so that
// the view can be linked to a master card by that column.
db::TableDef variantsDef()
{
    db::TableDef def;
    def.fileName = QStringLiteral("sh_bky.DB");
    def.columns = {column(QStringLiteral("AUTO_NO"), db::FieldType::AutoInc),
                   column(QStringLiteral("STOKNO"), db::FieldType::Number), alpha(QStringLiteral("RENK"), 20)};
    def.primaryKey = {QStringLiteral("AUTO_NO")};
    def.indexes = {index(QStringLiteral("i_stokno"), {QStringLiteral("STOKNO")})};
    return def;
}

} // namespace

TEST(DataSetRowSource, ReportWalksTheFilteredViewInItsOrderWithDetailRows)
{
    TempDatabase temp({cardsDef(), variantsDef()});
    db::Table cards(temp.database(), QStringLiteral("stok"), QStringLiteral("stok"));
    std::vector<db::FieldDef> defs{
        db::FieldDef::data(QStringLiteral("AUTO_STOKNO")), db::FieldDef::data(QStringLiteral("CINSI")),
        db::FieldDef::data(QStringLiteral("FIYAT")), db::FieldDef::data(QStringLiteral("KDV_DAHIL"))};
    // These two settings decide the texts expected further down: 1234.5 prints as "1.234,50" and
    // 12 as "12,00", while true prints as the part before the semicolon and false as the part
    // after it.
    defs[2].displayFormat = QStringLiteral(",0.00");
    defs[3].displayValues = QStringLiteral("Dahil;Hariç");
    cards.setFieldDefs(defs);
    cards.open();
    // Posted out of name order, with one price below the filter's limit, so that index and filter
    // both leave a mark: by name the rows would be Ayran, Çay, Kahve, Şeker, and FIYAT>10 drops
    // Ayran with its 3.
    const std::tuple<const char*, double, bool> rows[] = {
        {"Şeker", 1234.5, true}, {"Çay", 12, false}, {"Kahve", 99.9, true}, {"Ayran", 3, false}};
    for (const auto& [name, price, vat] : rows) {
        cards.append();
        cards.fieldByName(QStringLiteral("CINSI")).setAsString(QString::fromUtf8(name));
        cards.fieldByName(QStringLiteral("FIYAT")).setAsFloat(price);
        cards.fieldByName(QStringLiteral("KDV_DAHIL")).setAsBoolean(vat);
        cards.post();
    }
    db::Table variants(temp.database(), QStringLiteral("sh_bky"), QStringLiteral("sh_bky"));
    variants.open();
    // Card 1 is Şeker and card 3 is Kahve, by posting order. Card 2, Çay, gets no variant, so its
    // row must print nothing below it.
    for (const auto& [card, colour] : {std::pair{1, "Beyaz"}, {1, "Esmer"}, {3, "Türk"}}) {
        variants.append();
        variants.fieldByName(QStringLiteral("STOKNO")).setAsInteger(card);
        variants.fieldByName(QStringLiteral("RENK")).setAsString(QString::fromUtf8(colour));
        variants.post();
    }
    // The variants are entered while the view stands alone. It is then closed, linked through
    // STOKNO to the current card's AUTO_STOKNO and opened again, so that from here on it shows the
    // variants of whichever card is current.
    variants.close();
    db::DataSource cardSource(&cards);
    variants.setIndexName(QStringLiteral("i_stokno"));
    variants.setMasterSource(&cardSource);
    variants.setMasterFields(QStringLiteral("AUTO_STOKNO"));
    variants.open();

    cards.setIndexName(QStringLiteral("i_cinsi"));
    cards.setFilter(QStringLiteral("FIYAT>10"));
    cards.setFiltered(true);

    // Connected after the rows are in and the view is set up, so that the count covers the
    // report's walk and not the appends above.
    int scrolls = 0;
    QObject::connect(&cards, &db::DataSet::dataEvent, [&](db::DataEvent e, db::Field*) {
        if (e == db::DataEvent::Scrolled)
            ++scrolls;
    });

    report::Report r;
    {
        // The adapter's lifetime is part of the test: the cards' controls stay disabled while it
        // exists and come back when this block ends. The report is declared outside and keeps the
        // adapter's address, so it must not be prepared again after the block.
        report::DataSetRowSource source(cards);
        // Registered as "renkler" and asked for below as "RENKLER"; names match without regard to
        // case, as they do for the summary's "cinsi".
        source.addChild(QStringLiteral("renkler"), variants);
        report::DataBand& detail = r.detail();
        detail.source = &source;
        detail.height = 5;
        detail.addField({0, 0, 30, 5}, QStringLiteral("CINSI"));
        detail.addField({40, 0, 30, 5}, QStringLiteral("FIYAT"));
        detail.addField({80, 0, 30, 5}, QStringLiteral("KDV_DAHIL"));
        report::DataBand& lines = detail.addSubDetail(QStringLiteral("RENKLER"), 4);
        lines.addField({10, 0, 30, 4}, QStringLiteral("RENK"));
        // The summary is laid out after the walk and reads the row the view was left on, which
        // puts a second "Şeker" at the end of the expected texts.
        r.summary().addField({0, 0, 30, 5}, QStringLiteral("cinsi"));

        const report::PreparedReport p = report::prepare(r);
        // Traced by card: Çay has no variant, Kahve is followed by Türk, and Şeker by Beyaz and
        // Esmer. Each card's own three texts come before its sub-detail rows.
        EXPECT_EQ(p.pageTexts(0),
                  (QStringList{"Çay", "12,00", "Hariç", "Kahve", "99,90", "Dahil", "Türk", "Şeker", "1.234,50", "Dahil",
                               "Beyaz", "Esmer", "Şeker"}));
        EXPECT_TRUE(cards.controlsDisabled()) << "no grid follows the walk";
        EXPECT_EQ(scrolls, 0);
        // Reaching the end does not take the view off its last row: eof is true while the fields
        // still hold Şeker.
        EXPECT_TRUE(cards.eof());
        EXPECT_EQ(cards.fieldByName(QStringLiteral("CINSI")).asString(), QStringLiteral("Şeker"))
            << "left on the last row";

        // A field name the view does not have makes the preparation throw, so a misspelt layout
        // shows up at once instead of printing a blank.
        report::Report missing;
        missing.detail().source = &source;
        missing.detail().addField({0, 0, 10, 5}, QStringLiteral("YOK"));
        EXPECT_THROW(report::prepare(missing), std::exception);
    }
    EXPECT_FALSE(cards.controlsDisabled()) << "given back with the adapter";
}

// The view reads the columns the layout uses (fields of the detail, its group keys, the summary,
// what the hooks ask for) while the report walks it, and whole rows again afterwards.
TEST(DataSetRowSource, TheViewReadsTheFieldsTheLayoutUses)
{
    TempDatabase temp({cardsDef()});
    db::Table cards(temp.database(), QStringLiteral("stok"), QStringLiteral("stok"));
    cards.open();
    // Three names with ten cards each, priced 0 to 29. The first card gets number 1, so the number
    // is the price plus 1 in each row, whatever order the index gives.
    for (int i = 0; i < 30; ++i) {
        cards.append();
        cards.fieldByName(QStringLiteral("CINSI")).setAsString(QStringLiteral("Ürün %1").arg(i % 3));
        cards.fieldByName(QStringLiteral("FIYAT")).setAsFloat(i);
        cards.fieldByName(QStringLiteral("KDV_DAHIL")).setAsBoolean(i % 2 == 0);
        cards.post();
    }
    cards.setIndexName(QStringLiteral("i_cinsi"));

    QStringList readDuringWalk;
    QStringList vatByHook;
    {
        report::DataSetRowSource source(cards);
        // No element of the layout prints KDV_DAHIL; the hook below asks for it, so it has to be
        // named here to be part of the narrowed read.
        source.alsoRead({QStringLiteral("KDV_DAHIL")});
        report::Report r;
        report::DataBand& detail = r.detail();
        detail.source = &source;
        detail.height = 5;
        detail.addField({0, 0, 30, 5}, QStringLiteral("fiyat"));
        // CINSI appears in the layout only as this group key, which shows that keys count as used
        // fields too.
        detail.addGroup(report::byField(QStringLiteral("CINSI")), 5, 0);
        detail.beforePrint = [&](report::Band&) {
            // Taken afresh on each row, so the value left at the end is that of the last row. By
            // then AUTO_STOKNO has been asked for 29 times, and the list must still hold just the
            // three named fields.
            readDuringWalk = cards.readFields();
            vatByHook << source.displayText(QStringLiteral("KDV_DAHIL"));
            // A field nobody named: read right all the same.
            EXPECT_EQ(source.value(QStringLiteral("AUTO_STOKNO")).toInt(),
                      qRound(source.value(QStringLiteral("FIYAT")).toDouble()) + 1);
            return true;
        };
        const report::PreparedReport p = report::prepare(r);
        // 30 rows of 5 mm and three group headers of 5 mm make 165 mm, which fits on one page.
        EXPECT_EQ(p.pageCount(), 1);
    }
    // The names come back in the table's spelling, although the layout wrote "fiyat".
    EXPECT_EQ(readDuringWalk, (QStringList{"CINSI", "FIYAT", "KDV_DAHIL"}));
    EXPECT_EQ(vatByHook.size(), 30);
    // The even numbers from 0 to 29 are 15. Without display values set on the field, true shows as
    // "True".
    EXPECT_EQ(vatByHook.count(QStringLiteral("True")), 15);
    EXPECT_TRUE(cards.readFields().isEmpty()) << "whole rows again once the report is done";
}

// A walk whose reader names no fields: the view reads the fields the first row asked for, then
// also any asked for first on a later row; every value is right, the view reads whole rows again
// afterwards, and a view already narrowed by someone else is left as it was.
TEST(DataSetRowSource, AWalkNotToldItsFieldsReadsThoseItAsksFor)
{
    TempDatabase temp({cardsDef()});
    db::Table cards(temp.database(), QStringLiteral("stok"), QStringLiteral("stok"));
    cards.open();
    for (int i = 0; i < 20; ++i) {
        cards.append();
        cards.fieldByName(QStringLiteral("CINSI")).setAsString(QStringLiteral("Ürün %1").arg(i));
        cards.fieldByName(QStringLiteral("FIYAT")).setAsFloat(i);
        cards.fieldByName(QStringLiteral("KDV_DAHIL")).setAsBoolean(i % 2 == 0);
        cards.post();
    }
    // One entry per row, taken after that row's values were read, so an entry already includes a
    // field first asked for on its own row.
    std::vector<QStringList> readAt;
    int row = 0;
    {
        report::DataSetRowSource source(cards);
        // No index is set, so the rows come in posting order and the counter gives the name and
        // the price expected on each.
        for (source.first(); !source.eof(); source.next(), ++row) {
            EXPECT_EQ(source.displayText(QStringLiteral("CINSI")), QStringLiteral("Ürün %1").arg(row));
            EXPECT_EQ(source.value(QStringLiteral("FIYAT")).toDouble(), row);
            // The first ten rows leave this field out, so at row 10 it is missing from the
            // narrowed list and has to be fetched and added while the walk stands on that row.
            if (row >= 10) {
                EXPECT_EQ(source.value(QStringLiteral("KDV_DAHIL")).toBool(), row % 2 == 0) << row;
            }
            readAt.push_back(cards.readFields());
        }
    }
    ASSERT_EQ(row, 20);
    EXPECT_TRUE(readAt[0].isEmpty()) << "the first row is read whole";
    // The step from row 0 to row 1 is where the view narrows: the two fields asked for on row 0
    // become the list.
    EXPECT_EQ(readAt[1], (QStringList{"CINSI", "FIYAT"}));
    EXPECT_EQ(readAt[10], (QStringList{"CINSI", "FIYAT", "KDV_DAHIL"}));
    EXPECT_TRUE(cards.readFields().isEmpty()) << "whole rows again once the walk is done";

    // Narrowed before the adapter exists. CINSI is outside this list and must still read
    // correctly, yet the adapter neither widens the list during the walk nor clears it at the end.
    cards.setReadFields({QStringLiteral("AUTO_STOKNO")});
    {
        report::DataSetRowSource source(cards);
        for (source.first(); !source.eof(); source.next())
            EXPECT_FALSE(source.displayText(QStringLiteral("CINSI")).isEmpty());
        EXPECT_EQ(cards.readFields(), QStringList{QStringLiteral("AUTO_STOKNO")});
    }
    EXPECT_EQ(cards.readFields(), QStringList{QStringLiteral("AUTO_STOKNO")});
}
