// Sorting 100,000 Turkish names in SQLite with the Turkish collations, against SQLite's own
// BINARY and NOCASE; and the comparison itself on UTF-8 and UTF-16 text.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <chrono>
#include <string>
#include <vector>

#include "db/turkish.h"

namespace {

// The fill, the row check in sortWith and the items-per-second figure all use this count, so the
// check fails if the table holds any other number of names.
constexpr int kRows = 100000;

// Names made of Turkish syllables, in mixed case, some sharing long prefixes as real lists do.
std::vector<std::string> makeNames(int count)
{
    // Dotted and dotless i appear in both cases ("İs", "Is", "ış", "iş"), the letters whose case
    // pairs differ between Turkish and plain ASCII folding.
    static const char* syllables[] = {"a",  "ça", "ğı", "ış", "iş", "ö",  "ü",  "şe", "de", "ka", "Ka", "KA",
                                      "İs", "Is", "ta", "bu", "lü", "rı", "ne", "ço", "Ça", "ÖZ", "gü", "ma",
                                      "ha", "na", "mi", "Zi", "ya", "pe", "su", "Şu", "IŞ", "İŞ", "ev", "ol"};
    // The fixed seed makes every call produce the same sequence, so runs are comparable and a
    // shorter list is the beginning of a longer one.
    QRandomGenerator random(42);
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string name;
        // The upper bound is exclusive: a name gets 2 to 5 syllables.
        const int parts = random.bounded(2, 6);
        for (int k = 0; k < parts; ++k)
            name += syllables[random.bounded(static_cast<int>(std::size(syllables)))];
        if (random.bounded(4) == 0)
            name += " Ltd. Şti.";
        names.push_back(std::move(name));
    }
    return names;
}

// Owns one in-memory connection, filled once in the constructor and closed in the destructor.
struct Database {
    sqlite3* handle = nullptr;

