// What saving and deleting a 50-line sales invoice over stocks that already have movements asks of
// SQLite: the statements of a save and of a delete stay within a budget of a few a line, and the
// balances they leave are the movements' sums.

#include <QRegularExpression>
#include <map>

#include "../support/statement_log.h"
#include "db/controls_held.h"
#include "db/query.h"
#include "db/transaction.h"
#include "db/write_permit.h"
#include "invoice_fixture.h"
#include "invoices/invoice_flags.h"
#include "documents/document_kind.h"
#include "invoices/posting.h"
#include "platform/app_state.h"
#include "stock/balancing.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

constexpr int kLines = 50;

class SaveStatements : public InvoiceTest {
protected:
    SaveStatements()
    {
        account = addAccount("Ali Bakkal");
        for (int i = 0; i < kLines; ++i)
            cards.push_back(addCard(QStringLiteral("Vida %1").arg(i)));
        // Every stock has moved before: its balance row and card totals exist.
        saveAsTheEngine(1);
    }

    // A sales invoice of one line of `quantity` × 10 on every card (store Depo1), written as the
    // save engine writes it: the header, the lines, the header again, in one joined level that the
    // posts share, the card view's controls held.
    double saveAsTheEngine(double quantity) { return saveAsTheEngine(quantity, cards); }
    // The same with one line on each card of `lineCards`, in that order.
    double saveAsTheEngine(double quantity, const std::vector<double>& lineCards)
    {
        // The flag and the permit the save engine raises while it writes the saved tables.
        FlagGuard busy(invoices::fatura_tamponu_islemde);
        db::WritePermit mayWriteLines(data().f_hrkt(), {db::Write::Insert, db::Write::Edit});
        stock::OuterStockOperation operation(data());
        invoices::PostingNotesScope notes;
        const db::ControlsHeld cardsInTurn(data().stok());
        db::Transaction transaction(database(), db::Transaction::Kind::Joined);
        db::Table& h = data().fatura();
        h.insert();
        h.fieldByName("FAT_TURU").setAsBoolean(true);
        h.fieldByName("HESAP").setAsString("Açık");
        h.fieldByName("CARINO").setAsFloat(account);
        h.fieldByName("FAT_TAR").setAsDate(QDate(2026, 3, 2));
        h.fieldByName("FAT_SAAT").setAsTime(QTime(10, 0));
        h.fieldByName("KDV_DHL_HRC").setAsString("Dahil");
        h.fieldByName("KPB_GENTOP").setAsFloat(double(lineCards.size()) * quantity * 10);
        // Each write posted as the engine posts the parts of a document.
        const documents::PostingContext invoice{data(), h, {}, false};
        h.post([&] { invoices::postInvoice(invoice); });
        const double fatno = h.fieldByName("AUTO_FATNO").asFloat();
        db::Table& line = data().f_hrkt();
        for (double card : lineCards) {
            line.insert();
            line.fieldByName("STOKNO").setAsFloat(card);
            line.fieldByName("CINSI").setAsString("Vida");
            line.fieldByName("MIKTAR").setAsFloat(quantity);
            line.fieldByName("KPB_FIYATI").setAsFloat(10);
            line.fieldByName("KPB_TUTARI").setAsFloat(quantity * 10);
            line.fieldByName("KPB_STR_TOP").setAsFloat(quantity * 10);
            line.fieldByName("KDV_YUZDE").setAsFloat(18);
            line.fieldByName("DEPONO").setAsString("Depo1");
            line.post([&] { invoices::postInvoiceLine(invoice, line); });
        }
        h.edit();
        h.fieldByName("ALPHA8").setAsString("Vida..");
        h.post([&] { invoices::postInvoice(invoice); });
        transaction.commit();
        return fatno;
    }

