/*
 * Rebuilds the balance rows of many accounts from two bulk reads, the grouped movement sums and
 * the stored rows, held in hashes keyed by account and symbol. refreshBalances looks up each pair
 * there and has BalanceWriter update, insert or delete rows directly in SQL, in one transaction.
 * These writes bypass the `bakiye` table object, so the writer computes the derived balances
 * itself and an open table is refreshed afterwards. Currencies left with several carried-over rows
 * go to the single recompute after the commit. GrntlenenKaytlardaBakiyeleriGncelle adds the choice
 * of accounts, the question, the progress window and the closing message.
 */
#include "accounts/balance_refresh.h"

#include "core/helpers/money_rounding.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <QScopeGuard>
#include <QSet>
#include <utility>

#include "accounts/account_flags.h"
#include "accounts/balance_arithmetic.h"
#include "accounts/balance_recompute.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "ui/messages.h"
#include "ui/progress.h"

namespace accounts {

namespace {

using Key = std::pair<qint64, QString>; // account, currency symbol

struct StoredRow {
    qint64 id = 0;
    double carriedDebit = 0.0;
    double carriedCredit = 0.0;
    // Keeps a foreign row alive even when all its amounts are zero.
    bool limitUsed = false;
    bool carriesOver() const { return carriedDebit != 0.0 || carriedCredit != 0.0; }
};

// Account numbers arrive as doubles; a whole number hashes and compares exactly, so 42.0 from a
// query and 42.0 from the caller's list meet at key 42.
qint64 keyOf(double carino)
{
    return qRound64(carino);
}

// The sums are left unrounded here; BalanceWriter::write rounds them at the currency's decimals. A
// pair without movements has no entry, which the lookup later turns into zero sums.
QHash<Key, MovementSums> groupedSums()
{
    QHash<Key, MovementSums> sums;
    db::Query q(companyDatabase(),
                QStringLiteral("SELECT CARINO, H_PARABIRIMI, TOTAL(CASE WHEN TUTAR_TUR = 1 THEN H_TUTAR END), "
                               "TOTAL(CASE WHEN TUTAR_TUR = 1 THEN NULL ELSE H_TUTAR END) "
                               "FROM c_hrkt WHERE CARINO IS NOT NULL GROUP BY CARINO, H_PARABIRIMI"));
    q.open();
    for (; !q.eof(); q.next())
        sums.insert({keyOf(q.field(0).asFloat()), q.field(1).asString()}, {q.field(2).asFloat(), q.field(3).asFloat()});
    return sums;
}

// Each pair holds a list, because a currency can have duplicate rows; the ORDER BY keeps each list
// in the order of AUTO_BAKIYENO.
QHash<Key, std::vector<StoredRow>> storedRows()
{
    QHash<Key, std::vector<StoredRow>> rows;
    db::Query q(companyDatabase(),
                QStringLiteral("SELECT AUTO_BAKIYENO, CARINO, PARASIMGE, DEVIR_BORC, DEVIR_ALACAK, "
                               "LIMIT_KULLAN FROM bakiye WHERE CARINO IS NOT NULL "
                               "ORDER BY AUTO_BAKIYENO"));
    q.open();
    for (; !q.eof(); q.next())
        rows[{keyOf(q.field(1).asFloat()), q.field(2).asString()}].push_back(
            {q.field(0).value().toLongLong(), q.field(3).asFloat(), q.field(4).asFloat(), q.field(5).asBoolean()});
    return rows;
}

// The three statements of the refresh, prepared once and bound per row.
class BalanceWriter {
public:
    // UPDATE and INSERT name the twelve amounts and words in the same order, which lets write()
    // bind them in one loop. A column added to one must be added to the other and to that loop.
    // The update leaves LIMIT_KULLAN alone and turns only empty limits into 0.
    BalanceWriter()
        : update_(companyDatabase(),
                  QStringLiteral("UPDATE bakiye SET DEVIR_BORC = ?, DEVIR_ALACAK = ?, DEVIR_BAKIYE = ?, "
                                 "DEVIR_BAKIYETUR = ?, HAREKET_BORC = ?, HAREKET_ALACAK = ?, HAREKET_BAKIYE = ?, "
                                 "HAREKET_BAKIYETUR = ?, TOPLAM_BORC = ?, TOPLAM_ALACAK = ?, TOPLAM_BAKIYE = ?, "
                                 "TOPLAM_BAKIYETUR = ?, BORC_BAKIYESI_LIMITI = COALESCE(BORC_BAKIYESI_LIMITI, 0), "
                                 "ALACAK_BAKIYESI_LIMITI = COALESCE(ALACAK_BAKIYESI_LIMITI, 0) "
                                 "WHERE AUTO_BAKIYENO = ?")),
          insert_(companyDatabase(),
                  QStringLiteral("INSERT INTO bakiye (CARINO, PARASIMGE, DEVIR_BORC, DEVIR_ALACAK, DEVIR_BAKIYE, "
                                 "DEVIR_BAKIYETUR, HAREKET_BORC, HAREKET_ALACAK, HAREKET_BAKIYE, HAREKET_BAKIYETUR, "
                                 "TOPLAM_BORC, TOPLAM_ALACAK, TOPLAM_BAKIYE, TOPLAM_BAKIYETUR, LIMIT_KULLAN, "
                                 "BORC_BAKIYESI_LIMITI, ALACAK_BAKIYESI_LIMITI) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)")),
          remove_(companyDatabase(), QStringLiteral("DELETE FROM bakiye WHERE AUTO_BAKIYENO = ?")),
          decimals_(moneyDecimals()),
          ownSymbol_(ownCurrencySymbol())
    {
    }

