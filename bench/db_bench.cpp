// The table store against plain SQLite on a 60-column movement table of 1,000,000 rows, made once
// per run in a temporary folder. Each pair does the same work through db:: (Layer) and through the
// sqlite3 C API on the same database file and connection settings (Sql); the run ends with the
// ratio of each pair.
//
//   OpenLast      open a view on an index and go to its last record
//   FilterCount   a begins-with plus date-range filter, its first row and its record count
//   FilterCountFew the same with a code of few rows and a date range of every row
//   Walk          read 10,000 records in index order
//   PostEach      1,000 new rows posted one by one (each durable on return: fsync bound;
//                 both sides alternate in rounds of 100, each benchmark times its own side)
//   PostTx        1,000 new rows posted inside one transaction
//   EditTx        1,000 rows edited and posted inside one transaction
//   SumByKey      SUM of a quantity for one card over its index (db::Query)
//   CheckedGrid   a grid opened on a view with a record check (the depot is not a scrap depot and
//                 the quantity is above 10: no index serves it, about 2 rows in 3 pass): open, the
//                 record count and the first 40 rows of three fields as the lazy grid reads them;
//                 plain SQL states the same test as an expression
//   CheckedJump   on that view, a jump to a far record and the 40 rows the grid shows from there
//                 (jumps about 5,000 rows apart, as a user pages or drags through the list; plain SQL
//                 reads each page by OFFSET from the nearest row whose place it knows)
//   CheckedFirstRows  on that view, open and the first 40 rows of three fields as the lazy grid
//                 reads them before the view is counted (its first rows counted up to 256); plain
//                 SQL: the first row and the first 40 rows by LIMIT
//   ConditionGrid a grid opened on a view whose record check is stated as SQL (setRecordCheck: the
//                 quantity above 10 and below the account number, a field against a field, the
//                 depot not a scrap depot): open, count, first 40 rows; plain SQL the same expression
//   ConditionJump on that view, the jumps of CheckedJump
//   ConditionRest the same test with the scrap depot left to a function that names DEPONO alone
//                 (what SQL cannot say stays a function, called only on the rows SQL let through)
//   GridFirstRows the grid itself (DbGrid shown offscreen, 1024x700) opened on that view until its
//                 first rows are painted; plain SQL: the first 40 rows by LIMIT
//   GridCount     the same until the grid shows every row (the view counted after the first
//                 paint); plain SQL: the first 40 rows and COUNT(*)
//   GridEnd       the grid of GridFirstRows, its first rows painted, then Ctrl+End pressed, timed
//                 until it stands on the last row with the view counted (the longest turn of the
//                 event loop meanwhile as a counter); plain SQL: the count and the last 40 rows
//   TypedSearchFirstPaint  a grid (DbGrid shown offscreen, 1024x700) over the movements in date
//                 order, shown unfiltered; then a text typed into its search ("ürün 12", the code and
//                 the name folded as the finders fold them: about 1 row in 100 holds it), timed until
//                 the grid has painted its first rows through the event loop; plain SQL: the first 40
//                 matching rows in date order by LIMIT, the text folded by TR_FOLD inside SQL. The
//                 longest turn of the event loop while the grid then counts on is given as a counter
//   ColdGrid      from a cold disk (the folder closed and opened again, so the page cache is new,
//                 and the file dropped from the operating system's cache by posix_fadvise): a view
//                 in date order opened, counted and its first 40 rows of three fields read; plain
//                 SQL: COUNT(*) and the first 40 rows by LIMIT
//   ColdJump      from a cold disk, a view in date order just opened jumps to its middle row and
//                 reads the 40 rows shown there; plain SQL: the rowids of those rows by LIMIT and
//                 OFFSET over the date index, then the rows (the fastest plain form: OFFSET over
//                 whole rows reads every row skipped)

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QKeyEvent>
#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "db/data_source.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db/turkish.h"
#include "db/typed_search.h"
#include "ui/db_grid.h"

#include "bench_fixture.h"
#include "bench_main.h"
#include "benchmark_pair.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kCards = 1000;

db::TableDef movementTable()
{
    db::TableDef def;
    def.fileName = QStringLiteral("s_hrkt.DB");
    auto add = [&def](const QString& name, db::FieldType type, int size = 0) {
        def.columns.push_back(db::ColumnDef{name, type, size});
    };
    add("AUTO_STOKHAREKETNO", db::FieldType::AutoInc);
    add("STOKNO", db::FieldType::Number);
    add("STOKKODU", db::FieldType::Alpha, 20);
    add("STOKCINSI", db::FieldType::Alpha, 80);
    add("STOKGRUBU", db::FieldType::Alpha, 30);
    add("HRKT_KODU", db::FieldType::Alpha, 20);
    add("ISL_TUR", db::FieldType::Alpha, 15);
    add("EVRAKNO", db::FieldType::Alpha, 20);
    add("ISL_TRH", db::FieldType::Date);
    add("ISL_SAAT", db::FieldType::Time);
    add("VADE_TRH", db::FieldType::Date);
    add("ISLEM", db::FieldType::Logical);
    add("HESAP", db::FieldType::Logical);
    add("MIKTAR", db::FieldType::Number);
    add("BIRIM", db::FieldType::Alpha, 20);
    add("KPB_FIYATI", db::FieldType::Number);
    add("KPB_TUTARI", db::FieldType::Number);
    add("DVZ_FIYATI", db::FieldType::Number);
    add("DVZ_TUTARI", db::FieldType::Number);
    add("DVZ_SIMGESI", db::FieldType::Alpha, 4);
    add("H_TUTARI", db::FieldType::Number);
    add("H_PARASIMGE", db::FieldType::Alpha, 4);
    add("TUTAR_TUR", db::FieldType::Logical);
    add("DVZ_ALIS", db::FieldType::Number);
    add("DVZ_SATIS", db::FieldType::Number);
    add("CARI_ADI_SOYADI", db::FieldType::Alpha, 50);
    add("CARI_NO", db::FieldType::Number);
    add("ISLENDIGI_YER", db::FieldType::Alpha, 1);
    add("ACIKLAMA", db::FieldType::Alpha, 255);
    add("FAT_HAREKETIYSE_AUTO_FHNO", db::FieldType::Number);
    add("DEPONO", db::FieldType::Alpha, 25);
    add("PARTINO", db::FieldType::Alpha, 25);
    add("RENK", db::FieldType::Alpha, 15);
    add("RENKKODU", db::FieldType::Alpha, 15);
    add("BEDENNO", db::FieldType::Alpha, 15);
    for (int i = 1; i <= 9; ++i)
        add(QStringLiteral("ALPHA%1").arg(i), db::FieldType::Alpha, 50);
    for (int i = 1; i <= 6; ++i)
        add(QStringLiteral("NUMBER%1").arg(i), db::FieldType::Number);
    for (int i = 1; i <= 5; ++i)
        add(QStringLiteral("LOGICAL%1").arg(i), db::FieldType::Logical);
    add("DATE1", db::FieldType::Date);
    add("DATE2", db::FieldType::Date);
    add("TIME1", db::FieldType::Time);
    add("TIME2", db::FieldType::Time);
    add("MEMO1", db::FieldType::Memo);
    def.primaryKey = {QStringLiteral("AUTO_STOKHAREKETNO")};
    auto index = [&def](const QString& name, const QStringList& fields, bool caseInsensitive) {
        db::IndexDef i;
        i.name = name;
        i.fields = fields;
        i.caseInsensitive = caseInsensitive;
        def.indexes.push_back(i);
    };
    index("i_stokno", {"STOKNO"}, false);
    index("i_stokkodu", {"STOKKODU"}, true);
    index("i_isl_trh", {"ISL_TRH"}, false);
    return def;
}

