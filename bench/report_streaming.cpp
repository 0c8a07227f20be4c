// The report engine over a view of 1,000,000 stock movements of 70 columns, made once per run in a
// temporary folder and opened again with the store's own page cache for its size. The report is a movement list reading six of the columns (date, code, name,
// quantity, amount, direction) with display formats, as the report screens print it.
//
//   FirstPage         preview: the first page laid out and the preview window made and painted
//                     (offscreen); counters: the process's memory afterwards and its peak (MB)
//   ReportRows_Layer  every row of the view read through the report's row source (DataSetRowSource:
//                     first/next/eof and the six display texts)
//   ReportRowsWhole   the same walk reading whole rows (all 70 columns), for comparison
//   ReportRows_Sql    the same rows in the same order in plain SQL: the six columns stepped and
//                     turned into text
//   ReportRowsRange_Layer / _Sql  the same with a date range as the report screens set it (a filter
//                     on the view's index field, 2021-03-01 to 2024-10-31: about 917,000 rows);
//                     counters: the time of the walk's first and last tenth (ms), which are equal
//                     when every block costs the same
//   ReportRowsRangeDated_Layer / _Sql  the same range over a copy of the rows in date order (the
//                     rowid following the date, as a company's movements posted day by day stand)
//   ReportRowsRangeUnnamed_Layer  the same range walked without telling the view the fields (a
//                     report whose row source is not told them reads whole rows); plain side as
//                     ReportRowsRange_Sql (the same six texts)
//   ReportRowsRangePlain_Layer / _Sql  the same range over a company's own movement table (the
//                     program's columns and display formats: the amounts without one, so in the
//                     general number form), 1,000,000 narrow rows as a company posted day by day
//                     holds them (in date order, most columns blank); plain: the same six texts,
//                     the numbers by the shortest text that reads back, their point a comma
//   ReportRowsRangePlainUnnamed_Layer  the same, the view not told the fields; plain side as
//                     ReportRowsRangePlain_Sql
//   LayoutAll         every page laid out and kept (the preview's background work, the last page);
//                     counters: pages, bytes kept per page, the kept pages in MB, process memory
//   PdfStream         the report written as PDF, page by page; counters: pages, process memory
//
// The run ends with the ratio of ReportRows (layer / plain SQL).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "db/database.h"
#include "db/table.h"
#include "report/dataset_row_source.h"
#include "report/layout.h"
#include "report/output.h"
#include "report/preview_dialog.h"
#include "report/report.h"

#include "bench_main.h"
#include "benchmark_pair.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kExtraColumns = 30; // ALPHA1.., NUMBER1..: 10 + 2 × 30 = 70 columns

db::TableDef movements()
{
    db::TableDef def;
    def.fileName = QStringLiteral("s_hrkt.DB");
    auto add = [&def](const QString& name, db::FieldType type, int size = 0) {
        def.columns.push_back(db::ColumnDef{name, type, size});
    };
    add(QStringLiteral("AUTO_STOKHAREKETNO"), db::FieldType::AutoInc);
    add(QStringLiteral("STOKNO"), db::FieldType::Number);
    add(QStringLiteral("STOKKODU"), db::FieldType::Alpha, 20);
    add(QStringLiteral("STOKCINSI"), db::FieldType::Alpha, 80);
    add(QStringLiteral("ISL_TRH"), db::FieldType::Date);
    add(QStringLiteral("MIKTAR"), db::FieldType::Number);
    add(QStringLiteral("KPB_TUTARI"), db::FieldType::Number);
    add(QStringLiteral("TUTAR_TUR"), db::FieldType::Logical);
    add(QStringLiteral("DEPONO"), db::FieldType::Alpha, 25);
    add(QStringLiteral("ACIKLAMA"), db::FieldType::Alpha, 255);
    for (int i = 1; i <= kExtraColumns; ++i) {
        add(QStringLiteral("ALPHA%1").arg(i), db::FieldType::Alpha, 50);
        add(QStringLiteral("NUMBER%1").arg(i), db::FieldType::Number);
    }
    def.primaryKey = {QStringLiteral("AUTO_STOKHAREKETNO")};
    db::IndexDef byDate;
    byDate.name = QStringLiteral("i_isl_trh");
    byDate.fields = {QStringLiteral("ISL_TRH")};
    def.indexes.push_back(byDate);
    return def;
}

struct Fixture {
    QTemporaryDir dir;
    db::Database database;