    // With an id the row is updated, without one it is inserted. The placeholders are positional:
    // the insert takes account and symbol before the twelve values, the update takes the id after
    // them.
    void write(std::optional<qint64> id, double carino, const QString& symbol, const StoredRow& carried,
               const MovementSums& sums)
    {
        db::Query& q = id ? update_ : insert_;
        // The statement is reused for row after row, so the values of the previous one are dropped
        // before new ones are added.
        q.clearBindings();
        if (!id) {
            q.addBindValue(carino);
            q.addBindValue(symbol);
        }
        // Every sum is stored as it shows, at the decimals of the row's currency.
        const int decimals = decimals_.of(symbol != ownSymbol_);
        const auto money = [decimals](double v) { return core::roundedMoney(v, decimals); };
        const double carriedDebit = money(carried.carriedDebit);
        const double carriedCredit = money(carried.carriedCredit);
        const double movedDebit = money(sums.debit);
        const double movedCredit = money(sums.credit);
        // The parts are rounded before they are added, so the total agrees with the stored parts:
        // at two decimals 10.004 and 0.004 give 10.00 + 0.00 = 10.00, while the raw sum 10.008
        // would give 10.01.
        const double debit = money(carriedDebit + movedDebit);
        const double credit = money(carriedCredit + movedCredit);
        const Balance carriedBalance = moneyBalanceOf(carriedDebit, carriedCredit, decimals);
        const Balance movedBalance = moneyBalanceOf(movedDebit, movedCredit, decimals);
        const Balance total = moneyBalanceOf(debit, credit, decimals);
        for (const QVariant& value :
             {QVariant(carriedDebit), QVariant(carriedCredit), QVariant(carriedBalance.amount),
              QVariant(carriedBalance.word), QVariant(movedDebit), QVariant(movedCredit), QVariant(movedBalance.amount),
              QVariant(movedBalance.word), QVariant(debit), QVariant(credit), QVariant(total.amount),
              QVariant(total.word)})
            q.addBindValue(value);
        if (id)
            q.addBindValue(*id);
        q.exec();
    }

    void remove(qint64 id)
    {
        remove_.clearBindings();
        remove_.addBindValue(id);
        remove_.exec();
    }

private:
    db::Query update_;
    db::Query insert_;
    db::Query remove_;
    core::MoneyDecimals decimals_;
    QString ownSymbol_;
};

} // namespace

std::vector<QString> balanceSymbols()
{
    const QString own = ownCurrencySymbol();
    std::vector<QString> symbols{own};
    // `<>` is not true for NULL, so rows without a currency drop out in SQL; the loop below drops
    // empty strings and repeats.
    db::Query q(companyDatabase(),
                QStringLiteral("SELECT H_PARABIRIMI FROM c_hrkt WHERE H_PARABIRIMI <> ? GROUP BY H_PARABIRIMI "
                               "UNION SELECT PARASIMGE FROM bakiye WHERE PARASIMGE <> ? GROUP BY PARASIMGE"));
    q.addBindValue(own);
    q.addBindValue(own);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString symbol = q.field(0).asString();
        if (!symbol.isEmpty() && std::find(symbols.begin(), symbols.end(), symbol) == symbols.end())
            symbols.push_back(symbol);
    }
    return symbols;
}