// The generated data: one folder, one shared connection, and a raw handle for the plain side.
struct Fixture {
    QTemporaryDir dir;
    db::Database database;
    sqlite3* raw = nullptr;

    Fixture()
    {
        database = db::Database::create(dir.path());
        database.createTable(movementTable());
        raw = database.handle();
        std::fprintf(stderr, "generating %d rows in %s ...\n", kRows, qPrintable(dir.path()));
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO s_hrkt (STOKNO, STOKKODU, STOKCINSI, STOKGRUBU, ISL_TUR, EVRAKNO, ISL_TRH, "
                           "ISL_SAAT, ISLEM, HESAP, MIKTAR, BIRIM, KPB_FIYATI, KPB_TUTARI, TUTAR_TUR, DVZ_ALIS, "
                           "DVZ_SATIS, H_TUTARI, H_PARASIMGE, DEPONO, ALPHA1, CARI_NO) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &insert, nullptr);
        QRandomGenerator random(11);
        const char* kinds[] = {"Nakit", "Virman", "Fatura", "Mahsup"};
        const char* depots[] = {"Merkez", "Şube", "Depo-2", "F-Fire"};
        for (int i = 0; i < kRows; ++i) {
            const int card = int(random.bounded(kCards)) + 1;
            const std::string code = QStringLiteral("STK%1").arg(card, 5, 10, QLatin1Char('0')).toStdString();
            const std::string name = QStringLiteral("Ürün %1 çeşit").arg(card).toStdString();
            const std::string date =
                QDate(2023, 1, 1).addDays(int(random.bounded(730))).toString(Qt::ISODate).toStdString();
            const double quantity = 1 + random.bounded(100);
            const double price = 10 + random.bounded(1000) / 10.0;
            int p = 1;
            sqlite3_bind_double(insert, p++, card);
            sqlite3_bind_text(insert, p++, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, p++, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, p++, "GIDA", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, p++, kinds[i % 4], -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, p++, std::to_string(i).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, p++, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, p++, "10:15:00", -1, SQLITE_STATIC);
            sqlite3_bind_int(insert, p++, 1);
            sqlite3_bind_int(insert, p++, 0);
            sqlite3_bind_double(insert, p++, quantity);
            sqlite3_bind_text(insert, p++, "ADET", -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, p++, price);
            sqlite3_bind_double(insert, p++, price * quantity);
            sqlite3_bind_int(insert, p++, int(random.bounded(2)));
            sqlite3_bind_double(insert, p++, 30.1);
            sqlite3_bind_double(insert, p++, 30.4);
            sqlite3_bind_double(insert, p++, price * quantity);
            sqlite3_bind_text(insert, p++, "TL", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, p++, depots[random.bounded(4)], -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, p++, "kullanıcı", -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, p++, double(random.bounded(500)));
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        // The generated file reaches the disk before any timing, so that the first durable post
        // does not pay for writing it.
        ::sync();
        std::fprintf(stderr, "generated\n");
    }
};

LazyFixture<Fixture> fixture;

// Prepared statement with the plain API.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* handle, const char* sql) { sqlite3_prepare_v2(handle, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    void reset() const
    {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    // Reads every column of the current row as the plain side's equivalent of a record buffer.
    double readRow() const
    {
        double sum = 0;
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER: sum += double(sqlite3_column_int64(s, c)); break;
            case SQLITE_FLOAT: sum += sqlite3_column_double(s, c); break;
            case SQLITE_TEXT: sum += sqlite3_column_bytes(s, c); break;
            default: break;
            }
        }
        return sum;
    }
    // Every row stepped and read, then the statement reset: the sum of what was read.
    double readAll() const
    {
        double sum = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            sum += readRow();
        reset();
        return sum;
    }
    // The first row stepped and read, then the statement reset.
    double readFirst() const
    {
        sqlite3_step(s);
        const double sum = readRow();
        reset();
        return sum;
    }
    // The single integer a COUNT(*) statement gives, then the statement reset.
    int countOf() const
    {
        sqlite3_step(s);
        const int count = sqlite3_column_int(s, 0);
        reset();
        return count;
    }
};