    Fixture()
    {
        database = db::Database::create(dir.path());
        database.createTable(movements());
        sqlite3* raw = database.handle();
        std::fprintf(stderr, "generating %d rows in %s ...\n", kRows, qPrintable(dir.path()));
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        std::string sql = "INSERT INTO s_hrkt (STOKNO, STOKKODU, STOKCINSI, ISL_TRH, MIKTAR, KPB_TUTARI, TUTAR_TUR, "
                          "DEPONO, ACIKLAMA";
        for (int i = 1; i <= 8; ++i)
            sql += ", ALPHA" + std::to_string(i) + ", NUMBER" + std::to_string(i);
        sql += ") VALUES (?,?,?,?,?,?,?,?,?";
        for (int i = 1; i <= 16; ++i)
            sql += ",?";
        sql += ")";
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw, sql.c_str(), -1, &insert, nullptr);
        QRandomGenerator random(17);
        const char* depots[] = {"Merkez", "Şube", "Depo-2"};
        for (int i = 0; i < kRows; ++i) {
            const int card = int(random.bounded(5000)) + 1;
            const std::string code = QStringLiteral("STK%1").arg(card, 5, 10, QLatin1Char('0')).toStdString();
            const std::string name =
                QStringLiteral("Çelik vida M%1 galvanizli ürün %2").arg(card % 12 + 3).arg(card).toStdString();
            const std::string date =
                QDate(2021, 1, 1).addDays(int(random.bounded(1460))).toString(Qt::ISODate).toStdString();
            const double quantity = 1 + random.bounded(100);
            int p = 1;
            sqlite3_bind_double(insert, p++, card);
            sqlite3_bind_text(insert, p++, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, p++, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, p++, date.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, p++, quantity);
            sqlite3_bind_double(insert, p++, quantity * (10 + random.bounded(10000) / 100.0));
            sqlite3_bind_int(insert, p++, int(random.bounded(2)));
            sqlite3_bind_text(insert, p++, depots[random.bounded(3)], -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, p++, "Satış faturası hareketi", -1, SQLITE_STATIC);
            for (int c = 0; c < 8; ++c) {
                sqlite3_bind_text(insert, p++, "ek bilgi", -1, SQLITE_STATIC);
                sqlite3_bind_double(insert, p++, c * 1.5);
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        std::fprintf(stderr, "generated\n");
        // Opened again as the program opens a company of this size: the page cache the store
        // gives the file, not the smallest one it gave the empty file.
        database = db::Database();
        database = db::Database::open(dir.path());
    }
};

LazyFixture<Fixture> fixture;

// The same rows in a second table in date order, as a company's movements stand when they were
// posted day by day (the rowid follows the date): a walk over the date index then reads the table
// in its own order, as the user's report does, instead of one page of the file per row.
const QString kDatedTable = QStringLiteral("s_hrkt_tarih");

struct DatedCopy {
    DatedCopy()
    {
        db::TableDef def = movements();
        def.fileName = kDatedTable + QStringLiteral(".DB");
        fixture().database.createTable(def);
        QStringList columns;
        for (std::size_t i = 1; i < def.columns.size(); ++i)
            columns << def.columns[i].name;
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM s_hrkt ORDER BY ISL_TRH, rowid")
                                   .arg(kDatedTable, columns.join(QLatin1String(", ")))
                                   .toUtf8();
        sqlite3* raw = fixture().database.handle();
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    }
};

LazyFixture<DatedCopy> datedCopy;

// A company's own movement table beside the bench's wide one: the program's columns, 1,000,000
// rows of the usual few columns (card, code, name, kind, date, time, direction, quantity, price,
// amount, depot) over 100,000 cards and four years, in date order as a company posted day by day.
const QString kCompanyTable = QStringLiteral("s_hrkt_firma");

struct CompanyMovements {
    CompanyMovements()
    {
        db::TableDef def = *core::catalogue::findTable(QStringLiteral("s_hrkt"));
        def.fileName = kCompanyTable + QStringLiteral(".DB");
        fixture().database.createTable(def);
        const QByteArray rows = QByteArray::number(kRows);
        const QByteArray sql =
            "INSERT INTO " + kCompanyTable.toUtf8()
            + " (STOKNO, STOKKODU, STOKCINSI, ISL_TUR, ISL_TRH, ISL_SAAT, TUTAR_TUR, MIKTAR, KPB_FIYATI, KPB_TUTARI, "
              "DEPONO) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
            + rows
            + " - 1) SELECT 1 + (i * 7919) % 100000, printf('S%06d', 1 + (i * 7919) % 100000), "
              "'Ürün ' || (1 + (i * 7919) % 100000), 'Satış', date('2021-01-01', '+' || (i * 1461 / "
            + rows
            + ") || ' days'), '10:15:00', i % 3 = 0, 1 + i % 9, 12.5, 12.5 * (1 + i % 9), "
              "CASE WHEN i % 4 THEN 'MERKEZ' ELSE 'DEPO2' END FROM n";
        sqlite3* raw = fixture().database.handle();
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    }
};

LazyFixture<CompanyMovements> companyMovements;

// The view a movement report prints: every column as a persistent field, display formats on the
// numbers and the direction, in date order.
class MovementView {
public:
    explicit MovementView(const QString& filter = {}, const QString& table = QStringLiteral("s_hrkt"))
        : table_(fixture().database, table, QStringLiteral("s_hrkt_rapor"))
    {
        std::vector<db::FieldDef> defs;
        for (const db::ColumnDef& column : movements().columns) {
            db::FieldDef def = db::FieldDef::data(column.name);
            if (column.type == db::FieldType::Number)
                def.displayFormat = QStringLiteral(",0.00");
            defs.push_back(def);
        }
        for (db::FieldDef& def : defs)
            if (def.name == QLatin1String("TUTAR_TUR"))
                def.displayValues = QStringLiteral("Çıkış;Giriş");
        table_.setFieldDefs(defs);
        table_.setIndexName(QStringLiteral("i_isl_trh"));
        table_.open();
        if (!filter.isEmpty()) {
            table_.setFilter(filter);
            table_.setFiltered(true);
        }
    }
    db::Table& table() { return table_; }

private:
    db::Table table_;
};

// The same report's view over the company's own table, its fields as the program defines them.
class CompanyMovementView {
public:
    explicit CompanyMovementView(const QString& filter)
        : table_(fixture().database, kCompanyTable, QStringLiteral("s_hrkt_rapor"))
    {
        std::vector<db::FieldDef> defs;
        for (const db::ColumnDef& column : core::catalogue::findTable(QStringLiteral("s_hrkt"))->columns) {
            db::FieldDef def = db::FieldDef::data(column.name);
            if (const core::catalogue::ColumnMeta* meta = core::catalogue::findColumnMeta(QStringLiteral("s_hrkt"), column.name)) {
                def.displayFormat = meta->displayFormat;
                def.displayValues = meta->displayValues;
            }
            defs.push_back(def);
        }
        table_.setFieldDefs(defs);
        table_.setIndexName(QStringLiteral("i_isl_trh"));
        table_.open();
        table_.setFilter(filter);
        table_.setFiltered(true);
    }
    db::Table& table() { return table_; }

private:
    db::Table table_;
};

const QStringList kFields{QStringLiteral("ISL_TRH"), QStringLiteral("STOKKODU"),   QStringLiteral("STOKCINSI"),
                          QStringLiteral("MIKTAR"),  QStringLiteral("KPB_TUTARI"), QStringLiteral("TUTAR_TUR")};

void buildList(report::Report& r, report::RowSource& rows)
{
    r.documentName = QStringLiteral("STOK HAREKET LİSTESİ");
    const report::FontSpec small{QStringLiteral("Arial"), 7};
    r.title().height = 16;
    r.title().addText({0, 0, 120, 7}, QStringLiteral("STOK HAREKET LİSTESİ"), {QStringLiteral("Arial"), 12, true});
    r.title().addSystem({140, 0, 45, 5}, report::SystemData::Date, QStringLiteral("Tarih : "), small);
    r.columnHeader().height = 6;
    r.columnHeader().addText({0, 0, 20, 5}, QStringLiteral("Tarih"), small);
    r.columnHeader().addText({20, 0, 22, 5}, QStringLiteral("Stok Kodu"), small);
    r.columnHeader().addText({42, 0, 70, 5}, QStringLiteral("Stok Cinsi"), small);
    report::DataBand& d = r.detail();
    d.source = &rows;
    d.height = 4.5;
    d.alternateColor = QColor(243, 243, 243);
    const double x[] = {0, 20, 42, 112, 134, 164};
    const double w[] = {20, 22, 70, 22, 30, 16};
    for (int i = 0; i < kFields.size(); ++i)
        d.addField({x[i], 0, w[i], 4.5}, kFields[i], small,
                   i == 3 || i == 4 ? report::Alignment::Right : report::Alignment::Left);
    r.pageFooter().height = 8;
    r.pageFooter().addSystem({0, 1, 40, 5}, report::SystemData::PageNumber, QStringLiteral("Sayfa "), small);
    r.pageFooter().addText({90, 1, 95, 5}, QStringLiteral("KALVEROS PROGRAMI"), {QStringLiteral("Arial"), 6},
                           report::Alignment::Right);
}

double megabytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

const QString kRangeFilter = QStringLiteral("ISL_TRH>='01.03.2021' AND ISL_TRH<='31.10.2024'");
const char* const kRangeFrom = "2021-03-01";
const char* const kRangeTo = "2024-10-31";

// Every row walked through the report's row source, the six display texts read; `told`: the view
// told the fields first (else it reads whole rows). With a filter, the time of the walk's first
// tenth and of its last tenth are reported too.
void walkView(benchmark::State& state, db::Table& view, bool told, bool filtered)
{
    qint64 rowsRead = 0;
    double firstTenth = 0;
    double lastTenth = 0;
    for (auto _ : state) {
        report::DataSetRowSource rows(view);
        if (told)
            rows.willRead(kFields);
        qsizetype chars = 0;
        QElapsedTimer clock;
        clock.start();
        std::vector<qint64> marks; // the time at every 1,024th row
        qint64 n = 0;
        for (rows.first(); !rows.eof(); rows.next()) {
            for (const QString& field : kFields)
                chars += rows.displayText(field).size();
            if (++n % 1024 == 0)
                marks.push_back(clock.nsecsElapsed());
        }
        rowsRead += n;
        benchmark::DoNotOptimize(chars);
        const std::size_t tenth = marks.size() / 10;
        if (tenth > 0) {
            firstTenth += double(marks[tenth]) / 1e6;
            lastTenth += double(marks.back() - marks[marks.size() - 1 - tenth]) / 1e6;
        }
    }
    state.SetItemsProcessed(rowsRead);
    if (filtered) {
        state.counters["first10pc_ms"] = firstTenth / double(state.iterations());
        state.counters["last10pc_ms"] = lastTenth / double(state.iterations());
    }
}

void walkRows(benchmark::State& state, bool told, const QString& filter = {},
              const QString& table = QStringLiteral("s_hrkt"))
{
    MovementView view(filter, table);
    walkView(state, view.table(), told, !filter.isEmpty());
}

void ReportRows_Layer(benchmark::State& state)
{
    walkRows(state, true);
}

// The same walk reading whole rows (the view not told the fields): what reading every column costs.
void ReportRowsWhole(benchmark::State& state)
{
    walkRows(state, false);
}

void ReportRows_Sql(benchmark::State& state)
{
    sqlite3* raw = fixture().database.handle();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT ISL_TRH, STOKKODU, STOKCINSI, MIKTAR, KPB_TUTARI, TUTAR_TUR FROM s_hrkt "
                       "ORDER BY ISL_TRH, rowid",
                       -1, &select, nullptr);
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    for (auto _ : state) {
        qsizetype chars = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c : {0, 1, 2})
                chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, c)),
                                           sqlite3_column_bytes(select, c))
                             .size();
            chars += turkish.toString(sqlite3_column_double(select, 3), 'f', 2).size();
            chars += turkish.toString(sqlite3_column_double(select, 4), 'f', 2).size();
            chars += QString(sqlite3_column_int(select, 5) ? QStringLiteral("Çıkış") : QStringLiteral("Giriş")).size();
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(select);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void ReportRowsRange_Layer(benchmark::State& state)
{
    walkRows(state, true, kRangeFilter);
}

