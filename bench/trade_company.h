#pragma once

// The company of the invoice benchmarks: 20,000 stocks and 1,000 accounts, N stock movements over
// the stocks and N account movements over the accounts with the balance rows to match (filled by
// plain SQL in one transaction), its tables opened and the state words set; and the two halves of
// a sales invoice's save that both sides of those benchmarks share: the invoice written through the
// invoice views, and the stock and balance totals recomputed by hand.

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariantList>

#include "bench_company.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"
#include "db/controls_held.h"
#include "db/database.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db/write_permit.h"
#include "documents/document_kind.h"
#include "invoices/invoice_flags.h"
#include "invoices/posting.h"
#include "platform/app_state.h"
#include "sqlite_statement.h"
#include "stock/balancing.h"

namespace trade_bench {

inline constexpr int kStocks = 20000;
inline constexpr int kAccounts = 1000;
inline constexpr double kAccount = 321; // the account the invoices are written on

class TradeCompany {
public:
    // When ANALYZE runs: right after the fill, or later by the owner (once its own rows are in).
    enum class Analyze { AfterFill, ByOwner };

    TradeCompany(int movements, Analyze analyze)
        : company_("BENCH", [movements, analyze](const db::Database& d) { fill(d, movements, analyze); })
    {
        company_.openTables();
        core::setHesapKelimeleri(core::defaultStateWords());
    }

    core::TData& data() { return company_.data(); }
    const db::Database& database() const { return company_.database(); }

    void exec(const QString& sql, const QVariantList& values = {}) { bench::exec(database(), sql, values); }

private:
    static void fill(const db::Database& d, int movements, Analyze analyze)
    {
        db::Transaction t(d);
        bench::exec(d, "DELETE FROM i_ayar");
        bench::exec(d, "INSERT INTO i_ayar (KPBSIMGE, ALPHA5, F_STANDARTKDV) VALUES ('TL', 'Kr', 18)");
        bench::exec(d,
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                    "INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, BIRIMI, KPB_SATIS_1) "
                    "SELECT i, 'S' || i, 'Stok ' || i, 'Adet', 10 FROM n",
                    {kStocks});
        bench::exec(d,
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                    "INSERT INTO s_hrkt (STOKNO, STOKCINSI, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, MIKTAR, KPB_FIYATI, "
                    "KPB_TUTARI, DEPONO) SELECT (i % ?) + 1, 'Stok', 'Nakit', '2026-01-01', '10:00:00', i % 3 = 0, "
                    "1 + i % 7, 2, 2 * (1 + i % 7), CASE WHEN i % 2 THEN 'Depo1' ELSE NULL END FROM n",
                    {movements, kStocks});
        bench::exec(d,
                    "INSERT INTO sh_bky (STOKNO, DEPONO, DEV_MIKTAR, TOPGIREN, TOPCIKAN, KALAN_MIKTAR) "
                    "SELECT STOKNO, DEPONO, 0, TOTAL(CASE WHEN TUTAR_TUR THEN 0 ELSE MIKTAR END), "
                    "TOTAL(CASE WHEN TUTAR_TUR THEN MIKTAR ELSE 0 END), 0 FROM s_hrkt GROUP BY STOKNO, DEPONO");
        bench::exec(d,
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                    "INSERT INTO cari (AUTO_CARINO, CARIKODU, TICARIUNVANI, NUMBER2) "
                    "SELECT i, 'C' || i, 'Cari ' || i, 1 FROM n",
                    {kAccounts});
        bench::exec(
            d,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO c_hrkt (CARINO, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, KPB_TUTAR, H_TUTAR, H_PARABIRIMI) "
            "SELECT (i % ?) + 1, 'Nakit', '2026-01-01', '10:00:00', i % 2, 5, 5, 'TL' FROM n",
            {movements, kAccounts});
        bench::exec(d,
                    "INSERT INTO bakiye (CARINO, PARASIMGE, HAREKET_BORC, HAREKET_ALACAK) "
                    "SELECT CARINO, H_PARABIRIMI, TOTAL(CASE WHEN TUTAR_TUR THEN H_TUTAR ELSE 0 END), "
                    "TOTAL(CASE WHEN TUTAR_TUR THEN 0 ELSE H_TUTAR END) FROM c_hrkt GROUP BY CARINO, H_PARABIRIMI");
        t.commit();
        if (analyze == Analyze::AfterFill)
            bench::exec(d, "ANALYZE");
    }

