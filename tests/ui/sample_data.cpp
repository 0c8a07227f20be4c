/*
 * Builds a temporary database with two tables and opens them for tests of data-aware controls. The
 * constructor creates each table before it opens a view on it, ties a data source to the open card
 * table and fills the unit table. addCard() appends through that same card table, so the row goes
 * through the object the source was given, while openCards() hands out further Table objects on
 * the same file.
 */
#include "sample_data.h"

#include <gtest/gtest.h>

namespace uitest {

namespace {

// The Alpha columns pass a size; the other types leave it at 0.
db::ColumnDef col(const char* name, db::FieldType type, int size = 0)
{
    return db::ColumnDef{QString::fromLatin1(name), type, size};
}

} // namespace

SampleData::SampleData()
{
    database = db::Database::create(dir.path());
    db::TableDef card;
    card.fileName = QStringLiteral("kart.DB");
    card.columns = {
        col("AUTO_KARTNO", db::FieldType::AutoInc),
        col("KODU", db::FieldType::Alpha, 10),
        col("ADI", db::FieldType::Alpha, 30),
        col("BIRIMI", db::FieldType::Alpha, 8),
        col("BIRIMNO", db::FieldType::Number),
        col("FIYAT", db::FieldType::Money),
        col("AKTIF", db::FieldType::Logical),
        col("BORC", db::FieldType::Logical),
        col("TUR", db::FieldType::Short),
        col("TARIH", db::FieldType::Date),
        col("SAAT", db::FieldType::Time),
        col("NOTLAR", db::FieldType::Memo),
        col("RESIM_YOLU", db::FieldType::Alpha, 200),
    };
    card.primaryKey = {QStringLiteral("AUTO_KARTNO")};
    card.indexes = {db::IndexDef{QStringLiteral("i_kodu"), {QStringLiteral("KODU")}, true, false, false}};
    database.createTable(card);

    db::TableDef unit;
    unit.fileName = QStringLiteral("birim.DB");
    unit.columns = {col("AUTO_BIRIMNO", db::FieldType::AutoInc), col("BIRIMADI", db::FieldType::Alpha, 8)};
    unit.primaryKey = {QStringLiteral("AUTO_BIRIMNO")};
    database.createTable(unit);

    // The source gets a plain pointer while cards stays the owner, so the table has to be opened
    // first.
    cards = openCards();
    source = std::make_unique<db::DataSource>(cards.get());

    units = std::make_unique<db::Table>(database, QStringLiteral("birim.DB"), QStringLiteral("birim"));
    units->open();
    for (const char* name : {"ADET", "KG", "METRE"}) {
        units->append();
        units->fieldByName(QStringLiteral("BIRIMADI")).setAsString(QString::fromLatin1(name));
        units->post();
    }
}

std::unique_ptr<db::Table> SampleData::openCards()
{
    auto table = std::make_unique<db::Table>(database, QStringLiteral("kart.DB"), QStringLiteral("kart"));
    table->open();
    // Set here so that every view this function hands out shows prices alike.
    if (db::Field* price = table->findField(QStringLiteral("FIYAT")))
        price->setDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    return table;
}

void SampleData::addCard(const QString& code, const QString& name, double price, bool active)
{
    // The fields not set below, AUTO_KARTNO among them, are left to the table.
    cards->append();
    cards->fieldByName(QStringLiteral("KODU")).setAsString(code);
    cards->fieldByName(QStringLiteral("ADI")).setAsString(name);
    cards->fieldByName(QStringLiteral("FIYAT")).setAsFloat(price);
    cards->fieldByName(QStringLiteral("AKTIF")).setAsBoolean(active);
    cards->post();
}

void showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    // A failed wait is recorded, but the calling test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace uitest
