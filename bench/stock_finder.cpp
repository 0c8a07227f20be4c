// The stock finder over 100,000 cards and 200,000 barcodes, against the same work in plain SQL:
//   Scan:   the scanner lookup of one barcode (exact s_barkod search, the card located in stok_2);
//           baseline: the barcode row by BARKOD_NUMARASI and the card row by its key.
//   Seek:   typing in the finder (the nearest card in the name order); baseline: the first card at
//           or after the text by CINSI.
//   Filter: the finder's filter over all cards with a search text, counted; baseline: every card's
//           five texts read and matched by the same folding rule.
// Goals: a scan well under 1 ms, a filter run under 300 ms.

#include <benchmark/benchmark.h>

#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "stock/card_filters.h"
#include "stock/finder.h"

namespace {

constexpr int kCards = 100000;

void fill(const db::Database& database)
{
    bench::fillAndAnalyze(
        database,
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
         "INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, TURU, BIRIMI, GRUBU, KALAN_MIKTAR) "
         "SELECT i, 'S' || i, CASE i % 3 WHEN 0 THEN 'Işık ' WHEN 1 THEN 'İnce ' ELSE 'Kalem ' END || i, "
         "'Tür ' || (i % 50), 'Adet', 'Grup ' || (i % 200), i % 5 FROM n",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
         "INSERT INTO s_barkod (BARKOD_STOKNO, BARKOD_NUMARASI, NUMBER1) "
         "SELECT (i % 100000) + 1, '869' || (1000000 + i), -1 FROM n"});
}

// The company with the finder's card view in name order.
LazyFixture<BenchCompany> theCompany([] {
    auto company = openedCompany(QStringLiteral("BENCH"), fill);
    company->data().stok_2().setIndexName(QStringLiteral("i_cinsi"));
    return company;
});

QString barcodeNumber(int i)
{
    return QStringLiteral("869%1").arg(1000000 + (i * 7919) % 200000 + 1);
}

void Scan_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    int i = 0;
    for (auto _ : state) {
        const stock::ScanResult r = stock::lookUpBarcode(c.data(), barcodeNumber(i++));
        if (r.outcome != stock::ScanOutcome::Found)
            state.SkipWithError("barcode not found");
    }
}

void Scan_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Query barcode(c.database(),
                      QStringLiteral("SELECT BARKOD_STOKNO, NUMBER1, ALPHA2 FROM s_barkod "
                                     "WHERE BARKOD_NUMARASI = ? COLLATE TR LIMIT 1"));
    db::Query card(c.database(), QStringLiteral("SELECT * FROM stok WHERE AUTO_STOKNO = ?"));
    int i = 0;
    for (auto _ : state) {
        barcode.close();
        barcode.clearBindings();
        barcode.addBindValue(barcodeNumber(i++));
        barcode.open();
        card.close();
        card.clearBindings();
        card.addBindValue(barcode.field(0).value());
        card.open();
        benchmark::DoNotOptimize(card.field(0).value());
    }
}

const char* const kTyped[] = {"Işık 5", "İnce 77", "Kalem 123", "Işık 9999", "Kalem 4"};

void Seek_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table& cards = c.data().stok_2();
    int i = 0;
    for (auto _ : state) {
        stock::seekFinderList(cards, QString::fromUtf8(kTyped[i++ % 5]));
        benchmark::DoNotOptimize(cards.fieldByName(QStringLiteral("CINSI")).asString());
    }
}

void Seek_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Query q(c.database(),
                QStringLiteral("SELECT * FROM stok WHERE CINSI >= ? COLLATE TR_NOCASE "
                               "ORDER BY CINSI COLLATE TR_NOCASE LIMIT 1"));
    int i = 0;
    for (auto _ : state) {
        q.close();
        q.clearBindings();
        q.addBindValue(QString::fromUtf8(kTyped[i++ % 5]));
        q.open();
        benchmark::DoNotOptimize(q.field(0).value());
    }
}

void Filter_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table& cards = c.data().stok_2();
    for (auto _ : state) {
        stock::applyFinderFilter(cards, {QStringLiteral("ışık 1"), true});
        cards.first();
        benchmark::DoNotOptimize(cards.recordCount());
        stock::clearCardFilter(cards);
    }
}

void Filter_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Query q(c.database(),
                QStringLiteral("SELECT STOKKODU, CINSI, TURU, BIRIMI, GRUBU FROM stok "
                               "WHERE KALAN_MIKTAR <> 0 ORDER BY CINSI COLLATE TR_NOCASE"));
    const QString search = QStringLiteral("ışık 1");
    for (auto _ : state) {
        q.close();
        q.open();
        int count = 0;
        for (q.first(); !q.eof(); q.next())
            count += stock::finderMatches(stock::finderCardText(q.field(0).asString(), q.field(1).asString(),
                                                                q.field(2).asString(), q.field(3).asString(),
                                                                q.field(4).asString()),
                                          search);
        benchmark::DoNotOptimize(count);
    }
}

BENCHMARK_PAIR(Scan)->Unit(benchmark::kMicrosecond);
BENCHMARK_PAIR(Seek)->Unit(benchmark::kMicrosecond);
BENCHMARK_PAIR(Filter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { theCompany.reset(); });
}