void refreshBalances(const std::vector<double>& carinos, const std::function<void()>& step)
{
    const QString own = ownCurrencySymbol();
    const std::vector<QString> symbols = balanceSymbols();
    std::vector<std::pair<double, QString>> duplicates;
    {
        db::Transaction transaction(companyDatabase());
        // Both reads come before the first write and are not updated as rows change, so the loop
        // works from the state at the start.
        const QHash<Key, MovementSums> sums = groupedSums();
        const QHash<Key, std::vector<StoredRow>> stored = storedRows();
        BalanceWriter writer;
        QSet<qint64> done;
        for (const double carino : carinos) {
            const qint64 account = keyOf(carino);
            // A second round for the same account would use the outdated hashes: an own-currency
            // row just inserted would be missing there and be inserted again.
            if (done.contains(account))
                continue;
            done.insert(account);
            for (const QString& symbol : symbols) {
                const Key key{account, symbol};
                const MovementSums moved = sums.value(key);
                const bool zero = moved.debit == 0.0 && moved.credit == 0.0;
                std::vector<StoredRow> rows = stored.value(key);
                if (rows.size() >= 2) {
                    // Spare rows without carried-over amounts go; those with them stay.
                    std::vector<StoredRow> kept;
                    // Of three rows with one carrying amounts over, two are deleted and the third
                    // is written below. If none carries over, all go and the insert branch decides
                    // on a new row. If two or more remain, they are only noted for the warning.
                    for (const StoredRow& row : rows) {
                        if (row.carriesOver())
                            kept.push_back(row);
                        else
                            writer.remove(row.id);
                    }
                    rows = std::move(kept);
                    if (rows.size() >= 2) {
                        duplicates.emplace_back(carino, symbol);
                        continue;
                    }
                }
                if (rows.size() == 1) {
                    const StoredRow& row = rows.front();
                    // The same rule as in the single recompute: a foreign row without carried-over
                    // amounts, movements or limit use is deleted.
                    if (!row.carriesOver() && zero && !row.limitUsed && symbol != own)
                        writer.remove(row.id);
                    else
                        writer.write(row.id, carino, symbol, row, moved);
                } else if (!(zero && symbol != own)) {
                    // An empty StoredRow stands for zero carried-over amounts. A foreign currency
                    // without movements never gets here, so unused symbols add no rows.
                    writer.write(std::nullopt, carino, symbol, StoredRow{}, moved);
                }
            }
            if (step)
                step();
        }
        transaction.commit();
    }
    // An open `bakiye` still holds the rows from before the SQL writes; it must be reloaded before
    // the recomputes below read it.
    db::Table& bakiye = core::Data().bakiye();
    if (bakiye.isActive())
        bakiye.refresh();
    // The single recompute finds the duplicates again and warns about each with its account.
    for (const auto& [carino, symbol] : duplicates)
        carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle(symbol, carino);
}

void GrntlenenKaytlardaBakiyeleriGncelle(bool currentOnly, const std::function<void()>& afterRefresh)
{
    using platform::appState;
    const bool carryOver = ruleContext().carryOver;
    // The current row alone is refreshed without asking, and the carry-over runs without either
    // the question or the closing message.
    if (!carryOver && !currentOnly) {
        const ui::Answer answer = ui::messages().show(
            {QString(),
             QStringLiteral("Önceki herhangi bir zamanda, programın çalışması esnasında anlık kesinti vs nedenlerle "
                            "kişinin bakiye tablosunda rutin dışı işlemler varsa kontrol edilecek ve "
                            "düzeltilecektir.\r\rBu İşlemi Yapmanız Önerilir. Devam Edilsin Mi?"),
             ui::Icon::Question, ui::Buttons::YesNo});
        if (answer != ui::Answer::Yes)
            return;
    }
    db::Table& cari = core::Data().cari();
    std::vector<double> carinos;
    // With `cari` closed or empty the list stays empty: no balance is written, yet `afterRefresh`
    // still runs.
    if (cari.isActive() && !cari.isEmpty()) {
        db::Field& key = cari.fieldByName("AUTO_CARINO");
        if (currentOnly) {
            carinos.push_back(key.asFloat());
        } else {
            // The walk moves the cursor, and `key` follows it, so the current account number is
            // copied first and located again afterwards.
            const QVariant current = key.value();
            carinos.reserve(cari.recordCount());
            for (cari.first(); !cari.eof(); cari.next())
                carinos.push_back(key.asFloat());
            cari.locate(QStringLiteral("AUTO_CARINO"), {current});
        }
    }
    {
        const QString label = QStringLiteral("Cari Bakiyeleri Güncelleniyor..");
        ui::ProgressRun progress(label, int(currentOnly ? 1 : carinos.size()), 1);
        const platform::FlagGuard running(bakiye_guncellemesi_suruyor);
        // Declared last, so it runs first when the block ends, by return or by exception:
        // `afterRefresh` still sees bakiye_guncellemesi_suruyor set and the progress run alive. It
        // is called from a destructor, so an exception leaving it would end the program.
        const auto after = qScopeGuard([&afterRefresh] {
            if (afterRefresh)
                afterRefresh();
        });
        refreshBalances(carinos, [&progress] { progress.step(); });
    }
    // An exception from the refresh skips this message, so it appears only after a completed run.
    if (!carryOver)
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Cari Bakiye Güncelleme İşlemi Tamamlandı."));
}

} // namespace accounts