// The best plain SQL for the range: one statement over the date index from the range's start to
// its end.
// The plain side's number texts: the report's display format ",0.00" (the bench's own table), or
// the general form of the company's table, its shortest text that reads back with a comma.
QString numberText(const QLocale& turkish, double value, bool general)
{
    if (!general)
        return turkish.toString(value, 'f', 2);
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, value).ptr;
    for (char* c = text; c != end; ++c)
        if (*c == '.')
            *c = ',';
    return QString::fromLatin1(text, end - text);
}

void walkRangeBySql(benchmark::State& state, const QString& table, bool generalNumbers = false)
{
    sqlite3* raw = fixture().database.handle();
    sqlite3_stmt* select = nullptr;
    const QByteArray sql = QStringLiteral("SELECT ISL_TRH, STOKKODU, STOKCINSI, MIKTAR, KPB_TUTARI, TUTAR_TUR FROM %1 "
                                          "WHERE ISL_TRH >= ? AND ISL_TRH <= ? ORDER BY ISL_TRH, rowid")
                               .arg(table)
                               .toUtf8();
    sqlite3_prepare_v2(raw, sql.constData(), -1, &select, nullptr);
    sqlite3_bind_text(select, 1, kRangeFrom, -1, SQLITE_STATIC);
    sqlite3_bind_text(select, 2, kRangeTo, -1, SQLITE_STATIC);
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    qint64 rowsRead = 0;
    for (auto _ : state) {
        qsizetype chars = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c : {0, 1, 2})
                chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, c)),
                                           sqlite3_column_bytes(select, c))
                             .size();
            chars += numberText(turkish, sqlite3_column_double(select, 3), generalNumbers).size();
            chars += numberText(turkish, sqlite3_column_double(select, 4), generalNumbers).size();
            chars += QString(sqlite3_column_int(select, 5) ? QStringLiteral("Çıkış") : QStringLiteral("Giriş")).size();
            ++rowsRead;
        }
        sqlite3_reset(select);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(select);
    state.SetItemsProcessed(rowsRead);
}

