/*
 * Holds the two data modules to the catalogue they are built from, then checks the walk that
 * points their views at a folder and opens them. The catalogue tests make a bare
 * core::DataModules, whose views are still closed. The walk tests use ProgramFolderFixture, whose
 * modules have already been walked over a root and a company folder, so a test starts from open
 * views and changes one thing: a column, the company code, or what is open. The last test lets a
 * second pair of modules end in mid-edit and reads the database to see what was stored.
 */
#include <gtest/gtest.h>

#include "core/catalogue/datasets.h"
#include "core/data/data_modules.h"
#include "core/data/table_walk.h"
#include "db/data_source.h"
#include "db/query.h"
#include "db/table.h"
#include "../support/program_folder_fixture.h"

using core::catalogue::Module;
namespace tag = core::catalogue::DatasetTag;

namespace {

QStringList names(const std::vector<db::Table*>& tables)
{
    QStringList list;
    for (const db::Table* t : tables)
        list << t->name();
    return list;
}

// Filters by module but keeps the catalogue's order. Comparing this list with names() therefore
// catches a view that is missing, added or out of place.
QStringList catalogueNames(Module module)
{
    QStringList list;
    for (const core::catalogue::DatasetDef& d : core::catalogue::allDatasets())
        if (d.module == module)
            list << d.name;
    return list;
}

} // namespace

TEST(DataModules, HoldEveryDatasetQueryAndSourceOfTheCatalogueInComponentOrder)
{
    core::DataModules modules;
    core::TData& data = modules.data();
    core::TData2& data2 = modules.data2();

    EXPECT_EQ(names(data.tables()), catalogueNames(Module::Data));
    EXPECT_EQ(names(data2.tables()), catalogueNames(Module::Data2));
    // The first module is expected to hold as many queries as the whole catalogue, so a query
    // given to the second module instead would fail here.
    EXPECT_EQ(data.queries().size(), core::catalogue::allQueries().size());
    EXPECT_EQ(&core::Data(), &data);
    EXPECT_EQ(&core::Data2(), &data2);

    // Typed accessors and names reach the same views; names ignore case as component names do.
    EXPECT_EQ(&data.c_hrkt(), &data.table(QStringLiteral("C_HRKT")));
    EXPECT_EQ(&data2.prg_ayar(), &data2.table(QStringLiteral("prg_ayar")));
    EXPECT_EQ(data.dvz_gunluk_kurQ().sql(), core::catalogue::findQuery(QStringLiteral("dvz_gunluk_kurQ"))->sql);
    EXPECT_THROW(data.table(QStringLiteral("yok_boyle")), db::Error);

    for (const core::catalogue::DatasetDef& d : core::catalogue::allDatasets()) {
        // TData and TData2 are sibling types, so one arm is cast to the base to give the
        // conditional a common type.
        const core::DataModule& module = d.module == Module::Data ? static_cast<core::DataModule&>(data) : data2;
        const db::Table& view = module.table(d.name);
        SCOPED_TRACE(d.name.toStdString());
        EXPECT_EQ(view.tableName(), d.tableFile);
        EXPECT_EQ(view.tag(), d.tag);
        EXPECT_EQ(view.indexName(), d.indexName);
        EXPECT_EQ(view.isFiltered(), d.filtered);
        EXPECT_EQ(view.filterCaseInsensitive(), d.filterCaseInsensitive);
        EXPECT_FALSE(view.isActive());
        if (!d.dataSource.isEmpty()) {
            const db::DataSource& source = module.source(d.dataSource);
            EXPECT_EQ(source.dataSet(), &view);
            EXPECT_EQ(source.isEnabled(), d.dataSourceEnabled);
        }
        if (!d.masterSource.isEmpty()) {
            EXPECT_EQ(view.masterFields(), d.masterFields.join(QLatin1Char(';')));
        }
    }

    // The names that depart from the rule, the disabled source, the view without one.
    EXPECT_EQ(data.source(QStringLiteral("fd_nesne_s")).dataSet(), &data.fd_nesne());
    EXPECT_EQ(data.source(QStringLiteral("taksit2_S")).dataSet(), &data.taksit_2());
    EXPECT_EQ(data.source(QStringLiteral("genel_sorgu_S")).dataSet(), &data.genel_sorgu_Q());
    EXPECT_FALSE(data.source(QStringLiteral("sh_bky3_S")).isEnabled());
    EXPECT_EQ(data.findSource(QStringLiteral("u_tmp_S")), nullptr);
    // The rights follow the users of the other module.
    EXPECT_EQ(data2.yetki().masterSource(), &data.source(QStringLiteral("kullanici_S")));
    EXPECT_EQ(data.s_hrkt().masterSource(), &data.source(QStringLiteral("stok_S")));
}