    Database()
    {
        sqlite3_open(":memory:", &handle);
        // Collations belong to a connection, so they must be registered on this handle before a
        // statement naming TR or TR_NOCASE is prepared.
        db::turkish::registerOnHandle(handle);
        sqlite3_exec(handle, "CREATE TABLE t (NAME TEXT)", nullptr, nullptr, nullptr);
        // One transaction spans the whole fill; otherwise each insert would commit by itself.
        sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(handle, "INSERT INTO t VALUES (?)", -1, &insert, nullptr);
        for (const std::string& name : makeNames(kRows)) {
            // SQLITE_STATIC makes SQLite keep the pointer without copying. That holds here because
            // the vector of names lives until the loop ends, and each name is rebound before the
            // next step.
            sqlite3_bind_text(insert, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~Database() { sqlite3_close(handle); }
};

Database& database()
{
    // Filled on the first call and then shared by the sorting benchmarks; both callers fetch it
    // before their timed loop, so the fill is not measured.
    static Database db;
    return db;
}

void sortWith(benchmark::State& state, const char* collation)
{
    sqlite3* handle = database().handle;
    // A collation name is an identifier and can't be bound as a parameter, hence the
    // concatenation. The table has no index, so every run really sorts.
    const std::string sql = std::string("SELECT NAME FROM t ORDER BY NAME COLLATE ") + collation;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr);
    for (auto _ : state) {
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ++rows;
        sqlite3_reset(stmt);
        // The stepping loop ends on an error as well as at the end of the rows; the count tells
        // the two apart.
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(stmt);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_OrderBy_Binary(benchmark::State& state)
{
    sortWith(state, "BINARY");
}
void BM_OrderBy_NoCase(benchmark::State& state)
{
    sortWith(state, "NOCASE");
}
void BM_OrderBy_Tr(benchmark::State& state)
{
    sortWith(state, "TR");
}
void BM_OrderBy_TrNoCase(benchmark::State& state)
{
    sortWith(state, "TR_NOCASE");
}

BENCHMARK(BM_OrderBy_Binary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderBy_NoCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderBy_Tr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderBy_TrNoCase)->Unit(benchmark::kMillisecond);

// The same sorts run alternately in one loop, so that a busy machine slows both alike; the
// counter "ratio" is the time of the first collation over the time of the second.
double runSort(sqlite3_stmt* stmt)
{
    const auto start = std::chrono::steady_clock::now();
    while (sqlite3_step(stmt) == SQLITE_ROW) { }
    sqlite3_reset(stmt);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both statements are prepared before the loop, so only sorting and stepping through the rows are
// timed.
void ratioOf(benchmark::State& state, const char* measured, const char* reference)
{
    sqlite3* handle = database().handle;
    sqlite3_stmt* a = nullptr;
    sqlite3_stmt* b = nullptr;
    sqlite3_prepare_v2(handle, (std::string("SELECT NAME FROM t ORDER BY NAME COLLATE ") + measured).c_str(), -1, &a,
                       nullptr);
    sqlite3_prepare_v2(handle, (std::string("SELECT NAME FROM t ORDER BY NAME COLLATE ") + reference).c_str(), -1, &b,
                       nullptr);
    double measuredTime = 0;
    double referenceTime = 0;
    for (auto _ : state) {
        measuredTime += runSort(a);
        referenceTime += runSort(b);
    }
    sqlite3_finalize(a);
    sqlite3_finalize(b);
    // The ratio is taken from the summed times, not averaged per round: 3 s against 2 s in total
    // gives 1.5. The benchmark's own reported time covers both sorts together.
    state.counters["ratio"] = measuredTime / referenceTime;
}

void BM_Ratio_TrNoCase_Binary(benchmark::State& state)
{
    ratioOf(state, "TR_NOCASE", "BINARY");
}
void BM_Ratio_TrNoCase_NoCase(benchmark::State& state)
{
    ratioOf(state, "TR_NOCASE", "NOCASE");
}
void BM_Ratio_Tr_Binary(benchmark::State& state)
{
    ratioOf(state, "TR", "BINARY");
}
BENCHMARK(BM_Ratio_TrNoCase_Binary)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Ratio_TrNoCase_NoCase)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Ratio_Tr_Binary)->Unit(benchmark::kMillisecond)->Iterations(20);

// One comparison of neighbouring names (the collation callback's work).
void BM_CompareUtf8(benchmark::State& state)
{
    static const std::vector<std::string> names = makeNames(4096);
    // Argument 1 selects the case-sensitive comparison, 0 the case-insensitive one.
    const Qt::CaseSensitivity cs = state.range(0) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    size_t i = 0;
    for (auto _ : state) {
        // The mask works because 4096 is a power of two: at i = 4095 the last name is compared
        // with names[0].
        benchmark::DoNotOptimize(db::turkish::compareUtf8(names[i & 4095], names[(i + 1) & 4095], cs));
        ++i;
    }
}
BENCHMARK(BM_CompareUtf8)->Arg(1)->Arg(0);

void BM_CompareQString(benchmark::State& state)
{
    // The same seed and count as in BM_CompareUtf8 give the same names; they are converted to
    // UTF-16 once, outside the timed loop.
    static const QStringList names = [] {
        QStringList out;
        for (const std::string& n : makeNames(4096))
            out.append(QString::fromStdString(n));
        return out;
    }();
    const Qt::CaseSensitivity cs = state.range(0) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db::turkish::compare(names[i & 4095], names[(i + 1) & 4095], cs));
        ++i;
    }
}
BENCHMARK(BM_CompareQString)->Arg(1)->Arg(0);

// ASCII-only text, the fast path.
void BM_CompareUtf8Ascii(benchmark::State& state)
{
    // The two codes differ only in their 21st and last character, so the comparison can't be
    // decided earlier.
    const std::string a = "STK-000123-KIRMIZI-XL";
    const std::string b = "STK-000123-KIRMIZI-XS";
    for (auto _ : state)
        benchmark::DoNotOptimize(db::turkish::compareUtf8(a, b, Qt::CaseInsensitive));
}
BENCHMARK(BM_CompareUtf8Ascii);

} // namespace

BENCHMARK_MAIN();
