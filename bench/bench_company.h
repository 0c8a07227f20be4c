#pragma once

// A program folder in a temporary directory with one active company, for the benchmarks that work
// on a company: the template folder, the data root, the company folder made from the template and
// made active, and the data modules. The caller fills the company's tables by SQL (fast, no rules)
// and then opens every table by the start-up walk.
//
//   BenchCompany company("BENCH", [](const db::Database& d) { ... INSERT ... });
//   company.openTables();
//
// A program's benchmarks share one company, made at the first use (or one per size at a time, by
// SizedFixture):
//
//   LazyFixture<BenchCompany> theCompany([] { return companyInTl("BENCH", fill); });
//   ... BenchCompany& c = theCompany(); ...
//   int main(int argc, char** argv) { return runBenchmarks(argc, argv, [] { theCompany.reset(); }); }

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "bench_fixture.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_walk.h"
#include "core/data/template_folder.h"
#include "db/database.h"
#include "db/query.h"
#include "db/table.h"
#include "db/transaction.h"

class BenchCompany {
public:
    template <class Fill> BenchCompany(const QString& code, Fill fill)
    {
        folders_ = core::ProgramFolders::forProgramFolder(dir_.path());
        core::setProgramFolders(folders_);
        core::buildTemplateDatabase(folders_.freedb_klasoru);
        core::ensureDataRoot(folders_.data_klasoru, folders_.freedb_klasoru);
        modules_ = std::make_unique<core::DataModules>();
        core::TData& d = modules_->data();
        const db::Database root = db::Database::open(folders_.data_klasoru);
        for (db::Table* t : {&d.aktif(), &d.isyeri()}) {
            t->setDatabase(root);
            t->open();
        }
        d.isyeri().append();
        d.isyeri().fieldByName(QStringLiteral("KODU")).setAsString(code);
        d.isyeri().fieldByName(QStringLiteral("ADI")).setAsString(code);
        d.isyeri().post();
        core::isyeri_klasoru_olustur(folders_.data_klasoru, folders_.freedb_klasoru, code);
        core::isyerini_aktif_yap(d);
        database_ = db::Database::open(folders_.companyFolder(code));
        fill(database_);
    }

    // The walk over all tables, as the program opens a company.
    void openTables() { core::tablolari_isyerine_gore_ac(modules_->data(), modules_->data2()); }

    // The company's own currency written into its settings row (i_ayar), as the settings screen
    // saves it; the account and invoice screens read it.
    void setOwnCurrency(const QString& symbol)
    {
        db::Table& settings = data().i_ayar();
        if (settings.isEmpty())
            settings.append();
        else
            settings.edit();
        settings.fieldByName(QStringLiteral("KPBSIMGE")).setAsString(symbol);
        settings.post();
    }

    core::TData& data() { return modules_->data(); }
    core::TData2& data2() { return modules_->data2(); }
    const db::Database& database() const { return database_; }

private:
    QTemporaryDir dir_;
    core::ProgramFolders folders_;
    std::unique_ptr<core::DataModules> modules_;
    db::Database database_;
};

// The company filled and its tables opened.
template <class Fill> std::unique_ptr<BenchCompany> openedCompany(const QString& code, Fill fill)
{
    auto company = std::make_unique<BenchCompany>(code, fill);
    company->openTables();
    return company;
}

// The same with TL as the company's own currency.
template <class Fill> std::unique_ptr<BenchCompany> companyInTl(const QString& code, Fill fill)
{
    auto company = openedCompany(code, fill);
    company->setOwnCurrency(QStringLiteral("TL"));
    return company;
}

namespace bench {

// One statement of plain SQL on the company's connection, for filling its tables; `values` bound
// to its places in order.
inline void exec(const db::Database& database, const QString& sql, const QVariantList& values = {})
{
    db::Query q(database, sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.exec();
}

// A company's fill: the statements run in order in one transaction, then ANALYZE.
inline void fillAndAnalyze(const db::Database& database, std::initializer_list<QString> statements)
{
    db::Transaction t(database);
    for (const QString& sql : statements)
        exec(database, sql);
    t.commit();
    exec(database, QStringLiteral("ANALYZE"));
}

// The statement that makes accounts numbered 1 … count, coded "C1" … and titled "Cari 1" ….
inline QString numberedAccountsSql(int count)
{
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
               "INSERT INTO cari (AUTO_CARINO, CARIKODU, TICARIUNVANI) SELECT i, 'C' || i, 'Cari ' || i FROM n")
        .arg(count);
}

} // namespace bench