TEST(DataModules, PersistentFieldsCarryTheColumnMetadataAndTheExtraFields)
{
    // No view is opened in this test, so the fields found below exist from the moment the modules
    // are made.
    core::DataModules modules;
    core::TData& data = modules.data();

    const db::Field& side = data.c_hrkt().fieldByName(QStringLiteral("TUTAR_TUR"));
    EXPECT_EQ(side.displayValues(), QStringLiteral("Borç;Alacak"));
    EXPECT_EQ(data.c_hrkt().fieldByName(QStringLiteral("ISL_SAAT")).editMask(), QStringLiteral("!90:00:00;1;_"));
    // Tag 10 marks an own-currency amount; the tag decides which decimal setting formats the
    // field.
    EXPECT_EQ(data.stok().fieldByName(QStringLiteral("KPB_ALIS")).tag(), 10);
    EXPECT_EQ(data.bar_bilgi().fieldByName(QStringLiteral("BASKI_ADEDI")).displayLabel(),
              QStringLiteral("Baskı Adedi"));

    // A view with a list of its own carries just those fields, in that order.
    EXPECT_EQ(data.f_hrkt4().fieldNames().first(), QStringLiteral("S_KODU"));
    EXPECT_EQ(data.f_hrkt4().fieldCount(), 21);
    // Calculated and lookup fields.
    const db::Field& cash = data.c_hrkt_2().fieldByName(QStringLiteral("KASA_TUTAR_TUR"));
    EXPECT_EQ(cash.kind(), db::FieldKind::Calculated);
    EXPECT_EQ(cash.displayValues(), QStringLiteral("Borç;Alacak"));
    const db::Field& name = data.s_barkod_3().fieldByName(QStringLiteral("STOKADI"));
    EXPECT_EQ(name.kind(), db::FieldKind::Lookup);
    EXPECT_EQ(name.definition().lookupDataSet, &data.stok());
    // The bill of materials shows the stock's name in place of the table's own column.
    EXPECT_EQ(data.ur_plan().fieldByName(QStringLiteral("CINSI")).kind(), db::FieldKind::Lookup);
}

TEST(TableWalk, OpensEachDatasetByItsTagInItsFolder)
{
    kvtest::ProgramFolderFixture program;
    const QString root = program.rootDatabase().folder();
    const QString company = program.companyDatabase().folder();
    for (core::DataModule* module :
         {static_cast<core::DataModule*>(&program.data()), static_cast<core::DataModule*>(&program.data2())}) {
        for (const db::Table* view : module->tables()) {
            SCOPED_TRACE(view->name().toStdString());
            const int t = view->tag();
            // The tag answers two questions: the folder (root or company) and whether the walk
            // opens the view. RootClosed, for one, gives the root folder and a closed view.
            const bool atRoot = t == tag::RootOpen || t == tag::RootClosed;
            EXPECT_EQ(view->database().folder(), atRoot ? root : company);
            EXPECT_EQ(view->isActive(), t == tag::RootOpen || t == tag::CompanyOpen);
        }
        for (const db::Query* query : module->queries())
            EXPECT_EQ(query->database().folder(), company);
    }
    // The users of these open them; no table group is open after the walk.
    for (const char* closed : {"kontrol", "u_tmp", "taksit_2", "bar_dzyn"})
        EXPECT_FALSE(program.data().table(QString::fromLatin1(closed)).isActive()) << closed;
    EXPECT_FALSE(program.data2().yetki().isActive());
    EXPECT_FALSE(program.data2().yetki_log().isActive());
    EXPECT_FALSE(program.data2().prg_ayar().isActive());
    EXPECT_TRUE(program.data().uretim().isActive());
}

TEST(TableWalk, StopsAtTheFirstDatasetThatFailsWithTheMissingFieldText)
{
    kvtest::ProgramFolderFixture program;
    // Read before the second company is added, so it holds the folder the views point at until the
    // next walk.
    const QString first = program.companyDatabase().folder();
    // A second, older company whose account movements lack a column.
    program.addCompany(QStringLiteral("ESKI"), QStringLiteral("Eski İşyeri"), true);
    // The view has a field of its own for this column, so opening it on a table without the column
    // is what stops the walk.
    kvtest::ProgramFolderFixture::removeColumn(program.companyDatabase(QStringLiteral("ESKI")),
                                               QStringLiteral("c_hrkt"), QStringLiteral("CEKSENETNO"));
    const QString older = program.companyDatabase(QStringLiteral("ESKI")).folder();

    try {
        core::tablolari_isyerine_gore_ac(program.data(), program.data2());
        // FAIL leaves the test at once, so the checks after the catch run only when the expected
        // error came.
        FAIL() << "the walk opened a view that lacks a field";
    } catch (const db::FieldNotFoundError& e) {
        // The view's name is put before the field error's own text, which tells which of the many
        // views failed.
        EXPECT_STREQ(e.what(), "c_hrkt: Field 'CEKSENETNO' not found");
    }
    core::TData& data = program.data();
    // Before the failing view: re-pointed and open; the failing one and those after it keep their
    // previous folder.
    EXPECT_EQ(data.stok().database().folder(), older);
    EXPECT_TRUE(data.stok().isActive());
    EXPECT_EQ(data.dvz_dty_2().database().folder(), older);
    EXPECT_FALSE(data.c_hrkt().isActive());
    EXPECT_EQ(data.c_hrkt_2().database().folder(), first);
    // The walk is not rolled back: after the error stok is on the older company's folder while
    // fatura is still on the first one's.
    EXPECT_EQ(data.fatura().database().folder(), first);
}

