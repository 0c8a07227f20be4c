/*
 * Builds a complete program folder in a temporary place for a test and points the process-wide
 * folders at it until the fixture is destroyed. The template database comes first, then the data
 * root made from it, then the data modules, and last a company with its tables, as far as the
 * options ask. Application state and shown screens are cleared at both ends, so one test's
 * leftovers do not reach the next.
 */
#include "program_folder_fixture.h"

#include <QDir>
#include <stdexcept>

#include "accounts/statement_layout.h"
#include "core/data/active_company.h"
#include "core/data/table_walk.h"
#include "core/data/template_folder.h"
#include "db/transaction.h"
#include "designs/layout_generation.h"
#include "platform/app_state.h"
#include "ui/shown_screens.h"

namespace kvtest {

namespace {

// The template database is built once per process and each fixture takes a copy. dir is declared
// before folder because the path lies inside it; it must exist first and last until exit.
const QString& cachedTemplate()
{
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("freedb"));
        core::buildTemplateDatabase(path);
        return path;
    }();
    return folder;
}

} // namespace

void ProgramFolderFixture::makeTemplate(const QString& folder)
{
    QDir().mkpath(folder);
    db::Database::open(cachedTemplate()).backupTo(QDir(folder).filePath(QLatin1String(db::Database::kFileName)));
    designs::writeKindTemplates(folder);
    accounts::writeStatementTemplates(folder);
}

// Makes a table as it would be without the column by dropping it and creating it again from the
// trimmed definition. Its rows are not carried over.
void ProgramFolderFixture::removeColumn(const db::Database& database, const QString& table, const QString& column)
{
    db::Database target = database;
    db::TableDef def = target.tableDef(table);
    std::erase_if(def.columns,
                  [&](const db::ColumnDef& c) { return c.name.compare(column, Qt::CaseInsensitive) == 0; });
    // An index naming the column goes entirely, even if it has other fields, since the new table
    // could not support it.
    std::erase_if(def.indexes, [&](const db::IndexDef& index) {
        return std::any_of(index.fields.begin(), index.fields.end(),
                           [&](const QString& f) { return f.compare(column, Qt::CaseInsensitive) == 0; });
    });
    db::Transaction transaction(target);
    target.dropTable(table);
    target.createTable(def);
    transaction.commit();
}

ProgramFolderFixture::ProgramFolderFixture() : ProgramFolderFixture(Options{})
{
}

// The folders in force are saved in the initializer, before setProgramFolders replaces them, so
// the destructor can put them back.
ProgramFolderFixture::ProgramFolderFixture(const Options& options) : previous_(core::programFolders())
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    platform::appState().clear();
    ui::forgetShownScreens();
    folders_ = core::ProgramFolders::forProgramFolder(dir_.path());
    core::setProgramFolders(folders_);
    makeTemplate(folders_.freedb_klasoru);
    if (options.dataRoot)
        core::ensureDataRoot(folders_.data_klasoru, folders_.freedb_klasoru);
    modules_ = std::make_unique<core::DataModules>();
    // A company needs the data root, so without it the company and openTables options have no
    // effect.
    if (options.dataRoot && options.company) {
        addCompany(options.companyCode, options.companyName, true);
        if (options.openTables)
            openTables();
    }
}

ProgramFolderFixture::~ProgramFolderFixture()
{
    // The modules go first, while their folders are still in force and before the temporary folder
    // member is destroyed after this body.
    modules_.reset();
    core::setProgramFolders(previous_);
    platform::appState().clear();
    ui::forgetShownScreens();
}

// An empty code means the company last made active through addCompany.
QString ProgramFolderFixture::companyFolder(const QString& code) const
{
    return folders_.companyFolder(code.isEmpty() ? companyCode_ : code);
}

db::Database ProgramFolderFixture::rootDatabase() const
{
    return db::Database::open(folders_.data_klasoru);
}

db::Database ProgramFolderFixture::companyDatabase(const QString& code) const
{
    return db::Database::open(companyFolder(code));
}

void ProgramFolderFixture::addCompany(const QString& code, const QString& name, bool makeActive)
{
    core::TData& d = data();
    const db::Database root = rootDatabase();
    for (db::Table* table : {&d.aktif(), &d.isyeri()}) {
        // Tables already open are left alone, so further companies can be added after the first.
        if (!table->isActive()) {
            table->setDatabase(root);
            table->open();
        }
    }
    db::Table& isyeri = d.isyeri();
    isyeri.append();
    isyeri.fieldByName(QStringLiteral("KODU")).setAsString(code);
    isyeri.fieldByName(QStringLiteral("ADI")).setAsString(name);
    isyeri.post();
    core::isyeri_klasoru_olustur(folders_.data_klasoru, folders_.freedb_klasoru, code);
    // A company added without makeActive leaves companyCode_ as it was, so its folder must be
    // asked for by code.
    if (makeActive) {
        core::isyerini_aktif_yap(d);
        companyCode_ = code;
    }
}

void ProgramFolderFixture::openTables()
{
    core::tablolari_isyerine_gore_ac(data(), data2());
}

} // namespace kvtest