    BenchCompany company_;
};

// A sales invoice on the open account kAccount dated 02.03.2026 10:00, VAT included, written
// through Data.fatura and Data.f_hrkt and their posting rules in one transaction as the invoice
// screen saves it: the header, `lines` lines of 2 × 10 (VAT 18 %, store Depo1) on the stocks
// stockOf(line), the header posted again with its note, each write posted by the invoice's
// postings as the engine calls them. The level is a joined one, as the save
// engine opens (documents::saveBuffers): the posts of the header, the lines and their movements
// share it and open no savepoints of their own; the card view's controls are held, as the
// invoice's save holds them.
struct SalesInvoice {
    explicit SalesInvoice(int lineCount) : lines(lineCount) { }

    int lines;
    QString paymentKind;      // the header's ISL_TUR; empty: left unset
    double lineNumber5 = 0;   // every line's NUMBER5; 0: left unset
    double* number = nullptr; // where the new invoice's AUTO_FATNO goes, when given
};

template <class StockOf>
void writeSalesInvoice(core::TData& d, const db::Database& database, const SalesInvoice& invoice, StockOf stockOf)
{
    // The flag and the permit the save engine raises while it writes the saved tables.
    platform::FlagGuard busy(invoices::fatura_tamponu_islemde);
    db::WritePermit mayWriteLines(d.f_hrkt(), {db::Write::Insert, db::Write::Edit});
    stock::OuterStockOperation operation(d);
    invoices::PostingNotesScope notes;
    const db::ControlsHeld cardsInTurn(d.stok());
    db::Transaction transaction(database, db::Transaction::Kind::Joined);
    db::Table& h = d.fatura();
    h.insert();
    h.fieldByName("FAT_TURU").setAsBoolean(true);
    h.fieldByName("HESAP").setAsString("Açık");
    h.fieldByName("CARINO").setAsFloat(kAccount);
    h.fieldByName("FAT_TAR").setAsDate(QDate(2026, 3, 2));
    h.fieldByName("FAT_SAAT").setAsTime(QTime(10, 0));
    h.fieldByName("KDV_DHL_HRC").setAsString("Dahil");
    if (!invoice.paymentKind.isEmpty())
        h.fieldByName("ISL_TUR").setAsString(invoice.paymentKind);
    h.fieldByName("KPB_GENTOP").setAsFloat(invoice.lines * 20.0);
    // Each write posted as the engine posts the parts of a document; the header's last post
    // completes it.
    const documents::PostingContext writing{d, h, {}, false};
    h.post([&] { invoices::postInvoice(writing); });
    if (invoice.number)
        *invoice.number = h.fieldByName("AUTO_FATNO").asFloat();
    db::Table& lines = d.f_hrkt();
    for (int i = 0; i < invoice.lines; ++i) {
        lines.insert();
        lines.fieldByName("STOKNO").setAsFloat(stockOf(i));
        lines.fieldByName("CINSI").setAsString("Stok");
        lines.fieldByName("MIKTAR").setAsFloat(2);
        lines.fieldByName("KPB_FIYATI").setAsFloat(10);
        lines.fieldByName("KPB_TUTARI").setAsFloat(20);
        lines.fieldByName("KPB_STR_TOP").setAsFloat(20);
        lines.fieldByName("KDV_YUZDE").setAsFloat(18);
        if (invoice.lineNumber5 != 0)
            lines.fieldByName("NUMBER5").setAsFloat(invoice.lineNumber5);
        lines.fieldByName("DEPONO").setAsString("Depo1");
        lines.post([&] { invoices::postInvoiceLine(writing, lines); });
    }
    h.edit();
    h.fieldByName("ALPHA8").setAsString("Stok..");
    const documents::PostingContext complete{d, h, {}, true};
    h.post([&] { invoices::postInvoice(complete); });
    transaction.commit();
}

// The totals an invoice line and the invoice's account movement move, recomputed by hand with
// statements prepared once: a stock's row in store Depo1 (sh_bky) and its card (stok) from its
// movements, the account's TL balance row (bakiye) from its movements.
class TotalsBySql {
public:
    explicit TotalsBySql(sqlite3* db)
        : sum_(db,
               "SELECT COALESCE(TUTAR_TUR, 0), TOTAL(MIKTAR) FROM s_hrkt WHERE STOKNO = ?1 AND "
               "DEPONO IS 'Depo1' COLLATE TR AND PARTINO IS NULL AND RENK IS NULL AND RENKKODU IS NULL "
               "AND BEDENNO IS NULL GROUP BY 1"),
          row_(db,
               "UPDATE sh_bky SET TOPGIREN = ?2, TOPCIKAN = ?3, KALAN_MIKTAR = DEV_MIKTAR + ?2 - ?3 "
               "WHERE STOKNO = ?1 AND DEPONO = 'Depo1'"),
          cardSum_(db, "SELECT TOTAL(TOPGIREN), TOTAL(TOPCIKAN) FROM sh_bky WHERE STOKNO = ?1"),
          card_(db, "UPDATE stok SET HRKT_GIREN = ?2, HRKT_CIKAN = ?3, KALAN_MIKTAR = ?2 - ?3 WHERE AUTO_STOKNO = ?1"),
          balanceSum_(db,
                      "SELECT COALESCE(TUTAR_TUR, 0), TOTAL(H_TUTAR) FROM c_hrkt WHERE CARINO = ?1 AND "
                      "H_PARABIRIMI = 'TL' GROUP BY 1"),
          balance_(db,
                   "UPDATE bakiye SET HAREKET_BORC = ?2, HAREKET_ALACAK = ?3 WHERE CARINO = ?1 AND PARASIMGE = 'TL'")
    {
    }

