/*
 * Lets a test write cards and movements through the tables of the data module and read the results
 * back in SQL. A movement belongs to the card on which Data.stok stands, so posting one moves
 * there first. The reading helpers end in a single query for one number, which sees the stored
 * values and not those held by an open table. The rights check is shared by the whole process, so
 * it is replaced for each test and put back afterwards.
 */
#include "stock_test_support.h"

#include <cmath>

#include "../support/sql_values.h"
#include "platform/app_state.h"

namespace kvtest {

StockTest::StockTest() : previousRights_(stock::setRightCheck({}))
{
    // The units the cards use are in the unit list (no "add it?" question).
    db::Query units(database(), "INSERT INTO s_birim (ADI) VALUES ('Adet'), ('Kg')");
    units.exec();
}

// Runs before the members are destroyed, so the program folder still exists while the shared state
// is reset.
StockTest::~StockTest()
{
    stock::setRightCheck(previousRights_);
    platform::appState().clear();
}

double StockTest::makeCard(const QString& name, bool negativeWarning)
{
    db::Table& card = data().stok();
    card.insert();
    card.fieldByName("CINSI").setAsString(name);
    card.fieldByName("STOKKODU").setAsString(name.left(20));
    card.fieldByName("BIRIMI").setAsString("Adet");
    card.fieldByName("EKSIYEDUSME_UYARISI").setAsBoolean(negativeWarning);
    card.post();
    return card.fieldByName("AUTO_STOKNO").asFloat();
}

void StockTest::standOn(double stockNo)
{
    // ASSERT_TRUE leaves only this function; a caller goes on, with the test already marked as
    // failed.
    ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {stockNo}));
}

qint64 StockTest::post(double stockNo, const Movement& m)
{
    standOn(stockNo);
    db::Table& t = data().s_hrkt();
    t.insert();
    t.fieldByName("TUTAR_TUR").setAsBoolean(m.out);
    t.fieldByName("MIKTAR").setAsFloat(m.miktar);
    t.fieldByName("BIRIM2_MIKTARI").setAsFloat(m.birim2);
    t.fieldByName("KPB_FIYATI").setAsFloat(m.kpbFiyati);
    t.fieldByName("LOGICAL5").setAsBoolean(m.scrap);
    stock::writeVariant(t, m.variant);
    t.post();
    return t.fieldByName("AUTO_STOKHAREKETNO").asInteger();
}

void StockTest::addCurrency(const QString& symbol)
{
    db::Query q(database(), "INSERT INTO dvz_brm (SIMGESI, ADI) VALUES (?, ?)");
    q.addBindValue(symbol);
    q.addBindValue(symbol);
    q.exec();
}

void StockTest::addRate(const QString& symbol, const QDate& date, const QTime& time, double buying, double selling)
{
    testsupport::insertRate(database(), symbol, date, time, buying, selling);
}

double StockTest::scalar(const QString& sql, const QVariantList& values)
{
    return testsupport::firstNumber(database(), sql, values);
}

int StockTest::balanceRowCount(double stockNo)
{
    return int(scalar("SELECT COUNT(*) FROM sh_bky WHERE STOKNO = ?", {stockNo}));
}

double StockTest::balance(double stockNo, const stock::Variant& variant, const char* column)
{
    QVariantList values{stockNo};
    values += stock::variantValues(variant);
    // A column name can't be bound as a value, so it is put into the text. The bound values are
    // the stock number, then the variant's.
    return scalar(QStringLiteral("SELECT %1 FROM sh_bky WHERE ").arg(QLatin1String(column)) + stock::variantCondition(),
                  values);
}

double StockTest::cardValue(double stockNo, const char* column)
{
    return scalar(QStringLiteral("SELECT %1 FROM stok WHERE AUTO_STOKNO = ?").arg(QLatin1String(column)), {stockNo});
}

void StockTest::updateCard(double stockNo, const QString& assignments, const QVariantList& values)
{
    db::Query q(database(),
                QStringLiteral("UPDATE stok SET ") + assignments + QStringLiteral(" WHERE AUTO_STOKNO = ?"));
    for (const QVariant& v : values)
        q.addBindValue(v);
    // Bound last because the WHERE mark follows those of the assignments: "A = ?, B = 1" takes its
    // one value first, then the card number.
    q.addBindValue(stockNo);
    q.exec();
    // The statement went past the open table, whose row would otherwise keep the old values.
    data().stok().refresh();
}

} // namespace kvtest