// ---------------------------------------------------------------------------------------------

void OpenLast_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        db::Table view(f.database, "s_hrkt.DB", "s_hrkt_2");
        view.setIndexName("i_stokkodu");
        view.open();
        view.last();
        benchmark::DoNotOptimize(view.fieldByName("STOKKODU").asString());
    }
}

void OpenLast_Sql(benchmark::State& state)
{
    Fixture& f = fixture();
    Stmt first(f.raw, "SELECT rowid, * FROM s_hrkt ORDER BY STOKKODU COLLATE TR_NOCASE, rowid LIMIT 1");
    Stmt last(f.raw, "SELECT rowid, * FROM s_hrkt ORDER BY STOKKODU COLLATE TR_NOCASE DESC, rowid DESC LIMIT 1");
    for (auto _ : state) {
        sqlite3_step(first.s);
        benchmark::DoNotOptimize(first.readRow());
        first.reset();
        sqlite3_step(last.s);
        benchmark::DoNotOptimize(last.readRow());
        last.reset();
    }
}

// The filter of FilterCount: codes STK00100 to STK00199 (about 100,000 rows) and four months
// (about 166,000 rows), 16,785 rows in both. FilterCountFew: one code (about 1,000 rows) and the
// whole two years (every row), so that a form which reads the larger range's index pays for all of it.
const char* kFilter = "STOKKODU='STK001*' AND ISL_TRH>='01.03.2024' AND ISL_TRH<='30.06.2024'";
const char* kFilterFew = "STOKKODU='STK00042*' AND ISL_TRH>='01.01.2023' AND ISL_TRH<='31.12.2024'";

// The layer's side of both: a view in rowid order filtered, its first row and its record count.
void filteredCount(benchmark::State& state, const char* filter)
{
    Fixture& f = fixture();
    db::Table view(f.database, "s_hrkt.DB", "s_hrkt_2");
    view.open();
    for (auto _ : state) {
        view.setFiltered(false);
        view.setFilter(QString::fromLatin1(filter));
        view.setFiltered(true); // stands on the first row
        benchmark::DoNotOptimize(view.recordCount());
    }
}

// The plain side of both: the count and the first row's rowid in one statement, over the code's
// index (its range, then the exact test of the leading characters: ?1 the prefix's length, ?2 the
// prefix) and the date test given (?3 and ?4 the dates), then that row.
void plainFilteredCount(benchmark::State& state, const char* dateTest, const char* prefix, const char* from,
                        const char* to)
{
    Fixture& f = fixture();
    const std::string sql = std::string("SELECT COUNT(*), MIN(rowid) FROM s_hrkt INDEXED BY s_hrkt__i_stokkodu "
                                        "WHERE STOKKODU COLLATE TR_NOCASE >= ?2 "
                                        "AND STOKKODU COLLATE TR_NOCASE < ?2 || '\xF4\x8F\xBF\xBF' "
                                        "AND substr(STOKKODU, 1, ?1) = ?2 AND ")
        + dateTest;
    Stmt count(f.raw, sql.c_str());
    Stmt first(f.raw, "SELECT rowid, * FROM s_hrkt WHERE rowid = ?");
    for (auto _ : state) {
        sqlite3_bind_int(count.s, 1, int(std::strlen(prefix)));
        sqlite3_bind_text(count.s, 2, prefix, -1, SQLITE_STATIC);
        sqlite3_bind_text(count.s, 3, from, -1, SQLITE_STATIC);
        sqlite3_bind_text(count.s, 4, to, -1, SQLITE_STATIC);
        sqlite3_step(count.s);
        benchmark::DoNotOptimize(sqlite3_column_int(count.s, 0));
        sqlite3_bind_int64(first.s, 1, sqlite3_column_int64(count.s, 1));
        count.reset();
        sqlite3_step(first.s);
        benchmark::DoNotOptimize(first.readRow());
        first.reset();
    }
}

void FilterCount_Layer(benchmark::State& state)
{
    filteredCount(state, kFilter);
}

void FilterCount_Sql(benchmark::State& state)
{
    // The best plain SQL: the begins-with as a range over the code's index (TR_NOCASE) with the
    // exact test of the leading characters, and the date range over the date index, both read
    // from their indexes alone (the rowids of the date range taken as a set), never the rows; the
    // count and the first row's rowid in that one pass, then that row. Tried beside it on the same
    // data: the planner alone (the date range over its index, every row in it read: about 5x
    // slower), either index forced with the rows read (5-20x), the two ranges intersected (1.6x).
    plainFilteredCount(state,
                       "rowid IN (SELECT rowid FROM s_hrkt INDEXED BY s_hrkt__i_isl_trh "
                       "WHERE ISL_TRH >= ?3 AND ISL_TRH <= ?4)",
                       "STK001", "2024-03-01", "2024-06-30");
}

void FilterCountFew_Layer(benchmark::State& state)
{
    filteredCount(state, kFilterFew);
}

void FilterCountFew_Sql(benchmark::State& state)
{
    // The best plain SQL here: the code's few rows over its index, the date tested on each row
    // read. Taking the dates' rowids as a set, as FilterCount's plain side does, reads the whole
    // date index.
    plainFilteredCount(state, "ISL_TRH >= ?3 AND ISL_TRH <= ?4", "STK00042", "2023-01-01", "2024-12-31");
}

constexpr int kWalk = 10000;