    void stock(double stock)
    {
        const auto [in, out] = sum_.sums({stock});
        row_.run({stock, in, out});
        const auto [cardIn, cardOut] = cardSum_.pairOf({stock});
        card_.run({stock, cardIn, cardOut});
    }

    void account(double account)
    {
        const auto [credit, debit] = balanceSum_.sums({account});
        balance_.run({account, debit, credit});
    }

private:
    bench::Statement sum_, row_, cardSum_, card_, balanceSum_, balance_;
};

// The same totals moved as the rules move them: by the difference a new movement makes (a sales
// line's quantity goes out of the stock's row in store Depo1 and out of its card, the invoice's
// amount is a debit of the account's TL balance row), never summed again.
class TotalsByDifference {
public:
    explicit TotalsByDifference(sqlite3* db)
        : row_(db,
               "UPDATE sh_bky SET TOPCIKAN = COALESCE(TOPCIKAN, 0) + ?2, KALAN_MIKTAR = COALESCE(KALAN_MIKTAR, 0) - ?2 "
               "WHERE STOKNO = ?1 AND DEPONO = 'Depo1'"),
          card_(db,
                "UPDATE stok SET HRKT_CIKAN = COALESCE(HRKT_CIKAN, 0) + ?2, KALAN_MIKTAR = COALESCE(KALAN_MIKTAR, 0) - "
                "?2 "
                "WHERE AUTO_STOKNO = ?1"),
          balance_(db,
                   "UPDATE bakiye SET HAREKET_BORC = COALESCE(HAREKET_BORC, 0) + ?2 WHERE CARINO = ?1 AND "
                   "PARASIMGE = 'TL'"),
          rowIn_(db,
                 "UPDATE sh_bky SET TOPGIREN = COALESCE(TOPGIREN, 0) + ?2, KALAN_MIKTAR = COALESCE(KALAN_MIKTAR, 0) + "
                 "?2 WHERE STOKNO = ?1 AND DEPONO = 'Depo1'"),
          cardIn_(db,
                  "UPDATE stok SET HRKT_GIREN = COALESCE(HRKT_GIREN, 0) + ?2, KALAN_MIKTAR = COALESCE(KALAN_MIKTAR, 0) + "
                  "?2 WHERE AUTO_STOKNO = ?1"),
          credit_(db,
                  "UPDATE bakiye SET HAREKET_ALACAK = COALESCE(HAREKET_ALACAK, 0) + ?2 WHERE CARINO = ?1 AND "
                  "PARASIMGE = 'TL'")
    {
    }

    void stockOut(double stock, double quantity)
    {
        row_.run({stock, quantity});
        card_.run({stock, quantity});
    }
    // A quantity into the stock's row in store Depo1 and into its card.
    void stockIn(double stock, double quantity)
    {
        rowIn_.run({stock, quantity});
        cardIn_.run({stock, quantity});
    }
    // Only the card (the row of another store moved by the caller).
    void cardIn(double stock, double quantity) { cardIn_.run({stock, quantity}); }

    void debit(double account, double amount) { balance_.run({account, amount}); }
    void credit(double account, double amount) { credit_.run({account, amount}); }

private:
    bench::Statement row_, card_, balance_, rowIn_, cardIn_, credit_;
};

} // namespace trade_bench