    // The statements of a log by their first word and table, most frequent first (for a failure).
    static std::string histogram(const StatementLog& log)
    {
        static const QRegularExpression head(QStringLiteral(R"(^\s*(\w+)(?:.*?\b(?:FROM|INTO|UPDATE)\s+"?(\w+))?)"),
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::DotMatchesEverythingOption);
        std::map<QString, int> counts;
        for (const QString& sql : log.statements) {
            const auto m = head.match(sql);
            ++counts[m.captured(1).toUpper() + QLatin1Char(' ') + m.captured(2)];
        }
        std::multimap<int, QString, std::greater<>> ordered;
        for (const auto& [key, n] : counts)
            ordered.emplace(n, key);
        QString text = QStringLiteral("%1 statements:\n").arg(log.statements.size());
        for (const auto& [n, key] : ordered)
            text += QStringLiteral("%1  %2\n").arg(n, 5).arg(key);
        return text.toStdString();
    }

    static int savepoints(const StatementLog& log)
    {
        return int(log.statements.filter(QRegularExpression(QStringLiteral("^SAVEPOINT\\b"))).size());
    }

    // The reads of a table in a log (SELECT … FROM the table, quoted or not).
    static int readsOf(const StatementLog& log, const char* table)
    {
        const QRegularExpression read(QStringLiteral(R"(^\s*SELECT\b.*?\bFROM\s+"?%1"?(\s|$))").arg(QLatin1String(table)),
                                      QRegularExpression::DotMatchesEverythingOption);
        return int(log.statements.filter(read).size());
    }

    double balanceOut(double card)
    {
        return scalar("SELECT TOPCIKAN FROM sh_bky WHERE STOKNO = ? AND DEPONO = 'Depo1'", {card});
    }
    double cardOut(double card) { return scalar("SELECT HRKT_CIKAN FROM stok WHERE AUTO_STOKNO = ?", {card}); }

    double account = 0;
    std::vector<double> cards;
};

// A line's post reads its card, the card's first movement, balance row and barcode (the views that
// follow the card), the movement it may have written before and the card's balance rows, and
// writes the line, the movement, the balance row and the card: about a dozen statements. A
// balance row written beside its view is not read again before the view moves to the next card,
// and the posts share the save's level.
TEST_F(SaveStatements, FiftyLineSaveAndDeleteStayWithinTheirBudgets)
{
    double fatno = 0;
    {
        StatementLog log(database().handle());
        fatno = saveAsTheEngine(2);
        EXPECT_LE(log.statements.size(), 12 * kLines + 30) << histogram(log);
        EXPECT_EQ(savepoints(log), 0) << histogram(log);
    }
    for (double card : cards) {
        EXPECT_EQ(balanceOut(card), 3) << card;
        EXPECT_EQ(cardOut(card), 3) << card;
    }
    EXPECT_EQ(stockMovements(fatno), kLines);
    {
        StatementLog log(database().handle());
        stock::OuterStockOperation operation(data());
        deleteInvoice(fatno);
        EXPECT_LE(log.statements.size(), 17 * kLines + 30) << histogram(log);
        EXPECT_LE(savepoints(log), 1) << histogram(log);
    }
    for (double card : cards) {
        EXPECT_EQ(balanceOut(card), 1) << card;
        EXPECT_EQ(cardOut(card), 1) << card;
    }
    EXPECT_EQ(stockMovements(fatno), 0);
}