void Walk_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    db::Table view(f.database, "s_hrkt.DB", "s_hrkt_2");
    view.setIndexName("i_isl_trh");
    view.open();
    db::Field& quantity = view.fieldByName("MIKTAR");
    for (auto _ : state) {
        double sum = 0;
        view.first();
        for (int i = 0; i < kWalk && !view.eof(); ++i) {
            sum += quantity.asFloat();
            view.next();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void Walk_Sql(benchmark::State& state)
{
    Fixture& f = fixture();
    Stmt walk(f.raw, "SELECT rowid, * FROM s_hrkt ORDER BY ISL_TRH, rowid LIMIT ?");
    for (auto _ : state) {
        sqlite3_bind_int(walk.s, 1, kWalk);
        double sum = 0;
        while (sqlite3_step(walk.s) == SQLITE_ROW)
            sum += walk.readRow();
        benchmark::DoNotOptimize(sum);
        walk.reset();
    }
}

constexpr int kPosts = 1000;

void postRows(db::Table& view, int base, int count = kPosts)
{
    for (int i = 0; i < count; ++i) {
        view.append();
        view.fieldByName("STOKNO").setAsFloat(base + i % 7);
        view.fieldByName("STOKKODU").setAsString(QStringLiteral("YENİ%1").arg(i));
        view.fieldByName("ISL_TUR").setAsString("Nakit");
        view.fieldByName("ISL_TRH").setAsDate(QDate(2024, 5, 1));
        view.fieldByName("ISL_SAAT").setAsTime(QTime(9, 30));
        view.fieldByName("MIKTAR").setAsFloat(i);
        view.fieldByName("KPB_FIYATI").setAsFloat(12.5);
        view.fieldByName("KPB_TUTARI").setAsFloat(12.5 * i);
        view.fieldByName("TUTAR_TUR").setAsBoolean(i % 2 == 0);
        view.fieldByName("DEPONO").setAsString("Merkez");
        view.post();
    }
}

void plainPosts(sqlite3* raw, int base, int count = kPosts)
{
    Stmt insert(raw,
                "INSERT INTO s_hrkt (STOKNO, STOKKODU, ISL_TUR, ISL_TRH, ISL_SAAT, MIKTAR, KPB_FIYATI, "
                "KPB_TUTARI, TUTAR_TUR, DEPONO) VALUES (?,?,?,?,?,?,?,?,?,?)");
    for (int i = 0; i < count; ++i) {
        const std::string code = QStringLiteral("YENİ%1").arg(i).toStdString();
        sqlite3_bind_double(insert.s, 1, base + i % 7);
        sqlite3_bind_text(insert.s, 2, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.s, 3, "Nakit", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert.s, 4, "2024-05-01", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert.s, 5, "09:30:00", -1, SQLITE_STATIC);
        sqlite3_bind_double(insert.s, 6, i);
        sqlite3_bind_double(insert.s, 7, 12.5);
        sqlite3_bind_double(insert.s, 8, 12.5 * i);
        sqlite3_bind_int(insert.s, 9, i % 2 == 0);
        sqlite3_bind_text(insert.s, 10, "Merkez", -1, SQLITE_STATIC);
        sqlite3_step(insert.s);
        sqlite3_reset(insert.s);
    }
}

// Durable posts wait for the disk, whose speed drifts on a shared machine: both sides post in
// alternating rounds of 100 and each benchmark times its own side only.
void postEachInterleaved(benchmark::State& state, bool layerSide)
{
    Fixture& f = fixture();
    db::Table view(f.database, "s_hrkt.DB", "s_hrkt");
    view.open();
    for (auto _ : state) {
        std::chrono::duration<double> timed{0};
        for (int round = 0; round < kPosts / 100; ++round) {
            const auto a = std::chrono::steady_clock::now();
            postRows(view, 2000, 100);
            const auto b = std::chrono::steady_clock::now();
            plainPosts(f.raw, 3000, 100);
            const auto c = std::chrono::steady_clock::now();
            timed += layerSide ? b - a : c - b;
        }
        state.SetIterationTime(timed.count());
    }
}

void PostEach_Layer(benchmark::State& state)
{
    postEachInterleaved(state, true);
}

void PostEach_Sql(benchmark::State& state)
{
    postEachInterleaved(state, false);
}

void PostTx_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    db::Table view(f.database, "s_hrkt.DB", "s_hrkt");
    view.open();
    for (auto _ : state) {
        db::Transaction transaction(f.database);
        postRows(view, 4000);
        transaction.commit();
    }
}

void PostTx_Sql(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        sqlite3_exec(f.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        plainPosts(f.raw, 5000);
        sqlite3_exec(f.raw, "COMMIT", nullptr, nullptr, nullptr);
    }
}

void EditTx_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    db::Table view(f.database, "s_hrkt.DB", "s_hrkt");
    view.open();
    view.moveTo(500000);
    db::Field& quantity = view.fieldByName("MIKTAR");
    db::Field& note = view.fieldByName("ACIKLAMA");
    for (auto _ : state) {
        db::Transaction transaction(f.database);
        for (int i = 0; i < kPosts; ++i) {
            view.edit();
            quantity.setAsFloat(quantity.asFloat() + 1);
            note.setAsString(QStringLiteral("düzeltme"));
            view.post();
            view.next();
        }
        transaction.commit();
        view.moveBy(-kPosts);
    }
}

void EditTx_Sql(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 start = 0;
    {
        Stmt at(f.raw, "SELECT rowid FROM s_hrkt ORDER BY rowid LIMIT 1 OFFSET 600000");
        sqlite3_step(at.s);
        start = sqlite3_column_int64(at.s, 0);
    }
    Stmt next(f.raw, "SELECT rowid, * FROM s_hrkt WHERE rowid > ? ORDER BY rowid LIMIT 1");
    Stmt read(f.raw, "SELECT rowid, * FROM s_hrkt WHERE rowid = ?");
    Stmt update(f.raw, "UPDATE s_hrkt SET MIKTAR = ?, ACIKLAMA = ? WHERE rowid = ?");
    for (auto _ : state) {
        sqlite3_exec(f.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        qint64 rowid = start;
        for (int i = 0; i < kPosts; ++i) {
            sqlite3_bind_int64(read.s, 1, rowid);
            sqlite3_step(read.s);
            const int miktar = 14; // MIKTAR is the 14th column after rowid
            const double value = sqlite3_column_double(read.s, miktar) + 1;
            benchmark::DoNotOptimize(read.readRow());
            sqlite3_reset(read.s);
            sqlite3_bind_double(update.s, 1, value);
            sqlite3_bind_text(update.s, 2, "düzeltme", -1, SQLITE_STATIC);
            sqlite3_bind_int64(update.s, 3, rowid);
            sqlite3_step(update.s);
            sqlite3_reset(update.s);
            sqlite3_bind_int64(next.s, 1, rowid);
            sqlite3_step(next.s);
            rowid = sqlite3_column_int64(next.s, 0);
            benchmark::DoNotOptimize(next.readRow());
            sqlite3_reset(next.s);
        }
        sqlite3_exec(f.raw, "COMMIT", nullptr, nullptr, nullptr);
    }
}

void SumByKey_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    int card = 1;
    for (auto _ : state) {
        db::Query sum(f.database, "SELECT SUM(MIKTAR) FROM s_hrkt WHERE STOKNO = ?");
        sum.addBindValue(double(card));
        sum.open();
        benchmark::DoNotOptimize(sum.field(0).asFloat());
        card = card % kCards + 1;
    }
}

