#include "transfer_fixture.h"

#include "accounts/balance_check.h"
#include "db/query.h"
#include "stock/balance_check.h"
#include "transfer/transfer_file.h"

namespace kvtest {

void TransferTest::exec(const QString& sql, const QVariantList& values)
{
    db::Query q(database(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.exec();
}

QString TransferTest::text(const QString& sql, const QVariantList& values)
{
    db::Query q(database(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.open();
    return q.isEmpty() ? QStringLiteral("<none>") : q.field(0).asString();
}

void TransferTest::writeReceived(const QByteArray& bytes)
{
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