TEST(TableWalk, RefusesAnEmptyOrUnsafeCompanyCodeBeforeTouchingAnything)
{
    kvtest::ProgramFolderFixture program;
    const QString company = program.companyDatabase().folder();
    db::Table& aktif = program.data().aktif();
    // A null code, a step to the parent folder and a path with a separator: none is one plain
    // folder name.
    for (const QString& code : {QString(), QStringLiteral(".."), QStringLiteral("a/b")}) {
        // Posted, so the walk finds the code in the stored row of the active company.
        aktif.edit();
        aktif.fieldByName(QStringLiteral("KODU")).setAsString(code);
        aktif.post();
        EXPECT_THROW(core::tablolari_isyerine_gore_ac(program.data(), program.data2()), core::NoActiveCompanyError)
            << code.toStdString();
        // i_ayar stands for the company's views: still open on the same folder, it shows that the
        // refusal came before the walk closed it.
        EXPECT_TRUE(program.data().i_ayar().isActive());
        EXPECT_EQ(program.data().i_ayar().database().folder(), company);
    }
}

TEST(TableWalk, ClosingEverythingClosesViewsAndQueriesOfBothModules)
{
    kvtest::ProgramFolderFixture program;
    // The parameters are given values so that the query can open; the rows it returns do not
    // matter here.
    program.data().sorQ().bindValue(QStringLiteral("carino"), 0);
    program.data().sorQ().bindValue(QStringLiteral("stokno"), 0);
    program.data().sorQ().bindValue(QStringLiteral("fat_turu"), QVariant());
    program.data().sorQ().open();
    program.data2().sg_hrkt().open();
    core::tum_tablolari_kapat(program.data(), program.data2());
    for (const db::Table* view : program.data().tables())
        EXPECT_FALSE(view->isActive()) << view->name().toStdString();
    EXPECT_FALSE(program.data().sorQ().isActive());
    EXPECT_FALSE(program.data2().sg_hrkt().isActive());
}

TEST(DataModules, EndingWithViewsInEditDropsTheEditsAndNeverPosts)
{
    kvtest::ProgramFolderFixture program;
    db::Database root = program.rootDatabase();
    // The rights row names user 1, relying on Ali getting that number in a fresh table; the record
    // count below stops the test if the two do not meet.
    root.execute(QStringLiteral("INSERT INTO kllnc (ADI, KLLNCADI) VALUES ('Ali', 'ali');"
                                "INSERT INTO s_lst (KLLNC_NO, S_E) VALUES (1, 1);"));
    {
        // A second pair of modules, as a program that is shutting down has them: the user in
        // edit and its rights row (a detail of the user) in edit with a change.
        core::DataModules ending;
        db::Table& users = ending.data().kullanici();
        db::Table& rights = ending.data2().yetki();
        for (db::Table* view : {&users, &rights}) {
            view->setDatabase(root);
            view->open();
        }
        ASSERT_EQ(rights.recordCount(), 1);
        users.edit();
        users.fieldByName(QStringLiteral("SOYADI")).setAsString(QStringLiteral("Kaya"));
        rights.edit();
        // The row was inserted with S_E 1, so a posted edit would show as false in the read-back.
        rights.fieldByName(QStringLiteral("S_E")).setAsBoolean(false);

        // A screen's own source as the master of a detail in edit, destroyed with its screen.
        auto screenSource = std::make_unique<db::DataSource>(&users);
        db::Table& detail = ending.data().kontrol();
        detail.setIndexName(QStringLiteral("i_kllncno"));
        detail.setMasterSource(screenSource.get());
        detail.setMasterFields(QStringLiteral("AUTO_KLLNCNO"));
        detail.setDatabase(root);
        detail.open();
        detail.append();
        detail.fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("yarım"));
        // The detail outlives this source. Its half-made row must be dropped as the source goes,
        // because a post would add a row to kontrol and fail the count at the end.
        screenSource.reset(); // no post, no exception
        EXPECT_FALSE(detail.isEditing());
    } // nor here
    // A query of its own reads what the database holds, apart from the views' edit buffers: SOYADI
    // was not inserted, so it stays null unless the edit was posted.
    db::Query stored(root,
                     QStringLiteral("SELECT u.SOYADI, r.S_E FROM kllnc u JOIN s_lst r ON r.KLLNC_NO = u.AUTO_KLLNCNO"));
    stored.open();
    EXPECT_TRUE(stored.field(0).isNull());
    EXPECT_TRUE(stored.field(1).asBoolean());
    db::Query log(root, QStringLiteral("SELECT COUNT(*) FROM kontrol"));
    log.open();
    EXPECT_EQ(log.field(0).asInteger(), 0);
}