void SumByKey_Sql(benchmark::State& state)
{
    Fixture& f = fixture();
    int card = 1;
    Stmt sum(f.raw, "SELECT SUM(MIKTAR) FROM s_hrkt WHERE STOKNO = ?");
    for (auto _ : state) {
        sqlite3_bind_double(sum.s, 1, card);
        sqlite3_step(sum.s);
        benchmark::DoNotOptimize(sqlite3_column_double(sum.s, 0));
        sum.reset();
        card = card % kCards + 1;
    }
}

// The record check of CheckedGrid / CheckedJump, and the same test as plain SQL states it.
bool notScrapAndAboveTen(db::Table& t)
{
    return !t.fieldByName("DEPONO").asString().startsWith(QLatin1String("F-"))
        && t.fieldByName("MIKTAR").asFloat() > 10;
}
const char* kCheckedWhere = "(DEPONO IS NULL OR substr(DEPONO, 1, 2) <> 'F-') AND COALESCE(MIKTAR, 0) > 10";

void openChecked(db::Table& view)
{
    view.setOnFilterRecord(notScrapAndAboveTen, {"DEPONO", "MIKTAR"});
    view.setFiltered(true);
    view.open();
}

// The first 40 of `count` rows of a checked view as its grid reads them: three fields a row.
void readCheckedRows(db::Table& view, int count)
{
    const int code = view.fieldByName("STOKKODU").index();
    const int quantity = view.fieldByName("MIKTAR").index();
    const int depot = view.fieldByName("DEPONO").index();
    double sum = count;
    for (int row = 1; row <= 40 && row <= count; ++row)
        sum += view.valueAt(row, code).toString().size() + view.valueAt(row, quantity).toDouble()
            + view.valueAt(row, depot).toString().size();
    benchmark::DoNotOptimize(sum);
}

void CheckedGrid_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        db::Table view(f.database, "s_hrkt.DB", "s_hrkt_2");
        openChecked(view);
        readCheckedRows(view, view.recordCount());
    }
}

void CheckedGrid_Sql(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string where = kCheckedWhere;
    Stmt first(f.raw, ("SELECT rowid, * FROM s_hrkt WHERE " + where + " ORDER BY rowid LIMIT 1").c_str());
    Stmt count(f.raw, ("SELECT COUNT(*) FROM s_hrkt WHERE " + where).c_str());
    Stmt rows(f.raw, ("SELECT rowid, * FROM s_hrkt WHERE " + where + " ORDER BY rowid LIMIT 40").c_str());
    for (auto _ : state) {
        double sum = first.readFirst();
        sum += count.countOf();
        sum += rows.readAll();
        benchmark::DoNotOptimize(sum);
    }
}

// The record check of ConditionGrid / ConditionJump / ConditionRest, and the same as plain SQL.
db::Filter quantityCondition()
{
    return db::Filter::conjunction(
        {db::Filter::parse(QStringLiteral("MIKTAR>10")),
         db::Filter::compareFields(QStringLiteral("MIKTAR"), db::FilterTerm::Op::Less, QStringLiteral("CARI_NO"))});
}
const char* kConditionWhere = "MIKTAR > 10 AND MIKTAR < CARI_NO AND (DEPONO IS NULL OR substr(DEPONO, 1, 2) <> 'F-')";

void openConditioned(db::Table& view, bool scrapByFunction)
{
    if (scrapByFunction)
        view.setRecordCheck(
            quantityCondition(),
            [](db::Table& t) { return !t.fieldByName("DEPONO").asString().startsWith(QLatin1String("F-")); },
            {QStringLiteral("DEPONO")});
    else
        view.setRecordCheck(db::Filter::conjunction({quantityCondition(), db::Filter::parse("DEPONO<>'F-*'")}));
    view.setFiltered(true);
    view.open();
}

void conditionGrid(benchmark::State& state, bool scrapByFunction)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        db::Table view(f.database, "s_hrkt.DB", "s_hrkt_2");
        openConditioned(view, scrapByFunction);
        readCheckedRows(view, view.recordCount());
    }
}

void conditionGridSql(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string where = kConditionWhere;
    Stmt first(f.raw, ("SELECT rowid, * FROM s_hrkt WHERE " + where + " ORDER BY rowid LIMIT 1").c_str());
    Stmt count(f.raw, ("SELECT COUNT(*) FROM s_hrkt WHERE " + where).c_str());
    Stmt rows(f.raw, ("SELECT rowid, * FROM s_hrkt WHERE " + where + " ORDER BY rowid LIMIT 40").c_str());
    for (auto _ : state) {
        double sum = first.readFirst();
        sum += count.countOf();
        sum += rows.readAll();
        benchmark::DoNotOptimize(sum);
    }
}

void ConditionGrid_Layer(benchmark::State& state)
{
    conditionGrid(state, false);
}

void ConditionGrid_Sql(benchmark::State& state)
{
    conditionGridSql(state);
}

