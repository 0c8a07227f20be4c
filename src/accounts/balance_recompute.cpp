/*
 * Brings one account's balance row in one currency in line with its movements, either by summing
 * them all or by adding a known difference. Every public update ends in updateBalance, which puts
 * `cari` on the account, removes spare rows, then edits, appends or deletes the row inside a
 * transaction. The helpers share the cursor of `bakiye` and leave it where they stop, so a row
 * must be located again after them. No account number is compared while walking `bakiye`: the code
 * counts on it holding the rows of the account that `cari` stands on.
 */
#include "accounts/balance_recompute.h"

#include <QStringList>
#include <cmath>
#include <optional>

#include "accounts/account_flags.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/money_rounding.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "ui/messages.h"

namespace accounts {

namespace {

bool isRowOf(db::Table& b, const QString& symbol)
{
    return b.fieldByName("PARASIMGE").asString() == symbol;
}

// Walks the whole table and ends past the last row, so the caller's position is lost.
int rowsOf(db::Table& b, const QString& symbol)
{
    int count = 0;
    for (b.first(); !b.eof(); b.next())
        if (isRowOf(b, symbol))
            ++count;
    return count;
}

bool noCarriedOver(db::Table& b)
{
    return b.fieldByName("DEVIR_BORC").asFloat() == 0.0 && b.fieldByName("DEVIR_ALACAK").asFloat() == 0.0;
}

// Deletes every row of `symbol` without carried-over amounts.
void removeSpareRows(db::Table& b, const QString& symbol)
{
    b.first();
    while (!b.eof() && !b.isEmpty()) {
        if (isRowOf(b, symbol) && noCarriedOver(b)) {
            const int before = b.recordCount();
            b.remove();
            if (b.recordCount() == before)
                break; // nothing was deleted; never loop
            // After a delete the cursor is taken to stand on the following row; a next() here as
            // well would skip that one.
            continue;
        }
        b.next();
    }
}

void warnDuplicates(const QString& symbol, int count)
{
    db::Table& cari = core::Data().cari();
    const QString text = cari.fieldByName("TICARIUNVANI").asString() + QStringLiteral(" ")
        + cari.fieldByName("ADI").asString() + QStringLiteral(" ") + cari.fieldByName("SOYADI").asString()
        + QStringLiteral("\r\r") + symbol + QStringLiteral(" bakiyesinde ") + QString::number(count)
        + QStringLiteral(" mükerrer kayıt var.") + QStringLiteral("\r\r")
        + QStringLiteral(" Devreden bakiye bilgisi girilmiş olduğundan program tarafından DÜZELTİLMEDİ.")
        + QStringLiteral("\r")
        + QStringLiteral("Lütfen ilgili kişinin Cari Bakiyesi formunu açarak, gereksiz olan mükerer ") + symbol
        + QStringLiteral("bakiyesi DEVREDEN BORÇ veya DEVREDEN ALACAK alanını sıfırlayınız..") + QStringLiteral("\r\r")
        + QStringLiteral("Sonra, Cari Bakiye Formunun sol üst köşesindeki Bakiye Güncelle butonuna tıklayınız..");
    ui::messages().show(
        {.title = QStringLiteral("BAKİYE BİLGİSİNDE MÜKERRER KAYIT VAR."), .text = text, .icon = ui::Icon::Warning});
}

} // namespace

// TOTAL gives 0.0 when nothing matches, and an aggregate without GROUP BY returns exactly one row,
// so the fields are read without an eof check. An empty TUTAR_TUR falls to the ELSE branch and
// counts as credit.
MovementSums movementSums(double carino, const QString& symbol)
{
    // One aggregate that the index (CARINO, H_PARABIRIMI, TUTAR_TUR, H_TUTAR) answers alone.
    db::Query q(companyDatabase(),
                QStringLiteral("SELECT TOTAL(CASE WHEN TUTAR_TUR = 1 THEN H_TUTAR END), "
                               "TOTAL(CASE WHEN TUTAR_TUR = 1 THEN NULL ELSE H_TUTAR END) "
                               "FROM c_hrkt WHERE CARINO = ? AND H_PARABIRIMI = ? COLLATE TR"));
    q.addBindValue(carino);
    q.addBindValue(symbol);
    q.open();
    const int decimals = decimalsOfCurrency(symbol);
    return {core::roundedMoney(q.field(0).asFloat(), decimals), core::roundedMoney(q.field(1).asFloat(), decimals)};
}

namespace {

// A sum moved by a change, at the decimals of its currency: the movements' amounts are stored
// rounded, so their sum is the rounded sum and never keeps a double's residue (184.6, not
// 184.60000000000002).
double moved(double sum, double change, int decimals)
{
    return core::roundedMoney(sum + change, decimals);
}

// The row of the currency from all its movements (no change given) or moved by a change.
void updateBalance(const QString& symbol, double carino, const MovementSums* change)
{
    db::Table& cari = core::Data().cari();
    db::Field& key = cari.fieldByName("AUTO_CARINO");
    // The lookup is skipped when `cari` already stands on the account; an unknown account ends
    // here, before any write.
    if (cari.isEmpty() || key.asFloat() != carino) {
        if (!cari.locate(QStringLiteral("AUTO_CARINO"), {carino}))
            return;
    }

    platform::FlagGuard recomputing(bakiye_yeniden_hesaplaniyor);

    db::Table& b = core::Data().bakiye();
    db::WritePermit mayWrite(b, {db::Write::Insert, db::Write::Edit, db::Write::Delete});
    // Inside a movement's post or delete this shares its level (all of it is stored or none).
    db::Transaction transaction(companyDatabase(), db::Transaction::Kind::Joined);

    int count = rowsOf(b, symbol);
    std::optional<MovementSums> movedSums;
    // The short way needs exactly one row and takes its stored sums as matching the movements
    // before the change: 500.00 debit with a change of 50.00 becomes 550.00 without reading
    // c_hrkt. Otherwise movedSums stays empty and the full aggregate runs.
    if (change && count == 1 && b.locate(QStringLiteral("PARASIMGE"), {symbol})) {
        const int decimals = decimalsOfCurrency(symbol);
        movedSums = MovementSums{moved(b.fieldByName("HAREKET_BORC").asFloat(), change->debit, decimals),
                                 moved(b.fieldByName("HAREKET_ALACAK").asFloat(), change->credit, decimals)};
    }
    const MovementSums sums = movedSums ? *movedSums : movementSums(carino, symbol);
    // A pass stops early when a delete has no effect, so it is tried again, four times at most. If
    // no row carries amounts over, all of them can go; count is then 0 and a new row may be
    // appended below.
    for (int pass = 0; count >= 2 && pass < 4; ++pass) {
        removeSpareRows(b, symbol);
        count = rowsOf(b, symbol);
    }
    if (count >= 2) {
        // Committed before the warning, so this level of the transaction is finished when the
        // message appears. Spare rows already removed stay removed.
        transaction.commit();
        warnDuplicates(symbol, count);
        return;
    }

    const bool own = symbol == ownCurrencySymbol();
    if (count == 1) {
        // Counting left the cursor past the last row; the edit or delete below needs it back on
        // the currency's row.
        b.locate(QStringLiteral("PARASIMGE"), {symbol});
        const bool limitUsed = b.fieldByName("LIMIT_KULLAN").asBoolean();
        // A foreign row goes only when it holds nothing at all; LIMIT_KULLAN alone is enough to
        // keep it at zero.
        if (noCarriedOver(b) && sums.debit == 0.0 && sums.credit == 0.0 && !limitUsed && !own) {
            b.remove();
        } else {
            b.edit();
            b.fieldByName("HAREKET_BORC").setAsFloat(sums.debit);
            b.fieldByName("HAREKET_ALACAK").setAsFloat(sums.credit);
            b.post();
        }
    } else if (!(sums.debit == 0.0 && sums.credit == 0.0 && !own)) {
        // Reached when no row is left: the own currency gets one even with zero sums, a foreign
        // one only with an amount. CARINO is not set here.
        b.append();
        b.fieldByName("PARASIMGE").setAsString(symbol);
        b.fieldByName("HAREKET_BORC").setAsFloat(sums.debit);
        b.fieldByName("HAREKET_ALACAK").setAsFloat(sums.credit);
        b.post();
    }
    transaction.commit();
}

} // namespace

void carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle(const QString& symbol, double carino)
{
    updateBalance(symbol, carino, nullptr);
}

void moveAccountBalance(const QString& symbol, double carino, const MovementSums& change)
{
    updateBalance(symbol, carino, &change);
}

void recomputeAccountBalances(double carino)
{
    const QString own = ownCurrencySymbol();
    // The symbols come from the whole company. One that this account does not use costs an
    // aggregate but adds no row, as its sums are zero.
    db::Query q(companyDatabase(),
                QStringLiteral("SELECT H_PARABIRIMI FROM c_hrkt WHERE H_PARABIRIMI IS NOT NULL "
                               "UNION SELECT PARASIMGE FROM bakiye WHERE PARASIMGE IS NOT NULL"));
    q.open();
    QStringList symbols{own};
    for (; !q.eof(); q.next()) {
        const QString symbol = q.field(0).asString();
        if (!symbol.isEmpty() && symbol != own && !symbols.contains(symbol))
            symbols << symbol;
    }
    // The query reads `bakiye`, which the loop below writes, so it is closed first.
    q.close();
    for (const QString& symbol : symbols)
        carinin_belirtilen_parasimgesi_hareket_bakiyesini_guncelle(symbol, carino);
}

} // namespace accounts