// Fifty lines taking turns over five cards (ten each, as an invoice of a few best sellers): the
// card view moves to another card at every line. A card's row and its balance rows are read once
// in the save and once in the delete, not once a line (the card's totals are written beside the
// view, which keeps the row); the barcodes and the balance-row view, which no posting reads,
// follow the card view once at the end instead of at every line; the movement view reads only the
// rows a line's movement needs, and a new line's movement is not looked for; the delete reads the
// line view a block of rows at a time, not again from its start before each line.
TEST_F(SaveStatements, LinesTakingTurnsOverFiveCardsReadEachCardsRowsOnce)
{
    constexpr int kCards = 5;
    std::vector<double> lineCards;
    for (int i = 0; i < kLines; ++i)
        lineCards.push_back(cards[std::size_t(i % kCards)]);
    double fatno = 0;
    {
        StatementLog log(database().handle());
        fatno = saveAsTheEngine(2, lineCards);
        EXPECT_LE(log.statements.size(), 5 * kLines + 20) << histogram(log);
        EXPECT_LE(readsOf(log, "sh_bky"), kCards + 2) << histogram(log);
        EXPECT_LE(readsOf(log, "stok"), kCards + 2) << histogram(log);
        EXPECT_LE(readsOf(log, "s_barkod"), 1) << histogram(log);
        // The highest line number the movements name, once: each new line is above it, so its
        // movement is not looked for; the movement view, which the movement is inserted through,
        // reads no row of its own as it follows the card.
        EXPECT_LE(readsOf(log, "s_hrkt"), 2) << histogram(log);
        EXPECT_EQ(savepoints(log), 0) << histogram(log);
    }
    for (int i = 0; i < kLines; ++i) {
        const double card = cards[std::size_t(i)];
        const double out = i < kCards ? 1 + 2 * (kLines / kCards) : 1;
        EXPECT_EQ(balanceOut(card), out) << card;
        EXPECT_EQ(cardOut(card), out) << card;
    }
    EXPECT_EQ(stockMovements(fatno), kLines);
    {
        StatementLog log(database().handle());
        stock::OuterStockOperation operation(data());
        deleteInvoice(fatno);
        EXPECT_LE(log.statements.size(), 7 * kLines + 30) << histogram(log);
        EXPECT_LE(readsOf(log, "sh_bky"), kCards + 2) << histogram(log);
        EXPECT_LE(readsOf(log, "stok"), kCards + 2) << histogram(log);
        EXPECT_LE(readsOf(log, "f_hrkt"), 15) << histogram(log);
        // A line's movement: its key and the row located by it (the row after it, once it is
        // gone, is never read: the card view moves on first).
        EXPECT_LE(readsOf(log, "s_hrkt"), 2 * kLines + 12) << histogram(log);
    }
    for (int i = 0; i < kCards; ++i) {
        EXPECT_EQ(balanceOut(cards[std::size_t(i)]), 1) << cards[std::size_t(i)];
        EXPECT_EQ(cardOut(cards[std::size_t(i)]), 1) << cards[std::size_t(i)];
    }
    EXPECT_EQ(stockMovements(fatno), 0);
}

// A new line's movement is inserted without being looked for only while its number is above every
// line number a movement names: a movement left naming the number a line of the save then takes
// (one written by hand, an import) is that line's movement, written over and not doubled.
TEST_F(SaveStatements, AMovementAlreadyNamingANewLinesNumberIsThatLinesMovement)
{
    const double nextLine = scalar("SELECT seq FROM sqlite_sequence WHERE name = 'f_hrkt'") + 1;
    // Naming the save's second line, the first of the save asks which numbers the movements name.
    db::Query orphan(database(), "INSERT INTO s_hrkt (STOKNO, FAT_HAREKETIYSE_AUTO_FHNO, ISLENDIGI_YER, ISL_TUR, "
                                 "ISL_TRH, ISL_SAAT, TUTAR_TUR, MIKTAR, DEPONO) VALUES (?, ?, 'F', 'Nakit', "
                                 "'2026-03-01', '09:00:00', 1, 0, 'Depo1')");
    orphan.addBindValue(cards[1]);
    orphan.addBindValue(nextLine + 1);
    orphan.exec();
    const double fatno = saveAsTheEngine(2, {cards[0], cards[1], cards[2]});
    EXPECT_EQ(stockMovements(fatno), 3);
    for (int i = 0; i < 3; ++i) {
        const double line = nextLine + i;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt WHERE FAT_HAREKETIYSE_AUTO_FHNO = ?", {line}), 1) << line;
        EXPECT_EQ(scalar("SELECT MIKTAR FROM s_hrkt WHERE FAT_HAREKETIYSE_AUTO_FHNO = ?", {line}), 2) << line;
    }
    EXPECT_EQ(balanceOut(cards[1]), 3);
    EXPECT_EQ(cardOut(cards[1]), 3);
}

} // namespace
} // namespace kvtest