void ConditionRest_Layer(benchmark::State& state)
{
    conditionGrid(state, true);
}

void ConditionRest_Sql(benchmark::State& state)
{
    conditionGridSql(state);
}

// Jumps around the middle, to a block never read before each time (a view keeps 64 grid blocks).
int nextJump(int target, int middle)
{
    return target + 5003 < middle + middle / 2 ? target + 5003 : middle / 2 + target % 997;
}

// Jumps to rows far apart in a checked view, reading the 40 rows a grid shows there. The first
// jump (to the middle, from nothing read) is made before the timing, and every run makes the same
// number of jumps (kJumps), so both sides time the same sequence of targets.
constexpr int kJumps = 400;

void jumpThroughView(benchmark::State& state, db::Table& view)
{
    const int middle = view.recordCount() / 2;
    const int quantity = view.fieldByName("MIKTAR").index();
    const auto jump = [&](int target) {
        view.moveTo(target);
        double sum = view.fieldByName("MIKTAR").asFloat();
        for (int row = target; row < target + 40; ++row)
            sum += view.valueAt(row, quantity).toDouble();
        benchmark::DoNotOptimize(sum);
    };
    jump(middle);
    int target = nextJump(middle, middle);
    for (auto _ : state) {
        jump(target);
        target = nextJump(target, middle);
    }
}

// The same jumps in plain SQL, the best plain way: the rows of the condition counted once; each
// page read by OFFSET from the nearest row whose place is known (the start, the end, or the first or
// last row of a page read before), forward or backward in rowid order, so only the rows between are
// stepped over. No index serves the condition (a test of unindexed columns), so the table's own
// rowid order is the cheapest order to walk; an index forced on it would only add lookups.
void jumpThroughSql(benchmark::State& state, const std::string& where)
{
    Fixture& f = fixture();
    Stmt count(f.raw, ("SELECT COUNT(*) FROM s_hrkt WHERE " + where).c_str());
    const int total = count.countOf();
    const int middle = total / 2;
    const std::string rows = "SELECT rowid, * FROM s_hrkt WHERE ";
    Stmt fromStart(f.raw, (rows + where + " ORDER BY rowid LIMIT 40 OFFSET ?1").c_str());
    Stmt fromEnd(f.raw, (rows + where + " ORDER BY rowid DESC LIMIT 40 OFFSET ?1").c_str());
    Stmt after(f.raw, (rows + "rowid > ?2 AND (" + where + ") ORDER BY rowid LIMIT 40 OFFSET ?1").c_str());
    Stmt before(f.raw, (rows + "rowid < ?2 AND (" + where + ") ORDER BY rowid DESC LIMIT 40 OFFSET ?1").c_str());
    std::map<int, sqlite3_int64> known; // a read row's place (0-based) and its rowid
    const auto jump = [&](int target) {
        const int first = target - 1;
        const int last = std::min(first + 40, total) - 1;
        const Stmt* page = &fromStart;
        int skip = first;
        sqlite3_int64 anchor = 0;
        if (total - 1 - last < skip) {
            page = &fromEnd;
            skip = total - 1 - last;
        }
        const auto next = known.upper_bound(last);
        if (next != known.end() && next->first - last - 1 < skip) {
            page = &before;
            skip = next->first - last - 1;
            anchor = next->second;
        }
        const auto previous = known.lower_bound(first);
        if (previous != known.begin() && first - std::prev(previous)->first - 1 < skip) {
            page = &after;
            skip = first - std::prev(previous)->first - 1;
            anchor = std::prev(previous)->second;
        }
        sqlite3_bind_int(page->s, 1, skip);
        if (anchor != 0)
            sqlite3_bind_int64(page->s, 2, anchor);
        double sum = 0;
        sqlite3_int64 lowest = 0, highest = 0;
        while (sqlite3_step(page->s) == SQLITE_ROW) {
            const sqlite3_int64 rowid = sqlite3_column_int64(page->s, 0);
            if (lowest == 0)
                lowest = highest = rowid;
            lowest = std::min(lowest, rowid);
            highest = std::max(highest, rowid);
            sum += page->readRow();
        }
        page->reset();
        if (lowest != 0) {
            known[first] = lowest;
            known[last] = highest;
        }
        benchmark::DoNotOptimize(sum);
    };
    jump(middle);
    int target = nextJump(middle, middle);
    for (auto _ : state) {
        jump(target);
        target = nextJump(target, middle);
    }
}

void CheckedJump_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    db::Table view(f.database, "s_hrkt.DB", "s_hrkt_2");
    openChecked(view);
    jumpThroughView(state, view);
}

void CheckedJump_Sql(benchmark::State& state)
{
    jumpThroughSql(state, kCheckedWhere);
}

void ConditionJump_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    db::Table view(f.database, "s_hrkt.DB", "s_hrkt_2");
    openConditioned(view, false);
    jumpThroughView(state, view);
}

void ConditionJump_Sql(benchmark::State& state)
{
    jumpThroughSql(state, kConditionWhere);
}

void CheckedFirstRows_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        db::Table view(f.database, "s_hrkt.DB", "s_hrkt_2");
        openChecked(view);
        readCheckedRows(view, view.countUpTo(256));
    }
}

void CheckedFirstRows_Sql(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string where = kCheckedWhere;
    Stmt first(f.raw, ("SELECT rowid, * FROM s_hrkt WHERE " + where + " ORDER BY rowid LIMIT 1").c_str());
    Stmt rows(f.raw, ("SELECT rowid, * FROM s_hrkt WHERE " + where + " ORDER BY rowid LIMIT 40").c_str());
    for (auto _ : state) {
        double sum = first.readFirst();
        sum += rows.readAll();
        benchmark::DoNotOptimize(sum);
    }
}