void ReportRowsRange_Sql(benchmark::State& state)
{
    walkRangeBySql(state, QStringLiteral("s_hrkt"));
}

// The range walked over the rows in date order (DatedCopy), as in a company posted day by day.
void ReportRowsRangeDated_Layer(benchmark::State& state)
{
    datedCopy();
    walkRows(state, true, kRangeFilter, kDatedTable);
}

void ReportRowsRangeDated_Sql(benchmark::State& state)
{
    datedCopy();
    walkRangeBySql(state, kDatedTable);
}

void ReportRowsRangeUnnamed_Layer(benchmark::State& state)
{
    walkRows(state, false, kRangeFilter);
}

// The range over the company's own table (CompanyMovements).
void ReportRowsRangePlain_Layer(benchmark::State& state)
{
    companyMovements();
    CompanyMovementView view(kRangeFilter);
    walkView(state, view.table(), true, true);
}

void ReportRowsRangePlainUnnamed_Layer(benchmark::State& state)
{
    companyMovements();
    CompanyMovementView view(kRangeFilter);
    walkView(state, view.table(), false, true);
}

void ReportRowsRangePlain_Sql(benchmark::State& state)
{
    companyMovements();
    walkRangeBySql(state, kCompanyTable, true);
}

void FirstPage(benchmark::State& state)
{
    MovementView view;
    for (auto _ : state) {
        report::DataSetRowSource rows(view.table());
        report::Report r;
        buildList(r, rows);
        QPrinter printer(QPrinter::HighResolution);
        report::PageLayouter layouter(r);
        layouter.layOutNextPage();
        report::PreviewDialog dialog(layouter, printer);
        benchmark::DoNotOptimize(dialog.pageCount());
    }
    state.counters["rss_mb"] = megabytes("VmRSS:");
    state.counters["peak_mb"] = megabytes("VmHWM:");
}

