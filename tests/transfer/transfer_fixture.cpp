/*
 * Builds the data the transfer tests merge and checks the result. Rows go in through the table
 * views, so the tables' own rules run on them, while the SQL helpers read and change the active
 * company directly. The helpers follow whichever company is active, so after a switch the same
 * calls work on the new one.
 */
#include "transfer_fixture.h"

#include "../support/sql_values.h"
#include "accounts/account_flags.h"
#include "accounts/balance_check.h"
#include "core/data/active_company.h"
#include "stock/stock_state.h"
#include "db/query.h"
#include "stock/balance_check.h"
#include "transfer/transfer_file.h"

namespace kvtest {

void TransferTest::switchToNewCompany(const QString& code, const QString& name)
{
    // The company must be added and its tables opened first, because active() takes its database
    // from the open cari table.
    program.addCompany(code, name, true);
    program.openTables();
    db::Query units(active(), "INSERT INTO s_birim (ADI, ALPHA3) VALUES ('Adet', 'C62'), ('Kg', 'KGM')");
    units.exec();
    db::Table& settings = data().i_ayar();
    // An existing settings row is edited, so no second one is added.
    if (settings.isEmpty())
        settings.append();
    else
        settings.edit();
    settings.fieldByName("KPBSIMGE").setAsString("TL");
    settings.fieldByName("ALPHA5").setAsString("Kr");
    settings.fieldByName("F_STANDARTKDV").setAsFloat(18);
    settings.fieldByName("FATURADA_DOVIZ_KURU").setAsString("SATIS");
    settings.post();
    addCurrency("USD");
    addCurrency("EUR");
}

double TransferTest::number(const QString& sql, const QVariantList& values)
{
    return testsupport::firstNumber(active(), sql, values);
}

void TransferTest::addAccountMovement(const QString& accountCode, const QString& code, double amount, bool debit)
{
    // The new row is given no account number here; it belongs to the account this locate makes
    // current. A failed assertion ends only this helper, not the calling test.
    ASSERT_TRUE(data().cari().locate("CARIKODU", {accountCode}));
    db::Table& t = data().c_hrkt();
    db::WritePermit mayAdd(t, db::Write::Insert);
    t.append();
    // True adds to what the account owes, false takes from it: 250 true and 80 false twice leave
    // 90.
    t.fieldByName("TUTAR_TUR").setAsBoolean(debit);
    t.fieldByName("ISLEM").setAsBoolean(true);
    t.fieldByName("HESAP").setAsBoolean(false);
    t.fieldByName("KPB_TUTAR").setAsFloat(amount);
    t.fieldByName("HRKT_KODU").setAsString(code);
    t.fieldByName("ISL_TRH").setAsDate(QDate(2026, 3, 3));
    t.post();
}

void TransferTest::addStockMovement(const QString& cardCode, const QString& code, double quantity, bool out, int depot,
                                    const QString& colour)
{
    ASSERT_TRUE(data().stok().locate("STOKKODU", {cardCode}));
    db::Table& t = data().s_hrkt();
    t.append();
    // True takes stock out: 5 in and 2 out leave 3.
    t.fieldByName("TUTAR_TUR").setAsBoolean(out);
    t.fieldByName("ISLEM").setAsBoolean(true);
    t.fieldByName("MIKTAR").setAsFloat(quantity);
    t.fieldByName("KPB_FIYATI").setAsFloat(10);
    t.fieldByName("HRKT_KODU").setAsString(code);
    t.fieldByName("ISL_TRH").setAsDate(QDate(2026, 3, 4));
    // With depot 0 or an empty colour the field stays unset, so the movement names no variant.
    if (depot)
        t.fieldByName("DEPONO").setAsFloat(depot);
    if (!colour.isEmpty())
        t.fieldByName("RENK").setAsString(colour);
    t.post();
}

void TransferTest::exec(const QString& sql, const QVariantList& values)
{
    db::Query q(active(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.exec();
}

QString TransferTest::text(const QString& sql, const QVariantList& values)
{
    db::Query q(active(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.open();
    // The marker tells a missing row from an empty value.
    return q.isEmpty() ? QStringLiteral("<none>") : q.field(0).asString();
}

void TransferTest::writeReceived(const QByteArray& bytes)
{
    // Opening replaces any earlier file, and the destructor closes it, so the bytes are written
    // out before a merge reads them.
    QFile f(programPath(QString::fromLatin1(transfer::kReceivedFileName)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TransferTest::expectBalancesMatchMovements()
{
    const accounts::AccountBalanceReport accountFaults = accounts::findAccountBalanceFaults();
    EXPECT_EQ(accountFaults.recomputed, 0) << accountFaults.lines.join(QLatin1Char('\n')).toStdString();
    const stock::BalanceCheckReport stockFaults = stock::findStockBalanceFaults(data());
    EXPECT_EQ(stockFaults.variantsRecomputed + stockFaults.cardsRecomputed, 0)
        << stockFaults.lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace kvtest
