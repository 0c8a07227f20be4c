// The year-end carry-over of a company with 1,000,000 stock movements (100,000 stock cards),
// 1,000,000 account movements (10,000 accounts with a balance row in two currencies; a tenth of
// them cheques, a tenth bonds, a twentieth written by instalments) and 100,000 invoices with 300,000
// lines: the copy of the folder, the opening values, the emptied movement tables and the switch in
// the data root, as the İşyeri Hesap Devri run does them; once without criteria, once keeping
// cheques, bonds and instalments with a change of the own currency. The new company is removed
// between iterations, outside the timing.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench_main.h"
#include "card_movement_fill.h"
#include "core/data/template_folder.h"
#include "db/database.h"
#include "db/turkish.h"
#include "maintenance/yearend/carry_over_company.h"

namespace {

void run(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

struct Company {
    QTemporaryDir dir;
    QString root;
    Company()
    {
        const QString templateFolder = QDir(dir.path()).filePath(QStringLiteral("freedb"));
        root = QDir(dir.path()).filePath(QStringLiteral("DATA"));
        const QString folder = QDir(root).filePath(QStringLiteral("BENCH"));
        core::buildTemplateDatabase(templateFolder);
        core::copyTemplateInto(templateFolder, root, core::FolderKind::DataRoot);
        core::copyTemplateInto(templateFolder, folder, core::FolderKind::Company);
        {
            const db::Database r = db::Database::open(root);
            sqlite3* h = r.handle();
            run(h, "INSERT INTO isyeri (KODU, ADI) VALUES ('BENCH', 'Deneme')");
            run(h, "INSERT INTO aktif (KODU, AKTIFISYERINO) VALUES ('BENCH', 1)");
        }
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(QDir(folder).filePath(QLatin1String(db::Database::kFileName))).constData(), &db);
        db::turkish::registerOnHandle(db);
        bench::fillCardsAndMovements(db, "Satış faturası");
        run(db, "BEGIN");
        run(db, "UPDATE i_ayar SET KPBSIMGE = 'TL'");
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO cari (AUTO_CARINO, ADI) SELECT i, 'Cari ' || i FROM n");
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO bakiye (CARINO, PARASIMGE, HAREKET_BORC, HAREKET_ALACAK, TOPLAM_BORC, TOPLAM_ALACAK) "
            "SELECT i, 'TL', i * 3, i, i * 3, i FROM n UNION ALL SELECT i, 'USD', i, i * 2, i, i * 2 FROM n");
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
            "INSERT INTO c_hrkt (CARINO, H_PARABIRIMI, H_TUTAR, TUTAR_TUR, ISL_TUR, ISLENDIGI_YER, KPB_TUTAR) "
            "SELECT i % 10000 + 1, CASE WHEN i % 3 = 0 THEN 'USD' ELSE 'TL' END, i % 997, i % 2, "
            "CASE i % 10 WHEN 0 THEN 'Çek' WHEN 1 THEN 'Senet' ELSE 'Nakit' END, "
            "CASE WHEN i % 20 = 2 THEN 'T' ELSE 'C' END, i % 997 FROM n");
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO fatura (FAT_NO) SELECT 'F' || i FROM n");
        run(db,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
            "INSERT INTO f_hrkt (FATNO) SELECT i % 100000 + 1 FROM n");
        run(db, "COMMIT");
        run(db, "ANALYZE");
        sqlite3_close(db);
    }
};

LazyFixture<Company> company;

void carryOverRun(benchmark::State& state, const maintenance::CarryOverOptions& options)
{
    const QString root = company().root;
    qint64 key = 0;
    for (auto _ : state) {
        key = maintenance::carryOver(
            {root, QStringLiteral("BENCH"), QStringLiteral("YENI"), QStringLiteral("Yeni Dönem")}, options);
        state.PauseTiming();
        maintenance::removeCarryOverCompany(root, QStringLiteral("YENI"), key);
        const db::Database r = db::Database::open(root);
        run(r.handle(), "UPDATE aktif SET KODU = 'BENCH', AKTIFISYERINO = 1");
        run(r.handle(), "UPDATE isyeri SET ALPHA5 = NULL WHERE KODU = 'BENCH'");
        state.ResumeTiming();
    }
}
void carryOverWithoutCriteria(benchmark::State& state)
{
    carryOverRun(state, {});
}
BENCHMARK(carryOverWithoutCriteria)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void carryOverKeepingWithCurrencyChange(benchmark::State& state)
{
    carryOverRun(state,
                 {.criteria = {.keepChequesAndBonds = true, .keepInstalments = true},
                  .currency = maintenance::OwnCurrencyChange{QStringLiteral("YTL"), QStringLiteral("Ykr"), 0.001}});
}
BENCHMARK(carryOverKeepingWithCurrencyChange)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksOn<QCoreApplication>(argc, argv, company);
}