// The grid as the user sees it: shown offscreen, bound to a freshly opened checked view. Manual
// time: until the first rows are painted, or until the grid holds every row.
void gridOpen(benchmark::State& state, bool untilCounted)
{
    Fixture& f = fixture();
    ui::DbGrid grid;
    grid.setColumns({{QStringLiteral("STOKKODU"), QStringLiteral("Kodu")},
                     {QStringLiteral("MIKTAR"), QStringLiteral("Miktar")},
                     {QStringLiteral("DEPONO"), QStringLiteral("Depo")}});
    grid.resize(1024, 700);
    grid.show();
    QApplication::processEvents();
    int rows = 0;
    for (auto _ : state) {
        db::Table view(f.database, "s_hrkt.DB", "s_hrkt_2");
        db::DataSource source(&view);
        const auto start = std::chrono::steady_clock::now();
        openChecked(view);
        grid.setDataSource(&source);
        grid.repaint();
        if (untilCounted)
            grid.dataModel()->countAll();
        const auto end = std::chrono::steady_clock::now();
        rows = grid.dataModel()->rowCount();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        grid.setDataSource(nullptr);
        QApplication::processEvents();
    }
    state.counters["rows"] = rows;
}

void GridFirstRows_Layer(benchmark::State& state)
{
    gridOpen(state, false);
}

void GridFirstRows_Sql(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string where = kCheckedWhere;
    Stmt rows(f.raw, ("SELECT rowid, * FROM s_hrkt WHERE " + where + " ORDER BY rowid LIMIT 40").c_str());
    for (auto _ : state) {
        benchmark::DoNotOptimize(rows.readAll());
    }
}

void GridCount_Layer(benchmark::State& state)
{
    gridOpen(state, true);
}

void GridCount_Sql(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string where = kCheckedWhere;
    Stmt rows(f.raw, ("SELECT rowid, * FROM s_hrkt WHERE " + where + " ORDER BY rowid LIMIT 40").c_str());
    Stmt count(f.raw, ("SELECT COUNT(*) FROM s_hrkt WHERE " + where).c_str());
    for (auto _ : state) {
        double sum = rows.readAll();
        sum += count.countOf();
        benchmark::DoNotOptimize(sum);
    }
}

void GridEnd_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    ui::DbGrid grid;
    grid.setColumns({{QStringLiteral("STOKKODU"), QStringLiteral("Kodu")},
                     {QStringLiteral("MIKTAR"), QStringLiteral("Miktar")},
                     {QStringLiteral("DEPONO"), QStringLiteral("Depo")}});
    grid.resize(1024, 700);
    grid.show();
    QApplication::processEvents();
    int rows = 0;
    double longestTurnMs = 0;
    for (auto _ : state) {
        db::Table view(f.database, "s_hrkt.DB", "s_hrkt_2");
        db::DataSource source(&view);
        openChecked(view);
        grid.setDataSource(&source);
        grid.repaint();
        grid.setFocus();
        const auto start = std::chrono::steady_clock::now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(&grid, &press);
        for (;;) {
            const auto turn = std::chrono::steady_clock::now();
            QApplication::processEvents();
            longestTurnMs = std::max(longestTurnMs,
                                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - turn)
                                         .count());
            if (view.isCountKnown() && grid.currentIndex().row() == grid.dataModel()->rowCount() - 1)
                break;
        }
        grid.viewport()->repaint();
        const auto end = std::chrono::steady_clock::now();
        rows = grid.dataModel()->rowCount();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        grid.setDataSource(nullptr);
        QApplication::processEvents();
    }
    state.counters["rows"] = rows;
    state.counters["longest_turn_ms"] = longestTurnMs;
}

void GridEnd_Sql(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::string where = kCheckedWhere;
    Stmt rows(f.raw, ("SELECT rowid, * FROM s_hrkt WHERE " + where + " ORDER BY rowid DESC LIMIT 40").c_str());
    Stmt count(f.raw, ("SELECT COUNT(*) FROM s_hrkt WHERE " + where).c_str());
    for (auto _ : state) {
        double sum = count.countOf();
        sum += rows.readAll();
        benchmark::DoNotOptimize(sum);
    }
}

// The typed search of TypedSearchFirstPaint, over the code and the name.
const QString kTypedSearch = QStringLiteral("ürün 12");

db::Filter typedSearchCheck()
{
    db::TextSearch search;
    search.fields = {QStringLiteral("STOKKODU"), QStringLiteral("STOKCINSI")};
    search.separator = QStringLiteral(" ");
    search.readings = {db::TextSearch::SmallI::Dotless, db::TextSearch::SmallI::Dotted};
    search.anyOf = db::typedSearchTexts(kTypedSearch);
    return db::Filter::textSearch(search);
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void TypedSearchFirstPaint_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    ui::DbGrid grid;
    grid.setColumns({{QStringLiteral("ISL_TRH"), QStringLiteral("Tarih")},
                     {QStringLiteral("STOKKODU"), QStringLiteral("Kodu")},
                     {QStringLiteral("STOKCINSI"), QStringLiteral("Cinsi")},
                     {QStringLiteral("MIKTAR"), QStringLiteral("Miktar")}});
    grid.resize(1024, 700);
    PaintCounter counter;
    grid.viewport()->installEventFilter(&counter);
    db::Table view(f.database, "s_hrkt.DB", "s_hrkt_2");
    view.setIndexName(QStringLiteral("i_isl_trh"));
    view.open();
    db::DataSource source(&view);
    grid.setDataSource(&source);
    grid.show();
    const db::Filter search = typedSearchCheck();
    const auto settle = [&view] {
        for (int turns = 0; turns < 100000 && !view.isCountKnown(); ++turns)
            QApplication::processEvents();
        QApplication::processEvents();
    };
    settle();
    int rows = 0;
    double longestTurnMs = 0;
    for (auto _ : state) {
        const int paintsBefore = counter.paints;
        const auto start = std::chrono::steady_clock::now();
        view.setRecordCheck(search);
        view.setFiltered(true);
        while (counter.paints == paintsBefore)
            QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        rows = grid.dataModel()->rowCount();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        state.PauseTiming();
        // The count that follows, turn by turn: the program answers between the turns.
        while (!view.isCountKnown()) {
            const auto turn = std::chrono::steady_clock::now();
            QApplication::processEvents();
            longestTurnMs = std::max(
                longestTurnMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - turn).count());
        }
        view.setFiltered(false);
        view.setOnFilterRecord({});
        settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["longest_turn_ms"] = longestTurnMs;
    grid.setDataSource(nullptr);
}

