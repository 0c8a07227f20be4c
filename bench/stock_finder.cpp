// The stock finder over 100,000 cards and 200,000 barcodes, against the same work in plain SQL:
//   Scan:   the scanner lookup of one barcode (exact s_barkod search, the card located in stok_2);
//           baseline: the barcode row by BARKOD_NUMARASI and the card row by its key.
//   Seek:   typing in the finder (the nearest card in the name order); baseline: the first card at
//           or after the text by CINSI.
//   Filter: the finder's filter over all cards with a search text, its first card and its count;
//           baseline: the same in plain SQL, each card's five texts joined and folded once by
//           TR_FOLD and searched by instr.
//   FinderFirstPaint: the finder's grid (DbGrid offscreen, 1024x700) over the cards in name order,
//           its text search applied, until the first rows are painted; baseline: the first 40
//           matching cards in name order by LIMIT, the same text folded by TR_FOLD inside SQL.
//   FinderJump: under that search, a jump to the middle card and the 40 rows shown there;
//           baseline: the same rows by LIMIT 40 OFFSET.
// Goals: a scan well under 1 ms, a filter run under 300 ms, a first paint and a jump under 300 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>

#include "bench_company.h"
#include "bench_main.h"
#include "benchmark_pair.h"
#include "db/data_source.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "stock/card_filters.h"
#include "stock/finder.h"
#include "ui/db_grid.h"
#include "ui/dataset_model.h"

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

// The finder's text search of the filter, the first paint and the jump: cards named "Işık …1…".
const QString kFinderSearch = QStringLiteral("ışık 1");

// The plain condition of the search: a card's five texts joined, with a small i read both ways
// where the text holds one (as the finder reads it), folded once by TR_FOLD and searched by instr
// for the one reading of the typed text (the search text here holds no small i).
const QString kPlainSearch =
    QStringLiteral("instr(TR_FOLD(CASE WHEN instr(%1, 'i') > 0 THEN replace(%1, 'i', 'I') || ' æ# ' || %1 ELSE %1 END), "
                   "?) > 0")
        .arg(QStringLiteral("(COALESCE(STOKKODU,'') || ' æ# ' || COALESCE(CINSI,'') || ' æ# ' || "
                            "COALESCE(TURU,'') || ' æ# ' || COALESCE(BIRIMI,'') || ' æ# ' || COALESCE(GRUBU,''))"));

// Plain SQL of the cards the search lists (and `where` lets through), in name order.
QString plainSearchSql(const QString& tail, const QString& where = QStringLiteral("1"))
{
    return QStringLiteral("SELECT rowid, * FROM stok WHERE (%1) AND %2 ORDER BY CINSI COLLATE TR_NOCASE, rowid ")
               .arg(where, kPlainSearch)
        + tail;
}

// The typed text's one reading.
void bindSearch(db::Query& q)
{
    const QStringList texts = stock::finderSearchTexts(kFinderSearch);
    q.addBindValue(texts.front());
}

void Filter_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table& cards = c.data().stok_2();
    for (auto _ : state) {
        stock::applyFinderFilter(cards, {kFinderSearch, true});
        cards.first();
        benchmark::DoNotOptimize(cards.recordCount());
        stock::clearCardFilter(cards);
    }
}

void Filter_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    if (stock::finderSearchTexts(kFinderSearch).size() != 1) {
        state.SkipWithError("the plain condition holds one reading of the typed text");
        return;
    }
    const QString stocked = QStringLiteral("KALAN_MIKTAR <> 0");
    db::Query first(c.database(), plainSearchSql(QStringLiteral("LIMIT 1"), stocked));
    db::Query count(c.database(),
                    QStringLiteral("SELECT COUNT(*) FROM stok WHERE %1 AND %2").arg(stocked, kPlainSearch));
    for (auto _ : state) {
        first.close();
        first.clearBindings();
        bindSearch(first);
        first.open();
        count.close();
        count.clearBindings();
        bindSearch(count);
        count.open();
        benchmark::DoNotOptimize(first.field(0).value());
        benchmark::DoNotOptimize(count.field(0).asInteger());
    }
}

void FinderFirstPaint_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table& cards = c.data().stok_2();
    ui::DbGrid grid;
    grid.setColumns({{QStringLiteral("STOKKODU"), QStringLiteral("Kodu")},
                     {QStringLiteral("CINSI"), QStringLiteral("Cinsi")},
                     {QStringLiteral("GRUBU"), QStringLiteral("Grubu")}});
    grid.resize(1024, 700);
    grid.show();
    QApplication::processEvents();
    db::DataSource source(&cards);
    int rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stock::applyFinderFilter(cards, {kFinderSearch, false});
        grid.setDataSource(&source);
        grid.repaint();
        const auto end = std::chrono::steady_clock::now();
        rows = grid.dataModel()->rowCount();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        grid.setDataSource(nullptr);
        stock::clearCardFilter(cards);
        QApplication::processEvents();
    }
    state.counters["rows"] = rows;
}

void FinderFirstPaint_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Query page(c.database(), plainSearchSql(QStringLiteral("LIMIT 40")));
    for (auto _ : state) {
        page.close();
        page.clearBindings();
        bindSearch(page);
        page.open();
        int n = 0;
        for (page.first(); !page.eof(); page.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

void FinderJump_Layer(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Table& cards = c.data().stok_2();
    stock::applyFinderFilter(cards, {kFinderSearch, false});
    const int middle = cards.recordCount() / 2;
    const int name = cards.fieldByName("CINSI").index();
    for (auto _ : state) {
        cards.refresh(); // the jump starts from a view just read again, as a grid after its paint
        cards.moveTo(middle);
        for (int row = middle; row < middle + 40; ++row)
            benchmark::DoNotOptimize(cards.valueAt(row, name));
    }
    stock::clearCardFilter(cards);
    state.counters["middle"] = middle;
}

void FinderJump_Sql(benchmark::State& state)
{
    BenchCompany& c = theCompany();
    db::Query count(c.database(), QStringLiteral("SELECT COUNT(*) FROM (") + plainSearchSql({}) + QLatin1Char(')'));
    bindSearch(count);
    count.open();
    const int middle = count.field(0).asInteger() / 2;
    db::Query page(c.database(), plainSearchSql(QStringLiteral("LIMIT 40 OFFSET ?")));
    for (auto _ : state) {
        page.close();
        page.clearBindings();
        bindSearch(page);
        page.addBindValue(middle - 1);
        page.open();
        int n = 0;
        for (page.first(); !page.eof(); page.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

BENCHMARK_PAIR(Scan)->Unit(benchmark::kMicrosecond);
BENCHMARK_PAIR(Seek)->Unit(benchmark::kMicrosecond);
BENCHMARK_PAIR(Filter)->Unit(benchmark::kMillisecond);
BENCHMARK(FinderFirstPaint_Layer)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(FinderFirstPaint_Sql)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(FinderJump)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { theCompany.reset(); });
}