void LayoutAll(benchmark::State& state)
{
    MovementView view;
    for (auto _ : state) {
        report::DataSetRowSource rows(view.table());
        report::Report r;
        buildList(r, rows);
        report::PageLayouter layouter(r);
        layouter.finish();
        const report::PreparedReport& pages = layouter.pages();
        state.counters["pages"] = pages.pageCount();
        state.counters["bytes_per_page"] = double(pages.storedBytes()) / pages.pageCount();
        state.counters["kept_mb"] = double(pages.storedBytes()) / (1024 * 1024);
        state.counters["rss_mb"] = megabytes("VmRSS:");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void PdfStream(benchmark::State& state)
{
    MovementView view;
    QTemporaryDir dir;
    for (auto _ : state) {
        report::DataSetRowSource rows(view.table());
        report::Report r;
        buildList(r, rows);
        report::exportPdf(r, dir.filePath(QStringLiteral("hareketler.pdf")));
    }
    state.counters["pdf_mb"] = double(QFile(dir.filePath(QStringLiteral("hareketler.pdf"))).size()) / (1024 * 1024);
    state.counters["rss_mb"] = megabytes("VmRSS:");
    state.counters["peak_mb"] = megabytes("VmHWM:");
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(FirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK_PAIR(ReportRows)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_PAIR(ReportRowsRange)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_PAIR(ReportRowsRangeDated)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_PAIR(ReportRowsRangePlain)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ReportRowsWhole)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LayoutAll)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PdfStream)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    BenchmarkPair("ReportRowsRangeUnnamed", ReportRowsRangeUnnamed_Layer, ReportRowsRange_Sql)
        .Unit(benchmark::kMillisecond)
        ->Iterations(2);
    BenchmarkPair("ReportRowsRangePlainUnnamed", ReportRowsRangePlainUnnamed_Layer, ReportRowsRangePlain_Sql)
        .Unit(benchmark::kMillisecond)
        ->Iterations(2);
    return runBenchmarksOn<QApplication>(argc, argv, fixture, UnknownArguments::Refused);
}