void TypedSearchFirstPaint_Sql(benchmark::State& state)
{
    Fixture& f = fixture();
    Stmt rows(f.raw, "SELECT rowid, * FROM s_hrkt WHERE instr(TR_FOLD(COALESCE(STOKKODU,'') || ' ' || "
                     "COALESCE(STOKCINSI,'')), ?1) > 0 ORDER BY ISL_TRH, rowid LIMIT 40");
    const QByteArray folded = db::typedSearchTexts(kTypedSearch).front().toUtf8();
    for (auto _ : state) {
        sqlite3_bind_text(rows.s, 1, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
        benchmark::DoNotOptimize(rows.readAll());
    }
}

// The folder closed and opened again (a new page cache), then its file dropped from the operating
// system's cache: the next reads come from the disk. Opening twice leaves the first open's
// analysis and optimisation (if any) behind.
void coldFolder(Fixture& f)
{
    for (int i = 0; i < 2; ++i) {
        f.raw = nullptr;
        f.database = db::Database();
        f.database = db::Database::open(f.dir.path());
        f.raw = f.database.handle();
    }
    const QByteArray file = QDir(f.dir.path()).filePath(QString::fromLatin1(db::Database::kFileName)).toLocal8Bit();
    const int fd = ::open(file.constData(), O_RDONLY);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr int kColdIterations = 3;

void ColdGrid_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        coldFolder(f);
        const auto start = Clock::now();
        {
            db::Table view(f.database, "s_hrkt.DB", "s_hrkt_2");
            view.setIndexName("i_isl_trh");
            view.open();
            readCheckedRows(view, view.recordCount());
        }
        state.SetIterationTime(secondsSince(start));
    }
}

void ColdGrid_Sql(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        coldFolder(f);
        const auto start = Clock::now();
        {
            Stmt count(f.raw, "SELECT COUNT(*) FROM s_hrkt");
            Stmt rows(f.raw, "SELECT rowid, * FROM s_hrkt ORDER BY ISL_TRH, rowid LIMIT 40");
            double sum = count.countOf();
            sum += rows.readAll();
            benchmark::DoNotOptimize(sum);
        }
        state.SetIterationTime(secondsSince(start));
    }
}

constexpr int kColdJumpTarget = kRows / 2;

void ColdJump_Layer(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        coldFolder(f);
        db::Table view(f.database, "s_hrkt.DB", "s_hrkt_2");
        view.setIndexName("i_isl_trh");
        view.open();
        const auto start = Clock::now();
        view.moveTo(kColdJumpTarget);
        const int quantity = view.fieldByName("MIKTAR").index();
        double sum = view.fieldByName("MIKTAR").asFloat();
        for (int row = kColdJumpTarget; row < kColdJumpTarget + 40; ++row)
            sum += view.valueAt(row, quantity).toDouble();
        benchmark::DoNotOptimize(sum);
        state.SetIterationTime(secondsSince(start));
    }
}

void ColdJump_Sql(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        coldFolder(f);
        {
            Stmt first(f.raw, "SELECT rowid, * FROM s_hrkt ORDER BY ISL_TRH, rowid LIMIT 1");
            benchmark::DoNotOptimize(first.readFirst());
        }
        const auto start = Clock::now();
        {
            // The planner already skips over the date index alone (a covering scan); forcing it by
            // INDEXED BY gives the same plan and time, as does stepping the rowids and reading each.
            Stmt page(f.raw,
                      "SELECT rowid, * FROM s_hrkt WHERE rowid IN (SELECT rowid FROM s_hrkt ORDER BY ISL_TRH, rowid "
                      "LIMIT 40 OFFSET ?) ORDER BY ISL_TRH, rowid");
            sqlite3_bind_int(page.s, 1, kColdJumpTarget - 1);
            benchmark::DoNotOptimize(page.readAll());
        }
        state.SetIterationTime(secondsSince(start));
    }
}

BENCHMARK_PAIR(OpenLast)->Unit(benchmark::kMicrosecond);
BENCHMARK_PAIR(FilterCount)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(FilterCountFew)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(Walk)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(PostEach)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK_PAIR(PostTx)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(EditTx)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(SumByKey)->Unit(benchmark::kMicrosecond);
BENCHMARK_PAIR(CheckedGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(CheckedJump)->Unit(benchmark::kMillisecond)->Iterations(kJumps);
BENCHMARK_PAIR(CheckedFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(ConditionGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(ConditionJump)->Unit(benchmark::kMillisecond)->Iterations(kJumps);
BENCHMARK_PAIR(ConditionRest)->Unit(benchmark::kMillisecond);
BENCHMARK(GridFirstRows_Layer)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(GridFirstRows_Sql)->Unit(benchmark::kMillisecond);
BENCHMARK(GridCount_Layer)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(GridCount_Sql)->Unit(benchmark::kMillisecond);
BENCHMARK(GridEnd_Layer)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(GridEnd_Sql)->Unit(benchmark::kMillisecond);
BENCHMARK(TypedSearchFirstPaint_Layer)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(TypedSearchFirstPaint_Sql)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(ColdGrid)->Unit(benchmark::kMillisecond)->Iterations(kColdIterations)->UseManualTime();
BENCHMARK_PAIR(ColdJump)->Unit(benchmark::kMillisecond)->Iterations(kColdIterations)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // A QApplication: the grid benchmarks show a grid.
    return runBenchmarksOn<QApplication>(argc, argv, fixture, UnknownArguments::Refused);
}
